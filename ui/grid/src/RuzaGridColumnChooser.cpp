#include "ui/grid/RuzaGridColumnChooser.h"

IMPLEMENT_DYNAMIC(CRuzaGridColumnChooser, CMiniFrameWnd)

CRuzaGridColumnChooser::CRuzaGridColumnChooser(CRuzaGridColumnsInfo& columns)
    : m_bVisualManagerStyle(FALSE), m_Columns(columns), m_pOwnerGrid(NULL) {}

CRuzaGridColumnChooser::~CRuzaGridColumnChooser() = default;
