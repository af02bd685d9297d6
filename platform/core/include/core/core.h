// Everything of the platform core.
#pragma once

#include "core/types.h"
