// The object model: object types with parents, and instances as C++ objects whose virtual
// functions are the events. A child that extends an event calls its parent's version explicitly
// (Parent::step()); one that overrides without doing so replaces it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/core.h"
#include "world/instance_pool.h"

namespace rt {

struct Instance;

// Receives an instance's named variables, for dumps, debugging output and tests.
struct VarSink {
    virtual ~VarSink() = default;
    virtual void real(const char* name, double v) = 0;
    virtual void text(const char* name, const std::string& v) = 0;
    virtual void reals(const char* name, const double* v, int n) = 0;
    void operator()(const char* name, double v) { real(name, v); }
    void operator()(const char* name, int v) { real(name, v); }
    void operator()(const char* name, bool v) { real(name, v ? 1 : 0); }
    void operator()(const char* name, const std::string& v) { text(name, v); }
    template <std::size_t N> void operator()(const char* name, const std::array<double, N>& v) {
        reals(name, v.data(), int(N));
    }
    template <std::size_t N> void operator()(const char* name, const std::array<int, N>& v) {
        double tmp[N];
        for (std::size_t i = 0; i < N; ++i) tmp[i] = v[i];
        reals(name, tmp, int(N));
    }
};

// A script held in a variable (drawScript, shotScript, buttonScript): null means none (noone).
using Script = void (*)(Instance& self);

// One registered object type.
struct ObjectType {
    int index = -1;
    std::string name;
    int parent = -1;                // object index of the parent, -1 for a root
    int sprite = -1;                // default sprite_index
    bool visible = true;            // default visible
    bool persistent = false;        // survives room changes
    bool runs_while_paused = false; // gets its events while the world is paused (the pause screen)
    std::function<std::unique_ptr<Instance>()> make;
    std::vector<bool> is_a; // is_a[t]: this type is t or a descendant of t
};

// The one table of object types, filled once at start-up in a fixed order (parents first).
class ObjectRegistry {
  public:
    template <class T>
    int add(const char* name, int parent, int sprite = -1, bool visible = true, bool persistent = false) {
        int idx = add_type(name, parent, sprite, visible, persistent,
                           [] { return std::unique_ptr<Instance>(new T()); });
        T::type = idx;
        return idx;
    }
    int add_type(const char* name, int parent, int sprite, bool visible, bool persistent,
                 std::function<std::unique_ptr<Instance>()> make);
    // Marks a type (and not its descendants) as one that runs while the world is paused.
    void set_runs_while_paused(int type) { types_[std::size_t(type)].runs_while_paused = true; }
    int count() const { return int(types_.size()); }
    const ObjectType& type(int i) const { return types_[std::size_t(i)]; }
    int find(const std::string& name) const; // -1 if unknown
    bool is_a(int type, int ancestor) const {
        return type >= 0 && ancestor >= 0 && ancestor < count() &&
               types_[std::size_t(type)].is_a[std::size_t(ancestor)];
    }
    // family(a)[t] is 1 when type t is a or one of its descendants: one byte per type, for queries
    // that test many instances against the same object.
    const std::uint8_t* family(int ancestor) const { return family_[std::size_t(ancestor)].data(); }
    void clear() {
        types_.clear();
        family_.clear();
    }

