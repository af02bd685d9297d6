// Everything of the class library.
#pragma once

#include "afx/msgmap.h"
#include "afx/cmdtarget.h"
#include "afx/wnd.h"
#include "afx/app.h"
#include "afx/dialog.h"
#include "afx/docview.h"
#include "afx/mdi.h"
#include "afx/propsheet.h"
#include "afx/barctrls.h"
#include "afx/menu.h"
#include "afx/editctrl.h"
#include "afx/listctrl.h"
#include "afx/commonctrls.h"
#include "afx/lbcombo.h"
#include "afx/commdlg.h"
