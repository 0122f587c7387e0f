#include "Json/JsonEscape.hpp"

#include <cstdint>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#define ESCAPE_VECTOR
#define VECTOR_TARGET __attribute__((target("ssse3")))
// The steps of the vector loop must not cost a call each.
#define VECTOR_STEP __attribute__((target("ssse3"), always_inline)) inline
#include <tmmintrin.h>
#elif defined(_MSC_VER) && defined(_M_X64)
#define ESCAPE_VECTOR
#define VECTOR_TARGET
#define VECTOR_STEP __forceinline
#include <intrin.h>
#endif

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
// bytes on the common path (a step of sixteen stores at most 32 past where it
// starts, which that covers).
constexpr size_t Block = 4096;
constexpr size_t BlockRoom = 2 * Block + 8;
// The most one rare byte writes: a \u00XX escape, a sequence of four, U+FFFD.
constexpr size_t RareRoom = 8;

// Where the writer's text starts once it has room for `total` bytes, the
// first `used` kept, and the text cut to what was written.
char* MakeRoom(std::string& out, size_t, size_t total) {
    out.resize(total);
    return &out[0];
}
char* MakeRoom(JsonText& out, size_t used, size_t total) {
    return out.MakeRoom(used, total);
}
size_t SizeOf(const std::string& out) {
    return out.size();
}
size_t SizeOf(const JsonText& out) {
    return out.Size();
}
void CutTo(std::string& out, size_t size) {
    out.resize(size);
}
void CutTo(JsonText& out, size_t size) {
    out.SetSize(size);
}

template <class Out> class EscapeWriter {
public:
    EscapeWriter(Out& out, size_t size) : out(out) { Grow(SizeOf(out), size); }
    // Room for `bytes` more at w, keeping what is written.
    void Ensure(size_t bytes, size_t rest) {
        if (static_cast<size_t>(limit - w) < bytes)
            Grow(static_cast<size_t>(w - start), rest + bytes);
    }
    void Finish() { CutTo(out, static_cast<size_t>(w - start)); }
    char* w = nullptr;

private:
    void Grow(size_t used, size_t rest) {
        const size_t total = used + rest + rest / 4 + BlockRoom + RareRoom;
        start = MakeRoom(out, used, total);
        w = start + used;
        limit = start + total;
    }
    Out& out;
    char* start = nullptr;
    char* limit = nullptr;
};

// Writes the common bytes at the start of `text` (at most `size`) eight at a
// time and returns how many it took: it stops before a rare byte or where fewer
// than eight are left.
size_t EscapeCommonWords(const unsigned char* text, size_t size, char*& out) {
    char* w = out;
    size_t i = 0;
    // Every load comes before the stores, which could otherwise alias the text
    // and the table.
    while (i + 8 <= size) {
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
    out = w;
    return i;
}

#if defined(ESCAPE_VECTOR)

// For each pattern of escaped bytes among eight, the shuffle that spreads the
// eight into their places with a gap before each escaped one, the reverse
// solidus that fills the gaps, and the length of the result.
struct SpreadTables {
    alignas(16) unsigned char shuffle[256][16];
    alignas(16) unsigned char solidus[256][16];
    unsigned char length[256];
};

constexpr SpreadTables MakeSpreadTables() {
    SpreadTables tables{};
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        unsigned at = 0;
        for (unsigned k = 0; k < 8; ++k) {
            if (pattern >> k & 1) {
                tables.shuffle[pattern][at] = 0x80; // the shuffle writes 0 there
                tables.solidus[pattern][at] = '\\';
                ++at;
            }
            tables.shuffle[pattern][at] = static_cast<unsigned char>(k);
            ++at;
        }
        tables.length[pattern] = static_cast<unsigned char>(at);
        for (; at < 16; ++at)
            tables.shuffle[pattern][at] = 0x80;
    }
    return tables;
}

constexpr SpreadTables Spread = MakeSpreadTables();

// Sixteen bytes of text as they are written (the escape letters in place of
// the control characters that have one), the bytes that get a reverse solidus
// before them, and the rare ones.
struct VectorStep {
    __m128i written;
    unsigned escaped;
    unsigned rare;
};

