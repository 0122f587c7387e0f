// Owns a handle of the host's memory manager and releases it on every path.
#ifndef MEMORYHANDLE_HPP
#define MEMORYHANDLE_HPP

#include "BM.hpp"

class HandleHolder {
public:
    explicit HandleHolder(GSHandle handle = nullptr) : handle(handle) {}
    ~HandleHolder() { BMKillHandle(&handle); }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

    GSHandle Get() const { return handle; }
    GSHandle* Address() { return &handle; }
    Int32 Size() const { return handle == nullptr ? 0 : BMGetHandleSize(handle); }
    // Gives the handle up to the caller.
    GSHandle Release() {
        GSHandle h = handle;
        handle = nullptr;
        return h;
    }

private:
    GSHandle handle;
};

#endif
