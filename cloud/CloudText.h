#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Small text helpers of the account protocol: base64url, the opaque-token test and a JSON
// reader that refuses input nested deeper than any answer of the service can be.
namespace strumvaleCloud::text
{
// Standard Base64 with "+" replaced by "-", "/" by "_" and every "=" removed.
juce::String base64Url (const void* data, std::size_t numBytes);

// True when `t` is exactly 43 characters of the base64url alphabet (letters, digits, "-", "_"):
// the form of verifiers, states, nonces, challenges and access tokens.
bool isOpaque (const juce::String& t);

// Parses `json` and returns it when it is a JSON object; otherwise (bad syntax, an array, a
// nesting deeper than 32 levels) returns a void var. The depth limit keeps the framework's
// recursive parser from running out of stack on hostile input.
juce::var parseJsonObject (const juce::String& json);

// Decodes a byte block as UTF-8 text; invalid UTF-8 or a NUL byte gives an empty string.
juce::String decodeUtf8 (const juce::MemoryBlock& bytes);
} // namespace strumvaleCloud::text
