/*
 * Asks the host which element type a selection item stands for, with API_ZombieElemID on refusal.
 */
#include "Bim/Tools/SelectedElementType.hpp"

API_ElemTypeID SelectedElementType(const API_Neig& item) {
    API_NeigID neigID = item.neigID;
    API_ElemTypeID type = API_ZombieElemID;
    if (ACAPI_Goodies(APIAny_NeigIDToElemTypeID, &neigID, &type) != NoError)
        return API_ZombieElemID;
    return type;
}
