#!/usr/bin/env bash
# Builds Rally Beat's Debian package and checks it: the package's metadata and dependencies, its
# desktop entry (desktop-file-validate), AppStream metainfo (appstreamcli validate --no-net) and
# the package as a whole (lintian --fail-on error,warning). Then, where this user may install
# packages (root, or sudo without a password), it installs the package with apt-get (which brings
# the dependencies) and plays a headless song with the installed /usr/games/rallybeat, keeping
# that run's data in a temporary folder. The installed game stays installed (dpkg -r rallybeat).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/package"

usage() {
  cat <<'TEXT'
Usage: scripts/make-package.sh [--no-install] [--help]
Builds build/package/rallybeat_<version>_amd64.deb (debug symbols in build/package/debug/), checks it with
desktop-file-validate, appstreamcli and lintian, then installs it and plays a headless song when
this user may install packages.
  --no-install  build and check only
  --help        print this and stop
The package's maintainer is "$DEBFULLNAME <$DEBEMAIL>", else git's user.name and user.email;
with neither, the package is built for local use in the name of this user on this machine.
TEXT
}
install=yes
for argument in "$@"; do
  case "$argument" in
    --no-install) install=no ;;
    -h | --help) usage; exit 0 ;;
    *) echo "make-package: unknown option '$argument'" >&2; usage >&2; exit 2 ;;
  esac
done

# Who answers for the package.
name=${DEBFULLNAME:-$(git -C "$root" config user.name 2>/dev/null || true)}
email=${DEBEMAIL:-$(git -C "$root" config user.email 2>/dev/null || true)}
# A package for local use names this user on this machine, which is no address to write to:
# lintian's checks of the contact are left out for it, and only for it.
lintian_local=()
if [ -z "$name" ] || [ -z "$email" ]; then
  name="$(id -un) (local build)"; email="$(id -un)@$(hostname -f 2>/dev/null || hostname)"
  echo "make-package: no maintainer set: set DEBFULLNAME and DEBEMAIL (or git's user.name and user.email);" \
       "building for local use as $name <$email>" >&2
  lintian_local=(--suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog,root-in-contact,maintainer-address-is-on-localhost)
fi

RALLYBEAT_TARGETS="rallybeat rallybeat-import rb_icons rb_docs" "$root/deps/setup.sh" "$build" Release \
  -DRALLYBEAT_TESTS=OFF -DRB_RUN_IN_PLACE=OFF -DRB_INSTALL_BINDIR=games -DCMAKE_CXX_FLAGS=-g -DCMAKE_C_FLAGS=-g \
  "-DRB_PACKAGE_CONTACT=$name <$email>"
rm -f "$build"/rallybeat_*.deb "$build"/rallybeat-dbgsym_*.ddeb
# Every file of the package is dated the version's release day (as its changelog is), so the
# same sources make the same package whenever and wherever they are built.
release_date=$(sed -n 's/^RB_RELEASE_DATE:STRING=//p' "$build/CMakeCache.txt")
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -u -d "$release_date 00:00:00" +%s)}
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rallybeat_*.deb)
echo "package: $deb"
# The package's executables are stripped; their debug symbols stay here, for a debugger or a
# crash report (gdb finds them by the build id).
mkdir -p "$build/debug"
for program in rallybeat rallybeat-import; do
  objcopy --only-keep-debug "$build/app/$program" "$build/debug/$program.debug"
done
echo "debug symbols: $build/debug/"
dpkg-deb --field "$deb" Package Version Section Maintainer Depends

check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb --extract "$deb" "$check/root"
desktop-file-validate "$check"/root/usr/share/applications/*.desktop
appstreamcli validate --no-net "$check"/root/usr/share/metainfo/*.metainfo.xml >/dev/null
echo "desktop entry and metainfo: valid"
lintian --fail-on error,warning "${lintian_local[@]}" "$deb"
if [ ${#lintian_local[@]} -eq 0 ]; then
  echo "lintian: no errors or warnings"
else
  echo "lintian: no errors or warnings but for the local build's contact (set a maintainer to check it too)"
fi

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
