// Everything of the platform core.
#pragma once

#include "core/types.h"
#include "core/codepage.h"
#include "core/cstring.h"
#include "core/nls.h"
#include "core/handles.h"
#include "core/path.h"
#include "core/fs.h"
#include "core/com.h"
#include "core/guid.h"
#include "core/variant.h"
#include "core/oledate.h"
#include "resources/resources.h"
#include "core/sync.h"
#include "core/datetime.h"
#include "core/module.h"
#include "core/process.h"
