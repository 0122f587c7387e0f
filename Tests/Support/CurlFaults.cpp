// Lets a test make libcurl's initialisation or one option fail. These
// definitions stand before libcurl's in the test program and hand every call
// on to the real library unless a fault is injected: "curl_global_init",
// "curl_easy_init", or "curl_easy_setopt:<option number>" (the injected code is
// given back as the CURLcode). "curl_global_cleanup" is only counted.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "SimFaults.hpp"

#include <cstdarg>
#include <dlfcn.h>
#include <string>

namespace {

template <class F> F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    if (GSErrCode err = Sim::CheckFault("curl_global_init"))
        return static_cast<CURLcode>(err);
    static auto real = Real<CURLcode (*)(long)>("curl_global_init");
    return real(flags);
}

// Counted, so a test can tell when the add-on tears libcurl's global state down.
void curl_global_cleanup(void) {
    Sim::CheckFault("curl_global_cleanup");
    static auto real = Real<void (*)(void)>("curl_global_cleanup");
    real();
}

CURL* curl_easy_init(void) {
    if (Sim::CheckFault("curl_easy_init"))
        return nullptr;
    static auto real = Real<CURL* (*)(void)>("curl_easy_init");
    return real();
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    va_list args;
    va_start(args, option);
    long number = 0;
    void* pointer = nullptr;
    curl_off_t offset = 0;
    const bool isLong = option < CURLOPTTYPE_OBJECTPOINT;
    const bool isOffset = option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB;
    if (isLong)
        number = va_arg(args, long);
    else if (isOffset)
        offset = va_arg(args, curl_off_t);
    else
        pointer = va_arg(args, void*);
    va_end(args);

    if (GSErrCode err =
            Sim::CheckFault(("curl_easy_setopt:" + std::to_string(static_cast<int>(option))).c_str()))
        return static_cast<CURLcode>(err);
    static auto realLong = Real<CURLcode (*)(CURL*, CURLoption, long)>("curl_easy_setopt");
    static auto realPointer = Real<CURLcode (*)(CURL*, CURLoption, void*)>("curl_easy_setopt");
    static auto realOffset = Real<CURLcode (*)(CURL*, CURLoption, curl_off_t)>("curl_easy_setopt");
    if (isLong)
        return realLong(curl, option, number);
    if (isOffset)
        return realOffset(curl, option, offset);
    return realPointer(curl, option, pointer);
}
}
