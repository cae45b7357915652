// A fixture for the assists' cues in the real farm: the same scene drawn with one assist on and
// with it off, and the box where the two frames differ; the farmer, the level controller, new
// instances and the draw calls of a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/flow/levelcontroller.h"
#include "game/player/par_player.h"
#include "game/settings/assists.h"
#include "test_flow_fixture.h"

namespace cuestest {

class CuesFixture : public flowtest::GameTest {
  public: // the scenes of a table are written as lambdas taking the fixture
    par_player& farmer() { return *rt::first<par_player>(); }
    obj_levelcontroller& lc() { return *rt::first<obj_levelcontroller>(); }
    template <class T> T* make(double x, double y) {
        return static_cast<T*>(rt::instance_create_layer(x, y, global.layerInstance, T::type));
    }
    // The farm a little after its start with only `a` on (or every assist off), `scene` set up,
    // then `n` steps: the last frame's pixels.
    std::vector<uint32_t> frame(Assist a, bool on, const std::function<void()>& scene, int n) {
        rt::world_shutdown();
        rt::input_reset();
        start(room_farm);
        assists_designed_look();
        assist_set(a, on);
        steps(2);
        scene();
        steps(n);
        return pixels();
    }
    flowtest::Bounds diff(Assist a, const std::function<void()>& scene, int n) {
        const auto off = frame(a, false, scene, n);
        return flowtest::diff_bounds(off, frame(a, true, scene, n));
    }
    // The draw calls of one frame of the farm, after `n - 1` more steps.
    std::string drawn(int n = 1) {
        steps(n - 1);
        rt::draw_log_clear();
        rt::draw_log_enable(true);
        step();
        rt::draw_log_enable(false);
        return rt::draw_log();
    }
    // The cue of a table's case stays inside its box.
    static void expect_inside(const flowtest::Bounds& b, int l, int t, int r, int bottom) {
        ASSERT_GT(b.count, 0) << "the assist shows nothing";
        EXPECT_GE(b.l, l);
        EXPECT_GE(b.t, t);
        EXPECT_LE(b.r, r);
        EXPECT_LE(b.b, bottom);
    }

  protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas_open();
    }
};

} // namespace cuestest
