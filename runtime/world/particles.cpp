// Particle systems and types. Particles are plain structs in one array per system, kept oldest first;
// a step ages, moves and recolours them in one pass and drops the dead without disturbing the order.
#include "world/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/core.h"
#include "base/maths.h"
#include "base/rounded_maths.h"
#include "draw/draw.h"
#include "world/particles_shapes.h"
#include "world/particles_view.h"

namespace rt {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Wiggle periods in steps.
constexpr int kSizeAngleWigglePeriod = 16;
constexpr int kSpeedWigglePeriod = 20;
constexpr int kDirWigglePeriod = 24;
constexpr int kPhaseRange = 240; // a whole number of every period above

struct Range {
    double min = 0, max = 0, incr = 0, wiggle = 0;
};

struct PartType {
    bool alive = true;
    int shape = pt_shape_pixel;
    Range size{1, 1, 0, 0};
    double xscale = 1, yscale = 1;
    int colourCount = 1;
    std::array<Colour, 3> colour{c_white, c_white, c_white};
    int alphaCount = 1;
    std::array<double, 3> alpha{1, 1, 1};
    Range speed;
    Range dir;
    Range angle;
    bool angleRelative = false;
    double gravity = 0;
    double gravityX = 0, gravityY = 0; // the gravity as a per-step velocity change
    bool additive = false;
    double lifeMin = 100, lifeMax = 100;

    // Whether live particles must recompute their velocity every step.
    bool steers() const { return speed.incr != 0 || dir.incr != 0 || gravity != 0; }
    bool wiggles() const { return speed.wiggle != 0 || dir.wiggle != 0; }
};

// The colour and alpha keys a particle was born with: changing a type's colours later does not
// recolour particles already alive.
struct Look {
    std::array<Colour, 3> colour;
    std::array<double, 3> alpha;
    int colourCount, alphaCount;
};

struct Particle {
    double x, y;
    double speed, dir; // motion before wiggle
    double vx, vy;     // velocity of that motion, kept while speed and direction stay put
    double angle;      // orientation before wiggle and relative motion
    double size;
    double alpha;
    Colour colour;
    int age, life;
    int type;
    int phase; // wiggle phase, random per particle
    Look look;
};

struct PartSystem {
    double depth = 0;
    std::vector<Particle> parts; // oldest first
};

struct World {
    std::vector<PartType> types;                      // index = handle
    std::vector<std::unique_ptr<PartSystem>> systems; // index = handle; null once destroyed
    int liveTypes = 0;
    int liveSystems = 0;
};

World& world() {
    static World w;
    return w;
}

// Shape textures are made once, on first draw, and live as long as the renderer keeps them.
std::array<int, kParticleShapeCount>& shape_textures() {
    static std::array<int, kParticleShapeCount> tex = [] {
        std::array<int, kParticleShapeCount> t{};
        t.fill(-1);
        return t;
    }();
    return tex;
}

void warn_once(bool& warned, const std::string& what) {
    if (warned) return;
    warned = true;
    std::fprintf(stderr, "nightacre: %s (reported once)\n", what.c_str());
}

PartType* type(int t) {
    auto& v = world().types;
    if (t >= 0 && static_cast<std::size_t>(t) < v.size() && v[static_cast<std::size_t>(t)].alive)
        return &v[static_cast<std::size_t>(t)];
    static bool warned = false;
    warn_once(warned, "particle type " + std::to_string(t) + " does not exist");
    return nullptr;
}

PartSystem* system(int ps) {
    auto& v = world().systems;
    if (ps >= 0 && static_cast<std::size_t>(ps) < v.size() && v[static_cast<std::size_t>(ps)])
        return v[static_cast<std::size_t>(ps)].get();
    static bool warned = false;
    warn_once(warned, "particle system " + std::to_string(ps) + " does not exist");
    return nullptr;
}

// Triangle wave in [-1, 1] over `period` steps.
double wave(int t, int period) {
    const double p = static_cast<double>(t % period) / period;
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}

// merge_colour for t already in 0..1, inlined here because it runs for every particle every step
// (the tests hold the two to the same results).
Colour blend_colour(Colour c1, Colour c2, double t) {
    const auto ch = [t](int a, int b) { return static_cast<int>(a + (b - a) * t); };
    return ch(colour_r(c1), colour_r(c2)) | (ch(colour_g(c1), colour_g(c2)) << 8) |
           (ch(colour_b(c1), colour_b(c2)) << 16);
}

void set_velocity(Particle& p) {
    double s = 0, c = 0;
    rounded::sincos(p.dir * kDegToRad, s, c);
    p.vx = p.speed * c;
    p.vy = -p.speed * s;
}

// Colour and alpha for the particle's age: one key holds, two blend over the whole life, three blend
// key 1 to 2 over the first half and 2 to 3 over the second.
void refresh_look(Particle& p) {
    const double t = static_cast<double>(p.age) / p.life;
    const Look& l = p.look;
    switch (l.colourCount) {
    case 1:
        p.colour = l.colour[0];
        break;
    case 2:
        p.colour = blend_colour(l.colour[0], l.colour[1], t);
        break;
    default:
        p.colour = t < 0.5 ? blend_colour(l.colour[0], l.colour[1], t * 2)
                           : blend_colour(l.colour[1], l.colour[2], t * 2 - 1);
    }
    switch (l.alphaCount) {
    case 1:
        p.alpha = l.alpha[0];
        break;
    case 2:
        p.alpha = l.alpha[0] + (l.alpha[1] - l.alpha[0]) * t;
        break;
    default:
        p.alpha = t < 0.5 ? l.alpha[0] + (l.alpha[1] - l.alpha[0]) * t * 2
                          : l.alpha[1] + (l.alpha[2] - l.alpha[1]) * (t * 2 - 1);
    }
}

// One step of one particle; false when it has died.
bool step_particle(Particle& p, const PartType& t) {
    if (++p.age >= p.life) return false;
    if (t.steers()) {
        p.speed = std::max(0.0, p.speed + t.speed.incr);
        p.dir += t.dir.incr;
        set_velocity(p);
        if (t.gravity != 0) {
            p.vx += t.gravityX;
            p.vy += t.gravityY;
            p.speed = rounded::hypot(p.vx, p.vy);
            p.dir = point_direction(0, 0, p.vx, p.vy);
        }
    }
    p.angle += t.angle.incr;
    if (t.wiggles()) {
        const double speed =
            std::max(0.0, p.speed + t.speed.wiggle * wave(p.age + p.phase, kSpeedWigglePeriod));
        const double dir = (p.dir + t.dir.wiggle * wave(p.age + p.phase, kDirWigglePeriod)) * kDegToRad;
        double s = 0, c = 0;
        rounded::sincos(dir, s, c);
        p.x += speed * c;
        p.y -= speed * s;
    } else {
        p.x += p.vx;
        p.y += p.vy;
    }
    p.size = std::max(0.0, p.size + t.size.incr);
    refresh_look(p);
    return true;
}

void remove_type_from(PartSystem& s, int t) {
    std::erase_if(s.parts, [t](const Particle& p) { return p.type == t; });
}

} // namespace

