#include "scene/planet_file.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "scene/quoted_token.h"

namespace {

constexpr int fieldsPerRecord = 6;

// White space as the "C" locale's isspace has it.
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A longer word is not taken for a number, and no more of it is kept than this.
constexpr std::size_t longestNumber = 1024;

// Splits a source's bytes into white-space separated tokens and counts lines on the way. Tokens
// never hold a line break, and the white space before a token is read whole, so the line count
// when a token starts is that token's line.
class tokenReader {
  public:
    // On the heap: the reader lives on its caller's stack, which may be small (64 KiB in a web
    // page's build).
    explicit tokenReader(byteSource& source) : source(source), buffer(1 << 16) {}

    // False at the end of the data, or at a read error, which the source tells apart. A token
    // longer than longestNumber is cut there, so that a file of one huge word takes no memory.
    bool next(std::string& token) {
        int c = current();
        bool afterReturn = false;
        while (c != eof && isSpace(c)) {
            atFileStart = false;
            // LF (Unix), CR LF (Windows) and a lone CR (old Mac files) each end one line.
            if (c == '\r' || (c == '\n' && !afterReturn))
                ++currentLine;
            afterReturn = c == '\r';
            c = advance();
        }
        if (c == eof)
            return false;
        token.clear();
        while (c != eof && !isSpace(c) && token.size() <= longestNumber) {
            token.push_back(static_cast<char>(c));
            c = advance();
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
    static constexpr int eof = -1;

    // The byte at the reading point, or eof.
    int current() {
        if (at >= end) {
            at = 0;
            end = source.read(buffer.data(), buffer.size());
            if (end == 0)
                return eof;
        }
        return static_cast<unsigned char>(buffer[at]);
    }
    int advance() {
        ++at;
        return current();
    }

    inline static const std::string byteOrderMark = "\xef\xbb\xbf";
    byteSource& source;
    std::vector<char> buffer;
    std::size_t at = 0, end = 0; // the buffer's unread bytes
    std::size_t currentLine = 1;
    bool atFileStart = true;
};

enum class parsed { number, notANumber, outOfRange, tooLong };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number: an optional sign, digits with an optional point (with a digit on at least
// one side of it), an optional exponent; nothing else, so "inf", "0x1p3" and "1.5.3" are not.
bool isDecimalNumber(const char* at, const char* end) {
    if (at != end && (*at == '+' || *at == '-'))
        ++at;
    std::size_t digits = 0;
    for (; at != end && isDigit(*at); ++at)
        ++digits;
    if (at != end && *at == '.')
        for (++at; at != end && isDigit(*at); ++at)
            ++digits;
    if (digits == 0)
        return false;
    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        if (at != end && (*at == '+' || *at == '-'))
            ++at;
        if (at == end || !isDigit(*at))
            return false;
        while (at != end && isDigit(*at))
            ++at;
    }
    return at == end;
}

// The value is the nearest float (ties to even), a denormal or zero on underflow, and infinity
// only on overflow: fast_float's, which is correctly rounded and never looks at a locale, so a
// file gives the same bits with every C and C++ library.
//
// Attention: fast_float 3 returns no error beyond the float range, 4 and later return
// result_out_of_range both ways. Either way the value is documented as set, to a signed zero or
// a signed infinity, so the value alone tells underflow (read) from overflow (not read).
parsed parseFloat(const std::string& token, float& value) {
    if (token.size() > longestNumber)
        return parsed::tooLong;
    const char* first = token.data();
    const char* const end = first + token.size();
    if (!isDecimalNumber(first, end))
        return parsed::notANumber;
    if (*first == '+') // a sign fast_float leaves to its caller, as from_chars does
        ++first;
    const fast_float::from_chars_result read = fast_float::from_chars(first, end, value);
    if ((read.ec != std::errc() && read.ec != std::errc::result_out_of_range) || read.ptr != end)
        return parsed::notANumber;
    return std::isinf(value) ? parsed::outOfRange : parsed::number;
}

// The values that GL draws otherwise than written, in the order of the fields that hold them: a
// disc's radius is its size whatever its sign, the picture's shorter side shows -15 to 15, and a
// colour channel is clamped to 0 to 1.
enum noteKind { negativeRadius, radiusPastPicture, colourAboveOne, noteKinds };
constexpr float pictureSpan = 30.0f;

bool isOdd(int kind, int field, float value) {
    switch (kind) {
    case negativeRadius:
        return field == 1 && value < 0.0f;
    case radiusPastPicture:
        return field == 1 && std::fabs(value) > pictureSpan;
    default:
        return field >= 3 && value > 1.0f;
    }
}

// The note on a value of the kind, written as token.
std::string noteText(int kind, const std::string& token) {
    switch (kind) {
    case negativeRadius:
        return "a disc radius of " + token + " is below 0: the disc is drawn as its size, " +
               token.substr(1);
    case radiusPastPicture:
        return "a disc radius of " + token +
               " is larger than the whole picture, whose shorter side shows -15 to 15";
    default:
        return "a colour of " + token + " is above 1: colours run from 0 to 1, so it is drawn as 1";
    }
}

// A file's bytes through C stdio, which tells a read error (a directory on Linux, an I/O error)
// from the end of the file on every library: through ferror. Binary mode, so that Windows's
// runtime neither ends the data at a Ctrl-Z nor rewrites line ends.
class fileSource final : public byteSource {
  public:
    explicit fileSource(std::FILE* file) : file(file) {}
    std::size_t read(char* to, std::size_t size) override { return std::fread(to, 1, size, file); }
    bool failed() const { return std::ferror(file) != 0; }

  private:
    std::FILE* file;
};

} // namespace

std::size_t textSource::read(char* to, std::size_t size) {
    const std::size_t given = text.copy(to, size, at);
    at += given;
    return given;
}

readResult readPlanets(byteSource& in, std::vector<planet>& out) {
    readResult result;
    tokenReader tokens(in);
    // cppcheck-suppress variableScope ; one buffer for every token, so reading allocates nothing
    std::string token;
    bool noted[noteKinds] = {};
    // A record's odd values, each kind's first by its line and token, count once the record is
    // read whole: one cut short adds nothing.
    readNote pending[noteKinds];
    for (;;) {
        float field[fieldsPerRecord];
        std::size_t recordLine = 0;
        for (readNote& note : pending)
            note.line = 0;
        for (int i = 0; i < fieldsPerRecord; ++i) {
            if (!tokens.next(token)) {
                if (i > 0)
                    result.stop = readStop{
                        recordLine, "the file ends inside a record (" + std::to_string(i) +
                                        " of its " + std::to_string(fieldsPerRecord) + " numbers)"};
                return result;
            }
            if (i == 0)
                recordLine = tokens.line();
            const parsed outcome = parseFloat(token, field[i]);
            if (outcome != parsed::number) {
                const char* what =
                    outcome == parsed::outOfRange ? "a number beyond the float range, found "
                    : outcome == parsed::tooLong  ? "a word too long to be read as a number, found "
                                                  : "expected a number, found ";
                result.stop = readStop{tokens.line(), what + quoted(token) + namedCharacter(token)};
                return result;
            }
            for (int kind = 0; kind < noteKinds; ++kind)
                if (!noted[kind] && pending[kind].line == 0 && isOdd(kind, i, field[i]))
                    pending[kind] = readNote{tokens.line(), token};
        }
        out.emplace_back(field[0], field[1], field[2], field[3], field[4], field[5]);
        ++result.bodies;
        for (int kind = 0; kind < noteKinds; ++kind)
            if (pending[kind].line != 0) {
                noted[kind] = true;
                result.notes.push_back({pending[kind].line, noteText(kind, pending[kind].text)});
            }
    }
}

std::string describeStop(const std::string& fileName, const readResult& result) {
    if (!result.stop)
        return {};
    return fileName + ":" + std::to_string(result.stop->line) + ": " + result.stop->reason +
           "; reading stopped after " + std::to_string(result.bodies) +
           (result.bodies == 1 ? " body" : " bodies");
}

std::string describeNote(const std::string& fileName, const readNote& note) {
    return fileName + ":" + std::to_string(note.line) + ": " + note.text;
}

bool loadPlanetFile(const char* fileName, std::vector<planet>& out, std::string& warnings) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"),
                                                               std::fclose);
    if (!file)
        return false;
    fileSource source(file.get());
    const readResult result = readPlanets(source, out);
    if (source.failed())
        return false;
    for (const readNote& note : result.notes)
        warnings += describeNote(fileName, note) + '\n';
    if (result.stop)
        warnings += describeStop(fileName, result) + '\n';
    return true;
}
