/*
 * Turns the simulated project into labelled byte strings, one for each element, story and
 * attribute, and compares two such snapshots. TakeProjectState is called before and after a piece
 * of work, and ProjectChanges then lists the labels that differ. The bytes are only tested for
 * equality and never read back, so their layout matters only in that it must be the same for both
 * snapshots.
 */
#include "Support/ProjectState.hpp"

#include "SimAttributes.hpp"
#include "SimDatabase.hpp"
#include "SimLibraries.hpp"
#include "SimStories.hpp"

#include <string>
#include <vector>

namespace TestSupport {

namespace {

// Copies the object's memory as it stands, so it suits plain values only; a container would
// contribute its addresses instead of its content.
template <class T> void Append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The count goes first so that neighbouring lists can't blur: [1, 2] then [3] gives other bytes
// than [1] then [2, 3].
template <class T> void AppendAll(std::string& bytes, const std::vector<T>& values) {
    Append(bytes, values.size());
    if (!values.empty())
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

void AppendText(std::string& bytes, const std::u16string& text) {
    Append(bytes, text.size());
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// Goes through the UTF-16 overload, so the length counts code units, not characters.
void AppendText(std::string& bytes, const GS::UniString& text) {
    AppendText(bytes, std::u16string(text.ToUStr(), text.GetLength()));
}

// The user data, polygon and parameters are kept beside the record, so each is added by content. A
// new field of the element goes unnoticed until it is appended here.
std::string ElementBytes(const Sim::Element& element) {
    std::string bytes;
    Append(bytes, element.record);
    Append(bytes, element.hasUserData);
    Append(bytes, element.userData.version);
    Append(bytes, element.userData.platformSign);
    Append(bytes, element.userData.flags);
    AppendAll(bytes, element.userData.bytes);
    AppendAll(bytes, element.polygon.coords);
    AppendAll(bytes, element.polygon.pends);
    AppendAll(bytes, element.polygon.arcs);
    AppendAll(bytes, element.polygon.vertexIds);
    // Parameters are written in stored order, so a mere reordering counts as a change.
    for (const Sim::LibPartParameter& p : element.params) {
        bytes += p.name;
        Append(bytes, p.typeCode);
        Append(bytes, p.array);
        Append(bytes, p.dim1);
        Append(bytes, p.dim2);
        AppendAll(bytes, p.numbers);
        for (const std::u16string& text : p.texts)
            AppendText(bytes, text);
    }
    return bytes;
}

std::string AttributeBytes(const Sim::StoredAttribute& attribute) {
    std::string bytes;
    Append(bytes, attribute.record);
    // Each text carries its length, so moving "A" from the name to the id shows as a change.
    for (const GS::UniString* text :
         {&attribute.name, &attribute.id, &attribute.manufacturer, &attribute.description})
        AppendText(bytes, *text);
    AppendAll(bytes, attribute.dashItems);
    AppendAll(bytes, attribute.fillLines);
    AppendAll(bytes, attribute.fillLineLengths);
    AppendAll(bytes, attribute.skins);
    AppendAll(bytes, attribute.lines);
    bytes += attribute.texturePath;
    return bytes;
}

} // namespace

// The label's prefix keeps the three sorts of part apart, and the rest identifies the part by
// GUID, story number or attribute type and index.
ProjectState TakeProjectState() {
    ProjectState state;
    Sim::Database& database = Sim::GetDatabase();
    for (const API_Guid& guid : database.Order())
        state.parts["element " + std::string(APIGuidToString(guid).ToCStr().Get())] =
            ElementBytes(*database.Find(guid));
    const Sim::Stories& stories = Sim::GetStories();
    for (size_t i = 0; i < stories.All().size(); ++i) {
        const Sim::Story& story = stories.All()[i];
        std::string bytes;
        Append(bytes, story.level);
        Append(bytes, story.height);
        AppendText(bytes, story.name);
        // Stories are labelled by number, not by position: with a lowest story of -1, the entry at
        // position 1 is "story 0".
        state.parts["story " + std::to_string(stories.Lowest() + static_cast<int>(i))] = bytes;
    }
    Sim::Attributes& attributes = Sim::GetAttributes();
    for (int type = API_PenID; type <= API_LastAttributeID; ++type) {
        const API_AttrTypeID kind = static_cast<API_AttrTypeID>(type);
        // Attribute indexes start at 1, so the count itself is still a valid index to try; one
        // that finds nothing is skipped.
        for (API_AttributeIndex index = 1; index <= attributes.Count(kind); ++index) {
            if (const Sim::StoredAttribute* attribute = attributes.Find(kind, index))
                state.parts["attribute " + std::to_string(type) + " #" + std::to_string(index)] =
                    AttributeBytes(*attribute);
        }
    }
    return state;
}

// Gives one line per differing part, such as "story 0 changed", and an empty text when the
// snapshots are equal.
std::string ProjectChanges(const ProjectState& before, const ProjectState& after) {
    std::string changes;
    for (const auto& part : before.parts) {
        auto now = after.parts.find(part.first);
        if (now == after.parts.end())
            changes += part.first + " removed\n";
        else if (now->second != part.second)
            changes += part.first + " changed\n";
    }
    // Parts in both snapshots were compared above, so this pass looks only for labels that are
    // new.
    for (const auto& part : after.parts) {
        if (before.parts.count(part.first) == 0)
            changes += part.first + " added\n";
    }
    return changes;
}

} // namespace TestSupport
