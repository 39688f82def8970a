// Texts of error message boxes: widening and readable type names.

#include "ErrorText.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace TravikDemo {
namespace {

// The length of the UTF-8 sequence that starts with `lead` (0 when it starts none) and its payload bits.
int SequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        bits = lead & 0x1F;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        bits = lead & 0x0F;
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// Decodes one sequence at the start of `rest`; returns its length, or 0 when it is not well formed.
int DecodeOne(std::string_view rest, char32_t& code) {
    const int length = SequenceLength(static_cast<unsigned char>(rest[0]), code);
    if (length == 0 || static_cast<std::size_t>(length) > rest.size()) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(rest[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid ? length : 0;
}

}  // namespace

std::wstring WidenText(const char* text) {
    std::wstring wide;
    if (text == nullptr) {
        return wide;
    }
    std::string_view rest(text);
    while (!rest.empty()) {
        char32_t code = 0;
        int length = DecodeOne(rest, code);
        if (length == 0) {
            code = static_cast<unsigned char>(rest[0]);
            length = 1;
        }
        wide.push_back(static_cast<wchar_t>(code));
        rest.remove_prefix(static_cast<std::size_t>(length));
    }
    return wide;
}

std::wstring ReadableTypeName(const std::exception& error) {
    const char* raw = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                          &std::free);
    return WidenText(status == 0 && demangled ? demangled.get() : raw);
}

}  // namespace TravikDemo
