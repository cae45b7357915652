// The picture generators, one function per kind of picture, each painting from its parameters.
#pragma once

#include "paint.h"

namespace atlas {

inline const Rgba kOutline{0x22, 0x20, 0x34, 255};

Image nightfilter(const Params& p, int w, int h);
Image letter(const Params& p, int w, int h);
Image farm(const Params& p, int w, int h);
Image landscape(const Params& p, int w, int h);
Image desk(const Params& p, int w, int h);
Image parchment(const Params& p, int w, int h);

} // namespace atlas
