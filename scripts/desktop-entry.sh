#!/bin/sh
# Puts the Pultavo installed in the given folder into the desktop's menu for
# the installing user, by the freedesktop conventions: a desktop entry under
# XDG_DATA_HOME/applications and its icon in the hicolor theme there
# (XDG_DATA_HOME is ~/.local/share unless set).
set -e
cd "$(dirname "$0")/.."
[ -n "$1" ] || { echo "usage: $0 <installation folder>" >&2; exit 2; }
PREFIX="$(cd "$1" && pwd)"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}"
mkdir -p "$DATA/applications" "$DATA/icons/hicolor/256x256/apps" "$DATA/icons/hicolor/scalable/apps"
cp config/pultavo.png "$DATA/icons/hicolor/256x256/apps/pultavo.png"
cp config/pultavo.svg "$DATA/icons/hicolor/scalable/apps/pultavo.svg"
# The package's entry (packaging/pultavo.desktop), made to start this
# folder's program: Exec is quoted for a folder with blanks; Path= starts the
# program in its own folder, where its data lies.
PREFIX="$PREFIX" awk '/^Exec=pultavo( |$)/ { sub(/^Exec=pultavo/, "Exec=\"" ENVIRON["PREFIX"] "/pultavo\""); print; print "Path=" ENVIRON["PREFIX"]; next }
  { print }' packaging/pultavo.desktop > "$DATA/applications/pultavo.desktop"
# The supplier invoices' type, so that a downloaded invoice opens in Pultavo.
mkdir -p "$DATA/mime/packages"
cp packaging/pultavo-szamla.xml "$DATA/mime/packages/pultavo-szamla.xml"
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$DATA/mime" >/dev/null 2>&1 || true
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$DATA/applications" >/dev/null 2>&1 || true
fi
echo "Desktop entry: $DATA/applications/pultavo.desktop"
