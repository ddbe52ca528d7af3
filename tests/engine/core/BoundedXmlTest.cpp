#include "engine/core/XmlText.h"

#include <gtest/gtest.h>

namespace
{
juce::String repeated (const char* s, int times)
{
    return juce::String::repeatedString (s, times);
}
} // namespace

// Well-formed documents parse to what JUCE's parser makes of them; anything JUCE would recurse
// on without limit, expand from a document type, or stumble over and carry on after is refused
// with a sentence before JUCE sees it.
TEST (BoundedXml, AcceptsWellFormedDocumentsAndRefusesTheRestWithAReason)
{
    struct Case
    {
        const char* what;
        juce::String text;
        const char* refusal; // a phrase of the error, or null when the text must parse
    };
    const Case cases[] = {
        { "settings as JUCE writes them",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"strumValeInputMuted\" "
          "val=\"1\"/>\n"
          "  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"a "
          "&amp; b\"/>\n"
          "  </VALUE>\n</PROPERTIES>\n",
          nullptr },
        { "comment, CDATA and markup characters in values",
          "<a x='1 > 0' y=\"&lt;b&gt;\"><!-- <b> --><![CDATA[<c><c>]]>t&#233;xt&#x263A;</a>", nullptr },
        { "32 levels", repeated ("<e>", 32) + repeated ("</e>", 32), nullptr },
        { "32 levels, the last closing itself", repeated ("<e>", 31) + "<e/>" + repeated ("</e>", 31),
          nullptr },

        { "33 levels", repeated ("<e>", 33) + repeated ("</e>", 33), "deeper than 32" },
        // An element that closes itself is a level of the tree as well.
        { "33 levels, the last closing itself", repeated ("<e>", 32) + "<e x=\"\"/>" + repeated ("</e>", 32),
          "deeper than 32" },
        { "100000 nested elements", "<PROPERTIES>" + repeated ("<VALUE>", 100000), "deeper than 32" },
        // JUCE stops reading the tag at the stray quote and carries on with the text after it, so
        // the elements inside the "value" nest for real.
        { "stray quote in a tag", "<a \"" + repeated ("<b>", 100000) + "\">", "malformed attribute" },
        { "non-ASCII name hides an attribute",
          juce::String (juce::CharPointer_UTF8 ("<a\xc3\xa9 x=\"")) + repeated ("<b>", 1000) + "\">",
          "malformed attribute" },
        { "space after <", "< a></a>", "starts no tag" },
        { "document type", "<!DOCTYPE a [<!ENTITY x \"<b/>\">]><a>&x;</a>", "document type" },
        { "external entity", "<a>&secret;</a>", "entity other than the standard ones" },
        { "entity in an attribute", "<a x=\"&x;\"/>", "entity other than the standard ones" },
        { "character reference 0", "<a>&#0;</a>", "entity" },
        { "character reference past U+10FFFF", "<a>&#x110000;</a>", "entity" },
        { "surrogate reference", "<a>&#xD800;</a>", "entity" },
        { "overlong decimal reference", "<a>&#1234567890123;</a>", "entity" },
        // JUCE's parser steps back over the instruction to read the text and never gets past it.
        { "instruction then text inside an element", "<a><?x y?>text</a>",
          "processing instruction inside an element" },
        // "\xc0\xbc" is an overlong '<' that JUCE's decoder reads as markup.
        { "overlong UTF-8", juce::String::fromUTF8 ("\xc0\xbcm>0<?x?>text</m>"), "not well-formed UTF-8" },
        { "unclosed comment", "<a><!-- x", "comment that is not closed" },
        { "unclosed CDATA", "<a><![CDATA[ x", "CDATA section that is not closed" },
        { "unclosed element", "<a><b></b>", "before all its elements are closed" },
        { "unmatched close", "<a></a></b>", "unmatched closing tag" },
        { "unquoted value", "<a x=1/>", "not quoted" },
        { "cut inside a value", "<a x=\"1", "inside an attribute value" },
        { "cut inside a tag", "<a x=\"1\"", "inside a tag" },
        { "empty", "", "not valid XML" },
    };
    for (const auto& c : cases)
    {
        juce::String error = "(unset)";
        const auto root = fpAudio::parseBoundedXml (c.text, error, 1 << 20, 32);
        if (c.refusal == nullptr)
        {
            ASSERT_NE (root, nullptr) << c.what << ": " << error;
            EXPECT_TRUE (error.isEmpty()) << c.what;
            const auto reference = juce::parseXML (c.text);
            ASSERT_NE (reference, nullptr) << c.what;
            EXPECT_TRUE (root->isEquivalentTo (reference.get(), false)) << c.what;
        }
        else
        {
            EXPECT_EQ (root, nullptr) << c.what;
            EXPECT_TRUE (error.contains (c.refusal)) << c.what << ": " << error;
            EXPECT_TRUE (error.endsWithChar ('.')) << c.what << ": " << error;
        }
    }
    juce::String error;
    EXPECT_EQ (fpAudio::parseBoundedXml ("<a/>", error, 3), nullptr);
    EXPECT_TRUE (error.contains ("larger than 3 bytes")) << error;
}
