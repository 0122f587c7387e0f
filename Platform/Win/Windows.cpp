#include "Windows.h"
#include "../Sim/SimDesktop.hpp"
#include "../Sim/SimFaults.hpp"
#include "../Sim/SimOutput.hpp"

void OutputDebugStringA(LPCSTR text) {
    Sim::CheckFault("OutputDebugStringA");
    Sim::GetOutput().Debug(text ? text : "");
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Sim::CheckFault("PostMessageA"))
        return 0;
    if (window == nullptr)
        return 0;
    Sim::GetDesktop().posted.push_back({window, message, wParam, lParam});
    return 1;
}
