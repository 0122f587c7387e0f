// What a reply of success says must be so in the project: a LOAD answered OK
// has made the named part the default of its tool with the values it gave; an
// item named as changed has its element on the named part with the values it
// gave, and a value of another kind is never written.
#ifndef OUTCOMECHECKS_HPP
#define OUTCOMECHECKS_HPP

#include "Harness/ProjectChecks.hpp"
#include "Harness/ReplyChecks.hpp"

#include <json/json.h>

namespace FuzzSupport {

void CheckLoadApplied(const Json::Value& request);
void CheckBatchApplied(const Json::Value& items, const BatchOutcome& outcome, const ProjectSnapshot& before);

} // namespace FuzzSupport

#endif
