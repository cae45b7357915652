// The object-type registry and the base instance's default behaviour.
#include "world/object.h"

#include "world/draw_self.h"

namespace rt {

// Registers object types and supplies the base instance's drawing and built-in variables. add_type
// gives the new type the next free index, then walks every type's parent chain to fill is_a and
// family_, the same relation seen from the descendant and from the ancestor. The walk indexes
// types_ by parent, so a parent must be registered before its children.
int ObjectRegistry::add_type(const char* name, int parent, int sprite, bool visible, bool persistent,
                             std::function<std::unique_ptr<Instance>()> make) {
    ObjectType t;
    t.index = count();
    t.name = name;
    t.parent = parent;
    t.sprite = sprite;
    t.visible = visible;
    t.persistent = persistent;
    t.make = std::move(make);
    types_.push_back(std::move(t));
    // Ancestor sets are recomputed for every type so each answers is_a in O(1).
    family_.assign(types_.size(), std::vector<std::uint8_t>(types_.size(), 0));
    for (auto& ty : types_) {
        ty.is_a.assign(types_.size(), false);
        // A type counts as its own ancestor: type 2 with root parent 0 marks 2, then 0, and stops
        // at -1.
        for (int a = ty.index; a >= 0; a = types_[std::size_t(a)].parent) {
            ty.is_a[std::size_t(a)] = true;
            family_[std::size_t(a)][std::size_t(ty.index)] = 1;
        }
    }
    return types_.back().index;
}

int ObjectRegistry::find(const std::string& name) const {
    for (const auto& t : types_)
        if (t.name == name) return t.index;
    return -1;
}

void Instance::draw() { draw_self(*this); }

void Instance::visit_builtins(VarSink& v) const {
    v("x", x);
    v("y", y);
    if (sprite_index >= 0) {
        v("sprite_index", sprite_index);
        v("image_index", image_index);
    }
    // At rest neither is listed, so a leftover direction makes no difference to a dump.
    if (speed != 0) {
        v("speed", speed);
        v("direction", direction);
    }
}

} // namespace rt
