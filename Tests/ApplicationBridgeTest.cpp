// The bridge: WM_COPYDATA messages of the browser host to the palette window,
// the sender checks, the envelope and the reply sent back before the window
// procedure returns.
#include "Support/BridgeFixture.hpp"

#include "Core/AddOnState.hpp"
#include "Stavnik/ApplicationBridge.hpp"

#include "SimAddOn.hpp"
#include "SimFaults.hpp"
#include "SimOutput.hpp"

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

using TestSupport::AddOnMode;

// The expected GET-CAD-PLATFORM response, compared character for character, uneven spaces
// included. Name and version go in as given, so a caller passes them already escaped for JSON.
std::string PlatformResponse(const std::string& name = "", const std::string& version = "") {
    return "{\"cadPlatform\":\"archicad\",\"version\":\"" + std::to_string(AC_VERSION) +
           "\", \"currentLocale\":  \"ENG\", \"plugin\":{\"name\":\"" + name + "\", \"version\":\"" +
           version + "\"}}";
}

// The answer to a JSON object whose verb is a string but matches no row of the verb table.
const char* const InvalidVerb = "{\"status\":\"ERR\",\"message\":\"invalid verb in request\"}";
// The answer to a request that is no JSON object or array. An empty text, for example, fails to
// parse, leaves a null root and ends here.
const char* const RequestError = "{\"status\":\"ERR\",\"message\":\"request error\"}";

// Windows returns the same number for the same string throughout a session, so the test gets the
// add-on's tag without sharing a constant with it.
UINT BridgeTag() {
    return RegisterWindowMessageA("Quillane Pelisto ApplicationBridge");
}

// Tests of this class run twice, once with the add-on inside the test process and once as the
// loaded module.
class BridgeRoad : public TestSupport::BridgeFixture, public ::testing::WithParamInterface<AddOnMode> {};

INSTANTIATE_TEST_SUITE_P(BothWays, BridgeRoad, ::testing::Values(AddOnMode::InProcess, AddOnMode::Module),
                         [](const auto& info) {
                             return info.param == AddOnMode::InProcess ? "InProcess" : "Module";
                         });

TEST_P(BridgeRoad, AnswersEachRequestBeforeTheSendReturns) {
    Connect(GetParam(), "");
    Browser().SendRequest("1", "{\"verb\":\"GET-CAD-PLATFORM\"}");
    // Taken straight after the send with no message delivery in between, so a reply posted for
    // later would be missing here.
    std::vector<Sim::BrowserReply> replies = Browser().TakeReplies();
    ASSERT_EQ(replies.size(), 1u);
    const Sim::BrowserReply& reply = replies[0];
    EXPECT_EQ(reply.tag, BridgeTag());
    EXPECT_EQ(reply.sender, nullptr);
    EXPECT_TRUE(reply.NulTerminated());
    // The response is JSON text carried inside a JSON string, so its quotes gain a backslash:
    // "version" travels as \"version\". This response holds no backslash of its own, so quotes are
    // all the loop has to escape.
    std::string escaped = PlatformResponse();
    std::string quoted;
    for (char c : escaped) {
        if (c == '"')
            quoted += '\\';
        quoted += c;
    }
    EXPECT_EQ(reply.Text(), "{\"id\":\"1\", \"status\":\"Success\", \"progress\":100, \"response\":\"" +
                                quoted + "\", \"errorMessage\":\"\"}");
    EXPECT_EQ(ResponseOf(reply.Text()), PlatformResponse());
}

// Counts WM_COPYDATA messages arriving at the foreign window, which would be replies gone astray.
// It lives outside the test because a window procedure cannot capture locals, and is reset there
// since the test runs twice.
int intruderCopies = 0;

LRESULT IntruderWindowProc(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_COPYDATA)
        ++intruderCopies;
    return 0;
}

