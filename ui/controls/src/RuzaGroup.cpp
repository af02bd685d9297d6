#include "ui/controls/RuzaGroup.h"

IMPLEMENT_DYNAMIC(CRuzaGroup, CButton)
