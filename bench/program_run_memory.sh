#!/bin/sh
# The viewer's resident memory before a program run from a document line
# and while the program runs, with the region saved to expanded memory
# (VIEWER_EMS=1024, the default) and to the swap file (VIEWER_EMS=0). The
# program reads /proc/$PPID/status; the viewer is its parent (no shell in
# between). Prints RssAnon (the viewer's own memory), RssFile (its program's
# pages read in so far), RssShmem (the EMS page frame's windows while mapped)
# and VmRSS, their sum, in kB.
#
#   bench/program_run_memory.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$(dirname "$here")/build}" && pwd)
work=$(mktemp -d)
socket="run-memory-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for need in docview docbuild/docbuild; do
  [ -x "$build/$need" ] || { echo "program_run_memory: $build/$need is not built" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "program_run_memory: tmux is not installed" >&2; exit 1; }

cat > "$work/recorder" <<'SH'
#!/bin/sh
grep -E '^(RssAnon|RssFile|RssShmem|VmRSS):' /proc/$PPID/status | tr -s ' \t' ' ' > "$(dirname "$0")/during.part"
mv "$(dirname "$0")/during.part" "$(dirname "$0")/during"
SH
chmod 700 "$work/recorder"
printf 'title: Memory\n---\n[X-P:RECORDER] Press X to record\n' > "$work/doc.txt"
"$build/docbuild/docbuild" "$work/doc.txt" --attach-to "$build/docview" -o "$work/viewer" >/dev/null
mkdir -p "$work/swap"

figures() { grep -E "^$1:" "$2" | awk '{print $2}'; }

printf "%-24s %10s %10s %10s %10s %10s %10s %10s %10s\n" "where the region goes" "RssAnon" "during" "RssFile" "during" "RssShmem" "during" "VmRSS" "during"
for ems in 1024 0; do
  rm -f "$work/during"
  tmux -L "$socket" -f /dev/null new-session -d -s m -x 80 -y 25 \
    "cd '$work' && exec env TERM=xterm-256color VIEWER_EMS=$ems VIEWER_SWAP_DIR='$work/swap' ./viewer"
  until tmux -L "$socket" capture-pane -p -t m | grep -q 'Press X to record'; do sleep 0.05; done
  pid=$(tmux -L "$socket" display -p -t m '#{pane_pid}')
  grep -E '^(RssAnon|RssFile|RssShmem|VmRSS):' "/proc/$pid/status" | tr -s ' \t' ' ' > "$work/before"
  tmux -L "$socket" send-keys -t m x
  until [ -e "$work/during" ]; do sleep 0.05; done
  until tmux -L "$socket" capture-pane -p -t m | grep -q 'Press X to record'; do sleep 0.05; done
  tmux -L "$socket" send-keys -t m q
  sleep 0.2
  tmux -L "$socket" kill-server 2>/dev/null || true
  label=$([ "$ems" = 0 ] && echo "swap file" || echo "expanded memory ($ems KB)")
  printf '%-24s %10s %10s %10s %10s %10s %10s %10s %10s\n' "$label" \
    "$(figures RssAnon "$work/before")" "$(figures RssAnon "$work/during")" \
    "$(figures RssFile "$work/before")" "$(figures RssFile "$work/during")" \
    "$(figures RssShmem "$work/before")" "$(figures RssShmem "$work/during")" \
    "$(figures VmRSS "$work/before")" "$(figures VmRSS "$work/during")"
done
