// The simulated ARCHICAD program run as a process of its own, with a session
// file, its two output streams kept apart; and the reference files that such
// runs are compared with.
#ifndef SIMPROGRAM_HPP
#define SIMPROGRAM_HPP

#include <string>
#include <vector>

namespace TestSupport {

struct SimProgramRun {
    int exitCode = -1; // -1: it did not start or did not end normally
    std::string out;
    std::string err;
};

// archicad-sim of this version with this version's deliverable, the arguments
// as they stand (no shell), standard input empty.
SimProgramRun RunSimProgram(const std::vector<std::string>& arguments);

// A file of the test's own in the temporary folder, removed with it.
class TemporaryFile {
public:
    TemporaryFile(const std::string& kind, const std::string& content);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string path;
};

// Set QUILLANE_UPDATE_EXAMPLES=1 to write reference files anew instead of
// comparing with them (Tools/update-verb-examples.sh does it).
bool UpdatingReferenceFiles();
// The text of a file below the source tree; false when it cannot be read.
bool ReadSourceFile(const std::string& relative, std::string& text);
// Compares the text with the reference file, or writes it when updating.
void ExpectReferenceFile(const std::string& relative, const std::string& text);

} // namespace TestSupport

#endif
