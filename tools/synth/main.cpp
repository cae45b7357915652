// na_synth: renders a sound-effect recipe (.sfx) or a music score (.score) into a 48 kHz WAV file, or
// a score into Ogg Vorbis when the output ends in .ogg.
#include "dsp.h"
#include "parse.h"
#include "sfx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

// Vorbis VBR quality of the music: about 128 kbit/s for these tracks, clean on square waves.
constexpr double kMusicQuality = 0.4;

// Length, peak and loudness, for checking a mix by eye.
static void print_report(const std::string& out, const std::vector<float>& left,
                         const std::vector<float>* right) {
    const double peak = std::max(synth::peak_of(left), right ? synth::peak_of(*right) : 0.0);
    const double seconds = double(left.size()) / synth::kRate;
    std::printf("%s: %.2f s, peak %.2f dBFS", out.c_str(), seconds, 20 * std::log10(std::max(peak, 1e-9)));
    if (seconds >= 0.4) std::printf(", %.1f LUFS", synth::loudness_lufs(left, right)); // needs a 400 ms block
    std::printf("\n");
}

int main(int argc, char** argv) {
    const bool report = argc == 4 && std::string(argv[1]) == "--report";
    if (argc != 3 && !report) {
        std::fprintf(stderr, "usage: na_synth [--report] SOURCE.sfx|SOURCE.score OUT.wav|OUT.ogg\n");
        return 2;
    }
    const std::string in = argv[argc - 2], out = argv[argc - 1];
    try {
        bool ok;
        if (in.ends_with(".score")) {
            std::vector<float> left, right;
            synth::LoopPoints loop;
            synth::render_score(in, left, right, loop);
            if (out.ends_with(".ogg")) {
                const std::string title = std::filesystem::path(in).stem().string();
                ok = synth::write_ogg(out, left, right, kMusicQuality, loop, title);
            } else {
                ok = synth::write_wav(out, left, &right);
            }
            if (report) print_report(out, left, &right);
            if (report && loop.end > 0)
                std::printf("loop %.2f s to %.2f s\n", double(loop.start) / synth::kRate,
                            double(loop.end) / synth::kRate);
        } else {
            const std::vector<float> mono = synth::render_sfx(in);
            ok = synth::write_wav(out, mono, nullptr);
            if (report) print_report(out, mono, nullptr);
        }
        if (!ok) {
            std::fprintf(stderr, "na_synth: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const synth::SourceError& e) {
        std::fprintf(stderr, "na_synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
