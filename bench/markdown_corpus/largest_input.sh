#!/usr/bin/env bash
# Peak memory and time of docbuild on Markdown just under its 64 MB input
# limit: paragraphs with emphasis, lists and code, far more than a document
# holds (the builder stops reading once the line limit is passed).
#
#   bench/markdown_corpus/largest_input.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work/largest.md" <<'PY'
import random, sys
random.seed(1)
words = "the index of articles and a printer memory with disk that is for program screen to in their which reading".split()
limit, size, section, parts = 63 * 1024 * 1024, 0, 0, []
while size < limit:
    section += 1
    part = f"## Part {section}\n\n"
    for _ in range(4):
        part += " ".join("**%s**" % random.choice(words) if w % 13 == 5 else random.choice(words) for w in range(60)) + "\n\n"
    part += "- a b *c*\n- d e\n\n```\nint x = 0;\n```\n\n"
    parts.append(part)
    size += len(part)
open(sys.argv[1], "w").write("".join(parts))
PY
printf 'input: %s bytes\n' "$(stat -c %s "$work/largest.md")"
/usr/bin/time -f 'peak memory: %M kB, time: %e s (exit %x)' "$build/docbuild/docbuild" "$work/largest.md" 2>&1 | grep -v ': warning: ' | tail -n 2 || true
