/*
 * Keeps the project's stories as one contiguous run and carries out the change commands on it.
 * GetStoryInfo hands the run out in a handle; ChangeStory passes a command to Run. A story's index
 * is not stored but follows from its position and the lowest index, so Run has to adjust the list,
 * the lowest index and the floorInd of the elements together.
 */
#include "SimStories.hpp"
#include "SimDatabase.hpp"
#include "SimSelectors.hpp"
#include "ACAPinc.h"
#include "BM.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Sim {

Stories& GetStories() {
    return Host::Get().Piece<Stories>();
}

// A new project has its ground floor only.
Stories::Stories() {
    Set(0, {0.0});
}

void Stories::Set(short first, const std::vector<double>& levels) {
    lowest = first;
    stories.clear();
    for (double level : levels)
        stories.push_back({level, 3.0, {}});
}

Story* Stories::Find(short index) {
    // With lowest at -2, index 0 is position 2. The pointer returned holds until a story is
    // inserted or erased.
    int position = index - lowest;
    if (position < 0 || position >= static_cast<int>(stories.size()))
        return nullptr;
    return &stories[static_cast<size_t>(position)];
}

namespace {

std::u16string FieldText(const GS::uchar_t* field) {
    size_t n = 0;
    // The length limit ends the scan for a field that is filled to its end without a terminating
    // zero.
    while (n < static_cast<size_t>(API_StoryNameLen) && field[n] != 0)
        ++n;
    return std::u16string(field, n);
}

// As ARCHICAD does, a story takes its elements with it (an opening goes with
// its wall), and the elements of the stories that change their number follow
// them. The host does this itself: nothing of it enters an undo step.
void DeleteElementsOfStory(short index) {
    Database& database = GetDatabase();
    // GUIDs are collected first, so no element is taken out while the database is being walked.
    std::vector<API_Guid> gone;
    for (const API_Guid& guid : database.Order()) {
        const Element* element = database.Find(guid);
        if (element->record.header.floorInd != index)
            continue;
        gone.push_back(guid);
        if (element->record.header.typeID == API_WallID) {
            // Openings are found through their wall, so they go with it even if their own floorInd
            // names another story.
            for (API_ElemTypeID type : {API_WindowID, API_DoorID}) {
                for (const API_Guid& opening : database.WallOpenings(guid, type))
                    gone.push_back(opening);
            }
        }
    }
    for (const API_Guid& guid : gone)
        database.Restore(guid, nullptr);
}

// Every element whose story index lies in [from, to] moves by `by`.
void RenumberElements(int from, int to, short by) {
    Database& database = GetDatabase();
    for (const API_Guid& guid : database.Order()) {
        short& floor = database.Find(guid)->record.header.floorInd;
        if (floor >= from && floor <= to)
            floor = static_cast<short>(floor + by);
    }
}

} // namespace

// Stories beyond the changed one, away from story 0, move one index: the
// ground floor and the stories toward it keep their numbers.
GSErrCode Stories::Run(const API_StoryCmdType& command) {
    // Recorded before any check, so refused commands are listed too.
    commands.push_back(command);
    // Used for renaming and setting the level; inserting or erasing in the vector invalidates it.
    Story* story = Find(command.index);
    if (story == nullptr)
        return APIERR_BADINDEX;
    size_t position = static_cast<size_t>(command.index - lowest);
    switch (command.action) {
    case APIStory_Delete:
        if (stories.size() == 1)
            return APIERR_REFUSEDCMD;
        stories.erase(stories.begin() + static_cast<std::ptrdiff_t>(position));
        // Must come before the renumbering, which moves a neighbouring story's elements onto this
        // index; they would be deleted as well.
        DeleteElementsOfStory(command.index);
        // Deleting -1 from stories -2 to 1 raises lowest to -1, and elements on -2 move to -1.
        // Deleting 0 or a higher story leaves lowest alone, and the elements above move down by
        // one.
        if (command.index < 0) {
            ++lowest;
            RenumberElements(INT16_MIN, command.index - 1, 1);
        } else {
            RenumberElements(command.index + 1, INT16_MAX, -1);
        }
        return NoError;
    case APIStory_InsAbove:
    case APIStory_InsBelow: {
        if (stories.size() >= 0x7FFF)
            return APIERR_REFUSEDCMD;
        bool above = command.action == APIStory_InsAbove;
        Story added{command.elevation, command.height, FieldText(command.uName)};
        stories.insert(stories.begin() + static_cast<std::ptrdiff_t>(above ? position + 1 : position), added);
        // Decides which side gives way. Inserting below 0 makes the new story -1: lowest drops by
        // one and elements on negative stories move down. Inserting above 0 makes it 1, and
        // elements from 1 up move to 2 and beyond. Inserting above -1 gives the new story -1 and
        // pushes the old one to -2.
        if ((above && command.index < 0) || (!above && command.index <= 0)) {
            --lowest;
            RenumberElements(INT16_MIN, above ? command.index : command.index - 1, -1);
        } else {
            RenumberElements(above ? command.index + 1 : command.index, INT16_MAX, 1);
        }
        return NoError;
    }
    case APIStory_Rename:
        story->name = FieldText(command.uName);
        return NoError;
    case APIStory_SetLevel:
        story->level = command.elevation;
        return NoError;
    }
    return APIERR_BADPARS;
}

namespace {

GSErrCode GetStoryInfo(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    Stories& state = GetStories();
    const std::vector<Story>& all = state.All();
    // The caller owns this handle once it is in info->data. If the allocation fails, the caller's
    // record stays untouched.
    GSHandle handle =
        BMAllocateHandle(static_cast<Int32>(all.size() * sizeof(API_StoryType)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr)
        return APIERR_MEMFULL;
    auto* records = reinterpret_cast<API_StoryType*>(*handle);
    for (size_t p = 0; p < all.size(); ++p) {
        records[p].index = static_cast<short>(state.Lowest() + static_cast<int>(p));
        records[p].level = all[p].level;
        // Cut to one less than the field, so the last unit keeps the zero from the cleared handle
        // and ends the name.
        size_t count = std::min<size_t>(all[p].name.size(), API_StoryNameLen - 1);
        std::copy_n(all[p].name.data(), count, records[p].uName);
    }
    auto* info = static_cast<API_StoryInfo*>(par1);
    info->firstStory = state.Lowest();
    info->lastStory = state.Highest();
    info->actStory = 0;
    info->data = reinterpret_cast<API_StoryType**>(handle);
    return NoError;
}

GSErrCode ChangeStory(void* par1, void*, void*, void*) {
    if (par1 == nullptr)
        return APIERR_BADPARS;
    return GetStories().Run(*static_cast<API_StoryCmdType*>(par1));
}

const SelectorRegistration kSelectors[] = {
    {APIDb_GetStoryInfoID, GetStoryInfo},
    {APIDb_ChangeStoryID, ChangeStory},
};

} // namespace

} // namespace Sim
