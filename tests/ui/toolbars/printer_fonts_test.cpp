// The font combo's printer step against a printing system of the test's
// own (tests/PrintingSystem.h). Apart from the sanitized set: the printing
// system's library keeps memory of its own to the end of the process.
#include "ToolbarTestSupport.h"

#include "tests/PrintingSystem.h"
#include "ui/toolbars/RuzaFontDesc.h"
#include "ui/controls/RuzaToolbarFontCombo.h"

namespace printerfontstest {

// The default printer's own fonts follow the screen's: a family the
// printer names that the screen lacks is listed as the printer's, one both
// have is listed once as the screen's. The page printer names none.
TEST(FontList, TheDefaultPrintersFontsFollowTheScreensOnce) {
    auto kindOf = [](LPCTSTR name) {
        for (const CRuzaFontDesc* desc : CRuzaToolbarFontCombo::GetFonts())
            if (desc->m_strName == name) return desc->m_nType;
        return -1;
    };
    {
        CRuzaToolbarFontCombo pagePrinter(0x7F04, -1);
        EXPECT_EQ(kindOf(_T("Palatino")), -1);
    }
    printtest::Server server;
    ASSERT_TRUE(server.Start()) << server.error;
    CRuzaToolbarFontCombo combo(0x7F05, -1);
    for (LPCTSTR family : {_T("Palatino"), _T("AvantGarde"), _T("ZapfDingbats")}) {
        EXPECT_EQ(kindOf(family), DEVICE_FONTTYPE) << CStringA(family).GetString();
        EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(family), 1);
    }
    EXPECT_NE(kindOf(_T("Helvetica")), -1);
    EXPECT_NE(kindOf(_T("Helvetica")), DEVICE_FONTTYPE);
    EXPECT_EQ(CRuzaToolbarFontCombo::GetFontsCount(_T("Helvetica")), 1);
}

}  // namespace printerfontstest
