#!/usr/bin/env bash
# Throughput, processor time and memory of pelmora-dl against curl, on one machine,
# from a local nginx that serves Pelmora pages and their streams over HTTP and over
# HTTPS (with a certificate from a throwaway CA that the script makes). Both programs
# trust the same realistic CA bundle: the system's plus the throwaway CA. Each round
# runs pelmora-dl (through the pages: Add, grab, Start) and curl (the streams alone)
# alternately; the script prints the medians, the medians of the pair-by-pair ratios
# of time and of processor time, each side's peak resident and peak anonymous memory,
# the connections each side opened (from nginx's log), and the load average.
#
#   bench/download_throughput.sh [BUILD_DIR] [ROUNDS] [SCHEMES] [CASES]
#
# SCHEMES: "http https" (the default), "http" or "https".
# CASES (default all): big (one 1 GiB stream), parallel (16 x 64 MiB at once), batch
# (100 pages of 1 MiB streams in one run), rtt (the batch with 50 ms more round-trip
# time, through bench/delay_relay.py).
# BENCH_HTTP2=1 lets the HTTPS server offer HTTP/2 (ALPN); both clients then use it.
# BENCH_TRACE=DIR runs each side once more per case under strace after the measured
# rounds, prints how often each opened the CA bundle and made a TCP connection, and
# leaves the traces and the system call counts (strace -c) in DIR; with BENCH_PERF=1
# also a profile of each side (perf record -g) and its processor time by library and
# by function.
#
# Needs root for installing nginx (Debian package) once; it is not a build dependency.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
rounds=${2:-5}
schemes=${3:-http https}
cases=${4:-big parallel batch rtt}
dl=$(realpath "$build/bin/pelmora-dl")
[ -x "$dl" ] || { echo "build $build/bin/pelmora-dl first" >&2; exit 1; }
bench=$(pwd)/bench
has_case() { [[ " $cases " == *" $1 "* ]]; }
# shellcheck source=bench/bench_site.sh
source "$bench/bench_site.sh"

install_nginx

work=$(mktemp -d /var/tmp/pelmora-bench.XXXXXX)
port=18473
tls_port=18474
# nginx behind the delaying relay, and the relay's own ports.
far_port=18475
far_tls_port=18476
relay_port=18477
relay_tls_port=18478
relay_delay_ms=25  # each way: 50 ms more round-trip time
relay_pid=
cleanup() {
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null || true
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/out"
# nginx workers run as an unprivileged user and must read the site.
chmod 755 "$work"
# A page's stream lies on the page's own scheme and port. Sites: http, https (direct),
# far-http, far-https (pages whose streams go through the relay).
make_page() {  # site name stream-path scheme port
  mkdir -p "$work/site/$1/videos"
  ln -sf "../$3" "$work/site/$1/$3"
  write_page "$work/site/$1/videos/$2" "$2" "$4://cdn.pelmora.com:$5/$3"
}
site_port() {  # site
  case $1 in
    http) echo "$port" ;; https) echo "$tls_port" ;;
    far-http) echo "$relay_port" ;; far-https) echo "$relay_tls_port" ;;
  esac
}
mkdir -p "$work/site/http" "$work/site/https" "$work/site/far-http" "$work/site/far-https"
# Every site serves the same stream files.
has_case big && head -c 1G /dev/urandom > "$work/site/big.flv"
if has_case parallel; then
  for i in $(seq 1 16); do head -c 64M /dev/urandom > "$work/site/part$i.flv"; done
fi
if has_case batch || has_case rtt; then
  for i in $(seq 1 100); do head -c 1M /dev/urandom > "$work/site/small$i.flv"; done
