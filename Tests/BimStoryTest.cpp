/*
 * Drives story reading, the JSON form of a story and `Bim::ApplyLevels` against a simulated host.
 * The synchronisation tests lay out a project with `SetProject`, turn short rows into a request
 * with `Request`, apply it, and compare the outcome through `ProjectRows` and the log. The log is
 * compared line by line, so the order of the changes is tested along with their result. Stories,
 * elements, faults and log live in simulator state that the helpers share, which is why loops over
 * cases set up the project and clear the log anew before each call.
 */
#include "Support/TestText.hpp"
#include "Bim/Values/BimStory.hpp"
#include "Bim/Values/BimStoryCommands.hpp"

#include "Support/ModelFixture.hpp"
#include "Core/CommandLog.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"
#include "SimDatabase.hpp"
#include "SimStories.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Carries no index: the position in the vector, counted from the lowest story, gives it.
struct ProjectStory {
    double level;
    std::u16string name;
};

// One requested story. Its name is UTF-8 and is decoded in `Request`, while project names are
// UTF-16 literals. The rows may come in any order, with gaps or repeated indexes, because several
// cases test just that.
struct Level {
    short index;
    double level;
    const char* name;
};

struct StoryRow {
    short index;
    double level;
    std::u16string name;
    // Levels are compared exactly, without a tolerance, so a level that ought to stay must come
    // back as the very same double.
    bool operator==(const StoryRow& other) const {
        return index == other.index && level == other.level && name == other.name;
    }
};

// Lets GoogleTest print a readable row when two lists of stories differ. The UTF-16 name is
// converted to UTF-8 for the stream.
std::ostream& operator<<(std::ostream& out, const StoryRow& row) {
    return out << "#" << row.index << " " << row.level << " '"
               << GS::UniString(row.name).ToCStr(CC_UTF8).Get() << "'";
}

// Replaces the project's stories with consecutive ones from `lowest` up: with -2 and five rows the
// indexes run from -2 to 2.
void SetProject(short lowest, const std::vector<ProjectStory>& stories) {
    std::vector<double> levels;
    for (const ProjectStory& story : stories)
        levels.push_back(story.level);
    // `Set` takes levels alone, so the stories have to exist before the loop below can find them
    // and give them names.
    Sim::GetStories().Set(lowest, levels);
    for (size_t p = 0; p < stories.size(); ++p)
        Sim::GetStories().Find(static_cast<short>(lowest + static_cast<int>(p)))->name = stories[p].name;
}

// Reads the project back in the form the tests compare, with the index worked out again as lowest
// plus position. After a deletion or insertion this shows the renumbered indexes, not those the
// stories began with.
std::vector<StoryRow> ProjectRows() {
    std::vector<StoryRow> rows;
    const Sim::Stories& stories = Sim::GetStories();
    for (size_t p = 0; p < stories.All().size(); ++p)
        rows.push_back({static_cast<short>(stories.Lowest() + static_cast<int>(p)), stories.All()[p].level,
                        stories.All()[p].name});
    return rows;
}

// Keeps the order and the duplicates of the rows, so that sorting and the choice between repeated
// indexes are left to `ApplyLevels`.
GS::Array<Bim::BimStory> Request(const std::vector<Level>& levels) {
    GS::Array<Bim::BimStory> request;
    for (const Level& level : levels) {
        Bim::BimStory story;
        story.SetIndex(level.index);
        story.SetLevel(level.level);
        story.SetName(GS::UniString(level.name, CC_UTF8));
        request.Push(story);
    }
    return request;
}

using BimStoryTest = TestSupport::ModelFixture;

