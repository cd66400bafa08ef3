#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Only what is missing is installed; runs apt-get as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries
  qt6-base-dev qt6-base-dev-tools libjpeg62-turbo-dev nlohmann-json3-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang-format locales time
  # fuzzing: libFuzzer and the sanitizers' runtime come with clang
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  # the real window under the window managers icewm and openbox, and the
  # X C binding the window sets its frame's hints with
  icewm
  openbox
  libxcb1-dev
  # the window's fonts: metric-compatible with Times New Roman and MS Sans Serif, with Cyrillic
  fonts-liberation2 fontconfig
  # packaging: manual pages, icons, the Debian package (debian/control's
  # Build-Depends) and the checks of what it installs
  help2man librsvg2-bin build-essential dpkg-dev debhelper libjpeg-dev lintian
  file desktop-file-utils appstream man-db
  # the Windows programs: cross-built with mingw-w64, tested under Wine
  # (64-bit only), shipped as an NSIS installer and a zip
  g++-mingw-w64-x86-64-posix wine wine64 nsis zip openbox
  # the calculation on other processors: 64-bit Arm under qemu, WebAssembly under node
  g++-aarch64-linux-gnu qemu-user emscripten nodejs
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Waits for a dpkg lock that another apt run holds instead of failing.
apt_get=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900)
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
