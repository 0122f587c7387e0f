// COM basics and the MSXML 6 DOM, as far as the add-on reads its XML settings.
#ifndef WIN_MSXML6_H
#define WIN_MSXML6_H

#include "Windows.h"

using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using VARIANT_BOOL = short;
using VARTYPE = unsigned short;
using CLSID = GUID;
using IID = GUID;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE { VT_EMPTY = 0, VT_NULL = 1, VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11 };

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1, wReserved2, wReserved3;
    union {
        LONG lVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
    };
};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
void VariantInit(VARIANT* variant);
HRESULT VariantClear(VARIANT* variant);

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IXMLDOMNamedNodeMap;

struct IXMLDOMNode : IUnknown {
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    // Text of an attribute or text node as a VT_BSTR; VT_NULL for an element.
    virtual HRESULT get_nodeValue(VARIANT* value) = 0;
    // The attributes of an element; none for other nodes.
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;

protected:
    ~IXMLDOMNode() = default;
};

struct IXMLDOMNamedNodeMap : IUnknown {
    virtual HRESULT get_length(long* length) = 0;
    // S_FALSE and no node when the name is not there.
    virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) = 0;

protected:
    ~IXMLDOMNamedNodeMap() = default;
};

struct IXMLDOMNodeList : IUnknown {
    virtual HRESULT get_length(long* length) = 0;
    virtual HRESULT get_item(long index, IXMLDOMNode** item) = 0;

protected:
    ~IXMLDOMNodeList() = default;
};

struct IXMLDOMDocument2 : IXMLDOMNode {
    virtual HRESULT put_async(VARIANT_BOOL isAsync) = 0;
    virtual HRESULT put_validateOnParse(VARIANT_BOOL validate) = 0;
    virtual HRESULT put_resolveExternals(VARIANT_BOOL resolve) = 0;
    // S_FALSE and *isSuccessful false when the file is missing or not well-formed.
    virtual HRESULT load(VARIANT source, VARIANT_BOOL* isSuccessful) = 0;
    virtual HRESULT selectNodes(BSTR query, IXMLDOMNodeList** nodes) = 0;

protected:
    ~IXMLDOMDocument2() = default;
};

extern const CLSID CLSID_DOMDocument60;
extern const IID IID_IUnknown;
extern const IID IID_IXMLDOMDocument2;

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

#endif
