// What must hold of the reply to any request: one envelope of valid JSON for
// the request's id, whose response is JSON with a status text the system knows.
#ifndef REPLYCHECKS_HPP
#define REPLYCHECKS_HPP

#include <json/json.h>

#include <string>
#include <vector>

namespace FuzzSupport {

// Sends the request through the bridge and gives back the response text of its
// one reply, which must be UTF-8.
std::string Exchange(const std::string& request);
bool IsUtf8(const std::string& text);
bool ParseJson(const std::string& text, Json::Value& root);
// {"status":"OK"}, or "ERR" with a message the system writes.
void CheckStatusReply(const std::string& response);
// What a batch reply says of its items.
struct BatchOutcome {
    bool named = false;
    // Per item: named as changed.
    std::vector<bool> changed;
    size_t Changes() const;
};
// The reply to a batch: OK, or the batch message naming every item's outcome
// in order.
BatchOutcome CheckBatchReply(const Json::Value& items, const std::string& response);

} // namespace FuzzSupport

#endif