int part_system_create() {
    world().systems.push_back(std::make_unique<PartSystem>());
    ++world().liveSystems;
    return static_cast<int>(world().systems.size()) - 1;
}

void part_system_depth(int ps, double depth) {
    if (PartSystem* s = system(ps)) s->depth = depth;
}

void part_system_destroy(int ps) {
    if (!system(ps)) return;
    world().systems[static_cast<std::size_t>(ps)].reset();
    --world().liveSystems;
}

bool part_system_exists(int ps) {
    const auto& v = world().systems;
    return ps >= 0 && static_cast<std::size_t>(ps) < v.size() && v[static_cast<std::size_t>(ps)];
}

int part_type_create() {
    world().types.emplace_back();
    ++world().liveTypes;
    return static_cast<int>(world().types.size()) - 1;
}

void part_type_destroy(int t) {
    PartType* p = type(t);
    if (!p) return;
    p->alive = false;
    --world().liveTypes;
    for (auto& s : world().systems)
        if (s) remove_type_from(*s, t);
}

bool part_type_exists(int t) {
    const auto& v = world().types;
    return t >= 0 && static_cast<std::size_t>(t) < v.size() && v[static_cast<std::size_t>(t)].alive;
}

void part_type_shape(int t, int shape) {
    if (PartType* p = type(t))
        p->shape = (shape >= 0 && shape < kParticleShapeCount) ? shape : pt_shape_pixel;
}

void part_type_size(int t, double min, double max, double incr, double wiggle) {
    if (PartType* p = type(t)) p->size = {min, max, incr, wiggle};
}

void part_type_scale(int t, double xs, double ys) {
    if (PartType* p = type(t)) {
        p->xscale = xs;
        p->yscale = ys;
    }
}

void part_type_colour1(int t, int c) {
    if (PartType* p = type(t)) {
        p->colour = {colour_norm(c), colour_norm(c), colour_norm(c)};
        p->colourCount = 1;
    }
}

void part_type_colour2(int t, int c1, int c2) {
    if (PartType* p = type(t)) {
        p->colour = {colour_norm(c1), colour_norm(c2), colour_norm(c2)};
        p->colourCount = 2;
    }
}

void part_type_colour3(int t, int c1, int c2, int c3) {
    if (PartType* p = type(t)) {
        p->colour = {colour_norm(c1), colour_norm(c2), colour_norm(c3)};
        p->colourCount = 3;
    }
}

void part_type_alpha1(int t, double a) {
    if (PartType* p = type(t)) {
        p->alpha = {a, a, a};
        p->alphaCount = 1;
    }
}

void part_type_alpha2(int t, double a1, double a2) {
    if (PartType* p = type(t)) {
        p->alpha = {a1, a2, a2};
        p->alphaCount = 2;
    }
}

void part_type_alpha3(int t, double a1, double a2, double a3) {
    if (PartType* p = type(t)) {
        p->alpha = {a1, a2, a3};
        p->alphaCount = 3;
    }
}

