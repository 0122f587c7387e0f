/*
 * Runs the library download code against HTTP, HTTPS and proxy servers started by the test
 * process, with host calls and chosen libcurl and WinHTTP failures simulated. A test passes a URL
 * to DownloadLibraryFile, or to the functions that also load the result into ARCHICAD, and then
 * compares the return value, the files in the download folder, the requests the server logged and
 * the report lines. The servers and their root folder are shared by the whole suite, while request
 * logs, transfer bounds and the libcurl setup are renewed around each test. Faults are armed by
 * name just before the call they should hit. A second, smaller fixture covers the creation of the
 * download folder.
 */
#include "Library/LibraryDownload.hpp"
#include "Core/CommandLog.hpp"
#include "Core/AddOnState.hpp"
#include "Support/HostFixture.hpp"
#include "Support/TestHttpServer.hpp"

#include "FileSystem.hpp"
#include "SimFaults.hpp"
#include "SimLibraries.hpp"
#include "SimOutput.hpp"
#include "SimWinHttp.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using TestSupport::TestHttpServer;

namespace {

// Part files begin with a line feed: a body whose first byte is '{' is the
// download service's error object.
const char* const DoorPart = R"(
{"name": "Door Panel 90", "guid": "6B9C1E52-1F44-4C3A-9D1B-2A7E5C0F9A11", "type": "door",
 "parameters": [{"name": "A", "type": 2, "value": 0.9}]})";
const char* const WindowPart = R"(
{"name": "Window 120", "guid": "7C0D2F63-2055-4D4B-AE2C-3B8F6D10AB22", "type": "window"})";

// Reads in binary mode so that the comparison sees the stored bytes unchanged. A file that can't
// be opened yields an empty string, just like an empty file, so a check for empty content needs a
// separate check that the file exists.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorts the names because directory_iterator gives them in no defined order, so expected lists
// must be written in sorted order too. With the error code overload a folder that can't be read
// gives an empty list instead of an exception.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Request targets the server saw, without the user agent.
std::vector<std::string> Targets(const TestHttpServer& server) {
    // A logged line is the target, a tab and the user agent: "/files/Door.gsm\tArchiCAD - AddOn"
    // becomes "/files/Door.gsm". Without a tab, find returns npos and the whole line is kept.
    std::vector<std::string> targets;
    for (const std::string& line : server.Requests())
        targets.push_back(line.substr(0, line.find('\t')));
    return targets;
}

// Holds the servers as static members, so they start once for the suite, and the folder and saved
// bounds as plain members, because GoogleTest builds a new fixture object for each test. Tests may
// change the bounds and the internet settings freely, but whatever they add below serverRoot stays
// for later tests unless they remove it.
class LibraryDownloadTest : public TestSupport::HostFixture {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "quillane-www-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of the
        // string, and the real path can be copied to serverRoot only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        serverRoot = pattern;
        // The folders must exist before the part files are written, since ofstream creates a file
        // but no missing folder.
        fs::create_directories(serverRoot + "/www/files");
        std::ofstream(serverRoot + "/www/files/Door.gsm") << DoorPart;
        std::ofstream(serverRoot + "/www/files/Window.gsm") << WindowPart;
        http = std::make_unique<TestHttpServer>(TestHttpServer::Kind::Http, serverRoot + "/www");
    }
    static void TearDownTestSuite() {
        // The servers are destroyed before the folder they serve is removed. Resetting https or
        // proxy is harmless when no test has started them, as the pointer is then null.
        http.reset();
        https.reset();
        proxy.reset();
        std::error_code ec;
        fs::remove_all(serverRoot, ec);
    }
    // The TLS server and the proxy start with the first test that needs them.
    static TestHttpServer& Server(std::unique_ptr<TestHttpServer>& server, TestHttpServer::Kind kind) {
        // The parameter is a reference to the static pointer, so a server started here stays up
        // for later tests. Its request log is cleared on each call, which keeps requests of an
        // earlier test out of the current one.
        if (!server)
            server = std::make_unique<TestHttpServer>(kind, serverRoot + "/www");
        EXPECT_TRUE(server->IsRunning());
        server->ClearRequests();
        return *server;
    }

    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(http->IsRunning());
        http->ClearRequests();
        // The same path goes to the add-on and into the member, so the expectations built from
        // folder follow the place where the add-on stores its files.
        folder = Sim::Host::Get().MachinePath("Users/Default/AppData/Local/Quillane");
        AddOnGlobals().downloadFolderPath = folder;
        AddOnGlobals().verboseMode = true;
        // Copied before the first change, so that TearDown can put back the whole set, including
        // maxBodyBytes, which is changed by a single test and not here.
        savedLimits = DownloadBounds();
        // Short bounds keep the failing transfers quick: a transfer below 100 bytes per second for
        // 1 second is given up, and 20 seconds is the limit for one that keeps moving.
        DownloadBounds().connectTimeoutSeconds = 5;
        DownloadBounds().lowSpeedBytesPerSecond = 100;
        DownloadBounds().lowSpeedSeconds = 1;
        DownloadBounds().totalTimeoutSeconds = 20;
        ASSERT_TRUE(StartLibraryDownloads());
    }
    void TearDown() override {
        // Pairs with the start in SetUp. It also runs after a test in which the add-on has already
        // cleaned up libcurl, so ending twice has to be harmless.
        EndLibraryDownloads();
        DownloadBounds() = savedLimits;
        // WinHTTP hands out the proxy strings as global memory that the caller must free. Checking
        // the count here covers each test that reached the proxy lookup, including those where the
        // download failed later.
        EXPECT_EQ(Sim::GetInternetSettings().outstandingGlobals, 0) << "WinHTTP strings not freed";
        HostFixture::TearDown();
    }

    // Reports shown with the report dialog.
    static std::vector<std::string> Reports() {
        std::vector<std::string> lines;
        for (const Sim::ReportLine& line : Sim::GetOutput().reports) {
            if (line.withDialog)
                lines.push_back(line.text);
        }
        return lines;
    }
    // The counterpart of Reports: the withDialog flag puts a line into exactly one of the two
    // lists, so progress messages don't disturb a comparison of the errors shown to the user.
    static std::vector<std::string> VerboseLines() {
        std::vector<std::string> lines;
        for (const Sim::ReportLine& line : Sim::GetOutput().reports) {
            if (!line.withDialog)
                lines.push_back(line.text);
        }
        return lines;
    }
    // Asks libcurl for the text instead of spelling it out, so that the expectation follows the
    // wording of the library in use.
    static std::string UnknownOptionText() { return curl_easy_strerror(CURLE_UNKNOWN_OPTION); }

    static std::string serverRoot;
    static std::unique_ptr<TestHttpServer> http;
    static std::unique_ptr<TestHttpServer> https;
    static std::unique_ptr<TestHttpServer> proxy;
    std::string folder;
    DownloadLimits savedLimits;
};

