#include "ui/grid/RuzaHeaderItemDragWnd.h"

IMPLEMENT_DYNAMIC(CRuzaHeaderItemDragWnd, CWnd)

CRuzaHeaderItemDragWnd::CRuzaHeaderItemDragWnd() : m_pGrid(NULL), m_nColumn(-1), m_bOverTarget(TRUE) {}

CRuzaHeaderItemDragWnd::~CRuzaHeaderItemDragWnd() = default;
