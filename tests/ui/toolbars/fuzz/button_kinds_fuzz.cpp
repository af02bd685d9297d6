// Fuzz target: archive images of the button kinds and managers, as stored
// toolbar states and registry values hand them over. The first byte picks
// the reader and the workspace data version the optional fields are gated
// by; the rest is the image, read into a fresh object. Every read must end
// without a crash, leak or sanitizer report (a refused image throws or
// answers FALSE and leaves the object as it was).
#include "core/file.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaCalendarMenuButton.h"
#include "ui/controls/RuzaColorMenuButton.h"
#include "ui/toolbars/RuzaDropDownToolbarButton.h"
#include "ui/toolbars/RuzaMouseManager.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/controls/RuzaHelpComboBoxButton.h"
#include "ui/controls/RuzaToolbarEditBoxButton.h"
#include "ui/controls/RuzaToolbarFontCombo.h"
#include "ui/controls/RuzaToolbarFontSizeCombo.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Reads the image with the reader the selector picks; archive exceptions
// end the read.
void ReadImage(int reader, std::vector<BYTE>& image) {
    CMemFile file(image.data(), (UINT)image.size());
    CArchive ar(&file, CArchive::load);
    switch (reader) {
    case 0: {
        CRuzaToolbarComboBoxButton button;
        button.Serialize(ar);
        break;
    }
    case 1: {
        CRuzaHelpComboBoxButton button;
        button.Serialize(ar);
        break;
    }
    case 2: {
        CRuzaToolbarEditBoxButton button;
        button.Serialize(ar);
        break;
    }
    case 3: {
        CRuzaToolbarFontSizeCombo button;
        button.Serialize(ar);
        break;
    }
    case 4: {
        CRuzaToolbarFontCombo button;
        button.Serialize(ar);
        break;
    }
    case 5: {
        CRuzaMouseManager mouse;
        mouse.Serialize(ar);
        break;
    }
    case 6: {
        CRuzaDropDownToolbarButton button;
        button.Serialize(ar);
        break;
    }
    case 7: {
        CRuzaColorMenuButton button;
        button.Serialize(ar);
        break;
    }
    case 8: {
        CRuzaCalendarMenuButton button;
        button.Serialize(ar);
        break;
    }
    default: {
        CRuzaUserToolsManager tools(0x8000, 0x8001, 0x8010);
        tools.SerializeTools(ar);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int reader = data[0] % 10;
    // Versions: none, 6.4.0, 6.4.1, 6.7.2, 7.0, 21.0.
    static const int kVersions[][2] = {{-1, -1}, {6, 40}, {6, 41}, {6, 72}, {7, 0}, {21, 0}};
    const auto& version = kVersions[(data[0] >> 3) % 6];
    std::unique_ptr<CRuzaAppWorkspace> workspace;
    if (version[0] >= 0) {
        workspace = std::make_unique<CRuzaAppWorkspace>();
        workspace->m_nMajorVersion = version[0];
        workspace->m_nMinorVersion = version[1];
    }
    std::vector<BYTE> image(data + 1, data + size);
    try {
        ReadImage(reader, image);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
