#include "ui/toolbars/RuzaFontDesc.h"

#include "gdi/wingdi.h"

CRuzaFontDesc::CRuzaFontDesc(LPCTSTR lpszName, LPCTSTR lpszScript, BYTE nCharSet, BYTE nPitchAndFamily, int nType,
                             int nOutlineType)
    : m_strName(lpszName != NULL ? lpszName : _T("")),
      m_strScript(lpszScript != NULL ? lpszScript : _T("")),
      m_nCharSet(nCharSet),
      m_nPitchAndFamily(nPitchAndFamily),
      m_nType(nType),
      m_nOutlineType(nOutlineType) {}

CRuzaFontDesc::CRuzaFontDesc(const CRuzaFontDesc& src)
    : CObject(),
      m_strName(src.m_strName),
      m_strScript(src.m_strScript),
      m_nCharSet(src.m_nCharSet),
      m_nPitchAndFamily(src.m_nPitchAndFamily),
      m_nType(src.m_nType),
      m_nOutlineType(src.m_nOutlineType) {}

CString CRuzaFontDesc::GetFullName() const {
    if (m_strScript.IsEmpty())
        return m_strName;
    return m_strName + _T(" (") + m_strScript + _T(")");
}

int CRuzaFontDesc::GetImageIndex() const {
    if ((m_nType & DEVICE_FONTTYPE) != 0)
        return 0;
    if ((m_nType & TRUETYPE_FONTTYPE) == 0)
        return -1;
    if ((m_nOutlineType & kPostScriptOpenType) != 0)
        return 2;
    if ((m_nOutlineType & kTrueTypeOpenType) != 0)
        return 3;
    if ((m_nOutlineType & kType1) != 0)
        return 4;
    return 1;
}
