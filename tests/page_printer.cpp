// Test programs print on the page printer (pages kept as bitmaps) unless a
// test chooses the printing system itself: no test reaches the machine's
// printers, and the tests that print run the same with or without them.
#include <cstdlib>

namespace {
const bool kPagePrinterChosen = [] {
    setenv("TAVIRO_PRINTING", "pages", 0);
    return true;
}();
}  // namespace
