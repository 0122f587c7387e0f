// Every transfer of a fuzz run goes to a loopback port nothing listens on,
// whatever host, port or proxy the URL and the add-on name: these definitions
// stand before libcurl's in the fuzz program, add the redirection and hand the
// transfer on to the real library, which is refused at once.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A socket bound but never listening: the kernel refuses connections to its
// port, and no other program can take the port while the run lasts.
int ClosedLoopbackPort() {
    static const int port = [] {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::fprintf(stderr, "LoopbackDownloads: no loopback port\n");
            std::abort();
        }
        return static_cast<int>(ntohs(address.sin_port));
    }();
    return port;
}

curl_slist* ConnectToLoopback() {
    static curl_slist* const list =
        curl_slist_append(nullptr, ("::127.0.0.1:" + std::to_string(ClosedLoopbackPort())).c_str());
    return list;
}

} // namespace

extern "C" CURLcode curl_easy_perform(CURL* curl) {
    // Any host and port connect to the closed port; no proxy, from the add-on
    // or the environment, is used, so no name is ever resolved.
    if (curl_easy_setopt(curl, CURLOPT_CONNECT_TO, ConnectToLoopback()) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_PROXY, "") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK)
        return CURLE_COULDNT_CONNECT;
    static auto real = reinterpret_cast<CURLcode (*)(CURL*)>(dlsym(RTLD_NEXT, "curl_easy_perform"));
    return real(curl);
}
