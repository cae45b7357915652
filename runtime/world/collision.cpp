// Collision boxes and the queries over them: a family's list or its grid narrows the candidates,
// then every candidate is tested exactly against its current box. The scanning versions are the
// oracle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/rounded_maths.h"
#include "draw/sprite.h"
#include "world/mask_box.h"
#include "world/world_internal.h"

namespace rt {

void remake_mask_box(const Instance& in, int spr) {
    Instance::MaskBox& m = in.mask_box;
    m.known = true;
    m.sprite = spr;
    m.xscale = in.image_xscale, m.yscale = in.image_yscale, m.angle = in.image_angle;
    const Sprite* sp = sprite_ptr(spr);
    m.has = sp && sp->has_mask;
    if (!m.has) return;
    const Sprite& s = *sp;
    // Corners relative to the origin, scaled; mirrored scales swap the edges.
    double l = in.image_xscale * (s.mask_l - s.xorigin);
    double r = l + in.image_xscale * (s.mask_r + 1 - s.mask_l);
    double t = in.image_yscale * (s.mask_t - s.yorigin);
    double b = t + in.image_yscale * (s.mask_b + 1 - s.mask_t);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    if (in.image_angle != 0) {
        // A turned box is tested as the axis-aligned box of its four corners (turned about the origin).
        double a = in.image_angle * M_PI / 180.0, c = 0, sn = 0;
        rt::rounded::sincos(a, sn, c);
        double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        double nl = 1e300, nr = -1e300, nt = 1e300, nb = -1e300;
        for (int k = 0; k < 4; ++k) {
            double rx = xs[k] * c + ys[k] * sn; // counter-clockwise on a y-down screen
            double ry = -xs[k] * sn + ys[k] * c;
            nl = std::min(nl, rx), nr = std::max(nr, rx), nt = std::min(nt, ry), nb = std::max(nb, ry);
        }
        l = nl, r = nr, t = nt, b = nb;
    }
    m.l = l, m.t = t, m.r = r, m.b = b;
}

bool instance_bbox_at(const Instance& in, double x, double y, Box& out) {
    const Instance::MaskBox& m = mask_box(in);
    if (!m.has) return false;
    out = {x + m.l, y + m.t, x + m.r, y + m.b};
    return true;
}

bool instance_bbox(const Instance& in, Box& out) { return box_now(in, out); }

// Without a branch per edge: a crowd's tests pass and fail in no pattern.
static bool overlap(const Box& a, const Box& b) {
    return (a.l < b.r) & (b.l < a.r) & (a.t < b.b) & (b.t < a.b);
}
static bool contains(const Box& b, double x, double y) {
    return (x >= b.l) & (x < b.r) & (y >= b.t) & (y < b.b);
}

static bool matches(const Instance& in, int id_or_object) {
    if (in.dead) return false;
    if (id_or_object >= kFirstInstanceId) return in.id == id_or_object;
    if (id_or_object == all) return true;
    return in.is(id_or_object);
}

// ---- queries -----------------------------------------------------------------------------------

// The first member in order that is alive and passes `test`: the scan every grid answer must equal.
template <class Test> static Instance* first_alive(const std::vector<Instance*>& members, Test&& test) {
    for (Instance* in : members)
        if (!in->dead && test(*in)) return in;
    return nullptr;
}

// The grids find an instance only if it moved at most FamilyGrid::kMove within the event phase
// since they were built. Debug builds hold every eighth answer against a scan of the family and
// stop at once, naming the instance, where that did not hold.
template <class Test>
static Instance* checked(const std::vector<Instance*>& members, Test&& test, Instance* found) {
#ifndef NDEBUG
    static unsigned asked = 0;
    if (asked++ % 8 != 0) return found;
    if (Instance* scan = first_alive(members, test); scan != found) {
        const Instance* missed = scan ? scan : found;
        std::fprintf(stderr,
                     "collision grid gave %s where a scan finds %s: instance %d (%s) moved more than %g px "
                     "within one event phase after the grid was built\n",
                     found ? found->type_name() : "nothing", scan ? scan->type_name() : "nothing", missed->id,
                     missed->type_name(), FamilyGrid::kMove);
        std::abort();
    }
#else
    (void)members, (void)test;
#endif
    return found;
}

// The first match in creation order (lowest id), as the scanning oracle finds it. A small family's
// members and its flat list are in creation order, so the first hit is the answer; a large family's
// grid offers the few candidates near the area, and the lowest id wins.
template <class Test>
static Instance* first_match(const Box& area, int id_or_object, const Instance* self, Test&& test) {
    World& w = world();
    if (id_or_object >= kFirstInstanceId) {
        Instance* in = find(id_or_object);
        return (in && test(*in)) ? in : nullptr;
    }
    if (id_or_object == all) {
        for (auto& i : w.instances)
            if (!i->dead && test(*i)) return i.get();
        return nullptr;
    }
    if (id_or_object < 0 || id_or_object >= objects().count()) return nullptr;
    // Nothing of that object alive (no shots by day, no puddles...): no need to look.
    if (instance_number(id_or_object) == 0) return nullptr;
    const std::vector<Instance*>& members = *w.type_lists[std::size_t(id_or_object)];
    const FamilyGrid* g = w.broad.family(id_or_object, members, w.phase, room_width(), room_height());
    if (!g) return first_alive(members, test);
    if (g->flat)
        return checked(members, test, g->first_in_order(area.l, area.t, area.r, area.b, [&](Instance* in) {
            return !in->dead && test(*in);
        }));
    // A candidate that could still be the lowest id is tested in full and kept without a branch on
    // the outcome: in a large crowd which candidate passes follows no pattern the processor could learn.
    Instance* best = nullptr;
    int best_id = std::numeric_limits<int>::max();
    g->visit(area.l, area.t, area.r, area.b, self, [&](Instance* in) {
        if (in->id >= best_id) return;
        const bool ok = !in->dead & test(*in);
        best = ok ? in : best;
        best_id = ok ? in->id : best_id;
    });
    return checked(members, test, best);
}

Instance* instance_place(const Instance& self, double x, double y, int id_or_object) {
    Box me;
    if (!instance_bbox_at(self, x, y, me)) return nullptr;
    return first_match(me, id_or_object, &self, [&](const Instance& o) {
        Box ob;
        return (&o != &self) & box_now(o, ob) && overlap(me, ob);
    });
}

bool place_meeting(const Instance& self, double x, double y, int id_or_object) {
    return instance_place(self, x, y, id_or_object) != nullptr;
}

Instance* instance_position(double x, double y, int id_or_object) {
    return first_match(Box{x, y, x, y}, id_or_object, nullptr, [&](const Instance& o) {
        Box ob;
        return box_now(o, ob) && contains(ob, x, y);
    });
}

Instance* instance_place_scan(const Instance& self, double x, double y, int id_or_object) {
    Box me, ob;
    if (!instance_bbox_at(self, x, y, me)) return nullptr;
    for (auto& i : world().instances)
        if (i.get() != &self && matches(*i, id_or_object) && instance_bbox(*i, ob) && overlap(me, ob))
            return i.get();
    return nullptr;
}

Instance* instance_position_scan(double x, double y, int id_or_object) {
    Box ob;
    for (auto& i : world().instances)
        if (matches(*i, id_or_object) && instance_bbox(*i, ob) && contains(ob, x, y)) return i.get();
    return nullptr;
}

} // namespace rt
