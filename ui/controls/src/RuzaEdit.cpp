#include "ui/controls/RuzaEdit.h"

IMPLEMENT_DYNAMIC(CRuzaEdit, CEdit)

CRuzaEdit::CRuzaEdit() : m_bVisualManagerStyle(FALSE), m_bOnGlass(FALSE) {
}
