// Packing of the atlas tool: frames never overlap, stay inside pages of at most 2048 x 2048, spill
// onto further pages when one is full, and big pictures get a page of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The packer is a plain source file of the tool; compiling it in keeps it testable as a function.
#include "../tools/atlas/pack.cpp"

namespace {

atlas::SpriteDef make(const std::string& name, int w, int h, int frames) {
    atlas::SpriteDef d;
    d.name = name;
    d.w = w;
    d.h = h;
    for (int f = 0; f < frames; f++) d.frames.emplace_back(w, h, atlas::Rgba{uint8_t(f), 0, 0, 255});
    return d;
}

TEST(SpritePack, FramesSpillOverPagesWithoutOverlapping) {
    std::vector<atlas::SpriteDef> sprites;
    for (int i = 0; i < 40; i++)
        sprites.push_back(make("spr_" + std::to_string(i), 300 + i % 3, 290, 1 + i % 2));
    sprites.push_back(make("bg_big", 960, 512, 1));
    sprites.push_back(make("spr_tiny", 1, 1, 3));
    atlas::Atlas a = atlas::pack(sprites);
    ASSERT_EQ(a.pages.size(), a.page_files.size());
    EXPECT_GT(a.pages.size(), 3u); // 60 frames of about 300 x 290 cannot share one page
    struct Rect {
        int page, x, y, w, h;
    };
    std::vector<Rect> rects;
    for (size_t s = 0; s < sprites.size(); s++) {
        ASSERT_EQ(a.where[s].size(), sprites[s].frames.size());
        for (size_t f = 0; f < sprites[s].frames.size(); f++) {
            const atlas::Placed& p = a.where[s][f];
            ASSERT_LT(size_t(p.page), a.pages.size());
            const atlas::Image& page = a.pages[size_t(p.page)];
            EXPECT_LE(page.w, atlas::kMaxPage);
            EXPECT_LE(page.h, atlas::kMaxPage);
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x + sprites[s].w <= page.w && p.y + sprites[s].h <= page.h)
                << sprites[s].name << " frame " << f;
            // the frame's pixels were copied to where the manifest will say they are
            EXPECT_EQ(page.at(p.x, p.y), sprites[s].frames[f].at(0, 0)) << sprites[s].name;
            rects.push_back({p.page, p.x, p.y, sprites[s].w, sprites[s].h});
        }
    }
    for (size_t i = 0; i < rects.size(); i++)
        for (size_t j = i + 1; j < rects.size(); j++) {
            const Rect &r = rects[i], &q = rects[j];
            EXPECT_FALSE(r.page == q.page && r.x < q.x + q.w && q.x < r.x + r.w && r.y < q.y + q.h &&
                         q.y < r.y + r.h)
                << "frames " << i << " and " << j << " overlap";
        }
    const atlas::Placed& big = a.where[40][0];
    EXPECT_EQ(a.page_files[size_t(big.page)], "bg_big.png");
    EXPECT_EQ(a.pages[size_t(big.page)].w, 960);
    EXPECT_EQ(a.pages[size_t(big.page)].h, 512);
}

TEST(SpritePack, ManifestLinesListPagesThenSprites) {
    std::vector<atlas::SpriteDef> sprites = {make("spr_a", 4, 2, 2), make("bg_b", 960, 512, 1)};
    sprites[0].xo = 2;
    sprites[0].yo = 1;
    sprites[0].has_mask = true;
    sprites[0].mr = 3;
    sprites[0].mb = 1;
    sprites[0].fps = 2.5;
    atlas::Atlas a = atlas::pack(sprites);
    std::string text = atlas::manifest_text(sprites, a);
    // Each page with its size, so a page image swapped for another is refused at load.
    const std::string small = std::to_string(a.pages[1].w) + " " + std::to_string(a.pages[1].h);
    EXPECT_NE(text.find("page bg_b.png 960 512\npage sprites_0.png " + small + "\n"), std::string::npos)
        << text;
    const auto& f = a.where[0];
    std::string line = "sprite spr_a 4 2 2 1 0,0,3,1 2.5 2 1 " + std::to_string(f[0].x) + " " +
                       std::to_string(f[0].y) + " 1 " + std::to_string(f[1].x) + " " +
                       std::to_string(f[1].y) + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_NE(text.find("sprite bg_b 960 512 0 0 none 0 1 0 0 0\n"), std::string::npos) << text;
}

} // namespace
