#include "ui/foundation/RuzaTagManager.h"

#include "afx/app.h"
#include "core/codepage.h"
#include "resources/resources.h"

#include <climits>
#include <cwchar>

namespace {

// Numbers read as the 32-bit C library reads them: decimal, leading white
// space and a sign allowed, digits up to the first other character, clamped
// to the 32-bit range.
int ToNumber(const CString& text) {
    long long value = wcstoll(text.GetString(), nullptr, 10);
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return (int)value;
}

const TCHAR kListDelimiter[] = _T(",");

}  // namespace

CRuzaTagManager::CRuzaTagManager(LPCTSTR text) {
    SetBuffer(text);
}

void CRuzaTagManager::SetBuffer(LPCTSTR text) {
    m_strBuffer = text != nullptr ? text : _T("");
}

BOOL CRuzaTagManager::LoadFromResource(LPCTSTR name, LPCTSTR type) {
    if (name == nullptr || type == nullptr)
        return FALSE;
    const HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResource(module, name, type);
    if (resource == nullptr)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, resource);
    if (loaded == nullptr)
        return FALSE;
    const char* bytes = (const char*)::LockResource(loaded);
    const DWORD size = ::SizeofResource(module, resource);
    BOOL result = FALSE;
    if (bytes != nullptr) {
        // The text ends at its first NUL, and at the resource's end at the latest.
        DWORD length = 0;
        while (length < size && bytes[length] != 0)
            ++length;
        const int chars = length > 0 ? ::MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, nullptr, 0) : 0;
        if (length == 0 || chars > 0) {
            CString text;
            if (chars > 0) {
                ::MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, text.GetBufferSetLength(chars), chars);
                text.ReleaseBuffer(chars);
            }
            m_strBuffer = text;
            result = TRUE;
        }
    }
    ::FreeResource(loaded);
    return result;
}

BOOL CRuzaTagManager::ExtractTag(LPCTSTR tag, CString& value) {
    if (tag == nullptr || tag[0] == 0)
        return FALSE;
    CString open;
    CString close;
    open.Format(_T("<%s>"), tag);
    close.Format(_T("</%s>"), tag);

    const int start = m_strBuffer.Find(open);
    if (start < 0)
        return FALSE;
    const int content = start + open.GetLength();
    const int limit = m_strBuffer.GetLength() - close.GetLength();
    const std::wstring& buffer = m_strBuffer.Std();
    int depth = 1;
    int closing = -1;
    for (int i = content; i <= limit;) {
        if (buffer[(size_t)i] != _T('<')) {
            ++i;
        } else if (i < limit && buffer.compare((size_t)i, (size_t)open.GetLength(), open.Std()) == 0) {
            ++depth;
            i += open.GetLength();
        } else if (buffer.compare((size_t)i, (size_t)close.GetLength(), close.Std()) == 0) {
            if (--depth == 0) {
                closing = i;
                break;
            }
            i += close.GetLength();
        } else {
            ++i;
        }
    }
    if (closing < 0)
        return FALSE;
    value = m_strBuffer.Mid(content, closing - content);
    value.Trim();
    m_strBuffer.Delete(start, closing + close.GetLength() - start);
    return TRUE;
}

BOOL CRuzaTagManager::SplitString(const CString& text, const CString& delimiter, CStringArray& items, BOOL trim,
                                  BOOL keepEmpty) {
    items.RemoveAll();
    if (text.IsEmpty())
        return FALSE;
    CString rest = text;
    if (trim)
        rest.Trim();
    if (rest.IsEmpty() || delimiter.IsEmpty())
        return FALSE;
    int at = rest.Find(delimiter);
    while (at >= 0) {
        CString item = rest.Left(at);
        rest = rest.Mid(at + delimiter.GetLength());
        if (trim) {
            item.Trim();
            rest.TrimLeft();
        }
        if (!item.IsEmpty() || keepEmpty)
            items.Add(item);
        at = rest.Find(delimiter);
        if (at < 0 && (!rest.IsEmpty() || keepEmpty))
            items.Add(rest);
    }
    return !items.IsEmpty();
}

// ---------------------------------------------------------------- readers

