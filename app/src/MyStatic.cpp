/*
 * A static control that shows the hand cursor while the mouse moves over it.
 */
#include "app/MyStatic.h"

IMPLEMENT_DYNAMIC(CMyStatic, CStatic)

BEGIN_MESSAGE_MAP(CMyStatic, CStatic)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CMyStatic::OnMouseMove(UINT, CPoint) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    Default();
}
