// The instance store: the live instances in creation order, by id and per type (for fast `with` and
// counting), creation and destruction, and the queries that read the store (exists, number, find,
// nearest, first).
#include <algorithm>
#include <cstdio>

#include "base/maths.h"
#include "world/world_internal.h"

namespace rt {

void warn_once(const std::string& what) {
    static std::vector<std::string> seen;
    if (std::find(seen.begin(), seen.end(), what) != seen.end()) return;
    seen.push_back(what);
    std::fprintf(stderr, "nightacre: warning: %s\n", what.c_str());
}

static Instance* create_instance(double x, double y, int object, double depth, int layer) {
    World& w = world();
    if (object < 0 || object >= objects().count()) {
        warn_once("instance_create: no object " + std::to_string(object));
        return nullptr;
    }
    const ObjectType& t = objects().type(object);
    std::unique_ptr<Instance> made = t.make();
    Instance* in = made.get();
    in->id = w.next_id++;
    in->object_index = object;
    in->x = in->xstart = in->xprevious = x;
    in->y = in->ystart = in->yprevious = y;
    in->sprite_index = t.sprite;
    in->visible = t.visible;
    in->persistent = t.persistent;
    in->depth = depth;
    in->layer = layer;
    // Ownership moves to the world here, before any event runs; `in` remains usable because the
    // object itself does not move.
    w.instances.push_back(std::move(made));
    w.by_id.put(in->id, in);
    // Grows the per-type tables when there are more types than lists. type_lists points into
    // by_type, whose elements may move on resize, so all its pointers are rebuilt.
    if (w.by_type.size() < std::size_t(objects().count())) {
        w.by_type.resize(std::size_t(objects().count()));
        w.type_lists.clear();
        for (auto& list : w.by_type) w.type_lists.push_back(&list);
        w.live_count.resize(std::size_t(objects().count()), 0);
    }
    // Enters the instance under its own type and every ancestor. If object 5 has parent 2, both
    // lists and both counts gain it, so asking for object 2 also finds objects of type 5.
    for (int a = object; a >= 0; a = objects().type(a).parent) {
        w.type_lists[std::size_t(a)]->push_back(in);
        ++w.live_count[std::size_t(a)];
    }
    ++w.stats.created;
    ++w.live_total;
    // By now the instance is fully registered, so its Create code can find itself and be counted.
    in->pre_create();
    in->create();
    // After Create, which may set the sprite, scale or position.
    if (!in->dead) w.broad.joined(in, w.phase);
    // May be an instance that destroyed itself in Create: the pointer is still valid, but dead is
    // set.
    return in;
}

Instance* instance_create_layer(double x, double y, int layer, int object) {
    double depth = 0;
    if (!layer_exists(layer)) {
        warn_once("instance_create_layer: layer " + std::to_string(layer) +
                  " is not in this room; using depth 0");
        layer = -1;
    } else {
        depth = layer_get_depth(layer);
    }
    return create_instance(x, y, object, depth, layer);
}

Instance* instance_create_depth(double x, double y, double depth, int object) {
    return create_instance(x, y, object, depth, -1);
}

// Call only on a live instance, since a second call would lower the counts twice. The walk mirrors
// the one at creation, so each count raised there drops by one.
void mark_dead(Instance* in) {
    World& w = world();
    in->dead = true;
    for (int a = in->object_index; a >= 0; a = objects().type(a).parent) --w.live_count[std::size_t(a)];
    --w.live_total;
    w.any_dead = true;
}

void run_clean_up(Instance* in) {
    if (in->cleaned) return;
    // Set before the call, so a clean_up that leads back here does not run again.
    in->cleaned = true;
    ++world().stats.cleaned;
    in->clean_up();
}

void instance_destroy(Instance* in) {
    if (!in || in->dead) return;
    // Marked before the event, so a Destroy that destroys its own instance again returns at once,
    // and queries no longer see it.
    mark_dead(in);
    in->destroy();
    run_clean_up(in);
}

void instance_destroy(int id_or_object) {
    for_each(id_or_object, [](Instance& i) { instance_destroy(&i); });
}

Instance* find(int id) {
    Instance* in = world().by_id.get(id);
    return (in && !in->dead) ? in : nullptr;
}

static bool is_object(int v) { return v >= 0 && v < objects().count(); }

bool instance_exists(int v) {
    // Numbers from kFirstInstanceId up are instance ids; lower ones are object types, apart from
    // the special value `all`.
    if (v >= kFirstInstanceId) return find(v) != nullptr;
    if (v == all) return instance_number(all) > 0;
    return is_object(v) && instance_number(v) > 0;
}

int instance_number(int object) {
    World& w = world();
    if (object == all) return w.live_total;
    // A valid type may have no counter before the first creation sizes the table; it then has no
    // instances.
    if (!is_object(object) || std::size_t(object) >= w.live_count.size()) return 0;
    return w.live_count[std::size_t(object)];
}

void for_each(int v, const std::function<void(Instance&)>& fn) {
    World& w = world();
    if (v >= kFirstInstanceId) {
        if (Instance* in = find(v)) fn(*in);
        return;
    }
    if (v == all) {
        // Those alive at the call; instances created meanwhile wait, destroyed ones are skipped.
        std::size_t n = w.instances.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Instance* in = w.instances[i].get(); !in->dead) fn(*in);
        return;
    }
    const std::vector<Instance*>* family = family_list(v);
    if (!family) return;
    const auto& list = *family;
    // The size is fixed up front and entries are read by index, because fn may create instances,
    // which appends to the list and can move its storage.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Instance* in = list[i];
        if (!in->dead) fn(*in);
    }
}

