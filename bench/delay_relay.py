#!/usr/bin/env python3
"""A TCP relay on 127.0.0.1 that adds a fixed delay to every byte in each direction,
so that a local server looks as far away as a remote one (the round-trip time grows
by twice the delay). It does not limit the rate: what arrives is sent on once its
delay has passed, in order. A new connection's handshake ends at once on the
loopback, so the first bytes from the client wait one round trip more, as they would
behind a remote connection's handshake.

    delay_relay.py DELAY_MS LISTEN_PORT:TARGET_PORT [LISTEN_PORT:TARGET_PORT ...]

It prints "ready" once it listens and runs until it is killed.
"""
import asyncio
import sys
import time

CHUNK = 256 * 1024
# Chunks in flight per direction before reading waits for writing.
QUEUED = 256


async def pump(reader, writer, delay, first_delay):
    queue = asyncio.Queue(QUEUED)

    async def read():
        wait = first_delay
        while True:
            data = await reader.read(CHUNK)
            await queue.put((time.monotonic() + wait, data))
            wait = delay
            if not data:
                return

    async def write():
        while True:
            due, data = await queue.get()
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            if not data:
                if writer.can_write_eof():
                    writer.write_eof()
                return
            writer.write(data)
            await writer.drain()

    try:
        await asyncio.gather(read(), write())
    except (ConnectionError, OSError):
        pass


async def relay(client_reader, client_writer, target_port, delay):
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    except OSError:
        client_writer.close()
        return
    await asyncio.gather(pump(client_reader, server_writer, delay, 3 * delay),
                         pump(server_reader, client_writer, delay, delay))
    for writer in (client_writer, server_writer):
        writer.close()


async def main():
    delay = float(sys.argv[1]) / 1000
    servers = []
    for pair in sys.argv[2:]:
        listen_port, target_port = (int(p) for p in pair.split(":"))
        servers.append(await asyncio.start_server(
            lambda r, w, t=target_port: relay(r, w, t, delay), "127.0.0.1", listen_port))
    print("ready", flush=True)
    await asyncio.gather(*(s.serve_forever() for s in servers))


if __name__ == "__main__":
    asyncio.run(main())