// JSON holds the level in millimetres and the story holds it in metres: -3000 is read as -3.0 and
// written back as -3000.0.
TEST_F(BimStoryTest, JsonCarriesNameIndexAndMillimetres) {
    Bim::BimStory story;
    ASSERT_EQ(story.FromJson(TestSupport::ParseJson("{\"name\":\"Ground\",\"uniqueId\":-1,\"level\":-3000}")),
              StatusOk);
    EXPECT_EQ(story.GetIndex(), -1);
    EXPECT_DOUBLE_EQ(story.GetLevel(), -3.0);
    EXPECT_EQ(story.GetName(), GS::UniString("Ground"));
    // The writer puts members in alphabetical order and ends the text with a newline, hence the
    // fixed order and the final line break.
    EXPECT_EQ(Json::FastWriter().write(story.ToJson()),
              "{\"level\":-3000.0,\"name\":\"Ground\",\"uniqueId\":-1}\n");

    // Malformed texts in the order of the reports expected below. A number or an array in place of
    // the object is reported as a bad uniqueId. 4294967296 is an integer but is 2 to the power of
    // 32, so it gets the separate 32-bit message instead of being cut to 0.
    const char* broken[] = {
        "{\"name\":\"A\",\"level\":0}",
        "{\"name\":\"A\",\"uniqueId\":0,\"level\":\"0\"}",
        "{\"uniqueId\":0,\"level\":0}",
        "5",
        "[{\"name\":\"A\",\"uniqueId\":0,\"level\":0}]",
        "{\"name\":\"A\",\"uniqueId\":4294967296,\"level\":0}",
    };
    for (const char* text : broken)
        EXPECT_EQ(Bim::BimStory().FromJson(TestSupport::ParseJson(text)), StatusJsonFormatError) << text;
    // The list is compared whole: one report for each broken text, and none from the valid story
    // read first.
    EXPECT_EQ(ReportTexts(),
              (std::vector<std::string>{
                  "Error: uniqueId parameter in json object is malformed, it should be an integer.",
                  "Error: level parameter in json object is malformed, it should be a real number.",
                  "Error: name parameter in json object is malformed, it should be string.",
                  "Error: uniqueId parameter in json object is malformed, it should be an integer.",
                  "Error: uniqueId parameter in json object is malformed, it should be an integer.",
                  "Error: uniqueId parameter in json object is malformed, it should be a 32-bit integer.",
              }));
}

// A story without a name is given its index followed by ". Story", and `HasOwnName` keeps such a
// name apart from one stored in the project.
TEST_F(BimStoryTest, StoriesWithoutNameGetTheDefaultName) {
    SetProject(-1, {{-3.0, u""}, {0.0, u"Ground"}, {3.0, u""}});
    GS::Array<Bim::BimStory> stories;
    ASSERT_EQ(Bim::GetStories(stories), NoError);
    ASSERT_EQ(stories.GetSize(), 3u);
    EXPECT_EQ(stories[0].GetName(), GS::UniString("-1. Story"));
    EXPECT_FALSE(stories[0].HasOwnName());
    EXPECT_EQ(stories[1].GetName(), GS::UniString("Ground"));
    EXPECT_TRUE(stories[1].HasOwnName());
    // The third story from -1 has index 1, which shows that indexes count from the lowest story
    // and not from 0.
    EXPECT_EQ(stories[2].GetIndex(), 1);
    EXPECT_DOUBLE_EQ(stories[2].GetLevel(), 3.0);
}

// A project, a request and what must come of them. The log is part of the expectation because it
// is where the order of the steps can be seen.
struct SyncCase {
    const char* what;
    short lowest;
    std::vector<ProjectStory> project;
    std::vector<Level> request;
    GSErrCode result;
    // The whole project afterwards. An empty name means that the story still has none of its own,
    // even where the request spelled out its default name: asking for "0. Story" on unnamed story
    // 0 is no rename.
    std::vector<StoryRow> after;
    std::vector<std::string> log;
};

