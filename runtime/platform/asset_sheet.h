// The contact sheet: every sprite on one picture, for looking the art over.
#pragma once

#include <string>

namespace rt {

// Draws every sprite with its frames, origin and mask onto one PNG.
bool render_asset_sheet(const std::string& file, std::string& error);

} // namespace rt
