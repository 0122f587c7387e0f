// Result codes of the ARCHICAD API.
#ifndef APIDEFS_ERRORS_H
#define APIDEFS_ERRORS_H

#include "GSRoot.hpp"

constexpr GSErrCode APIERR_GENERAL = static_cast<GSErrCode>(0x81060001);
constexpr GSErrCode APIERR_MEMFULL = static_cast<GSErrCode>(0x81060002);
constexpr GSErrCode APIERR_CANCEL = static_cast<GSErrCode>(0x81060003);

constexpr GSErrCode APIERR_BADID = static_cast<GSErrCode>(0x81060065);
constexpr GSErrCode APIERR_BADINDEX = static_cast<GSErrCode>(0x81060066);
constexpr GSErrCode APIERR_BADNAME = static_cast<GSErrCode>(0x81060067);
constexpr GSErrCode APIERR_BADPARS = static_cast<GSErrCode>(0x81060068);
constexpr GSErrCode APIERR_BADPOLY = static_cast<GSErrCode>(0x81060069);
constexpr GSErrCode APIERR_BADDATABASE = static_cast<GSErrCode>(0x8106006A);
constexpr GSErrCode APIERR_BADWINDOW = static_cast<GSErrCode>(0x8106006B);
constexpr GSErrCode APIERR_BADKEYCODE = static_cast<GSErrCode>(0x8106006C);
constexpr GSErrCode APIERR_BADPLATFORMSIGN = static_cast<GSErrCode>(0x8106006D);
constexpr GSErrCode APIERR_BADPLANE = static_cast<GSErrCode>(0x8106006E);
constexpr GSErrCode APIERR_BADUSERID = static_cast<GSErrCode>(0x8106006F);
constexpr GSErrCode APIERR_BADVALUE = static_cast<GSErrCode>(0x81060070);
constexpr GSErrCode APIERR_BADELEMENTTYPE = static_cast<GSErrCode>(0x81060071);
constexpr GSErrCode APIERR_IRREGULARPOLY = static_cast<GSErrCode>(0x81060072);

constexpr GSErrCode APIERR_NO3D = static_cast<GSErrCode>(0x810600C9);
constexpr GSErrCode APIERR_NOMORE = static_cast<GSErrCode>(0x810600CA);
constexpr GSErrCode APIERR_NOPLAN = static_cast<GSErrCode>(0x810600CB);
constexpr GSErrCode APIERR_NOLIB = static_cast<GSErrCode>(0x810600CC);
constexpr GSErrCode APIERR_NOLIBSECT = static_cast<GSErrCode>(0x810600CD);
constexpr GSErrCode APIERR_NOSEL = static_cast<GSErrCode>(0x810600CE);
constexpr GSErrCode APIERR_NOTEDITABLE = static_cast<GSErrCode>(0x810600CF);
constexpr GSErrCode APIERR_NOTSUBTYPEOF = static_cast<GSErrCode>(0x810600D0);
constexpr GSErrCode APIERR_NOTEQUALMAIN = static_cast<GSErrCode>(0x810600D1);
constexpr GSErrCode APIERR_NOTEQUALREVISION = static_cast<GSErrCode>(0x810600D2);
constexpr GSErrCode APIERR_NOTEAMWORKPROJECT = static_cast<GSErrCode>(0x810600D3);

constexpr GSErrCode APIERR_NOUSERDATA = static_cast<GSErrCode>(0x810600DC);
constexpr GSErrCode APIERR_MOREUSER = static_cast<GSErrCode>(0x810600DD);
constexpr GSErrCode APIERR_LINKEXIST = static_cast<GSErrCode>(0x810600DE);
constexpr GSErrCode APIERR_LINKNOTEXIST = static_cast<GSErrCode>(0x810600DF);
constexpr GSErrCode APIERR_WINDEXIST = static_cast<GSErrCode>(0x810600E0);
constexpr GSErrCode APIERR_WINDNOTEXIST = static_cast<GSErrCode>(0x810600E1);
constexpr GSErrCode APIERR_UNDOEMPTY = static_cast<GSErrCode>(0x810600E2);
constexpr GSErrCode APIERR_REFERENCEEXIST = static_cast<GSErrCode>(0x810600E3);
constexpr GSErrCode APIERR_NAMEALREADYUSED = static_cast<GSErrCode>(0x810600E4);

