/*
 * Checks that a message starts with command 0 and an empty map, and holds a given map by
 * reference.
 */
#include "net/Proto.h"

#include <gtest/gtest.h>

TEST(ProtoTest, NewMessageAndSharedMap) {
    Net::Proto empty;
    EXPECT_EQ(empty.Cmd(), 0);
    ASSERT_TRUE(empty.Data());
    EXPECT_TRUE(empty.Data()->empty());

    auto map = Net::Proto::getNewDictionary();
    auto list = Net::Proto::getNewList();
    list->push_back(std::string("x"));
    (*map)["items"] = list;
    Net::Proto p(513, map);
    EXPECT_EQ(p.Cmd(), 513);
    EXPECT_EQ(p.Data(), map);  // shared, not copied
    (*map)["n"] = 3;
    EXPECT_EQ(std::any_cast<int>(p.Data()->at("n")), 3);
    // Each call makes a new list, so messages don't share one unless told to.
    EXPECT_NE(Net::Proto::getNewList(), Net::Proto::getNewList());
}
