// A docking pane of collapsible groups of tasks.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaTasksPane : public CRuzaDockingControlBar {
    DECLARE_SERIAL(CRuzaTasksPane)
public:
    CRuzaTasksPane() = default;
    ~CRuzaTasksPane() override = default;

    // -1: the visual manager's default.
    // The looks' queries of the fields below.
    int GetGroupCaptionHorzOffset() const { return m_nGroupCaptionHorzOffset; }
    int GetGroupCaptionVertOffset() const { return m_nGroupCaptionVertOffset; }
    int GetTaskIconOffset() const { return m_nTaskIconOffset; }
    BOOL IsWrapLabels() const { return m_bWrapLabels; }
    BOOL IsWrapTasks() const { return m_bWrapTasks; }

    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
    int m_nTaskIconOffset = -1;
    BOOL m_bWrapLabels = FALSE;
    BOOL m_bWrapTasks = FALSE;
};
