#!/usr/bin/env bash
# The web reader against the native build in the same run: the size of
# manualview.html (and gzipped, as a server would send it), its first screen
# in headless Chromium from file:// (median of RUNS loads, default 10), and
# a key to its frame in the page against the same key in the native model
# (medians of 100 PgDn and 100 Down).
#
#   bench/compare_web.sh build [RUNS]
set -euo pipefail
build="$(cd "${1:?usage: bench/compare_web.sh BUILD_DIR [RUNS]}" && pwd)"
runs="${2:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
page="$build/manualview.html"
[ -f "$page" ] && [ -x "$build/web_key_times" ] || { echo "build the tree first: $page or $build/web_key_times is missing" >&2; exit 1; }

bytes=$(stat -c %s "$page")
gzipped=$(gzip -9c "$page" | wc -c)
read -r native_pgdn native_down < <("$build/web_key_times" "$build/manualview.img")
web=$(node "$here/web_bench.mjs" "$build" "$runs")
field() { node -e "process.stdout.write(String(JSON.parse(process.argv[1])[process.argv[2]]))" "$web" "$1"; }

printf '%-34s %12s %12s\n' "" "web page" "native model"
printf '%-34s %9d KB %12s\n' "manualview.html" $((bytes / 1024)) "-"
printf '%-34s %9d KB %12s\n' "  gzipped" $((gzipped / 1024)) "-"
printf '%-34s %9.1f ms %12s\n' "first screen (median of $runs)" "$(field firstScreenMs)" "-"
printf '%-34s %9.3f ms %9.4f ms\n' "PgDn to its frame (median of 100)" "$(field pageDownMs)" "$native_pgdn"
printf '%-34s %9.3f ms %9.4f ms\n' "Down to its frame (median of 100)" "$(field downMs)" "$native_down"
