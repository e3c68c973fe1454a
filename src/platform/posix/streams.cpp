// The messages on C's standard streams: POSIX systems and the web page, whose streams the page
// shows.
#include <cstdio>

#include "platform/user_message.h"

namespace {

// Through C's streams, not C++'s: the same bytes (std::cout and std::cerr are tied to them),
// without the C++ streams' objects, which are over a tenth of the web page's program.
void writeLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
}

} // namespace

void tellUser(const std::string& line) {
    writeLine(stdout, line);
}

void warnUser(const std::string& line) {
    writeLine(stderr, line);
}