// Deletions run from the outermost story inwards, since the host renumbers stories beyond a
// deleted one. With stories -1 to 3 and a request for 0 and 1, the order is -1, 3, 2; taking 2
// first would turn story 3 into 2. For the same reason a story is kept with a warning when a
// requested one lies beyond it. Insertions go the other way, nearest first: -1 before -2.
TEST_F(BimStoryTest, SynchronisationCases) {
    // The request is checked for gaps before anything is changed. With stories 0 to 2 and requests
    // for 3 and 5, nothing supplies 4, so even the new level and name of story 0 are not applied.
    // A level 0.00001 m away counts as equal, one 0.00002 m away is moved. Some literals are split
    // in two because a hex escape would otherwise swallow the following "e" as one more digit.
    const SyncCase cases[] = {
        {"moves a story and inserts above",
         0,
         {{0, u""}, {2.8, u""}, {5.6, u""}},
         {{0, 0, "0. Story"}, {1, 3.0, "1. Story"}, {2, 5.6, "2. Story"}, {3, 8.6, "Roof"}},
         NoError,
         {{0, 0, u""}, {1, 3.0, u""}, {2, 5.6, u""}, {3, 8.6, u"Roof"}},
         {"Info: Story change level success: '1. Story' #1", "Info: Story create success: 'Roof' #3"}},
        {"deletes from the outside in",
         -1,
         {{-3, u""}, {0, u""}, {3, u""}, {6, u""}, {9, u""}},
         {{0, 0, "0. Story"}, {1, 3, "1. Story"}},
         NoError,
         {{0, 0, u""}, {1, 3, u""}},
         {"Info: Story delete success: '-1. Story' #-1", "Info: Story delete success: '3. Story' #3",
          "Info: Story delete success: '2. Story' #2"}},
        {"a level within 0.00001 m stays",
         0,
         {{0, u"G"}, {3, u"F"}},
         {{0, 0.00001, "G"}, {1, 3.00002, "F"}},
         NoError,
         {{0, 0, u"G"}, {1, 3.00002, u"F"}},
         {"Info: Story change level success: 'F' #1"}},
        {"names are compared with letter case",
         0,
         {{0, u"Ground"}},
         {{0, 0, "ground"}},
         NoError,
         {{0, 0, u"ground"}},
         {"Info: Story change name to 'ground' success: 'Ground' #0"}},
        {"names outside ASCII, from the host and from the request",
         0,
         {{0, u"\u00c9tage"}},
         {{0, 0,
           "Rez-de-chauss\xC3\xA9"
           "e"}},
         NoError,
         {{0, 0, u"Rez-de-chauss\u00e9e"}},
         {"Info: Story change name to 'Rez-de-chauss\xE9"
          "e' success: '\xC9tage' #0"}},
        {"a story that can't be made at its index refuses the request before any change",
         0,
         {{0, u""}, {3, u""}, {6, u""}},
         {{0, 0.5, "Ground"}, {1, 3, "1. Story"}, {3, 9, "Roof"}, {5, 15, "Top"}},
         APIERR_BADINDEX,
         {{0, 0, u""}, {1, 3, u""}, {2, 6, u""}},
         {"Error: Story can't be created at its index, the stories would not follow one another: 'Top' #5"}},
        {"a gap below refuses it too, and nothing is deleted",
         -1,
         {{-3, u""}, {0, u""}, {3, u""}},
         {{-1, -3, "-1. Story"}, {0, 0, "0. Story"}, {-5, -15, "Deep"}},
         APIERR_BADINDEX,
         {{-1, -3, u""}, {0, 0, u""}, {1, 3, u""}},
         {"Error: Story can't be created at its index, the stories would not follow one another: 'Deep' "
          "#-5"}},
        {"inserts below, nearest first",
         0,
         {{0, u""}, {3, u""}},
         {{-2, -6, "B2"}, {0, 0, "0. Story"}, {-1, -3, "B1"}, {1, 3, "1. Story"}},
         NoError,
         {{-2, -6, u"B2"}, {-1, -3, u"B1"}, {0, 0, u""}, {1, 3, u""}},
         {"Info: Story create success: 'B1' #-1", "Info: Story create success: 'B2' #-2"}},
        {"an empty request deletes all it can",
         0,
         {{0, u""}, {3, u""}, {6, u""}},
         {},
         NoError,
         {{0, 0, u""}},
         {"Info: Story delete success: '2. Story' #2", "Info: Story delete success: '1. Story' #1",
          "Error: Cannot delete story: APIERR_REFUSEDCMD",
          "Error: Story delete failed: '0. Story' #0 #APIERR_REFUSEDCMD"}},
        {"a story between requested ones is kept",
         0,
         {{0, u""}, {3, u""}, {6, u""}, {9, u"Top"}},
         {{0, 0, "0. Story"}, {3, 9, "Top"}, {4, 12, "Roof"}},
         NoError,
         {{0, 0, u""}, {1, 3, u""}, {2, 6, u""}, {3, 9, u"Top"}, {4, 12, u"Roof"}},
         {"Warning: Story not deleted, requested stories beyond it would be renumbered: '1. Story' #1",
          "Warning: Story not deleted, requested stories beyond it would be renumbered: '2. Story' #2",
          "Info: Story create success: 'Roof' #4"}},
        {"a story below the requested ones is kept",
         0,
         {{0, u""}, {3, u"F1"}, {6, u"F2"}},
         {{1, 3, "F1"}, {2, 6, "F2"}},
         NoError,
         {{0, 0, u""}, {1, 3, u"F1"}, {2, 6, u"F2"}},
         {"Warning: Story not deleted, requested stories beyond it would be renumbered: '0. Story' #0"}},
        {"a story above a requested one below 0 is kept",
         -2,
         {{-6, u"B2"}, {-3, u"B1"}, {0, u"G"}},
         {{-2, -6, "B2"}},
         NoError,
         {{-2, -6, u"B2"}, {-1, -3, u"B1"}},
         {"Warning: Story not deleted, requested stories beyond it would be renumbered: 'B1' #-1",
          "Info: Story delete success: 'G' #0"}},
        {"stories below one still to be inserted are kept",
         0,
         {{0, u"G"}, {3, u"F"}},
         {{2, 6, "Top"}},
         NoError,
         {{0, 0, u"G"}, {1, 3, u"F"}, {2, 6, u"Top"}},
         {"Warning: Story not deleted, requested stories beyond it would be renumbered: 'G' #0",
          "Warning: Story not deleted, requested stories beyond it would be renumbered: 'F' #1",
          "Info: Story create success: 'Top' #2"}},
        {"the first of a repeated index wins",
         -1,
         {{-3, u"B"}, {0, u"G"}, {3, u"F"}},
         {{-1, -3, "B"}, {1, 3, "F"}, {1, 4, "Other"}, {0, 0, "G"}},
         NoError,
         {{-1, -3, u"B"}, {0, 0, u"G"}, {1, 3, u"F"}},
         {}},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetProject(c.lowest, c.project);
        // Drops the lines of the previous case, because the log is compared as a whole.
        ClearLog();
        EXPECT_EQ(Bim::ApplyLevels(Request(c.request)), c.result);
        // Compared for refused requests as well, where the expected rows equal the project laid
        // out at the start.
        EXPECT_EQ(ProjectRows(), c.after);
        EXPECT_EQ(LogLines(), c.log);
    }
}

