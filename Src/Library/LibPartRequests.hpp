// The library-part requests: a batch of UPDATE items, LOAD and LOAD-MODULES.
#ifndef LIBPARTREQUESTS_HPP
#define LIBPARTREQUESTS_HPP

#include <json/json.h>

#include <string>

void HandleBatchUpdate(const Json::Value& items, std::string& response);
// LOAD and LOAD-MODULES alike.
void HandleLoadRequest(const Json::Value& request, std::string& response);

#endif