BOOL CRuzaTagManager::ReadBool(LPCTSTR tag, BOOL& value) {
    CString text;
    return ExtractTag(tag, text) && ParseBool(text, value);
}

BOOL CRuzaTagManager::ReadInt(LPCTSTR tag, int& value) {
    CString text;
    return ExtractTag(tag, text) && ParseInt(text, value);
}

BOOL CRuzaTagManager::ReadPoint(LPCTSTR tag, CPoint& value) {
    CString text;
    return ExtractTag(tag, text) && ParsePoint(text, value);
}

BOOL CRuzaTagManager::ReadSize(LPCTSTR tag, CSize& value) {
    CString text;
    return ExtractTag(tag, text) && ParseSize(text, value);
}

BOOL CRuzaTagManager::ReadRect(LPCTSTR tag, CRect& value) {
    CString text;
    return ExtractTag(tag, text) && ParseRect(text, value);
}

// ---------------------------------------------------------------- parsers

BOOL CRuzaTagManager::ParseBool(const CString& value, BOOL& result) {
    if (value.IsEmpty())
        return FALSE;
    result = value.CompareNoCase(_T("TRUE")) == 0;
    return TRUE;
}

BOOL CRuzaTagManager::ParseInt(const CString& value, int& result) {
    if (value.IsEmpty())
        return FALSE;
    result = ToNumber(value);
    return TRUE;
}

BOOL CRuzaTagManager::ReadPair(LPCTSTR first, LPCTSTR second, int& a, int& b) {
    CString textA;
    CString textB;
    const BOOL hasA = ExtractTag(first, textA);
    const BOOL hasB = ExtractTag(second, textB);
    if (!hasA || !hasB) {
        CStringArray parts;
        if (!SplitString(m_strBuffer, kListDelimiter, parts) || parts.GetSize() != 2)
            return FALSE;
        textA = parts[0];
        textB = parts[1];
    }
    a = ToNumber(textA);
    b = ToNumber(textB);
    return TRUE;
}

BOOL CRuzaTagManager::ParsePoint(const CString& value, CPoint& result) {
    CRuzaTagManager tags(value);
    int x = 0;
    int y = 0;
    if (!tags.ReadPair(_T("X"), _T("Y"), x, y))
        return FALSE;
    result = CPoint(x, y);
    return TRUE;
}

BOOL CRuzaTagManager::ParseSize(const CString& value, CSize& result) {
    CRuzaTagManager tags(value);
    int cx = 0;
    int cy = 0;
    if (!tags.ReadPair(_T("WIDTH"), _T("HEIGHT"), cx, cy))
        return FALSE;
    result = CSize(cx, cy);
    return TRUE;
}

BOOL CRuzaTagManager::ParseRect(const CString& value, CRect& result) {
    CRuzaTagManager tags(value);
    CPoint offset;
    CSize size;
    if (tags.ReadPoint(_T("OFFSET"), offset) && tags.ReadSize(_T("SIZE"), size)) {
        result = CRect(offset, size);
        return TRUE;
    }
    tags.SetBuffer(value);
    CPoint leftTop;
    CPoint rightBottom;
    if (tags.ReadPoint(_T("LEFTTOP"), leftTop) && tags.ReadPoint(_T("RIGHTBOTTOM"), rightBottom)) {
        result = CRect(leftTop, rightBottom);
        return TRUE;
    }
    tags.SetBuffer(value);
    const LPCTSTR sides[4] = {_T("LEFT"), _T("TOP"), _T("RIGHT"), _T("BOTTOM")};
    CStringArray parts;
    parts.SetSize(4);
    BOOL allNamed = TRUE;
    for (int i = 0; i < 4; ++i) {
        if (!tags.ExtractTag(sides[i], parts[i]))
            allNamed = FALSE;
    }
    if (!allNamed && (!SplitString(tags.m_strBuffer, kListDelimiter, parts) || parts.GetSize() != 4))
        return FALSE;
    result = CRect(ToNumber(parts[0]), ToNumber(parts[1]), ToNumber(parts[2]), ToNumber(parts[3]));
    return TRUE;
}
