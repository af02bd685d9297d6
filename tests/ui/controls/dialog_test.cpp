// The dialog base and its implementation through messages: children
// subclassed by class name, control colours, glass strips, backstage pages,
// the layout with its size grip, the placement kept in the registry (also
// when the taskbar is at the left or top, and when what is stored is bad),
// the popup closer, dragging by the client area and the property page.
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaComboBox.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaParentEditPtr.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaProgressCtrl.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/controls/RuzaStatic.h"
#include "ui/docking/RuzaFrameCaptionButton.h"

#include "ControlsTestSupport.h"

#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaControlsLayout.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <memory>
#include <string>

using namespace ctltest;

namespace {

// ---------------------------------------------------------------- helpers

// Messages that reached the probe windows (a class of our own, so that the
// dialog finds no wrapper for them).
struct DlgProbeMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};
// The log is global because a window procedure is a plain function without an object behind it. It
// keeps growing until it is cleared, so a test that looks at a second step clears it first;
// otherwise an answer from the first step could pass for a new one.
std::vector<DlgProbeMessage> g_dlgProbeLog;

LRESULT CALLBACK DlgProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // RegisterWindowMessage hands out numbers from 0xC000 up, so this test lets the dialog's
    // registered messages into the log and leaves out creation, sizing and paint traffic. Logged
    // messages still go on to the default procedure.
    if (message >= 0xC000) g_dlgProbeLog.push_back({hwnd, message, wParam});
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

// Both classes run the same procedure and differ only in name, which lets one be excluded by class
// name while the other still gets the messages.
const wchar_t kDlgProbeClass[] = L"RuzaDlgTestProbe";
const wchar_t kDlgProbeOtherClass[] = L"RuzaDlgTestProbeOther";

// SetUp calls this for every test. Registering a class name that exists already fails without
// changing the class, and the result is dropped, so repeated calls do no harm.
void RegisterDlgProbeClasses() {
    for (const wchar_t* name : {kDlgProbeClass, kDlgProbeOtherClass}) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DlgProbeProc;
        wc.lpszClassName = name;
        ::RegisterClassW(&wc);
    }
}

// What a probe got of one message: -1 nothing, else the last wParam.
int DlgProbeGot(HWND probe, UINT message) {
    // A message sent with wParam 0 gives 0 here, so -1 keeps "not told at all" apart from "told to
    // switch off". The loop runs to the end of the log, which makes the latest message win.
    int got = -1;
    for (const DlgProbeMessage& m : g_dlgProbeLog)
        if (m.hwnd == probe && m.message == message) got = (int)m.wParam;
    return got;
}

// A dialog template in memory: no controls, no menu, no font.
struct DlgTemplateBuffer {
    // DLGTEMPLATE has to start on a DWORD boundary, hence the alignment. The structure takes 18
    // bytes, that is 9 of the 32 words; the zero words behind it are read as no menu, the default
    // dialog class and an empty title.
    alignas(4) WORD words[32] = {};
    // The pointer leads into this very object. After the buffer is copied or returned by value it
    // has to be fetched again from the new object, and it is good only as long as that object
    // lives.
    DLGTEMPLATE* Get() { return reinterpret_cast<DLGTEMPLATE*>(words); }
};

// Position and size are in dialog units, not pixels, so the tests measure the window that results
// instead of expecting 200 by 120. The control count stays 0; children are added later with
// MakeDlgChild.
DlgTemplateBuffer MakeDlgTemplate(DWORD style, short x = 20, short y = 20, short cx = 200, short cy = 120) {
    DlgTemplateBuffer buffer;
    DLGTEMPLATE* t = buffer.Get();
    t->style = style;
    t->x = x;
    t->y = y;
    t->cx = cx;
    t->cy = cy;
    return buffer;
}

// Makes a raw child without a window object, so a wrapper found later was made by the dialog. For
// a child window the menu argument carries the control id, which is what the excluded lists are
// matched against. The default rectangle gives a child of 80 by 20 pixels.
HWND MakeDlgChild(CWnd& dialog, const wchar_t* cls, DWORD style, UINT id, CRect rect = CRect(10, 40, 90, 60)) {
    return ::CreateWindowExW(0, cls, L"x", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.Width(),
                             rect.Height(), dialog.GetSafeHwnd(), (HMENU)(UINT_PTR)id, nullptr, nullptr);
}

// A dialog of the tests: the template id names its stored placement; the
// placement operation can be made to fail.
class CDlgTestDialog : public CRuzaDialog {
public:
    explicit CDlgTestDialog(UINT templateId = 130) : CRuzaDialog(templateId) {}
    // The window is built from the template in memory. The id given to the constructor is not
    // looked up here; it matters for the name of the registry key, RuzaDialog-130 for the default.
    BOOL CreateFrom(DWORD style, CWnd* parent = nullptr, short x = 20, short y = 20) {
        DlgTemplateBuffer t = MakeDlgTemplate(style, x, y);
        return CreateIndirect(t.Get(), parent);
    }
    // Must be called before Create or DoModal, since those are the calls that open the resource
    // scope the tests ask about.
    void UseLibraryResources() { m_bUsesLibraryResources = TRUE; }
    // Restoring a stored placement ends in this virtual method, so answering FALSE here lets a
    // test see what the dialog makes of a placement that was read well but could not be applied.
    BOOL SetWindowPlacementEx(WINDOWPLACEMENT& placement) override {
        return placementFails ? FALSE : CRuzaDialog::SetWindowPlacementEx(placement);
    }
    // Has to be set before the dialog is first shown, because showing it is what restores the
    // placement.
    BOOL placementFails = FALSE;
    int captionUpdates = 0;           // RUZA_ONAFTERUPDATECAPTION received
    std::vector<WPARAM> sysCommands;  // WM_SYSCOMMAND received (not run)

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_ONAFTERUPDATECAPTION) ++captionUpdates;
        if (message == WM_SYSCOMMAND) {
            // The command is recorded and swallowed. Passing SC_CLOSE or SC_MAXIMIZE on would
            // close or resize the dialog in the middle of a test that still asks it about its
            // buttons. ShowWindow(SW_MAXIMIZE) does not come this way and still works.
            sysCommands.push_back(wParam);
            return 0;
        }
        return CRuzaDialog::WindowProc(message, wParam, lParam);
    }
};

// A window object that keeps the registered messages it gets.
class CDlgPermanentProbe : public CWnd {
public:
    // Kept in order of arrival and with repeats, so that a test can check that a message came
    // exactly once, not merely that it came.
    std::vector<UINT> registered;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= 0xC000) registered.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A parent that counts WM_CLOSE and stays.
class CDlgCloseCounter : public CWnd {
public:
    int closes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            // The default answer to WM_CLOSE is to destroy the window. Returning without the base
            // class keeps the host alive, so the test can still look at the page inside it.
            ++closes;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A layout that counts what the dialog asks of it; binding can fail.
class CDlgCountingLayout : public CRuzaControlsLayout {
    // The dialog is handed a runtime class and makes the layout object itself, so the class must
    // be creatable by name. That is also why the counters below are static: the test never holds
    // the object. DialogTest::SetUp resets them before each test.
    DECLARE_DYNCREATE(CDlgCountingLayout)
public:
    static int adjusts;
    static CSize minSize;
    static BOOL bindFails;
    // The switch stands in for a layout that cannot be tied to its dialog. With it off the real
    // binding runs, so the rest of the creation behaves as with the ordinary layout.
    BOOL Create(CWnd* owner) override { return bindFails ? FALSE : CRuzaControlsLayout::Create(owner); }
    // Counts the request and moves no child; the tests that use this layout look at the dialog's
    // frame, size and grip, not at where controls end up.
    void AdjustLayout() override { ++adjusts; }
    // Holds the last size the dialog asked for. The value is not passed to the base class, so the
    // minimum seen through WM_GETMINMAXINFO has to come from the dialog itself.
    void SetMinSize(const CSize& size) override { minSize = size; }
};
IMPLEMENT_DYNCREATE(CDlgCountingLayout, CRuzaControlsLayout)
int CDlgCountingLayout::adjusts = 0;
CSize CDlgCountingLayout::minSize;
BOOL CDlgCountingLayout::bindFails = FALSE;

// Creatable by its runtime class, like a layout, but not derived from CRuzaControlsLayout: the one
// thing that is wrong about it is its type, which is what EnableLayout has to notice.
class CDlgNotALayout : public CObject {
    DECLARE_DYNCREATE(CDlgNotALayout)
};
IMPLEMENT_DYNCREATE(CDlgNotALayout, CObject)

// A look that records the dialog steps it was asked to draw.
class CDlgRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CDlgRecordingLook)
public:
    static int dialogFills;
    static CRect sizeBox;
    // Recording alone would leave the surface unpainted, so the base class still draws. The count
    // shows whether an erase went through the look and how often.
    BOOL OnFillDialogBackground(CDC* dc, CWnd* dialog, CRect rect) override {
        ++dialogFills;
        return CRuzaVisualManager::OnFillDialogBackground(dc, dialog, rect);
    }
    void OnDrawDialogSizeBox(CDC* dc, CWnd* dialog, CRect rect) override {
        // Keeps the last rectangle only. A test empties it before it asks for a new erase, so that
        // a rectangle from an earlier paint cannot pass.
        sizeBox = rect;
        CRuzaVisualManager::OnDrawDialogSizeBox(dc, dialog, rect);
    }
};
IMPLEMENT_DYNCREATE(CDlgRecordingLook, CRuzaVisualManager)
int CDlgRecordingLook::dialogFills = 0;
CRect CDlgRecordingLook::sizeBox;

// A look that draws captions: it keeps what it was asked to paint.
class CDlgCaptionLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CDlgCaptionLook)
public:
    static int ncPaints;
    // This answer, together with a dialog that asked for a drawn caption, makes IsOwnerDrawCaption
    // of the dialog true. The looks derived from this one inherit it and change one further thing
    // each.
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    // A fixed size that does not depend on system metrics; ButtonsFollowTheStyleRightToLeft
    // expects exactly 16 by 14.
    CSize GetNcCaptionButtonSize(BOOL) override { return CSize(16, 14); }
    BOOL OnNcPaint(CWnd*, const CObList&, CRect) override {
        // Nothing is drawn. TRUE tells the dialog that the frame has been painted, and the growing
        // count is how tests see that a hover or a paint message led to a repaint.
        ++ncPaints;
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDlgCaptionLook, CRuzaVisualManager)
int CDlgCaptionLook::ncPaints = 0;

// The captioned look with thin frame borders: dialogs get a drop shadow.
class CDlgThinFrameLook : public CDlgCaptionLook {
    DECLARE_DYNCREATE(CDlgThinFrameLook)
public:
    BOOL IsThinFrameBorders() const override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CDlgThinFrameLook, CDlgCaptionLook)

// The captioned look that shapes the window: it keeps the sizes it was
// asked to shape.
class CDlgShapingLook : public CDlgCaptionLook {
    DECLARE_DYNCREATE(CDlgShapingLook)
public:
    static std::vector<CSize> shaped;
    BOOL OnSetWindowRegion(CWnd*, CSize size) override {
        // Sizes are kept in order. One change of the window may ask for a shape more than once, so
        // the test reads the last entry as the shape that stands.
        shaped.push_back(size);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDlgShapingLook, CDlgCaptionLook)
std::vector<CSize> CDlgShapingLook::shaped;

// The captioned look that keeps the activation it was asked to show.
class CDlgActivationLook : public CDlgCaptionLook {
    DECLARE_DYNCREATE(CDlgActivationLook)
public:
    static std::vector<BOOL> shown;
    BOOL OnNcActivate(CWnd*, BOOL active) override {
        shown.push_back(active);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDlgActivationLook, CDlgCaptionLook)
std::vector<BOOL> CDlgActivationLook::shown;

// The captioned look whose buttons are taller than any caption.
class CDlgTallButtonLook : public CDlgCaptionLook {
    DECLARE_DYNCREATE(CDlgTallButtonLook)
public:
    CSize GetNcCaptionButtonSize(BOOL) override { return CSize(16, 200); }
};
IMPLEMENT_DYNCREATE(CDlgTallButtonLook, CDlgCaptionLook)

// The captioned look that lays the caption buttons out itself: each one
// square from the left of the caption it is given.
class CDlgLayingOutLook : public CDlgCaptionLook {
    DECLARE_DYNCREATE(CDlgLayingOutLook)
public:
    static CRect given;
    BOOL OnLayoutCaptionButtons(CWnd*, CObList& buttons, CRect caption) override {
        given = caption;
        // Walks the list in its own order and puts squares side by side. With a caption from x 4
        // to 200 and 20 high, the first button gets 4 to 24 and the second 24 to 44. The close
        // button comes first in the list, so here it lands at the left.
        int x = caption.left;
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            // The list is declared over CObject, so the entries are cast back to caption buttons;
            // the static cast relies on the dialog putting nothing else into it.
            auto* button = static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos));
            button->m_rect = CRect(x, caption.top, x + caption.Height(), caption.bottom);
            x += caption.Height();
        }
        // TRUE says the places are final, so the dialog must not lay the buttons out from right to
        // left afterwards.
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDlgLayingOutLook, CDlgCaptionLook)
CRect CDlgLayingOutLook::given;