constexpr GSErrCode APIERR_ATTREXIST = static_cast<GSErrCode>(0x8106012D);
constexpr GSErrCode APIERR_DELETED = static_cast<GSErrCode>(0x8106012E);
constexpr GSErrCode APIERR_LOCKEDLAY = static_cast<GSErrCode>(0x8106012F);
constexpr GSErrCode APIERR_HIDDENLAY = static_cast<GSErrCode>(0x81060130);
constexpr GSErrCode APIERR_INVALFLOOR = static_cast<GSErrCode>(0x81060131);
constexpr GSErrCode APIERR_NOTMINE = static_cast<GSErrCode>(0x81060132);
constexpr GSErrCode APIERR_NOACCESSRIGHT = static_cast<GSErrCode>(0x81060133);
constexpr GSErrCode APIERR_BADPROPERTYFORELEM = static_cast<GSErrCode>(0x81060134);
constexpr GSErrCode APIERR_BADCLASSIFICATIONFORELEM = static_cast<GSErrCode>(0x81060135);

constexpr GSErrCode APIERR_MODULNOTINSTALLED = static_cast<GSErrCode>(0x81060191);
constexpr GSErrCode APIERR_MODULCMDMINE = static_cast<GSErrCode>(0x81060192);
constexpr GSErrCode APIERR_MODULCMDNOTSUPPORTED = static_cast<GSErrCode>(0x81060193);
constexpr GSErrCode APIERR_MODULCMDVERSNOTSUPPORTED = static_cast<GSErrCode>(0x81060194);
constexpr GSErrCode APIERR_NOMODULEDATA = static_cast<GSErrCode>(0x81060195);

constexpr GSErrCode APIERR_PAROVERLAP = static_cast<GSErrCode>(0x810601F5);
constexpr GSErrCode APIERR_PARMISSING = static_cast<GSErrCode>(0x810601F6);
constexpr GSErrCode APIERR_PAROVERFLOW = static_cast<GSErrCode>(0x810601F7);
constexpr GSErrCode APIERR_PARIMPLICIT = static_cast<GSErrCode>(0x810601F8);

constexpr GSErrCode APIERR_RUNOVERLAP = static_cast<GSErrCode>(0x810601FE);
constexpr GSErrCode APIERR_RUNMISSING = static_cast<GSErrCode>(0x810601FF);
constexpr GSErrCode APIERR_RUNOVERFLOW = static_cast<GSErrCode>(0x81060200);
constexpr GSErrCode APIERR_RUNIMPLICIT = static_cast<GSErrCode>(0x81060201);
constexpr GSErrCode APIERR_RUNPROTECTED = static_cast<GSErrCode>(0x81060202);

constexpr GSErrCode APIERR_EOLOVERLAP = static_cast<GSErrCode>(0x81060208);

constexpr GSErrCode APIERR_TABOVERLAP = static_cast<GSErrCode>(0x81060212);

constexpr GSErrCode APIERR_NOTINIT = static_cast<GSErrCode>(0x81060385);
constexpr GSErrCode APIERR_NESTING = static_cast<GSErrCode>(0x81060386);
constexpr GSErrCode APIERR_NOTSUPPORTED = static_cast<GSErrCode>(0x81060387);
constexpr GSErrCode APIERR_REFUSEDCMD = static_cast<GSErrCode>(0x81060388);
constexpr GSErrCode APIERR_REFUSEDPAR = static_cast<GSErrCode>(0x81060389);
constexpr GSErrCode APIERR_READONLY = static_cast<GSErrCode>(0x8106038A);
constexpr GSErrCode APIERR_SERVICEFAILED = static_cast<GSErrCode>(0x8106038B);
constexpr GSErrCode APIERR_COMMANDFAILED = static_cast<GSErrCode>(0x8106038C);
constexpr GSErrCode APIERR_NEEDSUNDOSCOPE = static_cast<GSErrCode>(0x8106038D);

constexpr GSErrCode APIERR_MISSINGCODE = static_cast<GSErrCode>(0x810603E9);
constexpr GSErrCode APIERR_MISSINGDEF = static_cast<GSErrCode>(0x810603EA);

#endif
