#!/usr/bin/env bash
# Installs what Trajelo needs, builds it and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "$root/build/trajelo" "$@"
