// The add-on's user data on an element: the Bim id under which the web
// platform knows the element across exports and imports.
#ifndef BIMUSERDATA_HPP
#define BIMUSERDATA_HPP

#include "ACAPinc.h"

constexpr Int16 BimUserDataVersion = 1;
constexpr Int32 BimUserDataSize = 16;

bool HasBimUserData(const API_Elem_Head& elemHead);
GSErrCode GetBimUserData(const API_Elem_Head& elemHead, GS::Guid& bimId);
GSErrCode SetBimUserData(const API_Elem_Head& elemHead, const GS::Guid& bimId);
GSErrCode DeleteBimUserData(const API_Elem_Head& elemHead);

#endif
