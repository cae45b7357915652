// Writing rendered music as Ogg Vorbis, with the loop region the game's mixer repeats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Where a track's repeating body starts and ends, in frames; end 0 means the track has no loop.
struct LoopPoints {
    int64_t start = 0, end = 0;
};

// Encodes the stereo buffers at `quality` (libvorbis VBR, -0.1..1) and stores the loop region as the
// comments LOOPSTART and LOOPEND. Returns false when the file cannot be written.
bool write_ogg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
               double quality, const LoopPoints& loop, const std::string& title);

} // namespace synth
