#include "Json/JsonText.hpp"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

void JsonText::Append(const char* text, size_t count) {
    if (count == 0)
        return;
    char* start = MakeRoom(size, size + count);
    std::memcpy(start + size, text, count);
    SetSize(size + count);
}

char* JsonText::MakeRoom(size_t used, size_t total) {
    if (total >= capacity) {
        if (total >= SIZE_MAX / 2)
            throw std::bad_alloc();
        // Doubling keeps many small appends linear; one large request takes what it asks.
        const size_t grown = total + 1 > 2 * capacity ? total + 1 : 2 * capacity;
        std::unique_ptr<char[]> larger(new char[grown]);
        if (used != 0)
            std::memcpy(larger.get(), bytes.get(), used);
        bytes = std::move(larger);
        capacity = grown;
    }
    return bytes.get();
}

void JsonText::SetSize(size_t count) {
    // Within the room made, as the writers keep it; the terminator needs its byte.
    if (count >= capacity)
        MakeRoom(size < count ? size : count, count);
    size = count;
    bytes[count] = '\0';
}
