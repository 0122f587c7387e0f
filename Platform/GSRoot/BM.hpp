// The host's memory manager: handles and pointers that API records carry.
// It counts what is outstanding so that tests can prove every path releases.
#ifndef GSBM_HPP
#define GSBM_HPP

#include "GSRoot.hpp"

constexpr GSFlags ALLOCATE_CLEAR = 0x1;

GSHandle BMAllocateHandle(Int32 size, GSFlags flags, Int32 reserved);
GSHandle BMReallocHandle(GSHandle handle, Int32 newSize, GSFlags flags, Int32 reserved);
void BMKillHandle(GSHandle* handle);
Int32 BMGetHandleSize(GSConstPtr const* handle);
GSPtr BMAllocatePtr(Int32 size, GSFlags flags, Int32 reserved);
void BMKillPtr(GSPtr* ptr);
Int32 BMGetPtrSize(GSConstPtr ptr);
// Error of the last failed allocation.
GSErrCode BMError();

namespace BM {
// Handles and pointers given out and not yet released.
Int64 OutstandingHandles();
Int64 OutstandingPtrs();
} // namespace BM

#endif
