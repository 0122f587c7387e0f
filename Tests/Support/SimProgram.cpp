/*
 * Runs the simulator as a child process, collecting its exit code and both output streams, and
 * holds texts to reference files in the source tree. A run lends the child two temporary files as
 * its output streams, waits for it to end, and reads them back before their destructors remove
 * them. One environment variable switches the reference files from being compared to being
 * written.
 */
#include "SimProgram.hpp"
#include "HostFixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// The process id keeps test processes running side by side apart, the serial keeps calls within
// one process apart: the first call in process 812, for "sim-out", gives
// /tmp/quillane-sim-out-812-1. An empty TMPDIR counts as unset.
std::string UniqueTemporaryPath(const std::string& kind) {
    static std::atomic<int> serial{0};
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/quillane-" + kind + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(++serial);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TemporaryFile::TemporaryFile(const std::string& kind, const std::string& content)
    : path(UniqueTemporaryPath(kind)) {
    // The unnamed stream closes at the end of this statement, so the content is written out before
    // a child process opens the file.
    std::ofstream(path, std::ios::binary) << content;
}

TemporaryFile::~TemporaryFile() {
    std::remove(path.c_str());
}

SimProgramRun RunSimProgram(const std::vector<std::string>& arguments) {
    TemporaryFile out("sim-out", ""), err("sim-err", "");
    // The caller's arguments follow this --addon, so an --addon among them wins: the simulator
    // keeps the last one it reads.
    std::vector<std::string> words = {ARCHICAD_SIM_PATH, "--addon", ModulePath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, which must not grow or change from here until the
    // child is spawned.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);

    SimProgramRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // No O_CREAT is needed, since TemporaryFile has already made both files. Unlike a pipe, a file
    // never makes the child wait for a reader.
    posix_spawn_file_actions_addopen(&actions, 1, out.path.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    // A child ended by a signal keeps exitCode at -1, yet what it wrote until then is still read
    // below.
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.out = ReadAll(out.path);
    run.err = ReadAll(err.path);
    return run;
}

bool UpdatingReferenceFiles() {
    const char* update = std::getenv("QUILLANE_UPDATE_EXAMPLES");
    return update != nullptr && std::string(update) == "1";
}

bool ReadSourceFile(const std::string& relative, std::string& text) {
    std::ifstream in(std::string(QUILLANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void ExpectReferenceFile(const std::string& relative, const std::string& text) {
    if (UpdatingReferenceFiles()) {
        std::ofstream(std::string(QUILLANE_SOURCE_DIR) + "/" + relative, std::ios::binary) << text;
        return;
    }
    std::string reference;
    ASSERT_TRUE(ReadSourceFile(relative, reference))
        << relative << " is missing; bash Tools/update-verb-examples.sh writes it";
    if (reference == text)
        return;
    std::istringstream expected(reference), actual(text);
    std::string want, got;
    int line = 0;
    bool haveWant = true, haveGot = true;
    // The single | makes both reads happen on each pass; || would skip the second and the two
    // texts would fall out of step.
    while ((haveWant = static_cast<bool>(std::getline(expected, want))) |
           (haveGot = static_cast<bool>(std::getline(actual, got)))) {
        ++line;
        if (haveWant && haveGot && want == got)
            continue;
        // Replies are long lines: show where they part.
        size_t at = 0;
        while (at < want.size() && at < got.size() && want[at] == got[at])
            ++at;
        // Up to 80 matching characters lead in: a difference at offset 100 is shown from offset
        // 20, reported as character 21.
        const size_t from = at > 80 ? at - 80 : 0;
        ADD_FAILURE() << relative << " line " << line << ", from character " << from + 1 << ":\n  expected "
                      << (haveWant ? want.substr(from, 240) : "(no line)") << "\n  actual   "
                      << (haveGot ? got.substr(from, 240) : "(no line)")
                      << "\nIf the change is meant, bash Tools/update-verb-examples.sh writes the file anew "
                         "(then review its diff).";
        return;
    }
    // getline drops the line feeds, so texts that differ just in a final one pass the whole loop
    // and end here.
    ADD_FAILURE() << relative << " differs in its line ends";
}

} // namespace TestSupport
