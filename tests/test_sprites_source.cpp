// The sprite source parser of the atlas tool: what a good source yields, and that every fault is
// refused with a message naming the sprite, the file and the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

// The parser is a plain source file of the tool; compiling it in keeps it testable as a function.
#include "../tools/atlas/source.cpp"

namespace {

const char* kLegend = "colour o #222034\ncolour r #d95763\ncolour S #222034 128\n";

// Nothing here opens `file`; the name is handed on for the parser's messages. A SourceError is not
// caught, so a test that calls this directly fails when a source it takes for good is refused.
atlas::SourceSet parse(const std::string& text, const std::string& file = "assets/sprites/test.txt") {
    atlas::SourceSet set;
    atlas::parse_source(kLegend + text, file, set);
    return set;
}

// An empty result means the source was accepted. No expected message is empty, so searching for
// one in that result fails the case.
std::string fault(const std::string& text) {
    try {
        parse(text);
    } catch (const atlas::SourceError& e) { return e.what(); }
    return "";
}

TEST(SpriteSource, GridsCopiesAndCompositionsMakeFrames) {
    // Frame 2 is composed in order: mirroring frame 0 turns its top row `o.S` into `S.o`, then the
    // dot drawn at 1 0 makes it `Sro`. Frame 3 is the dot alone, at 2 1.
    auto set = parse("part dot 1 1\nr\n"
                     "sprite spr_x 3 2\norigin 1 1\nmask rel -1 1 -1 0\nframes 4\nfps 2.5\n"
                     "frame\no.S\n.r.\n"
                     "frame copy 0\n"
                     "frame use @0 0 0 flip use dot 1 0\n"
                     "frame use dot 2 1\n");
    // The ASSERT stops the test here, since indexing an empty vector below would be undefined.
    ASSERT_EQ(set.sprites.size(), 1u);
    const auto& s = set.sprites[0];
    EXPECT_EQ(s.w, 3);
    EXPECT_EQ(s.h, 2);
    // `mask rel` gives left, right, top, bottom as offsets from the origin, while this list runs
    // left, top, right, bottom. With origin 1 1, `-1 1 -1 0` becomes left 0, right 2, top 0,
    // bottom 1. Edges are inclusive, so this covers the whole 3 x 2 image.
    EXPECT_EQ(std::vector({s.ml, s.mt, s.mr, s.mb}), std::vector({0, 0, 2, 1}));
    EXPECT_DOUBLE_EQ(s.fps, 2.5);
    ASSERT_EQ(s.frames.size(), 4u);
    EXPECT_EQ(s.frames[0].at(0, 0), (atlas::Rgba{0x22, 0x20, 0x34, 255}));
    EXPECT_EQ(s.frames[0].at(2, 0).a, 128);
    EXPECT_EQ(s.frames[0].at(1, 0).a, 0);
    EXPECT_TRUE(s.frames[1].px == s.frames[0].px);
    // mirrored: the outline pixel moves to the right, the half shadow to the left, the dot on top
    EXPECT_EQ(s.frames[2].at(2, 0).r, 0x22);
    EXPECT_EQ(s.frames[2].at(0, 0).a, 128);
    EXPECT_EQ(s.frames[2].at(1, 0).r, 0xd9);
    EXPECT_EQ(s.frames[3].at(2, 1).r, 0xd9);
    // A pixel that no `use` covers stays transparent; nothing carries over from the frames before.
    EXPECT_EQ(s.frames[3].at(0, 0).a, 0);
}

TEST(SpriteSource, MaskForms) {
    struct Case {
        const char* mask;
        std::vector<int> box; // empty: no mask
    } cases[] = {
        {"none", {}}, {"box", {0, 0, 3, 4}}, {"1 2 3 4", {1, 2, 3, 4}}, {"rel -2 1 -4 -1", {0, 0, 3, 3}}};
    for (const auto& c : cases) {
        // Every pixel is transparent, yet `box` must still yield 0 0 3 4: the mask follows from
        // the statement and the 4 x 5 size, not from what is drawn.
        auto set = parse(std::string("sprite spr_m 4 5\norigin 2 4\nmask ") + c.mask +
                         "\nframes 1\nfps 0\nframe\n....\n....\n....\n....\n....\n");
        const auto& s = set.sprites[0];
        EXPECT_EQ(s.has_mask, !c.box.empty()) << c.mask;
        if (s.has_mask) { EXPECT_EQ(std::vector({s.ml, s.mt, s.mr, s.mb}), c.box) << c.mask; }
    }
}

TEST(SpriteSource, FaultsNameTheSpriteFileAndLine) {
    const std::string head =
        "sprite spr_crate 3 2\norigin 1 1\nmask box\nframes 1\nfps 0\n"; // lines 4-8 after the legend
    struct Case {
        std::string text, expected;
    } cases[] = {
        {head + "frame\nooo\noo\n",
         "sprite `spr_crate`: frame 0 row 1 has 2 pixels, expected 3 in assets/sprites/test.txt:11"},
        {head + "frame\nooo\nozo\n",
         "sprite `spr_crate`: frame 0 row 1 column 1: character 'z' is not in the colour legend in "
         "assets/sprites/test.txt:11"},
        {head + "frame\nooo\n",
         "sprite `spr_crate`: frame 0 ends after 1 of 2 rows in assets/sprites/test.txt:9"},
        {head, "sprite `spr_crate`: declares 1 frames but defines 0 in assets/sprites/test.txt:8"},
        {"sprite spr_crate 3 2\nmask box\nframes 1\nfps 0\nframe\nooo\nooo\n",
         "sprite `spr_crate`: no `origin` given"},
        {"sprite spr_crate 3 2\norigin 1 1\nframes 1\nfps 0\nframe\nooo\nooo\n",
         "sprite `spr_crate`: no `mask` given"},
        {"sprite spr_crate 3 2\norigin 1 1\nmask box\nframes 1\nframe\nooo\nooo\n",
         "sprite `spr_crate`: no `fps` given"},
        {"sprite spr_crate 3 2\norigin 1 1\nmask 0 0 3 1\n",
         "is empty or outside the 3x2 image in assets/sprites/test.txt:6"},
        {"sprite spr_crate 3 2\norigin 1 1\nmask rel -2 1 0 0\n", "outside the 3x2 image"},
        {"sprite spr_crate 3 2\nmask rel 0 1 0 0\n",
         "`mask rel` needs the origin first in assets/sprites/test.txt:5"},
        {head + "frame copy 0\n",
         "frame 0 copies frame 0, which is not defined yet in assets/sprites/test.txt:9"},
        {head + "frame use legs 0 0\n", "frame 0 uses part `legs`, which is not defined yet"},
        {head + "frame\nooo\nooo\nframe\n", "more frames than the 1 declared in assets/sprites/test.txt:12"},
        {"colour q #123456\n", "colour #123456 is not in the DB32 palette in assets/sprites/test.txt:4"},
        {"colour o #d95763\n", "character 'o' already names another colour"},
        {"origin 1 1\n", "`origin` outside a sprite in assets/sprites/test.txt:4"},
        {"sprite spr_crate 3 x\n", "`x` is not a whole number"},
        {"sprite spr_crate 3 2\nwobble 1\n",
         "sprite `spr_crate`: unknown statement `wobble` in assets/sprites/test.txt:5"},
        {head + "frame\nooo\nooo\nsprite spr_crate 1 1\n",
         "sprite `spr_crate` is already defined in assets/sprites/test.txt:4"},
        {head + "frame\nooo\nooo\nparam seed 1\n", "`param` belongs to pictures"},
    };
    for (const auto& c : cases) {
        std::string got = fault(c.text);
        // A substring is enough, so cases that leave out the file and line check just the wording.
        EXPECT_NE(got.find(c.expected), std::string::npos) << "source:\n" << c.text << "\ngot: " << got;
    }
}

TEST(SpriteSource, CommentsAndColoursShareTheHashSign) {
    // In `#6abe30 # grass` the first hash starts the colour and the second a comment. No alpha is
    // given, so 255 is expected.
    auto set = parse(
        "# a comment line\ncolour g #6abe30 # grass\nsprite spr_c 1 1 # trailing\norigin 0 0\nmask none\n"
        "frames 1\nfps 0\nframe\ng\n");
    EXPECT_EQ(set.sprites.at(0).frames.at(0).at(0, 0), (atlas::Rgba{0x6a, 0xbe, 0x30, 255}));
}

TEST(SpriteSource, ReadsTheGamesSpriteListThroughLineBreaks) {
    // The backslash and line break may even fall between the bracket and the name, as before
    // `spr_b`. The list ends with its own macro, so `snd_x` must not appear, and the names keep
    // their order.
    auto names =
        atlas::read_sprite_names("#define NA_SPRITES(X) X(spr_a) X(   \\\n    spr_b) X(bg_c) \\\n  X(spr_d)\n"
                                 "#define NA_SOUNDS(X) X(snd_x)\n");
    EXPECT_EQ(names, (std::vector<std::string>{"spr_a", "spr_b", "bg_c", "spr_d"}));
}

// The tool itself refuses a bad source loudly and fails the build step.
TEST(SpriteSource, ToolExitsWithTheFaultOnABadFile) {
#ifndef NA_ATLAS_BINARY
    GTEST_SKIP() << "this build copies another build's data and builds no tools";
#else
    // The process id keeps test runs going on at the same time from writing the same file.
    std::string path = testing::TempDir() + "na_bad_sprite_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path)
        << "colour o #222034\nsprite spr_crate 2 1\norigin 0 0\nmask box\nframes 1\nfps 0\nframe\no\n";
    std::string tool = NA_ATLAS_BINARY;
    // popen() reads standard output alone, so errors are redirected into it.
    std::string cmd = tool + " --check " + path + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    // pclose() waits for the tool and returns its wait status, which is zero only after a normal
    // exit with code 0.
    int rc = pclose(p);
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("sprite `spr_crate`: frame 0 row 0 has 1 pixels, expected 2 in " + path + ":8"),
              std::string::npos)
        << out;
#endif
}

} // namespace
