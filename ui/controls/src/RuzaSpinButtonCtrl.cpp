#include "ui/controls/RuzaSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CRuzaSpinButtonCtrl, CSpinButtonCtrl)
