// The game's mixer: voices summed in float with ramped gains, held under full scale by the master
// limiter, played on the SDL audio device or stepped by the game loop, and optionally recorded.
#include "audio/mixer.h"

#include "audio/limiter.h"
#include "audio/ogg.h"
#include "audio/wav.h"
#include "base/files.h"
#include "base/printable.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

namespace rt {
namespace {

constexpr int kMaxVoices = 128;
constexpr int64_t kStreamAbove = 2 * kAudioRate;       // WAV files longer than 2 s are streamed from disk
constexpr int kStreamChunkFrames = 16384;              // frames read or decoded at a time per voice
constexpr int kMinRampFrames = kAudioRate * 4 / 1000;  // even an instant gain change takes 4 ms
constexpr int kStartFadeFrames = 48;                   // 1 ms fade-in hides a loud first sample
constexpr int kStopFadeFrames = kAudioRate * 5 / 1000; // a stopped voice fades out over 5 ms
constexpr double kMaxGain = 1.25;
constexpr int kMixBlock = 1024; // frames mixed at a time into the float bus

// A gain that moves linearly to its target; value(i) is the gain i frames from now.
struct Ramp {
    float value = 1, target = 1, step = 0;

    void set(double gain, double ms, bool instant) {
        if (!std::isfinite(gain)) return; // a broken value must not poison the whole mix
        target = float(std::clamp(gain, 0.0, kMaxGain));
        if (instant) {
            value = target, step = 0;
            return;
        }
        const double frames = std::max<double>(kMinRampFrames, ms * kAudioRate / 1000.0);
        step = float((target - value) / frames);
        if (step == 0) value = target;
    }
    float at(int i) const {
        if (step == 0) return value;
        const float v = value + step * float(i);
        return step > 0 ? std::min(v, target) : std::max(v, target);
    }
    void advance(int frames) {
        value = at(frames);
        if (value == target) step = 0;
    }
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// How a sound's samples reach the mix: held in memory, read from a WAV file, or decoded from Ogg.
enum class Source { Memory, Wav, Ogg };

struct Sound {
    std::string name;
    std::string path;
    wav::Info info;                       // channels, rate and frames (data_offset only for WAV files)
    int64_t loop_start = 0, loop_end = 0; // the part a looped voice repeats: all of it but an intro
    std::vector<int16_t> pcm;             // all samples of a short sound; empty when streamed
    Source source = Source::Memory;
    Ramp gain;
    bool broken = false; // a damaged music track, warned about once and never played again
};

struct Voice {
    int handle = 0;
    int sound = 0;
    int priority = 0;
    bool loop = false;
    int64_t pos = 0;     // next frame of the sound to play
    int64_t mixed = 0;   // frames heard so far; before the first, gain changes apply at once
    int stop_left = -1;  // frames of fade left once stopped, -1 while playing
    bool done = false;   // finished: removed after the mix
    bool paused = false; // held where it is (the game is paused) until resumed
    // On a device a new voice waits for the game's next audio_step() (or one whole callback), so
    // the calls of one game step - play, then set its gain - are heard together, never half-done.
    bool live = true;
    uint64_t born = 0; // callback count when it was created
    Ramp gain;
    // Streamed sounds: this voice's own reader, opened when the voice is first heard, so a run that
    // outputs no sound never touches the files.
    File file{nullptr, std::fclose};
    std::unique_ptr<ogg::Decoder> decoder;
    bool unreadable = false;    // the file could not be opened: the voice ends
    std::vector<int16_t> chunk; // streamed sounds: frames [chunk_start, chunk_start + chunk_frames)
    int64_t chunk_start = 0;
    int64_t chunk_frames = 0;

