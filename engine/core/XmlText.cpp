#include "engine/core/XmlText.h"

#include "engine/core/Utf8Text.h"

#include <cstring>

namespace fpAudio
{
namespace
{
bool startsWith (const char* p, const char* end, const char* prefix) noexcept
{
    const auto n = std::strlen (prefix);
    return static_cast<std::size_t> (end - p) >= n && std::memcmp (p, prefix, n) == 0;
}

// The first occurrence of `what` at or after p, or null.
const char* find (const char* p, const char* end, const char* what) noexcept
{
    const auto n = std::strlen (what);
    for (; static_cast<std::size_t> (end - p) >= n; ++p)
        if (std::memcmp (p, what, n) == 0)
            return p;
    return nullptr;
}

bool isHex (char c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks the entity at p (just after '&'): one of the standard five, or a character reference
// of 1 to 12 decimal or 1 to 8 hexadecimal digits naming a character from U+0001 to U+10FFFF
// (surrogates excluded).
// Returns the position after its ';', or null.
const char* skipEntity (const char* p, const char* end) noexcept
{
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
    {
        const auto n = std::strlen (name);
        bool same = static_cast<std::size_t> (end - p) >= n;
        for (std::size_t i = 0; same && i < n; ++i)
            same = juce::CharacterFunctions::toLowerCase (
                       static_cast<juce::juce_wchar> (static_cast<unsigned char> (p[i])))
                   == name[i];
        if (same)
            return p + n;
    }
    if (p == end || *p != '#')
        return nullptr;
    ++p;
    const bool hex = p != end && (*p == 'x' || *p == 'X');
    if (hex)
        ++p;
    long long value = 0;
    int digits = 0;
    for (; p != end && *p != ';'; ++p, ++digits)
    {
        if (digits >= (hex ? 8 : 12) || !(hex ? isHex (*p) : (*p >= '0' && *p <= '9')))
            return nullptr;
        value = value * (hex ? 16 : 10)
                + juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (*p));
    }
    if (p == end || digits == 0 || value < 1 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return nullptr;
    return p + 1;
}

// The ASCII characters JUCE's parser takes into names. It also takes some non-ASCII letters,
// but which depends on the C library's locale, so names are held to ASCII here.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Accepts only well-formed markup, counting open elements. JUCE's parser carries on after many
// errors at the level above, so text it would stumble over is refused here rather than guessed
// at: what is accepted, JUCE reads without error and with the nesting counted. Returns the
// reason for a refusal, or an empty string.
juce::String checkXml (const char* p, const char* end, int maxDepth)
{
    const juce::String badEntity ("The XML text holds an entity other than the standard ones.");
    int depth = 0;
    while (p != end)
    {
        const char c = *p;
        if (c == '&')
        {
            p = skipEntity (p + 1, end);
            if (p == nullptr)
                return badEntity;
            continue;
        }
        if (c != '<')
        {
            ++p;
            continue;
        }
        if (startsWith (p, end, "<!--"))
        {
            const char* close = find (p + 4, end, "-->");
            if (close == nullptr)
                return "The XML text has a comment that is not closed.";
            p = close + 3;
        }
        else if (startsWith (p, end, "<![CDATA["))
        {
            const char* close = find (p + 9, end, "]]>");
            if (close == nullptr)
                return "The XML text has a CDATA section that is not closed.";
            p = close + 3;
        }
        else if (startsWith (p, end, "<?"))
        {
            // Inside an element, JUCE's parser steps back over an instruction that text follows
            // and reads it again for ever; before and after the root element it is harmless.
            if (depth > 0)
                return "The XML text has a processing instruction inside an element, which is not accepted.";
            const char* close = find (p + 2, end, "?>");
            if (close == nullptr)
                return "The XML text has a processing instruction that is not closed.";
            p = close + 2;
        }
        else if (startsWith (p, end, "<!"))
            return "The XML text holds a document type or other declaration, which is not accepted.";
        else if (startsWith (p, end, "</"))
        {
            p += 2;
            const char* name = p;
            while (p != end && isNameChar (*p))
                ++p;
            while (p != end && isSpace (*p))
                ++p;
            if (p == name || p == end || *p != '>' || --depth < 0)
                return "The XML text has a malformed or unmatched closing tag.";
            ++p;
        }
        else
        {
            // A start tag: its name, then attributes name="value", then > or />.
            ++p;
            const char* name = p;
            while (p != end && isNameChar (*p))
                ++p;
            if (p == name)
                return "The XML text has a '<' that starts no tag.";
            for (;;)
            {
                while (p != end && isSpace (*p))
                    ++p;
                if (p == end)
                    return "The XML text ends inside a tag.";
                const bool closesItself = *p == '/' && p + 1 != end && p[1] == '>';
                if (*p == '>' || closesItself)
                {
                    // An element that closes itself is still one level below its parent.
                    if (depth + 1 > maxDepth)
                        return "The XML text nests elements deeper than " + juce::String (maxDepth)
                               + " levels.";
                    if (closesItself)
                    {
                        p += 2;
                        break;
                    }
                    ++depth;
                    ++p;
                    break;
                }
                const char* attribute = p;
                while (p != end && isNameChar (*p))
                    ++p;
                while (p != end && isSpace (*p))
                    ++p;
                if (p == attribute || p == end || *p != '=')
                    return "The XML text has a malformed attribute.";
                ++p;
                while (p != end && isSpace (*p))
                    ++p;
                if (p == end || (*p != '"' && *p != '\''))
                    return "The XML text has an attribute value that is not quoted.";
                const char quote = *p++;
                while (p != end && *p != quote)
                {
                    if (*p == '&')
                    {
                        p = skipEntity (p + 1, end);
                        if (p == nullptr)
                            return badEntity;
                    }
                    else
                        ++p;
                }
                if (p == end)
                    return "The XML text ends inside an attribute value.";
                ++p;
            }
        }
    }
    if (depth != 0)
        return "The XML text ends before all its elements are closed.";
    return {};
}
} // namespace

std::unique_ptr<juce::XmlElement> parseBoundedXml (const juce::String& text, juce::String& error,
                                                   std::size_t maxBytes, int maxDepth)
{
    error = {};
    const auto size = text.getNumBytesAsUTF8();
    if (size > maxBytes)
    {
        error = "The XML text is larger than " + juce::String (maxBytes) + " bytes.";
        return nullptr;
    }
    const char* start = text.toRawUTF8();
    if (!isWellFormedUtf8 (start, size))
    {
        error = "The XML text is not well-formed UTF-8.";
        return nullptr;
    }
    error = checkXml (start, start + size, maxDepth);
    if (error.isNotEmpty())
        return nullptr;
    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();
    if (root == nullptr)
    {
        const auto why = document.getLastParseError();
        error = "The text is not valid XML" + (why.isNotEmpty() ? ": " + why + "." : juce::String ("."));
    }
    return root;
}

} // namespace fpAudio
