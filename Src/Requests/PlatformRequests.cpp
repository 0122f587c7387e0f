/*
 * Answers two queries by asking the host for a record and writing it out as JSON text by hand: one
 * about the program and its plug-in, one about the project's notes. Text that is not fixed here
 * passes through EscapeJsonString, since a quote in it would end the JSON string early. A failed
 * host call is logged and answered with default or empty values, so both requests return StatusOk.
 */
#include "Requests/PlatformRequests.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Json/JsonEscape.hpp"

#include "ACAPinc.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const DefaultLocale = "ENG";
const char* const NotAvailable = "n/a";

// printf-style into a text of whatever length the arguments need.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it runs on a copy and leaves `args` for the real
    // formatting.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (needed > 0) {
        text.resize(static_cast<size_t>(needed));
        // The length leaves out the terminating zero, and the extra 1 makes room for it in the
        // string's own last slot: "%d" with 27 needs 2, so the call gets 3. A needed length of 0
        // or an error skips this and returns empty text.
        std::vsnprintf(&text[0], text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

// A notes field (system code page, possibly without its terminating zero) in UTF-8.
template <size_t N> std::string NoteText(const char (&field)[N]) {
    // A field filled to its last byte has no zero, so the search stops at N instead of running
    // into the next field.
    size_t length = strnlen(field, N);
    return GS::UniString(field, static_cast<USize>(length), CC_Default).ToCStr(CC_UTF8).Str();
}

} // namespace

StatusCode GetCadPlatformRequest(const RequestContext& context, std::string& response) {
    std::string locale = DefaultLocale;
    API_ApplicationInfo info = {};
    GSErrCode err = ACAPI_Environment(APIEnv_ApplicationID, &info);
    if (err == NoError)
        locale = info.language.ToCStr(CC_UTF8).Str();
    else
        Log("Error: ACAPI_Environment APIEnv_ApplicationID: %s", ApiErrorName(err));
    // The version is the build's AC_VERSION, not the host's answer, so it is right for the reply
    // even when the call above failed.
    response = FormatText("{\"cadPlatform\":\"archicad\",\"version\":\"%d\", \"currentLocale\":  \"%s\", "
                          "\"plugin\":{\"name\":\"%s\", \"version\":\"%s\"}}",
                          AC_VERSION, EscapeJsonString(locale).c_str(),
                          EscapeJsonString(context.platformPluginName).c_str(),
                          EscapeJsonString(context.platformPluginVersion).c_str());
    VerboseReport(("Response = " + response).c_str());
    return StatusOk;
}

StatusCode GetProjectMetadataRequest(const RequestContext&, std::string& response) {
    API_ProjectNoteInfo notes;
    std::memset(&notes, 0, sizeof(notes));
    GSErrCode err = ACAPI_Environment(APIEnv_GetProjectNotesID, &notes);
    if (err != NoError) {
        Log("Error: ACAPI_Environment APIEnv_GetProjectNotesID: %s", ApiErrorName(err));
        // A failed call may have filled part of the record; clearing it again makes the notes
        // uniformly empty, and the address then reads ", ".
        std::memset(&notes, 0, sizeof(notes));
    }
    const std::pair<const char*, std::string> members[] = {
        {"guid", NotAvailable},
        {"versionGuid", NotAvailable},
        {"saveCounter", NotAvailable},
        {"address", NoteText(notes.street) + ", " + NoteText(notes.city)},
        {"author", NoteText(notes.architect)},
        {"buildingName", NoteText(notes.projectName)},
        {"clientName", NoteText(notes.client)},
        {"issueDate", NoteText(notes.dateOfIssue)},
        {"name", NoteText(notes.projectName)},
        {"number", NoteText(notes.code)},
        {"organizationDescription", NoteText(notes.notes)},
        {"organizationName", NoteText(notes.company)},
        {"status", NoteText(notes.projectStatus)},
    };
    response = "{";
    for (const auto& member : members) {
        // A size of 1 means just the opening brace is there, so the first member gets no comma
        // before it and each later one does.
        if (response.size() > 1)
            response += ",";
        response += "\"";
        response += member.first;
        response += "\":\"" + EscapeJsonString(member.second) + "\"";
    }
    response += "}";
    return StatusOk;
}
