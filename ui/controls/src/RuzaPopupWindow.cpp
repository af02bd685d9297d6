/*
 * Provides the run-time class information that MFC's dynamic casts rely on.
 */
#include "ui/controls/RuzaPopupWindow.h"

IMPLEMENT_DYNAMIC(CRuzaPopupWindow, CWnd)