    bool playing() const { return stop_left < 0 && !done; }
};

struct Mixer {
    std::mutex mutex;
    std::vector<Sound> sounds;
    std::vector<std::unique_ptr<Voice>> voices;
    int next_handle = kFirstSoundHandle;
    SDL_AudioDeviceID device = 0;
    uint64_t callbacks = 0;      // device callbacks run so far
    bool sdl_audio_ours = false; // we initialised SDL's audio subsystem and must quit it
    wav::Writer recording;
    Limiter limiter;
    std::vector<float> bus = std::vector<float>(2 * kMixBlock);
    std::vector<int16_t> out = std::vector<int16_t>(2 * kMixBlock);
};

Mixer& mixer() {
    static Mixer m;
    return m;
}

const std::string kNoName;

// A music track found damaged is dropped, with one warning, and the game plays on without it.
void drop_track(Sound& s, const std::string& why) {
    if (s.broken) return;
    s.broken = true;
    std::fprintf(stderr, "nightacre: warning: sound file %s: %s; the game plays on without it\n",
                 printable(s.path).c_str(), why.c_str());
}

// Reads frames of a streamed sound from `v.pos` on into the voice's chunk; false once nothing can
// be read (the file went away, shrank or is damaged), which ends the voice.
bool refill(Voice& v, Sound& s) {
    const int ch = s.info.channels;
    const int64_t want = std::min<int64_t>(kStreamChunkFrames, s.info.frames - v.pos);
    v.chunk.resize(size_t(kStreamChunkFrames * ch));
    v.chunk_start = v.pos;
    v.chunk_frames = 0;
    if (want <= 0) return false;
    if (s.source == Source::Wav) {
        if (!v.file && !v.unreadable) v.file.reset(file_open(s.path, "rb"));
        v.unreadable = !v.file;
        if (v.file && std::fseek(v.file.get(), long(s.info.data_offset + v.pos * ch * 2), SEEK_SET) == 0)
            v.chunk_frames = int64_t(std::fread(v.chunk.data(), size_t(2 * ch), size_t(want), v.file.get()));
    } else {
        if (!v.decoder && !v.unreadable) {
            v.decoder = std::make_unique<ogg::Decoder>();
            if (!v.decoder->open(s.path)) v.decoder.reset();
            v.unreadable = !v.decoder;
        }
        if (v.decoder && (v.decoder->position() == v.pos || v.decoder->seek(v.pos)))
            v.chunk_frames = v.decoder->read(v.chunk.data(), want, ch);
        // Frames its layout promised that will not decode: the track is damaged from here on.
        if (v.chunk_frames <= 0)
            drop_track(s, v.unreadable ? "cannot be opened any more"
                                       : "cannot be decoded from frame " + std::to_string(v.pos) + " on");
    }
    return v.chunk_frames > 0;
}

// Points `data` at the frames of `v` from its position on and returns how many follow contiguously.
int64_t fetch(Voice& v, Sound& s, const int16_t*& data) {
    const int ch = s.info.channels;
    if (s.source == Source::Memory) {
        data = s.pcm.data() + v.pos * ch;
        return s.info.frames - v.pos;
    }
    if (v.pos < v.chunk_start || v.pos >= v.chunk_start + v.chunk_frames)
        if (!refill(v, s)) return 0;
    data = v.chunk.data() + (v.pos - v.chunk_start) * ch;
    return v.chunk_start + v.chunk_frames - v.pos;
}

// Where a voice stops (or, looped, jumps back to the loop's start).
int64_t end_of(const Voice& v, const Sound& s) { return v.loop ? s.loop_end : s.info.frames; }

// With nobody listening (no device, no recording), or a voice held silent, it only needs to move
// on: the same position, fades and end as mix_voice gives it, without touching a sample.
void advance_voice(Voice& v, const Sound& s, int frames) {
    if (v.stop_left >= 0) {
        v.stop_left = std::max(0, v.stop_left - frames);
        if (v.stop_left == 0) v.done = true;
    }
    if (!v.done) {
        v.pos += frames;
        const int64_t end = end_of(v, s);
        if (v.pos >= end) {
            if (v.loop && end > s.loop_start)
                v.pos = s.loop_start + (v.pos - s.loop_start) % (end - s.loop_start);
            else
                v.done = true;
        }
    }
    v.gain.advance(frames);
    v.mixed += frames;
}

// A voice held at zero gain adds nothing: it keeps its time without being read or decoded (the
// night track waits silently through the whole first day).
bool silent(const Voice& v, const Sound& s) {
    return s.gain.step == 0 && v.gain.step == 0 && v.stop_left < 0 &&
           (s.gain.value == 0 || v.gain.value == 0);
}

void mix_voice(Voice& v, Sound& s, float* bus, int frames) {
    if (silent(v, s)) {
        advance_voice(v, s, frames);
        return;
    }
    const int ch = s.info.channels;
    int i = 0;
    const int64_t end = end_of(v, s);
    while (i < frames && !v.done) {
        if (v.pos >= end) {
            if (v.loop && end > s.loop_start)
                v.pos = s.loop_start;
            else {
                v.done = true;
                break;
            }
        }
        const int16_t* data = nullptr;
        const int64_t avail = std::min(fetch(v, s, data), end - v.pos);
        if (avail <= 0) {
            v.done = true;
            break;
        }
        const int run = int(std::min<int64_t>(avail, frames - i));
        if (s.gain.step == 0 && v.gain.step == 0 && v.stop_left < 0 && v.mixed + i >= kStartFadeFrames) {
            // Steady gain, the usual case: one multiply per sample.
            const float g = s.gain.value * v.gain.value;
            float* out = bus + 2 * i;
            if (ch == 1)
                for (int k = 0; k < run; ++k) out[2 * k] += data[k] * g, out[2 * k + 1] += data[k] * g;
            else
                for (int k = 0; k < 2 * run; ++k) out[k] += data[k] * g;
            i += run;
            v.pos += run;
            continue;
        }
        for (int k = 0; k < run; ++k, ++i) {
            float g = s.gain.at(i) * v.gain.at(i);
            const int64_t heard = v.mixed + i;
            if (heard < kStartFadeFrames) g *= float(heard + 1) / kStartFadeFrames;
            if (v.stop_left >= 0) {
                const int left = v.stop_left - i;
                if (left <= 0) {
                    v.done = true;
                    break;
                }
                g *= float(left) / kStopFadeFrames;
            }
            const float l = data[k * ch] * g;
            const float r = data[k * ch + ch - 1] * g;
            bus[2 * i] += l;
            bus[2 * i + 1] += r;
        }
        v.pos += run;
    }
    v.gain.advance(frames);
    v.mixed += frames;
    if (v.stop_left >= 0) v.stop_left = std::max(0, v.stop_left - frames);
    if (v.stop_left == 0) v.done = true;
}

// Mixes `frames` (at most kMixBlock) frames into m.out and records them. Caller holds the mutex.
void mix(Mixer& m, int frames) {
    std::fill(m.bus.begin(), m.bus.begin() + 2 * frames, 0.0f);
    for (auto& v : m.voices)
        if (v->live && !v->paused) mix_voice(*v, m.sounds[size_t(v->sound)], m.bus.data(), frames);
    for (auto& s : m.sounds) s.gain.advance(frames);
    std::erase_if(m.voices, [](const std::unique_ptr<Voice>& v) { return v->done; });
    m.limiter.process(m.bus.data(), frames);
    for (int i = 0; i < 2 * frames; ++i)
        m.out[size_t(i)] = int16_t(std::lrint(std::clamp(m.bus[size_t(i)], -32768.0f, 32767.0f)));
    m.recording.write(m.out.data(), frames);
}

void mix_frames(Mixer& m, int frames, int16_t* dest) {
    while (frames > 0) {
        const int n = std::min(frames, kMixBlock);
        mix(m, n);
        if (dest) {
            std::copy(m.out.begin(), m.out.begin() + 2 * n, dest);
            dest += 2 * n;
        }
        frames -= n;
    }
}

void SDLCALL device_callback(void*, Uint8* stream, int len) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    ++m.callbacks;
    for (auto& v : m.voices) v->live |= v->born + 1 < m.callbacks;
    mix_frames(m, len / 4, reinterpret_cast<int16_t*>(stream));
}

// Newest first: a gain is most often set on the voice just started.
Voice* find_voice(Mixer& m, int handle) {
    for (auto it = m.voices.rbegin(); it != m.voices.rend(); ++it)
        if ((*it)->handle == handle && (*it)->playing()) return it->get();
    return nullptr;
}

bool is_sound(const Mixer& m, int id) { return id >= 0 && id < int(m.sounds.size()); }

// Starts the fade-out; a voice never heard, or held silent, goes at once.
void stop_voice(Mixer& m, Voice& v) {
    if (v.mixed == 0 || silent(v, m.sounds[size_t(v.sound)])) // nothing to fade out
        v.done = true;
    else if (v.stop_left < 0)
        v.stop_left = kStopFadeFrames;
}

void drop_all_voices(Mixer& m) { m.voices.clear(); }

} // namespace

namespace {

// Reads one sound: `dir/NAME.ogg` (music, decoded while it plays) or else `dir/NAME.wav` (held in
// memory when short, streamed when long). A damaged music track is no reason to refuse the game: it
// is dropped with a warning (`error` is left empty), and plays as silence nowhere.
bool load_sound(const std::string& dir, const std::string& name, Sound& s, std::string& error) {
    s.name = name;
    s.path = dir + "/" + name + ".ogg";
    if (std::FILE* probe = file_open(s.path, "rb")) {
        std::fclose(probe);
        ogg::Info oi;
        s.source = Source::Ogg;
        s.info.rate = kAudioRate;
        if (!ogg::read_info(s.path, oi, error)) {
            // read_info's message begins "sound file PATH: "; the warning says that part itself.
            const std::string prefix = "sound file " + s.path + ": ";
            drop_track(s, error.rfind(prefix, 0) == 0 ? printable(error.substr(prefix.size()))
                                                      : printable(error));
            error.clear();
            return true;
        }
        if (oi.rate != kAudioRate) {
            drop_track(s, "rate " + std::to_string(oi.rate) + " Hz, the mixer needs " +
                              std::to_string(kAudioRate));
            return true;
        }
        s.info.channels = oi.channels, s.info.rate = oi.rate, s.info.frames = oi.frames;
        s.loop_start = oi.loop_start, s.loop_end = oi.loop_end;
    } else {
        s.path = dir + "/" + name + ".wav";
        if (!wav::read_info(s.path, s.info, error)) return false;
        s.source = s.info.frames > kStreamAbove ? Source::Wav : Source::Memory;
        s.loop_start = 0, s.loop_end = s.info.frames;
    }
    if (s.info.rate != kAudioRate) {
        error = "sound file " + s.path + ": rate " + std::to_string(s.info.rate) + " Hz, the mixer needs " +
                std::to_string(kAudioRate);
        return false;
    }
    if (s.source != Source::Memory) return true;
    File f(file_open(s.path, "rb"), std::fclose);
    s.pcm.resize(size_t(s.info.frames * s.info.channels));
    const bool ok = f && std::fseek(f.get(), long(s.info.data_offset), SEEK_SET) == 0 &&
                    std::fread(s.pcm.data(), 2, s.pcm.size(), f.get()) == s.pcm.size();
    if (!ok) error = "sound file " + s.path + ": cannot read its samples";
    return ok;
}

} // namespace

bool audio_load_sounds(const std::string& dir, const std::vector<std::string>& names, std::string& error) {
    std::vector<Sound> loaded;
    for (const auto& name : names) {
        Sound s;
        if (!load_sound(dir, name, s, error)) return false;
        loaded.push_back(std::move(s));
    }
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    drop_all_voices(m);
    m.sounds = std::move(loaded);
    return true;
}

int audio_sound_count() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return int(m.sounds.size());
}

