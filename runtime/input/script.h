// Scripted input: one event per line, the format --input plays and --record writes, so every run
// can be replayed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

// One scripted input event: applied just before step `step` runs (steps count from 1).
struct InputEvent {
    long long step = 0;
    enum Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        PadDown,
        PadUp,
        PadAxis,
        FocusLost,
        FocusGained
    };
    Kind kind = KeyDown;
    int a = 0;     // key code, mouse button, controller button or axis
    int value = 0; // a controller axis's position, -32768 .. 32767
    double x = 0, y = 0;
};
struct InputScript {
    bool has_seed = false;
    std::uint64_t seed = 0;
    std::vector<InputEvent> events; // sorted by step, file order within a step
};
// Format, one event per line: `STEP ACTION ARGS`, actions key_down K, key_up K, mouse_move X Y,
// mouse_down B, mouse_up B (B = left, right, middle), pad_down P, pad_up P, pad_axis AXIS VALUE
// (SDL's controller names, VALUE -32768 .. 32767), focus_lost, focus_gained; keys by name (W A S D
// 1 2 3 4 SPACE ESCAPE ENTER UP DOWN LEFT RIGHT PAGEUP PAGEDOWN, any letter or digit); `seed N` on a
// line of its own; `#` starts a comment.
bool parse_input_script(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error);
std::string format_input_event(const InputEvent& e);
int key_from_name(const std::string& name); // -1 if unknown
std::string key_name(int key);              // empty if the key has no name

// Applies one event to the input state now.
void input_apply(const InputEvent& e);

} // namespace rt
