// Each placement member a kind writes is read back as written and, sent alone
// with another value, makes exactly one change: a row whose key or host field
// repeats another's, or whose reading and writing disagree, shows here.
#include "Bim/Elements/BimElements.hpp"

#include "Support/HostElement.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"
#include "SimFixtureProject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

// Changed elsewhere: the head, the outline (its own step), the host wall
// (the importer's), the structure's indices (only with "structureType").
const std::set<std::string> NotAlone = {
    "levelId", "layerIndex", "polygonList", "hostId", "buildingMaterialIndex", "compositeIndex"};
// Members that move with another: the flag pair (a flipped face may flip the
// hand too), the structure's indices with its kind.
bool MovesWith(const std::string& sent, const std::string& other) {
    const std::set<std::string> pair = {"handFlipped", "faceFlipped"};
    if (pair.count(sent) != 0)
        return pair.count(other) != 0;
    return sent == "structureType" && NotAlone.count(other) != 0;
}

bool IsSurface(const std::string& key) {
    return key.size() > 3 && key.compare(key.size() - 3, 3, "Mat") == 0;
}

// Another value of the member's kind, one the rows take.
Json::Value Other(const std::string& key, const Json::Value& value) {
    if (value.isBool())
        return !value.asBool();
    if (IsSurface(key))
        return value.asInt() < 0 ? 3 : -1;
    if (value.isNumeric())
        return value.asDouble() + 1000.0;
    if (key == "structureType")
        return value.asString() == "Composite" ? "BuildingMaterial" : "Composite";
    if (key == "refLineLoc")
        return value.asString() == "Outside" ? "Center" : "Outside";
    Json::Value moved = value;
    Json::Value& point = moved.isArray() ? moved[0] : moved;
    point["x"] = point["x"].asDouble() + 1000.0;
    return moved;
}

// Equal but for the rounding of a length sent through metres.
bool SameValue(const Json::Value& a, const Json::Value& b) {
    if (a.isNumeric() && b.isNumeric())
        return std::fabs(a.asDouble() - b.asDouble()) < 1e-6;
    if (a.isObject() && b.isObject()) {
        if (a.getMemberNames() != b.getMemberNames())
            return false;
        for (const std::string& name : a.getMemberNames()) {
            if (!SameValue(a[name], b[name]))
                return false;
        }
        return true;
    }
    if (a.isArray() && b.isArray()) {
        if (a.size() != b.size())
            return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
            if (!SameValue(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

class MemberRowsTest : public TestSupport::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
        for (AttributeKind kind :
             {AttributeKind::Surface, AttributeKind::Composite, AttributeKind::BuildingMaterial})
            for (int index = 1; index < 64; ++index)
                handler.AddMapping(kind, index, index);
    }

    // The member through the host: changed, then read back from the host element.
    template <class Kind>
    UInt32 ChangeOnHost(const Kind& existing, const Kind& incoming, const API_Guid& guid,
                        Json::Value& after) {
        const Bim::SentMembers members(incoming);
        Bim::HostChange change;
        change.record.header.guid = guid;
        EXPECT_EQ(ACAPI_Element_Get(&change.record), NoError);
        existing.ChangeMembers({members, handler, incoming, change}, incoming);
        EXPECT_EQ(ACAPI_CallUndoableCommand("rows",
                                            [&]() -> GSErrCode {
                                                return ACAPI_Element_Change(&change.record, &change.mask,
                                                                            nullptr, 0, true);
                                            }),
                  NoError);
        Kind read;
        read.SetFromApi(TestSupport::HostElement(guid));
        read.ToJson(after);
        return change.count;
    }

    template <class Kind> void WalkRows(const API_Guid& guid) {
        Kind first;
        first.SetFromApi(TestSupport::HostElement(guid));
        ASSERT_TRUE(first.IsLinked());
        ASSERT_EQ(first.EnsureBimId(), NoError);
        Json::Value written;
        first.ToJson(written);
        for (const std::string& key : written["placementInfo"].getMemberNames()) {
            if (NotAlone.count(key) != 0)
                continue;
            Kind existing;
            existing.SetFromApi(TestSupport::HostElement(guid));
            Json::Value now;
            existing.ToJson(now);
            Json::Value sent(Json::objectValue);
            sent["type"] = now["type"];
            sent["bimId"] = now["bimId"];
            const Json::Value& value = sent["placementInfo"][key] = Other(key, now["placementInfo"][key]);
            Kind incoming;
            ASSERT_EQ(incoming.FromJson(sent, false), StatusOk) << key;
            Json::Value back;
            incoming.ToJson(back);
            EXPECT_TRUE(SameValue(back["placementInfo"][key], value)) << Kind::Traits.name << " " << key;

            Json::Value after;
            const UInt32 changes = ChangeOnHost(existing, incoming, guid, after);
            if (MovesWith(key, key))
                EXPECT_GE(changes, 1u) << Kind::Traits.name << " " << key;
            else
                EXPECT_EQ(changes, 1u) << Kind::Traits.name << " " << key;
            // Only that member moved on the host.
            now["placementInfo"][key] = value;
            for (const std::string& other : now["placementInfo"].getMemberNames()) {
                if (!MovesWith(key, other)) {
                    EXPECT_TRUE(SameValue(after["placementInfo"][other], now["placementInfo"][other]))
                        << Kind::Traits.name << " " << key << " -> " << other << ": "
                        << TestSupport::CompactJson(after["placementInfo"][other]);
                }
            }
        }
    }

    Sim::FixtureProject fixture;
    AttributeHandler handler;
};

TEST_F(MemberRowsTest, EveryMemberIsReadAsWrittenAndChangesOnce) {
    WalkRows<Bim::BimElementWall>(fixture.straightWall);
    WalkRows<Bim::BimElementSlab>(fixture.slab);
    WalkRows<Bim::BimElementRoof>(fixture.planarRoof);
    WalkRows<Bim::BimElementOpening>(fixture.window);
    WalkRows<Bim::BimElementObject>(fixture.object);
}

} // namespace
