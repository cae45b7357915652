// The assists: cues and guidance drawn and sounded around the rules, each one on or off for the
// player. None of them changes what happens in the game; with all of them off ("Designed look") every
// screen is drawn as designed.
#pragma once

#include <array>
#include <cstddef>
#include <string>

enum class Assist {
    HealthBar,       // the hearts always shown in the HUD's corner
    HurtFlash,       // a red flash at the screen's edge when hurt, a slow pulse while health is low
    ScreenShake,     // the picture shakes on explosions and hits (off unless chosen)
    CashPopups,      // "+$N" rising from the sell box on a sale and from an alien on a kill
    PriceCues,       // prices greyed while they cannot be paid; a failed purchase shakes and clicks
    RipeCues,        // ripe fruit sparkles; the plant under the pointer is outlined when it can be picked
    PlantingMarks,   // the planting preview carries a tick or a cross as well as its colour
    AlienShotShapes, // the aliens' shots carry a diamond of their own
    ButtonHighlight, // the button under the pointer or the selection gets an edge and a soft tick
    FirstDayPrompts, // short prompts beside the stations on the first day of the first game
    NightWarnings,   // the dusk banner and an arrow toward a plant being eaten
    DawnSummary,     // a line on the night just survived, at dawn
    PauseControls,   // the pause screen lists the controls as bound
    QuitConfirm,     // "Quit to menu" asks first
    ReadableHud,     // the money and day texts get a light outline
};
inline constexpr std::size_t kAssistCount = 15;

struct AssistInfo {
    const char* key;   // its key in settings.ini
    const char* label; // its caption on the Options screen
    bool on;           // its default
    bool display;      // shown with the display's settings, and kept by "Default assists"
};
const AssistInfo& assist_info(Assist a);

using AssistSet = std::array<bool, kAssistCount>;
AssistSet assists_default();

// What is in force now: the player's choices, or all off for a --designed-look run.
bool assist_on(Assist a);
void assist_set(Assist a, bool on);
const AssistSet& assists_now();
void assists_set_all(const AssistSet& s);
// Every assist off.
void assists_designed_look();
// The designed look for a whole run, as --designed-look asks (tests of the designed game set it in
// code): taken when the settings are applied at start, never saved.
void assists_designed_look_for_run(bool on);
bool assists_designed_look_for_run();
bool assists_all_off();

// The settings file's text of an assist, and back.
std::string assist_value_text(bool on);
bool assist_read_value(const std::string& text, bool& out);