// The popup a dialog is hosted in, as the dialog sees it.
struct DlgCloserLog {
    std::vector<std::string> calls;
};
// The dialog takes ownership of this object, so it writes to a log that belongs to the test and
// can still be read after the object is gone. Its destructor logs too, which makes the moment of
// release visible.
class CDlgRecordingCloser : public CRuzaClosePopupDialogImpl {
public:
    explicit CDlgRecordingCloser(DlgCloserLog& log) : m_log(log) {}
    ~CDlgRecordingCloser() override { m_log.calls.push_back("deleted"); }
    void ClosePopupDlg(LPCTSTR text, BOOL ok, DWORD_PTR) override {
        // The text is noted only by its presence: a confirmed close without text gives "close ok",
        // one with text gives "close ok text". This shows that the dialog's own OK passes none.
        m_log.calls.push_back(std::string(ok ? "close ok" : "close cancel") + (text ? " text" : ""));
    }
    void OnDestroyPopupDlg() override { m_log.calls.push_back("forget"); }
    CWnd* GetParentArea(CRect&) override { return nullptr; }
    void GetParentText(CString&) override {}

private:
    DlgCloserLog& m_log;
};

// Composition switched on for the tests that need glass.
HRESULT WINAPI DlgFakeExtendFrame(HWND, const MARGINS*) { return S_OK; }
// Stands in for the system's question whether composition is on. It is registered under the real
// function's name and has an effect only after the global data has been read again with Resume.
HRESULT WINAPI DlgFakeCompositionOn(BOOL* enabled) {
    *enabled = TRUE;
    return S_OK;
}

class DialogTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Placements are written to the registry when dialogs close, so the store is set up again
        // for every test; otherwise a dialog could open where an earlier test left one of the same
        // template id.
        TavRegistrySetStore(":memory:");
        RegisterDlgProbeClasses();
        g_dlgProbeLog.clear();
        // These statics live as long as the test program, so they are put back before each test
        // and not by the test that changed them, which may have stopped early at a failed
        // assertion.
        CDlgCountingLayout::adjusts = 0;
        CDlgCountingLayout::minSize = CSize();
        CDlgCountingLayout::bindFails = FALSE;
    }
    void TearDown() override {
        // Windows go before their objects, while the complete derived object can still take the
        // last messages. Dialogs a test destroyed itself have no handle any more and are passed
        // over.
        for (auto& d : dialogs)
            if (d->GetSafeHwnd() != NULL) d->DestroyWindow();
        dialogs.clear();
        // Drops the monitors a test may have set, so that the next one does not inherit a work
        // area with the taskbar moved.
        TavSetMonitors(0, nullptr, nullptr);
        TavRegistrySetStore(":memory:");
        ControlsTest::TearDown();
    }
    // The fixture owns the dialog through a pointer, so the reference handed out stays valid when
    // the vector grows. The object also outlives its window, which lets tests ask about a dialog
    // after DestroyWindow.
    CDlgTestDialog& NewDialog(UINT templateId = 130) {
        dialogs.push_back(std::make_unique<CDlgTestDialog>(templateId));
        return *dialogs.back();
    }
    std::vector<std::unique_ptr<CDlgTestDialog>> dialogs;
};

// ---------------------------------------------------------------- subclassing

TEST_F(DialogTest, ChildrenAreSubclassedByClassNameExceptExcludedOnes) {
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // The order of the rows matters further down, where children are addressed by index: 1 is the
    // push button with id 2, 10 the probe with id 11 and 11 the probe with id 12.
    struct Case {
        const wchar_t* cls;
        DWORD style;
        UINT id;
        CRuntimeClass* wrapper;  // NULL: no wrapper
        int message;             // RUZA_ONSETCONTROLVMMODE seen: -1 none
    } cases[] = {
        {L"Static", SS_LEFT, 1, RUNTIME_CLASS(CRuzaStatic), 1},
        {L"Button", BS_PUSHBUTTON, 2, RUNTIME_CLASS(CRuzaButton), 1},
        {L"Button", BS_GROUPBOX, 3, RUNTIME_CLASS(CRuzaGroup), 1},
        {L"Button", BS_OWNERDRAW, 4, RUNTIME_CLASS(CRuzaButton), 1},
        {L"Edit", 0, 5, RUNTIME_CLASS(CRuzaEdit), 1},
        {L"ComboBox", CBS_DROPDOWNLIST, 6, RUNTIME_CLASS(CRuzaComboBox), 1},
        {L"ScrollBar", SBS_HORZ, 7, RUNTIME_CLASS(CRuzaScrollBar), 1},
        {L"msctls_progress32", 0, 8, RUNTIME_CLASS(CRuzaProgressCtrl), 1},
        {L"msctls_trackbar32", 0, 9, RUNTIME_CLASS(CRuzaSliderCtrl), 1},
        {L"msctls_updown32", 0, 10, RUNTIME_CLASS(CRuzaSpinButtonCtrl), 1},
        {kDlgProbeClass, 0, 11, nullptr, 1},        // unknown class: the message only
        {kDlgProbeClass, 0, 12, nullptr, -1},       // excluded id
        {L"Edit", 0, 13, nullptr, -1},              // excluded id
        {kDlgProbeOtherClass, 0, 14, nullptr, -1},  // excluded class name
    };
    std::vector<HWND> children;
    for (const Case& c : cases) {
        children.push_back(MakeDlgChild(dlg, c.cls, c.style, c.id));
        ASSERT_NE(children.back(), nullptr) << c.id;
    }
    // A child subclassed before (as data exchange does) keeps its object.
    CDlgPermanentProbe held;
    HWND heldHwnd = MakeDlgChild(dlg, kDlgProbeClass, 0, 15);
    ASSERT_TRUE(held.SubclassWindow(heldHwnd));

    // Exclusions by name and by id have to be in place when the style is switched on, because that
    // call walks the children, wraps them and sends them the message.
    dlg.GetImpl().ExcludeClassName(CString(kDlgProbeOtherClass));
    CList<UINT> excluded;
    excluded.AddTail(12);
    excluded.AddTail(13);
    dlg.EnableVisualManagerStyle(TRUE, FALSE, &excluded);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        CWnd* object = CWnd::FromHandlePermanent(children[i]);
        if (c.wrapper == nullptr) {
            EXPECT_EQ(object, nullptr);
        } else {
            ASSERT_NE(object, nullptr);
            // The exact class is compared, not just a base. The three button styles share one
            // window class name, so the group box must have been told apart by its style bits,
            // while the owner-drawn button still gets the ordinary button wrapper.
            EXPECT_EQ(object->GetRuntimeClass(), c.wrapper);
        }
        // Only windows that run the probe procedure write to the log, so the log can say nothing
        // about wrapped controls; for one of those the button's own flag is checked below.
        if (c.wrapper == nullptr) {
            EXPECT_EQ(DlgProbeGot(children[i], RUZA_ONSETCONTROLVMMODE), c.message);
        }
    }
    EXPECT_EQ(CWnd::FromHandlePermanent(heldHwnd), &held);
    EXPECT_EQ(std::count(held.registered.begin(), held.registered.end(), RUZA_ONSETCONTROLVMMODE), 1)
        << "a child subclassed before is still told";
    // Ten stands for the rows with ids 1 to 10. The object attached to child 15 belongs to the
    // test and is not counted, or the dialog would later delete something it did not make.
    EXPECT_EQ(dlg.GetImpl().GetOwnedWrapperCount(), 10);
    auto* button = DYNAMIC_DOWNCAST(CRuzaButton, CWnd::FromHandlePermanent(children[1]));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisualManagerStyle());

    // Off again: the wrappers stay, the children are told 0; a new excluded
    // list counts for its call only and the stored ids stay.
    g_dlgProbeLog.clear();
    // This list names id 11, which the first one did not. In the call that passes it, 11 is left
    // out by the new list and 12 by the stored one, so neither probe hears of the change.
    CList<UINT> other;
    other.AddTail(11);
    dlg.EnableVisualManagerStyle(FALSE, FALSE, &other);
    EXPECT_EQ(dlg.GetImpl().GetOwnedWrapperCount(), 10);
    EXPECT_EQ(CWnd::FromHandlePermanent(children[1]), button);
    // Switching off reaches the wrapper that is already there: the object is the same as before
    // and only its flag has changed.
    EXPECT_FALSE(button->IsVisualManagerStyle());
    EXPECT_EQ(DlgProbeGot(children[10], RUZA_ONSETCONTROLVMMODE), -1);
    EXPECT_EQ(DlgProbeGot(children[11], RUZA_ONSETCONTROLVMMODE), -1);
    g_dlgProbeLog.clear();
    dlg.EnableVisualManagerStyle(TRUE, FALSE, nullptr);
    // With no list passed, id 11 is told again, so the second list was not stored. Id 12 stays
    // silent because it was in the first.
    EXPECT_EQ(DlgProbeGot(children[10], RUZA_ONSETCONTROLVMMODE), 1);
    EXPECT_EQ(DlgProbeGot(children[11], RUZA_ONSETCONTROLVMMODE), -1) << "the first list is kept";
    // The window object is local while the dialog and its children last until TearDown, so it lets
    // go of the window before it is destroyed itself.
    held.UnsubclassWindow();
}

// Windows of other parts of the program find the dialog messages by name.
TEST_F(DialogTest, DialogMessagesAreRegisteredUnderTheirNames) {
    // RegisterWindowMessage gives the same number for the same text throughout the session.
    // Comparing with a fresh registration therefore proves the text behind each constant. The
    // spelling is part of the contract: a text that differs by one letter is another message.
    const struct {
        UINT message;
        const wchar_t* name;
    } cases[] = {
        {RUZA_ONSETCONTROLVMMODE, L"RUZA_ONSETCONTROLVMMODE"},
        {RUZA_ONSETCONTROLAERO, L"RUZA_ONSETCONTROLAERO"},
        {RUZA_ONSETCONTROBACKSTAGEMMODE, L"RUZA_ONSETCONTROBACKSTAGEMMODE"},
        {RUZA_ONAFTERUPDATECAPTION, L"RUZA_ONAFTERUPDATECAPTION"},
        {RUZA_ON_CLOSEPOPUPWINDOW, L"RUZA_ON_CLOSEPOPUPWINDOW"},
    };
    for (const auto& c : cases) {
        EXPECT_GE(c.message, 0xC000u) << c.name;
        EXPECT_EQ(c.message, ::RegisterWindowMessageW(c.name)) << c.name;
    }
}

TEST_F(DialogTest, ChangeOfLookReachesOnlyChildrenWithAWindowObject) {
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // The two children are alike except that the second gets a window object. The change of look
    // is expected at the second, once, and not at the first, although both have the same window
    // procedure behind them.
    HWND raw = MakeDlgChild(dlg, kDlgProbeClass, 0, 1);
    CDlgPermanentProbe held;
    ASSERT_TRUE(held.SubclassWindow(MakeDlgChild(dlg, kDlgProbeClass, 0, 2)));
    dlg.SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_EQ(DlgProbeGot(raw, RUZA_CHANGEVISUALMANAGER), -1);
    EXPECT_EQ(std::count(held.registered.begin(), held.registered.end(), RUZA_CHANGEVISUALMANAGER), 1);
    held.UnsubclassWindow();
}

// ---------------------------------------------------------------- colours

