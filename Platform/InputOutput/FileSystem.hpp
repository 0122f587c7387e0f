/*
 * Declares the module's error codes and the operations that act on whole files by location,
 * reached through the shared fileSystem object.
 */
#ifndef IOFILESYSTEM_HPP
#define IOFILESYSTEM_HPP

#include "Location.hpp"

namespace IO {

// Error codes of the file system module.
constexpr GSErrCode ErrFileNotFound = static_cast<GSErrCode>(0x81010301);
constexpr GSErrCode ErrAccessDenied = static_cast<GSErrCode>(0x81010302);
constexpr GSErrCode ErrIO = static_cast<GSErrCode>(0x81010303);
constexpr GSErrCode ErrTargetExists = static_cast<GSErrCode>(0x81010304);
constexpr GSErrCode ErrNotOpen = static_cast<GSErrCode>(0x81010305);

class FileSystem {
public:
    // The value is handed to the host as a plain int to look up the path, so the numbers must
    // agree with the host's.
    enum SpecLocId {
        UserDocuments = 1,
        TemporaryFolder = 2,
        ApplicationFile = 3,
        ApplicationFolder = 4,
        UserHome = 5,
        UserLocalSettings = 6,
        UserRoamingSettings = 7
    };
    enum DataSafety { Fast = 0, Safe = 1 };
    enum OnAccessDenied { Fail = 0, Retry = 1, Ask = 2 };

    GSErrCode GetSpecialLocation(SpecLocId id, Location* result) const;
    // The safety and access choices are accepted but have no effect on the result.
    GSErrCode Delete(const Location& location, DataSafety safety = Fast,
                     OnAccessDenied onDenied = Fail) const;
    // An existing target is refused with ErrTargetExists, not overwritten.
    GSErrCode Copy(const Location& source, const Location& target) const;
    GSErrCode Rename(const Location& source, const Location& target) const;
};

extern FileSystem fileSystem;

} // namespace IO

#endif