std::string LibraryDownloadTest::serverRoot;
std::unique_ptr<TestHttpServer> LibraryDownloadTest::http;
std::unique_ptr<TestHttpServer> LibraryDownloadTest::https;
std::unique_ptr<TestHttpServer> LibraryDownloadTest::proxy;

TEST_F(LibraryDownloadTest, StoresTheBodyOfASuccessfulReplyAndNothingElse) {
    // For refused replies content is null and report holds the one expected dialog line; for
    // stored ones it is the other way round. The bodies "", "4" and "40" show that a very short
    // reply is still a valid file. The 302 row shows that a redirect is reported as an error and
    // not followed.
    const struct {
        const char* path;
        bool stored;
        const char* content;
        const char* report;
    } cases[] = {
        {"files/Door.gsm", true, DoorPart, nullptr},
        {"empty/Empty.gsm", true, "", nullptr},
        {"four/Four.gsm", true, "4", nullptr},
        {"forty/Forty.gsm", true, "40", nullptr},
        {"brace/Brace.gsm", false, nullptr, "Library file download error"},
        {"notfound/Missing.gsm", false, nullptr, "Library file not found (404)."},
        {"error/Error.gsm", false, nullptr, "Library file download error (HTTP status 500)."},
        {"files/Absent.gsm", false, nullptr, "Library file download error (HTTP status 404)."},
        {"redirect/Moved.gsm", false, nullptr, "Library file download error (HTTP status 302)."},
    };
    for (const auto& c : cases) {
        // Report lines pile up over the calls, so without this the exact comparison below would
        // also see those of the earlier rows.
        Sim::GetOutput().reports.clear();
        std::string url = http->Url(c.path);
        std::string name = fs::path(c.path).filename().string();
        IO::Location location;
        EXPECT_EQ(DownloadLibraryFile(url.c_str(), location), c.stored) << c.path;
        // The location is set to the target path even when the transfer fails, so a caller has to
        // go by the return value and not by a filled location.
        EXPECT_EQ(location, IO::Location((folder + "/" + name).c_str())) << c.path;
        if (c.stored) {
            EXPECT_EQ(ReadFile(folder + "/" + name), c.content) << c.path;
            EXPECT_TRUE(Reports().empty()) << c.path;
            EXPECT_EQ(VerboseLines(), (std::vector<std::string>{"Filename of library = " + name,
                                                                "Library file is successfully downloaded."}));
        } else {
            EXPECT_FALSE(fs::exists(folder + "/" + name)) << c.path;
            EXPECT_EQ(Reports(), std::vector<std::string>{c.report}) << c.path;
        }
    }
    // Nothing but the stored files: no temporary file stays behind.
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"Door.gsm", "Empty.gsm", "Forty.gsm", "Four.gsm"}));
    // Requests are logged in order, so the first one belongs to the first row. This is the check
    // that the user agent is sent.
    EXPECT_EQ(http->Requests().front(), "/files/Door.gsm\tArchiCAD - AddOn");
}

