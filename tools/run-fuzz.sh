#!/usr/bin/env bash
# Runs the fuzz targets built in a fuzz build folder, each for FUZZ_SECONDS, JOBS at a time, and
# prints a table of target, executions and findings. Usage: run-fuzz.sh BUILD_DIR [TARGET...]
# (targets by their short name, e.g. "dib"; all when none is given). docs/fuzzing.md explains the
# folders and the limits. The exit status is 1 when any run found something.
set -euo pipefail

build=${1:?usage: run-fuzz.sh BUILD_DIR [TARGET...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
rss_mb=${FUZZ_RSS_MB:-2048}
malloc_mb=${FUZZ_MALLOC_MB:-1024}
timeout_s=${FUZZ_TIMEOUT:-25}

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable -printf '%f\n' |
                           sed -e 's/^fuzz_//' -e '/^seed_maker$/d' | sort)
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets in $build/fuzz" >&2; exit 2; }

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_seed_maker" "$seeds"

export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# Targets whose reader takes a path write each input to a scratch file: in memory where we can.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

# The longest input a target is given (-max_len), long enough to reach what its reader's cost grows
# with: libFuzzer alone keeps inputs to its largest seed or 4 KiB, where a cost that grows with the
# square of the entries, records or lines does not show. A compound file needs thousands of
# directory entries of 128 bytes and long chains of sectors; the other readers' records, lines and
# pixels show theirs within a megabyte. FUZZ_MAX_LEN sets one length for every target.
max_len_of() {
  if [[ -n ${FUZZ_MAX_LEN:-} ]]; then
    echo "$FUZZ_MAX_LEN"
    return
  fi
  case $1 in
    compound_file | label_document | label_resave | label_preview | stock_document) echo $((4 * 1024 * 1024)) ;;
    *) echo $((1024 * 1024)) ;;
  esac
}

# One target: its corpus grows in the build folder; what it finds goes to fuzz-findings/<target>/.
# libFuzzer stops at a finding; the target then starts again for the time that is left, so that
# one known fault does not hide the others.
run_one() {
  local name=$1
  local binary="$build/fuzz/fuzz_$name" corpus="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name"
  local log="$build/fuzz-logs/$name.log"
  : >"$log"
  [[ -x $binary ]] || { echo "$name: no such target" >"$log"; return; }
  mkdir -p "$corpus" "$findings"
  local dirs=("$corpus")
  for extra in "$seeds/$name" "$root/fuzz/seeds/$name"; do
    [[ -d $extra ]] && dirs+=("$extra")
  done
  touch "$findings/.start"
  local end=$((SECONDS + seconds)) left
  while (( (left = end - SECONDS) > 0 )); do
    "$binary" -max_total_time="$left" -max_len="$(max_len_of "$name")" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$malloc_mb" \
      -timeout="$timeout_s" -print_final_stats=1 -artifact_prefix="$findings/" "${dirs[@]}" >>"$log" 2>&1 && break
  done
  return 0
}
export -f run_one max_len_of
export build root seeds seconds rss_mb malloc_mb timeout_s
mkdir -p "$build/fuzz-logs"

echo "Fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' 2>/dev/null

# Where each report of a log points: the first frame in our sources, else the first frame in a
# library that is not the sanitizers' or libFuzzer's; counted.
where() {
  { grep -E '^(SUMMARY|==[0-9]+== ERROR: libFuzzer|    #[0-9]+ )' "$1" || true; } |
    awk -v src="$root/src/" '
      function flush(summary) { print (ours != "" ? ours : lib != "" ? lib : summary); ours = lib = "" }
      /SUMMARY/ { sub(/^SUMMARY: /, ""); sub(/ \(.*BuildId.*$/, ""); flush($0); next }
      /ERROR: libFuzzer/ { next }
      / in / && !/fuzzer::|__sanitizer|__asan|__ubsan|__interceptor|pthread_kill|raise|abort|malloc|calloc|realloc|operator new|LLVMFuzzerTestOneInput/ {
        frame = $0; sub(/^ *#[0-9]+ 0x[0-9a-f]+ in /, "", frame); sub(/ \(.*BuildId.*$/, "", frame)
        gsub(/[^ ]*\.\.\/src\//, "src/", frame)
        if (ours == "" && index($0, "/src/") && !index($0, "/usr/")) ours = frame
        if (lib == "") lib = frame
      }
      ' | sort | uniq -c | sort -rn
}

found=0
printf '\n%-22s %12s %6s %6s %8s %5s\n' target executions crash leak timeout oom
for name in "${targets[@]}"; do
  findings="$build/fuzz-findings/$name"
  log="$build/fuzz-logs/$name.log"
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" 2>/dev/null | awk '{ n += $2 } END { print n + 0 }')
  count() { find "$findings" -maxdepth 1 -name "$1-*" -newer "$findings/.start" 2>/dev/null | wc -l; }
  crash=$(count crash) leak=$(count leak) timeout=$(count timeout) oom=$(count oom)
  printf '%-22s %12s %6s %6s %8s %5s\n' "$name" "$runs" "$crash" "$leak" "$timeout" "$oom"
  (( crash + leak + timeout + oom > 0 )) && found=1
done
if (( found )); then
  echo
  echo "Where the findings are (reports of this run, counted):"
  for name in "${targets[@]}"; do
    report=$(where "$build/fuzz-logs/$name.log")
    [[ -n $report ]] && printf '%s\n%s\n' "$name:" "$report"
  done
fi
echo
echo "Logs in $build/fuzz-logs, findings in $build/fuzz-findings/<target>/ (docs/fuzzing.md)."
exit $found
