// The escaping works sixteen or eight bytes a step and looks at the rare bytes
// one by one: every kind of byte must come out the same wherever it falls
// against those steps, as the plain escape and jsoncpp write it, and a reader
// must get the text back.
#include "Json/JsonEscape.hpp"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <random>
#include <string>

namespace {

const std::string R = "\xEF\xBF\xBD"; // U+FFFD

struct Case {
    std::string text;
    std::string escaped;
};

// The number of R in a row follows how many bytes each ill-formed piece covers. A sequence cut
// short but correct so far, such as E2 82, gives one. C0 can never start a sequence, so C0 AF
// gives two. ED may not be followed by A0, so ED A0 80 gives three.
const Case Cases[] = {
    {"\"", "\\\""},
    {"\\", "\\\\"},
    {"\n", "\\n"},
    {"\t", "\\t"},
    {"\b", "\\b"},
    {"\f", "\\f"},
    {"\r", "\\r"},
    {std::string(1, '\0'), "\\u0000"},
    {"\x01", "\\u0001"},
    {"\x1F", "\\u001f"},
    {" ", " "},
    {"\x7F", "\x7F"},
    {"/", "/"},
    {"\xC3\xA9", "\xC3\xA9"},
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"\x80", R},
    {"\xC3", R},
    {"\xE2\x82", R},
    {"\xF0\x9F\x98", R},
    {"\xC0\xAF", R + R},
    {"\xED\xA0\x80", R + R + R},
    {"\xF4\x90\x80\x80", R + R + R + R},
    {"\xFF", R},
    {"\"\\\"", "\\\"\\\\\\\""},
};

TEST(JsonEscapeTest, EveryKindOfByteAtEveryPlaceOfARun) {
    for (const Case& c : Cases) {
        // Prefixes of 0 to 33 bytes cover two full sixteen-byte steps and one byte more, so the
        // text starts at every offset of both step sizes.
        for (size_t before = 0; before <= 33; ++before) {
            // 0 leaves the text at the very end of the input, 7, 8 and 9 lie around an eight-byte
            // step, and 16 lets a whole wide step follow.
            for (size_t after : {0, 1, 7, 8, 9, 16}) {
                const std::string head(before, 'a');
                // The tail is ASCII, so it cannot complete a cut sequence such as C3, and the
                // expected replacement holds for every tail length.
                const std::string tail(after, 'z');
                EXPECT_EQ(EscapeJsonString(head + c.text + tail), head + c.escaped + tail)
                    << "text " << testing::PrintToString(c.text) << " after " << before << " before "
                    << after;
            }
        }
    }
}

TEST(JsonEscapeTest, AppendsToWhatIsThere) {
    // The quote already in the output must stay as it is: only the appended bytes are escaped.
    std::string out = "x\"";
    AppendJsonEscaped(out, "a\"b", 3);
    EXPECT_EQ(out, "x\"a\\\"b");
    // A null pointer is accepted with length 0 and adds nothing.
    AppendJsonEscaped(out, nullptr, 0);
    EXPECT_EQ(out, "x\"a\\\"b");
}

// A text grown by many small pieces and by escapes keeps every byte in order.
TEST(JsonEscapeTest, AJsonTextKeepsWhatItGrewBy) {
    JsonText text;
    EXPECT_EQ(text.Size(), 0u);
    EXPECT_STREQ(text.Data(), "");
    text.Append(nullptr, 0);
    AppendJsonEscaped(text, nullptr, 0);
    EXPECT_STREQ(text.Data(), "");
    std::string expected;
    for (int k = 0; k < 3000; ++k) {
        const std::string piece = std::to_string(k) + (k % 7 == 0 ? "\"" : ",");
        if (k % 2 == 0) {
            text.Append(piece.data(), piece.size());
            expected += piece;
        } else {
            AppendJsonEscaped(text, piece.data(), piece.size());
            expected += EscapeJsonString(piece);
        }
    }
    ASSERT_EQ(text.Size(), expected.size());
    EXPECT_EQ(std::string(text.Data()), expected);
}

