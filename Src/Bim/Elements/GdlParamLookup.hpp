// Between the model's library-part descriptions and GDL parameters and the
// host's library parts and parameter records: reading a placed part, applying
// incoming values, comparing them, and the subtype the export needs.
#ifndef GDLPARAMLOOKUP_HPP
#define GDLPARAMLOOKUP_HPP

#include "Bim/Elements/BimLibraryPart.hpp"
#include "Bim/Elements/HostReadDepth.hpp"
#include "Bim/Elements/LibPartLookupCache.hpp"

#include "APIdefs_LibParts.h"
#include "HashSet.hpp"

class AttributeHandler;

// What ApplyGdlParamValue answers for a value it refuses.
constexpr GSErrCode GdlParamRefused = -7003;

// The subtype every exported object or lamp descends from.
extern const char* const FixedSubtypeUnID;

GSErrCode FindLibPartByGuid(const GS::Guid& mainGuid, GS::UniString& name);
// The cache, when given, keeps the parent's name for the library index. At
// binding depth the texts and parameters are not kept.
GSErrCode ReadElementLibPart(const API_Guid& element, Int32 libInd, Bim::BimLibraryPart& target,
                             Bim::LibPartLookupCache* cache = nullptr,
                             Bim::HostReadDepth depth = Bim::HostReadDepth::Whole);
GSErrCode CollectGdlParams(API_AddParType** params, Bim::BimLibraryPart& target);
// Every check comes before the first write: a refused value leaves the record as it was.
GSErrCode ApplyGdlParamValue(API_AddParType& param, const Bim::BimGdlParam& incoming,
                             const AttributeHandler& handler);
GSErrCode ImportGdlParams(API_AddParType** params, Int32 count, const Bim::BimLibraryPart& incoming,
                          const AttributeHandler& handler);
bool GdlParamsEqual(const Bim::BimLibraryPart& current, const Bim::BimLibraryPart& incoming,
                    const AttributeHandler& handler);
bool IsFixedSubtypeDescendant(const Bim::BimLibraryPart& part, Bim::LibPartLookupCache* cache = nullptr);
GS::HashSet<short> CollectGdlFillIndexes(const Bim::BimGdlParam& param);

#endif
