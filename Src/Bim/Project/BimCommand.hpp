// The operation object of the project verbs: frames the command log, guards
// against exceptions, keeps the host's suspend-groups mode on while it lives,
// and turns the operation's response document into text.
#ifndef BIMCOMMAND_HPP
#define BIMCOMMAND_HPP

#include "Core/StatusCode.hpp"

#include "UniString.hpp"

#include <json/json.h>

#include <string>
#include <utility>

class BimCommand {
public:
    BimCommand();
    // The request outlives the command: it is read, not copied.
    explicit BimCommand(const Json::Value& request);
    ~BimCommand();
    BimCommand(const BimCommand&) = delete;
    BimCommand& operator=(const BimCommand&) = delete;

    StatusCode Export();
    StatusCode Import();
    StatusCode Update();
    StatusCode GetMeta();
    StatusCode SetMeta();

    // Compact JSON ending in one line feed, or empty; handed over, as a project
    // document's text is large.
    std::string TakeResponse() { return std::move(responseText); }

private:
    enum Operation : UInt32 {
        OperationExport = 1,
        OperationImport = 2,
        OperationUpdate = 3,
        OperationGetMeta = 4,
        OperationSetMeta = 5
    };

    StatusCode Run(Operation operation);
    StatusCode RunStep(Operation operation);
    StatusCode ExportProject();
    StatusCode ImportProject();
    StatusCode UpdateProject();
    StatusCode GetSelectionMetaInfo();
    StatusCode SetSelectionMetaInfo();

    bool suspendGroupsWasOn = false;
    bool showLogWindow = true;
    GS::UniString name;
    std::string responseText;
    const Json::Value& request;
    Json::Value response;
};

#endif
