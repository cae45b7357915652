// Rooms: their files, the room built-ins and the current room's layers.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/files.h"
#include "draw/sprite.h"
#include "world/world.h"
#include "world/world_internal.h"

namespace rt {
namespace {

// Reads room files into room definitions, installs them in the world and answers questions about
// the current room and its layers. rooms_load passes each file's text to room_parse and calls
// rooms_set only once all have parsed, so a bad file leaves the installed rooms as they were.
// Parsing looks up sprites, objects and creation codes by name, so these must be registered before
// loading. The room queries go through world().current, where a negative value means that no room
// is current.
constexpr int kMaxRoomSide = 1 << 16;

} // namespace

// Registering a name again replaces its code.
void register_creation_code(const std::string& name, CreationCode code) {
    world().codes[name] = std::move(code);
}

void rooms_set(std::vector<RoomDef> defs) {
    World& w = world();
    w.rooms = std::move(defs);
    // One fresh view entry per room keeps both lists the same length, so a room number indexes
    // either of them.
    w.views.assign(w.rooms.size(), RoomViews{});
    views_sync();
}

int room_count() { return int(world().rooms.size()); }
// A number out of range throws std::out_of_range; -1 does too, since it converts to a huge index.
const RoomDef& room_def(int r) { return world().rooms.at(std::size_t(r)); }

// Adds to out as it reads and does not clear it, so pass a fresh definition and discard it on
// failure. error is written only when the result is false.
bool room_parse(const std::string& text, const std::string& file, RoomDef& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    bool any = false, ended = false;
    auto fail = [&](const std::string& msg) {
        error = file + ":" + std::to_string(std::max(lineno, 1)) + ": " + msg;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineno;
        // A `#` starts a comment anywhere on a line, so names in room files cannot contain one.
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string word;
        // Blank and comment-only lines still count for error positions, and are allowed even after
        // `end`.
        if (!(ls >> word)) continue;
        if (ended) return fail("unexpected `" + word + "` after `end`");
        any = true;
        if (word == "end") {
            ended = true;
        } else if (word == "size") {
            if (!(ls >> out.width >> out.height) || out.width <= 0 || out.height <= 0)
                return fail("expected `size WIDTH HEIGHT`");
            // The collision grid covers the room; a corrupt size must not ask for billions of cells.
            if (out.width > kMaxRoomSide || out.height > kMaxRoomSide)
                return fail("room size " + std::to_string(out.width) + " x " + std::to_string(out.height) +
                            " is larger than " + std::to_string(kMaxRoomSide) + " a side");
        } else if (word == "speed") {
            if (!(ls >> out.speed) || out.speed <= 0) return fail("expected `speed STEPS_PER_SECOND`");
        } else if (word == "colour") {
            if (!(ls >> out.colour)) return fail("expected `colour VALUE`");
        } else if (word == "layer") {
            LayerDef l;
            if (!(ls >> l.name >> l.depth)) return fail("expected `layer NAME DEPTH [BACKGROUND]`");
            std::string bg;
            if (ls >> bg) {
                l.background = sprite_find(bg);
                if (l.background < 0) return fail("unknown background sprite `" + bg + "`");
            }
            out.layers.push_back(l);
        } else if (word == "instance") {
            PlacedInstance p;
            std::string obj;
            if (!(ls >> p.layer >> obj >> p.x >> p.y))
                return fail("expected `instance LAYER OBJECT X Y [CODE]`");
            p.object = objects().find(obj);
            if (p.object < 0) return fail("unknown object `" + obj + "`");
            bool known = std::any_of(out.layers.begin(), out.layers.end(),
                                     [&](const LayerDef& l) { return l.name == p.layer; });
            if (!known) return fail("unknown layer `" + p.layer + "` (declare layers before instances)");
            // The code name is optional: when nothing is left to read, p.code stays empty and the
            // check below is skipped.
            ls >> p.code;
            if (!p.code.empty() && !world().codes.count(p.code))
                return fail("unknown creation code `" + p.code + "`");
            out.instances.push_back(p);
        } else {
            return fail("unknown keyword `" + word + "`");
        }
        std::string extra;
        // Shared by all keywords: `size 640 480 7` reads its two numbers and then fails on the
        // `7`.
        if (ls >> extra) return fail("unexpected `" + extra + "`");
    }
    // A room always ends with `end`, so a file cut short (on a full disk, by a broken copy) is told
    // apart from a room that has nothing more in it.
    if (!any) return fail("the room file is empty");
    if (!ended) return fail("the room file ends without its `end` line: it is cut short");
    return true;
}

// The order of names decides the room numbers: the first name becomes room 0. Loading stops at the
// first file that cannot be read or parsed.
bool rooms_load(const std::string& dir, const std::vector<std::string>& names, std::string& error) {
    std::vector<RoomDef> defs;
    for (const auto& name : names) {
        std::string path = dir + "/" + name + ".room";
        std::ifstream f(utf8_path(path));
        if (!f) {
            error = "cannot read room file " + path;
            return false;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        RoomDef def;
        def.name = name;
        if (!room_parse(ss.str(), path, def, error)) return false;
        defs.push_back(std::move(def));
    }
    rooms_set(std::move(defs));
    return true;
}

int room() { return world().current; }
int room_width() { return world().current >= 0 ? room_def(world().current).width : 0; }
int room_height() { return world().current >= 0 ? room_def(world().current).height : 0; }
// With no current room this gives 60, while width and height give 0.
int room_speed() { return world().current >= 0 ? room_def(world().current).speed : 60; }
// Gives -1 when there are no rooms.
int room_last() { return room_count() - 1; }
bool room_exists(int r) { return r >= 0 && r < room_count(); }
// If two layers share a name, the earlier one in the list wins.
int layer_get_id(const std::string& name) {
    for (const auto& l : world().layers)
        if (l.name == name) return l.id;
    return -1;
}
// An unknown id gives 0, which is also a valid depth, so use layer_exists to tell them apart.
double layer_get_depth(int layer) {
    for (const auto& l : world().layers)
        if (l.id == layer) return l.depth;
    return 0;
}
bool layer_exists(int layer) {
    const auto& ls = world().layers;
    return std::any_of(ls.begin(), ls.end(), [&](const Layer& l) { return l.id == layer; });
}

} // namespace rt
