// The one place where texts cross between the library (UTF-8) and Windows
// (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace descent::win32 {

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring ToWide(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

}  // namespace descent::win32
