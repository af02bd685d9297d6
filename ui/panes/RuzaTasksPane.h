// A docking pane of collapsible groups of tasks.
#pragma once

#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaTasksPane : public CRuzaDockingControlBar {
    DECLARE_SERIAL(CRuzaTasksPane)
public:
    CRuzaTasksPane() = default;
    ~CRuzaTasksPane() override = default;

    // -1: the visual manager's default.
    int m_nGroupCaptionHorzOffset = -1;
    int m_nGroupCaptionVertOffset = -1;
    int m_nTaskIconOffset = -1;
    BOOL m_bWrapLabels = FALSE;
    BOOL m_bWrapTasks = FALSE;
};
