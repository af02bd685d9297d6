// How often each command was used, so that personalised menus can hide the
// rarely used ones. One process-wide counter lives as long as the process;
// nothing stores it between runs.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "core/object.h"

class CCmdUsageCount : public CObject {
public:
    CCmdUsageCount();
    ~CCmdUsageCount() override = default;

    // The total (4 bytes), the entry count in the archive's count encoding,
    // then each command and its count (4 bytes each). Loading replaces the
    // whole record, and only when the archive reads to its end: a short
    // archive throws and leaves the counts as they were.
    void Serialize(CArchive& ar) override;

    // Counts one use; not in customize mode, not for 0 and -1, not for
    // always-shown and standard commands.
    void AddCmd(UINT uiCmd);
    void Reset();
    UINT GetCount(UINT uiCmd) const;
    UINT GetTotal() const { return m_nTotalUsage; }
    // More than the threshold percentage of all recorded uses (rounded
    // down) are the command's; with the threshold 0, any use.
    BOOL IsFrequentlyUsedCmd(UINT uiCmd) const;
    // The total reached the minimum total.
    BOOL HasEnoughInformation() const { return m_nTotalUsage >= m_nMinUsageTotal; }

    // Frequency threshold in percent (5) and minimum total (0) of every
    // counter; nothing in the system changes them.
    static UINT m_nFrequencyPercent;
    static UINT m_nMinUsageTotal;

private:
    CMap<UINT, UINT, UINT, UINT> m_CmdUsage;
    UINT m_nTotalUsage;
};

// The process-wide counter (made with the bar layer's shared objects).
extern CCmdUsageCount g_RuzaCmdUsageCount;
