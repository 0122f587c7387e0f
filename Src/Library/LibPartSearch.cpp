#include "Library/LibPartSearch.hpp"

#include <algorithm>
#include <cstring>

bool SearchLibPartByName(const GS::UniString& name, API_LibPart& libPart) {
    std::memset(&libPart, 0, sizeof(libPart));
    // A name beyond the record's field would be searched cut, and could find another part.
    if (name.GetLength() >= sizeof(libPart.docu_UName) / sizeof(libPart.docu_UName[0]))
        return false;
    std::copy_n(name.ToUStr(), name.GetLength(), libPart.docu_UName);
    GSErrCode err = ACAPI_LibPart_Search(&libPart, false);
    delete libPart.location;
    libPart.location = nullptr;
    return err == NoError && libPart.index > 0;
}
