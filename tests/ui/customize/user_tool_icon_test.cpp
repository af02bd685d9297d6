// A user tool without its own icon draws a shared default one: the address
// icon for web, file-transfer and mail addresses, the tool icon otherwise.
#include "CustomizeTestSupport.h"

#include "gdi/afxgdi.h"
#include "ui/customize/RuzaUserTool.h"

#include <string>

namespace {

// The colour at the middle of each icon: the globe's sea, the wrench's
// steel.
const COLORREF kUserToolIconSea = RGB(30, 90, 200);
const COLORREF kUserToolIconSteel = RGB(150, 160, 175);

COLORREF UserToolIconMiddle(CRuzaUserTool& tool) {
    CWindowDC screen(NULL);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 16, 16);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 16, 16), RGB(255, 255, 255));
    tool.DrawToolIcon(&dc, CRect(0, 0, 16, 16));
    const COLORREF middle = dc.GetPixel(8, 8);
    dc.SelectObject(old);
    return middle;
}

TEST(UserToolIcon, AddressesGetTheGlobeAndEverythingElseTheTool) {
    struct Case {
        LPCTSTR command;
        bool address;
    };
    const Case cases[] = {
        {_T("https://example.org/page"), true},
        {_T("HTTP://EXAMPLE.ORG"), true},
        {_T("ftp://files.example.org"), true},
        {_T("MailTo:someone@example.org"), true},
        {_T("/usr/bin/editor"), false},
        {_T("editor http://example.org"), false},
        {_T("mailto"), false},
        {_T(""), false},
    };
    CRuzaUserTool tool;
    tool.SetCommand(_T("https://example.org"));
    const HICON globe = tool.GetDefaultIcon();
    tool.SetCommand(_T("editor"));
    const HICON wrench = tool.GetDefaultIcon();
    ASSERT_NE(globe, nullptr);
    ASSERT_NE(wrench, nullptr);
    EXPECT_NE(globe, wrench);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.command));
        tool.SetCommand(c.command);
        EXPECT_EQ(tool.GetDefaultIcon(), c.address ? globe : wrench);  // loaded once, shared
        EXPECT_EQ(UserToolIconMiddle(tool), c.address ? kUserToolIconSea : kUserToolIconSteel);
    }
}

}  // namespace
