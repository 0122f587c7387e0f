// GET-SELECTED-SLAB: the one selected slab, its composite and its outline.
#ifndef SLABTOOLEXPORTER_HPP
#define SLABTOOLEXPORTER_HPP

#include "Core/StatusCode.hpp"

#include <string>

class SlabToolExporter {
public:
    SlabToolExporter();
    virtual ~SlabToolExporter();

    // 11 unless exactly one slab is selected; 9999 when it cannot be read.
    StatusCode Export(std::string& response);
};

#endif