bool audio_sound_usable(int sound) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return is_sound(m, sound) && !m.sounds[size_t(sound)].broken;
}

int audio_sound_index(const std::string& name) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    for (size_t i = 0; i < m.sounds.size(); ++i)
        if (m.sounds[i].name == name) return int(i);
    return -1;
}

void audio_open(bool device, const std::string& wav_path) {
    audio_close();
    Mixer& m = mixer();
    {
        std::lock_guard lock(m.mutex);
        m.limiter.reset();
        if (!wav_path.empty()) m.recording.open(wav_path, 2, kAudioRate); // failures: audio_recording_error()
    }
    if (!device) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "nightacre: no audio (%s); the game runs silent\n", SDL_GetError());
            return;
        }
        m.sdl_audio_ours = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = device_callback;
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m.device == 0) {
        std::fprintf(stderr, "nightacre: no audio device (%s); the game runs silent\n", SDL_GetError());
        if (m.sdl_audio_ours) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.sdl_audio_ours = false;
        return;
    }
    SDL_PauseAudioDevice(m.device, 0);
}

std::string audio_recording_error() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return m.recording.error();
}

void audio_close() {
    Mixer& m = mixer();
    if (m.device) SDL_CloseAudioDevice(m.device); // waits for a running callback, so outside the lock
    m.device = 0;
    if (m.sdl_audio_ours) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.sdl_audio_ours = false;
    std::lock_guard lock(m.mutex);
    drop_all_voices(m);
    m.recording.finish();
}

