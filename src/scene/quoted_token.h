// How a word of planets.txt is shown in a warning: quoted, safe on a terminal, and its first
// character other than ASCII, the kind that pasted typography brings, named in words.
#pragma once

#include <string>

// The token in double quotes, cut at 32 bytes ("..." then follows). A quote and a backslash are
// escaped; a character of valid UTF-8 that shows is kept, and every other byte (a control, an
// invisible or direction-changing character, a byte that is not UTF-8) is written as \xNN.
std::string quoted(const std::string& token);

// The first character of token other than ASCII, named and set beside what a number takes, e.g.
// ": − (U+2212, a minus sign) is not \"-\"". Empty when token is ASCII or not valid UTF-8 there.
std::string namedCharacter(const std::string& token);
