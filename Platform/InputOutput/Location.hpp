// A place in the file system; the stand-in keeps a plain path.
#ifndef IOLOCATION_HPP
#define IOLOCATION_HPP

#include "GSRoot.hpp"
#include "UniString.hpp"

#include <functional>
#include <string>

namespace IO {

class Name {
public:
    Name() = default;
    Name(const GS::UniString& text) : text(text) {}
    Name(const char* text) : text(text, CC_UTF8) {}
    const GS::UniString& ToString() const { return text; }

private:
    GS::UniString text;
};

class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& path) : path(path.ToCStr(CC_UTF8).Str()) {}
    explicit Location(const char* utf8Path) : path(utf8Path ? utf8Path : "") {}

    GSErrCode AppendToLocal(const Name& name);
    GSErrCode DeleteLastLocalName();
    GSErrCode GetLastLocalName(Name* name) const;
    GSErrCode ToPath(GS::UniString* result) const;
    GS::UniString ToDisplayText() const { return GS::UniString(path.c_str(), CC_UTF8); }
    // Whether the path names something the add-on's target system (Windows)
    // could hold as well as the local file system.
    bool IsLegalInNativeFileSystem() const;
    bool IsEmpty() const { return path.empty(); }

    const std::string& NativePath() const { return path; }

    // Locations that the host hands out on the heap (a library part's file) are
    // counted with the memory manager's handles, so a test sees one not released.
    static void* operator new(size_t size);
    static void operator delete(void* location) noexcept;

    bool operator==(const Location& other) const { return path == other.path; }
    bool operator!=(const Location& other) const { return path != other.path; }

private:
    std::string path;
};

// Locations made with new and not yet deleted.
Int64 OutstandingLocations();

} // namespace IO

template <> struct std::hash<IO::Location> {
    size_t operator()(const IO::Location& l) const { return std::hash<std::string>()(l.NativePath()); }
};

#endif
