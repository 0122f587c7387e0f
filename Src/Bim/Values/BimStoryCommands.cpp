#include "Bim/Values/BimStoryCommands.hpp"
#include "Core/ApiErrorName.hpp"
#include "Core/CommandLog.hpp"
#include "Core/HostText.hpp"
#include "Core/HostUtilities.hpp"
#include "BM.hpp"

#include "HashTable.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace Bim {

namespace {

// Metres, so 0.01 mm: a level that differs by no more than this counts as unchanged and no command
// is sent for it.
constexpr double LevelTolerance = 1e-5;

GS::UniString NameOf(const API_StoryType& record) {
    return HostFieldText(record.uName);
}

using LogLine::Text;

// The story information; its record handle goes back to the host with it.
class StoryInfo {
public:
    StoryInfo() = default;
    // The record handle filled in by Read belongs to this object; a copy would release it a second
    // time, hence the deleted copy operations.
    ~StoryInfo() { BMKillHandle(reinterpret_cast<GSHandle*>(&info.data)); }
    StoryInfo(const StoryInfo&) = delete;
    StoryInfo& operator=(const StoryInfo&) = delete;

    GSErrCode Read() {
        GSErrCode err = ACAPI_Database(APIDb_GetStoryInfoID, &info);
        if (err != NoError)
            Log("Error: Cannot get storys information: %s", ApiErrorName(err));
        return err;
    }
    // Records the handle really holds, however many the counts announce.
    Int32 Count() const {
        if (info.data == nullptr)
            return 0;
        // Both ends count: first -1 and last 2 announce 4 records. The handle's size caps that
        // number, and a negative result becomes 0.
        Int32 announced = info.lastStory - info.firstStory + 1;
        Int32 held = BMGetHandleSize(reinterpret_cast<GSConstPtr const*>(info.data)) /
                     static_cast<Int32>(sizeof(API_StoryType));
        return std::max(0, std::min(announced, held));
    }
    // Checks neither bounds nor null: p must lie in 0 to Count() - 1 and is a position among the
    // records, not a story index.
    const API_StoryType& operator[](Int32 p) const { return (*info.data)[p]; }
    short Lowest() const { return info.firstStory; }
    short Highest() const { return info.lastStory; }

private:
    API_StoryInfo info = {};
};

GSErrCode SendStoryCommand(API_StoryCmdType& command, const char* errorFormat) {
    GSErrCode err = ACAPI_Database(APIDb_ChangeStoryID, &command);
    if (err != NoError)
        Log(errorFormat, ApiErrorName(err));
    return err;
}

} // namespace

GSErrCode GetStories(GS::Array<BimStory>& target) {
    target.Clear();
    StoryInfo info;
    if (GSErrCode err = info.Read())
        return err;
    for (Int32 p = 0; p < info.Count(); ++p) {
        const API_StoryType& record = info[p];
        BimStory story;
        GS::UniString name = NameOf(record);
        // An unnamed story gets a name made from its number: with Lowest() at -1, the record at p
        // = 0 becomes "-1. Story". ApplyLevels compares with this text too, so a request for
        // exactly that name sends no rename.
        if (name.IsEmpty())
            story.SetDefaultName(FormatLogLine("%d. Story", info.Lowest() + p).c_str());
        else
            story.SetName(name);
        story.SetLevel(record.level);
        story.SetIndex(record.index);
        target.Push(std::move(story));
    }
    return NoError;
}

