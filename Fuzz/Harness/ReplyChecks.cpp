/*
 * Sends a request to the simulated browser host and takes its reply apart layer by layer. Exchange
 * checks the outer envelope and returns the text held in its response member; CheckStatusReply or
 * CheckBatchReply then parses that text as JSON of its own. For a batch, the message is walked
 * from left to right, and what it says of each item is held against what the item's members
 * decide. A broken rule stops the run through Check, while IsUtf8 and ParseJson only report it.
 */
#include "Harness/ReplyChecks.hpp"
#include "Harness/PopulatedProject.hpp"

#include "SimBrowserHost.hpp"

#include <algorithm>
#include <set>
#include <vector>

namespace FuzzSupport {

namespace {

const char* const FuzzId = "fuzz";

const std::set<std::string>& KnownMessages() {
    static const std::set<std::string> messages = {
        "object library download error",
        "libpart handling error",
        "toolbox setting error",
        "object settings dialog error",
        "parameter change error",
        "json format error",
        "element list error",
        "missing uuid error",
        "request error",
        "element database error",
        "selection error",
        "attribute error",
        "memory full",
        "missing json value",
        "unknown error",
        "invalid verb in request",
        "request action parameter missing",
        "json object error",
        "object library dependencies download error",
        "json attribute array error",
        "json attribute error",
        "json attribute id error",
    };
    return messages;
}

// The outcomes an item reaches once its archicadId is read.
const char* const Outcomes[] = {
    " verb is missing",        " verb is not UPDATE",           " plainIntelligentObject is invalid",
    " library download error", " attributeList is invalid",     " library part error",
    " element change failed",  " element changed successfully",
};
// Must stay equal to the last text in Outcomes, or items reported as changed would be counted as
// failed.
const std::string Changed = " element changed successfully";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool PrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The outcome the item's own members decide before anything is looked up;
// empty when a later step decides.
std::string EarlyOutcome(const Json::Value& item) {
    // The order of the tests decides: an item with verb "LOAD" and no plainIntelligentObject gives
    // " verb is not UPDATE". The caller has read a string archicadId by now, so item is an object.
    const Json::Value& verb = item["verb"];
    if (!verb.isString())
        return " verb is missing";
    if (verb.asString() != "UPDATE")
        return " verb is not UPDATE";
    if (!item["plainIntelligentObject"].isObject())
        return " plainIntelligentObject is invalid";
    return std::string();
}

} // namespace

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        // The lead byte gives the length: 0xC3 gives 2, while a continuation byte such as 0x80, or
        // 0xF8 and above, gives 0 and is refused.
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || static_cast<size_t>(end - p) < length)
            return false;
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for lengths 2 to
        // 4. 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        unsigned long code = length == 1 ? c : c & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // The smallest code each length may carry, indexed by length; 0xC0 0x80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static const unsigned long Lowest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < Lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

bool ParseJson(const std::string& text, Json::Value& root) {
    try {
        // JsonCpp's reader throws when values are nested too deeply, which counts here as text
        // that is no JSON.
        return Json::Reader().parse(text, root, false);
    } catch (const std::exception&) {
        return false;
    }
}

std::string Exchange(const std::string& request) {
    Sim::BrowserHost& browser = Sim::GetBrowserHost();
    browser.SendRequest(FuzzId, request);
    std::vector<Sim::BrowserReply> replies = browser.TakeReplies();
    Check(replies.size() == 1, "not exactly one reply");
    Check(replies[0].NulTerminated(), "reply without its terminating NUL");
    Check(IsUtf8(replies[0].Text()), "reply is not UTF-8");
    Json::Value envelope;
    Check(ParseJson(replies[0].Text(), envelope) && envelope.isObject(), "reply is no JSON object");
    Check(envelope["id"] == FuzzId, "reply for another id");
    // A refused request also has to arrive in a successful envelope; its error stands in the
    // response text.
    Check(envelope["status"] == "Success" && envelope["progress"] == 100 && envelope["errorMessage"] == "",
          "reply envelope");
    Check(envelope["response"].isString(), "response is no text");
    return envelope["response"].asString();
}

void CheckStatusReply(const std::string& response) {
    Json::Value root;
    Check(ParseJson(response, root) && root.isObject(), "status reply is no JSON object");
    if (root["status"] == "OK") {
        Check(root.size() == 1, "OK reply with more members");
        return;
    }
    // The size is read before root["message"], because operator[] on a non-const value adds a
    // missing member as null and would raise the count.
    Check(root["status"] == "ERR" && root.size() == 2, "status is neither OK nor ERR");
    Check(root["message"].isString() && KnownMessages().count(root["message"].asString()) == 1,
          "unknown status message");
}

