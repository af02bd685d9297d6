// The class library's own resources and its OLE start-up.
#include "afx/afx.h"
#include "afx/olemsgfilter.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassLibraryResources, CursorsAndStringsLoadByNumber) {
    HINSTANCE hInst = AfxGetResourceHandle();
    HCURSOR cursors[3];
    const UINT ids[3] = {AFX_IDC_HSPLITBAR, AFX_IDC_VSPLITBAR, AFX_IDC_NODROPCRSR};
    for (int i = 0; i < 3; ++i) {
        // A null module handle would look only among the system's predefined cursors, so the
        // library's own handle is passed.
        cursors[i] = ::LoadCursorW(hInst, MAKEINTRESOURCEW(ids[i]));
        ASSERT_NE(cursors[i], nullptr) << ids[i];
        ICONINFO info{};
        // GetIconInfo takes cursors as well as icons and reports which it met in fIcon, FALSE
        // meaning a cursor.
        ASSERT_TRUE(GetIconInfo((HICON)cursors[i], &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, 15u);
        EXPECT_EQ(info.yHotspot, 15u);
        // GetIconInfo makes new bitmaps that the caller must delete; hbmColor is null for a black
        // and white cursor.
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    }
    // Distinct handles show that neighbouring numbers do not fall back to one shared cursor.
    EXPECT_NE(cursors[0], cursors[1]);
    EXPECT_NE(cursors[1], cursors[2]);
    struct {
        UINT id;
        const TCHAR* text;
    } strings[] = {{AFX_IDS_IDLEMESSAGE, _T("Ready")},
                   {ID_INDICATOR_CAPS, _T("CAP")},
                   {ID_INDICATOR_NUM, _T("NUM")},
                   {ID_INDICATOR_SCRL, _T("SCRL")},
                   {ID_COMMAND_FROM_SC(SC_CLOSE), _T("Closes the window")}};
    for (const auto& s : strings) {
        CString text;
        EXPECT_TRUE(text.LoadString(s.id)) << s.id;
        EXPECT_EQ(text, CString(s.text));
    }
    CString none;
    EXPECT_FALSE(none.LoadString(0xE70F));  // in a block of the library, but not one of its strings
}

TEST(ClassLibraryOle, AfxOleInitGivesTheThreadAMessageFilter) {
    CWinApp app(_T("OleInitTest"));
    // Constructing the application object attaches it to this thread, which is where AfxOleInit
    // puts the filter.
    ASSERT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(app.m_pMessageFilter, nullptr);
    EXPECT_FALSE(TavIsOleInitialized());
    ASSERT_TRUE(AfxOleInit());
    ASSERT_NE(app.m_pMessageFilter, nullptr);
    EXPECT_TRUE(app.m_pMessageFilter->IsRegistered());
    EXPECT_TRUE(TavIsOleInitialized());
    // The pointer is kept to show that a second call succeeds without replacing the filter.
    COleMessageFilter* first = app.m_pMessageFilter;
    EXPECT_TRUE(AfxOleInit());  // once is enough
    EXPECT_EQ(app.m_pMessageFilter, first);
    // One AfxOleTerm undoes both successful calls: they are not counted.
    AfxOleTerm();
    EXPECT_EQ(app.m_pMessageFilter, nullptr);
    EXPECT_FALSE(TavIsOleInitialized());
}

}  // namespace