// The new story goes next to the current highest or lowest one, so the caller chooses a side, not
// an index. If the command fails, newIndex holds the reference story's index.
GSErrCode InsertStory(double level, const GS::UniString& name, API_StoryCmdID action, short& newIndex) {
    const bool above = action == APIStory_InsAbove;
    API_StoryCmdType command = {};
    {
        // This scope ends before the command is sent, so the records are released before the host
        // changes the stories.
        StoryInfo info;
        if (GSErrCode err = info.Read())
            return err;
        short reference = above ? info.Highest() : info.Lowest();
        double referenceLevel = 0.0;
        for (Int32 p = 0; p < info.Count(); ++p) {
            if (info[p].index == reference) {
                referenceLevel = info[p].level;
                break;
            }
        }
        newIndex = reference;
        command.action = action;
        command.index = reference;
        // Measured in the direction of the insert, so a level beyond the reference gives a
        // positive height on either side: 6.2 above a story at 3.0 gives 3.2, and -2.8 below one
        // at 0.0 gives 2.8.
        command.height = above ? level - referenceLevel : referenceLevel - level;
        command.elevation = level;
    }
    if (!name.IsEmpty())
        CopyToHostField(name, command.uName);
    if (GSErrCode err = SendStoryCommand(command, "Error: Cannot change story: %s"))
        return err;
    newIndex = static_cast<short>(above ? command.index + 1 : command.index - 1);
    return NoError;
}

GSErrCode DeleteStory(short index) {
    API_StoryCmdType command = {};
    command.action = APIStory_Delete;
    command.index = index;
    return SendStoryCommand(command, "Error: Cannot delete story: %s");
}

GSErrCode ChangeStoryLevel(short index, double level) {
    API_StoryCmdType command = {};
    command.action = APIStory_SetLevel;
    command.index = index;
    command.elevation = level;
    return SendStoryCommand(command, "Error: Cannot change story level: %s");
}

GSErrCode ChangeStoryName(short index, const GS::UniString& name) {
    API_StoryCmdType command = {};
    command.action = APIStory_Rename;
    command.index = index;
    CopyToHostField(name, command.uName);
    return SendStoryCommand(command, "Error: Cannot change story name: %s");
}

namespace {

// Creates the requested stories of the list, nearest to the existing ones first.
GSErrCode CreateStories(GS::Array<short>& indexes, const GS::HashTable<short, BimStory>& requested,
                        API_StoryCmdID action) {
    // Each insert moves the edge by one, so the indexes must run outwards: for inserts below -1,
    // the sorted -3, -2 is reversed to -2, -3.
    indexes.Sort();
    if (action == APIStory_InsBelow)
        std::reverse(indexes.begin(), indexes.end());
    for (short index : indexes) {
        const BimStory& story = requested.Get(index);
        short newIndex = 0;
        if (GSErrCode err = InsertStory(story.GetLevel(), story.GetName(), action, newIndex)) {
            Log("Error: Story create failed: '%s' #%d", Text(story.GetName()).c_str(), index);
            return err;
        }
        // A gap in the request shows up here: with 2 as the highest story and 5 requested,
        // InsertStory reports 3, and the run ends with that story already inserted.
        if (newIndex != index)
            return APIERR_GENERAL;
        Log("Info: Story create success: '%s' #%d", Text(story.GetName()).c_str(), index);
    }
    return NoError;
}

// The host adds a story only right above the highest or right below the lowest
// one, so the stories to create must follow the existing ones without a gap.
GSErrCode CheckInsertions(GS::Array<short>& above, GS::Array<short>& below,
                          const GS::HashTable<short, BimStory>& requested, short lowest, short highest) {
    above.Sort();
    below.Sort();
    std::reverse(below.begin(), below.end());
    const struct {
        const GS::Array<short>& indexes;
        int next;
        int step;
    } sides[] = {{above, highest + 1, 1}, {below, lowest - 1, -1}};
    for (const auto& side : sides) {
        int expected = side.next;
        for (short index : side.indexes) {
            if (index != expected) {
                Log("Error: Story can't be created at its index, the stories would not follow one "
                    "another: '%s' #%d",
                    Text(requested.Get(index).GetName()).c_str(), index);
                return APIERR_BADINDEX;
            }
            expected += side.step;
        }
    }
    return NoError;
}

// How many elements of any type stand on each story. A failed read is no
// empty story: the synchronisation stops before it deletes one.
GSErrCode CountElementsByStory(std::unordered_map<short, UInt32>& counts) {
    GS::Array<API_Guid> guids;
    if (GSErrCode err = ACAPI_Element_GetElemList(API_ZombieElemID, &guids)) {
        Log("Error: ACAPI_Element_GetElemList: %s", ApiErrorName(err));
        return err;
    }
    for (const API_Guid& guid : guids) {
        API_Elem_Head head;
        if (GSErrCode err = GetElementHead(guid, head))
            return err;
        ++counts[head.floorInd];
    }
    return NoError;
}

// The requested stories by index, with the range of indexes they span.
class RequestedStories {
public:
    explicit RequestedStories(const GS::Array<BimStory>& levels) {
        for (const BimStory& level : levels)
            byIndex.Add(level.GetIndex(), level);
        bool first = true;
        for (const auto& entry : byIndex) {
            lowest = first ? entry.first : std::min(lowest, entry.first);
            highest = first ? entry.first : std::max(highest, entry.first);
            first = false;
        }
    }
    // The host renumbers the stories beyond a deleted one, away from story 0:
    // those above it for a story from 0 up, those below it for a story below 0.
    bool WouldRenumber(short index) const {
        if (byIndex.IsEmpty())
            return false;
        return index < 0 ? lowest < index : highest > index;
    }

