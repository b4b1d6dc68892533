#!/usr/bin/env bash
# Builds the fuzzers, replays every seed corpus, then fuzzes each harness for
# a bounded time. A crash, a broken property, a hang (an input running over
# the timeout) or a leak fails the run; libFuzzer leaves the input as
# BUILD/fuzz-artifacts/<harness>-crash-... (add it to fuzz/corpus/<harness>/
# with the fix).
#
#   fuzz/run_fuzzers.sh [BUILD_DIR [SECONDS_EACH]]     (default build-fuzz, 60)
#
# A harness may have a dictionary of its input's words, fuzz/<harness>.dict.
# Prints one line per harness: executions, libFuzzer's coverage (cov:, the
# edges reached) and its feature count (ft:).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
seconds="${2:-60}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVIEWER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# The longest input worth trying, per harness (the harness refuses longer).
max_len() {
  case "$1" in
    key_parser_fuzzer | program_tag_fuzzer) echo 256 ;;
    destination_fuzzer) echo 96 ;;
    attached_image_fuzzer) echo 40000 ;;
    main_loop_fuzzer) echo 2048 ;;
    terminfo_settings_fuzzer) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

summary=()
for seeds in "$root"/fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  harness="$build/fuzz/$name"
  [ -x "$harness" ] || { echo "no harness for corpus $name"; exit 1; }
  echo "== $name: replaying $(ls "$seeds" | wc -l) seeds"
  replay_log="$build/fuzz-$name-replay.log"
  if ! "$harness" -artifact_prefix="$artifacts/$name-" "$seeds"* >"$replay_log" 2>&1; then
    grep -E "Running:|property broken|ERROR|SUMMARY" "$replay_log" | tail -n 20 || true
    echo "FAILED: a seed of $name (log: $replay_log)"
    exit 1
  fi
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== $name: fuzzing for $seconds s"
  log="$build/fuzz-$name.log"
  dict=()
  [ -f "$root/fuzz/$name.dict" ] && dict=(-dict="$root/fuzz/$name.dict")
  if ! "$harness" "${dict[@]}" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 -max_len="$(max_len "$name")" \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work" "$seeds" >"$log" 2>&1; then
    grep -E "property broken|ERROR|SUMMARY|^[a-z].*\b(line|byte)\b" "$log" | head -n 20 || true
    echo "FAILED: $name (log: $log, input: $(ls -t "$artifacts"/"$name"-* 2>/dev/null | head -n 1))"
    exit 1
  fi
  runs="$(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')"
  cov="$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -o 'cov: [0-9]* ft: [0-9]*')"
  summary+=("$(printf '%-24s %10s executions  %s' "$name" "$runs" "$cov")")
done
echo "== fuzzing done, no failure"
printf '%s\n' "${summary[@]}"
