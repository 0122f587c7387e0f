// The dispatcher's operations of the composite and slab-tool verbs.
#ifndef TOOLREQUESTROWS_HPP
#define TOOLREQUESTROWS_HPP

#include "Requests/RequestContext.hpp"

#include "ACAPinc.h"

// The body of the undoable command that gives selected elements a composite.
GSErrCode ModifyCompositeStep(API_ElemTypeID type, API_AttributeIndex composite, bool similar);

StatusCode GetSelectedCompositesRequest(const RequestContext& context, std::string& response);

// What a composite verb does once the request's attributes are imported.
enum class CompositeTarget { ToolDefault, Selection, SelectionAndSimilar };

// LOAD-COMPOSITE and MODIFY-COMPOSITES (a tool's defaults) and the
// UPDATE-SELECTED verbs; the response is the status text, OK included.
template <CompositeTarget Target, bool ModifyComposites>
StatusCode CompositeRequest(const RequestContext& context, std::string& response);

extern template StatusCode CompositeRequest<CompositeTarget::ToolDefault, false>(const RequestContext&,
                                                                                 std::string&);
extern template StatusCode CompositeRequest<CompositeTarget::ToolDefault, true>(const RequestContext&,
                                                                                std::string&);
extern template StatusCode CompositeRequest<CompositeTarget::Selection, false>(const RequestContext&,
                                                                               std::string&);
extern template StatusCode
CompositeRequest<CompositeTarget::SelectionAndSimilar, false>(const RequestContext&, std::string&);

StatusCode GetSelectedSlabRequest(const RequestContext& context, std::string& response);
StatusCode ReplaceSlabRequest(const RequestContext& context, std::string& response);

#endif
