// The simulated ARCHICAD: one object holds all state, made afresh for each test.
#ifndef SIMHOST_HPP
#define SIMHOST_HPP

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace Sim {

// One area of the simulated state (elements, output, libraries, ...).
class Piece {
public:
    virtual ~Piece() = default;
    // Runs before any piece of the state is dropped, while all are still there.
    virtual void Teardown() {}
};

class Host {
public:
    static Host& Get();
    // Fresh state under `root`, the folder that stands for the simulated
    // machine; an empty root makes a temporary folder, removed with the state.
    static void Reset(const std::string& root = {});
    // Drops the state (and a temporary root) before the process ends.
    static void Shutdown();

    const std::string& Root() const { return root; }
    // Folder of a special location of the file system, created on demand.
    std::string SpecialLocationPath(int id) const;
    // A folder below the root, created on demand.
    std::string MachinePath(const std::string& relative) const;

    // Every host call asks for its piece: the last one found of each kind is
    // kept, for this host only (a piece lives as long as its host does).
    template <class T> T& Piece() {
        static std::uint64_t foundFor = 0;
        static T* found = nullptr;
        if (serial != 0 && foundFor == serial)
            return *found;
        auto it = pieces.find(typeid(T));
        if (it == pieces.end())
            it = pieces.emplace(typeid(T), std::make_unique<T>()).first;
        found = static_cast<T*>(it->second.get());
        foundFor = serial;
        return *found;
    }

    ~Host();

private:
    Host();
    void TeardownPieces();
    std::string root;
    bool ownsRoot = false;
    // Unique to this host; 0 once it is being torn down.
    std::uint64_t serial = 0;
    std::map<std::type_index, std::unique_ptr<Sim::Piece>> pieces;
};

} // namespace Sim

#endif
