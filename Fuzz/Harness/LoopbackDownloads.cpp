// The definitions here stand before libcurl's in the fuzz program, add the
// redirection and hand the transfer on to the real library.
#include "Harness/LoopbackDownloads.hpp"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A socket bound to a free loopback port; listening when `listens`.
int BoundLoopbackSocket(bool listens, int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        (listens && listen(fd, 16) != 0)) {
        std::fprintf(stderr, "LoopbackDownloads: no loopback port\n");
        std::abort();
    }
    port = static_cast<int>(ntohs(address.sin_port));
    return fd;
}

// Bound but never listening: the kernel refuses connections to its port, and
// no other program can take the port while the run lasts.
int ClosedLoopbackPort() {
    static const int port = [] {
        int found = 0;
        BoundLoopbackSocket(false, found);
        return found;
    }();
    return port;
}

std::mutex servedLock;
std::string served;
bool serving = false;

// Reads the request up to the end of its head (or until it stalls), then
// writes the response and closes: one transfer a connection.
void Answer(int client) {
    std::string head;
    char buffer[4096];
    pollfd wait = {client, POLLIN, 0};
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && poll(&wait, 1, 2000) > 0) {
        const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<size_t>(got));
    }
    std::string response;
    {
        std::lock_guard<std::mutex> guard(servedLock);
        response = served;
    }
    for (size_t sent = 0; sent < response.size();) {
        const ssize_t put = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            break;
        sent += static_cast<size_t>(put);
    }
    close(client);
}

int ServingPort() {
    static const int port = [] {
        int found = 0;
        const int fd = BoundLoopbackSocket(true, found);
        std::thread([fd] {
            for (;;) {
                const int client = accept(fd, nullptr, nullptr);
                if (client >= 0)
                    Answer(client);
            }
        }).detach();
        return found;
    }();
    return port;
}

curl_slist* ConnectTo(int port) {
    return curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(port)).c_str());
}

} // namespace

namespace FuzzSupport {

void ServeDownloads(const std::string& response) {
    ServingPort();
    std::lock_guard<std::mutex> guard(servedLock);
    served = response;
    serving = true;
}

void StopServingDownloads() {
    std::lock_guard<std::mutex> guard(servedLock);
    serving = false;
}

} // namespace FuzzSupport

extern "C" CURLcode curl_easy_perform(CURL* curl) {
    static curl_slist* const closed = ConnectTo(ClosedLoopbackPort());
    curl_slist* target = closed;
    {
        std::lock_guard<std::mutex> guard(servedLock);
        if (serving) {
            static curl_slist* const open = ConnectTo(ServingPort());
            target = open;
        }
    }
    // Any host and port connect to the loopback port; no proxy, from the
    // add-on or the environment, is used, so no name is ever resolved.
    if (curl_easy_setopt(curl, CURLOPT_CONNECT_TO, target) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_PROXY, "") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return CURLE_COULDNT_CONNECT;
    static auto real = reinterpret_cast<CURLcode (*)(CURL*)>(dlsym(RTLD_NEXT, "curl_easy_perform"));
    return real(curl);
}