TEST_F(DialogTest, ControlColoursFollowClassStyleAndBackground) {
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    HWND text = MakeDlgChild(dlg, L"Static", SS_LEFT, 1);
    HWND icon = MakeDlgChild(dlg, L"Static", SS_ICON, 2);
    HWND check = MakeDlgChild(dlg, L"Button", BS_AUTOCHECKBOX, 3);
    // Wraps the three children made so far. The push button is created after this on purpose, so
    // it stays a plain control and the dialog has to judge it by window class and style alone.
    dlg.EnableVisualManagerStyle(TRUE);
    // Made after the style was switched on: a plain push button.
    HWND push = MakeDlgChild(dlg, L"Button", BS_PUSHBUTTON, 4);
    // kNone is the null brush, which lets the dialog's background show through; kWhite is the
    // stock white brush; kThemed is the brush the current look gives for dialogs.
    enum Expect { kNone, kWhite, kThemed };
    struct Case {
        const char* name;
        HWND child;
        BOOL whiteBackground;
        BOOL highContrast;
        Expect expected;
    } cases[] = {
        {"text static", text, FALSE, FALSE, kNone},
        {"text static on white stays transparent", text, TRUE, FALSE, kNone},
        {"icon static never transparent", icon, FALSE, FALSE, kThemed},
        {"icon static on white", icon, TRUE, FALSE, kWhite},
        {"icon static, high contrast", icon, TRUE, TRUE, kThemed},
        {"check box", check, FALSE, FALSE, kThemed},
        {"push button", push, FALSE, FALSE, kNone},
        {"push button on white", push, TRUE, FALSE, kWhite},
        {"push button on white, high contrast", push, TRUE, TRUE, kNone},
    };
    CClientDC dc(&dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A white high contrast scheme cancels the special white background, and each control
        // falls back to what it gets without it. On white, the icon static goes from the white
        // brush to the look's brush, the push button from the white brush to the null brush.
        GetGlobalData().isWhiteHighContrast = c.highContrast;
        dlg.GetImpl().SetWhiteBackground(c.whiteBackground);
        // The message is sent straight to the dialog, as a control does before it paints. The
        // device context only has to be a valid one; the check is on the brush that comes back.
        const HBRUSH got = (HBRUSH)dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.GetSafeHdc(), (LPARAM)c.child);
        CBrush* dialogBrush = CRuzaVisualManager::GetInstance()->GetDialogBackgroundBrush(&dlg);
        const HBRUSH expected = c.expected == kNone    ? (HBRUSH)::GetStockObject(NULL_BRUSH)
                                : c.expected == kWhite ? (HBRUSH)::GetStockObject(WHITE_BRUSH)
                                                       : (HBRUSH)dialogBrush->GetSafeHandle();
        EXPECT_EQ(got, expected);
    }
    // The flag is part of the global system data and would colour the answers of later tests.
    GetGlobalData().isWhiteHighContrast = FALSE;
}

// ---------------------------------------------------------------- background

// A colour fills the dialog; a picture sits in the corner its place names,
// or tiles the whole client area; either makes the statics transparent.
TEST_F(DialogTest, BackgroundColourAndPictureFollowTheirPlace) {
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    CRect client;
    dlg.GetClientRect(client);
    // The colour, the ink of the picture and the fill used before each erase are three distinct
    // values, so a pixel tells which step painted it last.
    const COLORREF colour = RGB(10, 200, 30), ink = RGB(250, 20, 20);
    CClientDC screen(&dlg);
    CDC picture;
    picture.CreateCompatibleDC(&screen);
    CBitmap tile;
    tile.CreateCompatibleBitmap(&screen, 10, 10);
    CBitmap* oldTile = picture.SelectObject(&tile);
    picture.FillSolidRect(0, 0, 10, 10, ink);
    // A bitmap can be selected into one device context at a time, so it is taken out here before
    // the dialog gets the handle and draws with it.
    picture.SelectObject(oldTile);

    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&surface);
    // Fills the surface with a third colour before each erase. Without that, a pixel left over
    // from the previous case could look like a correct result.
    const auto erase = [&] {
        mem.FillSolidRect(client, RGB(1, 2, 3));
        dlg.SendMessage(WM_ERASEBKGND, (WPARAM)mem.GetSafeHdc());
    };
    // Each point lies 3 pixels in from its corner: in a client 200 wide the last column is 199,
    // and right - 4 gives 196. The picture is 10 by 10, so it covers the point of its own corner
    // and none of the others, nor the centre.
    const CPoint topLeft(3, 3), topRight(client.right - 4, 3), bottomLeft(3, client.bottom - 4),
        bottomRight(client.right - 4, client.bottom - 4), centre = client.CenterPoint();

    dlg.SetBackgroundColor(colour);
    erase();
    EXPECT_EQ(mem.GetPixel(centre), colour);
    HWND text = MakeDlgChild(dlg, L"Static", SS_LEFT, 1);
    EXPECT_EQ((HBRUSH)dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)mem.GetSafeHdc(), (LPARAM)text),
              (HBRUSH)::GetStockObject(NULL_BRUSH));

    // Places -1 and 1 both mean the top left; 2, 3 and 4 are the top right, bottom left and bottom
    // right. Place 0 is checked after the loop, since it tiles the picture and inks all five
    // points.
    struct Case {
        int location;
        CPoint inked;
    } cases[] = {{-1, topLeft}, {1, topLeft}, {2, topRight}, {3, bottomLeft}, {4, bottomRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        dlg.SetBackgroundImage((HBITMAP)tile.GetSafeHandle(), c.location);
        erase();
        for (const CPoint corner : {topLeft, topRight, bottomLeft, bottomRight})
            EXPECT_EQ(mem.GetPixel(corner), corner == c.inked ? ink : colour) << corner.x << "," << corner.y;
        EXPECT_EQ(mem.GetPixel(centre), colour);
    }
    dlg.SetBackgroundImage((HBITMAP)tile.GetSafeHandle(), 0);
    erase();
    for (const CPoint point : {topLeft, topRight, bottomLeft, bottomRight, centre})
        EXPECT_EQ(mem.GetPixel(point), ink) << point.x << "," << point.y;
    // The old bitmap goes back before the surface and its device context are destroyed at the end
    // of the test.
    mem.SelectObject(old);
    // The picture belongs to this test and is deleted with it, while the dialog's window lives on
    // until TearDown, so the dialog has to give the handle up first.
    dlg.SetBackgroundImage(NULL);
    dlg.SetBackgroundColor((COLORREF)-1);
}

// Colour and setting changes read the system data again only through the
// dialog that is the application's main window.
TEST_F(DialogTest, OnlyTheMainWindowReadsTheSystemDataAgain) {
    CWinApp app;
    CDlgTestDialog& main = NewDialog();
    CDlgTestDialog& other = NewDialog();
    ASSERT_TRUE(main.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    ASSERT_TRUE(other.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // This pointer alone tells the two dialogs apart; both were made in the same way and get the
    // same messages.
    app.m_pMainWnd = &main;
    CRuzaSystemData& data = GetGlobalData();
    const COLORREF text = data.colorBarText;
    const CSize icon = data.smallIconSize;
    // The other dialog goes first. The marks are written anew in each round, so the main window
    // starts from spoiled values too and has to bring the real ones back by itself.
    for (CDlgTestDialog* dlg : {&other, &main}) {
        SCOPED_TRACE(dlg == &main ? "main window" : "other dialog");
        data.colorBarText = RGB(1, 2, 3);
        data.smallIconSize = CSize(1, 1);
        dlg->SendMessage(WM_SYSCOLORCHANGE);
        dlg->SendMessage(WM_SETTINGCHANGE);
        // For the other dialog the mark RGB(1, 2, 3) must survive both messages. For the main
        // window the value saved above must be back, which shows that the data was read from the
        // system again.
        EXPECT_EQ(data.colorBarText, dlg == &main ? text : RGB(1, 2, 3));
        EXPECT_EQ(data.smallIconSize, dlg == &main ? icon : CSize(1, 1));
    }
    // The dialog outlives the local application object, so the link between them is cut here. The
    // global data is then restored by hand, because the test must leave it right even if a check
    // above failed.
    app.m_pMainWnd = NULL;
    data.colorBarText = text;
    data.smallIconSize = icon;
}

// ---------------------------------------------------------------- glass

TEST_F(DialogTest, GlassStripsTellTheChildrenOnThemAndPaintBlack) {
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea", (void*)&DlgFakeExtendFrame);
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", (void*)&DlgFakeCompositionOn);
    // The global data looks up the composition functions when it is read, so registering the fakes
    // has no effect until this call. The same pair of steps undoes it at the end of the test.
    GetGlobalData().Resume();
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    CRect client;
    dlg.GetClientRect(client);
    // The top probe spans y 5 to 15, inside the top strip of 20. The middle one starts at 60, and
    // the bottom one ends 2 pixels above the client's lower edge, where a bottom strip would lie.
    // All three start at x 60, clear of the left strip of 10.
    HWND top = MakeDlgChild(dlg, kDlgProbeClass, 0, 1, CRect(60, 5, 100, 15));
    HWND middle = MakeDlgChild(dlg, kDlgProbeClass, 0, 2, CRect(60, 60, 100, 80));
    HWND bottom = MakeDlgChild(dlg, kDlgProbeClass, 0, 3, CRect(60, client.bottom - 12, 100, client.bottom - 2));

    MARGINS margins{10, 0, 20, 0};  // left, right, top, bottom
    EXPECT_TRUE(dlg.SetAeroMargins(margins));
    EXPECT_TRUE(dlg.IsVisualManagerStyle()) << "glass turns the look on";
    EXPECT_EQ(DlgProbeGot(top, RUZA_ONSETCONTROLAERO), 1);
    EXPECT_EQ(DlgProbeGot(middle, RUZA_ONSETCONTROLAERO), 0);
    EXPECT_EQ(DlgProbeGot(bottom, RUZA_ONSETCONTROLAERO), 0) << "no bottom margin";

    // The strips are painted black, the rest is the dialog background.
    CClientDC screen(&dlg);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(client, RGB(1, 2, 3));
    dlg.SendMessage(WM_ERASEBKGND, (WPARAM)mem.GetSafeHdc());
    // x 3 lies in the left strip and y 10 in the next line's point lies in the top strip; black is
    // what composition turns into glass. The point (60, 60) is in neither strip and must differ
    // both from black and from the fill beforehand, so it was really painted.
    EXPECT_EQ(mem.GetPixel(3, 60), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetPixel(60, 10), RGB(0, 0, 0));
    EXPECT_NE(mem.GetPixel(60, 60), RGB(0, 0, 0));
    EXPECT_NE(mem.GetPixel(60, 60), RGB(1, 2, 3));
    mem.SelectObject(old);

    // Margins of 0 take every child off the glass.
    MARGINS noGlass{0, 0, 0, 0};
    dlg.SetAeroMargins(noGlass);
    // The last message counts, so this 0 replaces the 1 the probe got with the first margins.
    EXPECT_EQ(DlgProbeGot(top, RUZA_ONSETCONTROLAERO), 0);
    // Takes the fakes out by name; the Resume that follows makes the global data forget them, so
    // later tests do not run with composition on.
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea", nullptr);
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", nullptr);
    GetGlobalData().Resume();
}

// ---------------------------------------------------------------- backstage

TEST_F(DialogTest, BackstagePageIgnoresOkAndClosesItsParentOnCancel) {
    CDlgCloseCounter host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, 500, 400,
                              nullptr, nullptr));
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_CHILD | WS_VISIBLE, &host));
    HWND probe = MakeDlgChild(dlg, kDlgProbeClass, 0, 1);
    HWND text = MakeDlgChild(dlg, L"Static", SS_LEFT, 2);
    dlg.EnableVisualManagerStyle(TRUE);
    dlg.GetImpl().EnableBackstageMode();
    // The message is sent with wParam 0 even though the mode goes on. The value 0 therefore proves
    // that it arrived; a child that was not told would give -1.
    EXPECT_EQ(DlgProbeGot(probe, RUZA_ONSETCONTROBACKSTAGEMMODE), 0);
    CClientDC dc(&dlg);
    EXPECT_NE((HBRUSH)dlg.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.GetSafeHdc(), (LPARAM)text),
              (HBRUSH)::GetStockObject(NULL_BRUSH))
        << "statics of a backstage page are not transparent";

    dlg.SendMessage(WM_COMMAND, IDOK);
    // Running the waiting messages matters here: a close that was posted rather than sent would
    // only show up now.
    Pump();
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd()));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(host.closes, 0);
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    // Cancel is passed to the window around the page, which counts one WM_CLOSE. The page itself
    // stays visible, since closing is the host's decision.
    EXPECT_EQ(host.closes, 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    host.DestroyWindow();
}

// ---------------------------------------------------------------- layout and grip

