#!/usr/bin/env bash
# Builds the game for the browser into build/web/app/web/ (rallybeat.html and its files): installs
# the missing packages of deps/web-packages.txt, builds the libraries with deps/web-deps.sh (once;
# cached under RALLYBEAT_WEB_CACHE, default ~/.cache/rallybeat-web) and the game with the CMake
# preset `web`. Prints the folder to serve on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
missing=()
while read -r pkg; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(grep -vE '^\s*(#|$)' "$root/deps/web-packages.txt")
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-build: installing ${missing[*]}" >&2
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
prefix=$("$root/deps/web-deps.sh" | tail -n 1)
export RALLYBEAT_WEB_PREFIX=$prefix
cd "$root"
if [ ! -f build/web/build.ninja ]; then cmake --preset web >/dev/null; fi
cmake --build --preset web --parallel "${RALLYBEAT_JOBS:-$(nproc)}" >&2
echo "$root/build/web/app/web"
