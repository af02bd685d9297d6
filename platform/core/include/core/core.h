// Everything of the platform core.
#pragma once

#include "core/types.h"
#include "core/handles.h"
#include "core/path.h"
#include "core/fs.h"
