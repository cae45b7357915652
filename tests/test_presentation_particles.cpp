// The particle manager's systems and types, clearing at room end, freeing with the room, and the
// follow light that lives exactly as long as its owner.
#include <gtest/gtest.h>

#include "base/ds.h"
#include "game/presentation/lights.h"
#include "game/presentation/particlemanager.h"
#include "game/world/par_gameobject.h"
#include "test_world_fixture.h"
#include "world/particles.h"
#include "world/particles_view.h"

namespace {

// Builds the particle manager and the follow light in a small test world and checks what they
// leave in the engine as steps and room changes go by. The manager publishes the ids of its
// systems and types in the globals, so a test must create one before it makes particles or calls
// born(). Systems, types and lists are counted by the engine for the whole process; the tests
// therefore compare with counts taken beforehand. The light is tied to its owner by instance id,
// and its tests look at it by id once it may be gone.
class ParticleManager : public worldtest::WorldTest {
  protected:
    obj_particlemanager* manager() {
        return rt::instance_create_layer<obj_particlemanager>(0, 0, global.layerControl);
    }
    // What a particle of `type` looks like at birth.
    rt::ParticleDraw born(int type) {
        // Clearing first leaves the new particle as the only one drawn, so d holds that one. If
        // nothing is drawn, d stays zeroed.
        rt::part_particles_clear(global.particles_over);
        rt::part_particles_create(global.particles_over, 100, 200, type, 1);
        rt::ParticleDraw d{};
        rt::particles_for_each_draw(global.particles_over, [&](const rt::ParticleDraw& p) { d = p; });
        return d;
    }
};

TEST_F(ParticleManager, ManagerBuildsTwoSystemsAtTheirDepthsAndFiveCloudTypes) {
    // These counts must be taken before the manager exists, or the growth of two and five would
    // not show.
    const int systems = rt::part_system_count(), types = rt::part_type_count();
    auto* m = manager();
    EXPECT_EQ(rt::part_system_count(), systems + 2);
    EXPECT_EQ(rt::part_type_count(), types + 5);
    EXPECT_EQ(rt::part_system_get_depth(global.particles_under), 10000);
    EXPECT_EQ(rt::part_system_get_depth(global.particles_over), -10000);
    EXPECT_EQ(rt::ds_list_size(m->dslParticleSystems), 2);
    // The manager's lists must hold the same ids as the globals; for the types, the first and the
    // last of the five are compared.
    EXPECT_EQ(rt::ds_list_find_value(m->dslParticleSystems, 0), global.particles_under);
    EXPECT_EQ(rt::ds_list_find_value(m->dslParticleTypes, 0), global.part_jumpSmoke);
    EXPECT_EQ(rt::ds_list_find_value(m->dslParticleTypes, 4), global.part_playerdeath2);

    struct Case {
        const char* name;
        int type;
        double scale;
        rt::Colour colour;
        double alpha;
        bool additive;
    };
    const Case cases[] = {{"jumpSmoke", global.part_jumpSmoke, 0.5, rt::c_olive, 0.5, false},
                          {"explosion1", global.part_explosion1, 1, rt::c_white, 1, true},
                          {"explosion2", global.part_explosion2, 1, rt::c_white, 1, true},
                          {"playerdeath1", global.part_playerdeath1, 1, rt::c_maroon, 1, false},
                          {"playerdeath2", global.part_playerdeath2, 1, rt::c_maroon, 1, false}};
    for (const auto& c : cases) {
        const auto d = born(c.type);
        EXPECT_EQ(d.shape, rt::pt_shape_cloud) << c.name;
        EXPECT_NEAR(d.xscale, c.scale, 1e-9) << c.name;
        EXPECT_NEAR(d.yscale, c.scale, 1e-9) << c.name;
        EXPECT_EQ(d.colour, c.colour) << c.name;
        EXPECT_NEAR(d.alpha, c.alpha, 1e-9) << c.name;
        EXPECT_EQ(d.additive, c.additive) << c.name;
    }
}

TEST_F(ParticleManager, BurstsLiveTheirTableLivesAndSmokeTheDefault) {
    manager();
    struct Case {
        const char* name;
        int type;
        int lifeMin, lifeMax;
    };
    const Case cases[] = {{"explosion1", global.part_explosion1, 20, 30},
                          {"explosion2", global.part_explosion2, 35, 45},
                          {"playerdeath1", global.part_playerdeath1, 20, 30},
                          {"playerdeath2", global.part_playerdeath2, 35, 45},
                          {"jumpSmoke", global.part_jumpSmoke, 100, 100}};
    for (const auto& c : cases) {
        // Particles of the type before must not be counted with this one's.
        rt::part_particles_clear(global.particles_over);
        rt::part_particles_create(global.particles_over, 400, 300, c.type, 20);
        // Runs lifeMin - 1 steps, 19 for explosion1, after which all 20 particles must still be
        // alive.
        for (int s = 1; s < c.lifeMin; ++s) step();
        EXPECT_EQ(rt::part_particles_count(global.particles_over), 20) << c.name;
        // Goes on to lifeMax steps in all: for explosion1 another 11, making 30. With equal
        // limits, as for the smoke, it is one step after 99, so the life must be exactly 100.
        for (int s = c.lifeMin; s <= c.lifeMax; ++s) step();
        EXPECT_EQ(rt::part_particles_count(global.particles_over), 0) << c.name;
    }
}

TEST_F(ParticleManager, RoomEndClearsLiveParticlesButKeepsSystemsAndTypes) {
    auto* m = manager();
    rt::part_particles_create(global.particles_over, 100, 100, global.part_explosion1, 5);
    rt::part_particles_create(global.particles_under, 100, 100, global.part_jumpSmoke, 3);
    // Called directly, with no room change, so that the clearing is seen apart from the freeing of
    // the systems.
    m->room_end();
    EXPECT_EQ(rt::part_particles_count(global.particles_over), 0);
    EXPECT_EQ(rt::part_particles_count(global.particles_under), 0);
    for (int t : {global.part_jumpSmoke, global.part_explosion1, global.part_explosion2,
                  global.part_playerdeath1, global.part_playerdeath2})
        EXPECT_TRUE(rt::part_type_exists(t));
    // The system and the type must still work after the clearing, not merely exist.
    rt::part_particles_create(global.particles_over, 100, 100, global.part_explosion2, 5);
    EXPECT_EQ(rt::part_particles_count(global.particles_over), 5);

    // With the flag off, the five particles just made must outlast the room's end.
    m->clearOnRoomChange = 0;
    m->room_end();
    EXPECT_EQ(rt::part_particles_count(global.particles_over), 5);
}

TEST_F(ParticleManager, EveryVisitToTheFarmFreesItsSystemsAndTypes) {
    auto farm = worldtest::farm_room();
    // The room itself places the manager, so each entry to the farm builds a new one; the other
    // room has none.
    farm.instances = {{"Control", obj_particlemanager::type, 0, 0, ""}};
    auto other = worldtest::farm_room();
    other.name = "room_test_other";
    // The fixture's world has to be gone before the baseline is counted, and the new rooms are set
    // before the next start.
    rt::world_shutdown();
    const int systems = rt::part_system_count(), types = rt::part_type_count(), lists = rt::ds_list_count();
    rt::rooms_set({farm, other});
    rt::world_start();
    for (int visit = 0; visit < 20; ++visit) {
        EXPECT_EQ(rt::part_system_count(), systems + 2);
        EXPECT_EQ(rt::part_type_count(), types + 5);
        // Leaves live particles in the system, so that it is not empty when the room ends.
        rt::part_particles_create(global.particles_over, 100, 100, global.part_explosion1, 5);
        // Rooms are numbered by their place in rooms_set: 0 is the farm, 1 the other. The step
        // after the request carries out the change.
        rt::room_goto(1);
        step();
        // The baseline stays the same for all twenty visits, so a system, type or list left behind
        // by any of them fails the check.
        EXPECT_EQ(rt::part_system_count(), systems);
        EXPECT_EQ(rt::part_type_count(), types);
        EXPECT_EQ(rt::ds_list_count(), lists);
        rt::room_goto(0);
        step();
    }
}

// Adds nothing to par_gameobject, so the movement the light follows is the base type's own.
struct t_owner : par_gameobject {
    NA_OBJECT(t_owner)
};

class FollowLight : public worldtest::WorldTest {
  protected:
    // The type has to be registered before make can create an instance of it.
    void register_test_types() override {
        rt::objects().add<t_owner>("t_owner", par_gameobject::type, spr_item_test);
    }
};

TEST_F(FollowLight, FollowsItsOwnerAndDiesTheStepAfterIt) {
    auto* owner = make<t_owner>(200, 200);
    // The light starts away from its owner, so reaching 200, 200 shows that it copied the
    // position. It is also made second, which the check after the push relies on.
    auto* light = make<obj_light_follow>(0, 0);
    const int lightId = light->id;
    light->owner = owner->id;
    step();
    EXPECT_EQ(light->x, 200);
    EXPECT_EQ(light->y, 200);
    // A push of 10 takes the owner from 200 to 210 within one step, and the light must show 210 in
    // that same step, not one later.
    owner->pushX = 10;
    step(); // the owner moves in its Step, the light copies it in its own (created later)
    EXPECT_EQ(light->x, 210);
    rt::instance_destroy(owner);
    // Destroying the owner does not touch the light at once; it goes in the next step, when its
    // owner can no longer be found.
    EXPECT_TRUE(rt::instance_exists(lightId));
    step();
    EXPECT_FALSE(rt::instance_exists(lightId));
}

TEST_F(FollowLight, WithoutAnOwnerItGoesInItsFirstStep) {
    // The owner is left as the light was created with it, and only the id is kept because the
    // instance is gone after the step.
    const int id = make<obj_light_follow>(50, 50)->id;
    EXPECT_TRUE(rt::instance_exists(id));
    step();
    EXPECT_FALSE(rt::instance_exists(id));
}

} // namespace
