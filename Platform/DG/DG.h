// Dialogs of the platform's user-interface module.
#ifndef DG_H
#define DG_H

#include "UniString.hpp"

// Alert kinds: an error, a warning, a piece of information.
enum DGMessageBoxType : short { DG_ERROR = -1, DG_WARNING = -2, DG_INFORMATION = -3 };

// Shows a modal alert and waits for the user: the 1-based number of the
// button pressed, 0 when the alert could not be shown.
short DGAlert(short type, const GS::UniString& title, const GS::UniString& largeText,
              const GS::UniString& smallText, const GS::UniString& button1, const GS::UniString& button2 = {},
              const GS::UniString& button3 = {});

#endif
