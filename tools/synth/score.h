// Music scores as data: instruments, chord progressions, step patterns, melodies and the sections
// that arrange them, read from a .score file.
#pragma once

#include "voice.h"

#include <map>
#include <string>
#include <vector>

namespace synth {

struct Chord {
    int root = 0; // pitch class
    std::vector<int> intervals;
};

// A pattern of steps (arp, hits, strum) or a melody; `steps` per bar, tokens with '|' removed.
struct Pattern {
    int steps = 8;
    std::vector<std::string> tokens;
    std::string where;
};

struct Part {
    std::string inst, kind;
    std::vector<std::string> names;
    std::map<std::string, std::string> opts;
    std::string where;
};

struct Section {
    std::string name;
    int bars = 4;
    std::string prog;
    double tempo0 = 0, tempo1 = 0;
    std::vector<Part> parts;
    double start_time = 0, start_beat = 0;
    size_t origin = 0; // its place in the score; a repeat of a section plays the same notes
};

struct Score {
    std::string path;
    double tempo = 120, swing = 0, tail = 2, loudness = -16, peak = -1, room = 0.6, damp = 0.5;
    int meter = 4, tonic = 0;
    bool minor = false;
    uint64_t seed = 1;
    std::string loop_from; // the section the repeating body starts with; empty: the track ends
    std::map<std::string, Instrument> insts;
    std::map<std::string, Pattern> patterns, melodies;
    std::map<std::string, std::vector<std::vector<Chord>>> progs;
    std::vector<Section> sections;
};

// Reads and checks the score in `path`; throws SourceError naming the line of a mistake.
Score parse_score(const std::string& path);

// "f#4" -> 66; throws on a bad name.
int parse_note(const std::string& s, const std::string& where);

} // namespace synth
