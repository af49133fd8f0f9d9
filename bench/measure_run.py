#!/usr/bin/env python3
"""Runs a command and prints what it cost: wall seconds, peak resident memory (KiB,
from the kernel's rusage), processor seconds (user + system), peak anonymous memory
(KiB: the heap, stacks and other anonymous pages, without the pages of files and
shared libraries; sampled from /proc/PID/smaps_rollup every 5 ms) and the time it
started (seconds since the epoch, to line it up with a server's log).

    measure_run.py OUTPUT_FILE ERROR_FILE COMMAND [ARGUMENT ...]

The command's output goes to OUTPUT_FILE, its errors to ERROR_FILE. Exits with the
command's status.
"""
import os
import subprocess
import sys
import threading
import time

SAMPLE_SECONDS = 0.005


def anonymous_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as rollup:
            for line in rollup:
                if line.startswith("Anonymous:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def main():
    out_path, err_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    peak = 0
    ended = threading.Event()

    def sample(pid):
        nonlocal peak
        while not ended.wait(SAMPLE_SECONDS):
            peak = max(peak, anonymous_kib(pid))

    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        started = time.time()
        start = time.monotonic()
        child = subprocess.Popen(command, stdout=out, stderr=err)
        sampler = threading.Thread(target=sample, args=(child.pid,))
        sampler.start()
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
        ended.set()
        sampler.join()
    code = os.waitstatus_to_exitcode(status)
    print(f"{wall:.3f} {usage.ru_maxrss} {usage.ru_utime + usage.ru_stime:.3f} {peak} {started:.3f}")
    sys.exit(code if code >= 0 else 1)


if __name__ == "__main__":
    main()
