#include "Bim/Properties/BimClassification.hpp"
#include "Core/ApiErrorName.hpp"

#include "DG.h"
#include "GSException.hpp"

#include <string>

namespace Bim {

namespace {

// The 23 build names the real source file; older builds show a fixed folder name.
#if AC_VERSION >= 23
const char* const SourceName = __FILE__;
#else
const char* const SourceName = "..\\Src\\Bim\\BimProperty";
#endif

// Fixed texts of the alert that users and support know, not positions in this
// file: they stay whatever the code around them becomes.
constexpr int SystemsLine = 205;
constexpr int RootItemsLine = 210;
constexpr int ChildrenLine = 151;

} // namespace

void CheckApiCall(GSErrCode err, const GS::UniString& callText, int line) {
    if (err == NoError)
        return;
    GS::UniString largeText = callText + " returned with " + GS::UniString(ApiErrorName(err)) + ".";
    GS::UniString smallText =
        GS::UniString("At: ") + GS::UniString(SourceName) + ":" + GS::UniString(std::to_string(line).c_str());
    DGAlert(DG_ERROR, "Assertion", largeText, smallText, "Ok");
    // The text reaches the log with the exception, and log lines are UTF-8.
    throw GS::GSException(largeText.ToCStr(CC_UTF8).Get());
}

void CollectClassificationItemChildren(const API_ClassificationItem& item,
                                       GS::Array<API_ClassificationItem>& items) {
    GS::Array<API_ClassificationItem> directChildren;
    CheckApiCall(ACAPI_Classification_GetClassificationItemChildren(item.guid, directChildren),
                 "ACAPI_Classification_GetClassificationItemChildren(item.guid, directChildren)",
                 ChildrenLine);
    for (const API_ClassificationItem& child : directChildren) {
        items.Push(child);
        CollectClassificationItemChildren(child, items);
    }
}

void CollectAllClassificationItems(GS::Array<API_ClassificationItem>& items) {
    items.Clear();
    GS::Array<API_ClassificationSystem> systems;
    CheckApiCall(ACAPI_Classification_GetClassificationSystems(systems),
                 "ACAPI_Classification_GetClassificationSystems(systems)", SystemsLine);
    for (UIndex i = 0; i < systems.GetSize(); ++i) {
        GS::Array<API_ClassificationItem> rootItems;
        CheckApiCall(ACAPI_Classification_GetClassificationSystemRootItems(systems[i].guid, rootItems),
                     "ACAPI_Classification_GetClassificationSystemRootItems(systems[i].guid, rootItems)",
                     RootItemsLine);
        for (const API_ClassificationItem& root : rootItems) {
            items.Push(root);
            CollectClassificationItemChildren(root, items);
        }
    }
}

} // namespace Bim
