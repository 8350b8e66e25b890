# Shared by scripts/run, scripts/test and scripts/fuzz: install what is missing,
# configure and build with a preset of CMakePresets.json.
# shellcheck shell=bash
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian/Ubuntu packages. The window needs only the first list (scripts/run);
# the command-line program, the tests, the benchmarks, the sanitizer and fuzz
# builds, the format check and the Debian package (icon files, manual pages,
# dependencies, lintian and the desktop validators) need the second as well
# (scripts/test, scripts/fuzz, scripts/package); locales holds the locale
# sources from which a test compiles a comma locale into its build folder.
WINDOW_PACKAGES=(
  build-essential cmake ninja-build pkg-config libfast-float-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core
)
DEVELOPMENT_PACKAGES=(
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev liblzma-dev
  xvfb xauth
  clang clang-format libclang-rt-14-dev valgrind
  qt6-svg-dev help2man man-db dpkg-dev file lintian appstream desktop-file-utils
  locales
  pybind11-dev python3-dev python3-numpy python3-pandas python3-dask python3-distributed
  python3-pytest
)
# The web page (scripts/web) and its tests (scripts/test): the WebAssembly
# toolchain, the number reader's headers, Node, and Chromium driven through
# Selenium.
WEB_PACKAGES=(
  emscripten libfast-float-dev nodejs chromium chromium-driver python3-selenium
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages PACKAGE...: install those that are missing.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# configure_build PRESET: configure and build with one of CMakePresets.json.
configure_build() {
  (cd "$ROOT" && cmake --preset "$1" && cmake --build --preset "$1" --parallel "$(nproc)")
}
