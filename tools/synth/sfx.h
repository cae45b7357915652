// Rendering of sound-effect recipes and music scores into sample buffers.
#pragma once

#include <string>
#include <vector>

namespace synth {

// Mono samples of the recipe in `path`; throws SourceError on a bad recipe.
std::vector<float> render_sfx(const std::string& path);

// Stereo samples of the score in `path`, mastered; throws SourceError on a bad score.
void render_score(const std::string& path, std::vector<float>& left, std::vector<float>& right);

} // namespace synth
