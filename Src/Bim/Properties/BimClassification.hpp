// The project's classification items, for the availability of new definitions.
#ifndef BIMCLASSIFICATION_HPP
#define BIMCLASSIFICATION_HPP

#include "ACAPinc.h"

namespace Bim {

// Every item of every system, parents before their children; a failed query
// raises GS::GSException after an alert (see CheckApiCall).
void CollectAllClassificationItems(GS::Array<API_ClassificationItem>& items);
void CollectClassificationItemChildren(const API_ClassificationItem& item,
                                       GS::Array<API_ClassificationItem>& items);

// A failed call is shown in an "Assertion" alert and abandons the operation
// with GS::GSException.
void CheckApiCall(GSErrCode err, const GS::UniString& callText, int line);

} // namespace Bim

#endif
