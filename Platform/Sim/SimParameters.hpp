// GDL parameter records as the simulated host hands them out: in library parts'
// parameter lists and in placed elements' memos. Arrays live in handles of the
// memory manager; whoever receives a record releases its handle.
#ifndef SIMPARAMETERS_HPP
#define SIMPARAMETERS_HPP

#include "APIdefs_LibParts.h"

#include <string>
#include <vector>

namespace Sim {

API_AddParType NumberParam(const char* name, API_AddParID type, double value,
                           const char16_t* description = u"");
API_AddParType TextParam(const char* name, const std::u16string& value, const char16_t* description = u"");
// dim1 x dim2 cells, row after row; a short row is padded with 0.
API_AddParType NumberArrayParam(const char* name, API_AddParID type,
                                const std::vector<std::vector<double>>& rows);
// Texts packed with their NULs; a short row is padded with empty texts.
API_AddParType TextArrayParam(const char* name, const std::vector<std::vector<std::u16string>>& rows);

// Releases the array handle of a record, if it has one.
void DisposeParam(API_AddParType& param);

// A handle of records (the memo's and the library part's form) and its release.
GSHandle ParamListHandle(const std::vector<API_AddParType>& params);
struct LibPartParameter;
// The records of the parameters in a handle; nullptr, with nothing held, when
// memory runs out.
GSHandle ParamList(const std::vector<LibPartParameter>& params);
void DisposeParamList(GSHandle& list);

// Between the records and the simulation's own form of a parameter.
API_AddParType ToRecord(const LibPartParameter& param);
std::vector<API_AddParType> ToRecords(const std::vector<LibPartParameter>& params);
std::vector<LibPartParameter> FromRecords(API_AddParType** params);

} // namespace Sim

#endif
