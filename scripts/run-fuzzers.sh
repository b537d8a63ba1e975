#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for a bounded time on its seed corpus in fuzz/corpus/<target>.
#   scripts/run-fuzzers.sh [SECONDS] [TARGET...]     default: 60 s each, every target
# New inputs found go to build/fuzz/corpus/<target> (the seeds in the repo stay small); a crash
# is written to build/fuzz/findings/<target>/ and the script ends non-zero. RALLYBEAT_JOBS
# limits the build's jobs; FUZZ_PARALLEL (default 1) runs that many targets at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/build/fuzz"

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "run-fuzzers: installing clang and its libFuzzer runtime"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRB_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$build" --parallel "${RALLYBEAT_JOBS:-$(nproc)}" --target fuzzers

targets=("$@")
# Every target there is: one fuzz/<target>.cpp each.
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < <(cd "$root/fuzz" && ls -- *Fuzz.cpp | sed 's/\.cpp$//')

# libvorbis leaks a few KB when libsndfile gives up on a malformed OGG: not ours (see
# tests/lsan-suppressions.txt).
export LSAN_OPTIONS="suppressions=$root/tests/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run_one() {
  local target=$1 found="$build/corpus/$1" findings="$build/findings/$1"
  mkdir -p "$found" "$findings"
  local dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  echo "run-fuzzers: $target for ${seconds}s"
  local rc=0
  "$build/fuzz/$target" "$found" "$root/fuzz/corpus/$target" "${dict[@]}" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$build/findings/$target.log" 2>&1 || rc=$?
  # The log quotes the inputs it ran, bytes of every kind: read it as text whatever it holds.
  grep -a -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "$build/findings/$target.log" |
    sed "s/^/  $target: /" || true
  [ $rc -ne 0 ] && grep -a -E "^(==[0-9]+==ERROR|SUMMARY|FINDING|artifact_prefix|Test unit written)" \
    "$build/findings/$target.log" | cut -c1-300 | sed "s/^/  $target: /"
  return $rc
}

status=0
parallel=${FUZZ_PARALLEL:-1}
pids=()
for target in "${targets[@]}"; do
  run_one "$target" & pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ $status -ne 0 ] && echo "run-fuzzers: a target found something; see $build/findings/"
exit $status
