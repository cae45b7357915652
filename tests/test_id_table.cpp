// The table of instances by id keeps only the pages of ids still in use.
#include <gtest/gtest.h>

#include <cstdint>

#include "world/id_table.h"

namespace {

using rt::IdTable;
using rt::Instance;
constexpr int kFirst = rt::kFirstInstanceId, kPage = 1 << IdTable::kPageBits;

// Stand-ins for instances: the table only keeps their addresses.
Instance* fake(int id) { return reinterpret_cast<Instance*>(std::uintptr_t(id) * 64); }

TEST(IdTable, PagesGoOnceTheirInstancesAreGoneAndTheirIdsHandedOut) {
    IdTable t;
    const int made = 3 * kPage + 10; // three full pages and a tenth of the next
    for (int i = 0; i < made; ++i) t.put(kFirst + i, fake(i));
    const int next = kFirst + made;
    // Everything goes but the very first instance (a controller made at start) and the newest five.
    for (int i = 1; i < made - 5; ++i) t.drop(kFirst + i, next);
    EXPECT_EQ(t.pages_held(), 2u) << "the first page (still one alive) and the one new ids go to";
    EXPECT_EQ(t.get(kFirst), fake(0));
    for (int i = made - 5; i < made; ++i) EXPECT_EQ(t.get(kFirst + i), fake(i));
    for (int i : {1, kPage - 1, kPage, 2 * kPage + 7, made - 6}) EXPECT_EQ(t.get(kFirst + i), nullptr) << i;
    // The page still taking new ids stays even when emptied, and keeps working.
    for (int i = made - 5; i < made; ++i) t.drop(kFirst + i, next);
    EXPECT_EQ(t.pages_held(), 2u);
    t.put(next, fake(made));
    EXPECT_EQ(t.get(next), fake(made));
    // Ids never handed out, or before the first, are nobody.
    for (int id : {kFirst - 1, 0, -5, next + 1, next + 100 * kPage}) EXPECT_EQ(t.get(id), nullptr) << id;
}

} // namespace
