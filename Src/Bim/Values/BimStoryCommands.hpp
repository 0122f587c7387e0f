// The project's stories: reading them, the four story commands, and the
// synchronisation with a requested list of levels.
#ifndef BIMSTORYCOMMANDS_HPP
#define BIMSTORYCOMMANDS_HPP

#include "Bim/Values/BimStory.hpp"

#include "ACAPinc.h"
#include "Array.hpp"

namespace Bim {

GSErrCode GetStories(GS::Array<BimStory>& target);

// action is APIStory_InsAbove (above the highest story) or APIStory_InsBelow (below the lowest).
GSErrCode InsertStory(double level, const GS::UniString& name, API_StoryCmdID action, short& newIndex);
GSErrCode DeleteStory(short index);
GSErrCode ChangeStoryLevel(short index, double level);
GSErrCode ChangeStoryName(short index, const GS::UniString& name);

// Makes the project's stories match the requested ones by index: moves and
// renames, deletes from the outside in the empty stories left out, inserts
// above and below. A request whose new stories can't be made at their indexes
// is refused before any story changes.
GSErrCode ApplyLevels(const GS::Array<BimStory>& levels);

} // namespace Bim

#endif
