// The state dump: one JSON object per line with the step, the room, whether the game is paused,
// and every live instance.
#include "world/dump.h"

#include <cmath>
#include <cstdio>

#include "base/number_text.h"
#include "world/world.h"

namespace rt {
namespace {

// Builds the record by appending to one string: dump_world writes the step and room, then hands
// each instance a JsonSink through which visit_builtins and visit add their variables. state_hash
// runs over the bytes of that same string, so the order of instances and keys and the way numbers
// are written all count towards the hash.
void number(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Whole values below 1e15 in size are written with no decimals; 2.5, or 1e15 itself, goes to
    // general_text.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        out += fixed_text(v, 0);
    else
        out += general_text(v, 10);
}

void quoted(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up are copied unchanged; as negative chars they would
    // pass the c < 0x20 test and be escaped.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += char(c);
    }
    out += '"';
}

struct JsonSink : VarSink {
    std::string& out;
    explicit JsonSink(std::string& o) : out(o) {}
    void key(const char* name) {
        // The comma can come first every time because dump_world has already written id and object
        // when the sink is used.
        out += ',';
        quoted(out, name);
        out += ':';
    }
    void real(const char* name, double v) override {
        key(name);
        number(out, v);
    }
    void text(const char* name, const std::string& v) override {
        key(name);
        quoted(out, v);
    }
    void reals(const char* name, const double* v, int n) override {
        key(name);
        out += '[';
        for (int i = 0; i < n; ++i) {
            if (i) out += ',';
            number(out, v[i]);
        }
        out += ']';
    }
};

} // namespace

std::string dump_world(long long step) {
    std::string out = "{\"step\":" + std::to_string(step) + ",\"room\":";
    quoted(out, room() >= 0 ? room_def(room()).name : "");
    if (world_paused()) out += ",\"paused\":1"; // only while it is, so unpaused dumps stay as they were
    out += ",\"instances\":[";
    bool firstInst = true;
    for (Instance* in : world_instances()) {
        if (!firstInst) out += ',';
        firstInst = false;
        out += "{\"id\":" + std::to_string(in->id) + ",\"object\":";
        quoted(out, objects().type(in->object_index).name);
        JsonSink sink(out);
        in->visit_builtins(sink);
        in->visit(sink);
        out += '}';
    }
    out += "]}";
    return out;
}

std::uint64_t state_hash(long long step) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : dump_world(step)) h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace rt
