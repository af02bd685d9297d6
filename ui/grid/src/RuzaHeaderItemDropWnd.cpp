#include "ui/grid/RuzaHeaderItemDropWnd.h"

IMPLEMENT_DYNAMIC(CRuzaHeaderItemDropWnd, CWnd)

CRuzaHeaderItemDropWnd::CRuzaHeaderItemDropWnd() = default;

CRuzaHeaderItemDropWnd::~CRuzaHeaderItemDropWnd() = default;
