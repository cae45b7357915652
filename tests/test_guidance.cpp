// Guidance in place, each assist on and off: the first day's prompts beside the stations (gone once
// done, naming the device in use and the player's own keys), the dusk banner and the arrow toward a
// plant being eaten, the dawn's line on the night, and the controls on the pause screen.
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/controls/bindings.h"
#include "game/enemies/enemy_kinds.h"
#include "game/farm/plants.h"
#include "game/flow/best_results.h"
#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/presentation/guidance.h"
#include "game/settings/assists.h"
#include "input/input.h"
#include "platform/userfiles.h"
#include "test_cues_fixture.h"

namespace {

// Copies the bytes through stream-buffer iterators, so spaces and line breaks survive. A file that
// cannot be opened gives an empty string, and a later search in it simply finds nothing.
std::string slurp_text(const std::string& path) {
    std::ifstream f(path);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The bindings are shared by the whole process, so they are set to their defaults on both sides of
// each test: one that rebinds Use or Jump neither inherits a changed key nor leaves one behind.
class GuidanceTest : public cuestest::CuesFixture {
  protected:
    void SetUp() override {
        CuesFixture::SetUp();
        bindings_set_all(bindings_default());
    }
    void TearDown() override {
        bindings_set_all(bindings_default());
        CuesFixture::TearDown();
    }
};

TEST_F(GuidanceTest, EachCueShowsWhereItBelongsOnlyWithItsAssist) {
    // Each scene is a change made to the farm before the steps run, and the box is where the
    // difference made by the assist has to lie.
    struct Case {
        const char* name;
        Assist assist;
        std::function<void(GuidanceTest&)> scene;
        int steps;
        // Left, top, right and bottom in room pixels, handed to expect_inside in that order.
        int l, t, r, b; // the box the cue must stay in
    } cases[] = {
        {"take a seed, right of the bin", Assist::FirstDayPrompts, [](GuidanceTest&) {}, 1, 132, 70, 300,
         100},
        {"plant, over the cell the seed would go in", Assist::FirstDayPrompts,
         [](GuidanceTest& t) {
             // Item 1 is the seed. With the pointer at x 560 the box from 490 to 630 is centred on
             // it, and its bottom at 290 keeps the prompt above the pointer's y of 300.
             t.farmer().heldItem = 1;
             rt::input_mouse_move(560, 300);
         },
         1, 490, 268, 630, 290},
        {"night falls", Assist::NightWarnings, [](GuidanceTest& t) { t.lc().timeTillNextPhase = 2; }, 30, 300,
         130, 660, 170},
        {"an arrow toward a plant being eaten", Assist::NightWarnings,
         [](GuidanceTest& t) {
             // The plant stands at x 48 while the box ends at 40, so the arrow has to lie between
             // the plant and the screen's left edge, at about the plant's height.
             auto* plant = t.make<obj_plant>(48, 304); // by the left edge
             t.lc().isDay = 0;
             t.make<obj_enemy_peon_planthunter>(300, 300)->target = plant->id;
             plant->invulnerable = 10;
         },
         1, 0, 270, 40, 310},
        {"the night's line at dawn", Assist::DawnSummary,
         [](GuidanceTest& t) {
             // Starting from night with two steps left, the phase turns to day well within the 30
             // steps. The dusk case above sets the time alone, because the farm starts by day.
             t.lc().isDay = 0, t.lc().timeTillNextPhase = 2;
             global.volumeSFX = 0;
         },
         30, 200, 130, 760, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is passed as a callback so that diff decides when to apply it. The step count
        // matters: the banners need the phase to change first, the prompts just one step.
        expect_inside(diff(
                          c.assist, [&] { c.scene(*this); }, c.steps),
                      c.l, c.t, c.r, c.b);
    }
}

TEST_F(GuidanceTest, APromptGoesOnceItsActionIsDoneAndShowsOnlyOnTheFirstDay) {
    start(room_farm);
    assist_set(Assist::FirstDayPrompts, true);
    // The prompt must be seen once here, or its absence further down would prove nothing.
    EXPECT_NE(drawn().find("take a seed"), std::string::npos);
    farmer().heldItem = 1; // the seed is taken
    rt::input_mouse_move(560, 300);
    std::string log = drawn();
    EXPECT_EQ(log.find("take a seed"), std::string::npos);
    // The space before and the line break after make this match a text ending in the word itself,
    // not a longer word that contains it.
    EXPECT_NE(log.find(" plant\n"), std::string::npos) << log;
    // Hand empty again on the same day, as at the start. The seed prompt stays away, so it goes by
    // what was done and not by what is held now.
    farmer().heldItem = 0;
    EXPECT_EQ(drawn().find("take a seed"), std::string::npos) << "done once is done";
    lc().dayNumber = 2;
    auto* plant = make<obj_plant>(496, 272);
    // Growth far enough along for the fruit to be picked. The same plant serves both days: nothing
    // on day 2, the prompt once the day is set back to 1, so it is the day that hides it.
    plant->plantGrowth = 100, plant->fruitGrowth = 90;
    EXPECT_EQ(drawn(3).find(" pick\n"), std::string::npos) << "the first day only";
    lc().dayNumber = 1;
    EXPECT_NE(drawn(3).find(" pick\n"), std::string::npos);
    farmer().heldItem = 3; // a fruit in hand (picked): where it sells
    log = drawn();
    EXPECT_NE(log.find(" sell\n"), std::string::npos);
    EXPECT_EQ(log.find(" pick\n"), std::string::npos);
}

TEST_F(GuidanceTest, PromptsNameTheDeviceInUseAndThePlayersOwnControls) {
    start(room_farm);
    assist_set(Assist::FirstDayPrompts, true);
    struct Case {
        const char* name;
        std::function<void()> use; // the device the player used last
        // Matched as part of the draw log: a text entry carries its position and words, a glyph
        // entry its sprite and frame.
        const char* shown;         // what the prompt shows for pick up / throw
    } cases[] = {
        {"the mouse's button", [] { rt::input_mouse_move(100, 100); }, "text 145 90 Right mouse"},
        {"the controller's trigger, as a glyph",
         [] { rt::input_pad_down(rt::pad_b), rt::input_pad_up(rt::pad_b); }, "sprite spr_pad_glyph 15 "},
        {"a key of the player's own",
         [] {
             // Use is bound to E but the key tapped is Q, so a press of another key is enough to
             // switch the prompt to the keyboard, while the label still comes from the binding.
             bindings_bind(Action::Use, rt::CaptureSide::Keyboard, rt::key_place('E'));
             rt::input_key_down('Q'), rt::input_key_up('Q');
         },
         "text 145 90 E\n"},
    };
    // The cases share one room and run in order, so each device has to take over from the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.use();
        const std::string log = drawn(2);
        EXPECT_NE(log.find(c.shown), std::string::npos) << log;
    }
    EXPECT_FALSE(rt::input_pad_used_last()) << "a key was the last";
}

TEST_F(GuidanceTest, TheTutorialIsDoneOnceEveryPromptWasFollowed) {
    // A run that may write the best results: the first day's five actions keep it done for good.
    rt::userfiles_set_writable(true);
    start(room_farm);
    EXPECT_FALSE(best_results().tutorialDone);
    auto& f = farmer();
    // Holding items 1, 2 and 3 covers three of the five actions. Each needs its own step, since
    // the held item is noticed while the world runs; planting and selling are reported by calls
    // instead.
    for (double held : {1.0, 2.0, 3.0}) {
        f.heldItem = held;
        step();
    }
    f.heldItem = 0;
    guidance_planted();
    step();
    EXPECT_FALSE(best_results().tutorialDone) << "not yet sold";
    guidance_sale(8);
    step();
    EXPECT_TRUE(best_results().tutorialDone);
    // Writing is switched off again before the checks, so later tests do not write to the player's
    // files.
    rt::userfiles_set_writable(false);
    assist_set(Assist::FirstDayPrompts, true);
    EXPECT_EQ(drawn().find("take a seed"), std::string::npos) << "no more prompts";
    const std::string file = rt::userfile_path(rt::UserDir::Data, "best.ini");
    EXPECT_NE(slurp_text(file).find("tutorial_done = yes"), std::string::npos);
    std::filesystem::remove(file); // the next test's player is new again
}

TEST_F(GuidanceTest, TheDawnsLineCountsTheNight) {
    struct Case {
        double night;
        int kills, lost;
        double cash;
        const char* text;
    } cases[] = {
        {1, 12, 3, 60, "Night 1 survived: 12 aliens, 3 plants lost, +$60"},
        {2, 1, 1, 13.5, "Night 2 survived: 1 alien, 1 plant lost, +$13.50"},
        {5, 0, 0, 0, "Night 5 survived: 0 aliens, no plants lost, +$0"},
    };
    // Sums without cents drop the decimals (60 gives +$60, 13.5 gives +$13.50), a count of one
    // takes the singular, and zero lost plants read "no plants" while zero kills read "0 aliens".
    for (const Case& c : cases) EXPECT_EQ(dawn_summary_text(c.night, c.kills, c.lost, c.cash), c.text);
    // Through a night: what the kills paid and the plants lost between dusk and dawn.
    start(room_farm);
    assist_set(Assist::DawnSummary, true);
    // Two steps left and three run, so night has begun before anything dies; the kill and the loss
    // then fall between dusk and dawn.
    lc().timeTillNextPhase = 2;
    steps(3);
    ASSERT_EQ(lc().isDay, 0);
    make<obj_enemy_peon>(600, 300)->hp = 0;
    make<obj_plant>(496, 272)->hp = 0;
    steps(2);
    lc().timeTillNextPhase = 2;
    EXPECT_NE(drawn(4).find("Night 1 survived: 1 alien, 1 plant lost, +$5"), std::string::npos);
}

TEST_F(GuidanceTest, ThePauseScreenListsTheControlsAsBoundWithTheAssist) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The pass before left the game paused, so the world is torn down and the room started
        // anew.
        rt::world_shutdown();
        start(room_farm);
        assist_set(Assist::PauseControls, on);
        bindings_bind(Action::Jump, rt::CaptureSide::Keyboard, rt::key_place('J'));
        press_key(rt::vk_escape);
        step();
        ASSERT_TRUE(rt::world_paused());
        const std::string log = drawn();
        // One comparison serves both passes: the entry must be there with the assist and missing
        // without it.
        EXPECT_EQ(log.find(" Jump\n") != std::string::npos, on);
        EXPECT_EQ(log.find(" J\n") != std::string::npos, on) << "as bound";
        // Space may appear in neither pass: without the assist there is no list, and with it Jump
        // reads J.
        EXPECT_EQ(log.find(" Space\n"), std::string::npos);
    }
}

} // namespace
