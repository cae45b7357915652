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
        FocusGained,
        // The press that completes a rebinding on the Options screen, fed to it instead of the
        // game: a key by where it sits (SDL's scancode), a mouse button, a controller button or a
        // trigger.
        RebindKey,
        RebindMouse,
        RebindPad,
        RebindTrigger
    };
    Kind kind = KeyDown;
    int a = 0;     // key code, scancode, mouse button, controller button or axis
    int value = 0; // a controller axis's position, -32768 .. 32767
    double x = 0, y = 0;
};
// A recording (a file that begins with its header) knows where it ends and what the game's state
// was along the way; a script (no header) is played as it stands.
inline constexpr int kRecordingFormat = 2; // files with no header are format 1

// `check STEP HASH`: after step STEP the state hashed to HASH (16 hex digits) when it was recorded.
struct Check {
    long long step = 0;
    std::uint64_t hash = 0;
};

struct InputScript {
    bool has_seed = false;
    std::uint64_t seed = 0;
    std::vector<InputEvent> events; // sorted by step, file order within a step
    int format = 1;                 // the header's format; 1 without a header
    std::string made_by;            // the header's game and version ("nightacre 0.1.0")
    std::string room;               // `room NAME`: the room the recorded run started in (--room)
    std::vector<Check> checks;      // in step order
    bool ended = false;             // it holds its `end STEP` line
    long long end = 0;              // that line's step: the last step the recording ran
    long long last_step = 0;        // the step of its last whole line
    bool cut = false;               // it ends inside a line, which is left out
};
// Format, one event per line: `STEP ACTION ARGS`, actions key_down K, key_up K, mouse_move X Y,
// mouse_down B, mouse_up B (B = left, right, middle), pad_down P, pad_up P, pad_axis AXIS VALUE
// (SDL's controller names, VALUE -32768 .. 32767), focus_lost, focus_gained; keys by name (W A S D
// 1 2 3 4 SPACE ESCAPE ENTER UP DOWN LEFT RIGHT PAGEUP PAGEDOWN, any letter or digit); the presses
// that complete a rebinding, rebind_key K (see scancode_from_name), rebind_mouse B, rebind_pad P (a
// controller button, lefttrigger or righttrigger); `seed N` on a line of its own; `#` starts a
// comment. A recording begins with `GAME VERSION recording FORMAT` and may also hold `room NAME`,
// `check STEP HASH` and, last, `end STEP`; its lines end with a newline, so a final line without one
// is where it was cut and is left out. A recording of another format stops the reading after its
// header (`format` says which; the caller refuses it).
bool parse_input_script(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error);
// The lines a recording is made of, besides the events.
std::string recording_header(const std::string& game, const std::string& version);
std::string format_check(long long step, std::uint64_t hash);
std::string format_end(long long step);
std::string format_input_event(const InputEvent& e);
int key_from_name(const std::string& name); // -1 if unknown
std::string key_name(int key);              // empty if the key has no name
// A key by where it sits, as rebind_key names it: SDL's scancode name with its spaces written as
// underscores ("J", "Space", "Left_Shift", any case), or `scancode_N` by SDL's number, which is how
// a key is written whose name cannot stand as one word of a line ("#", a key with no name). -1 /
// empty when there is no such scancode.
int scancode_from_name(const std::string& name);
std::string scancode_name(int scancode);

// Applies one event to the input state now. A rebinding press changes nothing here: it is the
// Options screen's, which the platform's control map hands it to.
void input_apply(const InputEvent& e);

} // namespace rt
