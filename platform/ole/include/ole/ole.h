// Everything of the platform's OLE area: accessibility, data transfer and
// drag and drop.
#pragma once

#include "ole/dragdrop.h"
#include "ole/oleacc.h"
#include "ole/oledata.h"
