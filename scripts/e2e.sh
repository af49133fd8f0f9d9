#!/usr/bin/env bash
# End-to-end run of the window as a person uses it, on a virtual X display against a
# local Pelmora site: click the link box, type the page address, press Enter, press
# Start, and wait for the file. Saves a picture of the finished row to
# docs/finished-row.png. Fails when the file does not arrive whole within a minute.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target pelmora-video-downloader demo_site

work=$(mktemp -d)
site_pid=""
cleanup() {
  [ -n "$site_pid" ] && kill "$site_pid" 2>/dev/null && wait "$site_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

stream_bytes=$((8 * 1024 * 1024))
build/bin/demo_site "$stream_bytes" >"$work/site.txt" &
site_pid=$!
for _ in $(seq 1 100); do
  [ "$(wc -l <"$work/site.txt")" -ge 3 ] && break
  sleep 0.1
done
link=$(sed -n 's/^LINK=//p' "$work/site.txt")
export PELMORA_RESOLVE=$(sed -n 's/^PELMORA_RESOLVE=//p' "$work/site.txt")
export PELMORA_CA_BUNDLE=$(sed -n 's/^PELMORA_CA_BUNDLE=//p' "$work/site.txt")
[ -n "$link" ] || { echo "the demo site did not start" >&2; exit 1; }

mkdir -p "$work/home" docs
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb
export LINK="$link" STREAM_BYTES="$stream_bytes"

# -noreset: a client that looks once and leaves must not reset the server while the
# window connects.
xvfb-run -a -s "-screen 0 800x640x24 -noreset" bash -c '
  set -euo pipefail
  build/bin/pelmora-video-downloader &
  program=$!
  trap "kill $program 2>/dev/null || true" EXIT
  title="Pelmora Video Downloader  3.5.1.0"
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
  sleep 1

  # Positions inside the window: the link box and the Start button.
  xdotool mousemove --window "$window" 150 46 click 1
  sleep 0.3
  xdotool type --delay 5 "$LINK"
  xdotool key Return

  file="$HOME/Documents/Funny cat on the sofa.flv"
  # The row appears once the page is grabbed. Start is pressed until the download has
  # begun: before the row exists a click does nothing, and afterwards Start is disabled.
  for _ in $(seq 1 40); do
    xdotool mousemove --window "$window" 45 218 click 1
    sleep 0.5
    [ -n "$(ls -A "$HOME/Documents")" ] && break
  done
  for _ in $(seq 1 600); do
    if [ -f "$file" ] && [ "$(stat -c %s "$file")" -eq "$STREAM_BYTES" ]; then
      break
    fi
    sleep 0.1
  done
  [ -f "$file" ] && [ "$(stat -c %s "$file")" -eq "$STREAM_BYTES" ] || {
    echo "the download did not arrive: $(ls -la "$HOME/Documents" 2>&1)" >&2
    exit 1
  }
  # Let the row show its end state before the picture.
  sleep 1
  xwd -id "$window" -silent | xwdtopnm 2>/dev/null |
    pamcut -left 8 -top 181 -width 510 -height 150 | pnmtopng >docs/finished-row.png
  echo "downloaded: $file"
'
echo "docs/finished-row.png written"
