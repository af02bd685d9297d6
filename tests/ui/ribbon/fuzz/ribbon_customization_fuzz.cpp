// Fuzz target: bytes read as a ribbon's stored customization (hidden and
// renamed categories, custom categories, hidden, ordered, renamed and custom
// panels). A read either fails and leaves the record as it was, or succeeds
// and the record then writes bytes that read back to the same record.
#include "ui/ribbon/RuzaRibbonCustomizationData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool SameBytes(const CArray<BYTE, BYTE>& a, const CArray<BYTE, BYTE>& b) {
    return a.GetSize() == b.GetSize() &&
           (a.GetSize() == 0 || std::memcmp(a.GetData(), b.GetData(), (size_t)a.GetSize()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRuzaRibbonCustomizationData record;
    // A record that is not empty, so that a failed read shows if it touched it.
    record.HidePanel(7);
    record.SetPanelName(7, L"kept");
    CArray<BYTE, BYTE> before;
    if (!record.Save(before))
        std::abort();
    if (!record.Load(data, size)) {
        CArray<BYTE, BYTE> after;
        if (!record.Save(after) || !SameBytes(before, after))
            std::abort();  // a failed read changed the record
        return 0;
    }
    CArray<BYTE, BYTE> first;
    if (!record.Save(first))
        std::abort();
    CRuzaRibbonCustomizationData again;
    if (!again.Load(first.GetData(), (size_t)first.GetSize()))
        std::abort();  // what it wrote does not read back
    CArray<BYTE, BYTE> second;
    if (!again.Save(second) || !SameBytes(first, second))
        std::abort();
    return 0;
}
