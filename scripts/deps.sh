#!/bin/sh
# Installs what a fresh Debian 12 machine lacks to build, run and test Pultavo.
set -e
PACKAGES="g++ cmake file dpkg-dev lintian appstream desktop-file-utils ninja-build qt6-base-dev qt6-translations-l10n libgl-dev libbenchmark-dev poppler-utils libxlsxwriter-dev libarchive-dev zlib1g-dev pkg-config zip fonts-dejavu-core fonts-liberation2 fonts-urw-base35 qt6-charts-dev qt6-httpserver-dev qt6-websockets-dev libssl-dev libqrencode-dev libqt6opengl6-dev libqt6sql6-psql postgresql openssl xvfb openbox xdotool chromium chromium-driver python3-selenium"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends $missing
