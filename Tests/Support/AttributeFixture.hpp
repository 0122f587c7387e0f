// A fresh host with verbose reports on, pens to seed, and attribute sections
// that record what the attribute handler's drivers ask of them.
#ifndef ATTRIBUTEFIXTURE_HPP
#define ATTRIBUTEFIXTURE_HPP

#include "HostFixture.hpp"

#include "Bim/Attributes/AttributeHandler.hpp"

#include <functional>
#include <string>
#include <vector>

namespace TestSupport {

struct PenColor {
    short index;
    short red, green, blue;
};

class AttributeFixture : public HostFixture {
protected:
    void SetUp() override;

    // The pen table becomes these pens alone, whose channels read back as
    // exactly these 0-255 values.
    static void SetPens(const std::vector<PenColor>& pens);
    static std::vector<std::string> Reports();
    static std::vector<std::string> LogLines();
    static Json::Value ParseJson(const std::string& text);
    // The one entry that the section's writer, given a fresh handler, writes
    // for the attribute (null when it writes none or more).
    template <class Write>
    static Json::Value WrittenEntry(AttributeKind kind, AttributeHandler::Index index, Write write) {
        AttributeHandler writer;
        writer.AddUsed(kind, index);
        Json::Value written(Json::arrayValue);
        if (write(writer, written) != StatusOk || written.size() != 1)
            return Json::Value();
        return written[0];
    }
    // What the writer gave back for a received entry: the same members, and
    // the same values but for the renumbered ones.
    static void ExpectWrittenBack(Json::Value written, Json::Value received,
                                  const std::vector<std::string>& renumbered);
};

// Records every call as "Import <Section>" or "Write <Section>" into a shared
// journal, with the section value it was given; optional hooks act and answer.
class RecordingSection : public AttributeSection {
public:
    RecordingSection(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}

    StatusCode Import(AttributeHandler& handler, const Json::Value& section, bool modifyComposites) override;
    StatusCode Write(AttributeHandler& handler, Json::Value& entries, AttributeIndexSet& emptyFills) override;

    std::function<StatusCode(AttributeHandler&, const Json::Value&)> onImport;
    std::function<StatusCode(AttributeHandler&, Json::Value&, AttributeIndexSet&)> onWrite;
    Json::Value received;
    bool receivedModify = false;

private:
    std::string name;
    std::vector<std::string>& journal;
};

// All five sections recording into one journal.
struct RecordingSections {
    std::vector<std::string> journal;
    RecordingSection patterns{"Patterns", journal};
    RecordingSection surfaces{"Surfaces", journal};
    RecordingSection buildingMaterials{"BuildingMaterials", journal};
    RecordingSection composites{"Composites", journal};
    RecordingSection layers{"Layers", journal};

    AttributeSectionSet Set();
};

} // namespace TestSupport

#endif
