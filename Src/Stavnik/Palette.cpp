#include "Palette.hpp"

GSErrCode PaletteControlCallBack(Int32, API_PaletteMessageID, GSIntPtr) { return NoError; }