  private:
    std::vector<ObjectType> types_;
    std::vector<std::vector<std::uint8_t>> family_;
};

// Inline: the registry is asked on every query and every lookup by object.
inline ObjectRegistry& objects() {
    static ObjectRegistry registry;
    return registry;
}

// Declares the static type index of an object struct: `struct obj_crate : par_container {
// NA_OBJECT(obj_crate); ...`
#define NA_OBJECT(T)                                                                                         \
    inline static int type = -1;                                                                             \
    const char* type_name() const override { return #T; }

// The base of every instance. Built-ins as the runtime has them; each virtual is one event and
// says when it runs. Defaults do nothing, except draw(), which draws the sprite. Aligned to a cache
// line, so the fields a collision test reads of another instance take two lines, never three.
struct alignas(64) Instance {
    inline static int type = -1;
    virtual ~Instance() = default;
    // Instances of a size are packed together (instance_pool.h).
    static void* operator new(std::size_t size, std::align_val_t) { return instance_memory_take(size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t) {
        instance_memory_give(p, size);
    }
    virtual const char* type_name() const { return "Instance"; }

    // The fields every event phase, collision test and frame reads come first, so they fill the
    // instance's first three cache lines and the rest stays out of the caches: a crowd of thousands
    // then streams through them, and a few dozen stay in them.
    bool dead = false;        // destroyed: no more events, invisible to every query
    bool cleaned = false;     // Clean Up has run
    bool was_outside = false; // for Outside Room's edge trigger
    bool visible = true;
    int id = noone;
    double x = 0, y = 0;
    int sprite_index = -1;
    int mask_index = -1; // -1: the sprite's own mask
    double image_xscale = 1, image_yscale = 1, image_angle = 0;
    // The collision box relative to (x, y), worked out once for the mask, scales and angle it was
    // made for; collision queries ask for boxes far more often than those change. (The sprite table
    // itself only changes between games, when no instance lives.)
    struct MaskBox {
        bool known = false;
        bool has = false;
        int sprite = -1;
        double xscale = 0, yscale = 0, angle = 0;
        double l = 0, t = 0, r = 0, b = 0;
    };
    mutable MaskBox mask_box;
    double xprevious = 0, yprevious = 0;
    double speed = 0, direction = 0; // built-in motion: `speed` px per step along `direction`
    double image_index = 0, image_speed = 1;
    double depth = 0;
    // The twelve alarms, off at -1. Any write goes through the non-const subscript, which marks
    // them as maybe running; the alarm phase then reads all twelve only for instances so marked,
    // and clears the mark once every alarm is off again. The mark shares a cache line with the
    // fields above, the alarms themselves lie beyond.
    struct Alarms {
        double& operator[](std::size_t n) {
            maybe_on = true;
            return v[n];
        }
        double operator[](std::size_t n) const { return v[n]; }
        // Clears the mark when no alarm can count down (an alarm above -1 still can).
        void settle() {
            bool on = false;
            for (double a : v) on |= a > -1;
            maybe_on = on;
        }
        bool maybe_on = false;
        std::array<double, 12> v{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    };
    Alarms alarm;

    int object_index = -1;
    double xstart = 0, ystart = 0;
    double image_alpha = 1;
    Colour image_blend = c_white;
    bool persistent = false;
    int layer = -1;

    // Events, in the order they run within a step.
    virtual void pre_create() {}           // inside instance_create, before create()
    virtual void create() {}               // inside instance_create, before it returns
    virtual void begin_step() {}           // every step, first
    virtual void alarm_event(int /*n*/) {} // after Begin Step, when alarm[n] counts down to 0
    virtual void key_press(int /*key*/) {} // after alarms, once for each key pressed this step
    virtual void left_pressed() {}         // left button pressed with the pointer on this mask
    virtual void global_left_pressed() {}  // left button pressed anywhere
    virtual void global_middle_pressed() {}
    virtual void step() {}         // after input events, before built-in motion
    virtual void outside_room() {} // after motion, when the instance leaves the room
    virtual void end_step() {}     // after Outside Room
    virtual void draw();           // every frame, by depth; the default draws the sprite
    virtual void draw_end() {}     // every frame, after all Draw events
    virtual void room_start() {}   // after the new room's instances are created
    virtual void room_end() {}     // when the room is left (before Clean Up)
    virtual void destroy() {}      // inside instance_destroy()
    virtual void clean_up() {}     // once: on destroy, at room end, or at game end

    // Lists the variables the game names for this object; children call their parent's visit.
    virtual void visit(VarSink&) {}
    void visit_builtins(VarSink& v) const;

    bool is(int object) const { return objects().is_a(object_index, object); }
    template <class T> bool is() const { return is(T::type); }
    template <class T> T* as() { return is(T::type) ? static_cast<T*>(this) : nullptr; }
};

} // namespace rt