// The name alone decides: the file on disk has other content than the one on the server, yet the
// call succeeds, sets the location, leaves "older" in place and sends no request.
TEST_F(LibraryDownloadTest, AFileThatIsThereAlreadyIsNotFetched) {
    std::ofstream(folder + "/Door.gsm") << "older";
    IO::Location location;
    EXPECT_TRUE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
    EXPECT_EQ(location, IO::Location((folder + "/Door.gsm").c_str()));
    EXPECT_EQ(ReadFile(folder + "/Door.gsm"), "older");
    EXPECT_TRUE(http->Requests().empty());
    EXPECT_EQ(VerboseLines(),
              (std::vector<std::string>{"Filename of library = Door.gsm",
                                        "Library exists already on local machine, nothing to download."}));
}

TEST_F(LibraryDownloadTest, NamesThatAreNoPlainFileNameFailWithoutATransfer) {
    // The name is what follows the last slash. Refused here are the empty name, the two dot names,
    // names with a backslash, names with the control characters tab and 0x7F, and a name of 256
    // bytes.
    const struct {
        std::string url;
        std::string report;
    } cases[] = {
        {http->Url(""), "Library file name is not valid: ''"},
        {http->Url("files/."), "Library file name is not valid: '.'"},
        {http->Url("files/.."), "Library file name is not valid: '..'"},
        {http->Url("files/..\\..\\evil.gsm"), "Library file name is not valid: '..\\..\\evil.gsm'"},
        {http->Url("files/a\tb.gsm"), "Library file name is not valid: 'a\tb.gsm'"},
        {http->Url("files/a\x7f.gsm"), "Library file name is not valid: 'a\x7f.gsm'"},
        {http->Url("files/" + std::string(256, 'n')),
         "Library file name is not valid: '" + std::string(256, 'n') + "'"},
    };
    for (const auto& c : cases) {
        Sim::GetOutput().reports.clear();
        IO::Location location((folder + "/untouched").c_str());
        EXPECT_FALSE(DownloadLibraryFile(c.url.c_str(), location)) << c.url;
        // Unlike a failed transfer, a refused name leaves the caller's location as it was.
        EXPECT_EQ(location, IO::Location((folder + "/untouched").c_str())) << c.url;
        // The expected text is cut to 511 characters. The longest one here has 33 characters
        // before the name, 256 in it and a closing quote, 290 together, so no row is actually
        // shortened.
        EXPECT_EQ(Reports(), std::vector<std::string>{c.report.substr(0, 511)}) << c.url;
    }
    // A name of the longest length a file system takes is still a name.
    IO::Location location;
    // 255 bytes pass the name check, so this call reaches the server and fails there with 404. It
    // is the single request counted below, which also proves that none of the rows above sent one.
    EXPECT_FALSE(DownloadLibraryFile(http->Url("files/" + std::string(255, 'n')).c_str(), location));
    EXPECT_EQ(Reports().back(), "Library file download error (HTTP status 404).");
    EXPECT_EQ(http->Requests().size(), 1u);
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(LibraryDownloadTest, UrlsWithoutASlashOrWithAnIllegalNameFailSilently) {
    IO::Location location((folder + "/untouched").c_str());
    EXPECT_FALSE(DownloadLibraryFile("----", location));
    EXPECT_EQ(location, IO::Location((folder + "/untouched").c_str()));
    // A query stays part of the name, which the target system can't hold.
    EXPECT_FALSE(DownloadLibraryFile(http->Url("files/Door.gsm?v=2").c_str(), location));
    // Here the location is already filled in when the call fails, while the URL without a slash
    // above leaves it untouched. Neither case shows a report.
    EXPECT_EQ(location, IO::Location((folder + "/Door.gsm?v=2").c_str()));
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(http->Requests().empty());
}

// An empty folder path stops the call before the transfer, so the server sees no request.
TEST_F(LibraryDownloadTest, WithoutADownloadFolderNothingIsFetched) {
    AddOnGlobals().downloadFolderPath.clear();
    IO::Location location;
    EXPECT_FALSE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
    EXPECT_TRUE(http->Requests().empty());
}

TEST_F(LibraryDownloadTest, RefusesOtherSchemesAndUnverifiedTlsPeers) {
    TestHttpServer& tls = Server(https, TestHttpServer::Kind::Https);
    // The file URL names a file that exists and is readable, so its failure can't be explained by
    // a missing file and must come from the refused scheme.
    std::string secret = serverRoot + "/www/files/Door.gsm";
    const std::string urls[] = {"file://" + secret, "ftp://127.0.0.1:1/Door.gsm",
                                "dict://127.0.0.1:1/Door.gsm", tls.Url("files/Door.gsm")};
    for (const std::string& url : urls) {
        Sim::GetOutput().reports.clear();
        IO::Location location;
        EXPECT_FALSE(DownloadLibraryFile(url.c_str(), location)) << url;
        ASSERT_EQ(Reports().size(), 1u) << url;
        EXPECT_FALSE(Reports()[0].empty()) << url;
    }
    // The reports are cleared in each round, so what is left here belongs to the last URL. The TLS
    // address therefore has to stay at the end of the list.
    EXPECT_NE(Reports()[0].find("certificate"), std::string::npos) << Reports()[0];
    // The certificate is rejected during the handshake, before an HTTP request is sent, so the
    // server has nothing to log.
    EXPECT_TRUE(tls.Requests().empty());
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(LibraryDownloadTest, BoundsEndStalledAndEndlessTransfers) {
    const struct {
        const char* path;
        size_t maxBody;
        std::string report;
    } cases[] = {
        {"drip/Slow.gsm", 1u << 20, "Operation too slow"},
        {"endless/Endless.gsm", 1u << 20, "Library file is larger than 1048576 bytes."},
        // The announced length is over the bound already.
        {"drip/Announced.gsm", 1000, "Library file is larger than 1000 bytes."},
    };
    for (const auto& c : cases) {
        Sim::GetOutput().reports.clear();
        // Set for each row, as the last one needs a much smaller bound than the 1u << 20 = 1048576
        // bytes of the others. TearDown restores the former value.
        DownloadBounds().maxBodyBytes = c.maxBody;
        IO::Location location;
        EXPECT_FALSE(DownloadLibraryFile(http->Url(c.path).c_str(), location)) << c.path;
        ASSERT_EQ(Reports().size(), 1u) << c.path;
        // rfind with position 0 matches at the start only, so this is a prefix test. The rest of a
        // libcurl message can hold measured figures that differ from run to run.
        EXPECT_EQ(Reports()[0].rfind(c.report, 0), 0u) << Reports()[0];
    }
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(LibraryDownloadTest, ReportsAConnectionThatFails) {
    int port = 0;
    {
        // A port that was just free and is closed again.
        TestHttpServer gone(TestHttpServer::Kind::Http, serverRoot + "/gone");
        // The port is read while the server lives. Its destructor runs at the end of the block, so
        // the connection attempt below should find nobody listening.
        port = gone.Port();
    }
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/files/Door.gsm";
    IO::Location location;
    EXPECT_FALSE(DownloadLibraryFile(url.c_str(), location));
    ASSERT_EQ(Reports().size(), 1u);
    // Checks just the address, since the remaining wording comes from libcurl and the system.
    EXPECT_NE(Reports()[0].find("127.0.0.1"), std::string::npos) << Reports()[0];
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(LibraryDownloadTest, GoesThroughTheProxyOfTheUsersSetting) {
    TestHttpServer& forwarder = Server(proxy, TestHttpServer::Kind::Proxy);
    // The entry for https comes first and points to a different port, so taking the first entry
    // regardless of its scheme would make the download fail.
    Sim::GetInternetSettings().proxy =
        L"https=127.0.0.1:1;http=127.0.0.1:" + std::to_wstring(forwarder.Port());
    Sim::GetInternetSettings().proxyBypass = L"<local>";
    IO::Location location;
    EXPECT_TRUE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
    EXPECT_EQ(ReadFile(folder + "/Door.gsm"), DoorPart);
    // A client asks a proxy for the full URL, but the origin server for the path alone. Finding
    // one form in each log proves that the request went through the proxy and was passed on.
    EXPECT_EQ(Targets(forwarder), std::vector<std::string>{http->Url("files/Door.gsm")});
    EXPECT_EQ(Targets(*http), std::vector<std::string>{"/files/Door.gsm"});
}

TEST_F(LibraryDownloadTest, ProxyRuleTakesTheFirstEntryForHttp) {
    // 1023 characters is the longest entry accepted. With one more the result is empty and not a
    // shortened name, which would point to a different host.
    const std::wstring longest(1023, L'p');
    const struct {
        std::optional<std::wstring> list;
        std::string proxy;
    } cases[] = {
        {L"http=proxy1:80;https=proxy2:443", "proxy1:80"},
        {L"proxy1:80", "proxy1:80"},
        {L"http=http://proxy3:81", "proxy3:81"},
        {L"https=proxy2:443", ""},
        {L"HTTP=proxy1:80", ""},
        {L"socks=proxy4:99", ""},
        {L" \t\r\nhttps=p2:443 ;; http=p5:5", "p5:5"},
        {L"https://proxy6:1 proxy7:2", "proxy7:2"},
        {L"http=https://p8:1;http=p9:2", "p9:2"},
        {L"ftp=a=b http=x=y", "x=y"},
        {L"", ""},
        {std::nullopt, ""},
        {longest, std::string(1023, 'p')},
        {longest + L"p", ""},
        {L"pr\u4e00xy:1", ""},
    };
    Sim::InternetSettings& settings = Sim::GetInternetSettings();
    // Automatic detection and a configuration URL are switched on for the whole table to show that
    // they don't change the result, which depends on the list alone. They also give the lookup
    // more strings to free.
    settings.autoDetect = true;
    settings.autoConfigUrl = L"http://wpad/wpad.dat";
    settings.proxyBypass = L"<local>";
    for (const auto& c : cases) {
        settings.proxy = c.list;
        EXPECT_EQ(GetProxyText(), c.proxy)
            << (c.list ? std::string(c.list->begin(), c.list->end()) : "absent");
        EXPECT_EQ(settings.outstandingGlobals, 0);
    }
    settings.proxy = L"proxy1:80";
    // A valid list is set first, so the empty result can only come from the failed call.
    Sim::FailNext("WinHttpGetIEProxyConfigForCurrentUser", 1);
    EXPECT_EQ(GetProxyText(), "");
}

TEST_F(LibraryDownloadTest, InitialisationAndOptionFailures) {
    // A fault in the error buffer or the user agent is reported, but the file is still fetched. A
    // fault in the other options listed stops the download before a request is sent, because those
    // set the target, the receiver, the proxy, the allowed protocols or the bounds. A failed
    // curl_easy_init ends the call without a report.
    const struct {
        std::string fault;
        bool stored;
        std::vector<std::string> reports;
        bool transfer;
    } cases[] = {
        {"curl_global_init", false, {"Webservice init failed."}, false},
        {"curl_easy_init", false, {}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_ERRORBUFFER), true, {"Errorbuffer init failed."}, true},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_USERAGENT), true, {UnknownOptionText()}, true},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_URL), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_WRITEFUNCTION), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_WRITEDATA), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_PROXY), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_PROTOCOLS_STR), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_NOSIGNAL), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_CONNECTTIMEOUT), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_LOW_SPEED_LIMIT), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_LOW_SPEED_TIME), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_TIMEOUT_MS), false, {UnknownOptionText()}, false},
        {"curl_easy_setopt:" + std::to_string(CURLOPT_MAXFILESIZE_LARGE),
         false,
         {UnknownOptionText()},
         false},
    };
    for (const auto& c : cases) {
        Sim::GetOutput().reports.clear();
        http->ClearRequests();
        std::error_code ec;
        // A file left by an earlier row would be taken as already present, and the call would
        // succeed without touching the armed fault.
        fs::remove(folder + "/Door.gsm", ec);
        Sim::FailNext(c.fault, CURLE_UNKNOWN_OPTION);
        // libcurl is set up once, when the add-on starts.
        if (c.fault == "curl_global_init") {
            // SetUp has already initialised libcurl, so it must be ended first; otherwise the new
            // start would have no reason to call curl_global_init and meet the fault.
            EndLibraryDownloads();
            EXPECT_FALSE(StartLibraryDownloads());
        }
        IO::Location location;
        EXPECT_EQ(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location), c.stored) << c.fault;
        // Brings libcurl back after the row in which its setup failed, so that the following rows
        // start from the normal state. In the other rows it is a repeated start.
        StartLibraryDownloads();
        EXPECT_EQ(fs::exists(folder + "/Door.gsm"), c.stored) << c.fault;
        EXPECT_EQ(Reports(), c.reports) << c.fault;
        EXPECT_EQ(http->Requests().empty(), !c.transfer) << c.fault;
        // Without the user agent libcurl sends none.
        if (c.fault == "curl_easy_setopt:" + std::to_string(CURLOPT_USERAGENT)) {
            EXPECT_EQ(http->Requests(), std::vector<std::string>{"/files/Door.gsm\t"});
        }
    }
}

