// A growing text that makes its room without filling it first.
#ifndef JSONTEXT_HPP
#define JSONTEXT_HPP

#include <cstddef>
#include <memory>

// A std::string zeroes the room it is lengthened by; a reply of many MiB would
// be written twice over memory, once with zeros and once with itself. This one
// leaves the room as it is, for a writer that fills it. NUL-terminated at its
// size whenever that is set (by Append or SetSize).
class JsonText {
public:
    JsonText() = default;

    const char* Data() const { return bytes ? bytes.get() : ""; }
    size_t Size() const { return size; }
    void Append(const char* text, size_t count);

    // At least `total` bytes of room, the first `used` kept; the room past them
    // is left as it was. Returns where the text starts.
    char* MakeRoom(size_t used, size_t total);
    // The text is the first `count` bytes of its room.
    void SetSize(size_t count);

private:
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    // Bytes of room, the terminator's included.
    size_t capacity = 0;
};

#endif
