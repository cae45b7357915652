// Sound effects at the effect volume, the day and night music pools with their cross-fade, and the
// volume steps of the menu.
#include "game/presentation/sound.h"

#include <array>

#include "audio/mixer.h"
#include "base/maths.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/flow/startup.h"
#include "world/world.h"

namespace {

constexpr double kVolumeStep = 0.05;
constexpr double kVolumeMax = 1.25;

// The pools live in obj_data; a farm started without it (tests, --room) still gets music.
const std::array<int, 3>& pool(bool day) {
    static const std::array<int, 3> dayDefault{mus_alwaystheteasmade, mus_goodthoughts, mus_youreright};
    static const std::array<int, 3> nightDefault{mus_chipunch, mus_squarewave, mus_breaklife};
    if (auto* data = rt::first<obj_data>()) return day ? data->dayTrack : data->nightTrack;
    return day ? dayDefault : nightDefault;
}

// Starts a random track of the pool and returns its handle (-1 when every track of the pool is
// damaged), already silent: the fade raises it. The
// track is drawn from the side stream, so the music never shifts the game's random sequence. It is
// played looped: a track plays its intro once and then repeats its body, so the music never runs
// out before the phase does, nor while the game stands paused, and the old track is still there
// to fade out under the new one.
int start_track(bool day) {
    const auto& tracks = pool(day);
    const int n = int(tracks.size());
    int i = rt::irandom_aside(n);
    // A track found damaged is out of the pool: the next one that is not takes its turn (the draw
    // stays the same, so the side stream does not move either).
    for (int tried = 1; tried < n && !rt::audio_sound_usable(tracks[std::size_t(i)]); ++tried)
        i = (i + 1) % n;
    int h = rt::audio_play_sound(tracks[std::size_t(i)], 100, true);
    if (h >= 0) rt::audio_sound_gain(h, 0, 0);
    return h;
}

double step_volume(double v, double by) { return rt::clamp(v + by, 0, kVolumeMax); }

} // namespace

int scr_sound(int snd, double level) {
    int h = rt::audio_play_sound(snd, 0, false);
    if (h >= 0) rt::audio_sound_gain(h, global.volumeSFX * level, 0);
    return 0;
}

int scr_set_music_day() {
    global.dayMusicVol = 0;
    global.dayMusic = start_track(true);
    return 0;
}

int scr_set_music_night() {
    global.nightMusicVol = 0;
    global.nightMusic = start_track(false);
    return 0;
}

void scr_music_fade(bool isDay) {
    double up = 0.001, down = -0.002;
    global.dayMusicVol = rt::clamp(global.dayMusicVol + (isDay ? up : down), 0, 1);
    global.nightMusicVol = rt::clamp(global.nightMusicVol + (isDay ? down : up), 0, 1);
    rt::audio_sound_gain(global.dayMusic, global.dayMusicVol * global.volumeMusic, 0);
    rt::audio_sound_gain(global.nightMusic, global.nightMusicVol * global.volumeMusic, 0);
}

void scr_vol_music_up(rt::Instance&) { global.volumeMusic = step_volume(global.volumeMusic, kVolumeStep); }
void scr_vol_music_down(rt::Instance&) { global.volumeMusic = step_volume(global.volumeMusic, -kVolumeStep); }
void scr_vol_sound_up(rt::Instance&) { global.volumeSFX = step_volume(global.volumeSFX, kVolumeStep); }
void scr_vol_sound_down(rt::Instance&) { global.volumeSFX = step_volume(global.volumeSFX, -kVolumeStep); }
