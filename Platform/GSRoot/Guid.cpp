/*
 * Converts GUIDs between text and their 16-byte form, generates random ones, and compares and
 * hashes them. Parsing and printing treat the first three fields as numbers and the last eight
 * bytes as a plain sequence, so the text does not depend on the machine's byte order. Comparison
 * and hashing work on the raw memory instead. Generation draws on one generator shared by the
 * whole process, which SeedGenerator can restart.
 */
#include "Guid.hpp"

#include <cstdio>
#include <cstring>
#include <random>

namespace GS {

const Guid NULLGuid;

namespace {

// The static is built and randomly seeded on first use, so it is ready even when a static
// initializer elsewhere asks for a GUID.
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

GSErrCode Guid::ConvertFromString(const char* text) {
    if (text == nullptr)
        return InvalidString;
    size_t len = std::strlen(text);
    const char* p = text;
    // The length test comes first so that p[37] is read only when it exists. After the opening
    // brace is skipped, both forms are parsed alike.
    if (len >= 38 && p[0] == '{' && p[37] == '}') {
        ++p;
    } else if (len < 36 || p[0] == '{') {
        return InvalidString;
    }
    // Digits per group, in the 8-4-4-4-12 form.
    static const int kGroups[5] = {8, 4, 4, 4, 12};
    // Digits are gathered here first, so a bad character late in the text leaves the fields as
    // they were.
    UInt8 bytes[16];
    int byte = 0;
    const char* q = p;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) {
            if (*q != '-')
                return InvalidString;
            ++q;
        }
        for (int k = 0; k < kGroups[g]; k += 2) {
            int hi = HexValue(q[0]), lo = HexValue(q[1]);
            if (hi < 0 || lo < 0)
                return InvalidString;
            // Two digits give one byte: "4A" is 4 * 16 + 10 = 74.
            bytes[byte++] = static_cast<UInt8>(hi * 16 + lo);
            q += 2;
        }
    }
    data1 = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | bytes[3];
    data2 = static_cast<UInt16>((bytes[4] << 8) | bytes[5]);
    data3 = static_cast<UInt16>((bytes[6] << 8) | bytes[7]);
    std::memcpy(data4, bytes + 8, 8);
    return NoError;
}

UniString Guid::ToUniString() const {
    // "%08X-%04X-%04X-%02X%02X-%02X...": written by hand, as every exported element asks for its texts.
    static const char digits[] = "0123456789ABCDEF";
    char16_t buffer[40];
    size_t n = 0;
    // Writes the hex digits from the highest down: 0x4A with width 2 is shifted by 4 and then 0,
    // giving '4' and 'A'.
    auto put = [&](UInt32 value, int width) {
        for (int shift = 4 * (width - 1); shift >= 0; shift -= 4)
            buffer[n++] = digits[(value >> shift) & 0xF];
    };
    put(data1, 8);
    buffer[n++] = '-';
    put(data2, 4);
    buffer[n++] = '-';
    put(data3, 4);
    buffer[n++] = '-';
    put(data4[0], 2);
    put(data4[1], 2);
    buffer[n++] = '-';
    for (int i = 2; i < 8; ++i)
        put(data4[i], 2);
    return UniString(std::u16string(buffer, n));
}

void Guid::Generate() {
    UInt64 a = Generator()();
    UInt64 b = Generator()();
    std::memcpy(this, &a, 8);
    std::memcpy(reinterpret_cast<char*>(this) + 8, &b, 8);
    // Sets the version and variant bits of a random (version 4) GUID: data3 0xABCD becomes 0x4BCD,
    // and a first data4 byte of 0xFF becomes 0xBF.
    data3 = static_cast<UInt16>((data3 & 0x0FFF) | 0x4000);
    data4[0] = static_cast<UInt8>((data4[0] & 0x3F) | 0x80);
}

bool Guid::IsNull() const {
    return *this == NULLGuid;
}

bool Guid::operator==(const Guid& other) const {
    // Comparing raw memory works because the fields fill all 16 bytes, with no padding between
    // them.
    return std::memcmp(this, &other, sizeof(Guid)) == 0;
}

bool Guid::operator<(const Guid& other) const {
    // A consistent order for sorting, but not that of the text: on a little-endian machine data1
    // 0x100 sorts before 0x1, since its lowest byte comes first.
    return std::memcmp(this, &other, sizeof(Guid)) < 0;
}

size_t Guid::GenerateHashValue() const {
    UInt64 a, b;
    std::memcpy(&a, this, 8);
    std::memcpy(&b, reinterpret_cast<const char*>(this) + 8, 8);
    // The multiplication keeps two equal halves from cancelling out in the exclusive or.
    return std::hash<UInt64>()(a ^ (b * 0x9E3779B97F4A7C15ULL));
}

void Guid::SeedGenerator(UInt64 seed) {
    Generator().seed(seed);
}

} // namespace GS
