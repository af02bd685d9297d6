// Everything of the drawing layer.
#pragma once

#include "gdi/wingdi.h"
#include "gdi/afxgdi.h"
#include "gdi/text.h"
#include "gdi/image.h"