// libcurl's global state is the host process's: the add-on sets it up once when
// it starts and cleans it up when it is unloaded, never around a download.
TEST_F(LibraryDownloadTest, LibcurlIsSetUpOnceForTheAddOnsLife) {
    // Undoes the start made by SetUp, so that the add-on's own start is the one being counted.
    EndLibraryDownloads();
    // The counters already include calls made by the fixture, so the test compares differences and
    // not totals.
    const int initsBefore = Sim::CallCount("curl_global_init");
    const int cleanupsBefore = Sim::CallCount("curl_global_cleanup");
    StartInProcessAddOn();
    // Set again after the add-on has started, so that the downloads below go to the folder this
    // fixture checks.
    AddOnGlobals().downloadFolderPath = folder;
    EXPECT_EQ(Sim::CallCount("curl_global_init") - initsBefore, 1);
    IO::Location location;
    EXPECT_TRUE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
    EXPECT_TRUE(DownloadLibraryFile(http->Url("files/Window.gsm").c_str(), location));
    EXPECT_EQ(Sim::CallCount("curl_global_init") - initsBefore, 1);
    EXPECT_EQ(Sim::CallCount("curl_global_cleanup") - cleanupsBefore, 0);

    EXPECT_EQ(Sim::QuitArchicad(), NoError);
    EXPECT_EQ(Sim::CallCount("curl_global_cleanup") - cleanupsBefore, 1);
    Sim::GetOutput().reports.clear();
    // Uses a name that is not in the folder yet, so the call can't succeed by finding the file
    // already there. The report shows that downloads are refused once the add-on has been
    // unloaded.
    EXPECT_FALSE(DownloadLibraryFile(http->Url("files/Door2.gsm").c_str(), location));
    EXPECT_EQ(Reports(), std::vector<std::string>{"Webservice init failed."});
}

