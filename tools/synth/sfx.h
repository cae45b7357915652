// Rendering of sound-effect recipes and music scores into sample buffers.
#pragma once

#include "ogg_out.h"

#include <string>
#include <vector>

namespace synth {

// Mono samples of the recipe in `path`; throws SourceError on a bad recipe.
std::vector<float> render_sfx(const std::string& path);

// Stereo samples of the score in `path`, mastered; throws SourceError on a bad score. A score with a
// `loop` line gives a track that ends where its loop ends, with `loop` set; otherwise `loop` is empty.
void render_score(const std::string& path, std::vector<float>& left, std::vector<float>& right,
                  LoopPoints& loop);

} // namespace synth
