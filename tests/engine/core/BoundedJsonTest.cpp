/*
 * Runs texts through `fpAudio::parseBoundedJson` and checks both the returned value and the error
 * string it fills in. For accepted texts, JUCE's own parser supplies the expected value; for
 * refused ones, a phrase of the message does. Two further tests cover the position given in a
 * message together with the caller's size and depth caps, and a round trip of numbers through
 * `fpAudio::jsonNumberList`.
 */
#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds the nested inputs: 64 opening plus 64 closing brackets give 128 characters and 64 levels.
// With a count of 100000 and no closing brackets, the text is also cut short, yet the depth
// message is the one expected.
juce::String repeated (const char* s, int times)
{
    return juce::String::repeatedString (s, times);
}
} // namespace

// Each text either parses to the value JUCE gives for it, or is refused with a sentence that
// names the fault, before JUCE's parser (which would recurse without limit, overflow its integer
// arithmetic or ignore trailing text) sees it.
TEST (BoundedJson, AcceptsWhatJuceReadsSafelyAndRefusesTheRestWithAReason)
{
    struct Case
    {
        const char* what;
        juce::String text;
        const char* refusal; // a phrase of the error, or null when the text must parse
    };
    // Several limits are tested on both sides: 64 levels pass and 65 do not, 18 integer digits
    // pass and 19 do not. The 41-character number is "1." plus 39 ones. An exponent's sign is not
    // counted among its four digits, so 1e-0300 passes; 1e999 has few enough digits and is refused
    // for its value instead.
    const Case cases[] = {
        { "object", "{\"a\": [1, 2.5, -3e2, true, false, null, \"x\"]}", nullptr },
        { "single-quoted value", "['x', \"y\"]", nullptr },
        { "brackets in strings of both quotes", "['[[[[', \"{{{{\", '\\'[', \"\\\"{\"]", nullptr },
        { "trailing comma, as JUCE allows", "[1, 2, ]", nullptr },
        { "surrounding white space", " \r\n\t{}\n ", nullptr },
        { "64 levels", repeated ("[", 64) + repeated ("]", 64), nullptr },
        { "18 integer digits", "[123456789012345678]", nullptr },
        { "15 decimal places as the system writes", "[-1234.123456789012345]", nullptr },
        { "four exponent digits", "[1e-0300]", nullptr },
        { "unicode escape", "[\"\\u00e9\"]", nullptr },

        { "65 levels", repeated ("[", 65) + repeated ("]", 65), "nests deeper than 64" },
        // A single-quoted string holding a double quote: a counter of double-quoted strings alone
        // would believe everything after it is inside a string.
        { "single quote hides the brackets", "['\"', " + repeated ("[", 100000), "nests deeper than 64" },
        { "double quote hides the brackets", "[\"'\", " + repeated ("[", 100000), "nests deeper than 64" },
        { "deep objects", repeated ("{\"a\":", 100) + "1" + repeated ("}", 100), "nests deeper than 64" },
        { "long exponent", "{\"drive\":1e99999999999}", "exponent has more than 4 digits" },
        { "19 integer digits", "[1234567890123456789]", "more than 18 digits" },
        { "long integer before a point", "[12345678901234567890.5]", "more than 18 digits" },
        { "41 characters", "[1." + repeated ("1", 39) + "]", "longer than 40 characters" },
        { "infinite value", "[1e999]", "too large to represent" },
        { "minus without digit", "[-x]", "minus sign" },
        { "minus then space", "[- 1]", "minus sign" },
        { "point without digit", "[1.]", "decimal point" },
        { "exponent without digit", "[1e]", "exponent has no digits" },
        { "hexadecimal", "[0x10]", "followed by unexpected text" },
        { "two points", "[22050.0.0]", "followed by unexpected text" },
        { "trailing garbage", "{\"a\": 1} x", "after the JSON value" },
        { "second document", "[1][2]", "after the JSON value" },
        { "cut short", "{\"a\": [1, 2", "ends inside" },
        { "open string", "[\"abc", "not closed" },
        { "empty", "", "empty" },
        { "only white space", "  \n", "empty" },
        { "bare number", "42", "expected '{' or '['" },
        { "single-quoted key", "{'a': 1}", "property name in double quotes" },
        { "empty key", "{\"\": 1}", "property name is empty" },
        { "missing colon", "{\"a\" 1}", "expected ':'" },
        { "mismatched close", "[1}", "expected ',' or ']'" },
        { "NUL escape", "[\"\\u0000\"]", "U+0000" },
        { "short unicode escape", "[\"\\u12\"]", "four hexadecimal digits" },
        { "word", "[nope]", "unexpected character" },
        // "\xc0\xa2" is an overlong '"': JUCE's decoder would end the string there.
        { "overlong UTF-8", juce::String::fromUTF8 ("[\"\xc0\xa2, [[[[\"]"), "not well-formed UTF-8" },
    };
    for (const auto& c : cases)
    {
        // Starts as a marker so that a call which leaves it untouched fails either way: it is not
        // empty, as an accepted text requires, and does not end in a full stop, as a refusal
        // requires.
        juce::String error = "(unset)";
        const auto parsed = fpAudio::parseBoundedJson (c.text, error);
        if (c.refusal == nullptr)
        {
            EXPECT_TRUE (error.isEmpty()) << c.what << ": " << error;
            juce::var reference;
            ASSERT_TRUE (juce::JSON::parse (c.text, reference).wasOk()) << c.what;
            // `juce::var` compares objects by pointer, and the two parses create separate objects,
            // so the trees are compared as single-line text.
            EXPECT_EQ (juce::JSON::toString (parsed, true), juce::JSON::toString (reference, true)) << c.what;
        }
        else
        {
            // An accepted text starts with a brace or bracket and gives an object or array, so a
            // void result can only mean refusal.
            EXPECT_TRUE (parsed.isVoid()) << c.what;
            EXPECT_TRUE (error.contains (c.refusal)) << c.what << ": " << error;
            EXPECT_TRUE (error.endsWithChar ('.')) << c.what << ": " << error;
        }
    }
}

