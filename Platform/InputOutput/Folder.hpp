/*
 * Ties a folder to a location and keeps the outcome of its construction as a status; a status
 * other than NoError makes Contains answer false and CreateFolder return that error.
 */
#ifndef IOFOLDER_HPP
#define IOFOLDER_HPP

#include "Location.hpp"

namespace IO {

class Folder {
public:
    enum OnNotFound { Ignore = 0, Create = 1 };
    enum OnAccessDenied { Fail = 0, Retry = 1, Ask = 2 };

    explicit Folder(const Location& location, OnNotFound onNotFound = Ignore);

    GSErrCode GetStatus() const { return status; }
    bool Contains(const Name& name) const;
    GSErrCode CreateFolder(const Name& name, OnAccessDenied onAccessDenied = Fail);

private:
    Location location;
    GSErrCode status = NoError;
};

} // namespace IO

#endif
