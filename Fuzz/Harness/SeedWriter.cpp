/*
 * Starts a fuzz target on an empty host and, when the environment names a seed folder, writes the
 * seeds and ends the process instead of fuzzing; it also turns input bytes into request text.
 */
#include "Harness/SeedWriter.hpp"
#include "Harness/PopulatedProject.hpp"
#include "Harness/ReplyChecks.hpp"

#include <cstdlib>
#include <fstream>

namespace FuzzSupport {

void StartTarget(void (*writeSeeds)(const std::string& folder)) {
    StartEmptyHost();
    std::atexit(StopProject);
    const std::string folder = SeedFolder();
    if (!folder.empty()) {
        writeSeeds(folder);
        std::exit(0);
    }
}

std::string RequestWithVerb(const uint8_t* data, size_t size, const char* verb, Json::Value& sent) {
    std::string request(reinterpret_cast<const char*>(data), size);
    // ParseJson stands first so that sent is filled even when verb is null.
    if (ParseJson(request, sent) && verb != nullptr && sent.isObject()) {
        sent["verb"] = verb;
        return Compact(sent);
    }
    return request;
}

std::string SeedFolder() {
    const char* folder = std::getenv("QUILLANE_FUZZ_WRITE_SEEDS");
    return folder != nullptr ? folder : "";
}

void WriteSeed(const std::string& folder, const std::string& name, const std::string& lead,
               const std::string& request) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << lead << request;
    // Writing to a stream that failed to open leaves it failed, so a missing folder is caught here
    // too.
    Check(out.good(), "seed not written");
}

std::string Compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace FuzzSupport