TEST (BoundedJson, ReportsWhereTheTextGoesWrongAndHonoursTheCallersCaps)
{
    juce::String error;
    EXPECT_TRUE (fpAudio::parseBoundedJson ("{\n  \"a\": 1,\n  \"b\": 2.5.1\n}", error).isVoid());
    EXPECT_TRUE (error.contains ("line 3, column 8")) << error;

    // Seven bytes and three levels, so caps of 7 and 3 are met exactly and must pass; lowering
    // either one by one must refuse.
    const juce::String text ("[[[1]]]");
    EXPECT_TRUE (fpAudio::parseBoundedJson (text, error, 7, 3).isArray()) << error;
    EXPECT_TRUE (fpAudio::parseBoundedJson (text, error, 6, 3).isVoid());
    EXPECT_TRUE (error.contains ("larger than 6 bytes")) << error;
    EXPECT_TRUE (fpAudio::parseBoundedJson (text, error, 7, 2).isVoid());
    EXPECT_TRUE (error.contains ("nests deeper than 2")) << error;
}

// The numbers the system writes (15 decimal places) read back to the same doubles.
TEST (BoundedJson, NumbersWrittenByTheSystemReadBackExactlyEnough)
{
    const double values[] = { 0.0, -0.5, 1.0 / 3.0, 123456.789012345678, -179.999999999999, 1.0e-12 };
    juce::String error;
    const auto parsed = fpAudio::parseBoundedJson (fpAudio::jsonNumberList (values), error);
    // Stops here on a refusal, since the loop below would otherwise compare elements of a void
    // value.
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_EQ (parsed.size(), 6);
    // Rounding to 15 decimals moves a value by up to 5e-16, which the 1e-15 floor covers. Larger
    // values need the scaling: near 123456.789 neighbouring doubles lie about 1.5e-11 apart, and
    // the tolerance there is about 1.2e-10.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (static_cast<double> (parsed[i]), values[i],
                     1.0e-15 * juce::jmax (1.0, std::abs (values[i])));
}
