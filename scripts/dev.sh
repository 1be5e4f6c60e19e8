#!/usr/bin/env bash
# The project's one entry point for newcomers and CI.
#   dev.sh demo                 set up, build what the demo needs, run it
#   dev.sh test [preset ...]    set up, build and run the tests (default: default asan tsan fuzz;
#                               fuzz runs each libFuzzer target for TAV_FUZZ_SECONDS, 20)
#   dev.sh build [preset]       set up and build (default: default)
#   dev.sh bench [flags ...]    set up, build the benchmarks with release flags, run every one
#                               (flags go to each bench binary) and print one table; the table is
#                               also left in build/bench/results.md and results.json
#   dev.sh setup                install what is missing
#   dev.sh help                 this text
# TAV_JOBS sets the number of build jobs (default: the cores, at most 8).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
jobs=${TAV_JOBS:-$jobs}

# The cmake to use; a test may give another.
cmake=${TAV_CMAKE:-cmake}

setup() { bash "$top/scripts/setup.sh"; }

build() {
  local preset=$1
  "$cmake" --preset "$preset" >/dev/null
  "$cmake" --build --preset "$preset" -j "$jobs"
}

# The comment at the top of this file, without its first line.
usage() { awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"; }

xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# Windows in tests go to a private Xvfb on a free display number, shut down on exit.
start_xvfb() {
  local n
  for n in $(seq 97 200); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap stop_xvfb EXIT
    for _ in $(seq 1 100); do
      if [ -e "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    stop_xvfb
  done
  echo "dev.sh: could not start Xvfb" >&2
  return 1
}

# Every libFuzzer target runs for a bounded time, starting from its seeds in the repository
# (fuzz/<folder>/corpus/<target>/, copied so that what the run adds stays out of the repository,
# with the dictionary fuzz/<folder>/<target>.dict when there is one), under the sanitizers'
# options and suppressions of the asan preset; a unit that runs longer than
# TAV_FUZZ_UNIT_SECONDS counts as a hang. A finding fails the run and leaves its log and the input
# that triggered it under build/fuzz/runs/<target>/.
run_fuzzers() {
  local seconds=${TAV_FUZZ_SECONDS:-20} unit_seconds=${TAV_FUZZ_UNIT_SECONDS:-10}
  local target name work source options
  local supp="$top/tests/sanitizers"
  for target in $(find "$top/build/fuzz/fuzz" -mindepth 2 -maxdepth 2 -type f -perm -u+x -name '*_fuzzer' | sort); do
    name=$(basename "$target")
    source="$top/fuzz/$(basename "$(dirname "$target")")"
    work="$top/build/fuzz/runs/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    if [ -d "$source/corpus/$name" ]; then cp -R "$source/corpus/$name/." "$work/corpus/"; fi
    options=()
    if [ -f "$source/$name.dict" ]; then options+=("-dict=$source/$name.dict"); fi
    echo "== fuzz: $name for ${seconds}s"
    if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0:suppressions=$supp/asan.supp" \
      LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp" \
      "$target" -max_total_time="$seconds" -timeout="$unit_seconds" -print_final_stats=1 \
      -artifact_prefix="$work/" "${options[@]}" "$work/corpus" >"$work/log" 2>&1; then
      tail -n 60 "$work/log"
      echo "dev.sh: $name found a fault; see $work" >&2
      return 1
    fi
    grep -E '^(Done|stat::(number_of_executed_units|peak_rss_mb))' "$work/log" || true
  done
}

run_tests() {
  local presets=("$@")
  [ ${#presets[@]} -gt 0 ] || presets=(default asan tsan fuzz)
  start_xvfb
  local p
  for p in "${presets[@]}"; do
    echo "== $p: build"
    build "$p"
    echo "== $p: test"
    if [ "$p" = fuzz ]; then
      run_fuzzers
    else
      ctest --preset "$p" -j "$jobs"
    fi
  done
}

# Every bench binary under build/bench/bench/bin, old and new, with the caller's flags; each adds
# the rows of its comparisons to one file, from which the table is made.
run_benches() {
  build bench
  start_xvfb
  local out="$top/build/bench" bin failed=0
  local rows="$out/results.tsv"
  : >"$rows"
  for bin in $(find "$out/bench/bin" -maxdepth 1 -type f -perm -u+x | sort); do
    echo "== bench: $(basename "$bin")"
    if ! "$bin" --tav_results="$rows" "$@"; then
      echo "dev.sh: $(basename "$bin") failed" >&2
      failed=1
    fi
  done
  bench_table "$rows" md >"$out/results.md"
  bench_table "$rows" json >"$out/results.json"
  echo
  bench_table "$rows" text
  echo "(also in $out/results.md and $out/results.json)"
  return $failed
}

# The rows of run_benches as a text table, Markdown or JSON.
bench_table() {
  awk -F'\t' -v form="$2" '
    function time(ns) {
      if (ns == 0) return "-"
      if (ns >= 1e6) return sprintf("%.3g ms", ns / 1e6)
      if (ns >= 1e3) return sprintf("%.3g us", ns / 1e3)
      return sprintf("%.3g ns", ns)
    }
    function ratio(r) { return r > 0 ? sprintf("%.3fx", r) : "-" }
    {
      n++; bin[n] = $1; measure[n] = $2; anchor[n] = $3; ours[n] = $4; base[n] = $5
      r[n] = $6; goal[n] = $7; met[n] = $8; runs[n] = $9; anchorRuns[n] = $10
      if ($8 == "yes") yes++
      if ($7 != "-") goals++
      w = length($2); if (w > width) width = w
      w = length($3); if (w > awidth) awidth = w
    }
    END {
      if (form == "json") {
        print "["
        for (i = 1; i <= n; i++) {
          printf "  {\"binary\": \"%s\", \"measure\": \"%s\", \"anchor\": \"%s\", ", bin[i], measure[i], anchor[i]
          printf "\"ours_ns\": %s, \"anchor_ns\": %s, \"ratio\": %s, ", ours[i], base[i], r[i]
          printf "\"goal\": \"%s\", \"met\": \"%s\", \"repetitions\": [%s, %s]}%s\n", goal[i], met[i], runs[i], anchorRuns[i], i < n ? "," : ""
        }
        print "]"
        exit
      }
      if (form == "md") {
        print "| measure | anchor | ours | anchor time | ratio | goal | met |"
        print "|---|---|---|---|---|---|---|"
        for (i = 1; i <= n; i++)
          printf "| %s | %s | %s | %s | %s | %s | %s |\n", measure[i], anchor[i], time(ours[i]), time(base[i]), ratio(r[i]), goal[i], met[i]
      } else {
        printf "%-*s  %-*s %10s %10s %9s %14s  %s\n", width, "measure", awidth, "anchor", "ours", "anchor", "ratio", "goal", "met"
        for (i = 1; i <= n; i++)
          printf "%-*s  %-*s %10s %10s %9s %14s  %s\n", width, measure[i], awidth, anchor[i], time(ours[i]), time(base[i]), ratio(r[i]), goal[i], met[i]
      }
      printf "\n%d of %d goals met (medians of the repetitions in one run; ratio = ours / anchor)\n", yes, goals
    }' "$1"
}


# Only what the demo needs, with the build's output in a file, so that the terminal shows the
# transcript; the log is shown in part, and named, when the build fails.
run_demo() {
  local log="$top/build/demo-build.log"
  mkdir -p "$top/build"
  echo "dev.sh: building the demo, the executable and the test host (output: $log)"
  if ! { "$cmake" --preset default && "$cmake" --build --preset default --target tav_demo -j "$jobs"; } \
    >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "dev.sh: the build failed; its whole output is in $log" >&2
    return 1
  fi
  echo "dev.sh: built; the demo follows"
  echo
  start_xvfb
  "$top/build/default/examples/tav_demo"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  setup) setup ;;
  build) setup; build "${1:-default}" ;;
  test) setup; run_tests "$@" ;;
  demo) setup; run_demo ;;
  bench) setup; run_benches "$@" ;;
  help | -h | --help) usage ;;
  "")
    usage >&2
    exit 2
    ;;
  *)
    echo "dev.sh: unknown command '$cmd'" >&2
    usage >&2
    exit 2
    ;;
esac
