// Typed readers of request JSON members: kind check, unit conversion, and a
// verbose report line for a malformed member.
#ifndef JSONREADERS_HPP
#define JSONREADERS_HPP

#include "Core/StatusCode.hpp"

#include "APIdefs_Base.h"
#include "Array.hpp"
#include "Guid.hpp"
#include "UniString.hpp"

#include <json/json.h>

// Counts the terminating NUL, so a text may take at most 255 bytes of UTF-8.
constexpr size_t JsonCStringSize = 256;

// The report line of a member that should have been an array, an object or an integer; status 6.
StatusCode ReportMalformedArray(const char* key);
StatusCode ReportMalformedObject(const char* key);
StatusCode ReportMalformedInteger(const char* key);

StatusCode GetJsonBool(const Json::Value& object, const char* key, bool& target, bool required);
StatusCode GetJsonReal(const Json::Value& object, const char* key, double& target);
StatusCode GetJsonLength(const Json::Value& object, const char* key, double& target, bool required);
StatusCode GetJsonAngle(const Json::Value& object, const char* key, double& target, bool required);
StatusCode GetJsonInt(const Json::Value& object, const char* key, Int32& target, bool required);
StatusCode GetJsonShort(const Json::Value& object, const char* key, Int16& target, bool required);
StatusCode GetJsonLayerIndex(const Json::Value& object, Int16& target);
StatusCode GetJsonCString(const Json::Value& object, const char* key, char (&target)[JsonCStringSize]);
StatusCode GetJsonString(const Json::Value& object, const char* key, GS::UniString& target, bool required);
StatusCode GetJsonStringArray(const Json::Value& object, const char* key, GS::Array<GS::UniString>& target,
                              bool required);
StatusCode GetJsonArchicadId(const Json::Value& object, GS::Guid& target, bool required);
StatusCode GetJsonArchicadId(const Json::Value& object, API_Guid& target, bool required);
StatusCode GetJsonGuid(const Json::Value& object, const char* key, GS::Guid& target, bool required);
StatusCode GetJsonGuid(const Json::Value& object, const char* key, API_Guid& target, bool required);
StatusCode GetJsonColor(const Json::Value& object, const char* key, API_RGBColor& target);

// The same readers of a member already looked up (JSON null when it is
// missing); `key` names it in the report line.
StatusCode ReadMemberBool(const Json::Value& member, const char* key, bool& target, bool required);
StatusCode ReadMemberLength(const Json::Value& member, const char* key, double& target, bool required);
StatusCode ReadMemberAngle(const Json::Value& member, const char* key, double& target, bool required);
StatusCode ReadMemberInt(const Json::Value& member, const char* key, Int32& target, bool required);
StatusCode ReadMemberShort(const Json::Value& member, const char* key, Int16& target, bool required);
StatusCode ReadMemberString(const Json::Value& member, const char* key, GS::UniString& target, bool required);
StatusCode ReadMemberStringArray(const Json::Value& member, const char* key, GS::Array<GS::UniString>& target,
                                 bool required);
StatusCode ReadMemberGuid(const Json::Value& member, const char* key, GS::Guid& target, bool required);

#endif
