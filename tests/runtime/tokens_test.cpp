// Tokens of live objects: they resolve while the object is listed and never afterwards.
#include <gtest/gtest.h>

#include <set>

#include "runtime/tokens.h"

namespace vm {
namespace {

struct Thing {
    int id;
};

TEST(TokenTable, ResolvesOnlyLiveEntriesAndNeverHandsOutZero) {
    TokenTable<Thing> table;
    Thing a{1}, b{2};
    auto ta = table.add(&a), tb = table.add(&b);
    EXPECT_NE(ta, 0);
    EXPECT_NE(ta, tb);
    EXPECT_EQ(table.resolve(ta), &a);
    EXPECT_EQ(table.resolve(tb), &b);
    table.remove(ta);
    EXPECT_EQ(table.resolve(ta), nullptr);
    EXPECT_EQ(table.resolve(tb), &b);
    EXPECT_EQ(table.resolve(0), nullptr);
    EXPECT_EQ(table.size(), 1u);
    // A token is not reused for a new object.
    Thing c{3};
    auto tc = table.add(&c);
    EXPECT_NE(tc, ta);
    EXPECT_EQ(table.resolve(ta), nullptr);
}

TEST(TokenTable, OneTablePerType) {
    Thing a{1};
    auto t = tokenTable<Thing>().add(&a);
    EXPECT_EQ(tokenTable<Thing>().resolve(t), &a);
    EXPECT_EQ(tokenTable<int>().resolve(t), nullptr);
    tokenTable<Thing>().remove(t);
}

}  // namespace
}  // namespace vm
