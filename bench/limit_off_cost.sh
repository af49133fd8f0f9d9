#!/usr/bin/env bash
# What the speed limit costs while it is off: one 1 GiB download through a Pelmora page
# from a local nginx, over HTTP and over HTTPS, by this build's pelmora-dl and by a
# reference pelmora-dl built from a revision without the limit, alternately in one run.
# Prints each side's median wall time and processor time (user + system) and the
# medians of the pair-by-pair ratios this build / reference (1.0: no cost).
#
#   bench/limit_off_cost.sh BUILD_DIR REFERENCE_BUILD_DIR [ROUNDS] [SCHEMES]
#
# SCHEMES: "http https" (the default), "http" or "https". Build both with the same
# build type. Needs nginx (Debian package nginx-light); the script installs it as root.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?build folder of this revision}
reference=${2:?build folder of the reference revision}
rounds=${3:-5}
schemes=${4:-http https}
dl="$build/bin/pelmora-dl"
ref_dl="$reference/bin/pelmora-dl"
for program in "$dl" "$ref_dl"; do
  [ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
done

# shellcheck source=bench/bench_site.sh
source bench/bench_site.sh
install_nginx

work=$(mktemp -d /var/tmp/pelmora-limit-bench.XXXXXX)
port=18475
tls_port=18476
cleanup() {
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/site/http/videos" "$work/site/https/videos" "$work/out"
chmod 755 "$work"
head -c 1G /dev/urandom > "$work/site/big.flv"
for scheme in http https; do
  scheme_port=$([ "$scheme" = https ] && echo "$tls_port" || echo "$port")
  ln -s ../big.flv "$work/site/$scheme/big.flv"
  write_page "$work/site/$scheme/videos/big" big "$scheme://cdn.pelmora.com:$scheme_port/big.flv"
done

make_certificates "$work"

cat > "$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx.error.log;
events { worker_connections 256; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  types { text/html html; video/x-flv flv; }
  default_type text/html;
  server {
    listen 127.0.0.1:$port;
    root $work/site/http;
  }
  server {
    listen 127.0.0.1:$tls_port ssl;
    ssl_certificate $work/site.pem;
    ssl_certificate_key $work/site.key;
    root $work/site/https;
  }
}
CONF
chmod -R a+rX "$work/site"
nginx -c "$work/nginx.conf" -p "$work"
sleep 0.5

export PELMORA_RESOLVE=$(for h in www.pelmora.com cdn.pelmora.com; do
  for p in $port $tls_port; do printf '%s:%s:127.0.0.1,' "$h" "$p"; done
done)
export PELMORA_CA_BUNDLE=$work/ca.pem
# The records of unfinished downloads stay in the work folder.
export XDG_STATE_HOME=$work/state

# Runs one download; prints "seconds cpu_seconds".
measure() {  # program url
  rm -rf "$work/out"
  mkdir -p "$work/out"
  sync
  /usr/bin/time -f '%e %U %S' -o "$work/time.txt" "$1" -q -o "$work/out" "$2" >/dev/null \
    2>"$work/cmd.err" || { cat "$work/cmd.err" >&2; return 1; }
  read -r seconds user system < "$work/time.txt"
  echo "$seconds $(python3 -c "print($user + $system)")"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for scheme in $schemes; do
  scheme_port=$([ "$scheme" = https ] && echo "$tls_port" || echo "$port")
  url="$scheme://www.pelmora.com:$scheme_port/videos/big"
  : > "$work/results.txt"
  for round in $(seq 1 "$rounds"); do
    # Each round starts with the other side, so neither always runs after a write.
    if [ $((round % 2)) -eq 1 ]; then
      read -r dl_s dl_cpu < <(measure "$dl" "$url")
      read -r ref_s ref_cpu < <(measure "$ref_dl" "$url")
    else
      read -r ref_s ref_cpu < <(measure "$ref_dl" "$url")
      read -r dl_s dl_cpu < <(measure "$dl" "$url")
    fi
    echo "$dl_s $dl_cpu $ref_s $ref_cpu" >> "$work/results.txt"
  done
  python3 - "1 GiB, $scheme" "$work/results.txt" <<'PY'
import statistics, sys
label, path = sys.argv[1], sys.argv[2]
rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
med = lambda values: statistics.median(values)
print(f"{label}: {len(rows)} rounds")
print(f"  limit off  median {med(r[0] for r in rows):.2f} s ({1024 / med(r[0] for r in rows):.0f} MiB/s), "
      f"CPU {med(r[1] for r in rows):.2f} s")
print(f"  reference  median {med(r[2] for r in rows):.2f} s ({1024 / med(r[2] for r in rows):.0f} MiB/s), "
      f"CPU {med(r[3] for r in rows):.2f} s")
print(f"  median of pair ratios limit off / reference: time {med(r[0] / r[2] for r in rows):.3f}, "
      f"CPU {med(r[1] / r[3] for r in rows):.3f}")
PY
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
