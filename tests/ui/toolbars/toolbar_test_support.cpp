// The serial class record of the tests' counting button.
#include "ToolbarTestSupport.h"

namespace tbtest {
IMPLEMENT_SERIAL(CCountingButton, CRuzaToolbarButton, 1)
}  // namespace tbtest
