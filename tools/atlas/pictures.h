// Generators of the big pictures (farm ground, backdrops, night sheet, letter paper).
#pragma once

#include "source.h"

namespace atlas {

// Paints every frame of picture `def` from its parameters; throws SourceError for an unknown
// generator or a bad parameter.
void paint_picture(SpriteDef& def, const SourceSet& set);

} // namespace atlas