// Stores an element with nothing but its type and story set; the other fields stay zero.
API_Guid Place(API_ElemTypeID type, short story) {
    API_Element record = {};
    record.header.typeID = type;
    record.header.floorInd = story;
    return Sim::GetDatabase().Create(record);
}

// Elements protect a story from deletion. Stories -2 and 1 hold elements and are kept with their
// counts, -1 and 2 are empty and go. The warnings are logged ahead of the first deletion. The slab
// stands on story 0, which is requested, so it causes no warning.
TEST_F(BimStoryTest, AStoryLeftOutIsDeletedOnlyWhenNoElementStandsOnIt) {
    SetProject(-2, {{-6, u""}, {-3, u"B"}, {0, u"G"}, {3, u"F"}, {6, u""}});
    Place(API_WallID, 1);
    Place(API_ColumnID, 1);
    // Remembered so that the element can be found again after its story has been renumbered.
    const API_Guid cellar = Place(API_ObjectID, -2);
    Place(API_SlabID, 0);
    EXPECT_EQ(Bim::ApplyLevels(Request({{0, 0, "G"}})), NoError);
    // Deleting -1 moves the kept story -2 up to index -1, while its level stays at -6.
    EXPECT_EQ(ProjectRows(), (std::vector<StoryRow>{{-1, -6, u""}, {0, 0, u"G"}, {1, 3, u"F"}}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Warning: Story not deleted, 1 element(s) stand on it: '-2. Story' #-2",
                              "Warning: Story not deleted, 2 element(s) stand on it: 'F' #1",
                              "Info: Story delete success: 'B' #-1",
                              "Info: Story delete success: '2. Story' #2",
                          }));
    EXPECT_EQ(Sim::GetDatabase().Count(), 4u) << "no element goes with a story";
    const Sim::Element* kept = Sim::GetDatabase().Find(cellar);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->record.header.floorInd, -1) << "the host renumbers the kept story beyond the deleted one";
}

