#pragma once
// Wide text to UTF-8, for the native libraries (Pango, Xlib) and for logs. wchar_t holds UTF-32 on Linux.

#include <string>
#include <string_view>

namespace Win32 {

// Appends one code point; NUL, surrogates and values past U+10FFFF become U+FFFD, so the result is always valid
// UTF-8 of the same number of code points and never ends early.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        AppendUtf8(out, static_cast<char32_t>(w));
    }
    return out;
}

}  // namespace Win32
