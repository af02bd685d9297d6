// The class library's data transfer, drag and drop and OLE start-up.
#pragma once

#include "afx/oledataobject.h"
#include "afx/oledatasource.h"
#include "afx/oledropsource.h"
#include "afx/oledroptarget.h"
#include "afx/olemsgfilter.h"
