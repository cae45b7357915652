// The game's two particle systems and five particle types: built at creation, live particles
// cleared at room end, everything freed at Clean Up.
#pragma once

#include "world/object.h"

struct obj_particlemanager : rt::Instance {
    NA_OBJECT(obj_particlemanager)
    double clearOnRoomChange = 1;         // above 0.5: live particles go at room end
    double particleOverlayDepth = -10000; // depth of particles_over, in front of the world
    double particleUnderlayDepth = 10000; // depth of particles_under, behind it
    int dslParticleSystems = -1;          // every system made here, in creation order
    int dslParticleTypes = -1;            // every type the init scripts made, in creation order

    void create() override;
    void room_end() override;
    void clean_up() override;
    void draw() override {}
    void visit(rt::VarSink& v) override;
};

// Each makes one global particle type and records it in the manager's dslParticleTypes.
void scr_part_init_test(rt::Instance& self); // part_jumpSmoke
void scr_part_init_explosion1(rt::Instance& self);
void scr_part_init_explosion2(rt::Instance& self);
void scr_part_init_playerdeath1(rt::Instance& self);
void scr_part_init_playerdeath2(rt::Instance& self);
// Removes the live particles of every manager's systems; systems and types stay.
void scr_particles_clear_all(rt::Instance& self);
