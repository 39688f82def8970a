/*
 * Implements CString's larger operations on the std::wstring it holds. Narrow text is decoded from
 * UTF-8 on construction, so the other methods deal only in wide characters. The slicing, inserting
 * and deleting calls clamp their positions, while the Find calls answer -1 for a start outside the
 * string. GetBuffer exposes the string's own storage and may lengthen it, so a caller that writes
 * there calls ReleaseBuffer afterwards to set the real length.
 */
#include "AfxString.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// The number of continuation bytes after a UTF-8 lead byte, or -1 for a byte that cannot lead.
int ContinuationCount(unsigned char lead) {
    if (lead < 0x80)
        return 0;
    // The leading bits give the length: 0xC3 >> 5 is 6, so one byte follows. A stray continuation
    // byte such as 0xA9 passes none of the tests and gives -1.
    if ((lead >> 5) == 0x6)
        return 1;
    if ((lead >> 4) == 0xE)
        return 2;
    if ((lead >> 3) == 0x1E)
        return 3;
    return -1;
}

// Decodes UTF-8; every malformed, overlong or truncated sequence becomes one U+FFFD.
std::wstring DecodeUtf8(std::string_view text) {
    // Indexed by the number of continuation bytes: a value below its entry is an overlong form. C0
    // 80 decodes to 0, below 0x80, and is rejected.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    constexpr unsigned char kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = ContinuationCount(lead);
        // Besides catching a truncated sequence, ok guards the table lookups below, where an extra
        // of -1 would index before the array.
        bool ok = extra >= 0 && i + size_t(extra) < text.size();
        char32_t cp = ok ? char32_t(lead & kLeadMask[extra]) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (c & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29
            // = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        ok = ok && cp >= kSmallest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out += ok ? static_cast<wchar_t>(cp) : L'\uFFFD';
        // A failure skips only one byte, so a valid character right after a broken lead is kept.
        // Each byte left over is then judged as a lead itself: E2 82 at the end of the text gives
        // two U+FFFD.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

int Clamp(int value, int lo, int hi) {
    return std::max(lo, std::min(value, hi));
}

}  // namespace

CString::CString(const char* psz) : m_str(psz ? DecodeUtf8(psz) : std::wstring()) {}
CString::CString(const std::string& str) : m_str(DecodeUtf8(str)) {}

LPTSTR CString::GetBuffer(int nMinBufLength) {
    // Never shortens the string. The added characters are nulls, which lets ReleaseBuffer find the
    // end of a shorter text.
    if (nMinBufLength > GetLength()) {
        m_str.resize(size_t(nMinBufLength));
    }
    return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(size_t(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // The minimum below keeps an explicit length from growing the string.
    const size_t length = nNewLength < 0 ? std::wcslen(m_str.c_str()) : size_t(nNewLength);
    m_str.resize(std::min(length, m_str.size()));
}

int CString::Compare(LPCTSTR psz) const {
    return m_str.compare(psz ? psz : L"");
}

int CString::CompareNoCase(LPCTSTR psz) const {
    const wchar_t* a = m_str.c_str();
    const wchar_t* b = psz ? psz : L"";
    for (;; ++a, ++b) {
        const auto ca = std::towlower(static_cast<wint_t>(*a));
        const auto cb = std::towlower(static_cast<wint_t>(*b));
        // The terminator takes part in the comparison, so a prefix sorts first: "ab" against "ABC"
        // ends at 0 against 'c' and returns -1.
        if (ca != cb || ca == 0) {
            return ca < cb ? -1 : ca > cb ? 1 : 0;
        }
    }
}

CString CString::Left(int nCount) const {
    return CString(m_str.substr(0, size_t(Clamp(nCount, 0, GetLength()))));
}

CString CString::Right(int nCount) const {
    const int n = Clamp(nCount, 0, GetLength());
    return CString(m_str.substr(size_t(GetLength() - n)));
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, GetLength());
}

CString CString::Mid(int nFirst, int nCount) const {
    const int first = Clamp(nFirst, 0, GetLength());
    // Limits the count to what remains after first: Mid(3, 10) on "abcde" takes 2 characters,
    // "de".
    const int count = Clamp(nCount, 0, GetLength() - first);
    return CString(m_str.substr(size_t(first), size_t(count)));
}

int CString::Find(wchar_t ch, int nStart) const {
    if (nStart < 0 || nStart > GetLength())
        return -1;
    const size_t at = m_str.find(ch, size_t(nStart));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR pszSub, int nStart) const {
    // A start equal to the length is accepted, and an empty pszSub is found there.
    if (!pszSub || nStart < 0 || nStart > GetLength())
        return -1;
    const size_t at = m_str.find(pszSub, size_t(nStart));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
    const size_t at = m_str.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
    const std::wstring_view from = pszOld ? pszOld : L"";
    const std::wstring_view to = pszNew ? pszNew : L"";
    // An empty search text matches at every position, so the loop below would not end.
    if (from.empty())
        return 0;
    int count = 0;
    // The search resumes after the inserted text, so replacements are not searched again: "a" to
    // "aa" turns "aba" into "aabaa" with a count of 2.
    for (size_t at = m_str.find(from); at != std::wstring::npos; at = m_str.find(from, at + to.size())) {
        m_str.replace(at, from.size(), to);
        ++count;
    }
    return count;
}

int CString::Replace(wchar_t chOld, wchar_t chNew) {
    int count = 0;
    for (wchar_t& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++count;
        }
    }
    return count;
}

int CString::Remove(wchar_t ch) {
    const auto oldLength = m_str.size();
    std::erase(m_str, ch);
    return static_cast<int>(oldLength - m_str.size());
}

int CString::Insert(int nIndex, LPCTSTR psz) {
    m_str.insert(size_t(Clamp(nIndex, 0, GetLength())), psz ? psz : L"");
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    const int first = Clamp(nIndex, 0, GetLength());
    m_str.erase(size_t(first), size_t(Clamp(nCount, 0, GetLength() - first)));
    return GetLength();
}

CString& CString::MakeUpper() {
    for (wchar_t& c : m_str)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (wchar_t& c : m_str)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft() {
    // For a string of nothing but white space, first is the end and the erase empties it.
    const auto first = std::find_if_not(m_str.begin(), m_str.end(), [](wchar_t c) { return std::iswspace(wint_t(c)); });
    m_str.erase(m_str.begin(), first);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_str.empty() && std::iswspace(static_cast<wint_t>(m_str.back())))
        m_str.pop_back();
    return *this;
}
