#!/usr/bin/env bash
# Starts the window on a virtual X display, with a home folder of its own so no
# stored settings apply, and saves a picture of it to docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target pelmora-video-downloader

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p docs

HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 800x640x24" bash -c '
    set -euo pipefail
    build/bin/pelmora-video-downloader &
    program=$!
    title="Pelmora Video Downloader  3.5.1.0"
    for _ in $(seq 1 100); do
      if xwd -name "$title" -silent >/dev/null 2>&1; then
        break
      fi
      sleep 0.1
    done
    # Give the window a moment to paint its contents.
    sleep 1
    xwd -name "$title" -silent | xwdtopnm 2>/dev/null | pnmtopng >docs/screenshot.png
    kill "$program"
  '
echo "docs/screenshot.png written"
