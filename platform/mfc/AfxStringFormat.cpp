// CString::Format: a small printf engine with the wide conventions of the callers' platform.
//
// Each conversion is read from the format, its argument taken from the va_list with the type that the
// conversion and its length modifier name, and the piece formatted on its own: numbers through the C library
// with a one-conversion format built here, strings and characters by hand (so narrow text is decoded as UTF-8
// and no locale can make the call fail).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "AfxString.h"

namespace {

// Widths and precisions beyond this are clamped: they can only come from a faulty format.
constexpr int kMaxField = 1 << 20;

enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble, Wide, Int32 };

struct Spec {
    std::wstring flags;
    int width = -1;      // -1: none
    int precision = -1;  // -1: none
    Length length = Length::None;
    wchar_t conversion = 0;
};

// Reads "[flags][width][.precision][length]" after a '%'; '*' takes its value from the arguments.
const wchar_t* ParseSpec(const wchar_t* p, Spec& spec, va_list* args) {
    while (*p && std::wcschr(L"-+ #0'", *p))
        spec.flags += *p++;
    auto number = [&](int& out) {
        if (*p == L'*') {
            ++p;
            out = va_arg(*args, int);
            return;
        }
        if (*p < L'0' || *p > L'9')
            return;
        long long n = 0;
        while (*p >= L'0' && *p <= L'9')
            n = std::min<long long>(n * 10 + (*p++ - L'0'), kMaxField);
        out = static_cast<int>(n);
    };
    number(spec.width);
    if (spec.width < 0 && spec.width != -1) {  // a negative '*' width means left-justified
        spec.flags += L'-';
        spec.width = -spec.width;
    }
    if (*p == L'.') {
        ++p;
        spec.precision = 0;
        number(spec.precision);
        if (spec.precision < -1)
            spec.precision = -1;  // a negative '*' precision means none
    }
    spec.width = std::min(spec.width, kMaxField);
    spec.precision = std::min(spec.precision, kMaxField);
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
        spec.length = Length::LongLong, p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
        spec.length = Length::Int32, p += 3;
    } else if (p[0] == L'h' && p[1] == L'h') {
        spec.length = Length::Char, p += 2;
    } else if (p[0] == L'l' && p[1] == L'l') {
        spec.length = Length::LongLong, p += 2;
    } else {
        switch (*p) {
            case L'h':
                spec.length = Length::Short, ++p;
                break;
            case L'l':
                spec.length = Length::Long, ++p;
                break;
            case L'w':
                spec.length = Length::Wide, ++p;
                break;
            case L'I':
            case L'z':
                spec.length = Length::Size, ++p;
                break;
            case L'j':
                spec.length = Length::IntMax, ++p;
                break;
            case L't':
                spec.length = Length::PtrDiff, ++p;
                break;
            case L'L':
                spec.length = Length::LongDouble, ++p;
                break;
            default:
                break;
        }
    }
    spec.conversion = *p;
    return *p ? p + 1 : p;
}

// The spec as a one-conversion C format, with the width and precision written out.
std::wstring CFormat(const Spec& spec, const wchar_t* lengthModifier) {
    std::wstring f = L"%" + spec.flags;
    if (spec.width >= 0)
        f += std::to_wstring(spec.width);
    if (spec.precision >= 0)
        f += L"." + std::to_wstring(spec.precision);
    return f + lengthModifier + spec.conversion;
}

template <typename T>
void AppendNumber(std::wstring& out, const Spec& spec, const wchar_t* lengthModifier, T value) {
    const std::wstring format = CFormat(spec, lengthModifier);
    // Enough for any integer or for a double in %f (309 digits) with the field's width and precision.
    std::vector<wchar_t> buffer(size_t(std::max(spec.width, 0)) + size_t(std::max(spec.precision, 0)) + 5000);
    const int n = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
    if (n > 0)
        out.append(buffer.data(), size_t(n));
}

void AppendPadded(std::wstring& out, const Spec& spec, std::wstring_view text) {
    if (spec.precision >= 0 && text.size() > size_t(spec.precision))
        text = text.substr(0, size_t(spec.precision));
    const size_t pad = spec.width > 0 && size_t(spec.width) > text.size() ? size_t(spec.width) - text.size() : 0;
    const bool left = spec.flags.find(L'-') != std::wstring::npos;
    if (!left)
        out.append(pad, L' ');
    out.append(text);
    if (left)
        out.append(pad, L' ');
}

