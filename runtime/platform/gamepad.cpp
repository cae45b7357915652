// Game controllers: opened on hot-plug, their events merged over all controllers (a button is down
// while any controller holds it, an axis follows the controller that moved it last) and fed as
// input through the player's controls, so they are recorded and replayed like keys.
#include "platform/gamepad.h"

#include <SDL2/SDL.h>

#include <array>
#include <vector>

#include "input/input.h"
#include "input/script.h"
#include "platform/control_map.h"

namespace rt {
namespace {

static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == kPadButtons, "button numbers follow SDL's");
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT + 1 == kPadAxes, "axis numbers follow SDL's");

struct Pad {
    SDL_GameController* gc = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kPadButtons> down{};
    std::array<int, kPadAxes> axis{};
};

struct Pads {
    bool open = false;
    std::vector<Pad> pads;
    std::array<bool, kPadButtons> down{}; // merged, as fed
    std::array<int, kPadAxes> axis{};     // as fed
};

Pads& pads() {
    static Pads p;
    return p;
}

// Feeds the buttons whose merged state changed.
void merge_buttons(long long step) {
    Pads& p = pads();
    for (int b = 0; b < kPadButtons; ++b) {
        bool any = false;
        for (const Pad& pad : p.pads) any |= pad.down[std::size_t(b)];
        if (any != p.down[std::size_t(b)]) {
            p.down[std::size_t(b)] = any;
            control_pad_button(b, any, step);
        }
    }
}

void set_axis(int a, int v, long long step) {
    Pads& p = pads();
    if (v == p.axis[std::size_t(a)]) return;
    p.axis[std::size_t(a)] = v;
    control_pad_axis(a, v, step);
}

int find_pad(SDL_JoystickID id) {
    for (std::size_t i = 0; i < pads().pads.size(); ++i)
        if (pads().pads[i].id == id) return int(i);
    return -1;
}

} // namespace

bool gamepad_open() {
    Pads& p = pads();
    if (p.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    SDL_GameControllerEventState(SDL_ENABLE);
    p.open = true;
    // Controllers already plugged in arrive as "added" events too.
    return true;
}

void gamepad_close() {
    Pads& p = pads();
    for (Pad& pad : p.pads) SDL_GameControllerClose(pad.gc);
    p.pads.clear();
    p.down = {};
    p.axis = {};
    if (p.open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    p.open = false;
}

int gamepad_count() { return int(pads().pads.size()); }

bool gamepad_handle_event(const SDL_Event& ev, long long next_step) {
    Pads& p = pads();
    switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        if (!p.open) return true;
        SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
        if (!gc) return true;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        if (find_pad(id) >= 0) {
            SDL_GameControllerClose(gc); // already open: SDL reports plugged-in controllers twice
            return true;
        }
        Pad pad;
        pad.gc = gc;
        pad.id = id;
        p.pads.push_back(pad);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        int i = find_pad(ev.cdevice.which);
        if (i < 0) return true;
        SDL_GameControllerClose(p.pads[std::size_t(i)].gc);
        p.pads.erase(p.pads.begin() + i);
        // A pulled cable lets go of everything that controller held; another one may still hold it.
        merge_buttons(next_step);
        for (int a = 0; a < kPadAxes; ++a) {
            int v = 0;
            for (const Pad& pad : p.pads)
                if (pad.axis[std::size_t(a)] != 0) v = pad.axis[std::size_t(a)];
            set_axis(a, v, next_step);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int i = find_pad(ev.cbutton.which);
        int b = ev.cbutton.button;
        if (i < 0 || b < 0 || b >= kPadButtons) return true;
        p.pads[std::size_t(i)].down[std::size_t(b)] = ev.type == SDL_CONTROLLERBUTTONDOWN;
        merge_buttons(next_step);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        int i = find_pad(ev.caxis.which);
        int a = ev.caxis.axis;
        if (i < 0 || a < 0 || a >= kPadAxes) return true;
        p.pads[std::size_t(i)].axis[std::size_t(a)] = ev.caxis.value;
        set_axis(a, ev.caxis.value, next_step);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

} // namespace rt