TEST_F(DialogTest, LayoutGivesASizingFrameAMinimumAndAGrip) {
    // Serves as the measure: the same template with a fixed dialog frame shows which client size
    // the design gives. The dialog with the layout must arrive at that size in spite of its
    // thicker frame.
    CDlgTestDialog& plain = NewDialog();
    ASSERT_TRUE(plain.CreateFrom(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    CRect designed;
    plain.GetClientRect(designed);

    CDlgTestDialog& dlg = NewDialog();
    // Has to come before the creation, where the frame style is exchanged: the dialog frame goes
    // and the sizing frame comes. The last argument asks for the grip.
    dlg.EnableLayout(TRUE, RUNTIME_CLASS(CDlgCountingLayout), TRUE);
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME));
    EXPECT_TRUE(dlg.GetStyle() & WS_THICKFRAME);
    EXPECT_FALSE(dlg.GetStyle() & DS_MODALFRAME);
    CRect client, window;
    dlg.GetClientRect(client);
    dlg.GetWindowRect(window);
    EXPECT_EQ(client.Size(), designed.Size()) << "the client keeps its designed size";
    // The layout is given the client size as its minimum, while WM_GETMINMAXINFO below must answer
    // with the size of the whole window, frame and caption included.
    EXPECT_EQ(CDlgCountingLayout::minSize, designed.Size());
    MINMAXINFO info{};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(info.ptMinTrackSize.x, window.Width());
    EXPECT_EQ(info.ptMinTrackSize.y, window.Height());

    // Creating the dialog may already have adjusted the layout, so the test compares with the
    // count at this point instead of with 0.
    const int before = CDlgCountingLayout::adjusts;
    dlg.SetWindowPos(NULL, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_GT(CDlgCountingLayout::adjusts, before);
    dlg.GetClientRect(client);
    // The grip is as wide as a vertical scroll bar and as high as a horizontal one, set into the
    // lower right corner. With bars of 17 pixels and a client of 300 by 200 it is (283, 183) to
    // (300, 200).
    const CRect grip(client.right - ::GetSystemMetrics(SM_CXVSCROLL),
                     client.bottom - ::GetSystemMetrics(SM_CYHSCROLL), client.right, client.bottom);
    EXPECT_EQ(dlg.GetImpl().GetSizeGripRect(), grip);

    CPoint corner(client.right - 2, client.bottom - 2);
    dlg.ClientToScreen(&corner);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    // In a mirrored window client x runs from the right edge. The grip keeps its client rectangle,
    // but ClientToScreen now puts its middle at the lower left of the screen window, so the border
    // to be dragged becomes the bottom left one.
    dlg.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    dlg.GetClientRect(client);
    CPoint rtlCorner(grip.CenterPoint());
    dlg.ClientToScreen(&rtlCorner);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(rtlCorner.x, rtlCorner.y)), HTBOTTOMLEFT);
    dlg.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);

    // The grip is drawn through the look at the end of the background.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgRecordingLook));
    CDlgRecordingLook::sizeBox.SetRectEmpty();
    CClientDC dc(&dlg);
    dlg.SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc());
    EXPECT_EQ(CDlgRecordingLook::sizeBox, grip);
}

