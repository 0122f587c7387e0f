// A generated project in a fresh simulated ARCHICAD, and the dispatcher as
// the web page reaches it, for the benchmarks of the model verbs.
#ifndef GENERATEDPROJECT_HPP
#define GENERATEDPROJECT_HPP

#include "Core/AddOnState.hpp"
#include "Library/LibraryDownload.hpp"
#include "Stavnik/RequestDispatcher.hpp"

#include "BenchHost.hpp"
#include "SimDatabase.hpp"
#include "SimFixtureProject.hpp"
#include "SimOutput.hpp"
#include "SimUndo.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace BenchSupport {

// A fresh host with the add-on started and `elements` elements of the shared
// generator (none: only the host).
inline void StartGeneratedProject(size_t elements) {
    StartHost();
    AddOnGlobals() = AddOnState();
    GS::UniString downloads;
    if (GetDownloadFolder(downloads) != NoError) {
        std::fprintf(stderr, "no download folder\n");
        std::exit(1);
    }
    AddOnGlobals().downloadFolderPath = downloads.ToCStr(CC_UTF8).Str();
    if (elements > 0)
        Sim::GenerateModel(elements);
}

inline std::string Handle(const std::string& request) {
    std::string response;
    HandleRequest(request, response, "Orvo", "1.0");
    return response;
}

// What the host keeps of each request (report lines, text windows, debugger
// lines, undo steps, change calls) would otherwise grow from one iteration to
// the next.
inline void ForgetOutput() {
    Sim::GetOutput().reports.clear();
    Sim::GetOutput().windows.clear();
    Sim::GetOutput().debugLines.clear();
    Sim::GetUndo().steps.clear();
    Sim::GetUndo().changes.clear();
    Sim::GetDatabase().changeCalls.clear();
}

} // namespace BenchSupport

#endif
