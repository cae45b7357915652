// Sound playback: our own mixer of voices (handle, sound, gain, loop, position) with gains ramped
// over a few milliseconds and a master limiter on the sum. It runs on the SDL audio device when there is one,
// or is stepped by the game loop (800 frames per step at 48 kHz) in headless runs, optionally
// writing everything it mixes to a WAV file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

inline constexpr int kAudioRate = 48000;
inline constexpr int kFirstSoundHandle = 300000; // playing-sound handles, disjoint from asset indices

// Loading: sound index i is the i-th name given; each is read from `dir/NAME.ogg` (Ogg Vorbis,
// decoded while it plays) or else `dir/NAME.wav` (16-bit PCM; long files are streamed from disk),
// mono or stereo, 48 kHz. An Ogg file may name a loop region (comments LOOPSTART and LOOPEND, in
// frames): played looped, the sound runs once from its start and then repeats that region, so a track
// keeps an intro it plays only once. Nothing is decoded or read for a voice until it is mixed, so
// a run without sound output costs no decoding. Returns false and fills `error` (naming the file)
// when a file is missing or malformed, except for a damaged Ogg track, which is warned about and
// dropped (see audio_sound_usable).
bool audio_load_sounds(const std::string& dir, const std::vector<std::string>& names, std::string& error);
int audio_sound_count();
int audio_sound_index(const std::string& name); // -1 if unknown
// False for a music track found damaged, at load or while it played: it was warned about once, naming
// the file and the fault, and is never played again (audio_play_sound gives -1 for it).
bool audio_sound_usable(int sound);

// Output. With `device` the SDL audio device is opened (failure: one warning line, silent run);
// without it the mixer is driven by audio_step(). `wav_path` (may be empty) records the mix.
// The game calls audio_step() every step in any case: on a device it releases the voices started
// in that step together (they wait for it, or at most one device buffer), and when the device
// could not be opened it keeps time (and voices finishing) going.
void audio_open(bool device, const std::string& wav_path);
void audio_close(); // stops everything, finishes the WAV file
// Empty while the WAV recording is fine (or there is none), else why it could not be opened or
// written, naming the file; once a write fails the recording stops, and audio_close() leaves the
// file valid with what it holds.
std::string audio_recording_error();
void audio_step(int frames = kAudioRate / 60); // headless: mix this many frames now

// Game calls, as the runtime has them. `id` is a sound index or a playing handle.
int audio_play_sound(int sound, int priority, bool loop); // handle, or -1
void audio_sound_gain(int id, double gain, double ms);    // gains up to 1.25 are honoured
void audio_stop_sound(int id);
bool audio_is_playing(int id);
void audio_stop_all();
// A paused voice stays where it is, still counted as playing, until resumed; sounds started later
// play as usual.
void audio_resume_sound(int id);
void audio_pause_all();
void audio_resume_all();
double audio_sound_get_gain(int id);
int audio_voice_count(); // voices currently playing, for leak checks and tests

} // namespace rt
