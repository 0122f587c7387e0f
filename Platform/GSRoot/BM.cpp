/*
 * Hands out two kinds of memory on top of malloc: handles, which are pointers to a data pointer,
 * and plain pointers. Both keep their size in a small record of their own, found again from the
 * address the caller holds, so a block must be released by the kill function of its own kind.
 * Allocating calls reset the shared error code, ask the fault simulation whether to fail, and
 * raise the count of their kind on success. The kill functions lower that count and null the
 * caller's variable, so a second call on the same variable does nothing.
 */
#include "BM.hpp"
#include "../Sim/SimFaults.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A handle is the address of the data field. That field must stay first, because the code casts
// the handle straight back to its block.
struct HandleBlock {
    char* data;
    Int32 size;
};

// The padding makes the header 16 bytes long, so the caller's data starts 16 bytes into the raw
// block.
struct PtrHeader {
    Int32 size;
    Int32 pad[3];
};

Int64 gHandles = 0;
Int64 gPtrs = 0;
GSErrCode gLastError = NoError;

char* AllocBytes(Int32 size, GSFlags flags) {
    // A size of 0 still asks for one byte, since malloc(0) may return null and would then look
    // like full memory.
    char* data = static_cast<char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (data != nullptr && (flags & ALLOCATE_CLEAR) != 0)
        std::memset(data, 0, size > 0 ? static_cast<size_t>(size) : 1);
    return data;
}

} // namespace

GSHandle BMAllocateHandle(Int32 size, GSFlags flags, Int32) {
    gLastError = NoError;
    if (GSErrCode err = Sim::CheckFault("BMAllocateHandle")) {
        gLastError = err;
        return nullptr;
    }
    if (size < 0) {
        gLastError = ErrParam;
        return nullptr;
    }
    auto* block = new (std::nothrow) HandleBlock{AllocBytes(size, flags), size};
    if (block == nullptr || block->data == nullptr) {
        delete block;
        gLastError = ErrMemoryFull;
        return nullptr;
    }
    ++gHandles;
    return &block->data;
}

GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, GSFlags flags, Int32) {
    gLastError = NoError;
    if (handle == nullptr || newSize < 0) {
        gLastError = ErrParam;
        return nullptr;
    }
    if (GSErrCode err = Sim::CheckFault("BMReallocHandle")) {
        gLastError = err;
        return nullptr;
    }
    auto* block = reinterpret_cast<HandleBlock*>(handle);
    char* data =
        static_cast<char*>(std::realloc(block->data, newSize > 0 ? static_cast<size_t>(newSize) : 1));
    // A failed realloc leaves the old data in place, so the block is not touched and the caller's
    // handle stays valid.
    if (data == nullptr) {
        gLastError = ErrMemoryFull;
        return nullptr;
    }
    // Just the added part is cleared: growing from 10 to 16 bytes zeroes bytes 10 to 15. This has
    // to run before block->size takes the new value.
    if ((flags & ALLOCATE_CLEAR) != 0 && newSize > block->size)
        std::memset(data + block->size, 0, static_cast<size_t>(newSize - block->size));
    // The data may have moved while the handle itself stays the same, so a caller must read
    // *handle again after resizing.
    block->data = data;
    block->size = newSize;
    return handle;
}

void BMKillHandle(GSHandle* handle) {
    if (handle == nullptr || *handle == nullptr)
        return;
    auto* block = reinterpret_cast<HandleBlock*>(*handle);
    std::free(block->data);
    delete block;
    --gHandles;
    *handle = nullptr;
}

Int32 BMGetHandleSize(GSConstPtr const* handle) {
    if (handle == nullptr)
        return 0;
    return reinterpret_cast<const HandleBlock*>(handle)->size;
}

GSPtr BMAllocatePtr(Int32 size, GSFlags flags, Int32) {
    gLastError = NoError;
    if (GSErrCode err = Sim::CheckFault("BMAllocatePtr")) {
        gLastError = err;
        return nullptr;
    }
    if (size < 0) {
        gLastError = ErrParam;
        return nullptr;
    }
    char* raw = AllocBytes(size + static_cast<Int32>(sizeof(PtrHeader)), flags);
    if (raw == nullptr) {
        gLastError = ErrMemoryFull;
        return nullptr;
    }
    // The size is written after AllocBytes, because ALLOCATE_CLEAR zeroes the header along with
    // the data.
    reinterpret_cast<PtrHeader*>(raw)->size = size;
    ++gPtrs;
    return raw + sizeof(PtrHeader);
}

void BMKillPtr(GSPtr* ptr) {
    if (ptr == nullptr || *ptr == nullptr)
        return;
    std::free(*ptr - sizeof(PtrHeader));
    --gPtrs;
    *ptr = nullptr;
}

Int32 BMGetPtrSize(GSConstPtr ptr) {
    if (ptr == nullptr)
        return 0;
    return reinterpret_cast<const PtrHeader*>(ptr - sizeof(PtrHeader))->size;
}

GSErrCode BMError() {
    return gLastError;
}

namespace BM {
Int64 OutstandingHandles() {
    return gHandles;
}
Int64 OutstandingPtrs() {
    return gPtrs;
}
} // namespace BM
