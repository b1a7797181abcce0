#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when one is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins libicu-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvoikko-dev libvoikko1 voikko-fi dict-freedict-fin-eng tesseract-ocr-fin
  fonts-liberation qt6-translations-l10n
  xvfb xauth x11-utils openbox xdotool dbus-daemon
  weston xwayland qt6-wayland
  cups-daemon cups-client cups-filters libcups2-dev poppler-utils
  desktop-file-utils appstream file dpkg-dev libglib2.0-bin librsvg2-bin
  groff-base man-db bash-completion
  debhelper lintian debootstrap
  locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
# The Open benchmark sets GNU sort -f under the Finnish locale beside the program's own sort.
if ! locale -a 2>/dev/null | grep -qi '^fi_FI\.utf8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i fi_FI -f UTF-8 fi_FI.UTF-8 || echo "setup: no fi_FI.UTF-8 locale; the Open benchmark skips its comparison"
fi