TEST_F(DialogTest, LayoutThatCannotBindFailsTheCreationAndOthersAreRefused) {
    CDlgCountingLayout::bindFails = TRUE;
    CDlgTestDialog& failing = NewDialog();
    failing.EnableLayout(TRUE, RUNTIME_CLASS(CDlgCountingLayout), TRUE);
    // A layout that cannot be bound is treated as a failed creation: the call answers FALSE and no
    // window is left behind.
    EXPECT_FALSE(failing.CreateFrom(WS_POPUP | WS_CAPTION));
    EXPECT_EQ(failing.GetSafeHwnd(), (HWND)NULL);
    CDlgCountingLayout::bindFails = FALSE;

    CDlgTestDialog& refused = NewDialog();
    refused.EnableLayout(TRUE, RUNTIME_CLASS(CDlgNotALayout), TRUE);
    // The wrong class is turned away when it is offered, before any window exists. The dialog can
    // then be created as if no layout had been asked for, and keeps its fixed frame.
    EXPECT_EQ(refused.GetImpl().GetLayout(), nullptr);
    ASSERT_TRUE(refused.CreateFrom(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    EXPECT_FALSE(refused.GetStyle() & WS_THICKFRAME);

    // A child dialog never shows a grip.
    CDlgTestDialog& child = NewDialog();
    child.EnableLayout(TRUE, RUNTIME_CLASS(CDlgCountingLayout), TRUE);
    ASSERT_TRUE(child.CreateFrom(WS_CHILD | WS_VISIBLE, &parent));
    // Resizing is when the place of the grip would be worked out, so the rectangle is asked for
    // after a change of size.
    child.SetWindowPos(NULL, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(child.GetImpl().GetSizeGripRect().IsRectEmpty());
}

// ---------------------------------------------------------------- placement

class DialogPlacementTest : public DialogTest {
protected:
    // Opens the dialog of template 130 hidden, then shows it (which restores).
    CDlgTestDialog& Open(BOOL placementFails = FALSE) {
        // Every call makes a new dialog object with the same template id, so the dialogs share one
        // registry key. Opening one after another stands for separate runs of the program.
        CDlgTestDialog& dlg = NewDialog(130);
        dlg.EnableSavePlacement(TRUE);
        dlg.placementFails = placementFails;
        // The style leaves out WS_VISIBLE, so the restore happens at the ShowWindow below. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(dlg.CreateFrom(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
        dlg.ShowWindow(SW_SHOW);
        Pump();
        return dlg;
    }
    // Reads through the same registry classes the dialog uses and returns an empty rectangle,
    // along with a failed check, if there is nothing to read.
    static CRect StoredRect() {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
        CRect rect;
        EXPECT_TRUE(reg.Open(_T("RuzaDialog-130")));
        EXPECT_TRUE(reg.ReadRect(_T("WindowRect"), rect));
        return rect;
    }
    static int StoredShowCmd() {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
        // Stays -1 when the key or the value cannot be read, which is no show command, so a
        // missing value cannot be mistaken for a stored one.
        int show = -1;
        reg.Open(_T("RuzaDialog-130"));
        reg.ReadInt(_T("ShowCmd"), show);
        return show;
    }
    // The raw bytes and types of the three stored values.
    static std::vector<BYTE> StoredBytes() {
        std::vector<BYTE> all;
        HKEY key = NULL;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"RuzaDialog-130", 0, KEY_READ, &key) != ERROR_SUCCESS) return all;
        for (const wchar_t* name : {L"WindowRect", L"Flags", L"ShowCmd"}) {
            BYTE data[256];
            DWORD size = sizeof(data), type = 0;
            if (::RegQueryValueExW(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS) {
                all.push_back((BYTE)type);
                all.insert(all.end(), data, data + size);
            }
            all.push_back(0xEE);
        }
        ::RegCloseKey(key);
        return all;
    }
    void MoveTo(CDlgTestDialog& dlg, int x, int y) {
        dlg.SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

TEST_F(DialogPlacementTest, NumericTemplateKeepsItsPlaceAcrossRunsWithTheTaskbarAnywhere) {
    const RECT monitor{0, 0, 1920, 1080};
    struct Case {
        // The window placement of the platform counts from the corner of the work area, not of the
        // screen. With the taskbar at the left, screen x 300 is 240 there. If the 60 were not
        // converted on the way in or out, the dialog would shift by 60 with every run.
        const char* name;
        RECT work;
    } cases[] = {
        {"taskbar bottom", RECT{0, 0, 1920, 1040}},
        {"taskbar left", RECT{60, 0, 1920, 1080}},
        {"taskbar top", RECT{0, 40, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavRegistrySetStore(":memory:");
        ASSERT_TRUE(TavSetMonitors(1, &monitor, &c.work));
        CDlgTestDialog& first = Open();
        MoveTo(first, 300, 200);
        CRect placed;
        first.GetWindowRect(placed);
        // Destroying the window is what stores the placement, so the registry can be read only
        // after this.
        first.DestroyWindow();
        EXPECT_EQ(StoredRect(), placed) << "stored in screen coordinates";

        // Normal: back at the same place, run after run.
        for (int run = 0; run < 2; ++run) {
            // Opening twice matters: an error that cancels itself out in one run, or one that
            // builds up, shows in the second.
            CDlgTestDialog& again = Open();
            CRect now;
            again.GetWindowRect(now);
            EXPECT_EQ(now.TopLeft(), placed.TopLeft());
            EXPECT_TRUE(again.GetImpl().IsPlacementRestored());
            again.DestroyWindow();
        }

        // Maximized: the normal position does not drift either.
        CDlgTestDialog& toMax = Open();
        // A maximized window covers the work area, so its window rectangle is not the place to
        // store. The checks below want the normal position kept, next to the show command for
        // maximized.
        toMax.ShowWindow(SW_MAXIMIZE);
        toMax.DestroyWindow();
        EXPECT_EQ(StoredShowCmd(), SW_SHOWMAXIMIZED);
        // Each run loads a maximized placement and stores it again. The stored rectangle must
        // equal the first one after all three, or the normal position would creep towards a
        // corner.
        for (int run = 0; run < 3; ++run) {
            CDlgTestDialog& max = Open();
            EXPECT_TRUE(max.IsZoomed());
            max.DestroyWindow();
            EXPECT_EQ(StoredRect(), placed) << "run " << run;
        }
    }
}

TEST_F(DialogPlacementTest, LoadAnswersWhatApplyingGaveAndRestoreBlocksLaterPlacements) {
    CDlgTestDialog& first = Open();
    MoveTo(first, 300, 200);
    first.DestroyWindow();

    // The stored data is sound here and only applying it fails, so the answer must follow the
    // result of SetWindowPlacementEx and not the success of reading.
    CDlgTestDialog& failing = Open(TRUE);
    EXPECT_FALSE(failing.GetImpl().IsPlacementRestored());
    EXPECT_FALSE(failing.GetImpl().LoadPlacement());
    failing.DestroyWindow();

    // Kept as the design asks: after a restore, later placements answer TRUE
    // and change nothing until the next save.
    CDlgTestDialog& restored = Open();
    ASSERT_TRUE(restored.GetImpl().IsPlacementRestored());
    CRect before;
    restored.GetWindowRect(before);
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement expects the length to be filled in before the call.
    wp.length = sizeof(wp);
    restored.GetWindowPlacement(&wp);
    OffsetRect(&wp.rcNormalPosition, 50, 50);
    // The position was moved by 50 in both directions, so the window would visibly jump if this
    // call were carried out. It answers TRUE all the same.
    EXPECT_TRUE(restored.SetWindowPlacementEx(wp));
    CRect after;
    restored.GetWindowRect(after);
    EXPECT_EQ(after, before);
}

TEST_F(DialogPlacementTest, BadStoredPlacementsOpenAtTheTemplatesPlaceAndStayStored) {
    // The store is still empty at this point, so this dialog shows where the template alone puts
    // it. It is the place every bad placement below has to fall back to.
    CDlgTestDialog& fresh = Open();
    CRect templatePlace;
    fresh.GetWindowRect(templatePlace);
    MoveTo(fresh, 300, 200);
    fresh.DestroyWindow();

    auto WriteRect = [](CRect rect) {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        reg.CreateKey(_T("RuzaDialog-130"));
        reg.WriteRect(_T("WindowRect"), rect);
    };
    // Writes any type and length past the registry classes, which is how values arise that the
    // dialog would not store itself.
    auto WriteRaw = [](const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = NULL;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, L"RuzaDialog-130", 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        ::RegSetValueExW(key, name, 0, type, (const BYTE*)data, size);
        ::RegCloseKey(key);
    };
    // A rectangle takes 16 bytes, so 5 cannot hold one.
    const BYTE truncated[5] = {1, 2, 3, 4, 5};
    const DWORD one = 1, unknownShow = 99;
    // The size written for this text is 4 bytes: one digit and the terminator, two bytes each.
    // Read as a number, 3 would mean maximized, so accepting the text would show at once.
    const wchar_t textShow[] = L"3";
    // The rectangles probe different limits. (300, 200, 300, 400) has width 0. The one from
    // INT_MIN + 1 to 400 has a width too large for an int, so a plain subtraction overflows. 40000
    // lies beyond 32767, the largest signed 16-bit coordinate.
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } cases[] = {
        {"truncated rectangle", [&] { WriteRaw(L"WindowRect", REG_BINARY, truncated, sizeof(truncated)); }},
        {"rectangle of the wrong type", [&] { WriteRaw(L"WindowRect", REG_DWORD, &one, sizeof(one)); }},
        {"empty rectangle", [&] { WriteRect(CRect(300, 200, 300, 400)); }},
        {"inverted rectangle", [&] { WriteRect(CRect(600, 500, 300, 200)); }},
        {"huge rectangle over the screen", [&] { WriteRect(CRect(0, 0, INT_MAX, INT_MAX)); }},
        {"huge rectangle around the screen", [&] { WriteRect(CRect(INT_MIN + 1, INT_MIN + 1, 400, 300)); }},
        {"rectangle past the coordinate range", [&] { WriteRect(CRect(100, 100, 40000, 300)); }},
        {"unknown show command", [&] { WriteRaw(L"ShowCmd", REG_DWORD, &unknownShow, sizeof(unknownShow)); }},
        {"show command as text", [&] { WriteRaw(L"ShowCmd", REG_SZ, textShow, 4); }},
        {"show command missing",
         [&] {
             HKEY key = NULL;
             ::RegOpenKeyExW(HKEY_CURRENT_USER, L"RuzaDialog-130", 0, KEY_WRITE, &key);
             ::RegDeleteValueW(key, L"ShowCmd");
             ::RegCloseKey(key);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound placement first, then one value spoiled.
        CDlgTestDialog& good = Open();
        MoveTo(good, 300, 200);
        // Maximized on purpose: if the dialog took the show command although the rectangle was
        // bad, it would open zoomed and fail the check below. Closing this dialog also rewrites
        // all three values, which repairs whatever the case before had spoiled.
        good.ShowWindow(SW_MAXIMIZE);
        good.DestroyWindow();
        c.spoil();
        // Taken after the damage and compared while the next dialog is open, which shows that
        // loading neither repairs nor deletes what it refuses.
        const std::vector<BYTE> stored = StoredBytes();

        CDlgTestDialog& dlg = Open();
        CRect now;
        dlg.GetWindowRect(now);
        EXPECT_EQ(now, templatePlace);
        EXPECT_FALSE(dlg.IsZoomed());
        EXPECT_FALSE(dlg.GetImpl().IsPlacementRestored());
        EXPECT_EQ(StoredBytes(), stored) << "nothing stored changes while loading";
        // Leave no trace for the next case.
        dlg.GetImpl().SetSavePlacement(FALSE);
        dlg.DestroyWindow();
    }
}

// A stored normal placement moves the dialog; only a laid-out dialog takes
// the stored size as well.
TEST_F(DialogPlacementTest, OnlyALaidOutDialogTakesTheStoredSize) {
    for (const BOOL layout : {FALSE, TRUE}) {
        SCOPED_TRACE(layout ? "laid out" : "no layout");
        TavRegistrySetStore(":memory:");
        // Open() of the fixture cannot be used here, because a layout has to be switched on before
        // the window is created.
        auto open = [&]() -> CDlgTestDialog& {
            CDlgTestDialog& dlg = NewDialog(130);
            dlg.EnableSavePlacement(TRUE);
            if (layout) dlg.EnableLayout(TRUE, RUNTIME_CLASS(CDlgCountingLayout), FALSE);
            EXPECT_TRUE(dlg.CreateFrom(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
            dlg.ShowWindow(SW_SHOW);
            Pump();
            return dlg;
        };
        CDlgTestDialog& first = open();
        CRect designed;
        first.GetWindowRect(designed);
        // Moves and enlarges the dialog in one step, by 80 and 60 pixels. The assertion after it
        // makes sure the size really changed; with equal sizes the two rounds could not be told
        // apart.
        first.SetWindowPos(NULL, 300, 200, designed.Width() + 80, designed.Height() + 60,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        CRect placed;
        first.GetWindowRect(placed);
        ASSERT_NE(placed.Size(), designed.Size());
        first.DestroyWindow();

        CDlgTestDialog& again = open();
        EXPECT_TRUE(again.GetImpl().IsPlacementRestored());
        CRect now;
        again.GetWindowRect(now);
        EXPECT_EQ(now.TopLeft(), placed.TopLeft());
        // The position comes back in both rounds, the size only with a layout. Without one,
        // nothing would rearrange the controls in a larger window, so the designed size stands.
        EXPECT_EQ(now.Size(), layout ? placed.Size() : designed.Size());
        again.GetImpl().SetSavePlacement(FALSE);
        again.DestroyWindow();
    }
}

// A place on a monitor that is gone is not taken, but the way the dialog
// was shown is.
TEST_F(DialogPlacementTest, PlaceOffEveryMonitorIsLeftButItsShowCommandTaken) {
    CDlgTestDialog& fresh = Open();
    CRect templatePlace;
    fresh.GetWindowRect(templatePlace);
    // Keeps this first dialog from writing a placement of its own when it closes; the values below
    // are written by hand.
    fresh.GetImpl().SetSavePlacement(FALSE);
    fresh.DestroyWindow();
    for (const int showCmd : {SW_SHOWNORMAL, SW_SHOWMAXIMIZED}) {
        SCOPED_TRACE(showCmd);
        {
            CRuzaRegistryHolder holder;
            CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
            ASSERT_TRUE(reg.CreateKey(_T("RuzaDialog-130")));
            // The rectangle is well formed, unlike those of the previous test. It merely lies at
            // 5000, 5000, where no monitor is.
            reg.WriteRect(_T("WindowRect"), CRect(5000, 5000, 5300, 5200));
            reg.WriteInt(_T("Flags"), 0);
            reg.WriteInt(_T("ShowCmd"), showCmd);
        }
        CDlgTestDialog& dlg = Open();
        // Counts as restored although the place was not taken, because the show command was
        // applied.
        EXPECT_TRUE(dlg.GetImpl().IsPlacementRestored());
        EXPECT_EQ(dlg.IsZoomed() != FALSE, showCmd == SW_SHOWMAXIMIZED);
        // The rectangle of a maximized window says nothing about the place it returns to, so the
        // normal position is asked for. It equals the screen rectangle measured before as long as
        // the work area starts at the corner of the monitor.
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        dlg.GetWindowPlacement(&wp);
        EXPECT_EQ(CRect(wp.rcNormalPosition), templatePlace);
        dlg.GetImpl().SetSavePlacement(FALSE);
        dlg.DestroyWindow();
    }
}

// The workspace's section (or the section asked for) comes before the
// name; without a workspace the name stands alone.
TEST_F(DialogPlacementTest, WorkspaceKeepsPlacementsBelowItsSection) {
    CDlgTestDialog& dlg = Open();
    CString key;
    ASSERT_TRUE(dlg.GetImpl().GetPlacementStorageKey(_T("Custom\\"), key));
    // The section asked for is ignored as long as there is no workspace, so the key has no prefix
    // here.
    EXPECT_EQ(key, CString(_T("RuzaDialog-130")));
    {
        // Nothing hands the workspace to the dialog; that it exists is enough to change the key.
        // The inner scope ends its life again before the dialog closes.
        CRuzaAppWorkspace workspace;
        workspace.m_strRegSection = _T("Workspace");
        ASSERT_TRUE(dlg.GetImpl().GetPlacementStorageKey(_T("Custom\\"), key));
        // The section passed in wins over the workspace's own, which is set to a different text so
        // that the two can be told apart.
        EXPECT_EQ(key, CString(_T("Custom\\RuzaDialog-130")));
        MoveTo(dlg, 320, 210);
        ASSERT_TRUE(dlg.GetImpl().SavePlacement(_T("Custom\\")));
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, TRUE);
        CRect stored;
        ASSERT_TRUE(reg.Open(_T("Custom\\RuzaDialog-130")));
        ASSERT_TRUE(reg.ReadRect(_T("WindowRect"), stored));
        EXPECT_EQ(stored.TopLeft(), CPoint(320, 210));
    }
    dlg.GetImpl().SetSavePlacement(FALSE);
    dlg.DestroyWindow();
}

TEST_F(DialogPlacementTest, ChildDialogNeitherLoadsNorSaves) {
    CDlgTestDialog& child = NewDialog(130);
    child.EnableSavePlacement(TRUE);
    ASSERT_TRUE(child.CreateFrom(WS_CHILD, &parent));
    child.ShowWindow(SW_SHOW);
    child.DestroyWindow();
    // An empty result means that not even the key was created, neither by showing the child nor by
    // destroying it.
    EXPECT_TRUE(StoredBytes().empty());
}

// ---------------------------------------------------------------- creation and popups

TEST_F(DialogTest, FailedCreationEndsTheResourceScope) {
    // No template is provided under this id, nor under the one for the modal dialog, so both ways
    // of opening must fail. The check is that a resource scope opened for the attempt is closed on
    // the failure path too.
    CDlgTestDialog& modeless = NewDialog(0x7F01);
    modeless.UseLibraryResources();
    EXPECT_FALSE(modeless.Create(0x7F01, &parent));
    EXPECT_FALSE(modeless.HasResourceScope());

    CDlgTestDialog& modal = NewDialog(0x7F02);
    modal.UseLibraryResources();
    // DoModal answers -1 when the dialog could not be created, as opposed to the id of a button.
    EXPECT_EQ(modal.DoModal(), -1);
    EXPECT_FALSE(modal.HasResourceScope());
}

TEST_F(DialogTest, PopupHostedDialogClosesThroughItsCloserAndReleasesIt) {
    DlgCloserLog log;
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // From here on the dialog owns the closer and deletes it. The raw new is therefore not matched
    // by a delete in the test.
    dlg.SetPopupCloser(new CDlgRecordingCloser(log));
    dlg.SendMessage(WM_COMMAND, IDOK);
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    EXPECT_TRUE(dlg.IsWindowVisible()) << "the platform's OK and Cancel are not run";
    dlg.DestroyWindow();
    // The order is part of the contract: both buttons are routed to the closer, then destroying
    // the window first tells the closer that the dialog is going and only afterwards deletes it.
    const std::vector<std::string> expected{"close ok", "close cancel", "forget", "deleted"};
    EXPECT_EQ(log.calls, expected);
}

// An edit that keeps how its popup was closed.
class CDlgLinkEdit : public CRuzaEdit {
public:
    std::vector<BOOL> closes;
    void ClosePopupDlg(BOOL ok, DWORD_PTR data) override {
        closes.push_back(ok);
        // The base class still does its work; this override only notes the outcome, so the order
        // of OK and Cancel can be compared at the end.
        CRuzaEdit::ClosePopupDlg(ok, data);
    }
};

// The link writes back and closes through the edit only while the edit
// lives; an edit destroyed while its popup dialog is open is never touched
// (run under AddressSanitizer with the controls).
TEST_F(DialogTest, PopupDialogLinkReachesTheEditOnlyWhileItLives) {
    // Held by a pointer so that the test can end the edit's life while the dialog and its link are
    // still in use.
    auto edit = std::make_unique<CDlgLinkEdit>();
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 150, 32), &parent, 77));
    edit->SetWindowText(_T("start"));
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // The dialog takes the link over in the next step. The test keeps the bare pointer to call it
    // directly, which is valid until the dialog's window is destroyed.
    auto* link = new CRuzaParentEditPtr(edit.get());
    dlg.SetPopupCloser(link);

    CString text;
    link->GetParentText(text);
    EXPECT_EQ(text, _T("start"));
    CRect area;
    EXPECT_EQ(link->GetParentArea(area), edit.get());
    // The edit was created from (10, 10) to (150, 32), which makes 140 by 22 for the whole window.
    // Its border puts the client origin further in, so the left edge is negative in client
    // coordinates.
    EXPECT_EQ(area.Size(), CSize(140, 22));
    EXPECT_LT(area.left, 0) << "the whole window, in the edit's client coordinates";
    link->ClosePopupDlg(_T("chosen"), TRUE, 0);
    link->GetParentText(text);
    EXPECT_EQ(text, _T("chosen"));
    link->ClosePopupDlg(_T("ignored"), FALSE, 0);
    link->GetParentText(text);
    EXPECT_EQ(text, _T("chosen")) << "a cancelled choice writes nothing";
    dlg.SendMessage(WM_COMMAND, IDOK);
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    // Four closes: the two direct calls on the link, with TRUE and FALSE, and then the dialog's OK
    // and Cancel, which travel the same way.
    EXPECT_EQ(edit->closes, (std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE}));

    // The edit goes while the dialog is still open.
    edit->DestroyWindow();
    edit.reset();
    // A fresh text is put in so that the next call can show it leaves the string alone when there
    // is no edit to ask.
    text = _T("unchanged");
    link->GetParentText(text);
    EXPECT_EQ(text, _T("unchanged"));
    EXPECT_EQ(link->GetParentArea(area), nullptr);
    dlg.SendMessage(WM_COMMAND, IDOK);
    dlg.SendMessage(WM_COMMAND, IDCANCEL);
    dlg.DestroyWindow();  // tells the link, which finds no edit
    EXPECT_FALSE(::IsWindow(dlg.GetSafeHwnd()));
}

TEST_F(DialogTest, DragByClientAreaHitsTheCaptionOnlyOnTheDialogItself) {
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, 100, 60));
    HWND button = MakeDlgChild(dlg, L"Button", BS_PUSHBUTTON, 1, CRect(10, 10, 80, 30));
    // The button covers (10, 10) to (80, 30) in client coordinates. The first point lies outside
    // it, on bare dialog, and the second inside. Both are converted because WM_NCHITTEST carries
    // screen coordinates.
    CPoint empty(150, 80), onButton(20, 20);
    dlg.ClientToScreen(&empty);
    dlg.ClientToScreen(&onButton);
    auto Hit = [&](CPoint p) { return dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)); };
    EXPECT_EQ(Hit(empty), HTCLIENT);
    dlg.EnableDragClientArea(TRUE);
    // Answering HTCAPTION makes the platform move the window as if its title bar had been grabbed.
    // Over the button that answer would swallow its clicks, hence the next check.
    EXPECT_EQ(Hit(empty), HTCAPTION);
    EXPECT_NE(Hit(onButton), HTCAPTION);
    dlg.ShowWindow(SW_MAXIMIZE);
    EXPECT_NE(Hit(CPoint(300, 300)), HTCAPTION) << "a maximized dialog is not dragged";
    ::DestroyWindow(button);
}

TEST_F(DialogTest, PropertyPageStylesItsChildrenAndFillsThroughTheLook) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgRecordingLook));
    CRuzaPropertyPage page;
    DlgTemplateBuffer t = MakeDlgTemplate(WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(page.CreateIndirect(t.Get(), &parent));
    HWND edit = MakeDlgChild(page, L"Edit", 0, 1);
    // The child exists already, so switching the style on wraps it, just as in a dialog, although
    // the page is created through the property page class.
    page.EnableVisualManagerStyle(TRUE);
    EXPECT_TRUE(page.IsVisualManagerStyle());
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CRuzaEdit, CWnd::FromHandlePermanent(edit)) != nullptr);
    CDlgRecordingLook::dialogFills = 0;
    CClientDC dc(&page);
    page.SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc());
    // Exactly one fill for one erase: none would mean that the look was bypassed, two that the
    // background was painted twice.
    EXPECT_EQ(CDlgRecordingLook::dialogFills, 1);
    page.DestroyWindow();
    // With the page gone, its wrapper must have left the permanent handle map; a later window
    // could get the same handle value and would otherwise find a dead object.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
}

