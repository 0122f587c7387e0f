// The stand-in's own behaviour that the add-on relies on.
#include "Array.hpp"
#include "Guid.hpp"
#include "HashSet.hpp"
#include "HashTable.hpp"
#include "Location.hpp"
#include "UniString.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(UniStringConversions, WesternCodePageAndUtf8) {
    // The western text is the expected Windows-1252 form; representable tells whether the strict
    // conversion accepts the text.
    struct Case {
        std::string utf8;
        std::string western;
        bool representable;
    } cases[] = {
        {"plain", "plain", true},
        {"Orv\xC3\xB3 \xE2\x82\xAC", "Orv\xF3 \x80", true},
        {"\xD0\x9E", "?", false},
        {"\xF0\x9F\x98\x80", "??", false},
    };
    for (const Case& c : cases) {
        GS::UniString text(c.utf8.c_str(), CC_UTF8);
        EXPECT_EQ(text.ToCStr(CC_UTF8).Str(), c.utf8);
        EXPECT_EQ(text.ToCStr(CC_Default).Str(), c.western);
        std::string strict;
        EXPECT_EQ(text.TryToCStr(CC_WestEuropean, strict), c.representable) << c.utf8;
        // A replaced character can't be recovered from its "?", so only representable texts are
        // converted back.
        if (c.representable) {
            EXPECT_EQ(GS::UniString(c.western.c_str(), CC_Default), text);
        }
    }
    GS::UniString out;
    // Rejected are a lead byte without its continuation and the three-byte form of the surrogate
    // U+D800. The valid pair C3 A9 is two bytes but one UTF-16 unit, hence length 1.
    EXPECT_FALSE(GS::UniString::TryFrom("\xC3", 1, CC_UTF8, out));
    EXPECT_FALSE(GS::UniString::TryFrom("\xED\xA0\x80", 3, CC_UTF8, out));
    EXPECT_TRUE(GS::UniString::TryFrom("\xC3\xA9", 2, CC_UTF8, out));
    EXPECT_EQ(out.GetLength(), 1u);
}

TEST(Containers, MisuseThrowsThePlatformsException) {
    GS::Array<int> array{1, 2};
    EXPECT_THROW(array[2], GS::GSException);
    GS::HashTable<int, int> table;
    EXPECT_TRUE(table.Add(1, 10));
    // Add refuses a key already present and keeps its value, so 1 still maps to 10.
    EXPECT_FALSE(table.Add(1, 20));
    EXPECT_EQ(table[1], 10);
    EXPECT_THROW(table.Get(2), GS::GSException);
    GS::HashSet<int> set;
    EXPECT_TRUE(set.Add(3));
    EXPECT_FALSE(set.Add(3));
}

TEST(Containers, KeepInsertionOrder) {
    GS::HashTable<GS::UniString, int> table;
    for (const char* key : {"c", "a", "b"})
        table.Add(GS::UniString(key), 0);
    std::string order;
    for (const auto& entry : table)
        order += entry.first.ToCStr().Str();
    // Sorted keys would read "abc"; "cab" is the order in which they were added.
    EXPECT_EQ(order, "cab");
    EXPECT_TRUE(table.Delete(GS::UniString("a")));
    EXPECT_EQ(table.Get(GS::UniString("b")), 0);
}

// Through growth, deletions and overwrites every key finds its own value and
// the entries keep their order.
TEST(Containers, HashTableFindsEveryKeyThroughGrowthAndDeletion) {
    // Of 3000 keys, every third is deleted, which leaves 2000; the new key -8 makes 2001. The
    // vector mirrors the expected order throughout.
    GS::HashTable<int, int> table;
    std::vector<int> order;
    for (int key = 0; key < 3000; ++key) {
        ASSERT_TRUE(table.Add(key * 8, key));
        order.push_back(key * 8);
    }
    for (int key = 0; key < 3000; key += 3) {
        ASSERT_TRUE(table.Delete(key * 8));
        order.erase(std::find(order.begin(), order.end(), key * 8));
    }
    EXPECT_FALSE(table.Delete(0));
    // Key 8 survived the deletions, so Put overwrites its value in place, while -8 is new and goes
    // to the end.
    table.Put(8, -1);
    table.Put(-8, -2);
    order.push_back(-8);
    ASSERT_EQ(table.GetSize(), order.size());
    size_t at = 0;
    for (const auto& entry : table) {
        ASSERT_EQ(entry.first, order[at++]);
        // Untouched entries keep key / 8 as value, for example 16 maps to 2.
        const int expected = entry.first == 8 ? -1 : entry.first == -8 ? -2 : entry.first / 8;
        EXPECT_EQ(table.Get(entry.first), expected);
    }
    EXPECT_EQ(table.GetPtr(3 * 8), nullptr);
    table.Clear();
    EXPECT_FALSE(table.ContainsKey(8));
    EXPECT_TRUE(table.Add(8, 1));
    EXPECT_EQ(table[8], 1);
}

TEST(GuidText, ParsesBothFormsAndPrintsThirtySixCharacters) {
    GS::Guid guid;
    ASSERT_EQ(guid.ConvertFromString("{e3d072ac-4008-4ba9-ad44-346381f7bd78}"), NoError);
    EXPECT_EQ(guid.ToUniString().ToCStr().Str(), "E3D072AC-4008-4BA9-AD44-346381F7BD78");
    GS::Guid plain;
    ASSERT_EQ(plain.ConvertFromString("E3D072AC-4008-4BA9-AD44-346381F7BD78"), NoError);
    EXPECT_EQ(plain, guid);
    // In turn: empty, closing brace missing, one digit short, a letter that is not hexadecimal,
    // and a plus where a hyphen belongs. Each must leave the guid null.
    for (const char* bad :
         {"", "{E3D072AC-4008-4BA9-AD44-346381F7BD78", "E3D072AC-4008-4BA9-AD44-346381F7BD7",
          "G3D072AC-4008-4BA9-AD44-346381F7BD78", "E3D072AC+4008-4BA9-AD44-346381F7BD78"}) {
        GS::Guid g;
        EXPECT_EQ(g.ConvertFromString(bad), GS::Guid::InvalidString) << bad;
        EXPECT_TRUE(g.IsNull()) << bad;
    }
}

// Device names are refused with an extension too, as in com1.txt, and so are a trailing dot or
// space. The control character's literal is split because "\x01b" would be read as one hex escape.
TEST(LocationRules, JudgeNamesByWindowsRules) {
    struct Case {
        const char* path;
        bool legal;
    } cases[] = {
        {"/tmp/Quillane/door.gsm", true},
        {"/tmp/Quillane/d\xC3\xB6or.gsm", true},
        {"/tmp/a:b", false},
        {"/tmp/a?b.gsm", false},
        {"/tmp/CON", false},
        {"/tmp/com1.txt", false},
        {"/tmp/name.", false},
        {"/tmp/name ", false},
        {"/tmp/a\x01"
         "b",
         false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IO::Location(c.path).IsLegalInNativeFileSystem(), c.legal) << c.path;
}

} // namespace
