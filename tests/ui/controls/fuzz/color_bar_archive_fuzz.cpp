// Fuzz target: bytes read as a colour bar's archive (no window). A load
// either succeeds or throws an archive or file exception; a refused load
// leaves the bar's colours as they were.
#include "ui/controls/RuzaColorBar.h"

#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRuzaColorBar bar;
    CArray<COLORREF, COLORREF> before;
    CRuzaColorBar::InitColors(NULL, before);
    CList<COLORREF, COLORREF> docs;
    CRuzaColorBar popupBar(before, (COLORREF)-1, NULL, NULL, NULL, docs, 0, 0, 0, (COLORREF)-1, 1, nullptr);
    CMemFile file(const_cast<BYTE*>(data), (UINT)size);
    BOOL refused = FALSE;
    try {
        CArchive ar(&file, CArchive::load);
        popupBar.Serialize(ar);
    } catch (CException* e) {
        refused = TRUE;
        e->Delete();
    }
    if (refused && popupBar.GetColors().GetSize() != before.GetSize()) std::abort();
    return 0;
}
