/*
 * Hands out the proxy settings as strings the caller owns. Each present text is copied into a
 * tagged block, and GlobalFree checks the tag and takes the block back; outstandingGlobals counts
 * those still out.
 */
#include "WinHttp.h"
#include "../Sim/SimFaults.hpp"
#include "../Sim/SimWinHttp.hpp"

#include <cstring>
#include <new>

namespace Sim {

namespace {

// Global blocks carry a tag, so that freeing anything else is caught.
constexpr unsigned GlobalTag = 0x474C4F42;

struct GlobalBlock {
    unsigned tag;
    size_t size;
};

// An absent text gives nullptr, an empty one a block with just the terminator. The caller gets the
// address after the header: "ab" takes three wchar_t there.
LPWSTR GlobalCopy(const std::optional<std::wstring>& text) {
    if (!text)
        return nullptr;
    size_t bytes = (text->size() + 1) * sizeof(wchar_t);
    auto* block = static_cast<GlobalBlock*>(::operator new(sizeof(GlobalBlock) + bytes));
    block->tag = GlobalTag;
    block->size = bytes;
    auto* chars = reinterpret_cast<wchar_t*>(block + 1);
    std::memcpy(chars, text->c_str(), bytes);
    ++GetInternetSettings().outstandingGlobals;
    return chars;
}

} // namespace

} // namespace Sim

BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* proxyConfig) {
    // On failure the caller's structure is left untouched.
    if (Sim::CheckFault("WinHttpGetIEProxyConfigForCurrentUser"))
        return 0;
    if (proxyConfig == nullptr)
        return 0;
    const Sim::InternetSettings& settings = Sim::GetInternetSettings();
    proxyConfig->fAutoDetect = settings.autoDetect ? 1 : 0;
    proxyConfig->lpszAutoConfigUrl = Sim::GlobalCopy(settings.autoConfigUrl);
    proxyConfig->lpszProxy = Sim::GlobalCopy(settings.proxy);
    proxyConfig->lpszProxyBypass = Sim::GlobalCopy(settings.proxyBypass);
    return 1;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    if (memory == nullptr)
        return nullptr;
    auto* block = reinterpret_cast<Sim::GlobalBlock*>(static_cast<char*>(memory) - sizeof(Sim::GlobalBlock));
    // Giving the pointer back signals failure, as on Windows; the count then stays as it is.
    if (block->tag != Sim::GlobalTag)
        return memory;
    block->tag = 0;
    ::operator delete(block);
    --Sim::GetInternetSettings().outstandingGlobals;
    return nullptr;
}
