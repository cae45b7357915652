#!/usr/bin/env bash
# Frames drawn per second and CPU time of the game in a real window without a GPU, by day and by
# night: the bot plays from the menu into night 1 in windows on virtual X displays (Xvfb), once per
# case below, and the game's --frame-stats lines (one per 600 steps) are summed up as medians.
#
#   bench/window_fps.sh [BINARY]            # default build/nightacre
#   NA_DISPLAY=72 NA_STEPS=18000 NA_PARALLEL=1 NA_CASES="fs1080 win1x" NA_KEEP=1 bench/window_fps.sh
#
# Every case has an X server of its own, with one screen of the case's size: SDL sees each screen of
# a server as a display and opens full screen on the first, whatever DISPLAY=:N.S says. Cases use
# displays NA_DISPLAY (default 99), NA_DISPLAY + 1 and so on; NA_PARALLEL runs them side by side,
# NA_KEEP keeps each case's raw --frame-stats output. The window's real size is read with xwininfo
# (package x11-utils) while the game runs, and shown beside the figures.
#
# With --seed 5 the bot is in the farm by step 600, dusk falls near step 11 200 and the night's tint
# is full from step 12 000: "day" is the median of the stretches in steps 1201-10800 and "night" of
# those from 12001 on (NA_STEPS 18000, five minutes a case, reaches 6 000 steps of night). A binary
# without --frame-stats is timed as a whole (steps per second and CPU over the run, from time(1)).
set -euo pipefail

bin=${1:-build/nightacre}
display=${NA_DISPLAY:-99}
steps=${NA_STEPS:-18000}
tmp=${TMPDIR:-/tmp}/na_window_fps.$$
mkdir -p "$tmp"

# name | screen | SDL_RENDER_DRIVER (empty: the game's own choice) | options
all_cases=(
  "fs1080|1920x1080||"
  "fs1080_gl|1920x1080|opengl|"
  "fs1080_sw|1920x1080|software|"
  "win1x|1920x1080||--windowed"
  "fs1440|2560x1440||"
  "fs768|1366x768||"
  "fs3440|3440x1440||"
  "fs2160|3840x2160||"
  "fs1024_integer|1280x1024||--scale integer"
)
# By default: full screen at 1920x1080 (a whole 2x), the game's own way and GL drawn on the CPU;
# a window at 1x; 3840x2160 (a whole 4x); and the screens that take the smooth step, 3440x1440 the
# costliest.
wanted=${NA_CASES:-fs1080 fs1080_gl win1x fs768 fs1440 fs3440 fs2160}

cases=()
for c in "${all_cases[@]}"; do
  for w in $wanted; do [ "${c%%|*}" = "$w" ] && cases+=("$c"); done