// Walks one connection through its states: before an announcement, after false ones, after the
// valid one, and after attempts to replace it. A request gets a reply once the started browser
// host has announced its own window, and the foreign window never receives any.
TEST_P(BridgeRoad, AcceptsOnlyTheStartedBrowserHost) {
    Start(GetParam());
    UseMenu();
    // Keeps the started browser host silent, so the test decides what is announced and when.
    Browser().announceOnStart = false;
    Click();
    ASSERT_TRUE(Browser().Running());
    intruderCopies = 0;
    HWND own = Browser().window;
    HWND intruder = Sim::GetDesktop().CreateWindow(777, IntruderWindowProc, "another program");
    auto fromIntruder = [&](const std::string& text) {
        Browser().SendPayloadFrom(intruder, BridgeTag(), text.c_str(), static_cast<DWORD>(text.size() + 1));
    };
    // Announcements carry the window handle as a decimal number.
    auto handle = [](HWND w) { return std::to_string(reinterpret_cast<intptr_t>(w)); };
    const std::string request = R"({"Id":"1","Request":"{}"})";

    // Before any announcement no sender matches, a missing one (0) included.
    Browser().SendPayloadFrom(nullptr, BridgeTag(), request.c_str(), static_cast<DWORD>(request.size() + 1));
    EXPECT_TRUE(Payload(request).empty());
    // Another program announcing itself, or the browser host announcing another program's window.
    fromIntruder("hwnd:" + handle(intruder));
    fromIntruder(request);
    // Sender and announced window are checked separately: here the genuine browser host names a
    // window that is not its own, and the intruder's next request must still go unanswered.
    Payload("hwnd:" + handle(intruder));
    fromIntruder(request);
    Payload("hwnd:");
    EXPECT_TRUE(Payload(request).empty());
    EXPECT_EQ(intruderCopies, 0);

    // Digits count up to the first other character.
    Payload("hwnd:" + handle(own) + "junk" + handle(intruder));
    // Reading stops at the j of junk, which leaves the browser host's own handle, so the
    // announcement counts.
    EXPECT_EQ(Payload(request).size(), 1u);
    // Once announced, nobody else takes over the replies, and "hwnd:" without a window changes nothing.
    fromIntruder(request);
    fromIntruder("hwnd:" + handle(intruder));
    Payload("hwnd:" + handle(intruder));
    Payload("hwnd:");
    Payload("hwnd:0");
    // One reply shows that the first announced window is still in place after the five attempts
    // above.
    EXPECT_EQ(Payload(request).size(), 1u);
    EXPECT_EQ(intruderCopies, 0);
    // One start served the whole test; none of the refused messages launched the browser host
    // again.
    EXPECT_EQ(Sim::GetDesktop().executions.size(), 1u);
}

TEST_P(BridgeRoad, QuitClosesOnlyTheStartedBrowserHost) {
    Connect(GetParam());
    ASSERT_EQ(Sim::QuitArchicad(), NoError);
    // WM_CLOSE is posted, not sent, so it waits in the queue where it can be examined. The browser
    // host ends only when DeliverPosted hands it over.
    ASSERT_EQ(Sim::GetDesktop().posted.size(), 1u);
    EXPECT_EQ(Sim::GetDesktop().posted[0].window, Browser().window);
    EXPECT_EQ(Sim::GetDesktop().posted[0].message, WM_CLOSE);
    EXPECT_EQ(Sim::GetDesktop().posted[0].wParam, 0u);
    EXPECT_EQ(Sim::GetDesktop().posted[0].lParam, 0);
    Sim::GetDesktop().DeliverPosted();
    EXPECT_FALSE(Browser().Running());
}

// The browser host reads replies with a strict JSON reader: bytes that are no
// UTF-8 must not reach it, whether they came in the Id or in a batch item.
TEST_P(BridgeRoad, IllFormedUtf8NeverReachesTheBrowserHost) {
    Connect(GetParam(), "");
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        const char* name;
        std::string id;
        // One replacement stands for the longest start of a valid sequence, otherwise for a single
        // byte. E2 82 could still have become a character and gives one; in E0 80 AF the 80 may
        // not follow E0, so the three bytes give three.
        std::string expected;
    } cases[] = {
        {"well-formed text is kept", "Orv\xC3\xB3 \xE2\x82\xAC \xF0\x9F\x98\x80",
         "Orv\xC3\xB3 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a stray continuation byte", "a\x80z", "a" + r + "z"},
        {"a lead byte without its continuation", "\xC3(", r + "("},
        {"a cut sequence is one character", "\xE2\x82", r},
        {"a cut sequence before more text", "\xF0\x9F\x98x", r + "x"},
        {"an overlong form", "\xC0\xAF", r + r},
        {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"an encoded surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"bytes that never occur", "\xFE\xFF", r + r},
    };
    for (const Case& c : cases) {
        std::vector<std::string> replies = Request(c.id, "{}");
        ASSERT_EQ(replies.size(), 1u) << c.name;
        GS::UniString decoded;
        // Decodes the whole reply, not just the Id, so an ill-formed byte anywhere in it fails the
        // test.
        EXPECT_TRUE(GS::UniString::TryFrom(replies[0].data(), static_cast<USize>(replies[0].size()), CC_UTF8,
                                           decoded))
            << c.name;
        EXPECT_EQ(IdOf(replies[0]), c.expected) << c.name;
    }

    // The JSON reader decodes a lone surrogate escape into bytes that are no UTF-8.
    std::vector<std::string> lone = Payload(R"({"Id":"\udc00","Request":"{}"})");
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(IdOf(lone[0]), r + r + r);

    // The numeric verb makes the batch item fail, and the response then quotes its archicadId. FF
    // and C3 become one replacement each, while the parenthesis after them stays.
    std::vector<std::string> batch = Request("b", "[{\"archicadId\":\"\xFF\xC3(\",\"verb\":5}]");
    ASSERT_EQ(batch.size(), 1u);
    GS::UniString decoded;
    EXPECT_TRUE(
        GS::UniString::TryFrom(batch[0].data(), static_cast<USize>(batch[0].size()), CC_UTF8, decoded));
    EXPECT_NE(ResponseOf(batch[0]).find("archicadId: " + r + r + "("), std::string::npos) << batch[0];
}

