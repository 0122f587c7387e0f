// Property groups, definitions, element values and classification systems of
// the simulated ARCHICAD.
#ifndef SIMPROPERTIES_HPP
#define SIMPROPERTIES_HPP

#include "SimHost.hpp"
#include "APIdefs_Classification.h"
#include "APIdefs_Properties.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Sim {

struct ClassificationNode {
    API_ClassificationItem item;
    std::vector<API_Guid> children;
};

struct ClassificationSystem {
    API_ClassificationSystem system;
    std::vector<API_Guid> roots;
};

class Properties : public Piece {
public:
    // Test set-up; every call gives the new object's GUID.
    API_Guid AddGroup(const GS::UniString& name, API_PropertyGroupType type = API_PropertyCustomGroupType);
    API_Guid AddDefinition(API_PropertyDefinition definition);
    API_Guid AddClassificationSystem(const GS::UniString& name);
    // Under a system (a root item) or under an item.
    API_Guid AddClassificationItem(const API_Guid& parent, const GS::UniString& id);
    void DeleteGroup(const API_Guid& guid);

    const API_PropertyGroup* FindGroup(const API_Guid& guid) const;
    const API_PropertyDefinition* FindDefinition(const API_Guid& guid) const;
    const API_PropertyDefinition* FindDefinition(const API_Guid& groupGuid, const GS::UniString& name) const;
    // One element's values by definition, side by side: an element holds few,
    // and the host finds them without a walk over scattered nodes.
    class Values {
    public:
        API_PropertyValue& operator[](const API_Guid& definition);
        const API_PropertyValue* Find(const API_Guid& definition) const;
        void Erase(const API_Guid& definition);
        // By definition, in the order they were first set.
        auto begin() const { return entries.begin(); }
        auto end() const { return entries.end(); }

    private:
        std::vector<std::pair<API_Guid, API_PropertyValue>> entries;
    };
    // The element's value, or none when it holds the default.
    const API_PropertyValue* FindValue(const API_Guid& element, const API_Guid& definition) const;
    // The values an element holds (none: it holds every default), and one of them.
    const Values* FindValues(const API_Guid& element) const;
    static const API_PropertyValue* FindValue(const Values* elementValues, const API_Guid& definition);

    std::vector<API_PropertyGroup> groups;
    std::vector<API_PropertyDefinition> definitions;
    std::unordered_map<API_Guid, size_t> definitionIndex;
    std::unordered_map<API_Guid, Values> values;
    std::vector<ClassificationSystem> systems;
    std::unordered_map<API_Guid, ClassificationNode> items;
};

Properties& GetProperties();

} // namespace Sim

#endif
