#include "engine/core/JsonText.h"

#include "engine/core/Utf8Text.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace fpAudio
{
namespace
{
// Longest number literal accepted, and the most digits before its point or exponent: JUCE reads
// those digits into a 64-bit integer with no overflow check, so 19 or more would overflow.
constexpr int maxNumberLength = 40;
constexpr int maxIntegerDigits = 18;
// JUCE accumulates the exponent in an int with no overflow check.
constexpr int maxExponentDigits = 4;

bool isSpace (char c) noexcept
{
    // What JUCE's parser skips between tokens in ASCII; other white space is refused.
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c) noexcept
{
    return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Walks UTF-8 JSON text token by token the way JUCE's parser reads it (strings in either quote,
// trailing commas allowed as JUCE allows them), without recursion, and accepts only text that
// JUCE parses safely: one object or array, nesting at most maxDepth, number literals short
// enough for JUCE's integer arithmetic, nothing after the value. Returns the reason for a
// refusal, or an empty string.
class JsonChecker
{
public:
    JsonChecker (const char* utf8, size_t size, int depthLimit)
        : text (utf8)
        , end (utf8 + size)
        , maxDepth (depthLimit)
    {
    }

    juce::String check()
    {
        skipSpace();
        if (p == end)
            return "The JSON text is empty.";
        if (*p != '{' && *p != '[')
            return failure ("expected '{' or '['");

        // The open containers, innermost last; after each value, what may follow.
        std::vector<char> open;
        enum class Next
        {
            value,
            valueOrClose,
            keyOrClose,
            commaOrClose
        };
        Next next = Next::value;

        for (;;)
        {
            skipSpace();
            if (p == end)
            {
                if (open.empty() && next == Next::commaOrClose)
                    return {};
                return failure ("the text ends inside an object or array");
            }
            const char c = *p;
            if (next == Next::commaOrClose)
            {
                if (open.empty())
                    return failure ("unexpected text after the JSON value");
                ++p;
                if (c == ',')
                    next = open.back() == '{' ? Next::keyOrClose : Next::valueOrClose;
                else if ((c == '}' && open.back() == '{') || (c == ']' && open.back() == '['))
                    open.pop_back();
                else
                    return failure (open.back() == '{' ? "expected ',' or '}'" : "expected ',' or ']'",
                                    p - 1);
                continue;
            }
            if (next == Next::keyOrClose)
            {
                if (c == '}')
                {
                    ++p;
                    open.pop_back();
                    next = Next::commaOrClose;
                    continue;
                }
                if (c != '"')
                    return failure ("expected a property name in double quotes");
                const auto* nameStart = p;
                if (auto why = skipString(); why.isNotEmpty())
                    return why;
                if (p - nameStart == 2)
                    return failure ("a property name is empty", nameStart);
                skipSpace();
                if (p == end || *p != ':')
                    return failure ("expected ':'");
                ++p;
                next = Next::value;
                continue;
            }
            if (next == Next::valueOrClose && c == ']')
            {
                ++p;
                open.pop_back();
                next = Next::commaOrClose;
                continue;
            }

            // A value.
            if (c == '{' || c == '[')
            {
                if (static_cast<int> (open.size()) >= maxDepth)
                    return "The JSON text nests deeper than " + juce::String (maxDepth) + " levels.";
                open.push_back (c);
                ++p;
                next = c == '{' ? Next::keyOrClose : Next::valueOrClose;
                continue;
            }
            juce::String why;
            if (c == '"' || c == '\'')
                why = skipString();
            else if (c == '-' || isDigit (c))
                why = skipNumber();
            else if (!(skipWord ("true") || skipWord ("false") || skipWord ("null")))
                why = failure ("unexpected character");
            if (why.isNotEmpty())
                return why;
            next = Next::commaOrClose;
        }
    }

private:
    const char* const text;
    const char* const end;
    const int maxDepth;
    const char* p = text;

    juce::String failure (const char* what) const { return failure (what, p); }

    juce::String failure (const char* what, const char* at) const
    {
        int line = 1, column = 1;
        for (const char* q = text; q < at; ++q)
        {
            if (*q == '\n')
            {
                ++line;
                column = 1;
            }
            else if ((static_cast<unsigned char> (*q) & 0xc0) != 0x80)
                ++column;
        }
        return "The JSON text is not valid at line " + juce::String (line) + ", column "
               + juce::String (column) + ": " + what + ".";
    }

    void skipSpace() noexcept
    {
        while (p != end && isSpace (*p))
            ++p;
    }

    bool skipWord (const char* word) noexcept
    {
        const char* q = p;
        for (; *word != 0; ++word, ++q)
            if (q == end || *q != *word)
                return false;
        p = q;
        return true;
    }

    // A string in the quote at p; JUCE ends it at the same quote, and a backslash escapes one
    // character (four hex digits after \u).
    juce::String skipString()
    {
        const char* start = p;
        const char quote = *p++;
        while (p != end && *p != quote)
        {
            if (*p == '\\')
            {
                if (++p == end)
                    break;
                if (*p == 'u')
                {
                    int value = 0;
                    for (int i = 0; i < 4; ++i)
                    {
                        if (++p == end || !isHexDigit (*p))
                            return failure ("a \\u escape needs four hexadecimal digits");
                        value =
                            value * 16
                            + juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*p));
                    }
                    if (value == 0)
                        return failure ("a string holds the character U+0000");
                }
            }
            ++p;
        }
        if (p == end)
            return failure ("a string is not closed", start);
        ++p;
        return {};
    }

    // Skips a run of decimal digits; how many there were.
    int skipDigits() noexcept
    {
        const char* start = p;
        while (p != end && isDigit (*p))
            ++p;
        return static_cast<int> (p - start);
    }

    juce::String skipNumber()
    {
        const char* start = p;
        if (*p == '-')
            ++p;
        const int integerDigits = skipDigits();
        if (integerDigits == 0)
            return failure ("a minus sign is not followed by a digit", start);
        if (integerDigits > maxIntegerDigits)
            return failure ("a number has more than 18 digits before its decimal point", start);
        if (p != end && *p == '.')
        {
            ++p;
            if (skipDigits() == 0)
                return failure ("a decimal point is not followed by a digit", start);
        }
        if (p != end && (*p == 'e' || *p == 'E'))
        {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            const int exponentDigits = skipDigits();
            if (exponentDigits == 0)
                return failure ("an exponent has no digits", start);
            if (exponentDigits > maxExponentDigits)
                return failure ("a number's exponent has more than 4 digits", start);
        }
        if (p - start > maxNumberLength)
            return failure ("a number literal is longer than 40 characters", start);
        if (p != end && !(isSpace (*p) || *p == ',' || *p == ']' || *p == '}'))
            return failure ("a number is followed by unexpected text", start);
        return {};
    }
};

// True when every number in the value is finite (a literal like 1e999 reads as infinity). The
// value's depth is bounded by the check above, so the recursion is too.
bool allFinite (const juce::var& v)
{
    if (v.isDouble())
        return std::isfinite (static_cast<double> (v));
    if (const auto* array = v.getArray())
    {
        for (const auto& element : *array)
            if (!allFinite (element))
                return false;
        return true;
    }
    if (auto* object = v.getDynamicObject())
        for (const auto& property : object->getProperties())
            if (!allFinite (property.value))
                return false;
    return true;
}
} // namespace

juce::var parseBoundedJson (const juce::String& text, juce::String& error, std::size_t maxBytes, int maxDepth)
{
    error = {};
    const auto size = text.getNumBytesAsUTF8();
    if (size > maxBytes)
    {
        error = "The JSON text is larger than " + juce::String (maxBytes) + " bytes.";
        return {};
    }
    if (!isWellFormedUtf8 (text.toRawUTF8(), size))
    {
        error = "The JSON text is not well-formed UTF-8.";
        return {};
    }
    error = JsonChecker (text.toRawUTF8(), size, maxDepth).check();
    if (error.isNotEmpty())
        return {};
    juce::var parsed;
    const auto result = juce::JSON::parse (text, parsed);
    if (result.failed())
    {
        error = "The text is not valid JSON: " + result.getErrorMessage();
        return {};
    }
    if (!allFinite (parsed))
    {
        error = "The JSON text holds a number too large to represent.";
        return {};
    }
    return parsed;
}

juce::String jsonNumber (double value)
{
    if (!std::isfinite (value))
        return "null";
    char text[64];
    std::snprintf (text, sizeof (text), "%.15f", value);
    return text;
}

} // namespace fpAudio
