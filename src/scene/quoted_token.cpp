/*
 * Makes a word fit to print in a warning and explains its first character that is not ASCII. Both
 * entry points decode through decodeAt, which accepts only well-formed UTF-8, and ask invisible
 * whether a character may be printed as itself. The quoting walks the token up to a byte limit,
 * while the naming looks at one character and returns the first explanation that fits, so the
 * order of its tests matters. No state is kept between calls.
 */
#include "scene/quoted_token.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// A character decoded from UTF-8; length 0 where the bytes are not UTF-8 (an overlong form, a
// surrogate, past U+10FFFF, a sequence cut short).
struct character {
    char32_t value = 0;
    std::size_t length = 0;
};

character decodeAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // Past the end this gives 0, which fails the range test on following bytes, so a sequence
        // cut short is refused without a length check of its own.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    unsigned low = 0x80, high = 0xbf; // the second byte's range, narrower after some leads
    // 0xc0 and 0xc1 could only begin overlong forms of ASCII, so they get the empty result. ASCII
    // gets it too: callers must deal with bytes below 0x80 first.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0f;
        // After 0xe0, a second byte below 0xa0 would encode a value under U+0800, which fits in
        // two bytes; after 0xed, one above 0x9f would give a surrogate.
        if (lead == 0xe0)
            low = 0xa0;
        if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07;
        // The same for four bytes: below 0x90 the value would fit in three, and above 0x8f it
        // would pass U+10FFFF.
        if (lead == 0xf0)
            low = 0x90;
        if (lead == 0xf4)
            high = 0x8f;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf))
            return {};
        // Each following byte adds six bits: e2 88 92 goes from 0x2 to 0x88 to 0x2212, the minus
        // sign.
        value = (value << 6) | (next & 0x3f);
    }
    return {value, length};
}

// Characters that a terminal shows as nothing, or that reorder the text around them.
bool invisible(char32_t c) {
    // The first test also covers all of ASCII, so the answer is of use only for characters of two
    // bytes or more.
    return c < 0xa0 || c == 0xad || c == 0x34f || c == 0x61c || c == 0x180e ||
           (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) ||
           (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb) ||
           (c >= 0xe0000 && c <= 0xe0fff);
}

struct lookAlike {
    char32_t value;
    const char* name;
    const char* taken; // what planets.txt takes in its place; none for a space
};

// Look-alikes of what numbers are written with and parted by, as word processors and web pages
// give them.
constexpr lookAlike lookAlikes[] = {
    {0x2212, "a minus sign", "\"-\""},
    {0x2010, "a hyphen", "\"-\""},
    {0x2011, "a non-breaking hyphen", "\"-\""},
    {0x2012, "a figure dash", "\"-\""},
    {0x2013, "an en dash", "\"-\""},
    {0x2014, "an em dash", "\"-\""},
    {0xfe63, "a small hyphen-minus", "\"-\""},
    {0xff0d, "a fullwidth hyphen-minus", "\"-\""},
    {0xff0b, "a fullwidth plus sign", "\"+\""},
    {0x00b7, "a middle dot", "\".\""},
    {0x066b, "an Arabic decimal separator", "\".\""},
    {0xff0e, "a fullwidth full stop", "\".\""},
    {0x00a0, "a no-break space", nullptr},
    {0x202f, "a narrow no-break space", nullptr},
    {0x2007, "a figure space", nullptr},
    {0x2009, "a thin space", nullptr},
    {0x200a, "a hair space", nullptr},
    {0x2002, "an en space", nullptr},
    {0x2003, "an em space", nullptr},
    {0x3000, "an ideographic space", nullptr},
    {0x200b, "a zero-width space", nullptr},
};

std::string codePoint(char32_t c) {
    char text[12];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::string quoted(const std::string& token) {
    // Counts bytes of the token, not of the result: an escaped byte takes four characters.
    constexpr std::size_t shown = 32;
    std::string text = "\"";
    std::size_t i = 0;
    while (i < token.size()) {
        const auto byte = static_cast<unsigned char>(token[i]);
        const character c = byte < 0x80 ? character{byte, 1} : decodeAt(token, i);
        const std::size_t length = c.length != 0 ? c.length : 1; // a byte not UTF-8 stands alone
        // Tested before anything is added, so a three-byte character at offset 30 is left out
        // whole, not split.
        if (i + length > shown)
            break;
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += static_cast<char>(byte);
        } else if (c.length == 1 && byte >= 0x20 && byte < 0x7f) {
            text += static_cast<char>(byte);
        } else if (c.length > 1 && !invisible(c.value)) {
            text.append(token, i, c.length);
        } else {
            // This loop moves i past the character itself, hence the continue. U+200B comes out as
            // \xe2\x80\x8b.
            for (const std::size_t end = i + length; i < end; ++i) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(token[i]));
                text += hex;
            }
            continue;
        }
        i += c.length;
    }
    if (i < token.size())
        text += "...";
    return text + "\"";
}

std::string namedCharacter(const std::string& token) {
    std::size_t i = 0;
    while (i < token.size() && static_cast<unsigned char>(token[i]) < 0x80)
        ++i;
    if (i == token.size())
        return "";
    const character c = decodeAt(token, i);
    if (c.length == 0)
        return "";
    // A space-like character reads as nothing between its own quotes, an invisible one is
    // nothing: those are named by their code alone.
    const std::string code = codePoint(c.value);
    const std::string shown = token.substr(i, c.length);
    if (c.value >= 0xff10 && c.value <= 0xff19) {
        const char digit = static_cast<char>('0' + (c.value - 0xff10));
        return ": " + shown + " (" + code + ", a fullwidth digit " + digit + ") is not \"" + digit +
               "\"";
    }
    // Must come before the test for invisible characters, which would also match U+FEFF.
    if (c.value == 0xfeff) // where files were joined
        return ": U+FEFF, a byte order mark, is taken only at the very start of the file";
    // U+200B is in the table and also counts as invisible; searching here first gives it its name.
    const lookAlike* kind = std::find_if(std::begin(lookAlikes), std::end(lookAlikes),
                                         [&](const lookAlike& k) { return k.value == c.value; });
    if (kind != std::end(lookAlikes) && kind->taken != nullptr)
        return ": " + shown + " (" + code + ", " + kind->name + ") is not " + kind->taken;
    if (kind != std::end(lookAlikes))
        return ": " + code + ", " + kind->name + ", is not a plain space, which parts numbers";
    if (invisible(c.value))
        return ": " + code + ", a character that does not show, is no part of a number";
    return ": " + shown + " (" + code + ") is no part of a number";
}