// A URL is UTF-8 from the request to the wire and to the file name: its bytes
// outside ASCII go percent-encoded, and the file keeps the URL's characters,
// also those that no 8-bit code page holds.
TEST_F(LibraryDownloadTest, UrlsStayUtf8OnTheWireAndInTheFileName) {
    // The escapes spell the UTF-8 bytes of three letters: C3 BC, C5 81 and C4 85. On the wire the
    // first pair becomes %C3%BC, and in the folder the name has to come back byte for byte.
    const std::string name = "T\xC3\xBCr-\xC5\x81\xC4\x85ka.gsm";
    const std::string served = serverRoot + "/www/files/" + name;
    std::ofstream(served) << DoorPart;
    const std::string url = http->Url("files/" + name);

    GS::Array<GS::UniString> urls;
    urls.Push(GS::UniString(url.c_str(), CC_UTF8));
    EXPECT_TRUE(DownloadAndLoadLibraries(urls));
    EXPECT_EQ(Targets(*http), std::vector<std::string>{"/files/T%C3%BCr-%C5%81%C4%85ka.gsm"});
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{name});

    // The batch update names the URL as UTF-8 text: the same file, not fetched again.
    http->ClearRequests();
    EXPECT_TRUE(DownloadAndLoadLibrary(url.c_str()));
    EXPECT_TRUE(http->Requests().empty());
    // With the local copy gone, the same call has to fetch again, which checks the encoding on the
    // wire for the plain text form of the URL as well.
    fs::remove(folder + "/" + name);
    EXPECT_TRUE(DownloadAndLoadLibrary(url.c_str()));
    EXPECT_EQ(Targets(*http), std::vector<std::string>{"/files/T%C3%BCr-%C5%81%C4%85ka.gsm"});
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{name});

    Sim::GetOutput().reports.clear();
    IO::Location location;
    // A single byte FC followed by "r" is a Latin-1 letter but no UTF-8 sequence, so the URL is
    // refused before a name is taken from it.
    EXPECT_FALSE(DownloadLibraryFile(http->Url("files/T\xFCr.gsm").c_str(), location));
    EXPECT_EQ(Reports(),
              std::vector<std::string>{"Library file name is not valid: the URL is no UTF-8 text."});
    // The server root is shared by the suite, so the extra file is taken away again.
    fs::remove(served);
}

