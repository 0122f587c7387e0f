// Owns an element memo and gives its handles back to the host on every path.
#ifndef MEMOHOLDER_HPP
#define MEMOHOLDER_HPP

#include "ACAPinc.h"

class MemoHolder {
public:
    MemoHolder() : memo() {}
    ~MemoHolder() { ACAPI_DisposeElemMemoHdls(&memo); }
    MemoHolder(const MemoHolder&) = delete;
    MemoHolder& operator=(const MemoHolder&) = delete;

    API_ElementMemo& Get() { return memo; }
    API_ElementMemo* operator->() { return &memo; }

private:
    API_ElementMemo memo;
};

#endif
