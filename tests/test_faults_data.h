// A private copy of the built game data for tests and benchmarks that break or stress it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/assets.h"

namespace faultdata {

// A one-second silent 48 kHz mono WAV.
inline void write_silent_wav(const std::string& path) {
    auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = 48000 * 2;
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, 48000);
    u32(f, 48000 * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, bytes);
    std::string zeros(bytes, '\0');
    f.write(zeros.data(), std::streamsize(zeros.size()));
}

// Copies the built data folder to a fresh temp folder named after `tag` and this process. Sounds the
// game names but the build has not produced yet (music lands late) get silent stand-ins in the copy
// only, so start-up works; `filled` counts them.
inline std::string copy_data(const std::string& tag, int* filled = nullptr) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("na_data_" + tag + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(NA_TEST_DATA_DIR, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "sounds");
    int n = 0;
    for (const auto& s : sound_names()) {
        fs::path p = dir / "sounds" / (s + ".wav");
        if (!fs::exists(p)) write_silent_wav(p.string()), ++n;
    }
    if (filled) *filled = n;
    return dir.string();
}

} // namespace faultdata