// The downloads of one request share one deadline, the bound of one transfer:
// a request naming many slow files holds ARCHICAD no longer than one would.
TEST_F(LibraryDownloadTest, TheDownloadsOfOneRequestShareOneDeadline) {
    // The speed bound is relaxed to 1 byte per second over 10 seconds, so that the slow files
    // can't trip it and the total time of 3 seconds is what ends the transfer.
    DownloadBounds().lowSpeedBytesPerSecond = 1;
    DownloadBounds().lowSpeedSeconds = 10;
    DownloadBounds().totalTimeoutSeconds = 3;
    GS::Array<GS::UniString> urls;
    for (const char* file : {"paced/First.gsm", "paced/Second.gsm", "files/Door.gsm"})
        urls.Push(GS::UniString(http->Url(file).c_str(), CC_UTF8));
    {
        // The downloads made while this object lives share its deadline. The first file ends after
        // about 2 s, and the second would need until about 4 s but is cut off at 3 s.
        DownloadDeadline deadline;
        // Each file alone takes some 2 s, within the bound; the second passes the shared deadline.
        EXPECT_FALSE(DownloadAndLoadLibraries(urls));
        // A file completed before the deadline stays in the folder although the request as a whole
        // failed. The third URL is not tried.
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"First.gsm"});
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_EQ(Reports()[0].rfind("Operation timed out", 0), 0u) << Reports()[0];

        // Once the deadline has passed, what is left fails at once, with the same report.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Sim::GetOutput().reports.clear();
        http->ClearRequests();
        IO::Location location;
        EXPECT_FALSE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
        // This is the general text of the error code, without the figures libcurl adds for a
        // transfer that was running. The empty request log confirms that the server was not
        // contacted.
        EXPECT_EQ(Reports(), std::vector<std::string>{curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)});
        EXPECT_TRUE(http->Requests().empty());
    }
    // The next request has a deadline of its own.
    DownloadDeadline next;
    // The earlier deadline object was destroyed at the end of the block, so the new one alone
    // governs this call and the same URL now succeeds.
    IO::Location location;
    EXPECT_TRUE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location));
}

