// Screenshots: the frame just drawn, saved as PNG.
#pragma once

#include <string>

#include "draw/frame.h"

namespace rt {

// Saves the view-sized frame to `file`; on failure says why.
bool save_png(const Frame& frame, const std::string& file, std::string& error);

} // namespace rt
