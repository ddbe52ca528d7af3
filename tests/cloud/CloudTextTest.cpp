/*
 * Checks the text and configuration helpers behind the sign-in, without any network traffic. Most
 * tests run a table of inputs through one function, where a refused row often differs from an
 * accepted one in a single detail. The helpers build on each other: random bytes become base64url
 * text, that text must pass the opaque check, and the PKCE challenge is a digest in the same
 * encoding. The remaining tests cover reading and writing JSON, decoding UTF-8, and which
 * addresses and client identifiers are accepted.
 */
#include "cloud/CloudText.h"
#include "cloud/CloudConfig.h"
#include "cloud/CloudConnection.h"

#include "platform/SecureRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

using strumvaleCloud::Connection;
namespace text = strumvaleCloud::text;

TEST (CloudText, Base64UrlFollowsTheStandardAlphabetWithTwoSubstitutionsAndNoPadding)
{
    // Bytes chosen so that the standard encoding contains "+", "/" and "=" padding.
    const struct
    {
        // The lengths cover all three remainders modulo 3, so both padded forms and the unpadded
        // one occur. For 0xfb 0xff the six-bit groups are 62, 63 and 60, the last filled up with
        // two zero bits, which gives "-", "_" and "8".
        std::vector<unsigned char> bytes;
        const char* expected;
    } cases[] = {
        { {}, "" },
        { { 'f' }, "Zg" },
        { { 'f', 'o' }, "Zm8" },
        { { 'f', 'o', 'o' }, "Zm9v" },
        { { 0xfb, 0xff }, "-_8" },        // standard: "+/8="
        { { 0x3e, 0x3f, 0xff }, "Pj__" }, // standard: "Pj//"
        { { 0xf8 }, "-A" },               // standard: "+A=="
    };

    for (const auto& c : cases)
        EXPECT_EQ (text::base64Url (c.bytes.data(), c.bytes.size()), juce::String (c.expected));
}