done
[ ${#cases[@]} -gt 0 ] || { echo "no such case in: $wanted" >&2; exit 2; }

xservers=()
trap 'for x in "${xservers[@]}"; do kill "$x" 2>/dev/null; done; [ -n "${NA_KEEP:-}" ] && echo "raw output kept in $tmp" >&2 || rm -rf "$tmp"' EXIT
for ((i = 0; i < ${#cases[@]}; i++)); do
  IFS='|' read -r _ screen _ <<<"${cases[$i]}"
  d=$((display + i))
  Xvfb ":$d" -screen 0 "${screen}x24" +extension GLX -nolisten tcp >"$tmp/xvfb$d.log" 2>&1 &
  xservers+=($!)
done
for ((i = 0; i < ${#cases[@]}; i++)); do
  d=$((display + i))
  for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$d" ] && break; sleep 0.2; done
  [ -S "/tmp/.X11-unix/X$d" ] || { echo "Xvfb :$d did not start:" >&2; cat "$tmp/xvfb$d.log" >&2; exit 1; }
done

stats_flag=""
"$bin" --help | grep -q -- --frame-stats && stats_flag=--frame-stats

# The window's size as the X server has it, a few seconds into the run.
measure_window() {
  local d=$1 name=$2
  for _ in $(seq 50); do
    sleep 0.2
    xwininfo -display ":$d" -name Nightacre 2>/dev/null |
      awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { if (w) print w "x" h }' >"$tmp/$name.size"
    [ -s "$tmp/$name.size" ] && break
  done
}

run_case() {
  local i=$1 name renderer opts
  IFS='|' read -r name _ renderer opts <<<"${cases[$i]}"
  local d=$((display + i))
  command -v xwininfo >/dev/null && { sleep 3 && measure_window "$d" "$name"; } &
  # shellcheck disable=SC2086 # the options are words
  DISPLAY=":$d" SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER="$renderer" \
    /usr/bin/time -f "time %e %U %S" -o "$tmp/$name.time" \
    "$bin" --autoplay --seed 5 --frames "$steps" $stats_flag $opts >"$tmp/$name.out" 2>"$tmp/$name.err" ||
    echo "nightacre failed (status $?)" >>"$tmp/$name.err"
  wait
}

# Over the stretches whose first step lies in [from, to]: the median frames drawn per second, the
# median CPU share, and the steps that took longer than a step's time (and those of them that took
# that long in CPU time: the others were held up by the machine). Older binaries print no slow steps.
phase() {
  sed -E -n 's/^frame stats, steps ([0-9]+)-([0-9]+):.* ([0-9.]+) frames drawn per second.*\(([0-9]+) % of one core\)(.* ([0-9]+) over [0-9.]+ ms \(([0-9]+) by CPU time\))?.*/\1 \2 \3 \4 \6 \7/p' "$1" |
    awk -v from="$2" -v to="$3" '
      function median(v, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      }
      $1 >= from && $1 <= to && $2 - $1 == 599 { n++; fps[n] = $3; cpu[n] = $4; slow += $5; slow_cpu += $6; has_slow = $5 != "" }
      END {
        if (!n) { print "-"; exit }
        printf "%.1f, %.0f", median(fps, n), median(cpu, n)
        if (has_slow) printf ", %d (%d)", slow, slow_cpu
        print ""
      }'
}

if [ -n "${NA_PARALLEL:-}" ]; then
  pids=()
  for ((i = 0; i < ${#cases[@]}; i++)); do
    run_case "$i" &
    pids+=($!)
  done
  wait "${pids[@]}"
else
  for ((i = 0; i < ${#cases[@]}; i++)); do run_case "$i"; done
fi

printf '%-15s %-10s %-10s %-24s | %-32s | %-32s | %s\n' case screen window renderer \
  "day: frames/s, CPU %, slow (CPU)" "night: frames/s, CPU %, slow (CPU)" "whole run: steps/s, CPU %"
for ((i = 0; i < ${#cases[@]}; i++)); do
  IFS='|' read -r name screen renderer opts <<<"${cases[$i]}"
  out="$tmp/$name.out"
  read -r _ wall user sys <"$tmp/$name.time"
  whole=$(awk -v s="$steps" -v w="$wall" -v u="$user" -v y="$sys" 'BEGIN { printf "%.1f, %.0f", s / w, 100 * (u + y) / w }')
  day=- night=-
  if [ -n "$stats_flag" ]; then
    day=$(phase "$out" 1201 10201)
    night=$(phase "$out" 12001 999999)
  fi
  size=$(cat "$tmp/$name.size" 2>/dev/null || echo "?")
  # What showed the frames, as the game says it (builds without the line: the renderer asked for).
  shown=$(sed -n -E 's/^window: [0-9]+x[0-9]+ [a-z ]+, (.*), first frame shown$/\1/p' "$out" | head -1)
  printf '%-15s %-10s %-10s %-24s | %-32s | %-32s | %s\n' "$name" "$screen" "$size" \
    "${shown:-${renderer:-auto}}${opts:+ $opts}" "$day" "$night" "$whole"
  case "$opts" in *--windowed*) ;; *) [ "$size" = "$screen" ] || echo "  $name: the window is $size, not $screen" >&2 ;; esac
  grep -v '^$' "$tmp/$name.err" | head -3 | sed "s/^/  $name: /" >&2 || true
done
