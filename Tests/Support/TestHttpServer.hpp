// A real web server on the loopback address for the download tests: the
// script beside this file, run as a child process.
#ifndef TESTHTTPSERVER_HPP
#define TESTHTTPSERVER_HPP

#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

class TestHttpServer {
public:
    enum class Kind { Http, Https, Proxy };

    // Serves the files of `docroot` (created when missing).
    TestHttpServer(Kind kind, const std::string& docroot);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool IsRunning() const { return port != 0; }
    int Port() const { return port; }
    // "http://127.0.0.1:<port>/<path>" (https for the TLS server).
    std::string Url(const std::string& path) const;
    // The request targets received so far, in order.
    std::vector<std::string> Requests() const;
    void ClearRequests() const;

private:
    Kind kind;
    std::string logPath;
    pid_t child = -1;
    int input = -1;
    int port = 0;
};

} // namespace TestSupport

#endif
