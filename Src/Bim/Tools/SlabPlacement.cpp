/*
 * Deletes elements and places composite slabs, each through a step function that makes the host
 * call and a wrapper that runs it as a named undoable command. The step functions open no undo
 * scope of their own. Placement prepares the record and the memo's geometry completely before the
 * command starts, so a failure up to then leaves the project unchanged.
 */
#include "Bim/Tools/SlabPlacement.hpp"
#include "Core/MemoHolder.hpp"
#include "Core/MemoryHandle.hpp"

#include "BM.hpp"

#include <cstring>
#include <limits>

namespace {

// The host's memory-full code.
constexpr GSErrCode MemoryFull = -108;

// The byte size must fit a signed 32-bit number, otherwise the narrowing cast would pass a wrong
// size. The memory comes back zeroed.
template <class T> bool AllocateItems(T**& handle, UInt64 count) {
    const UInt64 size = count * sizeof(T);
    if (size > static_cast<UInt64>(std::numeric_limits<Int32>::max()))
        return false;
    handle = reinterpret_cast<T**>(BMAllocateHandle(static_cast<Int32>(size), ALLOCATE_CLEAR, 0));
    return handle != nullptr;
}

} // namespace

GSErrCode DeleteElementStep(const API_Guid& guid) {
#if AC_VERSION >= 23
    GS::Array<API_Guid> guids;
    guids.Push(guid);
    return ACAPI_Element_Delete(guids);
#else
    // This branch's host call takes a handle to an array of element heads, so an array of one is
    // built with only the GUID filled in.
    HandleHolder heads(BMAllocateHandle(sizeof(API_Elem_Head), ALLOCATE_CLEAR, 0));
    if (heads.Get() == nullptr)
        return MemoryFull;
    reinterpret_cast<API_Elem_Head*>(*heads.Get())->guid = guid;
    return ACAPI_Element_Delete(reinterpret_cast<API_Elem_Head**>(heads.Get()), 1);
#endif
}

GSErrCode DeleteElementUndoable(const API_Guid& guid) {
    return ACAPI_CallUndoableCommand("Delete Element", [&guid]() { return DeleteElementStep(guid); });
}

GSErrCode PlaceSlabStep(API_Element& element, API_ElementMemo& memo) {
    return ACAPI_Element_Create(&element, &memo);
}

GSErrCode PlaceSlab(const SlabOutline& outline, API_AttributeIndex composite, const RigidMotion& motion,
                    API_Element& element) {
    std::memset(&element, 0, sizeof(element));
    // The defaults are fetched for the type in the header, so it is set first, and the composite
    // fields are overwritten only afterwards.
    element.header.typeID = API_SlabID;
    if (GSErrCode err = ACAPI_Element_GetDefaults(&element, nullptr))
        return err;
    // The composite counts only under a composite structure, whatever the tool's default is.
    element.slab.modelElemStructureType = API_CompositeStructure;
    element.slab.composite = composite;

    // For a rectangle n is 4: six coordinate slots are allocated, the corners go to 1 to 4, slot 5
    // repeats slot 1, and both the contour end and nCoords are 5.
    const UInt64 n = outline.GetSize();
    MemoHolder memo;
    // Slot 0 of the coordinates and of the contour ends is unused; the contour
    // ends with a repeat of its first point.
    if (!AllocateItems(memo->coords, n + 2) || !AllocateItems(memo->pends, 2) ||
        !AllocateItems(memo->parcs, 0))
        return MemoryFull;
    for (UInt64 i = 0; i < n; ++i)
        (*memo->coords)[i + 1] = ApplyMotion(motion, outline[static_cast<UIndex>(i)]);
    (*memo->coords)[n + 1] = (*memo->coords)[1];
    (*memo->pends)[1] = static_cast<Int32>(n + 1);
    element.slab.poly.nCoords = static_cast<Int32>(n + 1);
    element.slab.poly.nSubPolys = 1;
    element.slab.poly.nArcs = 0;
    return ACAPI_CallUndoableCommand("Place Slab",
                                     [&element, &memo]() { return PlaceSlabStep(element, memo.Get()); });
}
