#include "Json/JsonEscape.hpp"

#include <cstdint>
#include <cstring>

namespace {

const char ReplacementCharacter[] = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the bytes there
// are not one; `bad` then gets the length of the maximal ill-formed subpart,
// which becomes one replacement character.
size_t SequenceLength(const unsigned char* text, size_t size, size_t at, size_t& bad) {
    unsigned char lead = text[at];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (at + k >= size || text[at + k] < low || text[at + k] > high) {
            bad = k;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// For each byte, what it becomes when that is one or two bytes: the first
// byte, the second and the length in bits 0-7, 8-15 and 16-23 (the first
// written first: the platforms are little-endian); 0 for the rare ones that
// take more (other control characters, multi-byte sequences). Plain text and
// JSON in JSON, with a quotation mark every few bytes, then go without a
// branch that can miss.
struct EscapeCodes {
    uint32_t code[256];
};

constexpr EscapeCodes MakeEscapeCodes() {
    EscapeCodes codes{};
    for (uint32_t byte = 0x20; byte < 0x80; ++byte)
        codes.code[byte] = byte | 1u << 16;
    const char shortEscapes[][2] = {{'"', '"'},  {'\\', '\\'}, {'\b', 'b'}, {'\f', 'f'},
                                    {'\n', 'n'}, {'\r', 'r'},  {'\t', 't'}};
    for (const auto& escape : shortEscapes)
        codes.code[static_cast<unsigned char>(escape[0])] =
            uint32_t{'\\'} | uint32_t{static_cast<unsigned char>(escape[1])} << 8 | 2u << 16;
    return codes;
}

constexpr EscapeCodes Codes = MakeEscapeCodes();

// Input bytes between two checks of the room left; each writes at most two
// bytes on the common path.
constexpr size_t Block = 4096;
constexpr size_t BlockRoom = 2 * Block + 8;
// The most one rare byte writes: a \u00XX escape, a sequence of four, U+FFFD.
constexpr size_t RareRoom = 8;

class EscapeWriter {
public:
    EscapeWriter(std::string& out, size_t size) : out(out) { Grow(out.size(), size); }
    // Room for `bytes` more at w, keeping what is written.
    void Ensure(size_t bytes, size_t rest) {
        if (static_cast<size_t>(limit - w) < bytes)
            Grow(static_cast<size_t>(w - &out[0]), rest + bytes);
    }
    void Finish() { out.resize(static_cast<size_t>(w - &out[0])); }
    char* w = nullptr;

private:
    void Grow(size_t used, size_t rest) {
        out.resize(used + rest + rest / 4 + BlockRoom + RareRoom);
        w = &out[0] + used;
        limit = &out[0] + out.size();
    }
    std::string& out;
    char* limit = nullptr;
};

} // namespace

void AppendJsonEscaped(std::string& out, const char* data, size_t size) {
    static const char Hex[] = "0123456789abcdef";
    const auto* text = reinterpret_cast<const unsigned char*>(data);
    EscapeWriter writer(out, size);
    size_t i = 0;
    while (i < size) {
        writer.Ensure(BlockRoom, size - i);
        const size_t blockEnd = size - i > Block ? i + Block : size;
        char* w = writer.w;
        while (i < blockEnd) {
            // Eight common bytes at a time; every load comes before the stores,
            // which could otherwise alias the text and the table.
            while (i + 8 <= blockEnd) {
                uint64_t word;
                std::memcpy(&word, text + i, sizeof word);
                uint32_t codes[8];
                bool rare = false;
                for (int k = 0; k < 8; ++k) {
                    codes[k] = Codes.code[(word >> (8 * k)) & 0xFF];
                    rare |= codes[k] < 0x10000u;
                }
                if (rare)
                    break;
                for (int k = 0; k < 8; ++k) {
                    const uint16_t pair = static_cast<uint16_t>(codes[k]);
                    std::memcpy(w, &pair, sizeof pair);
                    w += codes[k] >> 16;
                }
                i += 8;
            }
            if (i >= blockEnd)
                break;
            const unsigned char byte = text[i];
            const uint32_t code = Codes.code[byte];
            if (code != 0) {
                const uint16_t pair = static_cast<uint16_t>(code);
                std::memcpy(w, &pair, sizeof pair);
                w += code >> 16;
                ++i;
                continue;
            }
            writer.w = w;
            writer.Ensure(RareRoom + 2 * (blockEnd - i), size - i);
            w = writer.w;
            if (byte < 0x80) {
                const char unicode[] = {'\\', 'u', '0', '0', Hex[byte >> 4], Hex[byte & 0xF]};
                std::memcpy(w, unicode, sizeof unicode);
                w += sizeof unicode;
                ++i;
                continue;
            }
            size_t bad = 0;
            const size_t sequence = SequenceLength(text, size, i, bad);
            if (sequence != 0) {
                std::memcpy(w, text + i, sequence);
                w += sequence;
                i += sequence;
            } else {
                std::memcpy(w, ReplacementCharacter, 3);
                w += 3;
                i += bad;
            }
        }
        writer.w = w;
    }
    writer.Finish();
}

std::string EscapeJsonString(const std::string& text) {
    std::string out;
    AppendJsonEscaped(out, text.data(), text.size());
    return out;
}
