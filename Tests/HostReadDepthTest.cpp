// The update's whole-model read keeps whole only the elements whose comparison
// needs more than what binds them: the others are read with the very host
// calls, log lines and failures of a whole read.
#include "Bim/Project/ProjectExporter.hpp"
#include "Core/CommandLog.hpp"
#include "Stavnik/RequestDispatcher.hpp"
#include "Support/HostCallCount.hpp"
#include "Support/ModelFixture.hpp"
#include "Support/TestText.hpp"

#include "SimFaults.hpp"
#include "SimFixtureProject.hpp"

#include <regex>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

using namespace TestSupport;

namespace {

using Calls = HostCalls;

// One whole-model read as the update makes it, with what it cost the host.
struct Read {
    GSErrCode result = NoError;
    Bim::BimElements elements;
    Calls calls;
    std::vector<std::string> log;
};

Read ReadModel(const std::unordered_set<GS::Guid>* wholeIds,
               const std::unordered_set<GS::Guid>* keptIds = nullptr, bool keepMetaInfo = true) {
    ClearLog();
    ProjectExporter exporter;
    auto table = [](const std::unordered_set<GS::Guid>& ids) {
        ProjectExporter::BimIdTable flat;
        for (const GS::Guid& id : ids)
            flat.Add(id, true);
        return flat;
    };
    const ProjectExporter::BimIdTable whole = wholeIds != nullptr ? table(*wholeIds) : table({});
    const ProjectExporter::BimIdTable kept = keptIds != nullptr ? table(*keptIds) : table({});
    if (wholeIds != nullptr)
        exporter.ReadWholeOnly(whole);
    if (keptIds != nullptr)
        exporter.KeepOnly(kept);
    if (!keepMetaInfo)
        exporter.KeepNoMetaInfo();
    Read read;
    read.calls = CallsOf([&] { read.result = exporter.CollectAllElements(); });
    read.log = LogLines();
    read.elements = exporter.TakeElements();
    return read;
}

std::string GuidText(const API_Guid& guid) {
    return APIGuidToString(guid).ToCStr(CC_UTF8).Str();
}

template <class Kind> std::string JsonOf(const Kind& element) {
    Json::Value object;
    element.ToJson(object);
    return CompactJson(object);
}

// What an update finds an element by and binds to, at either depth.
template <class Kind> std::string Binding(const Kind& element) {
    const API_Elem_Head& head = element.GetHead();
    std::string text = GuidText(head.guid) + " " + element.GetBimId().ToUniString().ToCStr(CC_UTF8).Str() +
                       " type " + std::to_string(head.typeID) + " layer " + std::to_string(head.layer) +
                       " story " + std::to_string(head.floorInd) + " state " +
                       std::to_string(element.GetGuidState()) + " meta " +
                       std::to_string(element.GetMetaInfos().GetSize());
    if constexpr (Kind::Traits.libraryPart) {
        const Bim::BimLibraryPart& part = element.GetKindData().libraryPart;
        text += " part " + std::to_string(part.libInd) + " " +
                part.archicadId.ToUniString().ToCStr(CC_UTF8).Str();
    }
    if constexpr (std::is_same_v<Kind, Bim::BimElementOpening>)
        text += " in " + GuidText(element.GetKindData().host.apiGuid);
    return text;
}

// Of all elements, or of those of the ids given.
std::vector<std::string> Bindings(const Bim::BimElements& elements,
                                  const std::unordered_set<GS::Guid>* ids = nullptr) {
    std::vector<std::string> bindings;
    elements.ForEachKind([&bindings, ids](const auto& array, const char* set) {
        for (const auto& element : array) {
            if (ids == nullptr || ids->count(element.GetBimId()) != 0)
                bindings.push_back(std::string(set) + " " + Binding(element));
        }
    });
    return bindings;
}

// Each host call of the read failed in turn (but the releases): the other read
// answers, calls and logs as the plain one; `check` compares what each kept.
// Returns how many of the plain reads failed.
template <class Plain, class Other, class Check>
int UnderEachFault(const Calls& calls, Plain&& plain, Other&& other, Check&& check) {
    int failed = 0;
    for (const auto& [call, count] : calls) {
        if (call.find("Dispose") != std::string::npos || call.find("Kill") != std::string::npos)
            continue;
        for (int after = 0; after < count; ++after) {
            Sim::FailNext(call, APIERR_GENERAL, 1, after);
            const Read every = plain();
            Sim::FailNext(call, APIERR_GENERAL, 1, after);
            const Read changed = other();
            Sim::ClearFaults();
            const std::string which = call + " #" + std::to_string(after);
            EXPECT_EQ(changed.result, every.result) << which;
            EXPECT_EQ(changed.calls, every.calls) << which;
            EXPECT_EQ(changed.log, every.log) << which;
            check(every, changed, which);
            failed += every.result != NoError ? 1 : 0;
        }
    }
    return failed;
}

} // namespace

class HostReadDepthTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        fixture = Sim::BuildFixtureProject();
        // Stamped once, as the web platform's document carries them.
        std::string response;
        HandleRequest(R"({"verb":"GET-PROJECT"})", response, "Orvo", "1.0");
        ASSERT_FALSE(response.empty());
        none.clear();
    }

    Sim::FixtureProject fixture;
    std::unordered_set<GS::Guid> none;
};

TEST_F(HostReadDepthTest, BindingDepthMakesTheWholeReadsCallsAndKeepsWhatBindsEachElement) {
    const Read whole = ReadModel(nullptr);
    const Read binding = ReadModel(&none);
    ASSERT_EQ(whole.result, NoError);
    ASSERT_EQ(binding.result, NoError);
    EXPECT_EQ(binding.calls, whole.calls);
    EXPECT_EQ(binding.log, whole.log);
    EXPECT_EQ(Bindings(binding.elements), Bindings(whole.elements));
    // Every kind of the fixture was there to compare.
    whole.elements.ForEachKind(
        [](const auto& array, const char* set) { EXPECT_FALSE(array.IsEmpty()) << set; });
    // What only a comparison reads is left out: outlines, texts and parameters.
    for (const auto& slab : binding.elements.slabs)
        EXPECT_TRUE(slab.GetKindData().polygonList.IsEmpty());
    for (const auto& object : binding.elements.objects) {
        EXPECT_TRUE(object.GetKindData().libraryPart.parameters.IsEmpty());
        EXPECT_TRUE(object.GetKindData().libraryPart.name.IsEmpty());
    }
}

TEST_F(HostReadDepthTest, TheChosenElementsAreReadAsWholeAsEver) {
    const Read whole = ReadModel(nullptr);
    std::unordered_set<GS::Guid> chosen = {
        whole.elements.slabs[0].GetBimId(), whole.elements.roofs[0].GetBimId(),
        whole.elements.openings[0].GetBimId(), whole.elements.objects.GetLast().GetBimId()};
    const Read mixed = ReadModel(&chosen);
    ASSERT_EQ(mixed.result, NoError);
    EXPECT_EQ(mixed.calls, whole.calls);
    size_t compared = 0;
    auto compare = [&](const auto& wholeArray, const auto& mixedArray) {
        ASSERT_EQ(mixedArray.GetSize(), wholeArray.GetSize());
        for (UIndex i = 0; i < wholeArray.GetSize(); ++i) {
            if (chosen.count(wholeArray[i].GetBimId()) == 0)
                continue;
            EXPECT_EQ(JsonOf(mixedArray[i]), JsonOf(wholeArray[i]));
            ++compared;
        }
    };
    compare(whole.elements.walls, mixed.elements.walls);
    compare(whole.elements.slabs, mixed.elements.slabs);
    compare(whole.elements.roofs, mixed.elements.roofs);
    compare(whole.elements.openings, mixed.elements.openings);
    compare(whole.elements.objects, mixed.elements.objects);
    EXPECT_EQ(compared, chosen.size());
    EXPECT_FALSE(mixed.elements.objects.GetLast().GetKindData().libraryPart.parameters.IsEmpty());
}

