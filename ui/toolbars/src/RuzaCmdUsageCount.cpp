#include "ui/toolbars/RuzaCmdUsageCount.h"

#include "ui/toolbars/RuzaToolBar.h"

UINT CCmdUsageCount::m_nFrequencyPercent = 5;
UINT CCmdUsageCount::m_nMinUsageTotal = 0;

namespace {
constexpr UINT kUsageCmdNone = 0;
constexpr UINT kUsageCmdSubMenu = (UINT)-1;
}  // namespace

CCmdUsageCount::CCmdUsageCount() : m_CmdUsage(10), m_nTotalUsage(0) {
}

void CCmdUsageCount::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << (DWORD)m_nTotalUsage;
        ar.WriteCount((DWORD_PTR)m_CmdUsage.GetCount());
        for (POSITION pos = m_CmdUsage.GetStartPosition(); pos != NULL;) {
            UINT cmd = 0;
            UINT count = 0;
            m_CmdUsage.GetNextAssoc(pos, cmd, count);
            ar << (DWORD)cmd << (DWORD)count;
        }
        return;
    }
    // Read into a fresh record first: entries of an earlier record must not
    // stay beside the stored total, and a short archive changes nothing.
    DWORD total = 0;
    ar >> total;
    DWORD_PTR entries = ar.ReadCount();
    CMap<UINT, UINT, UINT, UINT> loaded(10);
    while (entries-- > 0) {
        DWORD cmd = 0;
        DWORD count = 0;
        ar >> cmd >> count;
        loaded.SetAt(cmd, count);
    }
    m_CmdUsage.RemoveAll();
    for (POSITION pos = loaded.GetStartPosition(); pos != NULL;) {
        UINT cmd = 0;
        UINT count = 0;
        loaded.GetNextAssoc(pos, cmd, count);
        m_CmdUsage.SetAt(cmd, count);
    }
    m_nTotalUsage = total;
}

void CCmdUsageCount::AddCmd(UINT uiCmd) {
    if (CRuzaToolBar::IsCustomizeMode() || uiCmd == kUsageCmdNone || uiCmd == kUsageCmdSubMenu ||
        CRuzaToolBar::GetBasicCommands().Find(uiCmd) != NULL || CRuzaToolBar::IsStandardCommand(uiCmd))
        return;
    UINT count = 0;
    m_CmdUsage.Lookup(uiCmd, count);
    m_CmdUsage.SetAt(uiCmd, count + 1);
    ++m_nTotalUsage;
}

void CCmdUsageCount::Reset() {
    m_CmdUsage.RemoveAll();
    m_nTotalUsage = 0;
}

UINT CCmdUsageCount::GetCount(UINT uiCmd) const {
    UINT count = 0;
    m_CmdUsage.Lookup(uiCmd, count);
    return count;
}

BOOL CCmdUsageCount::IsFrequentlyUsedCmd(UINT uiCmd) const {
    if (m_nTotalUsage == 0)
        return FALSE;
    const UINT count = GetCount(uiCmd);
    if (m_nFrequencyPercent == 0)
        return count > 0;
    // In 64 bits: count x 100 passes 32 bits once a command has more than
    // 42 million uses.
    const unsigned long long percent = (unsigned long long)count * 100u / m_nTotalUsage;
    return percent > m_nFrequencyPercent;
}

// ---------------------------------------------------------------- the toolbar's statics of personalised menus

namespace {
// Commands of the tasks pane's navigation that never count as rarely used.
constexpr UINT kUsageTasksBack = 17020;
constexpr UINT kUsageTasksForward = 17021;
constexpr UINT kUsageTasksOther = 17024;
}  // namespace

void CRuzaToolBar::AddCommandUsage(UINT uiCommand) {
    g_RuzaCmdUsageCount.AddCmd(uiCommand);
}

void CRuzaToolBar::AddAlwaysShownCommand(UINT uiCmd) {
    if (m_lstBasicCommands.Find(uiCmd) == NULL)
        m_lstBasicCommands.AddTail(uiCmd);
}

BOOL CRuzaToolBar::IsCommandRarelyUsed(UINT uiCmd) {
    // Personalised menus are off until the application marks a command as
    // always shown.
    if (IsCustomizeMode() || uiCmd == kUsageCmdNone || uiCmd == kUsageCmdSubMenu || IsStandardCommand(uiCmd) ||
        m_lstBasicCommands.IsEmpty())
        return FALSE;
    if (uiCmd == kUsageTasksBack || uiCmd == kUsageTasksForward || uiCmd == kUsageTasksOther)
        return FALSE;
    if (m_lstBasicCommands.Find(uiCmd) != NULL)
        return FALSE;
    return !g_RuzaCmdUsageCount.IsFrequentlyUsedCmd(uiCmd);
}
