#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: installs only what is missing.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build ccache mold pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libsqlite3-dev zlib1g-dev nettle-dev libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev
  libfribidi-dev libharfbuzz-dev
  libx11-dev libxext-dev libxrandr-dev libxfixes-dev libxrender-dev
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  poppler-utils qpdf mupdf-tools libjpeg-turbo-progs
  xvfb xdotool xclip x11-xkb-utils
  libglib2.0-dev libatk1.0-dev libatk-bridge2.0-dev
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
  python3 python3-dateutil
  locales
  libgtk-3-dev librsvg2-common
  xcompmgr openbox
  libcups2-dev cups-daemon cups-filters printer-driver-cups-pdf ghostscript
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The locales the tests draw in, made once on the machine.
for l in de_DE fr_FR ja_JP en_GB zh_CN ko_KR ar_SA; do
  if ! locale -a 2>/dev/null | grep -qx "$l.utf8"; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8"
  fi
done
