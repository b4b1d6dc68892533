#!/bin/sh
# System calls per key: manualview on its page in an 80x25 tmux pane under
# strace -c, once with KEYS presses of Down (one at a time, each after the
# last was shown) and once with none; the difference over KEYS is the cost
# of one key, by system call.
#
#   bench/syscalls_per_key.sh [BUILD_DIR] [KEYS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$(dirname "$here")/build}" && pwd)
keys=${2:-100}
work=$(mktemp -d)
socket="syscalls-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for need in tmux strace; do
  command -v "$need" >/dev/null || { echo "syscalls_per_key: $need is not installed" >&2; exit 1; }
done
[ -x "$build/manualview" ] || { echo "syscalls_per_key: $build/manualview is not built" >&2; exit 1; }

run() {  # $1: presses; leaves the strace summary in $work/count.$1
  tmux -L "$socket" -f /dev/null new-session -d -s s -x 80 -y 25 \
    "exec env TERM=xterm-256color strace -c -o '$work/count.$1' '$build/manualview'"
  until tmux -L "$socket" capture-pane -p -t s | grep -q '<C>'; do sleep 0.05; done
  tmux -L "$socket" send-keys -t s c
  until tmux -L "$socket" capture-pane -p -t s | grep -q '<R>epeat'; do sleep 0.05; done
  n=0
  while [ "$n" -lt "$1" ]; do
    before=$(tmux -L "$socket" capture-pane -p -t s | tail -1)
    tmux -L "$socket" send-keys -t s Down
    while [ "$(tmux -L "$socket" capture-pane -p -t s | tail -1)" = "$before" ]; do sleep 0.005; done
    sleep 0.02
    n=$((n + 1))
  done
  tmux -L "$socket" send-keys -t s q
  while tmux -L "$socket" has-session -t s 2>/dev/null; do sleep 0.05; done
}

run 0
run "$keys"
# strace -c lines: % time, seconds, usecs/call, calls, [errors,] syscall.
awk -v keys="$keys" '
  FNR == 1 { file++ }
  $1 ~ /^[0-9.]+$/ && (NF == 5 || NF == 6) && $NF != "total" { count[file, $NF] = $4; names[$NF] = 1 }
  END {
    total = 0
    for (n in names) {
      per = (count[2, n] - count[1, n]) / keys
      if (per >= 0.005) { printf "%-16s %6.2f\n", n, per; total += per }
    }
    printf "%-16s %6.2f\n", "per key", total
  }' "$work/count.0" "$work/count.$keys"
