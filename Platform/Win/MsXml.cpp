// The MSXML 6 DOM over libxml2: local files only, no network, no DTD loading,
// no entity substitution, no validation.
#include "MsXml6.h"
#include "UniString.hpp"
#include "../Sim/SimCom.hpp"
#include "../Sim/SimDesktop.hpp"
#include "../Sim/SimFaults.hpp"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// The one class that CoCreateInstance makes.
const CLSID CLSID_DOMDocument60 = {
    0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IXMLDOMDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

namespace Sim {
// Live objects, live strings and open initializations are counted here, so a caller that releases
// all it took brings these counts back to where they began.
ComState& GetCom() {
    return Host::Get().Piece<ComState>();
}
} // namespace Sim

namespace {

// A GUID is 16 bytes without padding (4 + 2 + 2 + 8), so comparing raw memory is exact.
bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Sits directly before the characters of a BSTR. The length counts OLECHAR units without the
// terminator, not bytes.
struct BstrHeader {
    UINT length;
};

// For "abc" the block holds a header with length 3, then four units, the last one zero; the result
// points at the "a". An empty text still gives a non-null pointer, so nullptr means that memory
// ran out.
BSTR AllocBstr(const std::u16string& text) {
    void* block = ::operator new(sizeof(BstrHeader) + (text.size() + 1) * sizeof(OLECHAR), std::nothrow);
    if (block == nullptr)
        return nullptr;
    static_cast<BstrHeader*>(block)->length = static_cast<UINT>(text.size());
    auto* units = reinterpret_cast<OLECHAR*>(static_cast<char*>(block) + sizeof(BstrHeader));
    std::copy(text.begin(), text.end(), units);
    units[text.size()] = 0;
    ++Sim::GetCom().strings;
    return units;
}

// Passes the stored length along, so the text is not cut at a zero inside it. Null reads as empty
// text.
std::u16string BstrText(BSTR text) {
    if (text == nullptr)
        return {};
    return Sim::WideToU16(text, SysStringLen(text));
}

// libxml2 keeps its strings in UTF-8, whatever the encoding of the file.
std::u16string FromUtf8(const xmlChar* text) {
    if (text == nullptr)
        return {};
    const char* s = reinterpret_cast<const char*>(text);
    return GS::DecodeText(s, static_cast<USize>(std::strlen(s)), CC_UTF8);
}

using DocPtr = std::shared_ptr<xmlDoc>;

// Reference counting shared by the objects below.
template <class Interface> class ComObject : public Interface {
public:
    // A new object starts with one reference, which belongs to whoever created it.
    ComObject() { ++Sim::GetCom().objects; }
    // Virtual because Release deletes through this base, while the derived objects hold a document
    // pointer that must be let go.
    virtual ~ComObject() { --Sim::GetCom().objects; }
    // Knows IUnknown only; Document adds its own interface on top. A refusal leaves the caller's
    // pointer null.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (!SameGuid(iid, IID_IUnknown))
            return E_NOINTERFACE;
        // The pointer handed out is a reference of its own, which the caller must release.
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        // Taken into a local because the member is gone after the delete.
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ULONG references = 1;
};

class AttributeMap;

// The raw node points into the tree of the document, so each Node shares ownership of that tree.
// It stays usable after the Document is released or has loaded another file.
class Node final : public ComObject<IXMLDOMNode> {
public:
    Node(DocPtr doc, xmlNodePtr node) : doc(std::move(doc)), node(node) {}
    HRESULT get_nodeName(BSTR* name) override;
    HRESULT get_nodeValue(VARIANT* value) override;
    HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override;

private:
    DocPtr doc;
    xmlNodePtr node;
};

// Holds no copy of the attributes: each call looks at the element's own list, and the shared
// document keeps that element alive.
class AttributeMap final : public ComObject<IXMLDOMNamedNodeMap> {
public:
    AttributeMap(DocPtr doc, xmlNodePtr element) : doc(std::move(doc)), element(element) {}
    HRESULT get_length(long* length) override {
        if (length == nullptr)
            return E_POINTER;
        long n = 0;
        // Namespace declarations are not counted, as libxml2 keeps them in a separate list.
        for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next)
            ++n;
        *length = n;
        return S_OK;
    }
    HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) override {
        if (item == nullptr)
            return E_POINTER;
        *item = nullptr;
        std::string key = GS::EncodeText(BstrText(name), CC_UTF8);
        // An xmlAttr begins with the same fields as an xmlNode, type and name among them, which is
        // why the result can be passed on as a node below.
        xmlAttrPtr attribute = xmlHasProp(element, reinterpret_cast<const xmlChar*>(key.c_str()));
        if (attribute == nullptr)
            return S_FALSE;
        *item = new (std::nothrow) Node(doc, reinterpret_cast<xmlNodePtr>(attribute));
        return *item == nullptr ? E_OUTOFMEMORY : S_OK;
    }

private:
    DocPtr doc;
    xmlNodePtr element;
};

