/*
 * Feeds hand-made byte blocks to readComponentTable and checks how many components it reports and
 * where their texts lie. A component counts only when all three of its texts are NUL-ended within
 * the data. Reading stops at an empty caption, at the end of the data or at the capacity.
 */
#include "app/component_table.h"
#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    const char *what;
    std::string data;
    int capacity;
    int count;
    const char *lastName;  // of the last component read
};

TEST(ComponentTable, ReadsNulEndedTextsThreePerComponent)
{
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs. Of the last three, the first ends the name, the second
    // is the empty status and the third is the empty caption that ends the table.
    const std::string two = "Glimmerock Pro\0Glimmerock\0Select Pro\0Sketches\0Sketches\0\0\0"s;
    const Case cases[] = {
        {"the default", "Glimmerock demo\0Glimmerock\0Select to install Glimmerock filter\0\0"s, 14, 1, "Glimmerock"},
        {"two, the second without status", two, 14, 2, "Sketches"},
        {"two, room for one", two, 1, 1, "Glimmerock"},
        {"no end marker", "A\0a\0s\0B\0b\0t\0"s, 14, 2, "b"},
        {"cut inside the status", "A\0a\0s\0B\0b\0t"s, 14, 1, "a"},
        {"cut after the caption", "A\0a\0s\0B\0"s, 14, 1, "a"},
        {"empty", ""s, 14, 0, nullptr},
        {"an empty caption ends it", "\0a\0s\0"s, 14, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ComponentText entries[14] = {};
        int count = readComponentTable(c.data.data(), c.data.size(), entries, c.capacity);
        // Asserted, because a wrong count could index outside entries below.
        ASSERT_EQ(c.count, count);
        if (count)
            EXPECT_STREQ(c.lastName, entries[count - 1].name);
        for (int i = count; i < 14; i++)
            EXPECT_EQ(nullptr, entries[i].caption);  // nothing written past the count
    }
}

TEST(ComponentTable, TextsPointIntoTheData)
{
    const char data[] = "Glimmerock Pro\0Glimmerock\0Select Pro\0";  // and the literal's own NUL
    ComponentText entry;
    ASSERT_EQ(1, readComponentTable(data, sizeof data, &entry, 1));
    // Compares addresses, not characters: the texts are not copied, so data must outlive entry.
    EXPECT_EQ(data, entry.caption);
    EXPECT_STREQ("Glimmerock Pro", entry.caption);
    EXPECT_STREQ("Glimmerock", entry.name);
    EXPECT_STREQ("Select Pro", entry.status);
}

} // namespace
