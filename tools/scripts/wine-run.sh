#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a Wine prefix of the build's own:
#   tools/scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# A fresh prefix is made on first use and asks nothing: no Mono or Gecko installers
# (WINEDLLOVERRIDES), no 32-bit half (WINEARCH), and Wine's own messages kept out (WINEDEBUG).
set -euo pipefail
[ $# -ge 2 ] || {
    echo "usage: $0 PREFIX PROGRAM.exe [ARGUMENTS...]" >&2
    exit 2
}
export WINEPREFIX
WINEPREFIX=$(realpath -m "$1") # Wine takes only an absolute one
shift
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
mkdir -p "$WINEPREFIX"
exec wine "$@"
