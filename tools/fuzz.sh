#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer. Builds the fuzz targets
# of tests/fuzz with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz (KV_FUZZ=ON), then runs each target for the given minutes.
#
#   tools/fuzz.sh [-m minutes] [-p parallel] [-k] [-b] [-r] [-M] [target ...]
#     -m  minutes per target (default 10)
#     -p  targets fuzzed at once (default 2; the machine is shared, keep it small)
#     -k  keep going after a finding (libFuzzer's fork mode): every failing
#         input is saved and the run goes on to its end
#     -b  build only;  -r  replay the corpora once instead of fuzzing
#     -M  merge instead of fuzzing: the inputs runs found that reach code the
#         corpus in the tree does not are added to it as found-<sha1>
#     targets: document undo outline item_text palette emf wmf registry
#              workbook tsv formula dictionary query_text prompt query_file word_list
#              clipboard bookmark tips older_files sheet_sources marlox kvp html_template
#              page_grid outline_text gorva_palette
#              (default: all)
#
# Each target starts from its seeds in tests/fuzz/corpus/<target> and keeps
# the inputs it finds new in build-fuzz/corpus/<target>. An input that fails
# (crash, leak, undefined behaviour, more than 10 s, more than 2 GB) is saved
# in build-fuzz/findings/<target>/ and ends that target's run: fix it, and
# keep it as a fixture in tests/fuzz/corpus/<target>/crash-<what>.bin.
# Logs: build-fuzz/logs/<target>.log; the last line of each run's figures
# (executions, cov, ft) is printed at the end.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-fuzz"
all=(document undo outline item_text palette emf wmf registry workbook tsv formula dictionary query_text prompt query_file word_list
     clipboard bookmark tips older_files sheet_sources marlox kvp html_template page_grid outline_text gorva_palette)
minutes=10 parallel=2 build_only=0 replay=0 merge=0 keep_going=()
while getopts "m:p:kbrM" opt; do
  case $opt in
    m) minutes=$OPTARG ;;
    p) parallel=$OPTARG ;;
    k) keep_going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1) ;;
    b) build_only=1 ;;
    r) replay=1 ;;
    M) merge=1 ;;
    *) sed -n "2,25p" "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DKV_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
# The build runs its own tools (palettes, templates); their leaks at exit are
# no finding.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j 2 --target kv_fuzzers kv_palettes
[ "$build_only" -eq 1 ] && exit 0

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-allocator_may_return_null=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/tests/fuzz/lsan.supp}
mkdir -p "$build/logs"

# Only inputs that reach code no earlier one reaches (edges, not hit counts),
# so that the corpus in the tree stays small.
merge_one() {
  local t=$1 seeds=$2 corpus=$3 log=$4 into
  into=$(mktemp -d)
  cp "$seeds"/* "$into"/
  if ! "$build/fuzz/fuzz_$t" -merge=1 -use_counters=0 -rss_limit_mb=2048 -timeout=10 "$into" "$corpus" >"$log" 2>&1; then
    echo "$t: merge FAILED (see $log)"
    rm -rf "$into"
    return 0
  fi
  local added=0 f
  for f in "$into"/*; do
    [ -e "$seeds/$(basename "$f")" ] && continue
    cp "$f" "$seeds/found-$(basename "$f")"
    added=$((added + 1))
  done
  rm -rf "$into"
  echo "$t: $added inputs added to $seeds"
}

run_one() {
  local t=$1 seeds="$top/tests/fuzz/corpus/$t"
  local corpus="$build/corpus/$t" findings="$build/findings/$t/$stamp/" log="$build/logs/$t.log"
  mkdir -p "$corpus" "$findings"
  local dict=()
  [ -f "$top/tests/fuzz/dict/$t.dict" ] && dict=(-dict="$top/tests/fuzz/dict/$t.dict")
  if [ "$replay" -eq 1 ]; then
    "$build/fuzz/fuzz_$t" -runs=0 -rss_limit_mb=2048 -timeout=10 "$seeds" >"$log" 2>&1 && echo "$t: replayed" ||
      echo "$t: FAILED (see $log)"
    return 0
  fi
  if [ "$merge" -eq 1 ]; then
    merge_one "$t" "$seeds" "$corpus" "$build/logs/$t-merge.log"
    return 0
  fi
  "$build/fuzz/fuzz_$t" "$corpus" "$seeds" "${dict[@]}" "${keep_going[@]}" -max_total_time=$((minutes * 60)) \
    -rss_limit_mb=2048 -timeout=10 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings" >"$log" 2>&1 || true
  local figures
  figures=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  [ -n "$figures" ] || figures=$(grep -E 'cov: [0-9]+' "$log" | tail -1 || true)
  if ls "$findings" 2>/dev/null | grep -q .; then
    echo "$t: FINDING in $findings ($(ls "$findings" | tr '\n' ' '))  $figures"
  else
    echo "$t: no finding  $figures"
  fi
}

stamp=$(date +%Y%m%d-%H%M%S)
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