// These tests read AddOnGlobals and call BridgeWindowProc directly, so they need the add-on in the
// test process itself; a loaded module would have a state of its own.
class BridgeTest : public TestSupport::BridgeFixture {};

// The handle stays valid but its window now belongs to another process, as when Windows reuses a
// handle. The owner must be checked again at quit, or WM_CLOSE would hit a stranger.
TEST_F(BridgeTest, QuitLeavesAHandleThatAnotherProgramTookOver) {
    Connect();
    Sim::GetDesktop().Find(Browser().window)->processId = 999;
    ASSERT_EQ(Sim::QuitArchicad(), NoError);
    EXPECT_TRUE(Sim::GetDesktop().posted.empty());
}

TEST_F(BridgeTest, AnOwnerThatCannotBeToldIsNoBrowserHost) {
    Start();
    UseMenu();
    Browser().announceOnStart = false;
    Click();
    // The owner lookup fails for the first announcement, which must then be refused and leave the
    // start pending. The same announcement succeeds once the lookup works, so a refusal is not
    // final.
    Sim::FailNext("GetWindowThreadProcessId", 1);
    Browser().Announce();
    EXPECT_EQ(AddOnGlobals().browserWindow, nullptr);
    EXPECT_EQ(AddOnGlobals().browserStartPending, 1u);
    Browser().Announce();
    EXPECT_EQ(AddOnGlobals().browserWindow, Browser().window);
}

TEST_F(BridgeTest, TheAnnouncementEndsThePendingStart) {
    Start();
    UseMenu();
    Browser().announceOnStart = false;
    Click();
    EXPECT_EQ(AddOnGlobals().browserStartPending, 1u);
    // A second click while the start is pending must not launch another browser host, so the
    // execution count stays at one.
    Click();
    EXPECT_EQ(Sim::GetDesktop().executions.size(), 1u);
    Browser().Announce();
    EXPECT_EQ(AddOnGlobals().browserStartPending, 0u);
    EXPECT_EQ(AddOnGlobals().browserWindow, Browser().window);
}

// The kind of a message is decided by its first characters. A close notice followed by a valid
// envelope gets no reply, while close: inside a request is ordinary text. With a leading space,
// hwnd:5 is taken for a request and fails as JSON.
TEST_F(BridgeTest, KindsOfMessageAreToldByTheirStart) {
    Connect();
    HWND announced = AddOnGlobals().browserWindow;
    struct Case {
        const char* name;
        std::string payload;
        bool answered;
    } cases[] = {
        {"close notice", "close:{\"Id\":\"1\",\"Request\":\"{}\"}", false},
        {"hwnd: not at the start is a request, and no JSON", " hwnd:5", false},
        {"close: not at the start", "{\"Id\":\"c\",\"Request\":\"close:\"}", true},
        {"request", "{\"Id\":\"r\",\"Request\":\"{}\"}", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Payload(c.payload).size(), c.answered ? 1u : 0u) << c.name;
        // None of these payloads may alter the announced window, not even the one containing
        // hwnd:.
        EXPECT_EQ(AddOnGlobals().browserWindow, announced) << c.name;
    }
}

