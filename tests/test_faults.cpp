// Broken environments and broken data: the game says what is wrong, naming the file, and exits
// with a non-zero status; it never crashes, and without a sound device it plays on silently.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "audio/wav.h"
#include "draw/png.h"
#include "run_command.h"
#include "test_faults_data.h"

namespace {

namespace fs = std::filesystem;

Outcome run_cmd(const std::string& cmd) { return run_command(cmd); }

std::string game() { return NA_GAME_BINARY; }

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng() & 0xFF);
    return s;
}

// Signs that the process broke rather than refused.
void expect_no_crash(const Outcome& r, const std::string& what) {
    EXPECT_EQ(r.signal, 0) << what << ": killed by signal " << r.signal << "\n" << r.out;
    for (const char* sign : {"Sanitizer", "runtime error", "terminate called", "Segmentation", "Aborted"})
        EXPECT_EQ(r.out.find(sign), std::string::npos) << what << ": " << sign << "\n" << r.out;
}

// Opening a window or a sound device loads system libraries (D-Bus, X11) whose buffers live until
// exit; the sanitizer build's leak check would report those as ours. The headless runs above and
// the valgrind run keep checking the game's own memory.
std::string third_party_leaks_allowed(const std::string&) {
    return "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
}

bool have_xvfb() { return may_start_xserver(); }

// ---- broken data --------------------------------------------------------------------------------

// Cuts a text file in the middle of its last long line, so the cut cannot land on a clean line end.
std::string cut_mid_line(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t start = text.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        if (end - start > 20 && text[start] != '#') return text.substr(0, start + (end - start) / 2);
        if (start == 0) break;
        end = start - 1;
    }
    return text.substr(0, text.size() / 2);
}

struct DataFault {
    const char* label;
    const char* file; // relative to the data folder
    std::function<void(const std::string& path)> breakit;
    bool render = false;        // sprite pages are decoded only when frames are drawn
    const char* says = nullptr; // what the message must also say, beyond the file's name
};

const std::vector<DataFault>& data_faults() {
    auto remove = [](const std::string& p) { fs::remove(p); };
    auto empty = [](const std::string& p) { spit(p, ""); };
    auto half = [](const std::string& p) {
        std::string s = slurp(p);
        spit(p, s.substr(0, s.size() / 2));
    };
    auto mid_line = [](const std::string& p) { spit(p, cut_mid_line(slurp(p))); };
    // Cut where a line ends, as a copy interrupted at a block edge can leave it: every line still reads.
    auto at_line_end = [](const std::string& p) {
        std::string s = slurp(p);
        s.resize(s.size() / 2);
        spit(p, s.substr(0, s.rfind('\n') + 1));
    };
    auto garbage = [](const std::string& p) { spit(p, noise(4096, 7)); };
    auto scribble = [](const std::string& p) { // overwrite the middle third
        std::string s = slurp(p);
        std::string n = noise(s.size() / 3, 11);
        s.replace(s.size() / 3, n.size(), n);
        spit(p, s);
    };
    auto header = [](const std::string& p) { // overwrite the first 44 bytes
        std::string s = slurp(p);
        s.replace(0, 44, noise(44, 13));
        spit(p, s);
    };
    auto small_png = [](const std::string& p) {
        std::vector<std::uint32_t> pixels(16 * 16, 0xFF00FF00u);
        std::string png, error;
        ASSERT_TRUE(rt::png_encode(pixels.data(), 16, 16, 16 * 4, png, error)) << error;
        spit(p, png);
    };
    auto append = [](std::string line) { return [line](const std::string& p) { spit(p, slurp(p) + line); }; };
    auto prepend = [](std::string line) {
        return [line](const std::string& p) { spit(p, line + slurp(p)); };
    };
    // A fmt chunk claiming four gigabytes.
    auto huge_fmt = [](const std::string& p) {
        std::string s = slurp(p);
        s.replace(16, 4, std::string("\xF0\xFF\xFF\xFF", 4));
        spit(p, s);
    };
    auto huge_data = [](const std::string& p) {
        std::string s = slurp(p);
        s.replace(40, 4, std::string("\xF0\xFF\xFF\x7F", 4));
        spit(p, s);
    };
    static const std::vector<DataFault> cases = {
        {"manifest missing", "sprites/sprites.manifest", remove},
        {"manifest empty", "sprites/sprites.manifest", empty},
        {"manifest truncated", "sprites/sprites.manifest", mid_line},
        {"manifest garbage", "sprites/sprites.manifest", garbage},
        {"manifest huge numbers", "sprites/sprites.manifest",
         append("sprite spr_crate 99999999999999 5 0 0 none 0 1 0 0 0\n")},
        {"manifest frame count", "sprites/sprites.manifest",
         append("sprite spr_crate 16 16 0 0 none 0 2147483647 0 0 0\n")},
        {"manifest negative frame page", "sprites/sprites.manifest",
         append("sprite spr_crate 16 16 0 0 none 0 1 -1 0 0\n")},
        {"manifest binary line", "sprites/sprites.manifest", append(std::string("sprite \0\x01\xff\n", 11))},
        {"page missing", "sprites/sprites_0.png", remove},
        {"page empty", "sprites/sprites_0.png", empty, true},
        {"page truncated", "sprites/sprites_0.png", half, true},
        {"page scribbled", "sprites/sprites_0.png", scribble, true},
        {"page garbage", "sprites/bg_farm.png", garbage, true},
        // A good picture, but not the page the manifest was written for: once it drew the player, the
        // seed bin, the barrel and the sell box as nothing, without a word. Refused at load, undrawn.
        {"page of another size", "sprites/sprites_0.png", small_png, false, "is 16x16, the manifest says "},
        {"sound missing", "sounds/snd_cash.wav", remove},
        {"sound empty", "sounds/snd_cash.wav", empty},
        {"sound truncated", "sounds/snd_cash.wav", half},
        {"sound header scribbled", "sounds/snd_pistol.wav", header},
        {"sound garbage", "sounds/snd_page.wav", garbage},
        {"sound fmt chunk of 4 GB", "sounds/snd_bonk.wav", huge_fmt},
        {"sound data chunk of 2 GB", "sounds/snd_bonk.wav", huge_data},
        {"room missing", "rooms/room_menu.room", remove},
        {"room truncated", "rooms/room_setup.room", mid_line},
        {"room empty", "rooms/room_menu.room", empty},
        {"room cut at a line end", "rooms/room_farm.room", at_line_end},
        {"room garbage", "rooms/room_farm.room", garbage},
        {"room huge size", "rooms/room_menu.room", prepend("size 2000000000 2000000000\n")},
        {"room negative size", "rooms/room_menu.room", prepend("size -960 512\n")},
        {"room huge speed", "rooms/room_menu.room", prepend("speed 99999999999\n")},
        {"room bad background", "rooms/room_menu.room", append("layer Sky 200 spr_nowhere\n")},
        {"room binary line", "rooms/room_setup.room", append(std::string("instance \0\xfe\n", 12))},
    };
    return cases;
}

