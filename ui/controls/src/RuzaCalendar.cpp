#include "ui/controls/RuzaCalendar.h"

IMPLEMENT_DYNAMIC(CRuzaCalendar, CWnd)

CRuzaCalendar::CRuzaCalendar() : m_bIsPopup(FALSE), m_bVisualManagerStyle(FALSE) {
}
