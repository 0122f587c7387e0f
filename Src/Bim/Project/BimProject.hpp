// The building model that LOAD-PROJECT and UPDATE-PROJECT send: the header,
// the stories, the elements to create, modify and delete, and the attribute
// state that their import leaves.
#ifndef BIMPROJECT_HPP
#define BIMPROJECT_HPP

#include "Bim/Attributes/AttributeHandler.hpp"
#include "Bim/Elements/BimElements.hpp"
#include "Bim/Project/BimProjectInfo.hpp"
#include "Bim/Values/BimStory.hpp"
#include "Core/StatusCode.hpp"

#include "Array.hpp"

#include <json/json.h>

namespace Bim {

class BimProject {
public:
    BimProject() = default;
    // With other attribute sections than the registered ones.
    explicit BimProject(const AttributeSectionSet& sections) : attributeHandler(sections) {}

    // The whole document is read and checked before its attributes are
    // imported: a refused document leaves the project as it was.
    StatusCode FromJson(const Json::Value& document);

    const BimProjectInfo& GetInfo() const { return info; }
    const GS::Array<BimStory>& GetLevels() const { return levels; }
    const BimElements& GetToCreate() const { return toCreate; }
    const BimElements& GetToModify() const { return toModify; }
    const BimElements& GetToDelete() const { return toDelete; }
    BimElements& GetToCreate() { return toCreate; }
    AttributeHandler& GetAttributeHandler() { return attributeHandler; }

private:
    BimProjectInfo info;
    GS::Array<BimStory> levels;
    BimElements toCreate;
    BimElements toModify;
    BimElements toDelete;
    AttributeHandler attributeHandler;
};

} // namespace Bim

// Steps of the document's reading; each gives 6 for a member of another kind.
StatusCode CheckRequestAttributes(const Json::Value& attributes);
StatusCode ReadRequestAttributes(Bim::BimProject& project, const Json::Value& attributes);
StatusCode ReadRequestLevels(GS::Array<Bim::BimStory>& levels, const Json::Value& document);
// A missing or null group reads as empty; `key` names it in the report line.
StatusCode ReadElementSet(const Json::Value& group, const char* key, Bim::BimElements& target, bool required);

#endif
