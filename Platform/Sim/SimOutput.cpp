/*
 * Collects what is reported, written to the debugger or put into text windows, so that it can be
 * read back later. The selector handlers in the second half create, find and fill the text windows
 * of the Output piece. They all identify a window through FindWindow, by its type and the user
 * reference that the API version in use provides. A window has to be created before content can be
 * added.
 */
#include "SimOutput.hpp"

#include "UniString.hpp"

#include <cstdio>

namespace Sim {

namespace {

// The report window shows the system code page; the terminal reads UTF-8.
std::string ForTerminal(const std::string& text) {
    // Goes through UTF-16, since the text has to be decoded from one code page before it can be
    // encoded in another.
    return GS::EncodeText(GS::DecodeText(text.data(), static_cast<USize>(text.size()), CC_Default), CC_UTF8);
}

} // namespace

Output& GetOutput() {
    return Host::Get().Piece<Output>();
}

void Output::Report(const std::string& text, bool withDialog) {
    // The text is kept as it was passed in; only the echoed copy is converted.
    reports.push_back({text, withDialog});
    if (echo)
        std::fprintf(stderr, "%s%s\n", withDialog ? "[report+dialog] " : "[report] ",
                     ForTerminal(text).c_str());
}

void Output::Debug(const std::string& text) {
    debugLines.push_back(text);
    if (echo) {
        std::fprintf(stderr, "[debugger] %s", ForTerminal(text).c_str());
        // The recorded line stays without the added newline, which only keeps echoed lines apart.
        if (text.empty() || text.back() != '\n')
            std::fputc('\n', stderr);
    }
}

// The pointer leads into the windows vector, so adding a window can invalidate it.
TextWindow* Output::FindWindow(const API_WindowInfo& identity) {
    for (auto& w : windows) {
        if (w.typeID != identity.typeID)
            continue;
#if AC_VERSION >= 22
        if (w.userRefId == identity.databaseUnId)
            return &w;
#else
        if (w.userRefCon == identity.index)
            return &w;
#endif
    }
    return nullptr;
}

} // namespace Sim

#include "SimSelectors.hpp"
#include "Array.hpp"

namespace Sim {

namespace {

// The capacity bounds the search, so a field filled to its last unit without a terminator is read
// whole and not beyond.
std::u16string FieldText(const GS::uchar_t* field, size_t capacity) {
    size_t n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

GSErrCode GetOwnWindows(void* par1, void* par2, void*, void*) {
    if (par1 == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    auto type = *static_cast<API_WindowTypeID*>(par1);
    auto& ids = *static_cast<GS::Array<API_Guid>*>(par2);
    ids.Clear();
    for (const TextWindow& w : GetOutput().windows) {
        if (w.typeID == type)
            ids.Push(w.userRefId);
    }
    return NoError;
}

GSErrCode NewWindow(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    const auto& pars = *static_cast<API_NewWindowPars*>(par1);
    if (pars.typeID != APIWind_MyTextID)
        return APIERR_BADWINDOW;
    TextWindow window = {};
    window.typeID = pars.typeID;
    // The identity is built from the same reference the window stores, so FindWindow below detects
    // a second window with that reference before anything is added.
    API_WindowInfo identity = {pars.typeID, 0, APINULLGuid};
#if AC_VERSION >= 22
    window.userRefId = pars.userRefId;
    identity.databaseUnId = pars.userRefId;
#else
    window.userRefCon = pars.userRefCon;
    identity.index = pars.userRefCon;
#endif
    if (GetOutput().FindWindow(identity) != nullptr)
        return APIERR_WINDEXIST;
    window.title = FieldText(pars.wTitle, 256);
    window.fileName = FieldText(pars.wFile, 256);
    GetOutput().windows.push_back(window);
    return NoError;
}

GSErrCode ResetCurrentWindow(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    return GetOutput().FindWindow(*static_cast<API_WindowInfo*>(par1)) ? NoError : APIERR_WINDNOTEXIST;
}

GSErrCode AddTextWindowContent(void* par1, void* par2, void*, void*) {
    if (par1 == nullptr || par2 == nullptr)
        return APIERR_BADPARS;
    TextWindow* window = GetOutput().FindWindow(*static_cast<API_WindowInfo*>(par1));
    if (window == nullptr)
        return APIERR_WINDNOTEXIST;
    // The content is appended to what the window already shows and has to be null-terminated.
    window->text += static_cast<const char*>(par2);
    return NoError;
}

const SelectorRegistration kSelectors[] = {
    {APIDb_GetOwnWindowsID, GetOwnWindows},
    {APIDb_NewWindowID, NewWindow},
    {APIDb_ResetCurrentWindowID, ResetCurrentWindow},
    {APIDb_AddTextWindowContentID, AddTextWindowContent},
};

} // namespace

} // namespace Sim
