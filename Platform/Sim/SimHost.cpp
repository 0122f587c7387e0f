/*
 * Keeps the one current Host and controls its life. Get makes a host on first use, Reset replaces
 * it with a fresh one, and Shutdown drops it. In both of the latter, all pieces get their Teardown
 * while the host can still be reached, and only then is it destroyed, along with its folder if
 * that was temporary.
 */
#include "SimHost.hpp"
#include "Guid.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Sim {

namespace {
std::unique_ptr<Host>& Instance() {
    static std::unique_ptr<Host> instance;
    return instance;
}
} // namespace

Host::Host() {
    static std::uint64_t hosts = 0;
    // Serials start at 1 and are not reused, so a piece cached by Host::Piece for an earlier host
    // can't be taken for one of this host.
    serial = ++hosts;
}

Host& Host::Get() {
    if (!Instance())
        Reset();
    return *Instance();
}

void Host::TeardownPieces() {
    // The pointers are copied first because a Teardown may ask for a piece that doesn't exist yet,
    // which would add to the map during the loop.
    std::vector<Sim::Piece*> all;
    for (auto& entry : pieces)
        all.push_back(entry.second.get());
    for (Sim::Piece* piece : all)
        piece->Teardown();
}

void Host::Reset(const std::string& rootFolder) {
    if (Instance())
        Instance()->TeardownPieces();
    Instance().reset();
    std::unique_ptr<Host> host(new Host());
    if (rootFolder.empty()) {
        std::string pattern = (fs::temp_directory_path() / "archicad-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            pattern = (fs::temp_directory_path() / "archicad-sim").string();
        host->root = pattern;
        host->ownsRoot = true;
    } else {
        std::error_code ec;
        fs::create_directories(rootFolder, ec);
        host->root = fs::absolute(rootFolder, ec).string();
    }
    // The fixed seed makes generated GUIDs repeat from one reset to the next.
    GS::Guid::SeedGenerator(0x51756C6C616E65ULL);
    Instance() = std::move(host);
}

void Host::Shutdown() {
    if (Instance())
        Instance()->TeardownPieces();
    Instance().reset();
}

Host::~Host() {
    // Turns off the cache in Host::Piece before the pieces go, so it can't return one already
    // destroyed.
    serial = 0;
    pieces.clear();
    if (ownsRoot) {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
}

std::string Host::SpecialLocationPath(int id) const {
    // Where each special location lies on the simulated machine.
    static const std::map<int, std::string> kFolders = {
        {1, "Users/Default/Documents"},           {2, "Temp"},
        {4, "Program Files/GRAPHISOFT/ARCHICAD"}, {5, "Users/Default"},
        {6, "Users/Default/AppData/Local"},       {7, "Users/Default/AppData/Roaming"},
    };
    auto it = kFolders.find(id);
    // An unknown id gives an empty string and creates no folder.
    return it == kFolders.end() ? std::string() : MachinePath(it->second);
}

std::string Host::MachinePath(const std::string& relative) const {
    fs::path path = fs::path(root) / relative;
    std::error_code ec;
    fs::create_directories(path, ec);
    return path.string();
}

} // namespace Sim
