// na_synth: renders a sound-effect recipe (.sfx) or a music score (.score) into a 48 kHz WAV file.
#include "dsp.h"
#include "parse.h"
#include "sfx.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: na_synth SOURCE.sfx|SOURCE.score OUT.wav\n");
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    try {
        bool ok;
        if (in.ends_with(".score")) {
            std::vector<float> left, right;
            synth::render_score(in, left, right);
            ok = synth::write_wav(out, left, &right);
        } else {
            ok = synth::write_wav(out, synth::render_sfx(in), nullptr);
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