// Both challenges are 43 characters long: a 32-byte digest makes ten groups of 3 bytes, or 40
// characters, and the 2 bytes left over make 3 more without padding.
TEST (CloudText, PkceChallengeMatchesTheKnownS256Vector)
{
    // The worked example of the PKCE standard (RFC 7636, appendix B).
    EXPECT_EQ (Connection::pkceChallenge ("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
               juce::String ("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // SHA-256 of the empty input, base64url.
    EXPECT_EQ (Connection::pkceChallenge (""), juce::String ("47DEQpj8HBSa-_TImW-5JCeuQeRkm5NMpJWZG3hSuFU"));
}

TEST (CloudText, OpaqueMeansExactly43Base64UrlCharacters)
{
    const juce::String good ("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    ASSERT_EQ (good.length(), 43);

    // Each replacement row keeps the length at 43, so the character itself has to be refused. That
    // includes "+", "/" and "=" from standard base64, and a letter outside ASCII that a
    // locale-style letter test might let through.
    const struct
    {
        juce::String candidate;
        bool opaque;
    } cases[] = {
        { good, true },
        { good.dropLastCharacters (1), false },
        { good + "A", false },
        { good.replaceSection (5, 1, "+"), false },
        { good.replaceSection (5, 1, "/"), false },
        { good.replaceSection (5, 1, "="), false },
        { good.replaceSection (5, 1, " "), false },
        { good.replaceSection (5, 1, juce::String::charToString (0xe9)), false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (text::isOpaque (c.candidate), c.opaque) << c.candidate;
}

TEST (CloudText, SecureRandomDrawsDifferEveryTimeAndEncodeAsOpaqueText)
{
    std::set<juce::String> seen;
    for (int i = 0; i < 64; ++i)
    {
        // 32 bytes are what gives the 43 characters isOpaque asks for; another size would fail the
        // check below.
        unsigned char bytes[32] = {};
        ASSERT_TRUE (platform::fillSecureRandom (bytes, sizeof (bytes)));
        const auto encoded = text::base64Url (bytes, sizeof (bytes));
        EXPECT_TRUE (text::isOpaque (encoded));
        seen.insert (encoded);
    }
    // A set drops duplicates, so a size of 64 means that no two draws were equal.
    EXPECT_EQ (seen.size(), 64u);

    // A large request is filled completely (getrandom may return short counts).
    std::vector<unsigned char> big (1 << 20, 0);
    // The buffer starts as zeros, so a part left unfilled shows up as too many zero bytes.
    // Stopping halfway, for example, would add 524288 to the first bucket, where about 4096 are
    // expected.
    ASSERT_TRUE (platform::fillSecureRandom (big.data(), big.size()));
    std::array<int, 256> histogram{};
    for (auto b : big)
        ++histogram[b];
    for (int count : histogram)
        EXPECT_NEAR (count, 4096, 400); // 1 MiB over 256 values: ~6 standard deviations
}

TEST (CloudText, JsonBodyKeepsThePairsInOrderOnOneLine)
{
    // The quote and the backslash in the values must be escaped in the body and come back
    // unchanged from the parser.
    const auto body = Connection::jsonBody ({ { "challenge", "c\"1" },
                                              { "code", "4/0A\\x" },
                                              { "code_verifier", "v" },
                                              { "redirect_uri", "http://127.0.0.1:5000/" } });

    EXPECT_FALSE (body.containsAnyOf ("\r\n"));
    // The quotes belong to the search text: without them "code" would also match the start of
    // "code_verifier". A missing later key gives -1 and fails its comparison, and a missing first
    // key is caught by the parsed values below.
    EXPECT_LT (body.indexOf ("\"challenge\""), body.indexOf ("\"code\""));
    EXPECT_LT (body.indexOf ("\"code\""), body.indexOf ("\"code_verifier\""));
    EXPECT_LT (body.indexOf ("\"code_verifier\""), body.indexOf ("\"redirect_uri\""));

    const auto parsed = juce::JSON::parse (body);
    EXPECT_EQ (parsed["challenge"].toString(), juce::String ("c\"1"));
    EXPECT_EQ (parsed["code"].toString(), juce::String ("4/0A\\x"));
    EXPECT_EQ (parsed["redirect_uri"].toString(), juce::String ("http://127.0.0.1:5000/"));
    // No pairs still give a valid, empty object.
    EXPECT_EQ (Connection::jsonBody ({}), juce::String ("{}"));
}

// Every refusal is seen as a result that is not an object, so a caller can test isObject() alone,
// whether the text was malformed, too deep or simply of another JSON type.
TEST (CloudText, JsonObjectReaderRefusesNonObjectsAndDeepNesting)
{
    EXPECT_TRUE (text::parseJsonObject ("{\"a\": [1, {\"b\": 2}]}").isObject());
    EXPECT_FALSE (text::parseJsonObject ("[1, 2]").isObject());
    EXPECT_FALSE (text::parseJsonObject ("\"text\"").isObject());
    EXPECT_FALSE (text::parseJsonObject ("{\"a\": ").isObject());
    EXPECT_FALSE (text::parseJsonObject ("").isObject());

    // 32 levels are read; 33 are refused; brackets inside strings do not count.
    const auto nested = [] (int depth) {
        // Each level opens one object around the next, so nested (2) is {"a":{"a":1}}.
        return juce::String::repeatedString ("{\"a\":", depth) + "1"
               + juce::String::repeatedString ("}", depth);
    };
    EXPECT_TRUE (text::parseJsonObject (nested (32)).isObject());
    EXPECT_FALSE (text::parseJsonObject (nested (33)).isObject());
    // The string holds 200 opening brackets, far above the limit of 32, so counting them would
    // refuse this valid object.
    EXPECT_TRUE (
        text::parseJsonObject ("{\"a\": \"" + juce::String::repeatedString ("[{", 100) + "\"}").isObject());

    // A hostile body of the largest accepted size must not exhaust the stack.
    EXPECT_FALSE (text::parseJsonObject (juce::String::repeatedString ("[", 16384)).isObject());

    // Replies JUCE's parser would mishandle: nesting hidden behind a single-quoted string, an
    // exponent or integer that overflows its arithmetic, an infinite value, trailing text.
    for (const auto& hostile :
         { "{\"a\": ['\"', " + juce::String::repeatedString ("[", 16384) + "]}",
           juce::String ("{\"expires_in\": 1e99999999999}"),
           juce::String ("{\"expires_in\": 99999999999999999999}"), juce::String ("{\"expires_in\": 1e999}"),
           juce::String ("{\"token\": \"x\"} {\"token\": \"y\"}") })
        EXPECT_FALSE (text::parseJsonObject (hostile).isObject()) << hostile.substring (0, 40);
}

// A refusal gives an empty string, with no partial text: the valid "o" in front of a bad byte is
// dropped too.
TEST (CloudText, DecodeUtf8RefusesInvalidBytesAndNul)
{
    const auto decode = [] (std::initializer_list<unsigned char> bytes)
    {
        std::vector<unsigned char> b (bytes);
        return text::decodeUtf8 (juce::MemoryBlock (b.data(), b.size()));
    };

    EXPECT_EQ (decode ({ 'o', 'k', 0xc3, 0xa9 }), juce::String::fromUTF8 ("ok\xc3\xa9"));
    EXPECT_EQ (decode ({ 'o', 0xc3 }), juce::String());
    EXPECT_EQ (decode ({ 'o', 0xff, 'k' }), juce::String());
    // NUL is valid UTF-8 but ends a C-style string, so text behind it could go unnoticed.
    EXPECT_EQ (decode ({ 'o', 0, 'k' }), juce::String());
    // Overlong forms (the framework's check lets them through): a request holding one made a
    // substring of it write past its buffer.
    EXPECT_EQ (decode ({ 'o', 0xc0, 0x99, 'k' }), juce::String());
    EXPECT_EQ (decode ({ 'o', 0xe0, 0x80, 0xaf }), juce::String());
    EXPECT_EQ (decode ({ 0xed, 0xa0, 0x80 }), juce::String()); // a surrogate
}

TEST (CloudConfig, OnlyHttpsOrTheLiteralLoopbackAddressMayBeContacted)
{
    const struct
    {
        const char* address;
        bool service, authorization;
    } cases[] = {
        { "https://api.strumvale.com", true, true },
        { "HTTPS://api.strumvale.com/v2", true, true },
        { "https://accounts.google.com/o/oauth2/v2/auth", true, true },
        { "https://", false, false },
        { "https:///health", false, false },
        { "http://api.strumvale.com", false, false },
        { "http://127.0.0.1:8443", true, false },
        { "http://127.0.0.1", true, false },
        { "http://127.0.0.1/base", true, false },
        { "http://127.0.0.1:0", false, false },
        { "http://127.0.0.1:65536", false, false },
        { "http://127.0.0.1:80@api.example.com", false, false },
        { "http://127.0.0.1.example.com", false, false },
        { "http://localhost:8443", false, false },
        { "http://127.0.0.2:8443", false, false },
        { "ftp://127.0.0.1:21", false, false },
        { "file:///etc/passwd", false, false },
        { "javascript:alert(1)", false, false },
        { "https://api.strumvale.com/a b", false, false },
        { "", false, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (strumvaleCloud::isPermittedServiceAddress (c.address), c.service) << c.address;
        EXPECT_EQ (strumvaleCloud::isPermittedAuthorizationEndpoint (c.address), c.authorization)
            << c.address;
    }

    // Blanks at both ends and all trailing slashes go, here two of them, while the slashes after
    // the scheme stay.
    EXPECT_EQ (strumvaleCloud::normalisedServiceAddress ("  https://api.strumvale.com// "),
               juce::String ("https://api.strumvale.com"));
}

TEST (CloudConfig, ClientIdentifierMustHaveTheRegisteredForm)
{
    const juce::String suffix (".apps.googleusercontent.com");
    // The lengths matter: 12 digits and 32 letters or digits are the accepted form.
    const juce::String digits ("123456789012"), letters ("abcdefghijklmnopqrstuvwxyz012345");

    const struct
    {
        // The row with one digit fewer has one letter more, 11 and 33, so the total length is
        // unchanged and each part must be measured by itself. "12345678901a" likewise keeps 12
        // characters but is not all digits.
        juce::String id;
        bool wellFormed;
    } cases[] = {
        { digits + "-" + letters + suffix, true },
        { {}, false },
        { digits + "-" + letters, false },
        { digits + "-" + letters + ".apps.example.com", false },
        { digits.dropLastCharacters (1) + "-" + letters + "a" + suffix, false },
        { digits + "-" + letters.dropLastCharacters (1) + suffix, false },
        { digits + "-" + letters.toUpperCase() + suffix, false },
        { digits + "_" + letters + suffix, false },
        { "12345678901a-" + letters + suffix, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (strumvaleCloud::isWellFormedClientId (c.id), c.wellFormed) << c.id;
}
