// The particle manager: two systems bracketing the world and the five types the game emits.
#include "game/presentation/particlemanager.h"

#include "base/ds.h"
#include "game/flow/globals.h"
#include "world/particles.h"
#include "world/world.h"

namespace {

// Gives every type its cloud shape and records it in the manager's list, which is what clean_up
// walks to destroy it. The cast is unchecked, so `self` must be an obj_particlemanager whose
// dslParticleTypes already exists.
int new_type(rt::Instance& self) {
    const int t = rt::part_type_create();
    rt::ds_list_add(static_cast<obj_particlemanager&>(self).dslParticleTypes, t);
    rt::part_type_shape(t, rt::pt_shape_cloud);
    return t;
}

// The four bursts share everything but growth, speed, colours, blend and life.
int burst_type(rt::Instance& self, double sizeIncr, double speed, int c1, int c2, int c3, bool additive,
               double lifeMin, double lifeMax) {
    // Particles start at a tenth of the size and grow by sizeIncr a step, all times the scale of
    // 10: with 0.02 over 30 steps, 0.1 + 0.6 = 0.7, so about 7 times the cloud's own size.
    const int t = new_type(self);
    rt::part_type_size(t, 0.1, 0.1, sizeIncr, 0);
    rt::part_type_scale(t, 10, 10);
    rt::part_type_colour3(t, c1, c2, c3);
    // Opaque through the first half of the life, then fading to nothing, so a particle doesn't
    // vanish abruptly when its life ends.
    rt::part_type_alpha3(t, 1, 1, 0);
    rt::part_type_speed(t, speed, speed, 0, 0);
    rt::part_type_direction(t, 0, 359, 0, 0);
    rt::part_type_orientation(t, 0, 360, 0, 0, true);
    if (additive) rt::part_type_blend(t, true);
    rt::part_type_life(t, lifeMin, lifeMax);
    return t;
}

} // namespace

// Sets its look directly instead of through burst_type: half the scale, a single colour, and no
// speed or direction.
void scr_part_init_test(rt::Instance& self) {
    const int t = new_type(self);
    global.part_jumpSmoke = t;
    rt::part_type_size(t, 0.1, 0.1, 0.001, 0);
    rt::part_type_scale(t, 5, 5);
    rt::part_type_colour1(t, rt::c_olive);
    rt::part_type_alpha3(t, 0.5, 1, 0);
}

void scr_part_init_explosion1(rt::Instance& self) {
    global.part_explosion1 = burst_type(self, 0.02, 1, rt::c_white, rt::c_fuchsia, rt::c_red, true, 20, 30);
}

// The slower, longer partner of the first explosion: 0.1 + 0.005 * 45 = 0.325, so it ends at about
// 3 times the cloud's size.
void scr_part_init_explosion2(rt::Instance& self) {
    global.part_explosion2 =
        burst_type(self, 0.005, 0.5, rt::c_white, rt::c_purple, rt::c_green, true, 35, 45);
}

void scr_part_init_playerdeath1(rt::Instance& self) {
    global.part_playerdeath1 =
        burst_type(self, 0.02, 1, rt::c_maroon, rt::c_maroon, rt::c_red, false, 20, 30);
}

void scr_part_init_playerdeath2(rt::Instance& self) {
    global.part_playerdeath2 =
        burst_type(self, 0.005, 0.5, rt::c_maroon, rt::c_maroon, rt::c_red, false, 35, 45);
}

// Removes the live particles only; the systems and types stay, so the ids in `global` can still be
// used afterwards.
void scr_particles_clear_all(rt::Instance&) {
    rt::with<obj_particlemanager>([](obj_particlemanager& m) {
        for (int i = 0; i < rt::ds_list_size(m.dslParticleSystems); ++i)
            rt::part_particles_clear(int(rt::ds_list_find_value(m.dslParticleSystems, i)));
    });
}

// Both lists must exist before anything is added to them, so they come ahead of the systems and
// the scr_part_init calls, which append through new_type.
void obj_particlemanager::create() {
    clearOnRoomChange = 1;
    particleOverlayDepth = -10000;
    // A larger depth draws earlier, so this system lies behind the world and the one at -10000 in
    // front.
    particleUnderlayDepth = 10000;
    dslParticleSystems = rt::ds_list_create();
    dslParticleTypes = rt::ds_list_create();
    global.particles_under = rt::part_system_create();
    rt::ds_list_add(dslParticleSystems, global.particles_under);
    rt::part_system_depth(global.particles_under, particleUnderlayDepth);
    global.particles_over = rt::part_system_create();
    rt::ds_list_add(dslParticleSystems, global.particles_over);
    rt::part_system_depth(global.particles_over, particleOverlayDepth);
    scr_part_init_test(*this);
    scr_part_init_explosion1(*this);
    scr_part_init_explosion2(*this);
    scr_part_init_playerdeath1(*this);
    scr_part_init_playerdeath2(*this);
}

void obj_particlemanager::room_end() {
    if (clearOnRoomChange > 0.5) scr_particles_clear_all(*this);
}

// The lists hold the ids to destroy, so their contents go first and the lists after.
void obj_particlemanager::clean_up() {
    for (int i = 0; i < rt::ds_list_size(dslParticleSystems); ++i)
        rt::part_system_destroy(int(rt::ds_list_find_value(dslParticleSystems, i)));
    rt::ds_list_destroy(dslParticleSystems);
    for (int i = 0; i < rt::ds_list_size(dslParticleTypes); ++i)
        rt::part_type_destroy(int(rt::ds_list_find_value(dslParticleTypes, i)));
    rt::ds_list_destroy(dslParticleTypes);
    dslParticleSystems = -1;
    dslParticleTypes = -1;
}

void obj_particlemanager::visit(rt::VarSink& v) {
    v("clearOnRoomChange", clearOnRoomChange);
    v("particleOverlayDepth", particleOverlayDepth);
    v("particleUnderlayDepth", particleUnderlayDepth);
    v("dslParticleSystems", dslParticleSystems);
    v("dslParticleTypes", dslParticleTypes);
}