// The list covers child types too and may hold dead entries, which callers must skip. Null means
// an unknown object, or that no list exists yet.
const std::vector<Instance*>* family_list(int object) {
    World& w = world();
    if (!is_object(object) || std::size_t(object) >= w.type_lists.size()) return nullptr;
    return w.type_lists[std::size_t(object)];
}

Instance* first(int object) { return instance_find(object, 0); }

Instance* instance_find(int object, int n) {
    const std::vector<Instance*>* family = family_list(object);
    if (!family || n < 0) return nullptr;
    for (Instance* in : *family)
        if (!in->dead && n-- == 0) return in;
    return nullptr;
}

Instance* instance_nearest(double x, double y, int object) {
    Instance* best = nullptr;
    double bd = 0;
    for_each(object, [&](Instance& i) {
        double d = point_distance(x, y, i.x, i.y);
        // The strict comparison lets the earlier instance win a tie. With no match the result is
        // null.
        if (!best || d < bd) best = &i, bd = d;
    });
    return best;
}

const WorldStats& world_stats() {
    World& w = world();
    // Filled in only when asked for; the other counters are kept up to date as events happen.
    w.stats.instances = instance_number(all);
    return w.stats;
}

std::vector<Instance*> world_instances() {
    std::vector<Instance*> out;
    for (auto& i : world().instances)
        if (!i->dead) out.push_back(i.get());
    return out;
}

void sweep() {
    World& w = world();
    if (!w.any_dead) return;
    w.any_dead = false;
    // The type lists and the id table must let go first: both steps read the instances through
    // pointers, and the final erase frees them. remove_if keeps the survivors in creation order.
    for (auto& list : w.by_type)
        list.erase(std::remove_if(list.begin(), list.end(), [](Instance* i) { return i->dead; }), list.end());
    for (auto& i : w.instances)
        if (i->dead) w.by_id.drop(i->id, w.next_id), w.broad.removed(*i);
    w.instances.erase(std::remove_if(w.instances.begin(), w.instances.end(),
                                     [](const std::unique_ptr<Instance>& i) { return i->dead; }),
                      w.instances.end());
}

} // namespace rt
