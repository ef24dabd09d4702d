#!/usr/bin/env bash
# Installs what the program needs, builds only the program (no tests, benchmarks or fuzzers) and
# starts it; arguments go to the program (a file to open, --help, ...).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --program
"$root/scripts/build.sh" "$root/build" -DTRAJELO_TESTS=OFF -DTRAJELO_BENCH=OFF -DTRAJELO_FUZZ=OFF
exec "$root/build/trajelo" "$@"
