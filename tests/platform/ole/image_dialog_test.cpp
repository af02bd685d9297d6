// Template 332 hosts the image component: both instances are created with
// the dialog and control 1012 answers the writer's dispatch calls.
#include "afx/afx.h"

#include "ImageTestSupport.h"
#include "ole/controlsite.h"
#include "ole/imagecomponent.h"
#include "pdf/imagepdf/ClgAximage.h"
#include "pdf/imagepdf/ImagePdfWriter.h"

#include <gtest/gtest.h>

using namespace imgtest;

namespace {

// Calls itself a button when asked for its dialog code and leaves all other messages to the
// default procedure. It sends no click of its own, so the test below sends BN_CLICKED itself.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_GETDLGCODE) return DLGC_BUTTON;
    return ::DefWindowProcW(h, msg, w, l);
}

struct ImageDialog : ::testing::Test {
    void SetUp() override {
        WNDCLASSW wc{};
        // SetUp runs before each test, and registering the same class name twice would fail the
        // assertion, so the class is registered only when the lookup finds none.
        if (!::GetClassInfoW(nullptr, L"Button", &wc)) {
            wc.lpfnWndProc = ButtonProc;
            wc.lpszClassName = L"Button";
            ASSERT_NE(::RegisterClassW(&wc), 0);
        }
    }
};

std::wstring ClassOf(CWnd* w) {
    // A braced GUID has 38 characters, so the buffer holds it with its terminator. It starts
    // zeroed, so a failed call gives an empty string.
    wchar_t name[64] = {};
    ::GetClassNameW(w->GetSafeHwnd(), name, 64);
    return name;
}

}  // namespace

TEST_F(ImageDialog, TemplateHostsTwoComponentsAndTheWriterUsesControl1012) {
    TavRegisterImageComponent();
    ScratchDir dir;
    WritePng(dir.Posix("p.png"), 24, 16, 3);
    WritePnm(dir.Posix("g.pgm"), 10, 30, 1);
    {
        DClgAximage list;
        ASSERT_TRUE(list.Create(IDD_AXIMAGE));
        EXPECT_FALSE(list.IsWindowVisible());
        CString title;
        list.GetWindowText(title);
        EXPECT_EQ(title, _T("Dialog"));
        for (int id : {IDOK, IDCANCEL, IDC_AXIMAGE_BUTTON1, IDC_AXIMAGE1, IDC_AXIMAGE2})
            EXPECT_NE(list.GetDlgItem(id), nullptr) << id;
        EXPECT_EQ(ClassOf(list.GetDlgItem(IDC_AXIMAGE1)), L"{4FED1AC6-6CF3-11D6-BB83-9FDD9223647D}");

        // Data exchange bound control 1012 to the wrapper; 1013 is a second
        // instance of its own.
        EXPECT_EQ(list.m_ctlImage.GetSafeHwnd(), list.GetDlgItem(IDC_AXIMAGE1)->GetSafeHwnd());
        // This call hands over a reference, which is released below once the pointers are
        // compared. The pointer from the wrapper's GetControlDispatch is only borrowed and is not
        // released.
        IDispatch* second = TavGetControlDispatch(list.GetDlgItem(IDC_AXIMAGE2)->GetSafeHwnd());
        ASSERT_NE(list.m_ctlImage.GetControlDispatch(), nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(list.m_ctlImage.GetControlDispatch(), second);
        second->Release();

        // Button 1's click reaches its handler, which does nothing: the
        // dialog stays, hidden, with its list, its text and its component.
        AddImagePath(&list, L"Z:\\kept.png", L"");
        // The path and the text are markers that must be unchanged after the click. Nothing is
        // written while the path is listed, so no such file is needed.
        list.m_strContentLength = _T("38");
        IDispatch* bound = list.m_ctlImage.GetControlDispatch();
        // The click takes two routes: straight to the command routing, where TRUE shows that a
        // handler is bound, and as the WM_COMMAND message a button sends to its dialog.
        EXPECT_TRUE(list.OnCmdMsg(IDC_AXIMAGE_BUTTON1, BN_CLICKED, nullptr, nullptr));
        list.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AXIMAGE_BUTTON1, BN_CLICKED),
                         (LPARAM)list.GetDlgItem(IDC_AXIMAGE_BUTTON1)->GetSafeHwnd());
        EXPECT_TRUE(::IsWindow(list.GetSafeHwnd()));
        EXPECT_FALSE(list.IsWindowVisible());
        EXPECT_EQ(list.m_lstImagePaths.GetCount(), 1);
        EXPECT_EQ(list.m_strContentLength, _T("38"));
        EXPECT_EQ(list.m_ctlImage.GetControlDispatch(), bound);
        list.m_lstImagePaths.RemoveAll();

        AddImagePath(&list, dir.Win("p.png").c_str(), L"");
        AddImagePath(&list, dir.Win("g.pgm").c_str(), L"");
        EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("out.pdf").c_str(), L"", L""), 1);
    }
    // One pixel becomes one point, so the 24 by 16 image gives a page of "24 x 16 pts". With a
    // page range pdfinfo prints the size of each page in it.
    RunResult info = RunCommand("pdfinfo -f 1 -l 2 " + Quote(dir.Posix("out.pdf")));
    EXPECT_NE(info.output.find("24 x 16 pts"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("10 x 30 pts"), std::string::npos) << info.output;
}