VECTOR_STEP VectorStep ClassifySixteen(__m128i bytes) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i solidus = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i sixteen = _mm_set1_epi8(0x10);
    const __m128i zero = _mm_setzero_si128();
    // \b \t \n \f \r by their low four bits.
    const __m128i letters = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 'b', 't', 'n', 0, 'f', 'r', 0, 0);
    // Signed: the bytes from 0x80 up count as below a space, and are rare.
    const __m128i low = _mm_cmplt_epi8(bytes, space);
    const __m128i letter = _mm_shuffle_epi8(letters, bytes);
    const __m128i control = _mm_andnot_si128(_mm_cmpeq_epi8(letter, zero), _mm_cmplt_epi8(bytes, sixteen));
    const __m128i escaped =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, solidus)), control);
    return {_mm_or_si128(_mm_andnot_si128(control, bytes), _mm_and_si128(control, letter)),
            static_cast<unsigned>(_mm_movemask_epi8(escaped)),
            static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(control, low)))};
}

// The low eight written bytes spread into their places by the pattern of the
// escaped ones among them, a reverse solidus in each gap.
VECTOR_STEP __m128i SpreadEight(__m128i written, unsigned pattern) {
    return _mm_or_si128(
        _mm_shuffle_epi8(written, _mm_load_si128(reinterpret_cast<const __m128i*>(Spread.shuffle[pattern]))),
        _mm_load_si128(reinterpret_cast<const __m128i*>(Spread.solidus[pattern])));
}

// The step's first half is stored already. Only what comes before the rare
// byte stands; the rest is written again. Returns how many bytes it took.
VECTOR_STEP unsigned TakeBeforeRare(const VectorStep& step, char*& w) {
    const unsigned first = step.escaped & 0xFF, second = step.escaped >> 8;
    unsigned before = 0;
    while (!(step.rare >> before & 1))
        ++before;
    if (before <= 8) {
        w += before + (Spread.length[first & ((1u << before) - 1)] - 8);
        return before;
    }
    w += Spread.length[first];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), SpreadEight(_mm_srli_si128(step.written, 8), second));
    w += (before - 8) + (Spread.length[second & ((1u << (before - 8)) - 1)] - 8);
    return before;
}

// The same as EscapeCommonWords, sixteen bytes a step: the bytes to escape are
// found by comparison, turned into their escape letters and spread apart with
// one shuffle for each half.
VECTOR_TARGET size_t EscapeCommonVectors(const unsigned char* text, size_t size, char*& out) {
    char* w = out;
    size_t i = 0;
    while (i + 16 <= size) {
        const VectorStep step = ClassifySixteen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)));
        const unsigned first = step.escaped & 0xFF, second = step.escaped >> 8;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), SpreadEight(step.written, first));
        if (step.rare != 0) {
            i += TakeBeforeRare(step, w);
            break;
        }
        w += Spread.length[first];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), SpreadEight(_mm_srli_si128(step.written, 8), second));
        w += Spread.length[second];
        i += 16;
    }
    out = w;
    return i;
}

bool HasVectors() {
#if defined(_MSC_VER)
    int info[4];
    __cpuid(info, 1);
    return (info[2] >> 9 & 1) != 0;
#else
    return __builtin_cpu_supports("ssse3");
#endif
}

#endif

using CommonRun = size_t (*)(const unsigned char*, size_t, char*&);

template <class Out> void Escape(CommonRun common, Out& out, const char* data, size_t size) {
    static const char Hex[] = "0123456789abcdef";
    const auto* text = reinterpret_cast<const unsigned char*>(data);
    EscapeWriter<Out> writer(out, size);
    size_t i = 0;
    while (i < size) {
        writer.Ensure(BlockRoom, size - i);
        const size_t blockEnd = size - i > Block ? i + Block : size;
        char* w = writer.w;
        while (i < blockEnd) {
            i += common(text + i, blockEnd - i, w);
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

CommonRun FastestCommonRun() {
#if defined(ESCAPE_VECTOR)
    static const CommonRun common = HasVectors() ? EscapeCommonVectors : EscapeCommonWords;
    return common;
#else
    return EscapeCommonWords;
#endif
}

} // namespace

void AppendJsonEscaped(std::string& out, const char* data, size_t size) {
    Escape(FastestCommonRun(), out, data, size);
}

void AppendJsonEscaped(JsonText& out, const char* data, size_t size) {
    Escape(FastestCommonRun(), out, data, size);
}

void AppendJsonEscapedPortable(std::string& out, const char* data, size_t size) {
    Escape(EscapeCommonWords, out, data, size);
}

std::string EscapeJsonString(const std::string& text) {
    std::string out;
    AppendJsonEscaped(out, text.data(), text.size());
    return out;
}
