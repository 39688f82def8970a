#pragma once
// What a font family name resolved to.

#include <cstdint>
#include <string>

namespace Gdiplus::detail {

struct FamilyRecord {
    std::uint64_t id = 0;  // unique for the life of the process, the key of the face cache
    std::string family;    // the installed family, as fontconfig and Pango name it (UTF-8)
    std::wstring name;     // the same, for GetFamilyName
};

}  // namespace Gdiplus::detail