// Each host call of the whole read, failed in turn: the binding read fails or
// leaves the element out alike, with the same lines.
TEST_F(HostReadDepthTest, AFailedHostCallTellsAtBindingDepthAsItTellsInAWholeRead) {
    const Calls made = ReadModel(nullptr).calls;
    ASSERT_GT(made.size(), 5u);
    int failed = 0;
    for (const auto& [call, count] : made) {
        // A release the host refuses keeps its handles there, whatever was read.
        if (call.find("Dispose") != std::string::npos || call.find("Kill") != std::string::npos)
            continue;
        for (int after = 0; after < count; ++after) {
            Sim::FailNext(call, APIERR_GENERAL, 1, after);
            const Read whole = ReadModel(nullptr);
            Sim::FailNext(call, APIERR_GENERAL, 1, after);
            const Read binding = ReadModel(&none);
            Sim::ClearFaults();
            const std::string which = call + " #" + std::to_string(after);
            EXPECT_EQ(binding.result, whole.result) << which;
            EXPECT_EQ(binding.calls, whole.calls) << which;
            EXPECT_EQ(binding.log, whole.log) << which;
            EXPECT_EQ(Bindings(binding.elements), Bindings(whole.elements)) << which;
            failed += whole.result != NoError || whole.log != ReadModel(nullptr).log ? 1 : 0;
        }
    }
    // The faults did change what the reads met.
    EXPECT_GT(failed, 10);
}

// The elements the update does not look up are read all the same: the same
// calls, lines and failures, each fault in turn; only the named ones are kept.
TEST_F(HostReadDepthTest, ElementsNotKeptAreReadAsTheKeptOnes) {
    const Read all = ReadModel(&none);
    ASSERT_EQ(all.result, NoError);
    const std::unordered_set<GS::Guid> kept = {all.elements.walls[0].GetBimId(),
                                               all.elements.openings.GetLast().GetBimId(),
                                               all.elements.objects[0].GetBimId()};
    const Read some = ReadModel(&none, &kept);
    EXPECT_EQ(Bindings(some.elements), Bindings(all.elements, &kept));
    EXPECT_EQ(Bindings(some.elements).size(), kept.size());
    const int failed = UnderEachFault(
        all.calls, [this] { return ReadModel(&none); }, [this, &kept] { return ReadModel(&none, &kept); },
        [&kept](const Read& every, const Read& named, const std::string& which) {
            EXPECT_EQ(Bindings(named.elements), Bindings(every.elements, &kept)) << which;
        });
    EXPECT_GT(failed, 10);
}

// Meta information let go is read all the same: the same calls, lines and
// failures, each fault in turn, and the elements bound as before, holding none.
TEST_F(HostReadDepthTest, MetaInformationNotKeptIsReadAsTheKeptOne) {
    auto noMeta = [](std::vector<std::string> bindings) {
        for (std::string& binding : bindings)
            binding = std::regex_replace(binding, std::regex(" meta [0-9]+"), " meta 0");
        return bindings;
    };
    const Read all = ReadModel(&none);
    ASSERT_EQ(all.result, NoError);
    ASSERT_NE(noMeta(Bindings(all.elements)), Bindings(all.elements)) << "no element holds meta information";
    const Read dropped = ReadModel(&none, nullptr, false);
    EXPECT_EQ(dropped.calls, all.calls);
    EXPECT_EQ(dropped.log, all.log);
    EXPECT_EQ(Bindings(dropped.elements), noMeta(Bindings(all.elements)));
    const int failed = UnderEachFault(
        all.calls, [this] { return ReadModel(&none); }, [this] { return ReadModel(&none, nullptr, false); },
        [&noMeta](const Read& every, const Read& some, const std::string& which) {
            EXPECT_EQ(Bindings(some.elements), noMeta(Bindings(every.elements))) << which;
        });
    EXPECT_GT(failed, 10);
}
