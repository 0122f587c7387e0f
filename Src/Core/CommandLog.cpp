#include "Core/CommandLog.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/AddOnState.hpp"
#include "Core/HostText.hpp"

#include "ACAPinc.h"
#include "Windows.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t LineBufferSize = 512;
const char* const SeparatorLine = "---------------------------------------------------------------";
const char* const LogWindowTitle = "Quillane";
const char* const LogWindowTypeName = "APIWind_MyTextID";

GS::Array<GS::UniString>& Lines() {
    static GS::Array<GS::UniString> lines;
    return lines;
}

// Room beyond the 511 bytes of a line for the rest of a character cut there.
constexpr size_t FormatBufferSize = LineBufferSize + 4;

using LineBuffer = char[FormatBufferSize];

// At most 511 bytes, cut before a whole character so no line ends in half of
// one; the line stays in the caller's buffer, ended by a NUL, and its length is returned.
size_t FormatInto(LineBuffer& buffer, const char* format, va_list args) {
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    size_t length = 0;
    if (written >= 0)
        length = WholeUtf8Prefix(buffer, std::min(static_cast<size_t>(written), sizeof(buffer) - 1),
                                 LineBufferSize - 1);
    buffer[length] = '\0';
    return length;
}

std::string FormatV(const char* format, va_list args) {
    LineBuffer buffer;
    const size_t length = FormatInto(buffer, format, args);
    return std::string(buffer, length);
}

// One line of a printf-style writer, in the writer's own frame; each writer
// starts and ends its arguments around it.
class FormattedLine {
public:
    FormattedLine(const char* format, va_list args) { FormatInto(buffer, format, args); }
    const char* Text() const { return buffer; }

private:
    LineBuffer buffer;
};

bool IsSevenBit(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

// Lines are UTF-8 from their writers to here; the report window, the text
// window and the debugger take the system code page. This is the one place
// where a line changes its encoding.
std::string InWindowEncoding(const GS::UniString& line) {
    return line.ToCStr(CC_Default).Str();
}

std::string InWindowEncoding(const char* utf8) {
    if (utf8 == nullptr)
        return {};
    // 7-bit text reads the same in both, and most lines are 7-bit throughout.
    if (IsSevenBit(utf8))
        return utf8;
    return InWindowEncoding(GS::UniString(utf8, CC_UTF8));
}

void WriteReport(const std::string& windowText, bool withDialog) {
    ACAPI_WriteReport("%s", withDialog, windowText.c_str());
}

void Append(const char* line) {
    Lines().Push(GS::UniString(line, CC_UTF8));
}

void AppendAndShow(const char* line) {
    Append(line);
    ShowReport(line);
}

void WriteDebugLine(const char* line) {
    OutputDebugStringA(IsSevenBit(line) ? line : InWindowEncoding(line).c_str());
}

void Frame(const GS::UniString& operationName, const char* format) {
    LogSeparator();
    Log(format, LogLine::Text(operationName).c_str());
    LogSeparator();
}

// The user's current database is put back afterwards. When it can't be read it
// is not switched at all: a database switched blind could not be put back.
void WriteLinesToWindow(const API_WindowInfo& identity) {
    API_DatabaseInfo remembered = {};
    const bool known = ACAPI_Database(APIDb_GetCurrentDatabaseID, &remembered) == NoError;
    API_WindowInfo window = identity;
    ACAPI_Database(APIDb_ResetCurrentWindowID, &window);
    bool switched = false;
    if (known) {
        API_DatabaseInfo floorPlan = {};
        floorPlan.typeID = APIWind_FloorPlanDatabase;
        switched = ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &floorPlan) == NoError;
    }
    for (const GS::UniString& line : Lines()) {
        // The line feed is added beyond the line's 511 characters, so no line loses its end.
        std::string text = InWindowEncoding(line) + "\n";
        ACAPI_Database(APIDb_AddTextWindowContentID, &window, const_cast<char*>(text.c_str()));
    }
    if (switched)
        ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &remembered);
}

#if AC_VERSION < 22
// Text windows of the 21 host are named by slot; a slot is never given back.
struct MyWindType {
    bool inUse;
};

GS::Array<MyWindType>& WindowSlots() {
    static GS::Array<MyWindType> slots;
    return slots;
}

// Slots are numbered from 1, so no window gets the 0 that stands for none.
Int32 FreeWindowSlot() {
    GS::Array<MyWindType>& slots = WindowSlots();
    for (UIndex i = 0; i < slots.GetSize(); ++i) {
        if (!slots[i].inUse)
            return static_cast<Int32>(i + 1);
    }
    slots.Push({false});
    return static_cast<Int32>(slots.GetSize());
}
#endif

} // namespace