// Without the component the dialog is still made; its controls hold none.
TEST_F(ImageDialog, WithoutTheComponentTheControlsAreEmpty) {
    TavRegisterImageComponent();
    // The registration is shared by the whole process and the null entry outlives this test, so a
    // test that needs the component has to register it first.
    TavRegisterClass(CLSID_TavImageComponent, nullptr);
    ScratchDir dir;
    WritePng(dir.Posix("p.png"), 24, 16, 3);
    DClgAximage list;
    ASSERT_TRUE(list.Create(IDD_AXIMAGE));
    ASSERT_NE(list.GetDlgItem(IDC_AXIMAGE1), nullptr);
    EXPECT_EQ(list.m_ctlImage.GetControlDispatch(), nullptr);
    AddImagePath(&list, dir.Win("p.png").c_str(), L"");
    // The result 1 means that the document was completed, not that it has pages: an image that
    // cannot be loaded is passed over.
    EXPECT_EQ(WriteImagesToPdf(&list, dir.Win("none.pdf").c_str(), L"", L""), 1);
    RunResult q = RunCommand("qpdf --show-npages " + Quote(dir.Posix("none.pdf")));
    EXPECT_EQ(q.output, "0\n");
}

// The wrapper made by dynamic creation and Create: a child window of the
// component's class with its own instance.
TEST_F(ImageDialog, WrapperCreatesTheControlAsAChildWindow) {
    TavRegisterImageComponent();
    EXPECT_STREQ(RUNTIME_CLASS(DClgAximage)->m_lpszClassName, "DClgAximage");
    // Creation by class name gives a heap object that the test owns and deletes itself.
    CObject* obj = CRuntimeClass::CreateObject("CAximagectrl1");
    ASSERT_NE(obj, nullptr);
    auto* ctl = DYNAMIC_DOWNCAST(CAximagectrl1, obj);
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->GetControlDispatch(), nullptr);  // no window, no control

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr));
    ASSERT_TRUE(ctl->Create(nullptr, _T(""), WS_VISIBLE, CRect(0, 0, 60, 25), &parent, 77));
    EXPECT_EQ(::GetDlgCtrlID(ctl->GetSafeHwnd()), 77);
    EXPECT_EQ(ClassOf(ctl), L"{4FED1AC6-6CF3-11D6-BB83-9FDD9223647D}");
    ASSERT_NE(ctl->GetControlDispatch(), nullptr);
    ScratchDir dir;
    WritePnm(dir.Posix("a.ppm"), 5, 4, 3);
    EXPECT_NE(ctl->LoadFromFile(dir.Win("a.ppm").c_str(), ctl->GetFormatCode(_T("png"))), 0);
    EXPECT_EQ(ctl->GetImageWidth(), 5);
    // The window goes while its wrapper still exists, then the wrapper, then the parent window.
    ctl->DestroyWindow();
    delete ctl;
    parent.DestroyWindow();
}
