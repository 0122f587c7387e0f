// The add-on's user data on an element: the Bim id under which the web
// platform knows the element across exports and imports.
#ifndef BIMUSERDATA_HPP
#define BIMUSERDATA_HPP

#include "ACAPinc.h"

constexpr Int16 BimUserDataVersion = 1;
constexpr Int32 BimUserDataSize = 16;

bool HasBimUserData(const API_Elem_Head& elemHead);
// The stored Bim id in one read: null when the element carries none (no user
// data, data of another version, a stored null id); the host's error when the
// read fails, which is never taken for "none".
GSErrCode ReadStoredBimId(const API_Elem_Head& elemHead, GS::Guid& bimId);
GSErrCode GetBimUserData(const API_Elem_Head& elemHead, GS::Guid& bimId);
GSErrCode SetBimUserData(const API_Elem_Head& elemHead, const GS::Guid& bimId);
GSErrCode DeleteBimUserData(const API_Elem_Head& elemHead);

#endif