std::string LogLine::Text(const GS::UniString& text) {
    return text.ToCStr(CC_UTF8).Str();
}

std::string FormatLogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatV(format, args);
    va_end(args);
    return line;
}

void ShowReport(const char* text) {
    WriteReport(InWindowEncoding(text), true);
}

void VerboseReport(const char* text) {
    if (AddOnGlobals().verboseMode)
        WriteReport(InWindowEncoding(text), false);
}

void ShowReportF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ShowReport(FormattedLine(format, args).Text());
    va_end(args);
}

void VerboseReportF(const char* format, ...) {
    if (!AddOnGlobals().verboseMode)
        return;
    va_list args;
    va_start(args, format);
    VerboseReport(FormattedLine(format, args).Text());
    va_end(args);
}

void DebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteDebugLine(FormattedLine(format, args).Text());
    va_end(args);
}

void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Append(FormattedLine(format, args).Text());
    va_end(args);
}

void LogAndReport(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendAndShow(FormattedLine(format, args).Text());
    va_end(args);
}

void ClearLog() {
    Lines().Clear();
}

void LogSeparator() {
    Log("%s", SeparatorLine);
}

void LogStart(const GS::UniString& operationName) {
    Frame(operationName, "%s Start");
}

void LogSuccess(const GS::UniString& operationName) {
    Frame(operationName, "%s Success");
}

void LogFailed(const GS::UniString& operationName) {
    Frame(operationName, "%s Failed");
}

void ShowCommandLog(const GS::UniString& operationName) {
    ShowLogWindow(GS::UniString(LogWindowTitle), operationName);
}

const GS::Array<GS::UniString>& CommandLog() {
    return Lines();
}

#if AC_VERSION >= 22

void ShowLogWindow(const GS::UniString& title, const GS::UniString& operationName) {
    for (const GS::UniString& line : Lines())
        WriteReport(InWindowEncoding(line), false);

    API_NewWindowPars windowPars = {};
    windowPars.typeID = APIWind_MyTextID;
    GS::Guid userRefId;
    userRefId.Generate();
    windowPars.userRefId = GSGuid2APIGuid(userRefId);

    API_WindowTypeID windowType = APIWind_MyTextID;
    GS::Array<API_Guid> openWindows;
    if (ACAPI_Database(APIDb_GetOwnWindowsID, &windowType, &openWindows) != NoError)
        return;

    GS::UniString windowTitle =
        title + " - " + operationName + ": " + GS::UniString(std::to_string(openWindows.GetSize()).c_str());
    CopyToHostField(windowTitle, windowPars.wTitle);
    CopyToHostField(windowTitle, windowPars.wFile);

    GSErrCode err = ACAPI_Database(APIDb_NewWindowID, &windowPars);
    std::string idText = userRefId.ToUniString().ToCStr(CC_UTF8).Str();
    if (err == APIERR_WINDEXIST) {
        ShowReportF("API window with userRefId %s already exists.", idText.c_str());
    } else if (err != NoError) {
        ShowReportF("Cannot open %s window with userRefId %s.", LogWindowTypeName, idText.c_str());
    } else {
        API_WindowInfo identity = {APIWind_MyTextID, 0, windowPars.userRefId};
        WriteLinesToWindow(identity);
    }
    ClearLog();
}

#else

void ShowLogWindow(const GS::UniString& title, const GS::UniString& operationName) {
    for (const GS::UniString& line : Lines())
        WriteReport(InWindowEncoding(line), false);

    Int32 slot = FreeWindowSlot();
    API_NewWindowPars windowPars = {};
    windowPars.typeID = APIWind_MyTextID;
    windowPars.userRefCon = slot;
    GS::UniString windowTitle =
        title + " - " + operationName + ": " + GS::UniString(std::to_string(slot).c_str());
    CopyToHostField(windowTitle, windowPars.wTitle);
    CopyToHostField(windowTitle, windowPars.wFile);

    GSErrCode err = ACAPI_Database(APIDb_NewWindowID, &windowPars);
    if (err == APIERR_WINDEXIST) {
        ShowReportF("API window with userRefCon %ld already exists.", static_cast<long>(slot));
    } else if (err != NoError) {
        ShowReportF("Cannot open %s window with userRefCon %ld.", LogWindowTypeName, static_cast<long>(slot));
    } else {
        WindowSlots()[static_cast<UIndex>(slot - 1)].inUse = true;
        API_WindowInfo identity = {APIWind_MyTextID, slot, APINULLGuid};
        WriteLinesToWindow(identity);
    }
    ClearLog();
}

#endif
