/*
 * Loads an XML file through MSXML and copies its name and version entries into the add-on state.
 * ReadPelistoConfig brackets the work with COM start-up and shutdown, ReadEntries loads the
 * document and selects the entries, and ApplyEntry takes the two attributes of one entry through
 * AttributeText, converted to UTF-8. The holder classes free what they own at the end of their
 * scope, which is why the functions can return early at any failure.
 */
#include "Stavnik/PelistoConfig.hpp"
#include "Core/AddOnState.hpp"

namespace {

// The star matches child elements of any tag name; what counts is their key and value attributes.
const wchar_t* const EntriesQuery = L"/configuration/appSettings/*";
const wchar_t* const KeyAttribute = L"key";
const wchar_t* const ValueAttribute = L"value";
const char* const NameKey = "name";
const char* const VersionKey = "version";

// Releases a COM object on every path.
template <class T> class ComHolder {
public:
    ComHolder() = default;
    ~ComHolder() {
        if (object != nullptr)
            object->Release();
    }
    // Copying is barred because two holders of one pointer would release it twice.
    ComHolder(const ComHolder&) = delete;
    ComHolder& operator=(const ComHolder&) = delete;
    T* operator->() const { return object; }
    T* Get() const { return object; }
    // For out parameters. A pointer already held is overwritten without a release, so pass the
    // address of an empty holder.
    T** Address() { return &object; }

private:
    T* object = nullptr;
};

// Owns a BSTR copy of the text. Get returns null when the allocation failed, so callers check it;
// SysFreeString accepts null.
class BstrHolder {
public:
    explicit BstrHolder(const wchar_t* text) : text(SysAllocString(text)) {}
    ~BstrHolder() { SysFreeString(text); }
    BstrHolder(const BstrHolder&) = delete;
    BstrHolder& operator=(const BstrHolder&) = delete;
    BSTR Get() const { return text; }

private:
    BSTR text;
};

class VariantHolder {
public:
    // Initialised at once so that VariantClear in the destructor is valid even if nothing was ever
    // stored.
    VariantHolder() { VariantInit(&variant); }
    ~VariantHolder() { VariantClear(&variant); }
    VariantHolder(const VariantHolder&) = delete;
    VariantHolder& operator=(const VariantHolder&) = delete;
    VARIANT& Get() { return variant; }

private:
    VARIANT variant;
};

// Response texts are UTF-8 throughout, so the values are kept in UTF-8: a name
// outside the ANSI code page reaches the browser unchanged.
std::string NarrowText(BSTR text) {
    // SysStringLen gives 0 for a null BSTR too, so null and empty both end as an empty string.
    UINT length = SysStringLen(text);
    if (length == 0)
        return {};
    // The first call measures, the second converts. With an explicit length no terminator is
    // counted: one U+00E9 gives size 2.
    int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), &narrow[0], size, nullptr, nullptr);
    return narrow;
}

bool AttributeText(IXMLDOMNamedNodeMap* attributes, const wchar_t* name, std::string& text) {
    BstrHolder attributeName(name);
    if (attributeName.Get() == nullptr)
        return false;
    ComHolder<IXMLDOMNode> attribute;
    // getNamedItem reports a missing attribute with S_FALSE, a success code, so the test is
    // against S_OK and not FAILED.
    if (attributes->getNamedItem(attributeName.Get(), attribute.Address()) != S_OK ||
        attribute.Get() == nullptr)
        return false;
    VariantHolder value;
    if (FAILED(attribute->get_nodeValue(&value.Get())) || value.Get().vt != VT_BSTR)
        return false;
    text = NarrowText(value.Get().bstrVal);
    return true;
}

void ApplyEntry(IXMLDOMNode* node) {
    ComHolder<IXMLDOMNamedNodeMap> attributes;
    if (node->get_attributes(attributes.Address()) != S_OK || attributes.Get() == nullptr)
        return;
    long count = 0;
    if (FAILED(attributes->get_length(&count)) || count <= 0)
        return;
    // An entry lacking either attribute is skipped whole. Keys compare with letter case, and a
    // later entry with the same key replaces the value of an earlier one.
    std::string key, value;
    if (!AttributeText(attributes.Get(), KeyAttribute, key) ||
        !AttributeText(attributes.Get(), ValueAttribute, value))
        return;
    AddOnState& state = AddOnGlobals();
    if (key == NameKey)
        state.platformPluginName = value;
    else if (key == VersionKey)
        state.platformPluginVersion = value;
}

void ReadEntries(const std::wstring& path) {
    ComHolder<IXMLDOMDocument2> document;
    if (FAILED(CreateAndInitDOM(document.Address())) || document.Get() == nullptr)
        return;
    VariantHolder source;
    if (FAILED(VariantFromString(path.c_str(), source.Get())))
        return;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // load answers S_FALSE for a file it cannot read or parse, which FAILED would let through.
    if (document->load(source.Get(), &loaded) != S_OK || loaded != VARIANT_TRUE)
        return;
    BstrHolder query(EntriesQuery);
    if (query.Get() == nullptr)
        return;
    ComHolder<IXMLDOMNodeList> nodes;
    if (FAILED(document->selectNodes(query.Get(), nodes.Address())) || nodes.Get() == nullptr)
        return;
    long count = 0;
    if (FAILED(nodes->get_length(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        // Declared inside the loop so that each turn starts with an empty holder and releases its
        // node before the next. A node that cannot be fetched is passed over.
        ComHolder<IXMLDOMNode> node;
        if (nodes->get_item(i, node.Address()) == S_OK && node.Get() != nullptr)
            ApplyEntry(node.Get());
    }
}

} // namespace

// Overwrites the variant without clearing it, so it must hold nothing that needs freeing. On
// success the caller owns the string and releases it with VariantClear; on failure the variant is
// left empty.
HRESULT VariantFromString(PCWSTR text, VARIANT& variant) {
    VariantInit(&variant);
    BSTR value = SysAllocString(text);
    if (value == nullptr)
        return E_OUTOFMEMORY;
    variant.vt = VT_BSTR;
    variant.bstrVal = value;
    return S_OK;
}

// COM must already be initialised on the calling thread. On success the caller owns one reference
// and must release it.
HRESULT CreateAndInitDOM(IXMLDOMDocument2** document) {
    if (document == nullptr)
        return E_POINTER;
    HRESULT hr = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                  reinterpret_cast<void**>(document));
    if (FAILED(hr))
        return hr;
    (*document)->put_async(VARIANT_FALSE);
    (*document)->put_validateOnParse(VARIANT_FALSE);
    (*document)->put_resolveExternals(VARIANT_FALSE);
    return hr;
}

void ReadPelistoConfig(const std::wstring& path) {
    // S_FALSE, for a thread already initialised, passes as success and still needs the matching
    // CoUninitialize below. A thread in another apartment mode fails here and nothing is read.
    if (FAILED(CoInitialize(nullptr)))
        return;
    // A function of its own, so its holders have released their COM objects before CoUninitialize
    // runs.
    ReadEntries(path);
    CoUninitialize();
}