// Scalar Ids come back as text: 7 as "7", true as "true", null or missing as an empty string. An
// array or object as Id or Request, or an envelope that is no object, gets no reply at all,
// whereas an unusable scalar Request is answered with a request error.
TEST_F(BridgeTest, EnvelopesOfEveryForm) {
    Connect();
    struct Case {
        const char* name;
        std::string payload;
        // Where this is false, id and response are not compared.
        bool answered;
        std::string id;
        std::string response;
    } cases[] = {
        {"string Id", R"({"Id":"abc","Request":"{\"verb\":\"GET-NOTHING\"}"})", true, "abc", InvalidVerb},
        {"number Id", R"({"Id":7,"Request":"{\"verb\":\"GET-NOTHING\"}"})", true, "7", InvalidVerb},
        {"negative Id", R"({"Id":-12,"Request":""})", true, "-12", RequestError},
        {"real Id", R"({"Id":2.5,"Request":""})", true, "2.5", RequestError},
        {"true Id", R"({"Id":true,"Request":""})", true, "true", RequestError},
        {"false Id", R"({"Id":false,"Request":""})", true, "false", RequestError},
        {"null Id", R"({"Id":null,"Request":""})", true, "", RequestError},
        {"no Id", R"({"Request":""})", true, "", RequestError},
        {"no members", R"({})", true, "", RequestError},
        {"number Request", R"({"Id":"n","Request":5})", true, "n", RequestError},
        {"boolean Request", R"({"Id":"b","Request":true})", true, "b", RequestError},
        {"null Request", R"({"Id":"z","Request":null})", true, "z", RequestError},
        {"Id with escapes", R"({"Id":"a\"b\\c\n\u0001\u0000e","Request":""})", true,
         std::string("a\"b\\c\n\x01\0e", 9), RequestError},
        {"invalid UTF-8 replaced", "{\"Id\":\"\xFF\xC3(\",\"Request\":\"{\\\"verb\\\":\\\"\xFE\\\"}\"}", true,
         "\xEF\xBF\xBD\xEF\xBF\xBD(", InvalidVerb},
        {"array Id", R"({"Id":[1],"Request":""})", false, "", ""},
        {"object Id", R"({"Id":{"a":1},"Request":""})", false, "", ""},
        {"array Request", R"({"Id":"a","Request":[{"verb":"GET-CAD-PLATFORM"}]})", false, "", ""},
        {"object Request", R"({"Id":"o","Request":{"verb":"GET-CAD-PLATFORM"}})", false, "", ""},
        {"array envelope", R"([{"Id":"1","Request":""}])", false, "", ""},
        {"string envelope", R"("text")", false, "", ""},
        {"number envelope", "42", false, "", ""},
        {"no JSON", "{\"Id\":", false, "", ""},
        {"empty", "", false, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> replies = Payload(c.payload);
        ASSERT_EQ(replies.size(), c.answered ? 1u : 0u) << c.name;
        if (!c.answered)
            continue;
        EXPECT_EQ(IdOf(replies[0]), c.id) << c.name;
        EXPECT_EQ(ResponseOf(replies[0]), c.response) << c.name;
    }
}

TEST_F(BridgeTest, PayloadEdgesGetTheirReplyOrNone) {
    Connect();
    const std::string envelope = R"({"Id":"e","Request":"{\"verb\":\"GET-NOTHING\"}"})";
    // Without its NUL, and with bytes after a NUL that are not part of the text.
    EXPECT_EQ(Payload(envelope, false).size(), 1u);
    // The eight bytes are a NUL and the seven letters of garbage. The text ends at the NUL, so the
    // envelope before it is still answered.
    EXPECT_EQ(Payload(envelope + std::string("\0garbage", 8), false).size(), 1u);
    // cbData 0, with and without data.
    EXPECT_EQ(Browser().SendPayloadFrom(Browser().window, BridgeTag(), nullptr, 0), 0);
    EXPECT_EQ(Browser().SendPayloadFrom(Browser().window, BridgeTag(), "x", 0), 0);
    EXPECT_TRUE(Browser().TakeReplies().empty());
    // Deep nesting, of the envelope and of the request.
    EXPECT_TRUE(Payload(std::string(100000, '[') + std::string(100000, ']')).empty());
    // Built with escaped quotes because it sits inside the Request string. The envelope itself is
    // shallow and parses; only the inner request fails, so a reply with a request error is due,
    // unlike for the deep envelope above.
    std::string deepObject;
    for (int i = 0; i < 20000; ++i)
        deepObject += "{\\\"a\\\":";
    std::vector<std::string> deep = Payload("{\"Id\":\"d\",\"Request\":\"" + deepObject + "1\"}");
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(ResponseOf(deep[0]), RequestError);
    // A huge Id comes back whole.
    std::string hugeId(1 << 20, 'i');
    // A quote inside the 1,048,576 characters makes sure that the long Id is also escaped and not
    // merely copied.
    hugeId[1000] = '"';
    std::vector<std::string> huge = Request(hugeId, "{}");
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(IdOf(huge[0]), hugeId);
}