// When the elements can't be read, it is unknown which stories are empty, so the call ends before
// the host gets any story command. The request also asks for a new level and a new name for story
// 0, and neither is sent.
TEST_F(BimStoryTest, AFailedReadOfTheElementsDeletesNoStory) {
    for (const char* call : {"ACAPI_Element_GetElemList", "ACAPI_Element_GetHeader"}) {
        SCOPED_TRACE(call);
        SetProject(-1, {{-3, u"B"}, {0, u"G"}, {3, u"F"}});
        // Gives the element list an entry, so that there is a header whose reading can fail in the
        // second round.
        Place(API_WallID, 0);
        ClearLog();
        // Cleared so that the emptiness checked below speaks of this call alone.
        Sim::GetStories().commands.clear();
        Sim::FailNext(call, APIERR_GENERAL);
        EXPECT_EQ(Bim::ApplyLevels(Request({{0, 1, "Ground"}})), APIERR_GENERAL);
        EXPECT_TRUE(Sim::GetStories().commands.empty());
        EXPECT_EQ(LogLines(), (std::vector<std::string>{std::string("Error: ") + call + ": APIERR_GENERAL"}));
        // A fault that was not used up must not reach the next round.
        Sim::ClearFaults();
    }
}

// An insertion names an existing story next to the new one and sends the height between the two.
// Above story 1 at 4.0 a level of 7.5 gives 3.5; below story 0 at 1.0 a level of -2.0 gives 3.0.
// The insertion above comes first.
TEST_F(BimStoryTest, InsertionsSendHeightsFromTheReferenceStory) {
    SetProject(0, {{1.0, u""}, {4.0, u""}});
    ASSERT_EQ(
        Bim::ApplyLevels(Request({{-1, -2.0, ""}, {0, 1.0, "0. Story"}, {1, 4.0, "1. Story"}, {2, 7.5, ""}})),
        NoError);
    const std::vector<API_StoryCmdType>& commands = Sim::GetStories().commands;
    // Asserted before the elements are accessed. Two commands also mean that the stories 0 and 1,
    // which already match, were sent nothing.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].action, APIStory_InsAbove);
    EXPECT_EQ(commands[0].index, 1);
    EXPECT_DOUBLE_EQ(commands[0].height, 3.5);
    EXPECT_DOUBLE_EQ(commands[0].elevation, 7.5);
    EXPECT_EQ(commands[1].action, APIStory_InsBelow);
    EXPECT_EQ(commands[1].index, 0);
    EXPECT_DOUBLE_EQ(commands[1].height, 3.0);
    EXPECT_EQ(commands[1].uName[0], 0) << "an empty name is not sent";
}

// Percent signs in a name must not be taken as format directives, neither on the way to the host
// nor in the log line. A name of 300 characters is cut to 255.
TEST_F(BimStoryTest, NamesReachTheHostLiterallyAndCut) {
    SetProject(0, {{0, u"G"}, {3, u"F"}});
    std::string longName(300, 'n');
    ASSERT_EQ(Bim::ApplyLevels(Request({{0, 0, "100% %s"}, {1, 3, longName.c_str()}})), NoError);
    EXPECT_EQ(ProjectRows()[0].name, u"100% %s");
    EXPECT_EQ(ProjectRows()[1].name, std::u16string(255, u'n'));
    EXPECT_EQ(LogLines()[0], "Info: Story change name to '100% %s' success: 'G' #0");
}

