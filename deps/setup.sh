#!/usr/bin/env bash
# Installs the missing Debian packages of deps/debian-packages.txt, then configures and builds
# one build directory. Used by ./play and ./test; safe to run again (it only installs what is
# missing and rebuilds what changed).
#   deps/setup.sh BUILD_DIR BUILD_TYPE [extra cmake args...]
# RALLYBEAT_JOBS limits how many compile jobs run at once (default: one per core, but no more than
# one per GiB of memory available now, since a compile of the game's larger files takes up to ~600 MB).
# RALLYBEAT_TARGETS, when set, builds only those targets (and what they need), not everything.
# Everything it prints goes to the error output, so a command's own output (./play --help)
# stays clean; a user who is not root and has no sudo is told what to install, as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1; build_type=$2; shift 2

install_missing_packages() {
  local wanted missing=()
  mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$root/deps/debian-packages.txt")
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: missing Debian packages ${missing[*]}; as root run: apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "setup: installing ${missing[*]}" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

default_jobs() {
  local cores available_kib by_memory
  cores=$(nproc)
  available_kib=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  by_memory=$(( available_kib / 1048576 ))
  [ "$by_memory" -lt 2 ] && by_memory=2
  echo $(( cores < by_memory ? cores : by_memory ))
}

install_missing_packages
# Configured once; again whenever settings are given, so they always hold.
if [ ! -f "$build_dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
fi
targets=()
[ -n "${RALLYBEAT_TARGETS:-}" ] && read -r -a targets <<< "$RALLYBEAT_TARGETS" && targets=(--target "${targets[@]}")
cmake --build "$build_dir" --parallel "${RALLYBEAT_JOBS:-$(default_jobs)}" "${targets[@]}" >&2
