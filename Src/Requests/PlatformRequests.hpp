// The requests about ARCHICAD itself and the open project's notes.
#ifndef PLATFORMREQUESTS_HPP
#define PLATFORMREQUESTS_HPP

#include "Requests/RequestContext.hpp"

StatusCode GetCadPlatformRequest(const RequestContext& context, std::string& response);
StatusCode GetProjectMetadataRequest(const RequestContext& context, std::string& response);

#endif
