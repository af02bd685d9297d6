/*
 * A row that shows one caption text and stores it behind the plain row's record. Writing and
 * reading keep the same order, base record first, or the archive would go out of step.
 */
#include "ui/grid/RuzaGridCaptionRow.h"

#include "core/archive.h"

IMPLEMENT_SERIAL(CRuzaGridCaptionRow, CRuzaGridRow, VERSIONABLE_SCHEMA | 1)

CRuzaGridCaptionRow::CRuzaGridCaptionRow() : CRuzaGridCaptionRow(CString()) {}

// Built as a group row, then not a group: a caption holds no sub-rows.
CRuzaGridCaptionRow::CRuzaGridCaptionRow(const CString& strCaption, DWORD_PTR dwData)
    : CRuzaGridRow(strCaption, dwData, 10), m_strCaption(strCaption) {
    SetGroup(FALSE);
}

CRuzaGridCaptionRow::~CRuzaGridCaptionRow() = default;

void CRuzaGridCaptionRow::WriteToArchive(CArchive& ar) {
    CRuzaGridRow::WriteToArchive(ar);
    ar << m_strCaption;
}

BOOL CRuzaGridCaptionRow::ReadFromArchive(CArchive& ar, BOOL bQueryOnly) {
    if (!CRuzaGridRow::ReadFromArchive(ar, bQueryOnly)) return FALSE;
    CString strCaption;
    ar >> strCaption;
    // A query still reads the string, to move the archive past it, but leaves the caption alone.
    if (!bQueryOnly) m_strCaption = strCaption;
    return TRUE;
}