void part_type_speed(int t, double min, double max, double incr, double wiggle) {
    if (PartType* p = type(t)) p->speed = {min, max, incr, wiggle};
}

void part_type_direction(int t, double min, double max, double incr, double wiggle) {
    if (PartType* p = type(t)) p->dir = {min, max, incr, wiggle};
}

void part_type_orientation(int t, double min, double max, double incr, double wiggle, bool relative) {
    if (PartType* p = type(t)) {
        p->angle = {min, max, incr, wiggle};
        p->angleRelative = relative;
    }
}

void part_type_gravity(int t, double amount, double dir) {
    if (PartType* p = type(t)) {
        p->gravity = amount;
        double s = 0, c = 0;
        rounded::sincos(dir * kDegToRad, s, c);
        p->gravityX = amount * c;
        p->gravityY = -amount * s;
    }
}

void part_type_blend(int t, bool additive) {
    if (PartType* p = type(t)) p->additive = additive;
}

void part_type_life(int t, double min, double max) {
    if (PartType* p = type(t)) {
        p->lifeMin = min;
        p->lifeMax = max;
    }
}

// Lifetimes are whole steps drawn uniformly from min..max (at least 1). The random draws happen in a
// fixed order per particle, so a seeded run emits the same particles every time.
void part_particles_create(int ps, double x, double y, int t, int count) {
    PartSystem* s = system(ps);
    const PartType* pt = type(t);
    if (!s || !pt || count <= 0) return;
    s->parts.reserve(s->parts.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Particle p{};
        p.x = x;
        p.y = y;
        p.type = t;
        p.size = std::max(0.0, random_range(pt->size.min, pt->size.max));
        p.speed = std::max(0.0, random_range(pt->speed.min, pt->speed.max));
        p.dir = random_range(pt->dir.min, pt->dir.max);
        p.angle = random_range(pt->angle.min, pt->angle.max);
        p.life = std::max(1, irandom_range(pt->lifeMin, pt->lifeMax));
        p.phase = irandom(kPhaseRange - 1);
        p.look = {pt->colour, pt->alpha, pt->colourCount, pt->alphaCount};
        p.colour = p.look.colour[0];
        p.alpha = p.look.alpha[0];
        set_velocity(p);
        s->parts.push_back(p);
    }
}

void part_particles_clear(int ps) {
    if (PartSystem* s = system(ps)) s->parts.clear();
}

int part_particles_count(int ps) {
    const PartSystem* s = system(ps);
    return s ? static_cast<int>(s->parts.size()) : 0;
}

void particles_update_all() {
    const auto& types = world().types;
    for (auto& s : world().systems) {
        if (!s) continue;
        auto& parts = s->parts;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Particle& p = parts[i];
            if (!step_particle(p, types[static_cast<std::size_t>(p.type)])) continue;
            if (keep != i) parts[keep] = p;
            ++keep;
        }
        parts.resize(keep);
    }
}

// Whole-pixel positions, scale = the type's scale times the current size, angle = orientation (plus
// the motion direction when relative), oldest particle first.
void particles_for_each_draw(int ps, const std::function<void(const ParticleDraw&)>& fn) {
    const PartSystem* s = system(ps);
    if (!s) return;
    const auto& types = world().types;
    for (const Particle& p : s->parts) {
        const PartType& t = types[static_cast<std::size_t>(p.type)];
        const double sizeWave = wave(p.age + p.phase, kSizeAngleWigglePeriod);
        const double size = std::max(0.0, p.size + t.size.wiggle * sizeWave);
        double angle = p.angle + t.angle.wiggle * sizeWave;
        if (t.angleRelative) angle += p.dir + t.dir.wiggle * wave(p.age + p.phase, kDirWigglePeriod);
        fn({t.shape, std::trunc(p.x), std::trunc(p.y), t.xscale * size, t.yscale * size, angle, p.colour,
            p.alpha, t.additive});
    }
}

void particles_draw(int ps) {
    auto& textures = shape_textures();
    particles_for_each_draw(ps, [&](const ParticleDraw& d) {
        int& tex = textures[static_cast<std::size_t>(d.shape)];
        if (tex < 0) {
            const auto pixels = particle_shape_pixels(d.shape);
            tex = texture_create(kParticleShapeSize, kParticleShapeSize, pixels.data());
        }
        draw_texture_centred(tex, d.x, d.y, d.xscale, d.yscale, d.angle, d.colour, d.alpha, d.additive);
    });
}

std::vector<int> part_system_list() {
    std::vector<int> out;
    const auto& v = world().systems;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i]) out.push_back(static_cast<int>(i));
    return out;
}

double part_system_get_depth(int ps) {
    const PartSystem* s = system(ps);
    return s ? s->depth : 0;
}

int part_system_count() { return world().liveSystems; }
int part_type_count() { return world().liveTypes; }

// Handle numbering starts over; shape textures are kept, they belong to the renderer.
void particles_reset_all() { world() = World{}; }

} // namespace rt