TEST_F(BimStoryTest, NamesAreCutBeforeAWholeCharacter) {
    // A character outside the basic plane whose pair would straddle the 255-unit cut.
    const std::string longName = std::string(254, 'n') + "\xf0\x9f\x8f\xa0" + "tail";
    SetProject(0, {{0, u"G"}});
    // The character takes units 255 and 256, so a plain cut would keep half of it. It is dropped
    // whole, which leaves 254 units. Story 0 takes the rename path and story 1 the insertion path,
    // as both must cut alike.
    ASSERT_EQ(Bim::ApplyLevels(Request({{0, 0, longName.c_str()}, {1, 3, longName.c_str()}})), NoError);
    const std::vector<StoryRow> rows = ProjectRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, std::u16string(254, u'n')) << "renamed";
    EXPECT_EQ(rows[1].name, std::u16string(254, u'n')) << "inserted";
}

// A request during which one host call fails, with the status and log that must follow.
struct FailureCase {
    const char* what;
    const char* call;
    // How many calls of that name succeed before the failing one: with 1, the second call fails.
    int after;
    std::vector<Level> request;
    GSErrCode result;
    std::vector<std::string> log;
};

// A failed query, level change, rename or insertion ends the run with the host's error, but a
// failed deletion is logged and the run goes on with NoError. The rename case also shows that
// changes precede deletions: story -1 is not requested, yet no deletion is logged after the failed
// rename. The last case lets the first story query pass and fails the next one, made just before
// the insertion.
TEST_F(BimStoryTest, HostFailures) {
    const FailureCase cases[] = {
        {"story query",
         "GSTO",
         0,
         {{0, 0, "G"}},
         APIERR_GENERAL,
         {"Error: Cannot get storys information: APIERR_GENERAL"}},
        {"level change",
         "CSTO",
         0,
         {{0, 1, "G"}, {1, 4, "F"}},
         APIERR_GENERAL,
         {"Error: Cannot change story level: APIERR_GENERAL", "Error: Story change level failed: 'G' #0"}},
        {"rename",
         "CSTO",
         1,
         {{0, 1, "G"}, {1, 3, "Other"}},
         APIERR_GENERAL,
         {"Info: Story change level success: 'G' #0", "Error: Cannot change story name: APIERR_GENERAL",
          "Error: Story change name failed: 'F' #1"}},
        {"deletion below 0 goes on",
         "CSTO",
         0,
         {{0, 0, "G"}},
         NoError,
         {"Error: Cannot delete story: APIERR_GENERAL", "Error: Story delete failed: 'B' #-1",
          "Info: Story delete success: 'F' #1"}},
        {"insertion command",
         "CSTO",
         0,
         {{-1, -3, "B"}, {0, 0, "G"}, {1, 3, "F"}, {2, 6, "R"}},
         APIERR_GENERAL,
         {"Error: Cannot change story: APIERR_GENERAL", "Error: Story create failed: 'R' #2"}},
        {"query before an insertion",
         "GSTO",
         1,
         {{-2, -6, "C"}, {-1, -3, "B"}, {0, 0, "G"}, {1, 3, "F"}},
         APIERR_GENERAL,
         {"Error: Cannot get storys information: APIERR_GENERAL", "Error: Story create failed: 'C' #-2"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetProject(-1, {{-3, u"B"}, {0, u"G"}, {3, u"F"}});
        ClearLog();
        Sim::FailNext(c.call, APIERR_GENERAL, 1, c.after);
        EXPECT_EQ(Bim::ApplyLevels(Request(c.request)), c.result);
        EXPECT_EQ(LogLines(), c.log);
        // Keeps a fault that was never reached from striking the next case.
        Sim::ClearFaults();
    }
}

} // namespace
