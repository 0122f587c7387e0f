/*
 * Ties a binary file to one location, over a C stream that Open acquires and Close or the
 * destructor gives up. Construction only inspects the path, so reading and writing need a
 * successful Open first.
 */
#ifndef IOFILE_HPP
#define IOFILE_HPP

#include "Location.hpp"

#include <cstdio>

namespace IO {

class File {
public:
    enum OnNotFound { Fail = 0, Create = 1 };
    enum OpenMode { ReadMode = 1, WriteMode = 2, ReadWriteMode = 3, WriteEmptyMode = 4 };

    explicit File(const Location& location, OnNotFound onNotFound = Fail);
    ~File();
    // A copy would close the same stream a second time.
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Error of the construction: the file's absence when not created.
    GSErrCode GetStatus() const { return status; }
    GSErrCode Open(OpenMode mode);
    GSErrCode GetDataLength(UInt64* length) const;
    // Meeting the end of the file is no error, so `read` must be checked for a short count.
    GSErrCode ReadBin(char* buffer, USize count, USize* read = nullptr);
    GSErrCode WriteBin(const char* buffer, USize count, USize* written = nullptr);
    GSErrCode Close();

private:
    Location location;
    GSErrCode status = NoError;
    std::FILE* handle = nullptr;
};

} // namespace IO

#endif