    GS::HashTable<short, BimStory> byIndex;

private:
    short lowest = 0;
    short highest = 0;
};

// The project's stories by index; their range always holds story 0.
struct ExistingStories {
    GS::HashTable<short, BimStory> byIndex;
    short lowest = 0;
    short highest = 0;
    bool anyToDelete = false;
};

void IndexExisting(const GS::Array<BimStory>& stories, const RequestedStories& requested,
                   ExistingStories& existing) {
    for (const BimStory& story : stories) {
        const short index = story.GetIndex();
        existing.byIndex.Add(index, story);
        existing.lowest = std::min(existing.lowest, index);
        existing.highest = std::max(existing.highest, index);
        existing.anyToDelete = existing.anyToDelete ||
                               (!requested.byIndex.ContainsKey(index) && !requested.WouldRenumber(index));
    }
}

// Story indexes by the side of the project they are added to or deleted from.
struct StorySides {
    GS::Array<short> above;
    GS::Array<short> below;
};

// The requested stories beyond the existing range, checked before anything changes.
GSErrCode PlanCreations(const RequestedStories& requested, const ExistingStories& existing,
                        StorySides& toCreate) {
    for (const auto& entry : requested.byIndex) {
        if (entry.first < existing.lowest)
            toCreate.below.Push(entry.first);
        else if (entry.first > existing.highest)
            toCreate.above.Push(entry.first);
    }
    return CheckInsertions(toCreate.above, toCreate.below, requested.byIndex, existing.lowest,
                           existing.highest);
}

// A story left out of the request stays when deleting it would renumber
// requested ones or take its elements with it.
bool MustKeep(const BimStory& story, const RequestedStories& requested,
              const std::unordered_map<short, UInt32>& elementsOn) {
    const short index = story.GetIndex();
    if (requested.WouldRenumber(index)) {
        Log("Warning: Story not deleted, requested stories beyond it would be renumbered: '%s' #%d",
            Text(story.GetName()).c_str(), index);
        return true;
    }
    auto standing = elementsOn.find(index);
    if (standing != elementsOn.end() && standing->second > 0) {
        Log("Warning: Story not deleted, %u element(s) stand on it: '%s' #%d",
            static_cast<unsigned>(standing->second), Text(story.GetName()).c_str(), index);
        return true;
    }
    return false;
}

// Moves and renames an existing story to what the request holds for its index.
GSErrCode MatchStory(const BimStory& story, const BimStory& wanted) {
    const short index = story.GetIndex();
    if (std::fabs(wanted.GetLevel() - story.GetLevel()) > LevelTolerance) {
        if (GSErrCode err = ChangeStoryLevel(index, wanted.GetLevel())) {
            Log("Error: Story change level failed: '%s' #%d", Text(story.GetName()).c_str(), index);
            return err;
        }
        Log("Info: Story change level success: '%s' #%d", Text(story.GetName()).c_str(), index);
    }
    if (wanted.GetName() != story.GetName()) {
        if (GSErrCode err = ChangeStoryName(index, wanted.GetName())) {
            Log("Error: Story change name failed: '%s' #%d", Text(story.GetName()).c_str(), index);
            return err;
        }
        Log("Info: Story change name to '%s' success: '%s' #%d", Text(wanted.GetName()).c_str(),
            Text(story.GetName()).c_str(), index);
    }
    return NoError;
}

// In the project's order: the requested stories are matched, the others that
// can go are listed for deletion.
GSErrCode MatchExisting(const GS::Array<BimStory>& stories, const RequestedStories& requested,
                        const std::unordered_map<short, UInt32>& elementsOn, StorySides& toDelete) {
    for (const BimStory& story : stories) {
        const short index = story.GetIndex();
        const BimStory* wanted = requested.byIndex.GetPtr(index);
        if (wanted != nullptr) {
            if (GSErrCode err = MatchStory(story, *wanted))
                return err;
        } else if (!MustKeep(story, requested, elementsOn)) {
            (index < 0 ? toDelete.below : toDelete.above).Push(index);
        }
    }
    return NoError;
}

// From the outside in, so that the stories still to be deleted keep their indexes.
// A failed deletion is logged and the others still go.
void DeleteStories(StorySides& toDelete, const GS::HashTable<short, BimStory>& existing) {
    toDelete.below.Sort();
    for (short index : toDelete.below) {
        const BimStory& story = existing.Get(index);
        if (DeleteStory(index) != NoError)
            Log("Error: Story delete failed: '%s' #%d", Text(story.GetName()).c_str(), index);
        else
            Log("Info: Story delete success: '%s' #%d", Text(story.GetName()).c_str(), index);
    }
    toDelete.above.Sort();
    for (auto it = toDelete.above.end(); it != toDelete.above.begin();) {
        const short index = *--it;
        const BimStory& story = existing.Get(index);
        if (GSErrCode err = DeleteStory(index))
            Log("Error: Story delete failed: '%s' #%d #%s", Text(story.GetName()).c_str(), index,
                ApiErrorName(err));
        else
            Log("Info: Story delete success: '%s' #%d", Text(story.GetName()).c_str(), index);
    }
}

} // namespace

// What can't be done is found before any story command: a story that can't be
// created at its index refuses the request, and a story that still holds
// elements is kept, since the host would delete them with it outside any undo step.
GSErrCode ApplyLevels(const GS::Array<BimStory>& levels) {
    GS::Array<BimStory> stories;
    if (GSErrCode err = GetStories(stories))
        return err;
    const RequestedStories requested(levels);
    ExistingStories existing;
    IndexExisting(stories, requested, existing);

    StorySides toCreate;
    if (GSErrCode err = PlanCreations(requested, existing, toCreate))
        return err;
    std::unordered_map<short, UInt32> elementsOn;
    if (existing.anyToDelete) {
        if (GSErrCode err = CountElementsByStory(elementsOn))
            return err;
    }

    StorySides toDelete;
    if (GSErrCode err = MatchExisting(stories, requested, elementsOn, toDelete))
        return err;
    DeleteStories(toDelete, existing.byIndex);

    if (GSErrCode err = CreateStories(toCreate.above, requested.byIndex, APIStory_InsAbove))
        return err;
    return CreateStories(toCreate.below, requested.byIndex, APIStory_InsBelow);
}

} // namespace Bim
