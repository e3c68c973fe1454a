// Fuzz target: any bytes as planets.txt must give the bodies that a plain reading of the rule
// gives, finite, with a printable warning and angles that stay in range, and never a crash.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animation/orbit.h"
#include "render/disc.h"
#include "scene/planet_file.h"

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

struct reference {
    std::vector<std::array<float, 6>> records;
    bool stopped = false;
    std::size_t stopLine = 0;
    std::string stopReason; // how the warning's reason begins
};

// A word is a number when the whole of it is C's decimal form: an optional sign, digits with an
// optional point and a digit on at least one side of it, then an optional exponent: e or E, an
// optional sign and at least one digit.
bool looksLikeANumber(const std::string& word) {
    std::size_t at = 0;
    const auto sign = [&] { at += at < word.size() && (word[at] == '+' || word[at] == '-'); };
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < word.size() && word[at] >= '0' && word[at] <= '9')
            ++at;
        return at - from;
    };
    sign();
    std::size_t mantissa = digits();
    if (at < word.size() && word[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        ++at;
        sign();
        if (digits() == 0)
            return false;
    }
    return at == word.size();
}

// A warning shows on a terminal as written: UTF-8, with no control, and nothing that reorders the
// text around it.
void requireShowable(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        require(lead < 0x80 || lead >= 0xc2);
        require(at + length <= text.size());
        std::uint32_t c = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            require((next & 0xc0) == 0x80);
            c = (c << 6) | (next & 0x3f);
        }
        require(c >= 0x20 && c != 0x7f && !(c >= 0x80 && c < 0xa0));
        require(length == 1 || c >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u));
        require(c <= 0x10ffff && !(c >= 0xd800 && c < 0xe000));
        require(!(c >= 0x202a && c <= 0x202e) && !(c >= 0x2066 && c <= 0x2069) && c != 0x200e &&
                c != 0x200f && c != 0x61c);
        at += length;
    }
}

// The reading rule said plainly, as a second opinion: after a byte order mark at the very start,
// white-space separated words of at most 1024 characters, each a decimal number whose value is
// strtof's (this process keeps the "C" locale), and finite; six to a record, up to the first
// that is not.
reference readPlainly(std::string text) {
    reference out;
    if (text.compare(0, 3, "\xef\xbb\xbf") == 0)
        text.erase(0, 3);
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::array<float, 6> record{};
    std::size_t fields = 0, line = 1, recordLine = 0, at = 0;
    for (;;) {
        for (; at < text.size() && space(text[at]); ++at) // CR LF is one line end
            line += text[at] == '\r' || (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'));
        if (at == text.size()) {
            out.stopped = fields > 0;
            out.stopLine = recordLine;
            out.stopReason = "the file ends inside a record (" + std::to_string(fields) + " of";
            return out;
        }
        const std::size_t start = at;
        while (at < text.size() && !space(text[at]))
            ++at;
        const std::string word = text.substr(start, at - start);
        const float value = std::strtof(word.c_str(), nullptr);
        if (word.size() > 1024 || !looksLikeANumber(word) || std::isinf(value)) {
            out.stopped = true;
            out.stopLine = line;
            out.stopReason = word.size() > 1024       ? "a word too long to be read as a number"
                             : looksLikeANumber(word) ? "a number beyond the float range"
                                                      : "expected a number";
            return out;
        }
        if (fields == 0)
            recordLine = line;
        record[fields++] = value;
        if (fields == record.size()) {
            out.records.push_back(record);
            fields = 0;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    textSource in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<planet> bodies;
    const readResult result = readPlanets(in, bodies);
    require(result.bodies == bodies.size());

    const std::string text(reinterpret_cast<const char*>(data), size);
    const reference expected = readPlainly(text);
    require(expected.records.size() == bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const planet& p = bodies[i];
        const std::array<float, 6> got{p.dist, p.r, p.theta, p.red, p.green, p.blue};
        for (std::size_t f = 0; f < got.size(); ++f) // bit for bit: -0 and 0 differ
            require(std::memcmp(&got[f], &expected.records[i][f], sizeof(float)) == 0);
    }
    require(result.stop.has_value() == expected.stopped);
    require(!result.stop || result.stop->line == expected.stopLine);
    require(!result.stop ||
            result.stop->reason.compare(0, expected.stopReason.size(), expected.stopReason) == 0);

    requireShowable(describeStop("planets.txt", result));

    for (const planet& p : bodies) {
        for (float v : {p.dist, p.r, p.theta, p.red, p.green, p.blue, p.getSpeed()})
            require(std::isfinite(v));
        for (const discVertex& v : discOutline(p))
            require(std::isfinite(v.x) && std::isfinite(v.y) && v.z == 0);
    }
    advanceOrbits(bodies);
    for (const planet& p : bodies)
        require(p.theta >= 0 && p.theta < 6.283185307179586);
    return 0;
}