// ---------------------------------------------------------------- drawn caption

class DialogCaptionTest : public DialogTest {
protected:
    // The look goes in after the common set-up and before any dialog is opened, since dialogs take
    // their caption from the current look at creation. Tests that need another look replace it
    // again first.
    void SetUp() override {
        DialogTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgCaptionLook));
    }
    CDlgTestDialog& OpenCaptioned(DWORD style) {
        CDlgTestDialog& dlg = NewDialog();
        // The second argument asks for the drawn caption. It is given before the creation, so the
        // frame is right from the first size calculation on.
        dlg.EnableVisualManagerStyle(TRUE, TRUE);
        EXPECT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION | style, nullptr, 60, 40));
        Pump();
        return dlg;
    }
    // Gives the hit codes in list order, which is the order in which the buttons are placed from
    // the right. The tests use these codes as names for the buttons.
    static std::vector<UINT> Hits(CDlgTestDialog& dlg) {
        std::vector<UINT> hits;
        const CObList& buttons = dlg.GetImpl().GetCaptionButtons();
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;)
            hits.push_back(static_cast<CRuzaFrameCaptionButton*>(buttons.GetNext(pos))->GetHit());
        return hits;
    }
    // A caption point (window coordinates) on the screen.
    static CPoint CaptionToScreen(CDlgTestDialog& dlg, CPoint caption) {
        // Caption rectangles count from the corner of the window, not of the client area, so
        // ClientToScreen would be wrong here. For a window at (100, 60) the caption point (20, 10)
        // is (120, 70) on the screen.
        CRect window;
        dlg.GetWindowRect(window);
        return window.TopLeft() + caption;
    }
    static LRESULT Hit(CDlgTestDialog& dlg, CPoint screen) {
        return dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }
};

TEST_F(DialogCaptionTest, ButtonsFollowTheStyleRightToLeft) {
    // Code 19 comes with the system menu alone. The maximize, minimize and help styles add 26, 27
    // and 28; the codes are matched with their commands or styles in the tests that follow.
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> hits;
    } cases[] = {
        {"no system menu", 0, {}},
        {"system menu", WS_SYSMENU, {19}},
        {"every box", WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | DS_CONTEXTHELP, {19, 26, 27, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgTestDialog& dlg = OpenCaptioned(c.style);
        EXPECT_TRUE(dlg.GetImpl().IsOwnerDrawCaption());
        EXPECT_EQ(Hits(dlg), c.hits);
        EXPECT_GT(dlg.captionUpdates, 0);
        const CRect caption = dlg.GetImpl().GetCaptionRect();
        // Walks leftwards and expects no gaps. With the caption ending at 300, the first button
        // covers 284 to 300 and the next must end at 284.
        int right = caption.right;
        for (UINT hit : c.hits) {
            const CRect rect = dlg.GetImpl().FindCaptionButton(hit)->GetRect();
            EXPECT_EQ(rect.right, right) << hit;
            EXPECT_EQ(rect.Size(), CSize(16, 14));
            EXPECT_GE(rect.top, caption.top);
            right = rect.left;
        }
        dlg.DestroyWindow();
    }
}

// A look that lays the buttons out gets the caption rectangle, and its
// places are kept and hit-tested.
TEST_F(DialogCaptionTest, LookThatLaysOutTheButtonsGetsTheCaptionAndKeepsItsPlaces) {
    // Replaces the look the fixture has set, before the dialog is opened.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgLayingOutLook));
    CDlgLayingOutLook::given.SetRectEmpty();
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MINIMIZEBOX);
    const CRect caption = dlg.GetImpl().GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    EXPECT_EQ(CDlgLayingOutLook::given, caption);
    const CRect close = dlg.GetImpl().FindCaptionButton(19)->GetRect();
    const CRect minimize = dlg.GetImpl().FindCaptionButton(27)->GetRect();
    EXPECT_EQ(close, CRect(caption.left, caption.top, caption.left + caption.Height(), caption.bottom));
    EXPECT_EQ(minimize.left, close.right);
    // The minimize button now sits near the left, where the default arrangement has none. Hitting
    // it there shows that the hit test reads the places the look assigned.
    EXPECT_EQ(Hit(dlg, CaptionToScreen(dlg, minimize.CenterPoint())), 27);
}

TEST_F(DialogCaptionTest, HitTestFindsButtonsIconAndCaption) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MINIMIZEBOX);
    const CRect caption = dlg.GetImpl().GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    const CRect close = dlg.GetImpl().FindCaptionButton(19)->GetRect();
    const CRect minimize = dlg.GetImpl().FindCaptionButton(27)->GetRect();
    EXPECT_EQ(Hit(dlg, CaptionToScreen(dlg, close.CenterPoint())), 19);
    EXPECT_EQ(Hit(dlg, CaptionToScreen(dlg, minimize.CenterPoint())), 27);
    // Two pixels from the left edge of the caption is the icon. The point 30 pixels left of the
    // middle is meant to be bare caption, away from both the icon and the buttons at the right.
    EXPECT_EQ(Hit(dlg, CaptionToScreen(dlg, CPoint(caption.left + 2, caption.CenterPoint().y))), HTSYSMENU);
    EXPECT_EQ(Hit(dlg, CaptionToScreen(dlg, CPoint(caption.CenterPoint().x - 30, caption.CenterPoint().y))),
              HTCAPTION);
}

TEST_F(DialogCaptionTest, PressAndReleaseOnAButtonSendsItsCommand) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MAXIMIZEBOX);
    CRuzaDlgImpl& impl = dlg.GetImpl();
    const CPoint onClose = CaptionToScreen(dlg, impl.FindCaptionButton(19)->GetRect().CenterPoint());
    const CPoint onMax = CaptionToScreen(dlg, impl.FindCaptionButton(26)->GetRect().CenterPoint());
    // Opening the dialog has painted the frame already, so the repaint caused by the hover is
    // judged against this count.
    const int paints = CDlgCaptionLook::ncPaints;

    dlg.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(impl.GetHotCaptionButton(), 19u);
    EXPECT_TRUE(impl.FindCaptionButton(19)->IsHighlighted());
    // The dialog holds the mouse while a button is hot, so that it also hears when the pointer
    // leaves the window. From then on presses arrive as client messages, which is why the test
    // sends WM_LBUTTONDOWN and not the non-client form.
    EXPECT_EQ(::GetCapture(), dlg.GetSafeHwnd());
    EXPECT_GT(CDlgCaptionLook::ncPaints, paints) << "the hot button is repainted";

    // Pressed over close, released over maximize: nothing.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(impl.GetPressedCaptionButton(), 19u);
    EXPECT_TRUE(impl.FindCaptionButton(19)->IsPushed());
    // The pointer moves to another button while close is still held down. Letting go there must
    // count for neither of the two, and it must clear the pushed state.
    dlg.SendMessage(WM_NCMOUSEMOVE, HTMAXBUTTON, MAKELPARAM(onMax.x, onMax.y));
    dlg.SendMessage(WM_LBUTTONUP, 0, 0);
    Pump();
    EXPECT_TRUE(dlg.sysCommands.empty());
    EXPECT_EQ(impl.GetPressedCaptionButton(), 0u);
    EXPECT_FALSE(impl.FindCaptionButton(19)->IsPushed());

    // Pressed and released over maximize: the command.
    dlg.SendMessage(WM_NCMOUSEMOVE, HTMAXBUTTON, MAKELPARAM(onMax.x, onMax.y));
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    dlg.SendMessage(WM_LBUTTONUP, 0, 0);
    Pump();
    ASSERT_EQ(dlg.sysCommands.size(), 1u);
    EXPECT_EQ(dlg.sysCommands[0], (WPARAM)SC_MAXIMIZE);
    // After the command the button is no longer hot, which also means the tracking of the mouse
    // has ended.
    EXPECT_EQ(impl.GetHotCaptionButton(), 0u);
}

// A click on the close button through the input counts without a hover
// handled first: the pointer already over the button when the dialog
// appears (no move at all), or the move, press and release read together as
// while the program is busy.
TEST_F(DialogCaptionTest, ACloseClickWithoutAHoverFirstSendsTheCommand) {
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "move, press and release read together" : "no move before the press");
        CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MAXIMIZEBOX);
        const CPoint onClose = CaptionToScreen(dlg, dlg.GetImpl().FindCaptionButton(19)->GetRect().CenterPoint());
        if (batched) {
            TavMouseInput(MOUSEEVENTF_MOVE, onClose.x, onClose.y);
        } else {
            // The pointer is brought to the place while the dialog is hidden, so the move goes
            // elsewhere. When the dialog appears under it no button is hot, and the assertion
            // below makes sure of that before the press.
            dlg.ShowWindow(SW_HIDE);
            Pump();
            // Here the move is worked off at once. In the batched round it is left waiting, so
            // that move, press and release are all handled by the single Pump further down.
            TavMouseInput(MOUSEEVENTF_MOVE, onClose.x, onClose.y);
            Pump();
            dlg.ShowWindow(SW_SHOW);
            Pump();
            ASSERT_EQ(dlg.GetImpl().GetHotCaptionButton(), 0u);
        }
        TavAdvanceClock(1000);
        TavMouseInput(MOUSEEVENTF_LEFTDOWN, 0, 0);
        TavAdvanceClock(100);
        TavMouseInput(MOUSEEVENTF_LEFTUP, 0, 0);
        Pump();
        // The whole list is compared, so the command has to come exactly once in both rounds.
        EXPECT_EQ(dlg.sysCommands, std::vector<WPARAM>{(WPARAM)SC_CLOSE});
        EXPECT_EQ(dlg.GetImpl().GetPressedCaptionButton(), 0u);
        dlg.DestroyWindow();
        // Moves the pointer away, so that the dialog of the next round does not open with it
        // resting on the close button.
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        Pump();
    }
}

// While the system settings are being read again the look does not paint
// the frame; the platform's painting does.
TEST_F(DialogCaptionTest, FrameIsNotDrawnByTheLookWhileSettingsAreRead) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU);
    for (const BOOL updating : {TRUE, FALSE}) {
        SCOPED_TRACE(updating ? "settings being read" : "settings read");
        GetGlobalData().updatingSettings = updating;
        const int paints = CDlgCaptionLook::ncPaints;
        // A wParam of 1 asks for the whole frame to be painted instead of a region. The difference
        // of the counts is then 0 while the settings are being read and 1 afterwards.
        dlg.SendMessage(WM_NCPAINT, 1);
        EXPECT_EQ(CDlgCaptionLook::ncPaints - paints, updating ? 0 : 1);
    }
    // The flag is global and is set back for the tests that follow.
    GetGlobalData().updatingSettings = FALSE;
}

TEST_F(DialogCaptionTest, GreyedSystemMenuItemDisablesItsButton) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MAXIMIZEBOX);
    CMenu* menu = dlg.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    menu->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    // Greying a menu item sends nothing to the dialog, so the buttons are asked to read their
    // states from the system menu again.
    dlg.GetImpl().UpdateCaptionButtons();
    EXPECT_FALSE(dlg.GetImpl().FindCaptionButton(26)->m_bEnabled);
    EXPECT_TRUE(dlg.GetImpl().FindCaptionButton(19)->m_bEnabled);
    // Even a disabled button keeps its place, so its rectangle can still be used to aim the
    // pointer at it.
    const CPoint onMax = CaptionToScreen(dlg, dlg.GetImpl().FindCaptionButton(26)->GetRect().CenterPoint());
    dlg.SendMessage(WM_NCMOUSEMOVE, HTMAXBUTTON, MAKELPARAM(onMax.x, onMax.y));
    EXPECT_EQ(dlg.GetImpl().GetHotCaptionButton(), 0u) << "a disabled button is never hot";
}

