#pragma once
// How the dialog turns a caught exception into the text and the caption of an error message box.

#include <exception>
#include <string>

namespace TravikDemo {

// An 8-bit text as a wide text: UTF-8 sequences are decoded, and a byte that starts no valid sequence stands for
// itself, so no input is lost or rejected.
std::wstring WidenText(const char* text);

// The name of the exception's dynamic type as run-time type information gives it, demangled so that a person
// can read it ("std::invalid_argument"); the raw name when it cannot be demangled.
std::wstring ReadableTypeName(const std::exception& error);

}  // namespace TravikDemo
