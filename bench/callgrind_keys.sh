#!/bin/sh
# Instructions per key, by callgrind, of the viewers on the documents of
# compare_less.sh (indexview, manualview, and the 16800-line document of
# bench/real_text_document.h attached to docview), at 80x25 and 80x50:
# PgDn/PgUp, End/Home, +/- and a find hit (R after a first find), each split
# into the terminal presenter's part and the viewer's own (callgrind_keys.py).
# Build with -g for callgrind_annotate to name the functions.
#
#   bench/callgrind_keys.sh [BUILD_DIR] [COUNT]
#     BUILD_DIR  the build tree holding indexview, manualview, docview, docbuild (default: build)
#     COUNT      presses of each key (default: 10)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=$(cd "${1:-$source_dir/build}" && pwd)
count=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONDONTWRITEBYTECODE=1  # callgrind_keys.py imports key_costs.py
command -v valgrind >/dev/null || { echo "callgrind_keys: valgrind is not installed" >&2; exit 1; }
c++ -std=c++20 -O2 -I"$source_dir" "$here/real_text_source.cpp" -o "$work/real_text_source"
"$work/real_text_source" > "$work/realtext.src"
"$build/docbuild/docbuild" "$work/realtext.src" --image "$work/realtext.img" \
  --attach-to "$build/docview" -o "$work/realtext" >/dev/null
cp "$source_dir/app/program/HELP.DOC" "$work/"
cd "$work"
for rows in 25 50; do
  python3 "$here/callgrind_keys.py" "$work" "$rows" "$count" indexview "$build/indexview" modem c
  python3 "$here/callgrind_keys.py" "$work" "$rows" "$count" manualview "$build/manualview" printer c
  python3 "$here/callgrind_keys.py" "$work" "$rows" "$count" "16,800 lines" "$work/realtext" quartz
done