TEST_F(LibraryDownloadTest, AFileThatCannotBeWrittenLeavesNothing) {
    // The three calls stand for opening, writing and the final rename. A failure at each stage
    // gives the same report, which names the final path, and leaves neither the target nor a
    // partly written file behind.
    for (const char* call : {"IO::File::Open", "IO::File::WriteBin", "IO::FileSystem::Rename"}) {
        Sim::GetOutput().reports.clear();
        Sim::FailNext(call, IO::ErrIO);
        IO::Location location;
        EXPECT_FALSE(DownloadLibraryFile(http->Url("files/Door.gsm").c_str(), location)) << call;
        EXPECT_EQ(Reports(),
                  std::vector<std::string>{"Library file cannot be written: '" + folder + "/Door.gsm'"})
            << call;
        EXPECT_TRUE(FolderEntries(folder).empty()) << call;
    }
}

// libcurl treats a return value other than size times count as an error and ends the transfer, so
// returning 0 for a block that has bytes is how the callback stops a download. A missing body is
// answered the same way.
TEST_F(LibraryDownloadTest, CurlWriteCallbackAppendsUpToTheBound) {
    char data[] = "abcdef";
    EXPECT_EQ(CurlWriteCallback(data, 1, 3, nullptr), 0u);
    DownloadBody body;
    // With a limit of 8 the two blocks of 3 bytes fit, making 6. A third would make 9, so it is
    // refused as a whole: the flag is set and the size stays 6 instead of being filled up to 8.
    body.limit = 8;
    EXPECT_EQ(CurlWriteCallback(data, 1, 3, &body), 3u);
    // Size and count are swapped against the call before, so the result must come from their
    // product and not from the count alone.
    EXPECT_EQ(CurlWriteCallback(data + 3, 3, 1, &body), 3u);
    EXPECT_EQ(std::string(body.bytes.begin(), body.bytes.end()), "abcdef");
    EXPECT_EQ(CurlWriteCallback(data, 1, 3, &body), 0u);
    EXPECT_TRUE(body.tooLarge);
    EXPECT_EQ(body.bytes.size(), 6u);
    DownloadBody open;
    // SIZE_MAX / 2 times 3 doesn't fit in size_t and would wrap around. The callback has to notice
    // this before it copies, because the buffer holds just a few bytes.
    EXPECT_EQ(CurlWriteCallback(data, SIZE_MAX / 2, 3, &open), 0u);
    // For an empty block 0 equals the size offered, so here it means success and not a stop.
    EXPECT_EQ(CurlWriteCallback(data, 2, 0, &open), 0u);
    EXPECT_TRUE(open.bytes.empty());
}

TEST_F(LibraryDownloadTest, DownloadAndLoadLibraryAddsTheFolderOnceThenReloads) {
    EXPECT_TRUE(DownloadAndLoadLibrary(http->Url("files/Door.gsm").c_str()));
    // Held by reference, so the later checks see the list as it is after each call and not a copy
    // from this point.
    const Sim::Libraries& libraries = Sim::GetLibraries();
    ASSERT_EQ(libraries.libraries.size(), 1u);
    EXPECT_EQ(libraries.libraries[0].location, IO::Location(folder.c_str()));
    ASSERT_EQ(libraries.parts.size(), 1u);
    EXPECT_EQ(libraries.parts[0].name, u"Door Panel 90");
    EXPECT_EQ(VerboseLines().back(),
              "Library was not loaded before, it is successfully loaded into ArchiCAD now.");

    EXPECT_TRUE(DownloadAndLoadLibrary(http->Url("files/Window.gsm").c_str()));
    EXPECT_EQ(libraries.libraries.size(), 1u);
    EXPECT_EQ(libraries.parts.size(), 2u);
    EXPECT_EQ(VerboseLines().back(),
              "Library was already loaded into ArchiCAD, it is successfully refreshed now.");

    // Found in the folder, not fetched, and still refreshed.
    EXPECT_TRUE(DownloadAndLoadLibrary(http->Url("files/Door.gsm").c_str()));
    EXPECT_EQ(http->Requests().size(), 2u);
    // The first call added the folder, so only the second and third reloaded it. The third did so
    // although its file was already present.
    EXPECT_EQ(Sim::CallCount("RLIB"), 2);

    Sim::FailNext("RLIB", APIERR_GENERAL);
    EXPECT_FALSE(DownloadAndLoadLibrary(http->Url("files/Door.gsm").c_str()));
    Sim::FailNext("GLIB", APIERR_GENERAL);
    EXPECT_FALSE(DownloadAndLoadLibrary(http->Url("files/Door.gsm").c_str()));
    EXPECT_FALSE(DownloadAndLoadLibrary(http->Url("error/Door2.gsm").c_str()));
    // Five calls got as far as asking for the library list, including the one where that query
    // itself was made to fail. The last call failed in the download and didn't ask.
    EXPECT_EQ(Sim::CallCount("GLIB"), 5);
}

