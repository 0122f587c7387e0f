// Seeds of a target written from the fixture project's own documents: a
// target run with QUILLANE_FUZZ_WRITE_SEEDS=FOLDER writes them and ends.
#ifndef SEEDWRITER_HPP
#define SEEDWRITER_HPP

#include <json/json.h>

#include <cstdint>
#include <string>

namespace FuzzSupport {

// The folder to write seeds to; empty when the run fuzzes.
std::string SeedFolder();
// Writes one seed: the leading bytes, then the request text.
void WriteSeed(const std::string& folder, const std::string& name, const std::string& lead,
               const std::string& request);
std::string Compact(const Json::Value& value);
// The input as a request, parsed into `sent`: with `verb` (when not null) set
// into it when it is a JSON object, else the text as it came.
std::string RequestWithVerb(const uint8_t* data, size_t size, const char* verb, Json::Value& sent);
// A target's start: the empty host its inputs begin from, stopped at exit; when
// seeds are asked for, writes them with `writeSeeds` and ends the run.
void StartTarget(void (*writeSeeds)(const std::string& folder));

} // namespace FuzzSupport

#endif