TEST_F(BridgeTest, ClaimedSizesBeyondTheBoundAreNotRead) {
    Connect();
    const char small[] = R"({"Id":"1","Request":""})";
    // The first size is one byte over the limit, the second the largest a DWORD holds. Both are
    // far more than the array has, so believing either would read past its end.
    for (DWORD size : {MaxBridgePayloadSize + 1, DWORD(0xFFFFFFFF)}) {
        // Straight into the window procedure, as no marshalling would copy such a claim.
        COPYDATASTRUCT data = {BridgeTag(), size, const_cast<char*>(small)};
        EXPECT_EQ(BridgeWindowProc(PaletteWindow(), WM_COPYDATA, reinterpret_cast<WPARAM>(Browser().window),
                                   reinterpret_cast<LPARAM>(&data)),
                  0);
    }
    // A message without a data structure must return 0 and not be dereferenced.
    EXPECT_EQ(BridgeWindowProc(PaletteWindow(), WM_COPYDATA, reinterpret_cast<WPARAM>(Browser().window), 0),
              0);
    EXPECT_TRUE(Browser().TakeReplies().empty());
}

TEST_F(BridgeTest, OtherTagsAreDroppedAndOtherMessagesPassedOn) {
    Connect();
    std::string envelope = R"({"Id":"1","Request":"{}"})";
    Browser().SendPayloadFrom(Browser().window, BridgeTag() + 1, envelope.c_str(),
                              static_cast<DWORD>(envelope.size() + 1));
    EXPECT_TRUE(Browser().TakeReplies().empty());
    // A WM_COPYDATA with a foreign tag ends in the bridge: it gets no reply and is not handed to
    // the dialog's own window procedure either.
    EXPECT_TRUE(Sim::GetDialogs().windowMessages.empty());

    // An ordinary message has to arrive there with its parameters unchanged, the negative one
    // included.
    EXPECT_EQ(SendMessageA(PaletteWindow(), 0x0401, 5, -6), 0);
    ASSERT_EQ(Sim::GetDialogs().windowMessages.size(), 1u);
    const Sim::WindowMessage& passed = Sim::GetDialogs().windowMessages[0];
    EXPECT_EQ(passed.window, PaletteWindow());
    EXPECT_EQ(passed.message, 0x0401u);
    EXPECT_EQ(passed.wParam, 5u);
    EXPECT_EQ(passed.lParam, -6);
}

TEST_F(BridgeTest, ResponseTextsReachTheBrowserAsTheyWereWritten) {
    Start(AddOnMode::InProcess, "VerboseMode\n");
    WriteBesideModule("pelisto.config", "<configuration><appSettings>"
                                        "<add key=\"name\" value=\"Orv\xC3\xB3 \xD0\x9F \\ &quot;q&quot;\"/>"
                                        "<add key=\"version\" value=\"2.1\"/></appSettings></configuration>");
    UseMenu();
    Click();
    std::vector<std::string> replies = Request("u", "{\"verb\":\"GET-CAD-PLATFORM\"}");
    ASSERT_EQ(replies.size(), 1u);
    std::string response = ResponseOf(replies[0]);
    EXPECT_EQ(response, PlatformResponse("Orv\xC3\xB3 \xD0\x9F \\\\ \\\"q\\\"", "2.1"));
    Json::Value platform;
    ASSERT_TRUE(Json::Reader().parse(response, platform));
    EXPECT_EQ(platform["plugin"]["name"].asString(), "Orv\xC3\xB3 \xD0\x9F \\ \"q\"");
}

TEST_F(BridgeTest, VerboseLinesOfARequest) {
    Connect();
    // Discards the lines written while connecting, so the comparison below sees those of the
    // request alone.
    TakeReports();
    Request("1", "{\"verb\":\"GET-PROJECT-METADATA\"}");
    // The arrival line appears twice: the bridge writes it for the message and HandleRequest for
    // the request inside. The array envelope below is dropped between the two and leaves one line;
    // a close notice leaves none.
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"A request to addon has arrived.", "A request to addon has arrived.",
                                        "Request type: GET-PROJECT-METADATA"}));
    Payload("[]");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"A request to addon has arrived."}));
    Payload("close:");
    EXPECT_TRUE(TakeReports().empty());
}

// The reply to the first request is lost in the failed send. The second must be answered as usual,
// so a failed send does not end the connection.
TEST_F(BridgeTest, AFailedReplyChangesNothing) {
    Connect();
    Sim::FailNext("SendMessageA", 1, 1, 1);
    EXPECT_TRUE(Request("1", "{}").empty());
    EXPECT_EQ(Request("2", "{}").size(), 1u);
}

} // namespace