// The escape written plainly, a byte at a time: what the fast forms must equal.
std::string PlainEscape(const std::string& text) {
    static const char Hex[] = "0123456789abcdef";
    std::string out;
    // The cast matters where char is signed: 0x80 would then be negative and the range checks
    // below would miss it.
    auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char byte = at(i);
        if (byte >= 0x80) {
            // Length promised by the lead byte. Stray continuation bytes (80 to BF), C0, C1 and F5
            // to FF cannot start a sequence and get 0.
            size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                            : byte >= 0xE0 && byte <= 0xEF ? 3
                            : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                           : 0;
            // Counts the bytes accepted so far, the lead included. It stays 0 for a byte that
            // cannot lead, which skips the loop.
            size_t good = length == 0 ? 0 : 1;
            for (; good != 0 && good < length && i + good < text.size(); ++good) {
                const unsigned char next = at(i + good);
                unsigned char low = 0x80, high = 0xBF;
                // Four leads narrow the range of the second byte: E0 and F0 to shut out overlong
                // forms, ED to shut out surrogates, F4 to shut out values above U+10FFFF. Later
                // bytes take the full 80 to BF.
                if (good == 1 && byte == 0xE0)
                    low = 0xA0;
                else if (good == 1 && byte == 0xED)
                    high = 0x9F;
                else if (good == 1 && byte == 0xF0)
                    low = 0x90;
                else if (good == 1 && byte == 0xF4)
                    high = 0x8F;
                if (next < low || next > high)
                    break;
            }
            if (length != 0 && good == length) {
                out.append(text, i, length);
                i += length;
            } else {
                out += R;
                // Skips just the bytes that were correct so far, so the offending byte is looked
                // at again as a possible start. For ED A0 80 the step is 1 three times; for E2 82
                // at the end it is 2 at once.
                i += good == 0 ? 1 : good;
            }
            // The index has already moved past the sequence, so the increment at the end of the
            // loop must be skipped.
            continue;
        }
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0xF];
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++i;
    }
    return out;
}

// Takes the escape as a function pointer so both fast forms run through the same call. The
// explicit size keeps NUL bytes inside the text.
std::string Escaped(void (*escape)(std::string&, const char*, size_t), const std::string& text) {
    std::string out;
    escape(out, text.data(), text.size());
    return out;
}

// The same into a JsonText between two appended bytes, which must stay, with
// the terminator after the last.
std::string EscapedBetween(const std::string& text) {
    JsonText out;
    out.Append("<", 1);
    AppendJsonEscaped(out, text.data(), text.size());
    out.Append(">", 1);
    if (std::strlen(out.Data()) != out.Size())
        return "not terminated";
    return std::string(out.Data(), out.Size());
}

std::string EveryByte(int from, int to) {
    std::string text;
    // Both ends are included. The counter is an int because an unsigned char could never exceed
    // 0xFF and the loop would not end.
    for (int byte = from; byte <= to; ++byte)
        text += static_cast<char>(byte);
    return text;
}

