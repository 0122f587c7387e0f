// What must hold of the reply to any request: one envelope of valid JSON for
// the request's id, whose response is JSON with a status text the system knows.
#ifndef REPLYCHECKS_HPP
#define REPLYCHECKS_HPP

#include <json/json.h>

#include <string>

namespace FuzzSupport {

// Sends the request through the bridge and gives back the response text of its
// one reply.
std::string Exchange(const std::string& request);
bool ParseJson(const std::string& text, Json::Value& root);
// {"status":"OK"}, or "ERR" with a message the system writes.
void CheckStatusReply(const std::string& response);
// The reply to a batch: OK, or the batch message naming every item's outcome
// in order. Gives the number of items it names as changed, UnknownChanges
// when the reply names none.
constexpr size_t UnknownChanges = static_cast<size_t>(-1);
size_t CheckBatchReply(const Json::Value& items, const std::string& response);

} // namespace FuzzSupport

#endif
