#ifndef PALETTE_HPP
#define PALETTE_HPP

#include "ACAPinc.h"

GSErrCode PaletteControlCallBack(Int32 referenceID, API_PaletteMessageID messageID, GSIntPtr param);

#endif
