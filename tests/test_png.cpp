// PNG files through libpng: pictures of every PNG colour type and depth load as the compositor's
// ARGB words, the game's own encoding reads back to the same words, and broken files are refused
// with a reason.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/png.h"
#include "test_files.h"

namespace {

std::string temp(const std::string& name) { return scratch_file("na_png_", name); }

TEST(Png, EveryColourTypeAndDepthLoadsAsStraightAlphaArgb) {
    struct Case {
        const char* name;
        png_uint_32 format;              // the layout libpng writes the file from
        std::vector<std::uint8_t> bytes; // two pixels in that layout (for a palette, its two indices)
        std::vector<std::uint8_t> palette;
        std::vector<std::uint32_t> want;
    } cases[] = {
        {"rgba",
         PNG_FORMAT_RGBA,
         {0xd9, 0x57, 0x63, 0xff, 0xfb, 0xf2, 0x36, 0x80},
         {},
         {0xffd95763, 0x80fbf236}},
        {"rgba clear keeps its colour", PNG_FORMAT_RGBA, {1, 2, 3, 0, 0, 0, 0, 0}, {}, {0x00010203, 0}},
        {"rgb", PNG_FORMAT_RGB, {0x3f, 0x3f, 0x74, 0x22, 0x20, 0x34}, {}, {0xff3f3f74, 0xff222034}},
        {"grey", PNG_FORMAT_GRAY, {0x10, 0xf0}, {}, {0xff101010, 0xfff0f0f0}},
        {"grey and alpha", PNG_FORMAT_GA, {0x10, 0x40, 0xf0, 0xff}, {}, {0x40101010, 0xfff0f0f0}},
        {"palette with transparency",
         PNG_FORMAT_RGBA_COLORMAP,
         {1, 0},
         {0x6a, 0xbe, 0x30, 0xff, 0xcb, 0xdb, 0xfc, 0x20},
         {0x20cbdbfc, 0xff6abe30}},
        // 16 bits a channel, stored linear: full and empty channels come out exactly.
        {"16-bit",
         PNG_FORMAT_LINEAR_RGB_ALPHA,
         {0xff, 0xff, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0xff, 0xff},
         {},
         {0xffff00ff, 0xff000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = temp("kind.png");
        png_image out{};
        out.version = PNG_IMAGE_VERSION;
        out.width = 2, out.height = 1, out.format = c.format;
        out.colormap_entries = png_uint_32(c.palette.size() / 4);
        ASSERT_TRUE(png_image_write_to_file(&out, file.c_str(), 0, c.bytes.data(), 0,
                                            c.palette.empty() ? nullptr : c.palette.data()))
            << out.message;
        rt::Image img;
        std::string error;
        ASSERT_TRUE(rt::png_read(file, img, error)) << error;
        EXPECT_EQ(img.w, 2);
        EXPECT_EQ(img.h, 1);
        EXPECT_EQ(img.px, c.want);
    }
}

TEST(Png, TheGamesEncodingReadsBackWordForWord) {
    // Rows with a gap after them (a pitch wider than the picture), every channel and alpha in use.
    const int w = 37, h = 5, pitch_words = 40;
    std::vector<std::uint32_t> words(std::size_t(pitch_words) * h, 0xdeadbeef);
    std::vector<std::uint32_t> want;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = std::uint32_t(x * 7 + y) * 0x01030507u ^ std::uint32_t(y << 29);
            words[std::size_t(y) * pitch_words + std::size_t(x)] = p;
            want.push_back(p);
        }
    std::string png, error;
    ASSERT_TRUE(rt::png_encode(words.data(), w, h, pitch_words * 4, png, error)) << error;
    const std::string file = temp("round.png");
    std::ofstream(file, std::ios::binary) << png;
    rt::Image img;
    ASSERT_TRUE(rt::png_read(file, img, error)) << error;
    EXPECT_EQ(img.w, w);
    EXPECT_EQ(img.h, h);
    EXPECT_EQ(img.px, want);
    // Plain 8-bit RGBA: colour type 6 at depth 8 in the header.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(int(png[24]), 8);
    EXPECT_EQ(int(png[25]), 6);
}

TEST(Png, BrokenFilesAreRefusedWithAReason) {
    std::string good, error;
    const std::uint32_t px[4] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0};
    ASSERT_TRUE(rt::png_encode(px, 2, 2, 8, good, error));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a picture", "hello, this is text and not a picture at all"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"scribbled data", good.substr(0, 40) + std::string(good.size() - 40, '\x55')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = temp("broken.png");
        std::ofstream(file, std::ios::binary) << c.bytes;
        rt::Image img;
        img.w = 3;
        error.clear();
        EXPECT_FALSE(rt::png_read(file, img, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(img.w, 3) << "a failed read leaves the image as it was";
    }
    rt::Image img;
    EXPECT_FALSE(rt::png_read(temp("missing.png"), img, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
