// The documents the library-part benchmarks measure are the verbs' own
// successes: the floors' trees written by jsoncpp equal the verbs' replies
// byte for byte, and the requests are served, not refused.
#include "Support/BridgeFixture.hpp"
#include "Support/PartFiles.hpp"
#include "Support/PlacedPartsProject.hpp"
#include "Support/TestText.hpp"

#include "Core/AddOnState.hpp"
#include "Library/LibPartListing.hpp"
#include "Library/LibPartRequests.hpp"

#include "SimLibraries.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace TestSupport;

class PlacedPartsProjectTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartInProcessAddOn();
    }
    PlacedPartsProject project;
};

// Sizes that leave a type empty, stop between types and fill each several times.
class ListingDocumentTest : public PlacedPartsProjectTest,
                            public ::testing::WithParamInterface<std::tuple<size_t, PartOrigin>> {};

TEST_P(ListingDocumentTest, GetAllAnswersTheFloorsDocument) {
    ASSERT_TRUE(GeneratePlacedParts(std::get<0>(GetParam()), std::get<1>(GetParam()), project));
    std::string reply;
    ASSERT_EQ(GetAllGdlElements(reply, Json::Value(), Json::Value(0)), StatusOk);
    EXPECT_EQ(reply, WriteListingJson(GetAllReplyTree(project)));
}

TEST_P(ListingDocumentTest, GetSelectionAnswersTheFloorsDocument) {
    ASSERT_TRUE(GeneratePlacedParts(std::get<0>(GetParam()), std::get<1>(GetParam()), project));
    SelectAllPlacedParts(project);
    std::string reply;
    ASSERT_EQ(GetSelectedGdlElements(reply), StatusOk);
    // Only parts from the download folder are listed by the selection.
    if (std::get<1>(GetParam()) == PartOrigin::DownloadFolder)
        EXPECT_EQ(reply, WriteListingJson(GetSelectionReplyTree(project)));
    else
        EXPECT_EQ(reply, "null");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ListingDocumentTest,
                         ::testing::Combine(::testing::Values<size_t>(0, 1, 2, 4, 301),
                                            ::testing::Values(PartOrigin::ProjectLibrary,
                                                              PartOrigin::DownloadFolder)));

TEST_F(PlacedPartsProjectTest, BatchUpdateItemsChangeTheirElements) {
    ASSERT_TRUE(GeneratePlacedParts(30, PartOrigin::ProjectLibrary, project));
    const Json::Value items = BatchUpdateItems(project, 7);
    ASSERT_EQ(items.size(), 7u);
    std::string response;
    HandleBatchUpdate(items, response);
    EXPECT_EQ(response, "{\"status\":\"OK\"}");
    const Int32 part = IndexOfPart(PlacedPartsUpdateName);
    for (const Json::Value& item : items) {
        API_Guid guid = APIGuidFromString(item["archicadId"].asCString());
        const API_Element& record = Stored(guid).record;
        EXPECT_EQ(record.header.typeID == API_ObjectID ? record.object.libInd
                                                       : record.door.openingBase.libInd,
                  part);
        const Sim::LibPartParameter* a = StoredParameter(guid, "A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->numbers, std::vector<double>{1.0});
    }
}

class PaddedRequestTest : public BridgeFixture {};

// The bridge benchmark's round trip: a large GET-ALL request listing every type.
TEST_F(PaddedRequestTest, IsServedThroughTheBridge) {
    Connect();
    PlacedPartsProject project;
    ASSERT_TRUE(GeneratePlacedParts(7, PartOrigin::ProjectLibrary, project));
    const std::string request = PaddedGetAllRequest(3u << 20);
    EXPECT_GE(request.size(), (3u << 20) - (2u << 20));
    EXPECT_LE(request.size(), 3u << 20);
    EXPECT_TRUE(ParseJson(request)["typeFilterList"].size() > 3);
    const std::vector<std::string> replies = Request("9", request);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(ResponseOf(replies[0]), WriteListingJson(GetAllReplyTree(project)));
}

} // namespace
