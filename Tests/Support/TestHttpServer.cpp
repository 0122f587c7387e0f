/*
 * Runs a Python web server as a child process for as long as the object lives. The constructor
 * forks with two pipes: the child reads its input from one and prints its port on the other, and
 * the parent waits for that line. When a step fails the port stays 0, which callers see through
 * IsRunning. Requests and ClearRequests work on the log file alone and don't talk to the child.
 */
#include "TestHttpServer.hpp"

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TestSupport {

TestHttpServer::TestHttpServer(Kind kind, const std::string& docroot) : kind(kind) {
    std::error_code ec;
    fs::create_directories(docroot, ec);
    logPath = docroot + (kind == Kind::Proxy   ? "/../proxy-requests.log"
                         : kind == Kind::Https ? "/../tls-requests.log"
                                               : "/../requests.log");
    std::string script = std::string(QUILLANE_SOURCE_DIR) + "/Tests/Support/http_server.py";
    int toChild[2];
    int fromChild[2];
    // Close-on-exec, so that no other server inherits this one's input and keeps it alive.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return;
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    child = fork();
    if (child == 0) {
        // The duplicates on the standard descriptors don't carry close-on-exec, so these two ends
        // survive execvp while the originals go.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        std::vector<const char*> args = {"python3",       script.c_str(), "--docroot",
                                         docroot.c_str(), "--log",        logPath.c_str()};
        if (kind == Kind::Proxy)
            args.push_back("--proxy");
        if (kind == Kind::Https)
            args.push_back("--tls");
        args.push_back(nullptr);
        execvp("python3", const_cast<char* const*>(args.data()));
        // Reached when python3 can't be started; _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
    close(toChild[0]);
    // Without this the parent would hold a write end itself, and fgets would wait forever for a
    // child that died silently.
    close(fromChild[1]);
    input = toChild[1];
    if (child < 0) {
        close(fromChild[0]);
        return;
    }
    FILE* output = fdopen(fromChild[0], "r");
    if (output == nullptr) {
        close(fromChild[0]);
        return;
    }
    char line[64] = {0};
    if (std::fgets(line, sizeof(line), output) != nullptr)
        std::sscanf(line, "PORT %d", &port);
    std::fclose(output);
}

TestHttpServer::~TestHttpServer() {
    if (input >= 0)
        close(input);
    if (child > 0) {
        kill(child, SIGTERM);
        int status = 0;
        // Waiting reaps the child, so it doesn't stay a zombie.
        waitpid(child, &status, 0);
    }
}

std::string TestHttpServer::Url(const std::string& path) const {
    return std::string(kind == Kind::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port) +
           "/" + path;
}

std::vector<std::string> TestHttpServer::Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(logPath);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void TestHttpServer::ClearRequests() const {
    std::error_code ec;
    fs::remove(logPath, ec);
}

} // namespace TestSupport
