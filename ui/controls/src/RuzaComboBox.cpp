#include "ui/controls/RuzaComboBox.h"

IMPLEMENT_DYNAMIC(CRuzaComboBox, CComboBox)
