#!/usr/bin/env python3
"""Summarises the alternating runs of bench/download_throughput.sh for one case.

    throughput_summary.py LABEL BYTES RESULTS ACCESS_LOG

RESULTS has one line per run: "side seconds max_rss_kib cpu_seconds peak_anon_kib
start", the sides alternating pelmora-dl, curl. ACCESS_LOG is nginx's log in the
script's format; each request belongs to the run during which it started. For
pelmora-dl the grabs (page GET and HEAD) are timed apart from the streams.
"""
import statistics
import sys
from collections import defaultdict

label, size, results_path, log_path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
runs = []
for line in open(results_path):
    if line.strip():
        side, seconds, kib, cpu, anon, start = line.split()
        runs.append({"side": side, "wall": float(seconds), "rss": int(kib), "cpu": float(cpu),
                     "anon": int(anon), "start": float(start), "requests": []})

for line in open(log_path):
    fields = line.split()
    if len(fields) != 7:
        continue
    end, took = float(fields[0]), float(fields[1])
    request = {"start": end - took, "end": end, "connection": fields[2], "protocol": fields[3],
               "method": fields[4], "uri": fields[5]}
    for run in runs:
        if run["start"] <= request["start"] <= run["start"] + run["wall"] + 0.5:
            run["requests"].append(request)
            break

median = statistics.median
mib = size / 2**20
print(f"{label}: {len(runs) // 2} pairs")
by_side = defaultdict(list)
for run in runs:
    by_side[run["side"]].append(run)
for side in ("pelmora-dl", "curl"):
    sides = by_side[side]
    connections = [len({r["connection"] for r in run["requests"]}) for run in sides]
    protocols = sorted({r["protocol"] for run in sides for r in run["requests"]})
    wall = median(r["wall"] for r in sides)
    print(f"  {side:10} median {wall:.2f} s ({mib / wall:.0f} MiB/s), "
          f"CPU {median(r['cpu'] for r in sides):.2f} s, "
          f"peak RSS {max(r['rss'] for r in sides) / 1024:.1f} MiB, "
          f"peak anonymous {max(r['anon'] for r in sides) / 1024:.1f} MiB "
          f"(median {median(r['anon'] for r in sides) / 1024:.1f}), "
          f"connections {median(connections):.0f} ({min(connections)}-{max(connections)}), "
          f"{'/'.join(protocols)}")

pairs = list(zip(by_side["pelmora-dl"], by_side["curl"]))
print(f"  pelmora-dl / curl, median of pairs: time "
      f"{median(d['wall'] / c['wall'] for d, c in pairs):.3f}, "
      f"CPU {median(d['cpu'] / c['cpu'] for d, c in pairs):.3f}")

# Where pelmora-dl's time goes: from its start to its first request, the grabs (page
# and HEAD requests, one after the other), and the streams after the last grab.
grabs = []
for run in by_side["pelmora-dl"]:
    requests = run["requests"]
    grab_requests = [r for r in requests if r["method"] == "HEAD" or r["uri"].startswith("/videos/")]
    if not grab_requests:
        continue
    first = min(r["start"] for r in requests)
    grabs_end = max(r["end"] for r in grab_requests)
    pages = sum(1 for r in grab_requests if r["method"] != "HEAD")
    grabs.append((first - run["start"], grabs_end - first, run["start"] + run["wall"] - grabs_end,
                  (grabs_end - first) / max(pages, 1)))
if grabs:
    print(f"  pelmora-dl time, medians: start to first request {median(g[0] for g in grabs):.3f} s, "
          f"grabs {median(g[1] for g in grabs):.3f} s ({median(g[3] for g in grabs) * 1000:.1f} ms "
          f"per video), last grab to end {median(g[2] for g in grabs):.3f} s")