HRESULT Node::get_nodeName(BSTR* name) {
    if (name == nullptr)
        return E_POINTER;
    *name = AllocBstr(FromUtf8(node->name));
    return *name == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT Node::get_nodeValue(VARIANT* value) {
    if (value == nullptr)
        return E_POINTER;
    // Only resets the variant and frees nothing, so a caller reusing one must clear it first.
    VariantInit(value);
    if (node->type != XML_ATTRIBUTE_NODE && node->type != XML_TEXT_NODE) {
        value->vt = VT_NULL;
        return S_FALSE;
    }
    // This is a fresh copy, which has to go back through xmlFree once it is converted.
    xmlChar* content = xmlNodeGetContent(node);
    value->bstrVal = AllocBstr(FromUtf8(content));
    xmlFree(content);
    if (value->bstrVal == nullptr)
        return E_OUTOFMEMORY;
    // Set only when the string exists: after a failed allocation the variant is still VT_EMPTY,
    // and VariantClear has nothing to free.
    value->vt = VT_BSTR;
    return S_OK;
}

// An element without attributes still gets a map, of length 0; S_FALSE is for nodes of other
// kinds.
HRESULT Node::get_attributes(IXMLDOMNamedNodeMap** attributes) {
    if (attributes == nullptr)
        return E_POINTER;
    *attributes = nullptr;
    if (node->type != XML_ELEMENT_NODE)
        return S_FALSE;
    *attributes = new (std::nothrow) AttributeMap(doc, node);
    return *attributes == nullptr ? E_OUTOFMEMORY : S_OK;
}

// The result of a query, in the order libxml2 gave it. The nodes belong to the document, not to
// the query result, so they outlive the latter.
class NodeList final : public ComObject<IXMLDOMNodeList> {
public:
    NodeList(DocPtr doc, std::vector<xmlNodePtr> nodes) : doc(std::move(doc)), nodes(std::move(nodes)) {}
    HRESULT get_length(long* length) override {
        if (length == nullptr)
            return E_POINTER;
        *length = static_cast<long>(nodes.size());
        return S_OK;
    }
    HRESULT get_item(long index, IXMLDOMNode** item) override {
        if (item == nullptr)
            return E_POINTER;
        *item = nullptr;
        // With three nodes, 0 to 2 are valid, while -1 and 3 give S_FALSE and no node. Each
        // successful call makes a new Node, to be released separately.
        if (index < 0 || static_cast<size_t>(index) >= nodes.size())
            return S_FALSE;
        *item = new (std::nothrow) Node(doc, nodes[static_cast<size_t>(index)]);
        return *item == nullptr ? E_OUTOFMEMORY : S_OK;
    }

private:
    DocPtr doc;
    std::vector<xmlNodePtr> nodes;
};

// Has no tree until a load succeeds. Later nodes and lists share the tree with it.
class Document final : public ComObject<IXMLDOMDocument2> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object != nullptr && SameGuid(iid, IID_IXMLDOMDocument2)) {
            AddRef();
            *object = static_cast<IXMLDOMDocument2*>(this);
            return S_OK;
        }
        // Also takes the case of a null object, which the base answers with E_POINTER.
        return ComObject<IXMLDOMDocument2>::QueryInterface(iid, object);
    }
    HRESULT get_nodeName(BSTR* name) override {
        if (name == nullptr)
            return E_POINTER;
        *name = AllocBstr(u"#document");
        return *name == nullptr ? E_OUTOFMEMORY : S_OK;
    }
    HRESULT get_nodeValue(VARIANT* value) override {
        if (value == nullptr)
            return E_POINTER;
        VariantInit(value);
        value->vt = VT_NULL;
        return S_FALSE;
    }
    HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override {
        if (attributes == nullptr)
            return E_POINTER;
        *attributes = nullptr;
        return S_FALSE;
    }
    HRESULT put_async(VARIANT_BOOL value) override {
        // The setting is only remembered, and load copies it to the shared state; the parser
        // options do not depend on it. VARIANT_TRUE is -1, so the test is against VARIANT_FALSE.
        settings.async = value != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_validateOnParse(VARIANT_BOOL value) override {
        settings.validateOnParse = value != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_resolveExternals(VARIANT_BOOL value) override {
        settings.resolveExternals = value != VARIANT_FALSE;
        return S_OK;
    }
    HRESULT load(VARIANT source, VARIANT_BOOL* isSuccessful) override {
        if (isSuccessful == nullptr)
            return E_POINTER;
        *isSuccessful = VARIANT_FALSE;
        if (GSErrCode err = Sim::CheckFault("IXMLDOMDocument::load"))
            return static_cast<HRESULT>(err);
        if (source.vt != VT_BSTR)
            return E_INVALIDARG;
        // Noted before parsing, so files that cannot be read count too.
        Sim::GetCom().lastLoad = settings;
        ++Sim::GetCom().documentsLoaded;
        // A failed load thus leaves no document, and selectNodes fails instead of searching the
        // previous file. Nodes already handed out keep the old tree alive.
        doc.reset();
        std::string path = Sim::NativePath(BstrText(source.bstrVal));
        // Whatever the settings say, the stand-in never reaches out: no network,
        // no external DTD or entities, no validation.
        int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
        xmlDocPtr parsed = xmlReadFile(path.c_str(), nullptr, options);
        if (parsed == nullptr)
            return S_FALSE;
        // The last holder of the pointer, be it document, list, map or node, frees the tree.
        doc = DocPtr(parsed, xmlFreeDoc);
        *isSuccessful = VARIANT_TRUE;
        return S_OK;
    }
    HRESULT selectNodes(BSTR query, IXMLDOMNodeList** nodes) override {
        if (nodes == nullptr)
            return E_POINTER;
        *nodes = nullptr;
        if (GSErrCode err = Sim::CheckFault("IXMLDOMDocument::selectNodes"))
            return static_cast<HRESULT>(err);
        if (!doc)
            return E_FAIL;
        std::string expression = GS::EncodeText(BstrText(query), CC_UTF8);
        // Declared before the result, so it is freed after it, on each way out.
        std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(doc.get()),
                                                                               xmlXPathFreeContext);
        if (!context)
            return E_OUTOFMEMORY;
        std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> result(
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context.get()),
            xmlXPathFreeObject);
        // A malformed expression gives no result, and one such as count(//a) gives a number;
        // neither can become a list.
        if (!result || result->type != XPATH_NODESET)
            return E_FAIL;
        std::vector<xmlNodePtr> found;
        // An empty match may come without a node set. It is still a success, with a list of length
        // 0.
        if (result->nodesetval != nullptr) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                found.push_back(result->nodesetval->nodeTab[i]);
        }
        *nodes = new (std::nothrow) NodeList(doc, std::move(found));
        return *nodes == nullptr ? E_OUTOFMEMORY : S_OK;
    }

