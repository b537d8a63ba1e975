#!/usr/bin/env bash
# Builds Rally Beat's Debian package and checks it: the package's metadata and dependencies,
# its desktop entry (desktop-file-validate) and AppStream metainfo (appstreamcli validate
# --no-net). Then, where this user may install packages (root, or sudo without a password),
# it installs the package with dpkg (apt-get brings the dependencies) and plays a headless song
# with the installed /usr/games/rallybeat, keeping that run's data in a temporary folder.
#   scripts/make-package.sh [--no-install]
# The package is left in build/package/; the installed game stays installed
# (remove it with: dpkg -r rallybeat).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/package"
install=yes
[ "${1:-}" = "--no-install" ] && install=no

RALLYBEAT_TARGETS="rallybeat rallybeat-import rb_icons" "$root/deps/setup.sh" "$build" Release -DRALLYBEAT_TESTS=OFF -DRB_INSTALL_BINDIR=games
rm -f "$build"/rallybeat_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rallybeat_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Section Depends

check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb --extract "$deb" "$check/root"
desktop-file-validate "$check"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$check"/root/usr/share/metainfo/*.metainfo.xml >/dev/null
echo "desktop entry and metainfo: valid"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then sudo="sudo"; else install=no; echo "not root and no sudo without a password: not installing"; fi
fi
[ "$install" = yes ] || exit 0
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
echo "installed: $(dpkg-query -W -f='${Package} ${Version}' rallybeat)"
XDG_DATA_HOME="$check/data" /usr/games/rallybeat --headless --autoplay --song "Sunrise Drive" --report "$check/report.json"
grep -q '"endReason": "completed"' "$check/report.json"
echo "the installed game played a headless song to its end"
