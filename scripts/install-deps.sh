#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and looking at Trajelo needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfast-float-dev
  clang-16 libclang-rt-16-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth
  locales
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A Russian system locale: on a Russian user's machine the C library writes a decimal comma, and the
# tests check that the program's numbers do not follow it.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
