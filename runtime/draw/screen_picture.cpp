// Finding what changed, tile by tile, and writing only that to the screen.
#include "draw/screen_picture.h"

#include <algorithm>
#include <cstring>

#include "base/band_pool.h"

namespace rt {
namespace {

constexpr int kTile = 16; // view pixels a side
constexpr int kTilesX = kViewW / kTile, kTilesY = kViewH / kTile;
static_assert(kViewW % kTile == 0 && kViewH % kTile == 0);

// Below this many screen pixels to write, waking the drawing threads costs more than it saves.
constexpr long long kPixelsForThreads = 300000;

const std::uint32_t* view_row(const Frame& f, int y) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(f.pixels) +
                                                  std::ptrdiff_t(y) * f.pitch);
}
std::uint32_t* screen_row(const ScreenPixels& s, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(s.pixels) + std::ptrdiff_t(y) * s.pitch);
}

void fill(const ScreenPixels& s, const Rect& r, std::uint32_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(screen_row(s, y) + r.x, r.w, colour);
}

} // namespace

bool ScreenPicture::differs(const std::uint32_t* now, int y, int x, int n) const {
    const std::uint32_t* was = from_screen_ ? screen_row(screen_, layout_.y + y) + layout_.x
                                            : shown_.data() + std::size_t(y) * kViewW;
    return std::memcmp(now + x, was + x, std::size_t(n) * 4) != 0;
}

void ScreenPicture::find_changes(const Frame& frame) {
    parts_.clear();
    bool tile[kTilesX];
    for (int ty = 0; ty < kTilesY; ++ty) {
        std::fill(tile, tile + kTilesX, false);
        bool any = false;
        for (int y = ty * kTile; y < (ty + 1) * kTile; ++y) {
            const std::uint32_t* now = view_row(frame, y);
            if (!differs(now, y, 0, kViewW)) continue; // most rows of most frames
            for (int tx = 0; tx < kTilesX; ++tx)
                if (!tile[tx] && differs(now, y, tx * kTile, kTile)) tile[tx] = any = true;
        }
        if (!any) continue;
        // Runs of changed tiles, a gap of one tile joined in (one part costs the display more than
        // a few pixels written again).
        for (int tx = 0; tx < kTilesX;) {
            if (!tile[tx]) {
                ++tx;
                continue;
            }
            int end = tx + 1;
            while (end < kTilesX && (tile[end] || (end + 1 < kTilesX && tile[end + 1]))) ++end;
            parts_.push_back({tx * kTile, ty * kTile, (end - tx) * kTile, kTile});
            tx = end;
        }
    }
}

Rect ScreenPicture::on_screen(const Rect& part) const {
    const ViewLayout& l = layout_;
    if (!l.smooth)
        return {l.x + part.x * l.whole, l.y + part.y * l.whole, part.w * l.whole, part.h * l.whole};
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    scaler_.reach(false, part.x, part.x + part.w, x0, x1);
    scaler_.reach(true, part.y, part.y + part.h, y0, y1);
    return {l.x + x0, l.y + y0, x1 - x0, y1 - y0};
}

void ScreenPicture::write(const Frame& frame, const ScreenPixels& screen, const Rect& part) {
    std::uint32_t* picture = screen_row(screen, layout_.y) + layout_.x;
    if (layout_.smooth) {
        const Rect r = on_screen(part);
        scaler_.scale_part(frame.pixels, frame.pitch, picture, screen.pitch, r.x - layout_.x, r.y - layout_.y,
                           r.x - layout_.x + r.w, r.y - layout_.y + r.h);
    } else {
        enlarge_whole(frame.pixels, frame.pitch, part.x, part.y, part.x + part.w, part.y + part.h, picture,
                      screen.pitch, layout_.whole);
    }
    if (!from_screen_)
        for (int y = part.y; y < part.y + part.h; ++y)
            std::memcpy(shown_.data() + std::size_t(y) * kViewW + part.x, view_row(frame, y) + part.x,
                        std::size_t(part.w) * 4);
}

void ScreenPicture::write_whole(const Frame& frame, const ScreenPixels& screen) {
    if (layout_.smooth) {
        // The sharp scale shares its runs of rows out among the drawing threads itself.
        scaler_.scale(frame.pixels, frame.pitch, kViewW, kViewH, screen_row(screen, layout_.y) + layout_.x,
                      screen.pitch, layout_.w, layout_.h, layout_.whole);
        for (int y = 0; y < kViewH; ++y)
            std::memcpy(shown_.data() + std::size_t(y) * kViewW, view_row(frame, y), kViewW * 4);
        return;
    }
    const int runs = int(std::clamp((long long)layout_.w * layout_.h / kPixelsForThreads, 1LL, 16LL));
    auto run = [&](int i) {
        const int y0 = kViewH * i / runs, y1 = kViewH * (i + 1) / runs;
        write(frame, screen, {0, y0, kViewW, y1 - y0});
    };
    if (runs == 1)
        run(0);
    else
        bands_run(runs, run, runs);
}

const std::vector<Rect>& ScreenPicture::show(const Frame& frame, const ScreenPixels& screen,
                                             const ViewLayout& layout, bool anew) {
    changed_.clear();
    if (!frame.pixels || !screen.pixels || layout.w <= 0 || layout.h <= 0) return changed_;
    if (layout != layout_ || screen.pixels != screen_.pixels || screen.pitch != screen_.pitch) anew = true;
    layout_ = layout, screen_ = screen;
    if (layout.smooth) scaler_.prepare(kViewW, kViewH, layout.w, layout.h, layout.whole);
    if (anew) {
        from_screen_ = !layout.smooth && layout.whole == 1;
        if (from_screen_)
            std::vector<std::uint32_t>().swap(shown_);
        else
            shown_.resize(std::size_t(kViewW) * kViewH);
        for (const Rect& bar : letterbox_bars(layout, screen.w, screen.h))
            if (bar.w > 0 && bar.h > 0) fill(screen, bar, 0xff000000u);
        write_whole(frame, screen);
        changed_.push_back({0, 0, screen.w, screen.h});
        return changed_;
    }
    // Everything is compared before anything is written: read back from the screen, the frame
    // shown last is what is there until then.
    find_changes(frame);
    long long pixels = 0;
    for (const Rect& p : parts_) {
        const Rect r = on_screen(p);
        pixels += (long long)r.w * r.h;
        // A part that lines up under the one before (the same columns, the next tiles down) joins it.
        if (!changed_.empty() && changed_.back().x == r.x && changed_.back().w == r.w &&
            changed_.back().y + changed_.back().h >= r.y) {
            Rect& last = changed_.back();
            last.h = std::max(last.y + last.h, r.y + r.h) - last.y;
        } else {
            changed_.push_back(r);
        }
    }
    if (pixels * 2 > (long long)layout.w * layout.h) {
        // Most of it changed: the whole picture in one go is cheaper than part by part.
        write_whole(frame, screen);
        changed_.assign(1, {layout.x, layout.y, layout.w, layout.h});
    } else if (layout.smooth || pixels < kPixelsForThreads || parts_.size() < 2) {
        // Smooth parts may share a row or column at their edges, so they are written in turn.
        for (const Rect& p : parts_) write(frame, screen, p);
    } else {
        // Parts of a whole multiple land on screen pixels of their own: threads may share them out.
        bands_run(int(parts_.size()), [&](int i) { write(frame, screen, parts_[std::size_t(i)]); });
    }
    return changed_;
}

} // namespace rt
