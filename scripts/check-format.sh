#!/usr/bin/env bash
# Fails on any line of the C++ sources that .clang-format would lay out otherwise, with the
# clang-format the install script installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "== every C++ line laid out as .clang-format says"
