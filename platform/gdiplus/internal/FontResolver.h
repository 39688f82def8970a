#pragma once
// Resolving a family name to an installed family through fontconfig.

#include <optional>
#include <string>

namespace Gdiplus::detail {

// Loads fontconfig's configuration and font list unless that was done already; false when it cannot. The drawing
// layer calls it before anything else asks fontconfig (Pango would otherwise load it on a thread of its own).
// fontconfig keeps what it loads for the life of the process: a leak-checked build is told not to report that.
bool StartFontconfig();

// The installed family that stands for the name: the family itself, one of fontconfig's metric-compatible
// aliases for it, or one of a few well-known substitutes that fontconfig does not know; nothing when the name
// resolves only to a generic fallback. The generic names "sans-serif", "serif" and "monospace" always resolve.
std::optional<std::string> ResolveFamilyName(const std::string& utf8Name);

}  // namespace Gdiplus::detail