void audio_step(int frames) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.device) { // the device's callback drives the mix; this step's new voices may start
        for (auto& v : m.voices) v->live = true;
        return;
    }
    if (frames <= 0) return;
    if (m.recording.is_open()) {
        mix_frames(m, frames, nullptr);
        return;
    }
    for (auto& v : m.voices)
        if (!v->paused) advance_voice(*v, m.sounds[size_t(v->sound)], frames);
    for (auto& snd : m.sounds) snd.gain.advance(frames);
    std::erase_if(m.voices, [](const std::unique_ptr<Voice>& v) { return v->done; });
}

int audio_play_sound(int sound, int priority, bool loop) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (!is_sound(m, sound) || m.sounds[size_t(sound)].broken) return -1;
    Voice* victim = nullptr;
    int playing = 0;
    for (auto& v : m.voices) {
        if (!v->playing()) continue;
        ++playing;
        if (!victim || v->priority < victim->priority) victim = v.get(); // oldest of the lowest
    }
    if (playing >= kMaxVoices) {
        // A new sound displaces the oldest voice of the lowest priority unless that one ranks higher.
        if (victim->priority > priority) return -1;
        stop_voice(m, *victim);
    }
    auto v = std::make_unique<Voice>();
    v->handle = m.next_handle++;
    v->sound = sound;
    v->priority = priority;
    v->loop = loop;
    v->live = m.device == 0;
    v->born = m.callbacks;
    const int handle = v->handle;
    m.voices.push_back(std::move(v));
    return handle;
}