void AppendInteger(std::wstring& out, const Spec& spec, va_list* args) {
    const bool isSigned = spec.conversion == L'd' || spec.conversion == L'i';
    switch (spec.length) {
        case Length::Long:
            return isSigned ? AppendNumber(out, spec, L"l", va_arg(*args, long))
                            : AppendNumber(out, spec, L"l", va_arg(*args, unsigned long));
        case Length::LongLong:
            return isSigned ? AppendNumber(out, spec, L"ll", va_arg(*args, long long))
                            : AppendNumber(out, spec, L"ll", va_arg(*args, unsigned long long));
        case Length::Size:
        case Length::PtrDiff:
            return isSigned ? AppendNumber(out, spec, L"t", va_arg(*args, std::ptrdiff_t))
                            : AppendNumber(out, spec, L"z", va_arg(*args, std::size_t));
        case Length::IntMax:
            return isSigned ? AppendNumber(out, spec, L"j", va_arg(*args, std::intmax_t))
                            : AppendNumber(out, spec, L"j", va_arg(*args, std::uintmax_t));
        case Length::Short:
            return AppendNumber(out, spec, L"h", va_arg(*args, int));
        case Length::Char:
            return AppendNumber(out, spec, L"hh", va_arg(*args, int));
        default:
            return isSigned ? AppendNumber(out, spec, L"", va_arg(*args, int))
                            : AppendNumber(out, spec, L"", va_arg(*args, unsigned int));
    }
}

// A narrow character is one byte of UTF-8: only ASCII stands for itself.
wchar_t NarrowChar(int c) {
    return (c & 0xFF) < 0x80 ? wchar_t(c & 0xFF) : L'\uFFFD';
}

// 's', 'S', 'c', 'C': lower case is wide unless 'h' says narrow; upper case is narrow unless 'l' or 'w' says
// wide.
bool IsWideText(const Spec& spec) {
    if (spec.length == Length::Short)
        return false;
    if (spec.length == Length::Long || spec.length == Length::Wide)
        return true;
    return spec.conversion == L's' || spec.conversion == L'c';
}

void AppendText(std::wstring& out, const Spec& spec, va_list* args) {
    const bool wide = IsWideText(spec);
    if (spec.conversion == L'c' || spec.conversion == L'C') {
        const int c = va_arg(*args, int);
        const wchar_t ch = wide ? static_cast<wchar_t>(c) : NarrowChar(c);
        return AppendPadded(out, Spec{spec.flags, spec.width, -1, spec.length, spec.conversion}, {&ch, 1});
    }
    if (wide) {
        const wchar_t* text = va_arg(*args, const wchar_t*);
        if (!text)
            return AppendPadded(out, spec, L"(null)");
        // Read no further than the precision allows: the text need not be terminated within it.
        const size_t length = spec.precision >= 0 ? ::wcsnlen(text, size_t(spec.precision)) : std::wcslen(text);
        return AppendPadded(out, spec, {text, length});
    }
    const char* text = va_arg(*args, const char*);
    if (!text)
        return AppendPadded(out, spec, L"(null)");
    const size_t length = spec.precision >= 0 ? strnlen(text, size_t(spec.precision)) : std::strlen(text);
    return AppendPadded(out, spec, CString(std::string(text, length)).str());
}

void AppendConversion(std::wstring& out, const Spec& spec, va_list* args, const wchar_t* specBegin,
                      const wchar_t* specEnd) {
    switch (spec.conversion) {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            return AppendInteger(out, spec, args);
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            return spec.length == Length::LongDouble ? AppendNumber(out, spec, L"L", va_arg(*args, long double))
                                                     : AppendNumber(out, spec, L"", va_arg(*args, double));
        case L's':
        case L'S':
        case L'c':
        case L'C':
            return AppendText(out, spec, args);
        case L'p':
            return AppendNumber(out, Spec{L"", spec.width, -1, Length::None, L'p'}, L"", va_arg(*args, void*));
        case L'n':
            (void)va_arg(*args, void*);  // nothing is ever written through a format
            return;
        default:
            out.append(specBegin, specEnd);  // not a conversion: the text stays as it was written
            return;
    }
}

}  // namespace

void CString::AppendFormatRaw(LPCTSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormatV(LPCTSTR pszFormat, va_list args) {
    if (!pszFormat)
        return;
    va_list ap;
    va_copy(ap, args);
    std::wstring out;
    for (const wchar_t* p = pszFormat; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        if (p[1] == L'%') {
            out += L'%';
            p += 2;
            continue;
        }
        Spec spec;
        const wchar_t* begin = p;
        p = ParseSpec(p + 1, spec, &ap);
        AppendConversion(out, spec, &ap, begin, p);
    }
    va_end(ap);
    m_str += out;
}
