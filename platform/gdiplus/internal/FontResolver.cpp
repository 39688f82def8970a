// Family names resolved through fontconfig: installed families, metric-compatible aliases, substitutes.

#include "FontResolver.h"

#include <fontconfig/fontconfig.h>

#if defined(__SANITIZE_ADDRESS__)
#define TRAVIK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAVIK_LEAK_CHECKED 1
#endif
#endif
#if defined(TRAVIK_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <memory>
#include <string_view>

namespace Gdiplus::detail {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

bool SameName(const char* a, const char* b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a), reinterpret_cast<const FcChar8*>(b)) == 0;
}

bool IsGenericName(const std::string& name) {
    for (const char* generic : {"sans-serif", "sans", "serif", "monospace", "mono"}) {
        if (SameName(name.c_str(), generic)) {
            return true;
        }
    }
    return false;
}

// Names of the original platform's fonts whose stand-ins fontconfig does not list as metric-compatible aliases.
// Each substitute is itself resolved, so a missing package simply lets the next rule decide.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kSubstitutes{{
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Segoe UI", "DejaVu Sans"},
}};

// The family of the installed font that fontconfig picks for the pattern, or empty.
std::string MatchedFamily(FcPattern* pattern, FcPattern** matchOut) {
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    *matchOut = match;
    if (match == nullptr) {
        return {};
    }
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch || family == nullptr) {
        return {};
    }
    return reinterpret_cast<const char*>(family);
}

// Whether any family name of the matched font equals one of the strongly bound families of the substituted
// pattern: the requested name and the metric-compatible aliases that fontconfig binds to it. Generic
// fallbacks are bound weakly and do not count.
bool MatchIsStrongCandidate(FcPattern* substituted, FcPattern* match) {
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(substituted, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (binding == FcValueBindingWeak || value.type != FcTypeString) {
            continue;
        }
        FcChar8* family = nullptr;
        for (int j = 0; FcPatternGetString(match, FC_FAMILY, j, &family) == FcResultMatch; ++j) {
            if (SameName(reinterpret_cast<const char*>(value.u.s), reinterpret_cast<const char*>(family))) {
                return true;
            }
        }
    }
    return false;
}

std::optional<std::string> ResolveThroughFontconfig(const std::string& name) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        return std::nullopt;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) {
        return std::nullopt;
    }
    FcDefaultSubstitute(pattern.get());
    FcPattern* rawMatch = nullptr;
    std::string family = MatchedFamily(pattern.get(), &rawMatch);
    PatternPtr match(rawMatch);
    if (family.empty()) {
        return std::nullopt;
    }
    if (IsGenericName(name) || MatchIsStrongCandidate(pattern.get(), match.get())) {
        return family;
    }
    return std::nullopt;
}

}  // namespace

bool StartFontconfig() {
#if defined(TRAVIK_LEAK_CHECKED)
    // Debian 12's fontconfig (2.14.1) keeps, unreachable for LeakSanitizer, a few blocks it allocates while it
    // parses its configuration (a program that only calls FcInit shows them). Only the start-up is left out of
    // the leak check: what fontconfig allocates afterwards, for us or for Pango, is checked like our own memory.
    __lsan::ScopedDisabler startup;
#endif
    return FcInit() == FcTrue;
}

std::optional<std::string> ResolveFamilyName(const std::string& utf8Name) {
    if (utf8Name.empty() || !StartFontconfig()) {
        return std::nullopt;
    }
    if (auto direct = ResolveThroughFontconfig(utf8Name)) {
        return direct;
    }
    for (const auto& [original, substitute] : kSubstitutes) {
        if (SameName(utf8Name.c_str(), std::string(original).c_str())) {
            return ResolveThroughFontconfig(std::string(substitute));
        }
    }
    return std::nullopt;
}

}  // namespace Gdiplus::detail
