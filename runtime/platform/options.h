// The command line: the options of a run, parsed from argv, and the usage text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct Options {
    bool headless = false;
    bool windowed = false;
    long long frames = -1; // stop after this many steps, -1 for no limit
    bool seed_set = false;
    std::uint64_t seed = 0;
    std::string room;   // go here instead of the menu after start-up
    std::string input;  // scripted input file
    std::string record; // write the session's input here
    std::string dump;   // JSON Lines state dump
    long long dump_every = 1;
    std::vector<std::pair<std::string, long long>> screenshots; // file, step (-1: the last step)
    std::string audio_out;
    std::string play_sound;
    std::string asset_sheet;
    std::string data_dir;
    bool autoplay = false;
    std::string scale;          // --scale: "sharp" or "integer"; empty when not given (the setting holds)
    bool frame_stats = false;   // print steps, frames drawn and CPU time at the end
    bool designed_look = false; // every assist off for this run, whatever the settings say
    bool help = false, version = false;
};

// The options of this run (defaults when the program was not started from the command line).
const Options& app_options();

// Parses argv; on a bad option returns false with a message.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
std::string usage(const std::string& program);

} // namespace rt
