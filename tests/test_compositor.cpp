// The compositor against SDL's own software renderer: scaled, mirrored and turned images, tinted and
// faded, blended normally and as added light, land on the very pixels SDL puts them on, however many
// draws wait together and however the frame is split into bands.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/compositor.h"
#include "draw/image.h"
#include "world/particles.h"
#include "world/particles_shapes.h"

namespace {

constexpr int kW = 320, kH = 240;
constexpr std::uint32_t kGround = 0xFF306090;

struct Turn {
    const char* what;
    rt::Placement at;
    rt::Paint paint;
    // SDL's blitter for untinted, unfaded, unscaled images weighs by alpha / 256 where every other
    // one (and the compositor, always) weighs by alpha / 255: half-clear texels come out up to two
    // levels apart there.
    int tolerance = 0;
};

// A soft cloud of the particles, whose ink reaches neither the corners nor all of its edges.
rt::Image cloud() {
    const auto rgba = rt::particle_shape_pixels(rt::pt_shape_cloud);
    return rt::image_from_rgba(rt::kParticleShapeSize, rt::kParticleShapeSize, rgba.data());
}

std::vector<std::uint32_t> by_sdl(const rt::Image& img, const std::vector<Turn>& turns) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(img.px.data()), img.w,
                                                          img.h, 32, img.w * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, src);
    SDL_SetRenderDrawColor(r, kGround >> 16 & 255, kGround >> 8 & 255, kGround & 255, 255);
    SDL_RenderClear(r);
    for (const Turn& t : turns) {
        SDL_SetTextureColorMod(tex, t.paint.r, t.paint.g, t.paint.b);
        SDL_SetTextureAlphaMod(tex, t.paint.a);
        SDL_SetTextureBlendMode(tex, t.paint.add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const SDL_FRect dst{float(t.at.x), float(t.at.y), float(t.at.w), float(t.at.h)};
        const SDL_FPoint centre{float(t.at.cx), float(t.at.cy)};
        const int flip = (t.at.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (t.at.flip_y ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(r, tex, nullptr, &dst, t.at.angle, &centre, SDL_RendererFlip(flip));
    }
    SDL_RenderFlush(r);
    std::vector<std::uint32_t> out(std::size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        std::memcpy(out.data() + std::size_t(y) * kW,
                    static_cast<const char*>(target->pixels) + y * target->pitch, kW * 4);
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(src);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return out;
}

// `one_by_one` finishes every draw before the next is made; otherwise all wait and go together.
std::vector<std::uint32_t> by_compositor(const rt::Image& img, const std::vector<Turn>& turns,
                                         bool one_by_one) {
    std::vector<std::uint32_t> px(std::size_t(kW) * kH);
    const rt::Canvas c{px.data(), kW, kH, kW};
    rt::comp_clear(c, kGround);
    for (const Turn& t : turns) {
        rt::comp_blit(c, img, {0, 0, img.w, img.h}, t.at, t.paint);
        if (one_by_one) rt::comp_flush();
    }
    rt::comp_flush();
    rt::comp_forget_images();
    return px;
}

// Pixels whose colour differs from the other picture's by more than `tolerance` in some channel.
long long differ(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                 int tolerance = 0) {
    long long n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int worst = 0;
        for (int k = 0; k < 24; k += 8)
            worst = std::max(worst, std::abs(int(a[i] >> k & 255) - int(b[i] >> k & 255)));
        n += worst > tolerance;
    }
    return n;
}

TEST(Compositor, TurnedScaledAndMirroredDrawsLandWhereSdlPutsThem) {
    const rt::Image img = cloud();
    const rt::Paint plain{}, lit{255, 0, 255, 200, true}, faded{255, 128, 64, 90, false};
    const std::vector<Turn> cases = {
        {"small, turned a little", {40, 30, 64, 64, 17, 32, 32}, plain, 2},
        {"big light, turned", {60, 10, 230, 230, 143.5, 115, 115}, lit},
        {"big light again, over the first", {20, 0, 300, 300, -61, 150, 150}, lit},
        {"mirrored both ways, off centre", {150, 60, 96, 160, 200, 20, 70, true, true}, faded},
        {"hanging off the top left", {-90, -120, 256, 256, 33, 128, 128}, lit},
        {"hanging off the bottom right", {200, 150, 256, 256, 301, 128, 128}, plain, 2},
        {"plain, straight", {10, 150, 64, 64, 0, 0, 0}, plain, 2},
        {"plain, scaled", {80, 150, 100, 80, 0, 0, 0}, plain},
        {"a quarter turn", {100, 100, 128, 64, 90, 64, 32}, faded},
        {"squashed and turned", {120, 40, 200, 40, 12, 100, 20}, lit},
        {"shrunk and turned, texels skipped", {250, 190, 37, 23, 71, 18, 11}, lit},
        {"big, faded, turned", {30, 20, 210, 190, 250, 105, 95}, faded},
    };
    std::vector<Turn> all;
    for (const Turn& t : cases) {
        const std::vector<Turn> one{t};
        EXPECT_EQ(differ(by_compositor(img, one, true), by_sdl(img, one), t.tolerance), 0) << t.what;
        all.push_back(t);
    }
    // All together, enough work to be split into bands across threads: exactly the pixels of the
    // same draws finished one by one.
    const auto together = by_compositor(img, all, false);
    EXPECT_EQ(differ(together, by_compositor(img, all, true)), 0);
    EXPECT_EQ(differ(together, by_sdl(img, all), 2), 0);
}

// Frames of many sprites in paints that come back within a frame and from frame to frame, over a
// sheet across the whole frame in a paint of its own, with flat colour and lines among them and now
// and then a sprite on another canvas: ready copies are made by whichever band thread first needs
// them while the others draw from the image itself, sprites are prepared on a thread of their own
// while more are asked for, and the frames come out exactly as when every draw is finished before
// the next.
TEST(Compositor, ManyDrawsInRecurringPaintsGiveThePixelsOfDrawsDoneOneByOne) {
    const rt::Image img = cloud();
    std::vector<std::uint32_t> texels(128 * 128);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint32_t(i * 2654435761u) | 0x30u;
    const rt::Image sheet = rt::image_from_rgba(128, 128, texels.data());
    std::vector<std::uint32_t> together(std::size_t(kW) * kH), alone(together.size());
    const rt::Canvas a{together.data(), kW, kH, kW}, b{alone.data(), kW, kH, kW};
    std::vector<std::uint32_t> side_together(64 * 48), side_alone(side_together.size());
    const rt::Canvas side_a{side_together.data(), 64, 48, 64}, side_b{side_alone.data(), 64, 48, 64};
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<Turn> draws;
        for (int i = 0; i < 1500; ++i) {
            const int size = 40 + i * 37 % 90, k = (i + frame * 7) % 23;
            const rt::Paint paint{std::uint8_t(255 - k * 9), std::uint8_t(120 + k * 5), 255,
                                  std::uint8_t(60 + k * 8), k % 3 != 0};
            draws.push_back({"",
                             {i * 53 % (kW + 40) - 40, i * 29 % (kH + 40) - 40, size, size,
                              double(i % 4 == 0 ? 0 : i * 7 % 360), size / 2.0, size / 2.0},
                             paint});
        }
        const rt::Placement across{-40, -60, kW + 80, kH + 120, 5.0 + frame, kW / 2.0, kH / 2.0};
        const rt::Paint sheet_paint{200, std::uint8_t(100 + frame), 50, 180, false};
        auto draw = [&](const rt::Canvas& c, const rt::Canvas& side, bool one_by_one) {
            rt::comp_clear(c, kGround);
            rt::comp_clear(side, 0);
            rt::comp_blit(c, sheet, {0, 0, 128, 128}, across, sheet_paint);
            for (std::size_t i = 0; i < draws.size(); ++i) {
                const Turn& t = draws[i];
                rt::comp_blit(c, img, {0, 0, img.w, img.h}, t.at, t.paint);
                if (i % 150 == 149) rt::comp_fill_rect(c, int(i % kW), int(i % kH), 40, 12, t.paint);
                if (i % 211 == 210) rt::comp_line(c, 0, int(i % kH), kW - 1, int(i * 7 % kH), t.paint);
                if (i % 300 == 299)
                    rt::comp_blit(side, img, {0, 0, img.w, img.h}, {-8, -8, 80, 60, 30, 40, 30}, t.paint);
                if (one_by_one) rt::comp_flush();
            }
            rt::comp_flush();
        };
        draw(a, side_a, false);
        draw(b, side_b, true);
        EXPECT_EQ(differ(together, alone), 0) << "frame " << frame;
        EXPECT_EQ(differ(side_together, side_alone), 0) << "frame " << frame;
    }
    rt::comp_forget_images();
}

// Frames handed to the band threads to finish while the next frame's draws are made (as the game's
// loop does): nothing the next frame prepares may touch what the band threads are still reading.
// Each frame draws over the last without clearing, so every frame shows in the end: a ground that
// hides what was drawn before it (three times a frame, so the rooms draws are kept in come round
// while a frame is being finished), sprites in paints never seen before (texels made ready for one
// frame alone) and in paints that come back, a big sheet whose tint moves every frame, a clear with
// draws waiting, and draws on a second canvas.
TEST(Compositor, FramesFinishedWhileTheNextIsDrawnGiveThePixelsOfDrawsDoneOneByOne) {
    const rt::Image img = cloud();
    std::vector<std::uint32_t> texels(std::size_t(kW) * kH);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = std::uint32_t(i * 2654435761u) | 0x40u;
    const rt::Image sheet = rt::image_from_rgba(kW, kH, texels.data());
    for (std::uint32_t& t : texels) t |= 0xFF000000u;
    const rt::Image ground = rt::image_from_rgba(kW, kH, texels.data());
    std::vector<std::uint32_t> together(std::size_t(kW) * kH), alone(together.size());
    std::vector<std::uint32_t> side_together(std::size_t(kW) * kH), side_alone(side_together.size());
    auto frames = [&](std::vector<std::uint32_t>& px, std::vector<std::uint32_t>& side_px, bool one_by_one) {
        const rt::Canvas c{px.data(), kW, kH, kW}, side{side_px.data(), kW, kH, kW};
        auto done = [&] {
            if (one_by_one) rt::comp_flush();
        };
        rt::comp_clear(c, kGround), rt::comp_clear(side, 0);
        for (int frame = 0; frame < 6; ++frame) {
            for (int part = 0; part < 3; ++part) {
                if (frame > 0) rt::comp_blit(c, ground, {0, 0, kW, kH}, {0, 0, kW, kH}, rt::Paint{}), done();
                for (int i = 0; i < 900; ++i) {
                    const int k = (i + frame * 5 + part) % 17, size = 30 + i * 41 % 150;
                    // Every tenth sprite is in a paint of its own, drawn big: texels for this frame alone.
                    const bool fresh = i % 10 == 0;
                    const rt::Paint paint{std::uint8_t(fresh ? frame * 40 + part : 255 - k * 11),
                                          std::uint8_t(fresh ? i : 100 + k * 7), 255,
                                          std::uint8_t(70 + k * 9), k % 4 == 0};
                    const rt::Placement at{i * 61 % (kW + 60) - 60,
                                           i * 23 % (kH + 60) - 60,
                                           fresh ? 200 : size,
                                           fresh ? 180 : size,
                                           double(i % 3 == 0 ? 0 : (i * 13 + frame) % 360),
                                           size / 2.0,
                                           size / 2.0};
                    rt::comp_blit(c, img, {0, 0, img.w, img.h}, at, paint), done();
                    // Once, a clear with draws waiting, while the frame before is being finished.
                    if (frame == 4 && part == 0 && i == 20) rt::comp_clear(c, 0xFF203040u), done();
                }
                const rt::Paint tint{std::uint8_t(150 + frame * 9), 90, std::uint8_t(200 - part), 120, false};
                rt::comp_blit(c, sheet, {0, 0, kW, kH}, {0, 0, kW, kH}, tint), done();
            }
            if (frame % 2 == 1) {
                rt::comp_blit(side, img, {0, 0, img.w, img.h}, {10, 10, 200, 150, 20, 100, 75}, rt::Paint{}),
                    done();
                rt::comp_clear(side, 0xFF102030u), done();
                rt::comp_blit(side, img, {0, 0, img.w, img.h}, {40, 0, 180, 200, 0, 0, 0}, rt::Paint{}),
                    done();
                for (int i = 0; i < 40; ++i) {
                    const rt::Paint fresh{std::uint8_t(frame * 30), std::uint8_t(i * 5), 200, 160,
                                          i % 2 == 0};
                    const rt::Placement at{i * 7, i * 5 % kH - 40, 220, 200, double(i * 17 % 360), 110, 100};
                    rt::comp_blit(side, img, {0, 0, img.w, img.h}, at, fresh), done();
                }
            }
            // The frame ends: it is finished on the band threads while the next one is made.
            rt::comp_submit();
        }
        rt::comp_flush();
    };
    frames(together, side_together, false);
    frames(alone, side_alone, true);
    EXPECT_EQ(differ(together, alone), 0);
    EXPECT_EQ(differ(side_together, side_alone), 0);
    rt::comp_forget_images();
}

} // namespace
