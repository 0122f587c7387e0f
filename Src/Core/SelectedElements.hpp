// The user's selection as the add-on reads it.
#ifndef SELECTEDELEMENTS_HPP
#define SELECTEDELEMENTS_HPP

#include "ACAPinc.h"

#include <vector>

// Reads the selection (editable or not) and releases what the host hands out.
class SelectionReader {
public:
    SelectionReader();
    GSErrCode Error() const { return error; }
    const std::vector<API_Neig>& Items() const { return items; }

private:
    GSErrCode error = NoError;
    std::vector<API_Neig> items;
};

// The selected elements in selection order; an alert and nothing when none is selected.
GS::Array<API_Guid> GetSelectedElementGuids();

#endif
