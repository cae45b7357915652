// Music scores: not yet.
#include "sfx.h"
namespace synth {
void render_score(const std::string&, std::vector<float>&, std::vector<float>&) {}
} // namespace synth