// In rising and falling byte order alike, no lead is followed by a byte it accepts, so each of the
// 128 bytes from 0x80 up becomes a replacement of its own.
std::string Reversed(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

// Texts drawn mostly from the bytes that need care, so every pattern of
// escapes, runs and ill-formed sequences falls at every place of a step.
std::string Mixed(size_t size, unsigned seed) {
    // The NUL is added as a one-character string because a literal converted to std::string ends
    // at its first NUL.
    static const std::string Alphabet =
        "aaaaaaaa\"\"\\/\n\t\b\f\r" + std::string(1, '\0') +
        "\x01\x1F\x7F\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xBF\xC0\xED\xA0\xF4\x90\xFF";
    // The generator's sequence is fixed by the standard, so a seed named in a failure message
    // gives the same text again.
    std::mt19937 random(seed);
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text += Alphabet[random() % Alphabet.size()];
    return text;
}

// Both forms, the one of this processor and the one without vector
// instructions, against the plain escape, at every offset of a 16-byte step.
TEST(JsonEscapeTest, FastFormsEqualThePlainEscape) {
    const struct {
        const char* name;
        std::string text;
    } Texts[] = {
        {"empty", ""},
        {"every byte", EveryByte(0x00, 0xFF)},
        {"every byte, reversed", Reversed(EveryByte(0x00, 0xFF))},
        {"controls", EveryByte(0x00, 0x1F)},
        {"quotes and solidi", "\"\\/\"\"\\\\//\"/\\"},
        {"a JSON document", "{\"name\":\"Wall \\\"north\\\"\",\"path\":\"a/b\",\"n\":[1,2]}\n"},
        {"ill-formed UTF-8",
         "\x80\xBF\xC0\xAF\xC1\xBF\xE0\x80\xAF\xED\xA0\x80\xF0\x80\x80\xF4\x90\x80\x80\xF5\xFE\xFF\xC3"},
        {"cut sequences at the end", "\xE2\x82"},
        {"well-formed UTF-8",
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD \xF4\x8F\xBF\xBF"},
        {"a long plain run", std::string(10000, 'x')},
        {"a long run of quotes", std::string(5000, '"')},
        {"a long run of controls", std::string(5000, '\x01')},
        {"a long run of two-byte letters",
         [] {
             std::string text;
             for (int k = 0; k < 3000; ++k)
                 text += "\xC3\xA9";
             return text;
         }()},
        {"mixed, short", Mixed(300, 1)},
        {"mixed, across blocks", Mixed(20000, 2)},
    };
    for (const auto& t : Texts) {
        for (size_t before = 0; before <= 33; ++before) {
            const std::string text = std::string(before, 'a') + t.text;
            const std::string expected = PlainEscape(text);
            EXPECT_EQ(Escaped(AppendJsonEscaped, text), expected) << t.name << " after " << before;
            EXPECT_EQ(Escaped(AppendJsonEscapedPortable, text), expected) << t.name << " after " << before;
            EXPECT_EQ(EscapedBetween(text), "<" + expected + ">") << t.name << " after " << before;
        }
    }
    for (unsigned seed = 3; seed < 203; ++seed) {
        const std::string text = Mixed(seed % 67, seed);
        EXPECT_EQ(Escaped(AppendJsonEscaped, text), PlainEscape(text)) << "seed " << seed;
        EXPECT_EQ(Escaped(AppendJsonEscapedPortable, text), PlainEscape(text)) << "seed " << seed;
        EXPECT_EQ(EscapedBetween(text), "<" + PlainEscape(text) + ">") << "seed " << seed;
    }
}

// Below 0x80 the escape is jsoncpp's own (above it jsoncpp writes \u escapes
// where the add-on keeps UTF-8).
TEST(JsonEscapeTest, AsciiIsEscapedAsJsoncppDoes) {
    Json::FastWriter writer;
    // Without this the writer ends its output with a line feed, which the escape does not produce.
    writer.omitEndingLineFeed();
    const std::string texts[] = {EveryByte(0x00, 0x7F),  Reversed(EveryByte(0x00, 0x7F)), "", "/",
                                 std::string(4097, '"'), "{\"a\":\"b\\\\c\"}\r\n\t"};
    for (const std::string& text : texts)
        EXPECT_EQ("\"" + EscapeJsonString(text) + "\"", writer.write(Json::Value(text)))
            << testing::PrintToString(text);
}

// Every byte from 0 to 127 and long runs between them: jsoncpp reads the text back.
TEST(JsonEscapeTest, AReaderGetsTheTextBack) {
    std::string text;
    // One round adds 1885 bytes, 13 more than a multiple of 16, so each round meets the
    // sixteen-byte steps at another offset.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 128; ++byte) {
            text += static_cast<char>(byte);
            // Runs of 0 to 18 letters, so some are longer than a whole sixteen-byte step.
            text += std::string(static_cast<size_t>(byte % 19), 'm');
            text += "\xC3\xA9\xE2\x82\xAC";
        }
    }
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse("\"" + EscapeJsonString(text) + "\"", value));
    EXPECT_EQ(value.asString(), text);
}

} // namespace
