// pelisto.config beside the add-on: the web platform's plug-in name and version.
#ifndef PELISTOCONFIG_HPP
#define PELISTOCONFIG_HPP

#include "MsXml6.h"

#include <string>

// Sets platformPluginName and platformPluginVersion from the file's
// /configuration/appSettings entries; a missing or broken file changes nothing.
void ReadPelistoConfig(const std::wstring& path);

HRESULT VariantFromString(PCWSTR text, VARIANT& variant);
// A DOM document that loads synchronously, without validation and without
// resolving external references.
HRESULT CreateAndInitDOM(IXMLDOMDocument2** document);

#endif
