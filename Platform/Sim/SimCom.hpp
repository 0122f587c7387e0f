// What the simulated COM runtime hands out, so tests can see it all returned.
#ifndef SIMCOM_HPP
#define SIMCOM_HPP

#include "SimHost.hpp"

namespace Sim {

struct DomSettings {
    bool async = true;
    bool validateOnParse = true;
    bool resolveExternals = true;
};

class ComState : public Piece {
public:
    int initializations = 0; // CoInitialize not yet balanced by CoUninitialize
    long objects = 0;        // COM objects alive
    long strings = 0;        // BSTRs not yet freed
    int documentsLoaded = 0;
    // Settings of the last document at its load.
    DomSettings lastLoad;
};

ComState& GetCom();

} // namespace Sim

#endif