// The caption buttons follow the system menu also after a look that draws
// no caption took over: their states are read again and the owner told,
// and they go when the system menu goes.
TEST_F(DialogCaptionTest, CaptionButtonsFollowTheSystemMenuUnderALookThatDrawsNoCaption) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MAXIMIZEBOX);
    ASSERT_EQ(Hits(dlg), (std::vector<UINT>{19, 26}));
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    // Only the look has changed, the dialog still wants a drawn caption. The two buttons remain in
    // the list although nobody draws them.
    ASSERT_FALSE(dlg.GetImpl().IsOwnerDrawCaption());
    dlg.GetSystemMenu(FALSE)->EnableMenuItem(SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
    // Opening the dialog has already counted updates; from 0, anything above it comes from the
    // change of look.
    dlg.captionUpdates = 0;
    dlg.SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_GT(dlg.captionUpdates, 0);
    EXPECT_FALSE(dlg.GetImpl().FindCaptionButton(26)->m_bEnabled);
    dlg.ModifyStyle(WS_SYSMENU, 0);
    dlg.SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_TRUE(Hits(dlg).empty());
}

TEST_F(DialogCaptionTest, BorderlessDialogMaximizesIntoTheWorkAreaBesideAutoHideEdges) {
    const RECT monitor{0, 0, 1920, 1080};
    const RECT work{60, 0, 1920, 1080};  // taskbar at the left
    ASSERT_TRUE(TavSetMonitors(1, &monitor, &work));
    CDlgTestDialog& dlg = NewDialog();
    ASSERT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE));
    ASSERT_FALSE(dlg.GetStyle() & WS_BORDER);
    MINMAXINFO info{};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    // The work area starts at x 60 and is 1920 - 60 = 1860 wide. Without this answer a borderless
    // dialog would maximize over the whole monitor and cover the taskbar.
    EXPECT_EQ(CPoint(info.ptMaxPosition), CPoint(60, 0));
    EXPECT_EQ(CPoint(info.ptMaxSize), CPoint(1860, 1080));

    const DWORD saved = GetGlobalData().taskbarAutoHideEdges;
    // Each edge with a hidden taskbar gives up 2 pixels, so the pointer can still reach it. The
    // left edge moves x from 60 to 62 and takes 2 from the width, 1860 to 1858; the bottom one
    // takes 2 from the height, 1080 to 1078.
    GetGlobalData().taskbarAutoHideEdges = 1 | 8;  // left and bottom hide
    dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
    EXPECT_EQ(CPoint(info.ptMaxPosition), CPoint(62, 0));
    EXPECT_EQ(CPoint(info.ptMaxSize), CPoint(1858, 1078));
    GetGlobalData().taskbarAutoHideEdges = saved;
}

TEST_F(DialogCaptionTest, ThinFramedLookGivesADropShadowWhileTheCaptionIsDrawn) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgThinFrameLook));
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU);
    if (!GetGlobalData().HasLayeredWindows()) GTEST_SKIP() << "no layered windows";
    EXPECT_NE(dlg.GetImpl().GetShadow(), nullptr);
    dlg.EnableVisualManagerStyle(TRUE, FALSE);
    // Switching the drawn caption off does not by itself have to drop the shadow; the change of
    // look makes the dialog decide about it again.
    dlg.SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_EQ(dlg.GetImpl().GetShadow(), nullptr) << "the platform's frame has no drawn shadow";
}


// ---------------------------------------------------------------- routing without popup menus

// Messages a plain window got: a stand-in for a popup menu window or a
// backstage view, attached to the real class's object so that class tests
// and handle lookups see that class while the plain procedure answers.
struct RoutedLog {
    std::vector<std::pair<HWND, UINT>> got;
    int Count(HWND hwnd, UINT message) const {
        int n = 0;
        // The comparison binds before the addition, so each entry adds 1 when both window and
        // message match and 0 otherwise.
        for (const auto& g : got) n += g.first == hwnd && g.second == message;
        return n;
    }
};
RoutedLog g_routed;

LRESULT CALLBACK RoutedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE || message == WM_KEYDOWN || message == WM_SETFOCUS || message == WM_MOUSEWHEEL)
        g_routed.got.push_back({hwnd, message});
    // A window marked with this property counts WM_CLOSE but survives it. That lets a test attach
    // an object on the stack and still use the window after the dialog has asked it to close.
    if (message == WM_CLOSE && ::GetPropW(hwnd, L"stays") != nullptr) return 0;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// The object of the real class is attached to the result by the test, not here. Whoever attaches
// one must detach it before destroying the window.
HWND MakeRoutedWindow(DWORD style, HWND parent, CRect rect = CRect(0, 0, 60, 40)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = RoutedProc;
    wc.lpszClassName = L"RuzaDlgRoutedWindow";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, L"RuzaDlgRoutedWindow", L"", style, rect.left, rect.top, rect.Width(), rect.Height(),
                             parent, NULL, nullptr, nullptr);
}

// A dialog that keeps the key-ups and the accelerator commands that reach it.
class CDlgRoutedDialog : public CDlgTestDialog {
public:
    std::vector<UINT> commands;
    int sysKeyUps = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSKEYUP) ++sysKeyUps;
        return CDlgTestDialog::WindowProc(message, wParam, lParam);
    }
    // What got through the layer's routing to the dialog's own commands.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
        // The framework also calls this method to ask whether a command has a handler, and passes
        // an info structure then. Without one the command is really being run, and only the two
        // ids used by the tests are kept.
        if (code == CN_COMMAND && info == nullptr && (id == 0x5001 || id == 0x5002)) commands.push_back(id);
        return CDlgTestDialog::OnCmdMsg(id, code, extra, info);
    }
};

class DialogRoutingTest : public DialogTest {
protected:
    void TearDown() override {
        // The active menu is shared by all dialogs, so one left behind by a failed test would
        // change the next. It is reset through the dialog that owns the hooks, and before that
        // dialog is destroyed.
        CRuzaDlgImpl* none = nullptr;
        if (CRuzaDlgImpl::GetActiveMenu() != nullptr) none = CRuzaDlgImpl::GetHookOwner();
        if (none != nullptr) none->SetActiveMenu(nullptr);
        // This dialog is a member and not in the list of the base fixture, so it has to be taken
        // down here.
        if (routed.GetSafeHwnd() != NULL) routed.DestroyWindow();
        g_routed.got.clear();
        DialogTest::TearDown();
    }
    CDlgRoutedDialog routed;
};

// The active menu deletes itself with its window: the dialog never reads
// the gone object to learn that, and forgets it.
TEST_F(DialogRoutingTest, ActiveMenuIsForgottenWhenItsWindowGoes) {
    ASSERT_TRUE(routed.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    auto* menu = new CRuzaPopupMenu;
    const HWND menuWnd = MakeRoutedWindow(WS_POPUP | WS_VISIBLE, NULL);
    // Attaching enters the object in the permanent handle map, so a lookup by handle finds a popup
    // menu although the window itself is a plain one.
    ASSERT_TRUE(menu->Attach(menuWnd));
    routed.SetActiveMenu(menu);
    EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), menu);
    EXPECT_EQ(CRuzaDlgImpl::GetHookOwner(), &routed.GetImpl());

    // The menu goes the way it does itself: window first, then the object.
    menu->Detach();
    ::DestroyWindow(menuWnd);
    // The dialog has not been told that the menu is going. The next question must be answered
    // without reading the freed memory, so the dialog has to judge by the window.
    delete menu;
    EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), nullptr);
    // Alt with a forgotten menu is the dialog's again.
    routed.SetFocus();
    TavKeyInput(VK_MENU, TRUE);
    TavKeyInput(VK_MENU, FALSE);
    Pump();
    EXPECT_EQ(routed.sysKeyUps, 1);

    // A later menu, and the dialog that showed it going first: the hook
    // owner is released, the menu stays registered until it is reset.
    auto* second = new CRuzaPopupMenu;
    const HWND secondWnd = MakeRoutedWindow(WS_POPUP | WS_VISIBLE, NULL);
    ASSERT_TRUE(second->Attach(secondWnd));
    routed.SetActiveMenu(second);
    routed.DestroyWindow();
    EXPECT_EQ(CRuzaDlgImpl::GetHookOwner(), nullptr);
    EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), second);
    CRuzaDialog other;
    // This dialog has no window and never showed a menu. Resetting through it works because the
    // registration belongs to the class and not to one dialog.
    other.SetActiveMenu(nullptr);
    EXPECT_EQ(CRuzaDlgImpl::GetActiveMenu(), nullptr);
    second->Detach();
    ::DestroyWindow(secondWnd);
    delete second;
}

TEST_F(DialogRoutingTest, AltAndAcceleratorsCloseTheShownMenuInsteadOfReachingTheDialog) {
    ASSERT_TRUE(routed.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    CRuzaPopupMenu menu;
    const HWND menuWnd = MakeRoutedWindow(WS_POPUP | WS_VISIBLE, NULL);
    ::SetPropW(menuWnd, L"stays", (HANDLE)1);
    ASSERT_TRUE(menu.Attach(menuWnd));
    routed.SetActiveMenu(&menu);
    routed.SetActiveWindow();
    routed.SetFocus();

    // An accelerator: the menu is told Escape, the command does not run.
    routed.SendMessage(WM_COMMAND, MAKEWPARAM(0x5001, 1), 0);
    EXPECT_EQ(g_routed.Count(menuWnd, WM_KEYDOWN), 1);
    EXPECT_TRUE(routed.commands.empty());
    // A menu command (not an accelerator) is the dialog's as ever.
    routed.SendMessage(WM_COMMAND, MAKEWPARAM(0x5002, 0), 0);
    EXPECT_EQ(routed.commands, std::vector<UINT>{0x5002});

    // Alt closes the menu; its key-up never reaches the dialog.
    TavKeyInput(VK_MENU, TRUE);
    TavKeyInput(VK_MENU, FALSE);
    Pump();
    EXPECT_EQ(g_routed.Count(menuWnd, WM_CLOSE), 1);
    EXPECT_EQ(routed.sysKeyUps, 0);

    // With the menu reset, the same accelerator as above is sent once more, so the only difference
    // between the two results is the menu.
    routed.SetActiveMenu(nullptr);
    routed.SendMessage(WM_COMMAND, MAKEWPARAM(0x5001, 1), 0);
    EXPECT_EQ(routed.commands, (std::vector<UINT>{0x5002, 0x5001})) << "no menu: the accelerator runs";
    menu.Detach();
    ::DestroyWindow(menuWnd);
}

TEST_F(DialogRoutingTest, BackstagePageGivesHomeAndEscapeToTheBackstageView) {
    CRuzaRibbonBackstageView view;
    const HWND viewWnd = MakeRoutedWindow(WS_POPUP | WS_VISIBLE, NULL, CRect(0, 0, 500, 400));
    ::SetPropW(viewWnd, L"stays", (HANDLE)1);
    ASSERT_TRUE(view.Attach(viewWnd));
    // The page lies in a panel inside the view.
    const HWND panel = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 480, 380,
                                         viewWnd, NULL, nullptr, nullptr);
    // The view is two levels up, with a plain panel between, so the page has to search its
    // ancestors and cannot just ask its parent.
    ASSERT_TRUE(routed.CreateFrom(WS_CHILD | WS_VISIBLE, CWnd::FromHandle(panel)));
    HWND button = MakeDlgChild(routed, L"Button", BS_PUSHBUTTON | WS_TABSTOP, 11, CRect(10, 10, 80, 30));
    HWND edit = MakeDlgChild(routed, L"Edit", WS_TABSTOP, 12, CRect(10, 40, 120, 60));
    routed.EnableVisualManagerStyle(TRUE);
    routed.GetImpl().EnableBackstageMode();

    ::SetFocus(edit);
    Key(VK_HOME);
    // Home has a meaning of its own in an edit, so the page must leave it alone there. With the
    // focus on the button the same key takes the focus to the view.
    EXPECT_EQ(::GetFocus(), edit) << "Home moves the edit's caret";
    ::SetFocus(button);
    Key(VK_HOME);
    EXPECT_EQ(::GetFocus(), viewWnd);
    ::SetFocus(button);
    Key(VK_ESCAPE);
    // Escape reaches the view as WM_CLOSE. The view stays because of its property, and the page
    // must not have run its own Cancel as well.
    EXPECT_EQ(g_routed.Count(viewWnd, WM_CLOSE), 1);
    EXPECT_TRUE(::IsWindow(routed.GetSafeHwnd())) << "Escape is not the page's Cancel";

    // A backstage page without a view around it swallows both.
    routed.DestroyWindow();
    CDlgRoutedDialog alone;
    ASSERT_TRUE(alone.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION));
    // A popup in backstage mode has no view to turn to. Escape must then do nothing, instead of
    // closing the dialog as it would in an ordinary one.
    alone.GetImpl().EnableBackstageMode();
    alone.SetFocus();
    Key(VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(alone.GetSafeHwnd()));
    alone.DestroyWindow();
    view.Detach();
    ::DestroyWindow(viewWnd);
}

