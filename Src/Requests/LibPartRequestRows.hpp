// The dispatcher's operations of the library-part verbs.
#ifndef LIBPARTREQUESTROWS_HPP
#define LIBPARTREQUESTROWS_HPP

#include "Requests/RequestContext.hpp"

// Declares the entry points of the library-part verbs, all with the RequestOperation signature, so
// a dispatcher can hold them as plain function pointers.
StatusCode GetAllRequest(const RequestContext& context, std::string& response);
StatusCode GetSelectionRequest(const RequestContext& context, std::string& response);
StatusCode LoadRequest(const RequestContext& context, std::string& response);
StatusCode BatchUpdateRequest(const RequestContext& context, std::string& response);

#endif
