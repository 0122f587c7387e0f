// REPLACE-SLAB: the captured slab, still in place up to a rigid motion, is
// replaced by new slabs on the replacement outlines moved the same way.
#ifndef SLABTOOLREPLACER_HPP
#define SLABTOOLREPLACER_HPP

#include "Core/StatusCode.hpp"

#include <json/json.h>

class SlabToolReplacer {
public:
    // The request is read where it stands: it must outlive the replacer.
    explicit SlabToolReplacer(const Json::Value& request);
    virtual ~SlabToolReplacer();

    // 6 for a malformed request (a replacement outline without three distinct
    // points off one line, a composite the project holds not for slabs), 12
    // when a composite cannot be read, 10 when the slab is gone or reshaped
    // (all before anything changes), 9999 when the host refuses a change.
    StatusCode Replace();

private:
    const Json::Value& request;
};

#endif