private:
    Sim::DomSettings settings;
    DocPtr doc;
};

} // namespace

// Counts up on each call, and CoUninitialize counts down; CoCreateInstance works only while the
// count is above zero.
HRESULT CoInitialize(LPVOID) {
    if (GSErrCode err = Sim::CheckFault("CoInitialize"))
        return static_cast<HRESULT>(err);
    ++Sim::GetCom().initializations;
    return S_OK;
}

void CoUninitialize() {
    --Sim::GetCom().initializations;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr)
        return nullptr;
    // A fault looks to the caller like running out of memory.
    if (Sim::CheckFault("SysAllocString"))
        return nullptr;
    return AllocBstr(Sim::WideToU16(text));
}

// Steps back over the header to the start of the block, so it takes only pointers that AllocBstr
// made.
void SysFreeString(BSTR text) {
    if (text == nullptr)
        return;
    --Sim::GetCom().strings;
    ::operator delete(reinterpret_cast<char*>(text) - sizeof(BstrHeader));
}

// Reads the stored length, so zeros within the text do not shorten it.
UINT SysStringLen(BSTR text) {
    if (text == nullptr)
        return 0;
    return reinterpret_cast<const BstrHeader*>(reinterpret_cast<const char*>(text) - sizeof(BstrHeader))
        ->length;
}

void VariantInit(VARIANT* variant) {
    if (variant == nullptr)
        return;
    std::memset(variant, 0, sizeof(VARIANT));
    variant->vt = VT_EMPTY;
}

// Leaves the variant empty, so clearing it a second time frees nothing.
HRESULT VariantClear(VARIANT* variant) {
    if (variant == nullptr)
        return E_INVALIDARG;
    if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    VariantInit(variant);
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (GSErrCode err = Sim::CheckFault("CoCreateInstance"))
        return static_cast<HRESULT>(err);
    if (Sim::GetCom().initializations <= 0)
        return static_cast<HRESULT>(0x800401F0); // CO_E_NOTINITIALIZED
    // Refuses aggregation, contexts without the in-process bit and any other class, all with the
    // same code.
    if (outer != nullptr || (context & CLSCTX_INPROC_SERVER) == 0 || !SameGuid(clsid, CLSID_DOMDocument60))
        return static_cast<HRESULT>(0x80040154); // REGDB_E_CLASSNOTREG
    auto* document = new (std::nothrow) Document();
    if (document == nullptr)
        return E_OUTOFMEMORY;
    HRESULT hr = document->QueryInterface(iid, object);
    // The object starts with one reference and a successful query makes it two, so this leaves the
    // caller's one. After a failed query it drops to zero and deletes the object.
    document->Release();
    return hr;
}
