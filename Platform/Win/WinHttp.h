// WinHTTP's view of the current user's Internet Explorer proxy setting.
#ifndef WIN_WINHTTP_H
#define WIN_WINHTTP_H

#include "Windows.h"

using LPWSTR = wchar_t*;
using HGLOBAL = void*;

struct WINHTTP_CURRENT_USER_IE_PROXY_CONFIG {
    BOOL fAutoDetect;
    LPWSTR lpszAutoConfigUrl;
    LPWSTR lpszProxy;
    LPWSTR lpszProxyBypass;
};

// The strings of the setting are the caller's, released with GlobalFree.
BOOL WinHttpGetIEProxyConfigForCurrentUser(WINHTTP_CURRENT_USER_IE_PROXY_CONFIG* proxyConfig);
// Releases global memory; gives back nullptr on success, as Windows does.
HGLOBAL GlobalFree(HGLOBAL memory);

#endif
