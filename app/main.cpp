// The wizard on the X display.
#include "app/QuillonApp.h"
#include "display/xdisplay.h"

#include <cstdio>
#include <string>

namespace {
// "--rtl" lays the wizard's windows out right to left.
constexpr char kRightToLeft[] = "--rtl";

// The arguments as one command line, each quoted when it holds a blank.
std::wstring MainCommandLine(int argc, char** argv) {
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == kRightToLeft) {
            SetProcessDefaultLayout(LAYOUT_RTL);
            continue;
        }
        CString arg(argv[i]);
        if (!line.empty())
            line += L' ';
        const bool quote = arg.Find(L' ') >= 0 || arg.Find(L'\t') >= 0;
        if (quote)
            line += L'"';
        line += (LPCWSTR)arg;
        if (quote)
            line += L'"';
    }
    return line;
}
}  // namespace

int main(int argc, char** argv) {
    // The application object lives in the library; naming it links it in.
    if (AfxGetApp() != &theApp)
        return 1;
    if (!TavStartDisplay()) {
        fprintf(stderr, "Taviro: no X display (DISPLAY is not set or cannot be opened)\n");
        return 1;
    }
    std::wstring commandLine = MainCommandLine(argc, argv);
    const int code = AfxWinMain(nullptr, nullptr, commandLine.data(), SW_SHOW);
    TavStopDisplay();
    return code;
}
