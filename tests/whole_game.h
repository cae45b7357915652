// The whole game loaded in-process for a suite of tests: its data from the build, no sound device.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio/mixer.h"
#include "game/game.h"
#include "platform/engine.h"

// Call from SetUpTestSuite (the engine registers the game's objects once per process).
inline void load_whole_game() {
    static rt::GameDef game = nightacre_game();
    std::string err;
    rt::audio_open(false, "");
    ASSERT_TRUE(rt::engine_load(game, NA_TEST_DATA_DIR, err)) << err;
}
