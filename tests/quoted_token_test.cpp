/*
 * Runs one table of words through quoted and namedCharacter and compares each result as an exact
 * string. The rows go from plain ASCII through pasted look-alikes and characters that do not show
 * to malformed UTF-8, for which the name stays empty. Both calls take the same raw token and no
 * row depends on another, so rows can be added in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene/quoted_token.h"

// A word as a warning shows it: text that a terminal shows as it is, the rest as bytes, and the
// first character other than ASCII named, the ones that pasted typography brings in words.
TEST(QuotedToken, ShowsWhatShowsAndNamesThePastedCharacter) {
    // 31 letters leave one byte of the 32, but U+2212 takes three, so the cut falls back to 31.
    // The name is still expected, since namedCharacter gets the whole token.
    const std::string a31(31, 'a');
    const struct {
        const char* name;
        std::string token, quoted, named;
    } cases[] = {
        {"ASCII", "abc", "\"abc\"", ""},
        {"a minus sign", "\u22124", "\"\u22124\"", ": \u2212 (U+2212, a minus sign) is not \"-\""},
        {"an en dash", "\u20133", "\"\u20133\"", ": \u2013 (U+2013, an en dash) is not \"-\""},
        {"a middle dot", "1\u00b75", "\"1\u00b75\"",
         ": \u00b7 (U+00B7, a middle dot) is not \".\""},
        {"a fullwidth digit", "\uff11\uff12", "\"\uff11\uff12\"",
         ": \uff11 (U+FF11, a fullwidth digit 1) is not \"1\""},
        {"a no-break space, by its code", "0\u00a01.2", "\"0\u00a01.2\"",
         ": U+00A0, a no-break space, is not a plain space, which parts numbers"},
        {"a zero-width space, as bytes", "1\u200b2", "\"1\\xe2\\x80\\x8b2\"",
         ": U+200B, a zero-width space, is not a plain space, which parts numbers"},
        {"a direction override, as bytes", "\u202e1", "\"\\xe2\\x80\\xae1\"",
         ": U+202E, a character that does not show, is no part of a number"},
        {"a C1 control, as bytes", "\xc2\x85", "\"\\xc2\\x85\"",
         ": U+0085, a character that does not show, is no part of a number"},
        {"any other, by its code", "1\u00e9", "\"1\u00e9\"",
         ": \u00e9 (U+00E9) is no part of a number"},
        {"four bytes", "\U0001f600", "\"\U0001f600\"",
         ": \U0001f600 (U+1F600) is no part of a number"},
        {"not UTF-8: a stray byte", "\xff", "\"\\xff\"", ""},
        {"not UTF-8: an overlong slash", "\xc0\xaf", "\"\\xc0\\xaf\"", ""},
        {"not UTF-8: a surrogate", "\xed\xa0\x80", "\"\\xed\\xa0\\x80\"", ""},
        {"not UTF-8: cut short", "1\xe2\x88", "\"1\\xe2\\x88\"", ""},
        {"not UTF-8: past U+10FFFF", "\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\"", ""},
        {"cut at 32 bytes, not inside a character", a31 + "\u2212", "\"" + a31 + "...\"",
         ": \u2212 (U+2212, a minus sign) is not \"-\""},
    };
    for (const auto& c : cases) {
        // Some tokens do not show when printed, so a failure needs the row's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoted(c.token), c.quoted);
        EXPECT_EQ(namedCharacter(c.token), c.named);
    }
}
