// The dispatcher's operations of the project verbs: one BimCommand each.
#ifndef PROJECTREQUESTROWS_HPP
#define PROJECTREQUESTROWS_HPP

#include "Bim/Project/BimCommand.hpp"
#include "Requests/RequestContext.hpp"

// Builds the command (with the request when the verb sends a document), runs
// the operation and takes its response text.
template <StatusCode (BimCommand::*Operation)(), bool TakesRequest>
StatusCode ProjectRequest(const RequestContext& context, std::string& response) {
    auto run = [&response](BimCommand& command) {
        StatusCode status = (command.*Operation)();
        response = command.TakeResponse();
        return status;
    };
    if constexpr (TakesRequest) {
        BimCommand command(context.request);
        return run(command);
    } else {
        BimCommand command;
        return run(command);
    }
}

#endif
