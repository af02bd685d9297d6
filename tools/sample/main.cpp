// The sample program on the X display: until the wizard exists, what
// tools/run.sh shows.
#include "display/xdisplay.h"
#include "tools/sample/SampleApp.h"

#include <cstdio>

CSampleApp theApp;

int main() {
    if (!TavStartDisplay()) {
        fprintf(stderr, "taviro_sample: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    const int code = AfxWinMain(nullptr, nullptr, (LPTSTR)_T(""), SW_SHOW);
    TavStopDisplay();
    return code;
}
