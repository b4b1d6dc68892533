#!/usr/bin/env bash
# Builds Markdown nobody here wrote with docbuild and counts the outcomes:
# built, refused (by the first refusal's reason, numbers and quoted parts
# left out), crashed (killed by a signal), with the warnings by reason.
#
#   bench/markdown_corpus/run_corpus.sh examples [BUILD_DIR]   the 652 CommonMark 0.31.2 examples
#   bench/markdown_corpus/run_corpus.sh system [BUILD_DIR]     the .md files this system ships
#
# The examples come from the commonmark-spec npm package (npm install in
# this folder first); "→" in an example is a TAB.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
kind="${1:-examples}"
build="${2:-$here/../../build}"
docbuild="$build/docbuild/docbuild"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

case "$kind" in
  examples)
    [ -d "$here/node_modules/commonmark-spec" ] || (cd "$here" && npm install --no-audit --no-fund >/dev/null)
    node -e '
      const fs = require("fs");
      for (const t of require(process.argv[1] + "/node_modules/commonmark-spec").tests)
        fs.writeFileSync(process.argv[2] + "/" + String(t.number).padStart(3, "0") + ".md", t.markdown.replace(/\u2192/g, "\t"));
    ' "$here" "$work"
    ;;
  system)
    find /usr/share/doc /usr/share /usr/lib /usr/local/lib -xdev \( -name '*.md' -o -name '*.markdown' \) -type f -size -64M 2>/dev/null |
      sort -u | head -n 2000 | while read -r f; do
        n=$((${n:-0} + 1))
        cp "$f" "$work/$(printf '%04d' "$n")-$(basename "$f")"
      done
    ;;
  *) echo "usage: $0 examples|system [BUILD_DIR]" >&2; exit 2 ;;
esac

built=0 refused=0 crashed=0 total=0
: >"$work/reasons" ; : >"$work/warnings"
for f in "$work"/*.md "$work"/*.markdown; do
  [ -f "$f" ] || continue
  total=$((total + 1))
  set +e
  "$docbuild" "$f" --markdown >"$work/out" 2>"$work/err"
  rc=$?
  set -e
  # Numbers, positions and quoted parts vary; the reason is the rest.
  grep ': warning: ' "$work/err" | sed -E 's/^[^:]*:([0-9]+:[0-9]+:)? warning: //; s/"[^"]*"/"…"/g; s/[0-9]+/N/g' |
    sed -E "s/^.* written as .*/a character written as its stand-in/" >>"$work/warnings" || true
  if [ "$rc" -eq 0 ]; then
    built=$((built + 1))
  elif [ "$rc" -ge 128 ]; then
    crashed=$((crashed + 1))
    echo "crashed ($rc): $f" >&2
  else
    refused=$((refused + 1))
    grep -v ': warning: ' "$work/err" | head -n 1 | sed -E 's/^[^:]*:[0-9]+:[0-9]+: //; s/^[^:]*: //; s/"[^"]*"/"…"/g; s/character [^ ]+ \(U\+[0-9A-F]+\)/character …/; s/U\+[0-9A-F]+/U+…/g; s/[0-9]+/N/g' >>"$work/reasons"
  fi
done
echo "$kind: $total files: $built built, $refused refused, $crashed crashed"
echo "refused, by reason:"
sort "$work/reasons" | uniq -c | sort -rn | head -n 30
echo "warnings, by reason (files x warnings):"
sort "$work/warnings" | uniq -c | sort -rn | head -n 20