// A window with a window object that counts the wheel it gets.
class CDlgWheelProbe : public CWnd {
public:
    int wheels = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEWHEEL) ++wheels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DialogRoutingTest, WheelGoesToTheWindowUnderTheCursorOnlyWhenTheWorkspaceSaysSo) {
    ASSERT_TRUE(routed.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, 20, 20));
    CDlgWheelProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), _T("probe"), WS_POPUP | WS_VISIBLE, 700, 500, 100, 80,
                               nullptr, nullptr));
    routed.SetActiveWindow();
    routed.SetFocus();
    // The probe covers (700, 500) to (800, 580), so (750, 540) is its middle. The focus stays with
    // the dialog, which is why the wheel comes to it first and reaches the probe only if it is
    // passed on.
    auto wheel = [&] {
        TavMouseInput(MOUSEEVENTF_MOVE, 750, 540);
        TavMouseInput(MOUSEEVENTF_WHEEL, 750, 540, (DWORD)WHEEL_DELTA);
        Pump();
    };
    struct Case {
        const char* name;
        bool workspace, forward, enabled;
        int forwarded;
    } cases[] = {
        {"no workspace", false, false, true, 0},
        {"forwarding off", true, false, true, 0},
        {"forwarding on", true, true, true, 1},
        {"disabled dialog", true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round and destroyed at its end, so the case without a workspace really
        // runs without one.
        std::unique_ptr<CRuzaAppWorkspace> workspace;
        if (c.workspace) {
            workspace = std::make_unique<CRuzaAppWorkspace>();
            workspace->m_bForwardMouseWheel = c.forward;
        }
        routed.EnableWindow(c.enabled);
        routed.SetFocus();
        MSG msg{};
        msg.hwnd = routed.GetSafeHwnd();
        msg.message = WM_MOUSEWHEEL;
        msg.wParam = MAKEWPARAM(0, WHEEL_DELTA);
        msg.lParam = MAKELPARAM(750, 540);
        probe.wheels = 0;
        if (c.enabled) {
            wheel();  // real input reaches the focused dialog first
        } else {
            TavMouseInput(MOUSEEVENTF_MOVE, 750, 540);
            Pump();
            // The platform gives no wheel input to a disabled window, so the message is built by
            // hand and handed to the step that would forward it. The dialog must decline because
            // it is disabled.
            routed.PreTranslateMessage(&msg);
        }
        EXPECT_EQ(probe.wheels, c.forwarded);
        routed.EnableWindow(TRUE);
    }
    probe.DestroyWindow();
}

TEST_F(DialogCaptionTest, RightClickOnTheDrawnCaptionRunsTheSystemMenuCommandChosen) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    const CRect caption = dlg.GetImpl().GetCaptionRect();
    const CPoint onCaption = CaptionToScreen(dlg, CPoint(caption.CenterPoint().x - 30, caption.CenterPoint().y));
    // Makes sure the point is bare caption: over a button or the icon the right click would be a
    // different test.
    ASSERT_EQ(Hit(dlg, onCaption), HTCAPTION);
    HMENU sysMenu = ::GetSystemMenu(dlg.GetSafeHwnd(), FALSE);
    ASSERT_NE(sysMenu, (HMENU)NULL);
    const int count = ::GetMenuItemCount(sysMenu);
    ASSERT_GT(count, 0);
    // The last item is chosen from the keyboard while the menu is up.
    const UINT last = ::GetMenuItemID(sysMenu, count - 1);
    TavMouseInput(MOUSEEVENTF_MOVE, onCaption.x, onCaption.y);
    TavMouseInput(MOUSEEVENTF_RIGHTDOWN, onCaption.x, onCaption.y);
    TavMouseInput(MOUSEEVENTF_RIGHTUP, onCaption.x, onCaption.y);
    // The menu runs its own message loop until something is chosen, so the keys are queued before
    // Pump. In a fresh menu without a selection the up key goes to the last item, and Return
    // chooses it.
    TavKeyInput(VK_UP, TRUE);
    TavKeyInput(VK_UP, FALSE);
    TavKeyInput(VK_RETURN, TRUE);
    TavKeyInput(VK_RETURN, FALSE);
    Pump();
    ASSERT_EQ(dlg.sysCommands.size(), 1u);
    EXPECT_EQ(dlg.sysCommands[0], (WPARAM)last);

    // Escape chooses nothing: no command.
    dlg.sysCommands.clear();
    TavMouseInput(MOUSEEVENTF_RIGHTDOWN, onCaption.x, onCaption.y);
    TavMouseInput(MOUSEEVENTF_RIGHTUP, onCaption.x, onCaption.y);
    TavKeyInput(VK_ESCAPE, TRUE);
    TavKeyInput(VK_ESCAPE, FALSE);
    Pump();
    EXPECT_TRUE(dlg.sysCommands.empty());
}


// The drawn caption takes its height from the window: the window grows by
// it, so the client area keeps its designed size, which is also the least
// the window may shrink to.
TEST_F(DialogCaptionTest, ResizableDialogWithADrawnCaptionKeepsItsDesignedClientArea) {
    auto open = [&](BOOL drawnCaption, CSize& client) {
        CDlgTestDialog& dlg = NewDialog();
        dlg.EnableVisualManagerStyle(TRUE, drawnCaption);
        // No layout class is named, so the dialog uses its default one. The counting layout would
        // not do, as it keeps the minimum size to itself.
        dlg.EnableLayout(TRUE, NULL, TRUE);
        EXPECT_TRUE(dlg.CreateFrom(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, nullptr, 60, 40));
        EXPECT_EQ(dlg.GetImpl().IsOwnerDrawCaption(), drawnCaption);
        CRect window, rect;
        dlg.GetWindowRect(window);
        dlg.GetClientRect(rect);
        client = rect.Size();
        // The least size for dragging is that of the whole window as it opened, which includes the
        // height added for the drawn caption.
        EXPECT_EQ(dlg.GetImpl().GetMinTrackSize(), window.Size());
        dlg.DestroyWindow();
    };
    CSize plain, drawn;
    open(FALSE, plain);
    open(TRUE, drawn);
    // The sizes are compared with each other and not with a number, because the client size in
    // pixels depends on the dialog font.
    EXPECT_EQ(drawn, plain);
}

}  // namespace

// While a popup menu shown from a dialog is up, the mouse over a caption
// button makes it neither hot nor takes the mouse from the menu.
TEST_F(DialogCaptionTest, CaptionButtonsStayColdWhileAMenuIsShown) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU);
    CRuzaDlgImpl& impl = dlg.GetImpl();
    const CPoint onClose = CaptionToScreen(dlg, impl.FindCaptionButton(19)->GetRect().CenterPoint());
    auto* menu = new CRuzaPopupMenu;
    const HWND menuWnd = MakeRoutedWindow(WS_POPUP | WS_VISIBLE, NULL);
    ASSERT_TRUE(menu->Attach(menuWnd));
    // Registers the menu as shown from this dialog. The same move of the mouse is sent again after
    // it is reset, so the menu is the only difference between the cold and the hot button.
    impl.SetActiveMenu(menu);
    dlg.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(impl.GetHotCaptionButton(), 0u);
    EXPECT_FALSE(impl.FindCaptionButton(19)->IsHighlighted());
    EXPECT_NE(::GetCapture(), dlg.GetSafeHwnd());

    // Reset while the menu object is still alive; afterwards the window is detached and destroyed
    // and the object deleted.
    impl.SetActiveMenu(nullptr);
    menu->Detach();
    ::DestroyWindow(menuWnd);
    delete menu;
    dlg.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(impl.GetHotCaptionButton(), 19u) << "without the menu the button is hot again";
    // The last move left the button hot and the mouse held by the dialog, so the tracking is ended
    // before the test is over.
    impl.StopCaptionButtonsTracking();
}

// Maximized with a drawn caption the dialog has no side borders: the client
// area is the whole window below the caption, and the caption's buttons
// are hit where they are drawn.
TEST_F(DialogCaptionTest, MaximizedDrawnCaptionLeavesNoBorders) {
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MAXIMIZEBOX | WS_THICKFRAME);
    dlg.ShowWindow(SW_MAXIMIZE);
    Pump();
    ASSERT_TRUE(dlg.IsZoomed());
    CRect window, client;
    dlg.GetWindowRect(window);
    dlg.GetClientRect(client);
    const int caption = dlg.GetImpl().GetCaptionHeight();
    ASSERT_GT(caption, 0);
    // Only the caption is taken off. A window of 1920 by 1080 with a caption of 25 leaves 1920 by
    // 1055, with nothing lost at the sides or at the bottom.
    EXPECT_EQ(client.Size(), CSize(window.Width(), window.Height() - caption));
    CPoint origin(0, 0);
    dlg.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(window.left, window.top + caption));
    // Has the caption and its buttons laid out for the maximized size before their rectangles are
    // read.
    dlg.GetImpl().UpdateCaption();
    const CRect close = dlg.GetImpl().FindCaptionButton(19)->GetRect();
    EXPECT_EQ(Hit(dlg, window.TopLeft() + close.CenterPoint()), 19);
    // One pixel from the left edge already belongs to the icon. With a side border left over, the
    // point would miss it.
    EXPECT_EQ(Hit(dlg, CPoint(window.left + 1, window.top + caption / 2)), HTSYSMENU);
}

// Buttons taller than the caption are cut to its height less 2 pixels and
// sit one pixel below its top.
TEST_F(DialogCaptionTest, TallButtonsAreCutToTheCaption) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgTallButtonLook));
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU | WS_MINIMIZEBOX);
    const CRect caption = dlg.GetImpl().GetCaptionRect();
    // The cut height is the caption's less 2, so a caption of 2 pixels or less would leave nothing
    // to compare.
    ASSERT_GT(caption.Height(), 2);
    for (UINT hit : {19u, 27u}) {
        const CRect rect = dlg.GetImpl().FindCaptionButton(hit)->GetRect();
        // A caption of 22 gives buttons of 20 that start 1 pixel down, which leaves 1 pixel free
        // below as well. The look asked for 200.
        EXPECT_EQ(rect.Height(), caption.Height() - 2) << hit;
        EXPECT_EQ(rect.top, caption.top + 1) << hit;
    }
}

// The look shapes the window again for every new size or frame, with the
// new size; a move alone leaves the shape.
TEST_F(DialogCaptionTest, LookShapesTheWindowForEveryNewSizeOrFrame) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgShapingLook));
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU);
    CRect window;
    dlg.GetWindowRect(window);
    // The rows build on each other: the frame change passes no size of its own and expects the 300
    // by 200 set by the row before.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool shaped;
        CSize size;
    } cases[] = {
        {"moved", [&] { dlg.SetWindowPos(NULL, 70, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, false, CSize()},
        {"resized", [&] { dlg.SetWindowPos(NULL, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER); }, true, CSize(300, 200)},
        {"frame changed",
         [&] { dlg.SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED); }, true,
         CSize(300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgShapingLook::shaped.clear();
        c.change();
        EXPECT_EQ(!CDlgShapingLook::shaped.empty(), c.shaped);
        // The vector may hold several requests for one change; the last is the shape the window
        // ends up with. An empty vector has been reported just above and is not read.
        if (c.shaped && !CDlgShapingLook::shaped.empty()) EXPECT_EQ(CDlgShapingLook::shaped.back(), c.size);
    }
}

// The drawn caption shows the activation it is given, and a disabled
// dialog always shows inactive, also when it is enabled or disabled.
TEST_F(DialogCaptionTest, DrawnCaptionShowsADisabledDialogInactive) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDlgActivationLook));
    CDlgTestDialog& dlg = OpenCaptioned(WS_SYSMENU);
    // The order matters, since each change starts from the state the one before left. The
    // activation in the fourth row is sent while the dialog is still disabled by the third, and
    // must be shown as inactive.
    struct Case {
        const char* name;
        std::function<void()> change;
        BOOL shown;
    } cases[] = {
        {"activated", [&] { dlg.SendMessage(WM_NCACTIVATE, TRUE); }, TRUE},
        {"deactivated", [&] { dlg.SendMessage(WM_NCACTIVATE, FALSE); }, FALSE},
        {"disabled", [&] { dlg.EnableWindow(FALSE); }, FALSE},
        {"activated while disabled", [&] { dlg.SendMessage(WM_NCACTIVATE, TRUE); }, FALSE},
        {"enabled", [&] { dlg.EnableWindow(TRUE); }, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgActivationLook::shown.clear();
        c.change();
        // An assertion and not an expectation, because back() of an empty vector may not be read.
        // It also demands that disabling and enabling alone make the look draw the caption again.
        ASSERT_FALSE(CDlgActivationLook::shown.empty());
        EXPECT_EQ(CDlgActivationLook::shown.back(), c.shown);
    }
}