void audio_sound_gain(int id, double gain, double ms) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (is_sound(m, id)) {
        bool heard = false;
        for (auto& v : m.voices) heard |= v->sound == id && v->mixed > 0;
        m.sounds[size_t(id)].gain.set(gain, ms, !heard);
    } else if (Voice* v = find_voice(m, id)) {
        v->gain.set(gain, ms, v->mixed == 0);
    }
}

void audio_stop_sound(int id) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (is_sound(m, id)) {
        for (auto& v : m.voices)
            if (v->sound == id) stop_voice(m, *v);
    } else if (Voice* v = find_voice(m, id)) {
        stop_voice(m, *v);
    }
    std::erase_if(m.voices, [](const std::unique_ptr<Voice>& v) { return v->done; });
}

bool audio_is_playing(int id) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (is_sound(m, id))
        return std::any_of(m.voices.begin(), m.voices.end(),
                           [id](const std::unique_ptr<Voice>& v) { return v->sound == id && v->playing(); });
    return find_voice(m, id) != nullptr;
}

void audio_stop_all() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    for (auto& v : m.voices) stop_voice(m, *v);
    std::erase_if(m.voices, [](const std::unique_ptr<Voice>& v) { return v->done; });
}

static void set_paused(int id, bool pause) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    for (auto& v : m.voices)
        if (v->playing() && (is_sound(m, id) ? v->sound == id : v->handle == id)) v->paused = pause;
}
void audio_resume_sound(int id) { set_paused(id, false); }

static void set_all_paused(bool pause) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    for (auto& v : m.voices) v->paused = pause;
}
void audio_pause_all() { set_all_paused(true); }
void audio_resume_all() { set_all_paused(false); }

double audio_sound_get_gain(int id) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (is_sound(m, id)) return m.sounds[size_t(id)].gain.value;
    if (Voice* v = find_voice(m, id)) return v->gain.value;
    return 0;
}

int audio_voice_count() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return int(std::count_if(m.voices.begin(), m.voices.end(),
                             [](const std::unique_ptr<Voice>& v) { return v->playing(); }));
}

} // namespace rt
