#!/usr/bin/env bash
# Throughput and peak memory of pelmora-dl against curl, on one machine, from a local
# nginx that serves a Pelmora page and its stream over HTTP and over HTTPS (with a
# certificate from a throwaway CA that the script makes). Each round runs pelmora-dl
# and curl alternately; the script prints the medians, the median of the pair-by-pair
# ratios (curl's time / pelmora-dl's time, so above 1 means pelmora-dl was faster, and
# pelmora-dl's time and processor time / curl's), each side's peak resident memory and
# its median processor time (user + system), and the load average before and after.
#
#   bench/download_throughput.sh [BUILD_DIR] [ROUNDS] [SCHEMES]
#
# SCHEMES: "http https" (the default), "http" or "https".
#
# Needs root for installing nginx (Debian package) once; it is not a build dependency.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
rounds=${2:-5}
schemes=${3:-http https}
dl="$build/bin/pelmora-dl"
[ -x "$dl" ] || { echo "build $dl first" >&2; exit 1; }

if ! command -v nginx >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends nginx-light >/dev/null || {
    apt-get update -qq && apt-get install -y -qq --no-install-recommends nginx-light >/dev/null
  }
fi

work=$(mktemp -d /var/tmp/pelmora-bench.XXXXXX)
port=18473
tls_port=18474
cleanup() {
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/site/http/videos" "$work/site/https/videos" "$work/out"
# nginx workers run as an unprivileged user and must read the site.
chmod 755 "$work"
# The page carries the marks the grabber cuts its values from; its stream lies on the
# page's own scheme and port.
make_page() {  # name stream-path scheme port
  cat > "$work/site/$3/videos/$1" <<PAGE
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Bench $1, part 1 - Pelmora</title></head>
<body><div class="video-info">
<div class="views"><i class="pm-icon eye cobalt-dark"></i><span> 1 </span></div>
<div class="rb-new__info" data-tooltip="Added to favourites">1</div></div>
<script>var player = {"videoModel":{"id":1,"duration":60,"hd":true},"sources":{"480p":"$3:\/\/cdn.pelmora.com:$4\/$2"}};</script>
</body></html>
PAGE
}
# Both schemes serve the same stream files.
head -c 1G /dev/urandom > "$work/site/big.flv"
for i in $(seq 1 16); do
  head -c 64M /dev/urandom > "$work/site/part$i.flv"
done
for scheme in http https; do
  scheme_port=$([ "$scheme" = https ] && echo "$tls_port" || echo "$port")
  ln -s ../big.flv "$work/site/$scheme/big.flv"
  make_page big big.flv "$scheme" "$scheme_port"
  for i in $(seq 1 16); do
    ln -s "../part$i.flv" "$work/site/$scheme/part$i.flv"
    make_page "part$i" "part$i.flv" "$scheme" "$scheme_port"
  done
done

# A throwaway CA and the site's certificate for both host names, signed by it.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pelmora bench CA" \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=www.pelmora.com" \
  -keyout "$work/site.key" -out "$work/site.csr" 2>/dev/null
printf 'subjectAltName=DNS:www.pelmora.com,DNS:cdn.pelmora.com\n' > "$work/site.ext"
openssl x509 -req -in "$work/site.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
  -CAcreateserial -days 2 -extfile "$work/site.ext" -out "$work/site.pem" 2>/dev/null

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

hosts="www.pelmora.com cdn.pelmora.com"
export PELMORA_RESOLVE=$(for h in $hosts; do for p in $port $tls_port; do
  printf '%s:%s:127.0.0.1,' "$h" "$p"
done; done)
export PELMORA_CA_BUNDLE=$work/ca.pem
curl_resolve=(--cacert "$work/ca.pem")
for h in $hosts; do for p in $port $tls_port; do curl_resolve+=(--resolve "$h:$p:127.0.0.1"); done; done

# Runs a command under /usr/bin/time; prints "seconds max_rss_kib cpu_seconds".
measure() {
  /usr/bin/time -f '%e %M %U %S' -o "$work/time.txt" "$@" >/dev/null 2>"$work/cmd.err" || {
    cat "$work/cmd.err" >&2
    return 1
  }
  read -r seconds kib user system < "$work/time.txt"
  echo "$seconds $kib $(python3 -c "print($user + $system)")"
}

# Empties the download folder between runs and lets the page cache write back, so
# no run pays for the one before.
reset_out() {
  rm -rf "$work/out"
  mkdir -p "$work/out"
  sync
}

run_case() {  # label bytes urls... -- curl-args...
  local label=$1 bytes=$2
  shift 2
  local dl_args=() curl_args=()
  while [ "$1" != "--" ]; do dl_args+=("$1"); shift; done
  shift
  curl_args=("$@")
  : > "$work/results.txt"
  for round in $(seq 1 "$rounds"); do
    reset_out
    read -r dl_s dl_kib dl_cpu < <(measure "$dl" -q -o "$work/out" "${dl_args[@]}")
    reset_out
    read -r curl_s curl_kib curl_cpu < <(measure curl -s --output-dir "$work/out" "${curl_resolve[@]}" \
      "${curl_args[@]}")
    echo "$dl_s $dl_kib $curl_s $curl_kib $dl_cpu $curl_cpu" >> "$work/results.txt"
  done
  python3 - "$label" "$bytes" "$work/results.txt" <<'PY'
import statistics, sys
label, size, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rows = [list(map(float, line.split())) for line in open(path) if line.strip()]
dl = [r[0] for r in rows]; curl = [r[2] for r in rows]
mib = size / 2**20
print(f"{label}: {len(rows)} rounds")
print(f"  pelmora-dl median {statistics.median(dl):.2f} s ({mib / statistics.median(dl):.0f} MiB/s), "
      f"peak RSS {max(r[1] for r in rows) / 1024:.1f} MiB, median CPU {statistics.median(r[4] for r in rows):.2f} s")
print(f"  curl       median {statistics.median(curl):.2f} s ({mib / statistics.median(curl):.0f} MiB/s), "
      f"peak RSS {max(r[3] for r in rows) / 1024:.1f} MiB, median CPU {statistics.median(r[5] for r in rows):.2f} s")
print(f"  median of pair ratios curl/pelmora-dl time: {statistics.median(c / d for c, d in zip(curl, dl)):.3f}")
print(f"  median of pair ratios pelmora-dl/curl: time {statistics.median(d / c for c, d in zip(curl, dl)):.3f}, "
      f"CPU {statistics.median(r[4] / r[5] for r in rows):.3f}")
PY
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for scheme in $schemes; do
  scheme_port=$([ "$scheme" = https ] && echo "$tls_port" || echo "$port")
  page_url() { echo "$scheme://www.pelmora.com:$scheme_port/videos/$1"; }
  stream_url() { echo "$scheme://cdn.pelmora.com:$scheme_port/$1"; }

  run_case "1 GiB, one download, $scheme" $((1 << 30)) "$(page_url big)" -- -o big.flv \
    "$(stream_url big.flv)"

  dl_urls=() curl_urls=()
  for i in $(seq 1 16); do
    dl_urls+=("$(page_url "part$i")")
    curl_urls+=(-o "part$i.flv" "$(stream_url "part$i.flv")")
  done
  run_case "16 x 64 MiB at once, $scheme" $((16 << 26)) "${dl_urls[@]}" -- --parallel \
    --parallel-max 16 "${curl_urls[@]}"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
