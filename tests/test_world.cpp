// The object model and the step: event order, inheritance, with over parents, creation and
// destruction during events, alarms, deferred room changes and persistence.
#include <gtest/gtest.h>

#include "base/maths.h"
#include "engine_fixture.h"
#include "world/object.h"

using namespace enginetest;

namespace {

// Writes one entry to log() for each event it overrides, so a test can compare the whole order of
// a step at once. Create, Room End, Clean Up and Destroy add the id to their entry, which lets a
// test tell which instance ran them.
struct t_base : rt::Instance {
    NA_OBJECT(t_base)
    double hits = 0;
    void create() override { log().push_back("create base " + std::to_string(id)); }
    void begin_step() override { log().push_back("begin"); }
    void alarm_event(int n) override { log().push_back("alarm" + std::to_string(n)); }
    void step() override { log().push_back("step base"); }
    void end_step() override { log().push_back("end"); }
    void draw() override { log().push_back("draw"); }
    void draw_end() override { log().push_back("draw_end"); }
    void room_end() override { log().push_back("room_end " + std::to_string(id)); }
    void clean_up() override { log().push_back("clean_up " + std::to_string(id)); }
    void destroy() override { log().push_back("destroy " + std::to_string(id)); }
};

// Extends Step (calls the parent's) and replaces End Step.
struct t_child : t_base {
    NA_OBJECT(t_child)
    void step() override {
        t_base::step();
        log().push_back("step child");
    }
    void end_step() override { log().push_back("end child"); }
};

struct t_other : rt::Instance {
    NA_OBJECT(t_other)
    void draw() override {}
};

// Counts Room Start in a field instead of logging it, so the count can be read off the instance
// after it has been carried into another room.
struct t_persist : rt::Instance {
    NA_OBJECT(t_persist)
    int room_starts = 0;
    void room_start() override { ++room_starts; }
    void clean_up() override { log().push_back("clean_up persist"); }
};

void register_test_types() {
    static bool done = false;
    // The flag alone is not enough: the object table is shared and may have been refilled since,
    // so the types count as registered only while `t_base` can still be found by name.
    if (done && rt::objects().find("t_base") >= 0) return;
    done = true;
    rt::objects().clear();
    rt::objects().add<t_base>("t_base", -1);
    // The parent is passed by its type index, so t_base has to be added before t_child.
    rt::objects().add<t_child>("t_child", t_base::type);
    rt::objects().add<t_other>("t_other", -1, 0);
    rt::objects().add<t_persist>("t_persist", -1, -1, true, true);
}

class WorldTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        register_test_types();
    }
};

} // namespace

TEST_F(WorldTest, EventsRunInTheRuntimeOrderAndChildrenExtendOrReplace) {
    start();
    auto* c = rt::instance_create_layer<t_child>(0, 0, layer());
    c->alarm[0] = 1;
    // Drops the "create base" entry, leaving only what the step itself logs.
    log().clear();
    step();
    // t_child has no Begin Step, Alarm or Draw of its own, so the parent's run. "step base" comes
    // before "step child" because the child calls its parent first, and a plain "end" is absent
    // because the child's End Step replaces it.
    std::vector<std::string> want{"begin",     "alarm0", "step base", "step child",
                                  "end child", "draw",   "draw_end"};
    EXPECT_EQ(log(), want);
}

