/*
 * Defines the exceptions thrown by the containers and strings. A handler for std::exception does
 * not catch them; one for GSException& catches the whole family and can tell the kinds apart
 * through the virtual GetName.
 */
#ifndef GSEXCEPTION_HPP
#define GSEXCEPTION_HPP

#include <string>

namespace GS {

// The platform's exception root; deliberately not a std::exception.
class GSException {
public:
    // A null message becomes an empty text, as std::string must not be built from a null pointer.
    explicit GSException(const char* message = "GS::GSException") : message(message ? message : "") {}
    virtual ~GSException() = default;
    // The pointer belongs to the exception object and dies with it.
    const char* GetMessage() const { return message.c_str(); }
    virtual const char* GetName() const { return "GSException"; }

private:
    std::string message;
};

// Constructed without a message, the derived types carry the root's default text; GetName still
// gives their own name.
class IllegalArgumentException : public GSException {
public:
    using GSException::GSException;
    const char* GetName() const override { return "IllegalArgumentException"; }
};

class OutOfRangeException : public GSException {
public:
    using GSException::GSException;
    const char* GetName() const override { return "OutOfRangeException"; }
};

class NoSuchKeyException : public GSException {
public:
    using GSException::GSException;
    const char* GetName() const override { return "NoSuchKeyException"; }
};

class DuplicateKeyException : public GSException {
public:
    using GSException::GSException;
    const char* GetName() const override { return "DuplicateKeyException"; }
};

} // namespace GS

#endif
