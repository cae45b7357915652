#!/usr/bin/env bash
# Builds the parser fuzz target with clang's libFuzzer, AddressSanitizer and UBSan, and runs it for
# SECONDS (default 60) on a corpus seeded with a valid script. Usage: tools/soak/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. -Iruntime \
  tools/soak/fuzz_parsers.cpp runtime/platform/options.cpp runtime/draw/view_scale.cpp runtime/input/script.cpp runtime/input/input.cpp runtime/base/core.cpp runtime/base/number_text.cpp runtime/base/big_unsigned.cpp \
  runtime/base/key_values.cpp $(pkg-config --cflags --libs sdl2) -o "$out/fuzz_parsers"
printf 'seed 5\n1 key_down W\n1 mouse_move 100 200.5\n2 mouse_down left\n30 mouse_up left\n' >"$out/corpus/valid.txt"
printf '3 rebind_key Left_Shift\n4 rebind_key scancode_50\n5 rebind_pad righttrigger\n6 rebind_mouse middle\n' >"$out/corpus/rebind.txt"
printf -- '--headless\n--frames\n60\n--seed\n3\n--room\nroom_farm\n' >"$out/corpus/args.txt"
"$out/fuzz_parsers" -max_total_time="${1:-60}" -max_len=8192 -timeout=5 "$out/corpus"
