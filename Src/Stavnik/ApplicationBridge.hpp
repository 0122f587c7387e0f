// The channel to the browser host: WM_COPYDATA messages to the palette window,
// each request answered before the window procedure returns.
#ifndef APPLICATIONBRIDGE_HPP
#define APPLICATIONBRIDGE_HPP

#include "Json/JsonText.hpp"
#include "Windows.h"

#include <string>

// Larger payloads are dropped unread; a model document stays far below it.
constexpr DWORD MaxBridgePayloadSize = 256u * 1024u * 1024u;

// Subclasses the palette's window so that its procedure answers the bridge.
void AttachBridge(HWND paletteWindow);

LRESULT CALLBACK BridgeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The reply envelope of a request's Id and response text.
JsonText ResponseEnvelope(const std::string& id, const std::string& response);

#endif
