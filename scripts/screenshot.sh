#!/usr/bin/env bash
# Starts the window on a virtual X display, with a home folder of its own so no
# stored settings apply, and saves a picture of it to docs/screenshot.png. With a
# language as its argument (`bash scripts/screenshot.sh de`) the window starts in that
# language and the picture goes to docs/screenshot-<language>.png.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j 2 --target pelmora-video-downloader

language="${1:-}"
picture="docs/screenshot${language:+-$language}.png"
if [ -n "$language" ]; then
  export LC_ALL= LC_MESSAGES= LANGUAGE="$language" LANG="${language}_$(echo "$language" | tr '[:lower:]' '[:upper:]').UTF-8"
else
  export LC_ALL= LC_MESSAGES= LANGUAGE= LANG=C.UTF-8
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p docs

# -noreset: a client that looks once and leaves must not reset the server while the
# window connects.
HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=xcb PICTURE="$picture" \
  xvfb-run -a -s "-screen 0 800x640x24 -noreset" bash -c '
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
    xwd -name "$title" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$PICTURE"
    kill "$program"
  '
echo "$picture written"