size_t BatchOutcome::Changes() const {
    return static_cast<size_t>(std::count(changed.begin(), changed.end(), true));
}

BatchOutcome CheckBatchReply(const Json::Value& items, const std::string& response) {
    BatchOutcome outcome;
    Json::Value root;
    Check(ParseJson(response, root) && root.isObject(), "batch reply is no JSON object");
    if (root["status"] == "OK") {
        Check(root.size() == 1, "OK reply with more members");
        outcome.named = true;
        // OK names no items, so each counts as changed and Changes() gives items.size().
        outcome.changed.assign(items.size(), true);
        return outcome;
    }
    Check(root["status"] == "ERR" && root.size() == 2 && root["message"].isString(), "batch reply status");
    const std::string message = root["message"].asString();
    // A whole message reads "2 object(s) in array, 1 object archicadId: A element changed
    // successfully, 2 object archicadId missing"; it gives changed = {true, false} and failed = 1.
    std::string header = std::to_string(items.size()) + " object(s) in array";
    Check(message.compare(0, header.size(), header) == 0, "batch message does not count the items");
    size_t at = header.size();
    size_t failed = 0;
    for (Json::ArrayIndex k = 0; k < items.size(); ++k) {
        const std::string start = ", " + std::to_string(k + 1) + " object";
        Check(message.compare(at, start.size(), start) == 0, "batch message skips an item");
        at += start.size();
        // The piece ends where the next item's begins after an outcome (an id
        // may hold the next item's start itself).
        const std::string next = ", " + std::to_string(k + 2) + " object archicadId";
        size_t end = k + 1 == items.size() ? message.size() : message.find(next, at);
        // With the first id "A, 2 object archicadId", the first match lies inside the id; the text
        // before it ends in no outcome, so the search goes on to the real start.
        while (end != std::string::npos && k + 1 < items.size() &&
               std::none_of(std::begin(Outcomes), std::end(Outcomes),
                            [&](const char* o) { return EndsWith(message.substr(at, end - at), o); }) &&
               message.compare(at, end - at, " archicadId missing") != 0)
            end = message.find(next, end + 1);
        Check(end != std::string::npos, "batch message ends early");
        const Json::Value& item = items[k];
        // An item that is no object cannot be indexed by name, so it is given a null archicadId.
        const Json::Value& archicadId = item.isObject() ? item["archicadId"] : Json::Value::nullSingleton();
        std::string piece = message.substr(at, end - at);
        if (!archicadId.isString()) {
            Check(piece == " archicadId missing", "item without archicadId named otherwise");
            ++failed;
            outcome.changed.push_back(false);
        } else {
            const std::string id = archicadId.asString();
            const std::string named = " archicadId: ";
            Check(piece.compare(0, named.size(), named) == 0, "item's piece does not name its archicadId");
            // The known length of the id replaces the end found by the search, so an outcome text
            // inside the id cannot mislead. Other ids are judged by the ending of their piece.
            if (PrintableAscii(id)) {
                // The id is echoed as it came; what follows is one outcome.
                end = at + named.size() + id.size();
                Check(message.compare(at + named.size(), id.size(), id) == 0,
                      "item's archicadId echoed otherwise");
                // This text hides the BatchOutcome of the same name until the block ends; changed
                // is filled after it.
                std::string outcome;
                for (const char* candidate : Outcomes) {
                    if (message.compare(end, std::char_traits<char>::length(candidate), candidate) == 0)
                        outcome = candidate;
                }
                Check(!outcome.empty(), "item's outcome unknown");
                const std::string early = EarlyOutcome(item);
                // When no early outcome applies, only the first three are ruled out; the others
                // depend on later steps.
                Check(early.empty()
                          ? outcome != Outcomes[0] && outcome != Outcomes[1] && outcome != Outcomes[2]
                          : outcome == early,
                      "item's outcome is not what its members decide");
                end += outcome.size();
                piece = outcome;
            } else {
                Check(std::any_of(std::begin(Outcomes), std::end(Outcomes),
                                  [&piece](const char* o) { return EndsWith(piece, o); }),
                      "item's outcome unknown");
            }
            outcome.changed.push_back(EndsWith(piece, Changed));
            if (!outcome.changed.back())
                ++failed;
        }
        at = end;
    }
    Check(at == message.size(), "batch message goes on after the last item");
    // A batch without failures has to answer OK, and so does an empty one, since it has no item
    // that could fail.
    Check(failed > 0, "batch message without a failed item");
    outcome.named = true;
    return outcome;
}

} // namespace FuzzSupport
