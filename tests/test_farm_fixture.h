// The farm in a test: the world fixture's 960 x 512 room with the catalogue holder, a plant grid,
// the sound effects loaded, and helpers to place the farmer and point and click at things.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/mixer.h"
#include "base/ds.h"
#include "game/farm/crates.h"
#include "game/farm/plants.h"
#include "game/farm/stations.h"
#include "game/flow/levelcontroller.h"
#include "game/flow/startup.h"
#include "game/player/par_player.h"
#include "test_world_fixture.h"

namespace farmtest {

class FarmTest : public worldtest::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The effects come before the music in the sound order; the music is not needed here.
        std::vector<std::string> effects(sound_names().begin(),
                                         sound_names().begin() + mus_alwaystheteasmade);
        std::string error;
        ASSERT_TRUE(rt::audio_load_sounds(std::string(NA_TEST_DATA_DIR) + "/sounds", effects, error))
            << error;
        rt::audio_open(false, "");
        data = rt::instance_create_layer<obj_data>(0, 0, rt::layer_get_id("Control"));
        // The catalogue holder resets the layer globals; the level controller would set them.
        global.layerInstance = rt::layer_get_id("Instances");
        global.layerControl = rt::layer_get_id("Control");
        global.plantGrid = rt::ds_grid_create(960 / 32, 512 / 32);
    }
    void TearDown() override {
        const int grid = global.plantGrid; // a level controller frees its own at shutdown
        WorldTest::TearDown();
        if (rt::ds_grid_exists(grid)) rt::ds_grid_destroy(grid);
        rt::audio_close();
    }

    par_player* farmer(double x = 480, double y = 300) { return make<par_player>(x, y); }
    void point(double x, double y) { rt::input_mouse_move(x, y); }
    // One step with a right click at the pointer.
    void right_click() {
        rt::input_mouse_down(rt::mb_right);
        step();
        rt::input_mouse_up(rt::mb_right);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // The level controller holds the cash and the day flag; it makes its own plant grid.
    obj_levelcontroller* controller(bool day = true, double money = 0) {
        rt::ds_grid_destroy(global.plantGrid);
        auto* lc = rt::instance_create_layer<obj_levelcontroller>(0, 0, global.layerControl);
        lc->isDay = day ? 1 : 0;
        lc->money = money;
        return lc;
    }
    double cell(double cx, double cy) { return rt::ds_grid_get(global.plantGrid, cx, cy); }
    bool alive(int id) { return rt::find(id) != nullptr; }

    obj_data* data = nullptr;
};

} // namespace farmtest
