// The class library's extension classes.
#pragma once

#include "afxext/appex.h"
#include "afxext/controlsex.h"
#include "afxext/customizeex.h"
#include "afxext/frameex.h"
#include "afxext/visualmanagers.h"
