// A contact sheet of every sprite for checking the art by eye.
#pragma once

#include "source.h"

namespace atlas {

// Lays out every sprite's frames at 2x (1x if over 200 px; the 960x512 pictures are left out, their
// pages show them) with its name, the origin marked by a red cross and the mask outlined in green.
Image preview_sheet(const std::vector<SpriteDef>& sprites);

} // namespace atlas
