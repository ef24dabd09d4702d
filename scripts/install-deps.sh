#!/usr/bin/env bash
# Installs the Debian packages Trajelo needs. Safe to run again: apt-get skips what is already there.
#   ./scripts/install-deps.sh             everything: building, testing, benchmarking, fuzzing,
#                                         packaging and looking at Trajelo
#   ./scripts/install-deps.sh --program   only what building and running the program needs
set -euo pipefail

program_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libfast-float-dev
  # The time alignment's fast Fourier transforms (its header-only C++ class).
  libkissfft-dev
  # Geographic positions as local East, North, Up metres (exact, on the WGS-84 ellipsoid).
  libgeographiclib-dev
  # Qt's own dialogs in Russian, and the engine that draws the SVG window icon.
  qt6-translations-l10n libqt6svg6
  # SVG pictures written through QPainter (QSvgGenerator).
  qt6-svg-dev
  fonts-liberation fonts-dejavu-core
)

other_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev  # Boost.Geometry's R-tree: the yardstick of the flight analysis's own index
  clang-16 libclang-rt-16-dev
  clang-format  # the layout check (scripts/check-format.sh)
  xvfb xauth
  locales
  # The package and its checks: dpkg-shlibdeps and file for cpack, lintian for Debian policy, the
  # desktop entry and AppStream validators, a clean Debian root to install the package in, and
  # BMP viewing.
  dpkg-dev file lintian desktop-file-utils appstream debootstrap imagemagick
  # Looking at the windows as a user does: a window manager on Xvfb for real title bars, the
  # pointer and keys driven from a script, xprop for what the window manager offers, and
  # ImageMagick's import and compare for screenshots.
  openbox xdotool x11-utils
  # A yardstick for the whole-process timings: the same six plots drawn by a general plotting
  # library from the same file (bench/six_plots_matplotlib.py).
  python3-matplotlib python3-pandas python3-pil
  # A PDF reader for the tests of the PDF pictures: pdfinfo and pdftoppm.
  poppler-utils
  # A common SVG renderer for the tests and the benchmark of the SVG pictures: rsvg-convert.
  librsvg2-bin
  # Paired whole-process timings against the yardsticks (bench/floors.sh).
  hyperfine
)

case "${1:-}" in
  --program) packages=("${program_packages[@]}") ;;
  "") packages=("${program_packages[@]}" "${other_packages[@]}") ;;
  *)
    echo "usage: $0 [--program]" >&2
    exit 2
    ;;
esac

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

[ "${1:-}" = "--program" ] && exit 0

# A Russian system locale: on a Russian user's machine the C library writes a decimal comma, and the
# tests check that the program's numbers do not follow it.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8'; then
  "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