TEST(DataFaults, EveryBrokenFileIsNamedAndRefusedWithoutACrash) {
    int filled = 0;
    std::string pristine = faultdata::copy_data("pristine", &filled);
    // The unbroken copy must start, or the cases below prove nothing.
    Outcome base = run_cmd(game() + " --headless --frames 5 --data-dir " + pristine);
    ASSERT_EQ(base.status, 0) << base.out;
    std::string shot =
        (fs::temp_directory_path() / ("na_fault_shot_" + std::to_string(getpid()) + ".png")).string();
    for (const auto& c : data_faults()) {
        std::string dir = pristine + "_case";
        fs::remove_all(dir);
        fs::copy(pristine, dir, fs::copy_options::recursive);
        std::string path = dir + "/" + c.file;
        ASSERT_TRUE(fs::exists(path)) << c.label << ": no " << path;
        c.breakit(path);
        std::string args = " --headless --frames 30 --data-dir " + dir;
#if !defined(__SANITIZE_ADDRESS__)
        // A gigabyte of address space is plenty; a corrupt length must not make the game ask for more.
        std::string limited = "ulimit -v 1048576; ";
#else
        std::string limited; // the sanitizer reserves terabytes of address space up front
#endif
        if (c.render) args += " --screenshot " + shot + " --screenshot-at 1";
        Outcome r = run_cmd(limited + game() + args);
        expect_no_crash(r, c.label);
        EXPECT_GT(r.status, 0) << c.label << "\n" << r.out;
        EXPECT_NE(r.out.find(path), std::string::npos) << c.label << ": the message names no " << path << "\n"
                                                       << r.out;
        if (c.says) { EXPECT_NE(r.out.find(c.says), std::string::npos) << c.label << "\n" << r.out; }
        fs::remove_all(dir);
    }
    fs::remove_all(pristine);
    fs::remove(shot);
}

