// Values held as rows of cells (GDL array values, polygon lists) compared
// cell by cell, with the caller's sameness of two cells.
#ifndef SAMEROWS_HPP
#define SAMEROWS_HPP

#include "Array.hpp"

namespace Bim {

// Each row of `current` against the row of `incoming` at its place, the row's
// length included; whether the two hold as many rows is the caller's to check.
template <class Cell, class SameCell>
bool IsSameRows(const GS::Array<GS::Array<Cell>>& current, const GS::Array<GS::Array<Cell>>& incoming,
                SameCell sameCell) {
    for (UIndex row = 0; row < current.GetSize(); ++row) {
        if (current[row].GetSize() != incoming[row].GetSize())
            return false;
        for (UIndex cell = 0; cell < current[row].GetSize(); ++cell) {
            if (!sameCell(current[row][cell], incoming[row][cell]))
                return false;
        }
    }
    return true;
}

} // namespace Bim

#endif