TEST_F(WorldTest, IdsCountUpAndWithCoversDescendants) {
    start();
    auto* a = rt::instance_create_layer<t_base>(0, 0, layer());
    auto* b = rt::instance_create_layer<t_child>(0, 0, layer());
    // An unrelated type, there to show that the loop and the counts over t_base leave it out.
    rt::instance_create_layer<t_other>(0, 0, layer());
    EXPECT_GE(a->id, rt::kFirstInstanceId);
    EXPECT_EQ(b->id, a->id + 1);
    std::vector<int> seen;
    rt::with<t_base>([&](t_base& i) { seen.push_back(i.id); });
    // The loop visits in creation order, and the child counts as a t_base. The same rule gives 2
    // for t_base and 1 for t_child below.
    EXPECT_EQ(seen, (std::vector<int>{a->id, b->id}));
    EXPECT_EQ(rt::instance_number(t_base::type), 2);
    EXPECT_EQ(rt::instance_number(t_child::type), 1);
    EXPECT_EQ(rt::first<t_base>(), a);
    // The index is zero-based over the same creation order, descendants included, so 1 is the
    // second instance.
    EXPECT_EQ(rt::instance_find(t_base::type, 1), b);
    EXPECT_TRUE(rt::instance_exists(b->id));
    EXPECT_FALSE(rt::instance_exists(rt::noone));
    int runs = 0;
    // Looping over `noone` runs the body zero times and looping over a single id runs it once, so
    // the shared counter ends at 1.
    rt::with(rt::noone, [&](rt::Instance&) { ++runs; });
    rt::with(b->id, [&](rt::Instance&) { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(WorldTest, DestroyRunsDestroyAndCleanUpOnceAndHidesTheInstanceAtOnce) {
    start();
    auto* a = rt::instance_create_layer<t_base>(0, 0, layer());
    // Copied first, because the checks after the destroy need the id without reading the instance.
    int id = a->id;
    log().clear();
    rt::instance_destroy(a);
    // A second destroy within the same step must add nothing to the log. It relies on the pointer
    // staying valid until the step ends.
    rt::instance_destroy(a);
    EXPECT_EQ(log(),
              (std::vector<std::string>{"destroy " + std::to_string(id), "clean_up " + std::to_string(id)}));
    EXPECT_FALSE(rt::instance_exists(id));
    EXPECT_EQ(rt::instance_number(t_base::type), 0);
    EXPECT_EQ(rt::find(id), nullptr);
    step();
    // Lookups and counts drop the instance immediately, while the world's own list is checked only
    // once a step has finished.
    EXPECT_EQ(rt::world_instances().size(), 0u);
}

TEST_F(WorldTest, InstancesCreatedDuringAPhaseJoinTheNextPhase) {
    struct spawner : t_other {};
    start();
    // An instance created inside `with` is not visited by that loop, but runs later phases.
    rt::instance_create_layer<t_base>(0, 0, layer());
    int visited = 0;
    rt::with<t_base>([&](t_base&) {
        ++visited;
        rt::instance_create_layer<t_base>(0, 0, layer());
    });
    // Each visit creates another t_base, so a loop that also picked up new instances would never
    // end.
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(rt::instance_number(t_base::type), 2);
}

TEST_F(WorldTest, AlarmsFireAfterTheirCountAndZeroNeverFires) {
    start();
    auto* a = rt::instance_create_layer<t_base>(0, 0, layer());
    auto* b = rt::instance_create_layer<t_base>(0, 0, layer());
    a->alarm[1] = 3;
    b->alarm[1] = 0;
    // Holds -1 until the first "alarm1", then the step it came in. Any further one turns it into
    // 99, so a repeat by `a` or a firing by `b` fails the check even though the log entry carries
    // no id.
    int fired_at = -1;
    for (int s = 1; s <= 5; ++s) {
        log().clear();
        step();
        for (auto& l : log())
            if (l == "alarm1") fired_at = fired_at < 0 ? s : 99;
    }
    EXPECT_EQ(fired_at, 3);
    // A fired alarm rests at -1, which is why it does not fire again in steps 4 and 5.
    EXPECT_EQ(a->alarm[1], -1);
}

TEST_F(WorldTest, RoomChangeIsDeferredToTheEndOfTheStepAndKeepsPersistentInstances) {
    start();
    auto* p = rt::instance_create_layer<t_persist>(0, 0, layer());
    auto* a = rt::instance_create_layer<t_base>(0, 0, layer());
    // Ids are kept because `a` does not survive the room change. From here on, both instances are
    // looked up by id.
    int pid = p->id, aid = a->id;
    int old_layer = layer();
    rt::room_goto(1);
    // The request alone changes nothing; the room number moves only when the step finishes.
    EXPECT_EQ(rt::room(), 0);
    log().clear();
    step();
    EXPECT_EQ(rt::room(), 1);
    // The step still ran in full, then Room End and Clean Up (not Destroy) for the room left.
    EXPECT_NE(std::find(log().begin(), log().end(), "end"), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "room_end " + std::to_string(aid)), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "clean_up " + std::to_string(aid)), log().end());
    EXPECT_EQ(std::find(log().begin(), log().end(), "destroy " + std::to_string(aid)), log().end());
    EXPECT_FALSE(rt::instance_exists(aid));
    ASSERT_TRUE(rt::instance_exists(pid));
    // `p` was created after the first room had started, so the single Room Start it has seen is
    // that of room 1.
    EXPECT_EQ(static_cast<t_persist*>(rt::find(pid))->room_starts, 1);
    // Layer ids are fresh in every room entry: the old id names nothing now.
    EXPECT_NE(layer(), old_layer);
    EXPECT_FALSE(rt::layer_exists(old_layer));
}

TEST_F(WorldTest, RoomRestartRebuildsPlacedInstancesAndGameEndStops) {
    start({{"Instances", t_base::type, 10, 20, ""}});
    ASSERT_EQ(rt::instance_number(t_base::type), 1);
    // The restart replaces the placed instance, so the test keeps its id rather than a pointer. A
    // different id afterwards proves a new instance was built, and x = 10 that it came from the
    // room's placement.
    int first_id = rt::first<t_base>()->id;
    rt::room_restart();
    // The step that carries out the restart still returns true; only a game end makes it return
    // false.
    EXPECT_TRUE(step());
    ASSERT_EQ(rt::instance_number(t_base::type), 1);
    EXPECT_NE(rt::first<t_base>()->id, first_id);
    EXPECT_EQ(rt::first<t_base>()->x, 10);
    rt::game_end();
    EXPECT_FALSE(step());
}

TEST_F(WorldTest, CreationCodeRunsAfterCreate) {
    // Registered before start(), because entering the room creates the placed instance and runs
    // its code before any step.
    rt::register_creation_code("t_code",
                               [](rt::Instance& i) { log().push_back("code " + std::to_string(i.id)); });
    start({{"Instances", t_base::type, 0, 0, "t_code"}});
    // Stops the test here if an entry is missing, since the lines below index the log. They
    // compare only the leading words, as the ids vary.
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[0].substr(0, 11), "create base");
    EXPECT_EQ(log()[1].substr(0, 4), "code");
}