// Two of the three day tracks damaged (cut short, as an interrupted copy leaves them), the first day's
// draw among them: the game starts with a warning naming each, and the day plays the track that is
// left. (A cut track once stopped the game from starting.)
TEST(DataFaults, DamagedMusicTracksAreDroppedAndTheFarmPlaysTheOthers) {
    const std::string dir = faultdata::copy_data("damaged_music");
    for (const char* track : {"mus_goodthoughts", "mus_youreright"}) {
        const std::string path = dir + "/sounds/" + track + ".ogg";
        const std::string bytes = slurp(path);
        spit(path, bytes.substr(0, bytes.size() - 100));
    }
    const std::string wav = dir + "/farm.wav";
    // Half a minute of the first morning: the day track has faded in after 1 000 steps.
    Outcome r = run_cmd(game() + " --headless --room room_farm --frames 1800 --seed 1 --data-dir " + dir +
                        " --audio-out " + wav);
    expect_no_crash(r, "damaged music");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* track : {"mus_goodthoughts", "mus_youreright"})
        EXPECT_NE(r.out.find("warning: sound file " + dir + "/sounds/" + track + ".ogg: bad loop region"),
                  std::string::npos)
            << r.out;
    rt::wav::Info info;
    std::string error;
    ASSERT_TRUE(rt::wav::read_info(wav, info, error)) << error;
    const std::string mix = slurp(wav).substr(std::size_t(info.data_offset));
    // The last five seconds, left and right.
    double sum = 0;
    const std::size_t samples = 5 * 48000 * 2, from = mix.size() / 2 - samples;
    for (std::size_t i = from; i < from + samples; ++i) {
        const int16_t v = int16_t(std::uint16_t((unsigned char)mix[2 * i]) |
                                  std::uint16_t((unsigned char)mix[2 * i + 1]) << 8);
        sum += double(v) * v;
    }
    EXPECT_GT(std::sqrt(sum / double(samples)), 300) << "no music plays in the farm";
    fs::remove_all(dir);
}

// ---- broken environment -------------------------------------------------------------------------

TEST(EnvironmentFaults, WithoutASoundDeviceTheGamePlaysSilentlyWithOneWarning) {
    if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed or not allowed here";
    std::string dir = faultdata::copy_data("noaudio");
    std::string wav = dir + "/mix.wav";
    // ALSA with a configuration that names no device is the same failure as a machine without a
    // sound card, whatever this machine has; the library would print its own lines about it.
    const std::string no_device = dir + "/no-device.conf";
    spit(no_device, "");
    const struct {
        const char* label;
        std::string env;
    } cases[] = {
        {"no sound driver", "SDL_AUDIODRIVER=nonexistent"},
        {"no sound device", "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + no_device},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // 60 steps in a real (virtual) window with pacing: about a second.
        Outcome r = run_cmd("xvfb-run -a env " + third_party_leaks_allowed(dir) + c.env + " " + game() +
                            " --windowed --frames 60 --data-dir " + dir + " --audio-out " + wav);
        expect_no_crash(r, c.label);
        EXPECT_EQ(r.status, 0) << r.out;
        // One line, the game's own, and nothing else.
        EXPECT_EQ(r.out.find("nightacre: no audio"), 0u) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
        EXPECT_NE(r.out.find("the game runs silent"), std::string::npos) << r.out;
        // The mixer keeps time without a device: the recording holds every step's 800 frames.
        std::string mix = slurp(wav);
        ASSERT_GE(mix.size(), 44u);
        EXPECT_GE((mix.size() - 44) / 4, 59u * 800) << "the silent game's mixer stood still";
    }
    fs::remove_all(dir);
}

TEST(EnvironmentFaults, ADeadOrMissingDisplayIsAClearErrorWithANonZeroExit) {
    std::string dir = faultdata::copy_data("nodisplay");
    const char* envs[] = {
        "env -u WAYLAND_DISPLAY DISPLAY=:9999",                          // a display that is not there
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=nonexistent", // a driver that is not there
        "env -u DISPLAY -u WAYLAND_DISPLAY",                             // no display at all
    };
    for (const char* env : envs) {
        Outcome r = run_cmd(std::string(env) + " " + third_party_leaks_allowed(dir) + game() +
                            " --frames 1 --data-dir " + dir);
        expect_no_crash(r, env);
        EXPECT_GT(r.status, 0) << env << "\n" << r.out;
        EXPECT_NE(r.out.find("nightacre: cannot open a window"), std::string::npos) << env << "\n" << r.out;
        // The advice is the game's own line, not an escaped line break.
        EXPECT_NE(r.out.find("\nRun with --headless to play without a screen.\n"), std::string::npos)
            << env << "\n"
            << r.out;
        EXPECT_EQ(r.out.find("\\x"), std::string::npos) << env << "\n" << r.out;
    }
    fs::remove_all(dir);
}

TEST(EnvironmentFaults, UnwritableOutputFilesAreRefusedUpFront) {
    std::string dir = faultdata::copy_data("unwritable");
    const char* flags[] = {"--dump", "--record"};
    for (const char* flag : flags) {
        Outcome r = run_cmd(game() + " --headless --frames 5 --data-dir " + dir + " " + flag +
                            " /nonexistent/dir/out.txt");
        expect_no_crash(r, flag);
        EXPECT_GT(r.status, 0) << flag << "\n" << r.out;
        EXPECT_NE(r.out.find("/nonexistent/dir/out.txt"), std::string::npos) << flag << "\n" << r.out;
    }
    // A screenshot that cannot be written is reported, the game still ends normally otherwise.
    Outcome r = run_cmd(game() + " --headless --frames 3 --data-dir " + dir +
                        " --screenshot /nonexistent/dir/s.png --screenshot-at 2");
    expect_no_crash(r, "screenshot");
    EXPECT_GT(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("/nonexistent/dir/s.png"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

} // namespace
