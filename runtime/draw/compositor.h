// The software compositor: blends images and flat colour onto a canvas of ARGB8888 words with the
// same arithmetic as SDL's software blitters (colour and alpha modulation, normal or additive
// blending, nearest-neighbour scaling and turning), so the picture is what it always was. (SDL's
// blitter for untinted, unfaded, unscaled images weighs by alpha / 256; here it is always / 255, so
// half-clear texels of such draws may come out up to two levels brighter or darker.)
#pragma once

#include <cstdint>

#include "draw/image.h"

namespace rt {

struct Canvas {
    std::uint32_t* px = nullptr;
    int w = 0, h = 0;
    int pitch = 0; // words a row
    std::uint32_t* row(int y) const { return px + std::ptrdiff_t(y) * pitch; }
};

// Colour and alpha modulation of what is drawn, and how it meets the canvas.
struct Paint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool add = false; // additive light instead of normal blending
    bool visible() const { return a != 0 && !(add && (r | g | b) == 0); }
};

// Where a source rectangle lands: a whole-pixel box, mirrored inside itself, then turned clockwise by
// `angle` degrees about (box x + cx, box y + cy).
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    double angle = 0;
    double cx = 0, cy = 0;
    bool flip_x = false, flip_y = false;
};

struct SrcRect {
    int x = 0, y = 0, w = 0, h = 0;
};

void comp_clear(const Canvas& c, std::uint32_t argb);
void comp_blit(const Canvas& c, const Image& img, SrcRect src, const Placement& at, Paint p);
// Flat colour (the paint's r, g, b at its alpha) over whole pixels; corners inclusive for lines.
void comp_fill_rect(const Canvas& c, int x, int y, int w, int h, Paint p);
void comp_line(const Canvas& c, int x1, int y1, int x2, int y2, Paint p);

// Drops every ready copy kept of images (when the images themselves go).
void comp_forget_images();
// Big draws may wait to be done together; this finishes them. Call before reading the canvas.
void comp_flush();
// Sets the band threads finishing every waiting draw and returns at once: the next comp_flush(),
// or anything else that reads or draws over the canvas, waits for them first.
void comp_submit();
// Returns once the draws last set finishing are done; those made since keep waiting.
void comp_finish_submitted();

} // namespace rt