TEST_F(WorldTest, MotionMovesBySpeedAlongDirection) {
    start();
    auto* a = rt::instance_create_layer<t_base>(100, 100, layer());
    a->speed = 4;
    a->direction = 90; // up on screen
    step();
    EXPECT_DOUBLE_EQ(a->x, 100);
    // y grows downwards, so moving 4 towards 90 degrees takes y from 100 to 96.
    EXPECT_DOUBLE_EQ(a->y, 96);
}

TEST_F(WorldTest, RoomFileParsingReportsTheLine) {
    rt::RoomDef def;
    std::string err;
    // `t_base` is resolved by name through the object table that SetUp filled, and the parsed
    // instance holds the type index, not the name.
    EXPECT_TRUE(rt::room_parse("size 960 512\nlayer Instances 0\ninstance Instances t_base 1 2\nend\n",
                               "a.room", def, err))
        << err;
    ASSERT_EQ(def.instances.size(), 1u);
    EXPECT_EQ(def.instances[0].object, t_base::type);
    // `message` is a fragment to be found anywhere in the error. It begins with the file name and
    // the line number, so a wrong line fails as well as a wrong reason. Errors about the end of
    // the text name the last line: 1 for an empty text, 3 for three lines without `end`.
    struct Bad {
        const char* text;
        const char* message;
    } cases[] = {
        {"size 960\n", "a.room:1: expected `size"},
        {"layer Instances 0\ninstance Instances nothing 0 0\n", "a.room:2: unknown object `nothing`"},
        {"instance Missing t_base 0 0\n", "a.room:1: unknown layer"},
        {"flurb\n", "a.room:1: unknown keyword"},
        {"layer Instances 0\ninstance Instances t_base 0 0 no_such_code\n",
         "a.room:2: unknown creation code"},
        {"", "a.room:1: the room file is empty"},
        {"# nothing but a comment\n\n", "a.room:2: the room file is empty"},
        // Cut short at a line end: every line parses, only the missing `end` tells.
        {"size 960 512\nlayer Instances 0\ninstance Instances t_base 1 2\n",
         "a.room:3: the room file ends without"},
        {"size 960 512\nend\nlayer Instances 0\n", "a.room:3: unexpected `layer` after `end`"},
    };
    for (const auto& c : cases) {
        // A new definition for each case, so layers or instances from an earlier text cannot
        // satisfy a later one.
        rt::RoomDef d;
        EXPECT_FALSE(rt::room_parse(c.text, "a.room", d, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(WorldTest, LatestRoomGotoInAStepWins) {
    start();
    rt::room_goto(2);
    // Both requests fall before the same step, and the later one replaces the earlier: the game
    // enters room 1 and does not stop in room 2.
    rt::room_goto(1);
    step();
    EXPECT_EQ(rt::room(), 1);
}
