// Instruments of the music scores and the rendering of one note of an instrument.
#pragma once

#include "dsp.h"

#include <string>
#include <vector>

namespace synth {

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    double duty = 0.5, duty2 = -1, duty_beats = 8; // duty moves between duty and duty2 every duty_beats
    double detune = 0;                             // cents of a second oscillator (0: none)
    double h2 = 0, h3 = 0;                         // levels of the 2nd and 3rd harmonic (sine only)
    double attack = 0.002, decay = 0.3, sustain = 1, release = 0.08;
    double vib_rate = 0, vib_depth = 0, vib_delay = 0; // Hz, fraction of pitch, seconds before it
    FilterType filter = FilterType::None;
    double cut = 20000, q = 0.707, fenv = 0; // cutoff Hz, resonance, extra cutoff following the envelope
    double pitch_ratio = 1, pitch_time = 0;  // starts at pitch*ratio and falls to pitch over pitch_time
    double fixed = 0;                        // fixed pitch in Hz (drums), ignoring the note
    double noise = 0;                        // share of white noise mixed into the oscillator
    double click = 0;                        // seconds of a noise tick at the start (hammer, kick)
    double click_gain = 0.5;
    double lfsr_hz = 0;                    // clock of the short-period noise (wave lfsr)
    double bright = 0.5, feedback = 0.996; // plucked strings
    double trem = 0;                       // re-plucks a second while the note holds (mandolin)
    double glide = 0.06;                   // seconds of a slide between notes
    double human = 0;                      // random timing spread in seconds
    double pan = 0, gain = 1, verb = 0;    // stereo place, level, reverb send
    double strum = 0.015;                  // seconds between the strings of a strum
};

// Parses "key=value" into `inst`; false if the key is unknown. Throws SourceError on a bad value.
bool set_instrument(Instrument& inst, const std::string& key, const std::string& value,
                    const std::string& where);

struct Note {
    double time = 0, length = 0; // seconds
    double midi = 60, from = -1; // pitch, and the pitch it slides from (-1: none)
    double velocity = 1;
    double cut_scale = 1; // multiplies the instrument's cutoff (section sweeps)
    double beat = 0;      // song position in beats, for duty sweeps
    double beat_seconds = 0.5;
    uint64_t seed = 1;
};

// Adds the note, panned, into the stereo buffers and its reverb send into `send` (grown as needed).
void render_note(const Instrument& inst, const Note& note, std::vector<float>& left,
                 std::vector<float>& right, std::vector<float>& send);

// Stereo reverb of a mono send (a bank of damped combs and allpasses), added into left and right.
void add_reverb(const std::vector<float>& send, double room, double damp, std::vector<float>& left,
                std::vector<float>& right);

} // namespace synth
