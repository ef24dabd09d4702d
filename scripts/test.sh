#!/usr/bin/env bash
# Installs what Trajelo needs, builds it and runs every test, headless.
#   ./scripts/test.sh               the normal build (build/) and its tests, then the Debian
#                                   package built and checked by lintian
#   ./scripts/test.sh --sanitize    the library and every test under AddressSanitizer and
#                                   UndefinedBehaviorSanitizer, stopping at the first error (build-asan/)
#   ./scripts/test.sh --tsan        the tests of parallel code under ThreadSanitizer, each in a process
#                                   of its own (build-tsan/); TRAJELO_TSAN_PATTERN picks the tests
#   ./scripts/test.sh --fuzz [S] [TARGET=S2 ...]
#                                   the fuzz targets (clang, build-fuzz/): their corpora replayed,
#                                   then S seconds of fuzzing each (60 by default), S2 for a target
#                                   named (reader, settings, numeric, events, session)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# Sanitizer reports name files and lines only with a symbolizer.
for symbolizer in llvm-symbolizer llvm-symbolizer-16 /usr/lib/llvm-16/bin/llvm-symbolizer; do
  if command -v "$symbolizer" > /dev/null; then
    export ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
    break
  fi
done

stage() {
  echo "== $1 ($(date +%T))"
}

case "$mode" in
  "")
    # run.sh may have turned the tests and benchmarks off in the same folder.
    "$root/scripts/build.sh" "$root/build" -DTRAJELO_TESTS=ON -DTRAJELO_BENCH=ON
    ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 600
    stage "Debian package and lintian"
    # The package as README builds it, held to Debian policy: any error or warning fails.
    rm -f "$root"/build/trajelo_*.deb
    (cd "$root/build" && cpack -G DEB > /dev/null)
    lintian --fail-on error,warning --pedantic "$root"/build/trajelo_*.deb
    ;;

  --sanitize)
    stage "sanitizer build"
    "$root/scripts/build.sh" "$root/build-asan" -DTRAJELO_SANITIZE=ON -DTRAJELO_TESTS=ON -DTRAJELO_BENCH=OFF
    stage "sanitizer tests"
    # The tests carry their sanitizer options (tests/CMakeLists.txt).
    ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" --timeout 1200
    ;;

  --tsan)
    stage "thread sanitizer build"
    "$root/scripts/build.sh" "$root/build-tsan" -DTRAJELO_TSAN=ON -DTRAJELO_BENCH=OFF
    stage "thread sanitizer tests"
    # Every test of code that runs on several threads has "Reader" or "Parallel" in its name, or
    # changes a file while it is read. Each runs in a process of its own: some start the program
    # as a child, and after a fork in a process with helper threads running the sanitizer loses
    # track of their mutexes and reports races that are none.
    pattern="${TRAJELO_TSAN_PATTERN:-Reader|Parallel|While_Read|Pipe_Swapped}"
    TSAN_OPTIONS="halt_on_error=1:abort_on_error=1:second_deadlock_stack=1" \
      ctest --test-dir "$root/build-tsan" -R "$pattern" --output-on-failure --parallel 4 \
        --timeout 1200
    ;;

  --fuzz)
    seconds="${2:-60}"
    # A target whose faults take longer to reach gets a time of its own: settings=300.
    declare -A target_seconds=()
    for extra in "${@:3}"; do
      if [[ ! "$extra" =~ ^(reader|header|settings|numeric|events|session)=[0-9]+$ ]]; then
        echo "usage: $0 --fuzz [seconds] [reader|header|settings|numeric|events|session=seconds ...]" >&2
        exit 2
      fi
      target_seconds["${extra%%=*}"]="${extra#*=}"
    done
    # clang 14 lacks what <source_location> needs; 16 has it.
    compiler="$(command -v clang++-16 || command -v clang++)"
    build="$root/build-fuzz"
    stage "fuzz build ($compiler)"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER="$compiler" -DTRAJELO_FUZZ=ON -DTRAJELO_TESTS=OFF -DTRAJELO_BENCH=OFF
    targets=(reader header settings numeric events session)
    cmake --build "$build" --parallel "$jobs" --target "${targets[@]/#/fuzz_}"
    stage "corpus replay"
    ctest --test-dir "$build" --output-on-failure --timeout 600
    for target in "${targets[@]}"; do
      time_limit="${target_seconds[$target]:-$seconds}"
      stage "fuzzing $target for $time_limit s"
      # New inputs go to a work folder; the corpus in the tree is only read.
      work="$build/fuzz-work/$target"
      artifacts="$build/fuzz-artifacts"
      mkdir -p "$work" "$artifacts"
      if ! "$build/fuzz/fuzz_$target" "$work" "$root/fuzz/corpus/$target" \
          -max_total_time="$time_limit" -rss_limit_mb=2048 -max_len=65536 -timeout=10 \
          -print_final_stats=1 -artifact_prefix="$artifacts/$target-"; then
        echo "fuzz_$target found a fault; the input is in $artifacts/. Once it is mended, keep the"
        echo "input in fuzz/corpus/$target/ so that the replay runs it from then on."
        exit 1
      fi
    done
    ;;

  *)
    echo "usage: $0 [--sanitize | --tsan | --fuzz [seconds] [target=seconds ...]]" >&2
    exit 2
    ;;
esac
