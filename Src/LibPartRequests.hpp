// The library-part requests: a batch of UPDATE items, LOAD and LOAD-MODULES.
#ifndef LIBPARTREQUESTS_HPP
#define LIBPARTREQUESTS_HPP

#include <json/json.h>

#include <string>

void HandleBatchUpdate(const Json::Value& items, std::string& response);
void HandleLoadRequest(const Json::Value& request, const std::string& verb, std::string& response);

#endif