fi
for site in http https far-http far-https; do
  scheme=${site#far-}
  for stream in "$work"/site/*.flv; do
    name=$(basename "$stream" .flv)
    make_page "$site" "$name" "$name.flv" "$scheme" "$(site_port "$site")"
  done
done

# A throwaway CA and the site's certificate for both host names, signed by it; the
# clients trust the system's CAs and this one.
make_certificates "$work"
cat /etc/ssl/certs/ca-certificates.crt "$work/ca.pem" > "$work/bundle.pem"

http2=$([ "${BENCH_HTTP2:-0}" = 1 ] && echo " http2" || true)
cat > "$work/nginx.conf" <<CONF
worker_processes 2;
pid $work/nginx.pid;
error_log $work/nginx.error.log;
events { worker_connections 1024; }
http {
  # One line per request: when it ended, how long it took, its connection and protocol.
  log_format bench '\$msec \$request_time \$connection \$server_protocol \$request_method \$uri \$status';
  access_log $work/access.log bench;
  sendfile on;
  tcp_nopush on;
  types { text/html html; video/x-flv flv; }
  default_type text/html;
  ssl_certificate $work/site.pem;
  ssl_certificate_key $work/site.key;
  server { listen 127.0.0.1:$port; root $work/site/http; }
  server { listen 127.0.0.1:$tls_port ssl$http2; root $work/site/https; }
  server { listen 127.0.0.1:$far_port; root $work/site/far-http; }
  server { listen 127.0.0.1:$far_tls_port ssl$http2; root $work/site/far-https; }
}
CONF
chmod -R a+rX "$work/site"
nginx -c "$work/nginx.conf" -p "$work"
if has_case rtt; then
  coproc relay { exec python3 "$bench/delay_relay.py" "$relay_delay_ms" \
    "$relay_port:$far_port" "$relay_tls_port:$far_tls_port"; }
  relay_pid=$relay_PID
  read -r _ <&"${relay[0]}"
fi
sleep 0.5

hosts="www.pelmora.com cdn.pelmora.com"
all_ports="$port $tls_port $relay_port $relay_tls_port"
export PELMORA_RESOLVE=$(for h in $hosts; do for p in $all_ports; do
  printf '%s:%s:127.0.0.1,' "$h" "$p"
done; done)
export PELMORA_CA_BUNDLE=$work/bundle.pem
curl_common=(--cacert "$work/bundle.pem")
for h in $hosts; do for p in $all_ports; do curl_common+=(--resolve "$h:$p:127.0.0.1"); done; done

# Runs a command; prints "seconds max_rss_kib cpu_seconds peak_anonymous_kib start".
measure() {
  python3 "$bench/measure_run.py" /dev/null "$work/cmd.err" "$@" || {
    cat "$work/cmd.err" >&2
    return 1
  }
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
  local load_before
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  : > "$work/results.txt"
  for round in $(seq 1 "$rounds"); do
    reset_out
    read -r s kib cpu anon start < <(measure "$dl" -q -o "$work/out" "${dl_args[@]}")
    echo "pelmora-dl $s $kib $cpu $anon $start" >> "$work/results.txt"
    reset_out
    read -r s kib cpu anon start < <(measure curl -s --output-dir "$work/out" \
      "${curl_common[@]}" "${curl_args[@]}")
    echo "curl $s $kib $cpu $anon $start" >> "$work/results.txt"
  done
  python3 "$bench/throughput_summary.py" "$label" "$bytes" "$work/results.txt" \
    "$work/access.log"
  echo "  load average $load_before -> $(cut -d' ' -f1-3 /proc/loadavg)"
  if [ -n "${BENCH_TRACE:-}" ]; then
    trace_runs "$label" "${dl_args[@]}" -- "${curl_args[@]}"
  fi
}

# Traces one run of each side: the files it opened and the connections it made, then
# its system call counts.
trace_runs() {  # label urls... -- curl-args...
  local name
  name=$(printf '%s' "$1" | tr -c 'a-zA-Z0-9' '_')
  shift
  local dl_args=()
  while [ "$1" != "--" ]; do dl_args+=("$1"); shift; done
  shift
  mkdir -p "$BENCH_TRACE"
  local summary="  traced:"
  for side in pelmora-dl curl; do
    local command=("$dl" -q -o "$work/out" "${dl_args[@]}")
    [ "$side" = curl ] && command=(curl -s --output-dir "$work/out" "${curl_common[@]}" "$@")
    local trace="$BENCH_TRACE/$name.$side"
    reset_out
    strace -f -qq -e trace=openat,connect -o "$trace.trace" "${command[@]}" >/dev/null 2>&1
    reset_out
    strace -f -c -o "$trace.counts" "${command[@]}" >/dev/null 2>&1
    if [ "${BENCH_PERF:-0}" = 1 ]; then
      reset_out
      perf record -q -g -o "$trace.perf.data" -- "${command[@]}" >/dev/null 2>&1
      perf report -q -i "$trace.perf.data" --stdio --no-children --sort dso -g none \
        2>/dev/null | grep -v '^$' | sed -n 1,15p > "$trace.by-library"
      perf report -q -i "$trace.perf.data" --stdio --no-children --sort dso,sym -g none \
        2>/dev/null | grep -v '^$' | sed -n 1,40p > "$trace.by-function"
    fi
    summary+=" $side opened the CA bundle $(grep -c 'bundle.pem' "$trace.trace" || true) times and"
    summary+=" made $(grep -c 'connect(.*AF_INET' "$trace.trace" || true) TCP connections;"
  done
  echo "$summary"
}

echo "CA bundle: $(grep -c 'BEGIN CERTIFICATE' "$work/bundle.pem") certificates; HTTP/2 offered: ${BENCH_HTTP2:-0}"
for scheme in $schemes; do
  page_url() { echo "$scheme://www.pelmora.com:$(site_port "$1")/videos/$2"; }
  stream_url() { echo "$scheme://cdn.pelmora.com:$(site_port "$1")/$2"; }

  if has_case big; then
    run_case "1 GiB, one download, $scheme" $((1 << 30)) "$(page_url "$scheme" big)" -- \
      -o big.flv "$(stream_url "$scheme" big.flv)"
  fi

  if has_case parallel; then
    dl_urls=() curl_urls=()
    for i in $(seq 1 16); do
      dl_urls+=("$(page_url "$scheme" "part$i")")
      curl_urls+=(-o "part$i.flv" "$(stream_url "$scheme" "part$i.flv")")
    done
    run_case "16 x 64 MiB at once, $scheme" $((16 << 26)) "${dl_urls[@]}" -- --parallel \
      --parallel-max 16 "${curl_urls[@]}"
  fi

  for batch in batch rtt; do
    has_case "$batch" || continue
    site=$([ "$batch" = rtt ] && echo "far-$scheme" || echo "$scheme")
    dl_urls=() curl_urls=()
    for i in $(seq 1 100); do
      dl_urls+=("$(page_url "$site" "small$i")")
      curl_urls+=(-o "small$i.flv" "$(stream_url "$site" "small$i.flv")")
    done
    label="100 x 1 MiB in one run, $scheme"
    [ "$batch" = rtt ] && label="$label, $((2 * relay_delay_ms)) ms more round-trip time"
    run_case "$label" $((100 << 20)) "${dl_urls[@]}" -- --parallel "${curl_urls[@]}"
  done
done
