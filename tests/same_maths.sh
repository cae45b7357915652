#!/usr/bin/env bash
# The game's own maths and number text give the same bits on Linux, on Windows and in the browser:
# the digest program built by GCC here, by MinGW-w64 (run under Wine) and by emscripten (run under
# node) must print the same lines. Only the few engine files it needs are compiled, with the flags
# the game's builds use.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/scripts/deps.sh g++-mingw-w64-x86-64-posix wine emscripten node-acorn
out=$(mktemp -d "${TMPDIR:-/tmp}/nightacre-maths.XXXXXX")
trap 'rm -rf "$out"' EXIT
sources=(tests/cross/maths_digest.cpp runtime/base/rounded_maths.cpp runtime/base/rounded_maths_slow.cpp
  runtime/base/big_unsigned.cpp runtime/base/number_text.cpp)
flags=(-std=c++20 -O2 -ffp-contract=off -Iruntime -Itests)

g++ "${flags[@]}" "${sources[@]}" -o "$out/linux"
x86_64-w64-mingw32-g++-posix "${flags[@]}" -static "${sources[@]}" -o "$out/windows.exe"
# Emscripten's JavaScript optimiser needs Debian's acorn, which node finds through NODE_PATH.
NODE_PATH=$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn$')") \
  em++ "${flags[@]}" -sNODERAWFS=1 "${sources[@]}" -o "$out/browser.js"

"$out/linux" >"$out/linux.txt"
WINEPREFIX="$out/wine" WINEDEBUG=-all wine "$out/windows.exe" 2>/dev/null | tr -d '\r' >"$out/windows.txt"
node --no-experimental-fetch "$out/browser.js" >"$out/browser.txt"
cat "$out/linux.txt"
status=0
for other in windows browser; do
  if ! diff -u "$out/linux.txt" "$out/$other.txt"; then
    echo "same_maths: the $other build computes other bits than Linux" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "same_maths: Linux, Windows (Wine) and the browser (node) agree"
exit $status
