#include "ui/panes/RuzaTasksPane.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/panes/src/PaneStateBytes.h"

#include <vector>

const TCHAR* const CRuzaTasksPane::kSection = _T("RuzaTasksPanes");
const TCHAR* const CRuzaTasksPane::kValueSettings = _T("Settings");

namespace {
const TCHAR kTasksPaneKeyNoId[] = _T("%sRuzaTasksPane-%d");
const TCHAR kTasksPaneKeyWithId[] = _T("%sRuzaTasksPane-%d%x");
constexpr UINT kTasksPaneFileGrowth = 1024;
constexpr UINT kTasksPaneArchiveBuffer = 4096;
// The data versions that carry the layout record and the caption.
constexpr int kTasksPaneLayoutSince = 0x60210;
constexpr int kTasksPaneCaptionSince = 0x60500;
constexpr int kTasksPaneRecordMissingIn = 0x70000;

// The stored metrics, in the order they are written.
constexpr TasksMetric kTasksPaneStoredMetrics[] = {
    TasksMetric::VertMargin,        TasksMetric::HorzMargin,     TasksMetric::GroupSpacing,
    TasksMetric::CaptionHeight,     TasksMetric::CaptionTextIndent, TasksMetric::CaptionTextTop,
    TasksMetric::TaskIndent,        TasksMetric::IconTextGap,    TasksMetric::TaskSpacing,
};
constexpr int kTasksPaneStoredMetricCount = (int)(sizeof(kTasksPaneStoredMetrics) / sizeof(kTasksPaneStoredMetrics[0]));

// The record is always written: only data of a known older version lacks
// it. Without a workspace, or with no data version read (-1), the record is
// this program's.
BOOL TasksPaneRecordIn(int since) { return RuzaWrittenFieldPresent(since, kTasksPaneRecordMissingIn); }

void TasksPaneDamaged() { AfxThrowArchiveException(CArchiveException::badIndex, NULL); }
}  // namespace

void CRuzaTasksPane::Serialize(CArchive& ar) {
    CRuzaDockingControlBar::Serialize(ar);
    if (ar.IsStoring()) {
        for (TasksMetric which : kTasksPaneStoredMetrics) ar << (LONG)GetLayoutMetric(which);
        ar << (LONG)GetActivePage();
        CStringArray names;
        for (int i = 0; i < GetPageCount(); ++i) names.Add(GetPage(i)->m_strName);
        names.Serialize(ar);
        ar << m_strCaption;
        return;
    }
    if (!TasksPaneRecordIn(kTasksPaneLayoutSince)) return;
    // The whole record is read into locals and checked before any of it is
    // applied: a damaged record changes nothing of the pane.
    LONG metrics[kTasksPaneStoredMetricCount];
    for (LONG& value : metrics) {
        ar >> value;
        if (value < -1 || value > kLargestStoredMetric) TasksPaneDamaged();
    }
    LONG page = 0;
    ar >> page;
    // One string at a time: a count the data cannot hold ends at the end of
    // the data instead of sizing an array.
    const DWORD_PTR count = ar.ReadCount();
    std::vector<CString> names;
    for (DWORD_PTR i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        names.push_back(name);
    }
    const BOOL hasCaption = TasksPaneRecordIn(kTasksPaneCaptionSince);
    CString caption;
    if (hasCaption) ar >> caption;

    for (int i = 0; i < kTasksPaneStoredMetricCount; ++i) SetLayoutMetric(kTasksPaneStoredMetrics[i], (int)metrics[i]);
    if (page < 0 || page >= GetPageCount()) page = 0;
    if ((int)names.size() == GetPageCount()) {
        for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->m_strName = names[(size_t)i];
    }
    SetActivePage((int)page);
    m_nScrollOffset = 0;
    RecalcPaneLayout();
    if (hasCaption) {
        m_strCaption = caption;
        UpdateCaption();
    }
}

CString CRuzaTasksPane::StateKey(LPCTSTR profile, int index, UINT id) const {
    const CString path = GetRegistryPath(kSection, profile);
    if (index == -1) index = (int)GetDlgCtrlID();
    CString key;
    if (id == (UINT)-1)
        key.Format(kTasksPaneKeyNoId, (LPCTSTR)path, index);
    else
        key.Format(kTasksPaneKeyWithId, (LPCTSTR)path, index, id);
    return key;
}

BOOL CRuzaTasksPane::SaveState(LPCTSTR profile, int index, UINT id) {
    const CString key = StateKey(profile, index, id);
    BOOL written = FALSE;
    try {
        CMemFile file(kTasksPaneFileGrowth);
        {
            CArchive ar(&file, CArchive::store, kTasksPaneArchiveBuffer);
            Serialize(ar);
            ar.Close();
        }
        written = panestatebytes::WriteRecord(file, key, kValueSettings);
    } catch (CException* e) {
        e->Delete();
        written = FALSE;
    }
    // The docking bar's state is written whatever became of the pane's.
    const BOOL barWritten = CRuzaDockingControlBar::SaveState(profile, index, id);
    return written && barWritten;
}

BOOL CRuzaTasksPane::LoadState(LPCTSTR profile, int index, UINT id) {
    LPBYTE bytes = NULL;
    UINT size = 0;
    if (!panestatebytes::ReadRecord(StateKey(profile, index, id), kValueSettings, bytes, size)) return FALSE;
    BOOL complete = TRUE;
    try {
        CMemFile file(bytes, size);
        CArchive ar(&file, CArchive::load, kTasksPaneArchiveBuffer);
        Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        complete = FALSE;
    }
    delete[] bytes;
    // A damaged record still lets the docking bar's own state load.
    const BOOL barLoaded = CRuzaDockingControlBar::LoadState(profile, index, id);
    return complete && barLoaded;
}
