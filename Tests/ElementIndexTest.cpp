// Finding elements by Bim id: which elements are indexed, the first of a key
// staying, and the two predicates with which an update compares values.
#include "Bim/Elements/ElementComparisons.hpp"
#include "Bim/Project/ElementIndex.hpp"
#include "Core/BimUserData.hpp"
#include "Support/ModelFixture.hpp"

#include "ACAPinc.h"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace TestSupport;

namespace {

// Reads the wall anew from the host, so the result shows what is stored there now. Only the guid
// selects the element; the rest is zeroed before the call. EXPECT is used because ASSERT can't
// return from a function with a result.
Bim::BimElementWall ReadWall(const API_Guid& guid) {
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header.guid = guid;
    EXPECT_EQ(ACAPI_Element_Get(&element), NoError);
    return Bim::BimElementWall(element);
}

std::string Key(const Bim::BimElement& element) {
    return element.GetBimId().ToUniString().ToCStr(CC_UTF8).Str();
}

// The table's Bim ids, each checked against the element it finds.
template <class Table> std::vector<std::string> Keys(const Table& table) {
    std::vector<std::string> keys;
    // Looking each visited element up again must give the same address, so an entry that is walked
    // but not found under its own id fails here.
    table.ForEach([&keys, &table](const Bim::BimElement& element) {
        EXPECT_EQ(table.GetPtr(element.GetBimId()), &element);
        keys.push_back(Key(element));
    });
    // Sorting makes the result independent of the order in which ForEach visits the table.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

class ElementIndexTest : public ModelFixture {
protected:
    // The base set-up runs first, then the project is built again for each test, so ids written by
    // one test don't reach the next.
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
    }

    // A wall whose Bim id is stored on the host before it is read: state "read".
    Bim::BimElementWall StoredWall(const API_Guid& guid) {
        // Two reads are needed: the object that gets its id from EnsureBimId is not in state
        // "read", while a second read finds the id already on the host.
        Bim::BimElementWall fresh = ReadWall(guid);
        EXPECT_EQ(fresh.EnsureBimId(), NoError);
        Bim::BimElementWall wall = ReadWall(guid);
        EXPECT_EQ(wall.GetGuidState(), Bim::GuidRead);
        return wall;
    }

    Sim::FixtureProject fixture;
};

// Three objects of one host wall differ only in how they came by their id: none, just written, and
// read back. Fill takes the last alone.
TEST_F(ElementIndexTest, OnlyElementsWhoseIdWasReadFromTheHostAreIndexed) {
    Bim::BimElements elements;
    Bim::BimElementWall unstamped = ReadWall(fixture.straightWall);
    ASSERT_TRUE(unstamped.GetBimId().IsNull());
    elements.walls.Push(unstamped);

    Bim::BimElementWall stampedNow = ReadWall(fixture.straightWall);
    ASSERT_EQ(stampedNow.EnsureBimId(), NoError);
    ASSERT_EQ(stampedNow.GetGuidState(), Bim::GuidWritten);
    elements.walls.Push(stampedNow);

    // Fill takes its set by move, so a copy goes in and the original stays usable for the second
    // half.
    Bim::BimElements unread = elements;
    ElementIndex index;
    index.Fill(std::move(unread));
    EXPECT_TRUE(index.AllElements().IsEmpty());
    EXPECT_TRUE(index.Walls().IsEmpty());

    Bim::BimElementWall stored = ReadWall(fixture.straightWall);
    // The set now holds all three objects, yet one key is expected: the two pushed earlier neither
    // enter the index nor keep this one out.
    elements.walls.Push(stored);
    index.Fill(std::move(elements));
    EXPECT_EQ(Keys(index.AllElements()), std::vector<std::string>{Key(stored)});
    EXPECT_EQ(Keys(index.Walls()), std::vector<std::string>{Key(stored)});
}

TEST_F(ElementIndexTest, TheFirstElementOfABimIdStays) {
    // The id must be on the host before Duplicate runs, otherwise the copy would have none to
    // carry.
    Bim::BimElementWall first = StoredWall(fixture.straightWall);
    // The copy carries the same user data, so the same Bim id.
    API_Guid copy = Sim::GetDatabase().Duplicate(fixture.straightWall);
    Bim::BimElementWall second = ReadWall(copy);
    ASSERT_EQ(Key(second), Key(first));

    ElementIndex index;
    {
        // The index keeps the elements: the set it was filled with is gone.
        Bim::BimElements elements;
        elements.walls.Push(first);
        elements.walls.Push(second);
        index.Fill(std::move(elements));
    }
    ASSERT_EQ(Keys(index.Walls()), std::vector<std::string>{Key(first)});
    ASSERT_NE(index.Walls().GetPtr(first.GetBimId()), nullptr);
    // Both walls have the same key, so only the API guid tells which of them was kept.
    EXPECT_TRUE(index.Walls().GetPtr(first.GetBimId())->GetApiGuid() == fixture.straightWall);
    ASSERT_NE(index.AllElements().GetPtr(first.GetBimId()), nullptr);
    EXPECT_TRUE(index.AllElements().GetPtr(first.GetBimId())->GetApiGuid() == fixture.straightWall);
}

TEST_F(ElementIndexTest, FillStartsAfreshAndAddTakesAJustCreatedWall) {
    Bim::BimElements firstSet;
    firstSet.walls.Push(StoredWall(fixture.straightWall));
    // A copy of the wall carries its user data; a fresh id makes it another element.
    API_Guid other = Sim::GetDatabase().Duplicate(fixture.straightWall);
    Bim::BimElementWall renamed = ReadWall(other);
    ASSERT_EQ(renamed.GenerateBimId(), NoError);
    Bim::BimElements secondSet;
    // The wall is read again because Fill passes over an object whose id was just generated, as
    // renamed's was.
    secondSet.walls.Push(ReadWall(other));

    // The keys are taken before the sets are moved away.
    const std::string firstKey = Key(firstSet.walls[0]);
    const std::string secondKey = Key(secondSet.walls[0]);
    ElementIndex index;
    index.Fill(std::move(firstSet));
    EXPECT_EQ(Keys(index.Walls()), std::vector<std::string>{firstKey});
    index.Fill(std::move(secondSet));
    EXPECT_EQ(Keys(index.Walls()), std::vector<std::string>{secondKey});
    EXPECT_EQ(Keys(index.AllElements()), std::vector<std::string>{secondKey});

    Bim::BimElementWall created = ReadWall(Sim::GetDatabase().Duplicate(fixture.straightWall));
    ASSERT_EQ(created.GenerateBimId(), NoError);
    ASSERT_EQ(created.GetGuidState(), Bim::GuidWritten);
    // Unlike Fill, Add accepts the state "written", and the wall must turn up in both tables.
    index.Add(created);
    EXPECT_NE(index.Walls().GetPtr(created.GetBimId()), nullptr);
    EXPECT_NE(index.AllElements().GetPtr(created.GetBimId()), nullptr);

    // A wall that was never read or given an id leaves the wall table as it was.
    Bim::BimElementWall withoutId;
    index.Add(withoutId);
    std::vector<std::string> both = {secondKey, Key(created)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(Keys(index.Walls()), both);
}

// A difference of 0.0000005 in one coordinate still counts as equal, 0.000002 does not. The pair
// 0.0 and 1e-6 sits exactly on the limit and is unequal, so the bound itself is excluded.
TEST(ElementComparisons, CoordinatesAreEqualOnlyWithinTheStrictTolerance) {
    const struct {
        API_Coord a, b;
        bool equal;
    } cases[] = {
        {{1.0, 2.0}, {1.0, 2.0}, true},       {{1.0, 2.0}, {1.0000005, 2.0}, true},
        {{1.0, 2.0}, {1.0, 1.9999995}, true}, {{1.0, 2.0}, {1.000002, 2.0}, false},
        {{1.0, 2.0}, {1.0, 2.000002}, false}, {{0.0, 0.0}, {1e-6, 0.0}, false},
        {{-3.0, 4.0}, {3.0, 4.0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CoordsEqual(c.a, c.b), c.equal) << c.b.x << ", " << c.b.y;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(CoordsEqual(c.b, c.a), c.equal) << c.b.x << ", " << c.b.y;
    }
}

class SameSurfaceRefTest : public ModelFixture {};

TEST_F(SameSurfaceRefTest, TheIncomingIndexIsMappedAndTheFlagsMustAgree) {
    AttributeHandler handler;
    handler.AddMapping(AttributeHandler::Kind::Surface, 7, 12);
    // Only the incoming index goes through the mapping. With 7 mapped to 12, current 12 matches
    // incoming 7, while current 7 does not, although the raw numbers agree.
    const struct {
        API_OverriddenAttribute current, incoming;
        bool same;
    } cases[] = {
        {{true, 12}, {true, 7}, true},
        {{true, 7}, {true, 7}, false},
        {{false, 12}, {true, 7}, false},
        {{false, 12}, {false, 7}, true},
        // No mapping for 9: it reads as 0.
        {{true, 0}, {true, 9}, true},
        {{true, 9}, {true, 9}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameSurfaceRef(c.current, c.incoming, handler), c.same)
            << c.current.overridden << " " << c.current.attributeIndex << " / " << c.incoming.overridden
            << " " << c.incoming.attributeIndex;
    }
}
