#include "scene/planet_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>
#include <system_error>

namespace {

constexpr int fieldsPerRecord = 6;

// The classic ctype's white space, which is what `stream >> float` skips.
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A longer word is not taken for a number, and no more of it is kept than this.
constexpr std::size_t longestNumber = 1024;

// Splits a stream buffer into white-space separated tokens and counts lines on the way. Tokens
// never hold a line break, so the line count when a token starts is that token's line.
class tokenReader {
  public:
    explicit tokenReader(std::streambuf& buf) : buf(buf) {}

    // False at the end of the data. A token longer than longestNumber is cut there, so that a
    // file of one huge word takes no memory. Read errors arrive as std::ios_base::failure from
    // the buffer.
    bool next(std::string& token) {
        int c = buf.sgetc();
        while (c != eof && isSpace(c)) {
            atFileStart = false;
            if (c == '\n')
                ++currentLine;
            c = buf.snextc();
        }
        if (c == eof)
            return false;
        token.clear();
        while (c != eof && !isSpace(c) && token.size() <= longestNumber) {
            token.push_back(static_cast<char>(c));
            c = buf.snextc();
            // Editors on Windows start UTF-8 text with a byte order mark: it is not data.
            if (atFileStart && token.size() == byteOrderMark.size()) {
                atFileStart = false;
                if (token == byteOrderMark)
                    token.clear();
            }
        }
        atFileStart = false;
        return !token.empty() || next(token); // empty: the mark stood alone
    }

    std::size_t line() const { return currentLine; }

  private:
    static constexpr int eof = std::char_traits<char>::eof();
    inline static const std::string byteOrderMark = "\xef\xbb\xbf";
    std::streambuf& buf;
    std::size_t currentLine = 1;
    bool atFileStart = true;
};

// The facet behind `stream >> float`, applied to a whole token so that "1.5.3" or "2,5" is not
// quietly taken for two numbers. Its destructor is protected, hence the derived class.
class floatParser : public std::num_get<char, const char*> {};

enum class parsed { number, notANumber, outOfRange };

// std::from_chars reads a plain decimal number about ten times faster than the facet and rounds
// it the same way (correctly). Words such as "inf" and "nan", which only it would take, start
// with a letter; a leading '+', an out-of-range number and anything not taken whole go on to
// the facet, which settles them.
bool parseDecimal(const std::string& token, float& value) {
    const std::size_t lead = token[0] == '-' ? 1 : 0;
    if (lead == token.size() || (token[lead] != '.' && (token[lead] < '0' || token[lead] > '9')))
        return false;
    const char* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(token.data(), last, value);
    return error == std::errc() && end == last;
}

parsed parseFloat(const std::string& token, float& value) {
    static const floatParser parser;
    static std::istringstream classicFormat = [] {
        std::istringstream format;
        format.imbue(std::locale::classic());
        return format;
    }();
    if (token.size() > longestNumber)
        return parsed::notANumber;
    if (parseDecimal(token, value))
        return parsed::number;
    std::ios_base::iostate state = std::ios_base::goodbit;
    const char* first = token.data();
    const char* last = first + token.size();
    const char* end = parser.get(first, last, classicFormat, state, value);
    if (end != last)
        return parsed::notANumber;
    if ((state & std::ios_base::failbit) == 0)
        return parsed::number;
    // The facet's sign of overflow: failure, with the largest float of the number's sign.
    return std::fabs(value) == std::numeric_limits<float>::max() ? parsed::outOfRange
                                                                 : parsed::notANumber;
}

// The token as it can be shown on a terminal: short, and with no raw control bytes.
std::string quoted(const std::string& token) {
    constexpr std::size_t shown = 32;
    std::string text = "\"";
    for (std::size_t i = 0; i < token.size() && i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += static_cast<char>(byte);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            text += hex;
        }
    }
    if (token.size() > shown)
        text += "...";
    return text + "\"";
}

} // namespace

readResult readPlanets(std::istream& in, std::vector<planet>& out) {
    readResult result;
    tokenReader tokens(*in.rdbuf());
    // cppcheck-suppress variableScope ; one buffer for every token, so reading allocates nothing
    std::string token;
    try {
        for (;;) {
            float field[fieldsPerRecord];
            std::size_t recordLine = 0;
            for (int i = 0; i < fieldsPerRecord; ++i) {
                if (!tokens.next(token)) {
                    if (i > 0)
                        result.stop =
                            readStop{recordLine, "the file ends inside a record (" +
                                                     std::to_string(i) + " of its " +
                                                     std::to_string(fieldsPerRecord) + " numbers)"};
                    return result;
                }
                if (i == 0)
                    recordLine = tokens.line();
                const parsed outcome = parseFloat(token, field[i]);
                if (outcome != parsed::number) {
                    const char* what = outcome == parsed::outOfRange
                                           ? "a number beyond the float range, found "
                                           : "expected a number, found ";
                    result.stop = readStop{tokens.line(), what + quoted(token)};
                    return result;
                }
            }
            out.emplace_back(field[0], field[1], field[2], field[3], field[4], field[5]);
            ++result.bodies;
        }
    } catch (const std::ios_base::failure&) {
        // libstdc++'s file buffer throws when read() fails, e.g. EISDIR for a directory.
        result.readError = true;
    }
    return result;
}

std::string describeStop(const std::string& fileName, const readResult& result) {
    if (!result.stop)
        return {};
    return fileName + ":" + std::to_string(result.stop->line) + ": " + result.stop->reason +
           "; reading stopped after " + std::to_string(result.bodies) +
           (result.bodies == 1 ? " body" : " bodies");
}

bool loadPlanetFile(const char* fileName, std::vector<planet>& out, std::ostream& warn) {
    std::ifstream file(fileName);
    if (!file.is_open())
        return false;
    const std::size_t before = out.size();
    const readResult result = readPlanets(file, out);
    if (result.readError) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
        return false;
    }
    if (result.stop)
        warn << describeStop(fileName, result) << '\n';
    return true;
}
