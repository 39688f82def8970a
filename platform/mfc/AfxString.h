#pragma once
// CString: the framework's wide string, a value type over std::wstring.
//
// Format and AppendFormat follow the wide formatting conventions of the platform the callers were written for:
// in a wide format "%s" takes a wide string and "%c" a wide character, "%S"/"%hs" and "%C"/"%hc" the narrow
// forms (UTF-8), "%ls"/"%ws" and "%lc"/"%wc" the wide ones again; "%I64d" is a 64-bit integer, "%Id" a
// pointer-sized one. A null string prints "(null)". "%n" takes its pointer and writes nothing; an unknown
// conversion is copied as text. CString and std::wstring arguments may be passed directly for "%s".

#include "TravikExport.h"
#include <cstdarg>
#include <string>
#include <string_view>
#include <type_traits>

#include "WinTypes.h"

class CString;

namespace AfxStringDetail {
// Arguments of Format pass through unchanged, except the string classes, which become their character pointers.
template <typename T>
decltype(auto) FormatArg(const T& value) {
    if constexpr (std::is_same_v<T, CString> || std::is_same_v<T, std::wstring>) {
        return value.c_str();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else {
        return value;
    }
}
}  // namespace AfxStringDetail

class TRAVIK_API CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const wchar_t* psz) : m_str(psz ? psz : L"") {}  // NOLINT: implicit, as callers expect
    CString(const wchar_t* pch, int nLength) : m_str(pch && nLength > 0 ? std::wstring(pch, size_t(nLength)) : L"") {}
    CString(wchar_t ch, int nRepeat = 1) : m_str(nRepeat > 0 ? size_t(nRepeat) : 0, ch) {}
    CString(const std::wstring& str) : m_str(str) {}                 // NOLINT
    CString(std::wstring&& str) noexcept : m_str(std::move(str)) {}  // NOLINT
    CString(std::wstring_view str) : m_str(str) {}                   // NOLINT
    // Narrow text is read as UTF-8; malformed bytes become U+FFFD.
    CString(const char* psz);         // NOLINT
    CString(const std::string& str);  // NOLINT

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const wchar_t* psz) {
        m_str = psz ? psz : L"";
        return *this;
    }
    CString& operator=(wchar_t ch) {
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator=(const std::wstring& str) {
        m_str = str;
        return *this;
    }

    // --- Access ------------------------------------------------------------------------------------------------
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const wchar_t* c_str() const { return m_str.c_str(); }
    operator LPCTSTR() const { return m_str.c_str(); }  // NOLINT: the conversion the callers rely on
    const std::wstring& str() const { return m_str; }
    // The character at an index; 0 for an index outside the string.
    wchar_t GetAt(int nIndex) const { return InRange(nIndex) ? m_str[size_t(nIndex)] : L'\0'; }
    void SetAt(int nIndex, wchar_t ch) {
        if (InRange(nIndex))
            m_str[size_t(nIndex)] = ch;
    }
    wchar_t operator[](int nIndex) const { return GetAt(nIndex); }

    // A writable buffer of at least nMinBufLength characters (plus the terminator). ReleaseBuffer ends the
    // string at the first terminator, or at nNewLength when it is not negative.
    LPTSTR GetBuffer(int nMinBufLength = 0);
    LPTSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

    // --- Comparison --------------------------------------------------------------------------------------------
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_str < a.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_str < a.m_str); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_str < b.m_str); }

    // --- Concatenation -----------------------------------------------------------------------------------------
    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const wchar_t* psz) {
        if (psz)
            m_str += psz;
        return *this;
    }
    CString& operator+=(wchar_t ch) {
        m_str += ch;
        return *this;
    }
    void Append(LPCTSTR psz) { *this += psz; }
    void AppendChar(wchar_t ch) { m_str += ch; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a) += b; }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a) += b; }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a) += b; }

    // --- Pieces and searching ----------------------------------------------------------------------------------
    // Counts and positions are clamped to the string, so that no call reads outside it.
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    int Find(wchar_t ch, int nStart = 0) const;
    int Find(LPCTSTR pszSub, int nStart = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(LPCTSTR pszOld, LPCTSTR pszNew);  // returns the number of replacements
    int Replace(wchar_t chOld, wchar_t chNew);
    int Remove(wchar_t ch);
    int Insert(int nIndex, LPCTSTR psz);
    int Delete(int nIndex, int nCount = 1);
    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();

    // --- Formatting --------------------------------------------------------------------------------------------
    template <typename... Args>
    void Format(LPCTSTR pszFormat, const Args&... args) {
        m_str.clear();
        AppendFormatRaw(pszFormat, AfxStringDetail::FormatArg(args)...);
    }
    template <typename... Args>
    void AppendFormat(LPCTSTR pszFormat, const Args&... args) {
        AppendFormatRaw(pszFormat, AfxStringDetail::FormatArg(args)...);
    }
    // The C-style entry points behind Format: the arguments must already be plain values and pointers.
    void AppendFormatRaw(LPCTSTR pszFormat, ...);
    void AppendFormatV(LPCTSTR pszFormat, va_list args);

private:
    bool InRange(int nIndex) const { return nIndex >= 0 && size_t(nIndex) < m_str.size(); }

    std::wstring m_str;
};
