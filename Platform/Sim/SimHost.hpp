// The simulated ARCHICAD: one object holds all state, made afresh for each test.
#ifndef SIMHOST_HPP
#define SIMHOST_HPP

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

    template <class T> T& Piece() {
        auto it = pieces.find(typeid(T));
        if (it == pieces.end())
            it = pieces.emplace(typeid(T), std::make_unique<T>()).first;
        return static_cast<T&>(*it->second);
    }

    ~Host();

private:
    Host() = default;
    void TeardownPieces();
    std::string root;
    bool ownsRoot = false;
    std::map<std::type_index, std::unique_ptr<Sim::Piece>> pieces;
};

} // namespace Sim

#endif
