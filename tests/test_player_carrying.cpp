// What the farmer's right click does with what the pointer is on: take within reach, highlight at
// any distance, the fruit first, and a throw otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/farm/stations.h"
#include "test_player_fixture.h"

using namespace playertest;

namespace {

class PlayerCarrying : public PlayerTest {};

struct ClickCase {
    std::string name;
    double boxDistance; // seed box this far right of the farmer's feet; 0 for none
    bool fruitOnTop;    // a fruit lying on the pointer too
    double heldBefore;
    double wantHeld;     // after the click
    double wantEquipped; // slot in hand after the click
    bool wantSelected;   // the seed box is highlighted
};

TEST_F(PlayerCarrying, RightClickTakesWhatIsInReachAndThrowsOtherwise) {
    const std::vector<ClickCase> cases = {
        {"nothing there, empty hands", 0, false, 0, 0, 2, false},
        {"seed box in reach", 40, false, 0, 1, 0, true},
        {"seed box just out of reach", 75, false, 0, 0, 2, true},
        {"fruit lying on the seed box", 40, true, 0, 3, 0, true},
        {"full hands throw instead", 40, false, 2, 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = farmer(400, 300);
        p->heldItem = c.heldBefore;
        p->heldItemSprite = c.heldBefore > 0 ? spr_waterbucket : rt::noone;
        obj_seedbox* box = c.boxDistance > 0 ? make<obj_seedbox>(400 + c.boxDistance, 300) : nullptr;
        int fruit = rt::noone;
        if (c.fruitOnTop) {
            auto* f = make<obj_item_fruit>(400 + c.boxDistance, 300);
            f->value = 0.5;
            fruit = f->id;
        }
        rt::input_mouse_move(400 + c.boxDistance, 295);
        rt::input_mouse_down(rt::mb_right);
        rt::world_step(); // no drawing, so the highlight is still set
        rt::input_mouse_up(rt::mb_right);
        EXPECT_DOUBLE_EQ(p->heldItem, c.wantHeld);
        EXPECT_DOUBLE_EQ(p->gunEquipped, c.wantEquipped);
        EXPECT_DOUBLE_EQ(p->gunEquippedLast, 2);
        if (box && !c.fruitOnTop) { EXPECT_EQ(box->selected > 0.5, c.wantSelected); }
        if (c.fruitOnTop) {
            EXPECT_EQ(rt::find(fruit), nullptr); // taken, not the box under it
            EXPECT_DOUBLE_EQ(p->heldItemValue, 0.5);
        }
        if (c.heldBefore > 0) {
            EXPECT_EQ(rt::instance_number(obj_item_water::type), 1); // thrown as a puddle
        }
        rt::world_draw();
        rt::world_finish_step();
        rt::with(rt::all, [](rt::Instance& i) { rt::instance_destroy(&i); });
        step();
    }
}

} // namespace
