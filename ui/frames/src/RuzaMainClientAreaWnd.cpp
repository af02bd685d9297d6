#include "ui/frames/RuzaMainClientAreaWnd.h"

IMPLEMENT_DYNAMIC(CRuzaMainClientAreaWnd, CWnd)
