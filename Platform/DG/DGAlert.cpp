/*
 * Answers an alert without waiting: its type, texts and first button's label are logged as UTF-8,
 * and 1 is returned.
 */
#include "DG.h"
#include "../Sim/SimFaults.hpp"
#include "../Sim/SimOutput.hpp"

// The simulated user presses the first button at once.
short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString&,
              const GS::UniString&) {
    // Checked before the logging, so an alert that fails leaves no entry.
    if (Sim::CheckFault("DGAlert"))
        return 0;
    Sim::GetOutput().alerts.push_back({type, title.ToCStr(CC_UTF8).Str(), largeText.ToCStr(CC_UTF8).Str(),
                                       smallText.ToCStr(CC_UTF8).Str(), button1.ToCStr(CC_UTF8).Str()});
    return 1;
}