// Loading starts only after the whole list has been fetched. The second URL fails, so the third is
// not requested and the library list is neither read nor changed, but the first file stays in the
// folder.
TEST_F(LibraryDownloadTest, DownloadAndLoadLibrariesStopsAtTheFirstFailure) {
    GS::Array<GS::UniString> urls;
    for (const char* path : {"files/Door.gsm", "brace/Brace.gsm", "files/Window.gsm"})
        urls.Push(GS::UniString(http->Url(path).c_str()));
    EXPECT_FALSE(DownloadAndLoadLibraries(urls));
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Door.gsm"});
    EXPECT_EQ(Targets(*http), (std::vector<std::string>{"/files/Door.gsm", "/brace/Brace.gsm"}));
    EXPECT_TRUE(Sim::GetLibraries().libraries.empty());
    EXPECT_EQ(Sim::CallCount("GLIB"), 0);

    // Removes the failing URL, which has index 1. The repeated call then finds Door.gsm in place,
    // fetches Window.gsm and loads both parts.
    urls.Delete(1);
    EXPECT_TRUE(DownloadAndLoadLibraries(urls));
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"Door.gsm", "Window.gsm"}));
    EXPECT_EQ(Sim::GetLibraries().parts.size(), 2u);
}

// An empty list counts as a successful download, so the folder is added on the first call and
// reloaded on the second.
TEST_F(LibraryDownloadTest, DownloadAndLoadLibrariesWithNoUrlsStillLoadsTheFolder) {
    EXPECT_TRUE(DownloadAndLoadLibraries({}));
    ASSERT_EQ(Sim::GetLibraries().libraries.size(), 1u);
    EXPECT_EQ(Sim::GetLibraries().libraries[0].location, IO::Location(folder.c_str()));
    EXPECT_TRUE(DownloadAndLoadLibraries({}));
    EXPECT_EQ(Sim::CallCount("LLIB"), 1);
    EXPECT_EQ(Sim::CallCount("RLIB"), 1);
    Sim::FailNext("LLIB", APIERR_GENERAL);
    // While the folder is still listed, the call would take the reload path and miss the fault
    // armed for LLIB. Emptying the list forces it to add the folder again.
    Sim::GetLibraries().libraries.clear();
    EXPECT_FALSE(DownloadAndLoadLibraries({}));
}

// Kept apart from the download fixture because these checks need the simulated host but no server,
// bounds or libcurl setup.
class DownloadFolderTest : public TestSupport::HostFixture {};

TEST_F(DownloadFolderTest, CreatesTheFolderOnceAndReportsFailures) {
    StartInProcessAddOn();
    std::string expected = Sim::Host::Get().SpecialLocationPath(6) + "/Quillane";
    GS::UniString path;
    EXPECT_EQ(GetDownloadFolder(path), NoError);
    EXPECT_EQ(path.ToCStr(CC_UTF8).Str(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    GS::UniString again;
    // The second call meets a folder that already exists, which must count as success and give the
    // same path.
    EXPECT_EQ(GetDownloadFolder(again), NoError);
    EXPECT_EQ(again, path);

    // Drops what was logged while the add-on started, so that the exact comparison at the end sees
    // just the two failures below.
    ClearLog();
    Sim::FailNext("ACAPI_Resource_GetLocUStr", APIERR_GENERAL);
    EXPECT_EQ(GetDownloadFolder(again), APIERR_GENERAL);
    // Creation is tried only when the folder is missing, so it is removed to let the next fault
    // take effect. fs::remove deletes a directory only while it is empty, so nothing may be stored
    // in it before this point.
    fs::remove(expected);
    Sim::FailNext("IO::Folder::CreateFolder", APIERR_GENERAL);
    EXPECT_EQ(GetDownloadFolder(again), APIERR_GENERAL);
    std::vector<std::string> lines;
    for (const GS::UniString& line : CommandLog())
        lines.push_back(line.ToCStr(CC_Default).Str());
    EXPECT_EQ(lines, (std::vector<std::string>{"Error: ACAPI_Resource_GetLocUStr",
                                               "Error: CreateFolder: #APIERR_GENERAL"}));
}

} // namespace
