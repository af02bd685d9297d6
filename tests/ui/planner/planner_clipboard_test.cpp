// The planner control's clipboard: the block and the text it copies, cut
// as a change operation, paste moved to its target, the in-place editor's
// text, and damaged blocks, each refused whole with nothing added or leaked.
#include "PlannerBlockCases.h"
#include "PlannerSeries.h"
#include "PlannerTestCtrl.h"
#include "PlannerTestSupport.h"

#include "afx/app.h"
#include "afx/wnd.h"
#include "controls/controls.h"
#include "ui/grid/RuzaVariantHelpers.h"
#include "ui/planner/RuzaAppointment.h"
#include "ui/planner/RuzaAppointmentMultiStorage.h"
#include "ui/planner/RuzaAppointmentProperty.h"
#include "ui/planner/RuzaAppointmentPropertyList.h"
#include "ui/planner/RuzaAppointmentStorage.h"
#include "ui/planner/RuzaRecurrence.h"
#include "ui/planner/RuzaRecurrenceRuleDaily.h"
#include "user/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

// An appointment that counts its deletions (read back from blocks too).
class PlannerClipCountedApp : public CRuzaAppointment {
    // The serial macros let an archive create this class from the name stored in a block, so
    // pasted copies are of this type and reach the counting destructor.
    DECLARE_SERIAL(PlannerClipCountedApp)
public:
    ~PlannerClipCountedApp() override { ++s_nDeleted; }
    // Shared by all tests and not reset by the fixture. A test sets it to 0 just before the step
    // whose deletions it wants to count.
    static int s_nDeleted;
};
int PlannerClipCountedApp::s_nDeleted = 0;
IMPLEMENT_SERIAL(PlannerClipCountedApp, CRuzaAppointment, VERSIONABLE_SCHEMA | 1)

namespace {
// One that refuses to be copied.
class PlannerClipPrivateApp : public CRuzaAppointment {
public:
    // Gives EditCopy and EditCut a selection that exists but has nothing they may copy.
    BOOL CanBeCopied() const override { return FALSE; }
};

int g_nPlannerClipBoxes = 0;
// Installed in place of the real message box: it answers at once, so a test cannot hang on a
// dialog, and the count lets tests assert that none was shown.
int PlannerClipBox(HWND, LPCTSTR, LPCTSTR, UINT) {
    ++g_nPlannerClipBoxes;
    return IDOK;
}

using PlannerClipOwner = PlannerNoticeOwner;

// Dispatches what is queued and returns as soon as the queue is empty. Tests call it before they
// read what the owner heard, so a notification that was posted, not sent, has arrived by then.
void PlannerClipPump() {
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
}



// Places the bytes unchanged under the planner's own format, so damaged blocks reach the control
// exactly as built. A failed ASSERT_TRUE leaves this helper only; the calling test goes on.
void PlannerClipPut(const std::vector<BYTE>& bytes) {
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    // SetClipboardData wants a moveable block and takes ownership of it when it succeeds, which is
    // why nothing frees it here.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    // With no bytes there is nothing to lock or copy, but the zero-size block still goes to the
    // clipboard, so an empty block can be tested too.
    if (!bytes.empty()) {
        void* p = ::GlobalLock(block);
        std::memcpy(p, bytes.data(), bytes.size());
        ::GlobalUnlock(block);
    }
    ::SetClipboardData(CRuzaPlannerManagerCtrl::GetClipboardFormat(), block);
    ::CloseClipboard();
}

// Returns an empty vector when the clipboard cannot be opened, the format is absent or the block
// cannot be locked. GlobalSize may exceed the size once asked for, so callers should not compare
// the length exactly.
std::vector<BYTE> PlannerClipGet(UINT format) {
    std::vector<BYTE> bytes;
    if (!::OpenClipboard(NULL)) return bytes;
    // The handle stays the clipboard's: the bytes are copied out before CloseClipboard and the
    // handle is not freed.
    HANDLE h = ::GetClipboardData(format);
    if (h != NULL) {
        const BYTE* p = (const BYTE*)::GlobalLock(h);
        if (p != NULL) bytes.assign(p, p + ::GlobalSize(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return bytes;
}

// An empty result can mean no text as well as a clipboard that could not be opened.
std::wstring PlannerClipText() {
    std::wstring text;
    if (!::OpenClipboard(NULL)) return text;
    HANDLE h = ::GetClipboardData(CF_UNICODETEXT);
    if (h != NULL) TavReadClipboardText((HGLOBAL)h, &text);
    ::CloseClipboard();
    return text;
}



// Each test gets a visible owner window with a planner control as its child. The owner records
// notifications in heard and answers them through reply. A test may delete the control itself if
// it then sets ctrl to NULL, which Make and TearDown both check.
struct PlannerClipFixture : ::testing::Test {
    CWinApp app;
    PlannerClipOwner owner;
    PlannerTestCtrl* ctrl = NULL;
    TAVMESSAGEBOXPROC oldBox = NULL;

    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        // The clipboard outlives a single test, so it is reset here and again in TearDown;
        // otherwise one test's block would enable paste in the next.
        TavResetClipboard();
        g_nPlannerClipBoxes = 0;
        oldBox = TavSetMessageBoxProc(&PlannerClipBox);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                   nullptr, nullptr));
        app.m_pMainWnd = &owner;
        Make(NULL);
    }
    // Replaces the current control, if there is one, with a new one that gets pStorage in its
    // constructor. The window goes before its object. Clearing heard last keeps notifications from
    // the set-up out of the tests' counts.
    void Make(CRuntimeClass* pStorage) {
        if (ctrl != NULL) {
            ctrl->DestroyWindow();
            delete ctrl;
        }
        ctrl = new PlannerTestCtrl(pStorage);
        ASSERT_TRUE(ctrl->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 380), &owner, 5));
        // The appointments in these tests mostly lie on 8 May 2024, so the view must show that day
        // for them to be queried and selected.
        ctrl->SetDate(PlannerDate(2024, 5, 8));
        owner.heard.clear();
    }
    void TearDown() override {
        // The reply lambdas capture locals of the test body by reference. Those are gone by now,
        // so the callback must be dropped before destroying windows can trigger notifications.
        owner.reply = nullptr;
        if (ctrl != NULL) {
            // If Create failed in Make, the object exists without a window and only needs
            // deleting.
            if (ctrl->GetSafeHwnd() != NULL) ctrl->DestroyWindow();
            delete ctrl;
        }
        // Detached before the owner's window goes, so the application does not keep a destroyed
        // window as its main window.
        app.m_pMainWnd = NULL;
        owner.DestroyWindow();
        TavSetMessageBoxProc(oldBox);
        TavResetClipboard();
    }
    // Stored and shown, then selected in the order given.
    std::vector<CRuzaAppointment*> AddSelected(const std::vector<CRuzaAppointment*>& apps) {
        for (CRuzaAppointment* p : apps) EXPECT_TRUE(ctrl->GetStorage()->Add(p));
        ctrl->QueryAppointments();
        // Selected one at a time because the order of these calls is the order in which EditCopy
        // writes the block and the text.
        for (CRuzaAppointment* p : apps) ctrl->SelectAppointment(p, TRUE, FALSE);
        owner.heard.clear();
        return apps;
    }
    // Counts what the storage holds, not what the view shows: a series counts once here however
    // many occurrences are queried.
    int Stored() const {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        ctrl->GetStorage()->QueryAll(all);
        return (int)all.GetSize();
    }
    // Sorted by start so that tests can index the result without relying on the order in which
    // QueryAll returns appointments.
    std::vector<CRuzaAppointment*> StoredSorted() const {
        CArray<CRuzaAppointment*, CRuzaAppointment*> all;
        ctrl->GetStorage()->QueryAll(all);
        std::vector<CRuzaAppointment*> out(all.GetData(), all.GetData() + all.GetSize());
        std::sort(out.begin(), out.end(),
                  [](CRuzaAppointment* a, CRuzaAppointment* b) { return a->GetStart() < b->GetStart(); });
        return out;
    }
    // The change operation of the last paste or cut ended with bResult.
    void ExpectEnded(int operation, BOOL bResult) {
        // Pumps first, then looks at the newest end notification, whose WPARAM is the operation
        // and whose LPARAM is the result. With several operations in one test this checks the
        // latest one. The control must also be back at ChangeNone, or it would still count as
        // inside a change.
        PlannerClipPump();
        const PlannerClipOwner::Heard* end = owner.Last(RUZA_PLANNER_END_CHANGE_OPERATION);
        ASSERT_NE(nullptr, end);
        EXPECT_EQ((WPARAM)operation, end->wParam);
        EXPECT_EQ((LPARAM)bResult, end->lParam);
        EXPECT_EQ(CRuzaPlannerManagerCtrl::ChangeNone, ctrl->GetChangeOperation());
    }
};
}  // namespace

TEST_F(PlannerClipFixture, CopyPutsTheBlockAndTheDescriptionsInSelectionOrder) {
    // Starts of 12:00, 9:00 and 15:00 make the selection order differ from the time order. The
    // middle one has no description, so the text must skip it without leaving a blank line.
    AddSelected({PlannerClipApp(PlannerDate(2024, 5, 8, 12), PlannerDate(2024, 5, 8, 13), _T("lunch")),
                 PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10)),
                 PlannerClipApp(PlannerDate(2024, 5, 8, 15), PlannerDate(2024, 5, 8, 16), _T("review"))});
    EXPECT_TRUE(ctrl->IsEditCopyEnabled());
    ASSERT_TRUE(ctrl->EditCopy());
    EXPECT_EQ(L"lunch\r\nreview", PlannerClipText());
    const std::vector<BYTE> block = PlannerClipGet(CRuzaPlannerManagerCtrl::GetClipboardFormat());
    ASSERT_GE(block.size(), 4u);
    // The block opens with the number of appointments as a 32-bit little-endian value: 3 is stored
    // as 03 00 00 00.
    EXPECT_EQ(3, block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24);
    // The file reads straight from the vector's memory, so block must stay alive and unchanged
    // while file is in use.
    CMemFile file(const_cast<BYTE*>(block.data()), (UINT)block.size());
    CArray<CRuzaAppointment*, CRuzaAppointment*> read;
    // A default COleDateTime is the zero date, which here means no target, so the starts come back
    // as they were copied.
    ASSERT_TRUE(CRuzaPlannerManagerCtrl::SerializeFrom(file, read, 0, COleDateTime()));
    ASSERT_EQ(3, read.GetSize());
    EXPECT_STREQ(L"lunch", (LPCTSTR)read[0]->GetDescription());
    EXPECT_TRUE(OleDateTimeEquals(PlannerDate(2024, 5, 8, 9), read[1]->GetStart())) << "unmoved without a target";
    EXPECT_STREQ(L"review", (LPCTSTR)read[2]->GetDescription());
    // A successful read hands the new objects to the caller, who has to delete them.
    for (INT_PTR i = 0; i < read.GetSize(); ++i) delete read[i];
    // Copying is no change operation and tells nothing.
    PlannerClipPump();
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(PlannerClipFixture, NothingToCopyCopiesNothing) {
    // Nothing selected: the clipboard stays as it was.
    ASSERT_TRUE(::OpenClipboard(NULL));
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(L"keep"));
    ::CloseClipboard();
    EXPECT_FALSE(ctrl->IsEditCopyEnabled());
    // With an empty selection EditCopy gives up before it empties the clipboard, so the earlier
    // text survives.
    EXPECT_FALSE(ctrl->EditCopy());
    EXPECT_EQ(L"keep", PlannerClipText());

    // Selected appointments that may not be copied: the clipboard was
    // already emptied (kept), nothing is reported copied and a cut removes
    // nothing it did not copy.
    CRuzaAppointment* secret = new PlannerClipPrivateApp;
    secret->SetInterval(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10));
    AddSelected({secret});
    EXPECT_FALSE(ctrl->EditCopy());
    EXPECT_EQ(L"", PlannerClipText());
    EXPECT_FALSE(::IsClipboardFormatAvailable(CRuzaPlannerManagerCtrl::GetClipboardFormat()));
    // A cut depends on its copy: since nothing was copied, the appointment must stay in the
    // storage.
    EXPECT_FALSE(ctrl->EditCut());
    EXPECT_EQ(1, Stored());
    // Unlike a plain copy, the failed cut had already opened a change operation, so its end is
    // still told, with FALSE.
    ExpectEnded(CRuzaPlannerManagerCtrl::ChangeCut, FALSE);
    EXPECT_EQ(0, g_nPlannerClipBoxes);
}

TEST_F(PlannerClipFixture, CutCopiesThenRemovesInsideOneChangeOperation) {
    AddSelected({PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10), _T("a")),
                 PlannerClipApp(PlannerDate(2024, 5, 8, 11), PlannerDate(2024, 5, 8, 12), _T("b"))});
    ASSERT_TRUE(ctrl->EditCut());
    EXPECT_EQ(0, Stored());
    // The owner hears of each removed appointment, not just of the cut as a whole.
    EXPECT_EQ(2u, owner.Count(RUZA_PLANNER_REMOVE_APPOINTMENT));
    ASSERT_NE(nullptr, owner.Last(RUZA_PLANNER_BEGIN_CHANGE_OPERATION));
    EXPECT_EQ((WPARAM)CRuzaPlannerManagerCtrl::ChangeCut, owner.Last(RUZA_PLANNER_BEGIN_CHANGE_OPERATION)->wParam);
    ExpectEnded(CRuzaPlannerManagerCtrl::ChangeCut, TRUE);
    // The descriptions are still there after the removal because copying comes first.
    EXPECT_EQ(L"a\r\nb", PlannerClipText());

    // Refused by the owner: nothing copied, nothing removed.
    AddSelected({PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10), _T("c"))});
    // A nonzero answer to the begin notification refuses the operation; 0 lets it go on.
    owner.reply = [](UINT message, WPARAM, LPARAM) { return message == RUZA_PLANNER_BEGIN_CHANGE_OPERATION ? 1 : 0; };
    EXPECT_FALSE(ctrl->EditCut());
    EXPECT_EQ(1, Stored());
    // The text of the earlier cut shows that the refusal took effect before the clipboard was
    // touched.
    EXPECT_EQ(L"a\r\nb", PlannerClipText());

    // Read-only: copies, never cuts or pastes.
    owner.reply = nullptr;
    ctrl->SetReadOnly(TRUE);
    EXPECT_FALSE(ctrl->IsEditCutEnabled());
    EXPECT_FALSE(ctrl->EditCut());
    EXPECT_TRUE(ctrl->EditCopy());
    // The copy just above put a valid block on the clipboard, so read-only is the only reason left
    // for paste to be disabled.
    EXPECT_FALSE(ctrl->IsEditPasteEnabled());
    EXPECT_FALSE(ctrl->EditPaste(PlannerDate(2024, 5, 9, 10)));
    EXPECT_EQ(1, Stored());
}

// The earliest start lands on the target: its minutes kept in day-like
// views, its time of day kept in whole-day views.
TEST_F(PlannerClipFixture, PasteMovesTheBlockToItsTarget) {
    // The later appointment comes first in the block, so a paste that aligned the first object,
    // not the earliest start, would fail here.
    const std::vector<BYTE> block =
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 5, 8, 11), PlannerDate(2024, 5, 8, 12), _T("second")),
                          PlannerClipApp(PlannerDate(2024, 5, 8, 10, 30), PlannerDate(2024, 5, 8, 11), _T("first"))});
    // The earliest start is 10:30. In the day view a target of 14:00 keeps only its 30 minutes,
    // giving 14:30, and the second, 30 minutes later, lands on 15:00. In month and week views the
    // target supplies just the day, so 10:30 and 11:00 stay. The day-earlier row shows that the
    // shift can also go back in time.
    struct Case {
        const char* name;
        int type;
        COleDateTime target;
        COleDateTime first, second;
    } cases[] = {
        {"day at 14:00", 0, PlannerDate(2024, 5, 9, 14), PlannerDate(2024, 5, 9, 14, 30), PlannerDate(2024, 5, 9, 15)},
        {"day earlier", 0, PlannerDate(2024, 5, 1, 7), PlannerDate(2024, 5, 1, 7, 30), PlannerDate(2024, 5, 1, 8)},
        {"month on a day", 3, PlannerDate(2024, 5, 20), PlannerDate(2024, 5, 20, 10, 30), PlannerDate(2024, 5, 20, 11)},
        {"week on a day", 2, PlannerDate(2024, 5, 14), PlannerDate(2024, 5, 14, 10, 30), PlannerDate(2024, 5, 14, 11)},
    };
    for (const Case& c : cases) {
        ctrl->RemoveAllAppointments(FALSE);
        ctrl->SetType(c.type);
        PlannerClipPut(block);
        EXPECT_TRUE(ctrl->IsEditPasteEnabled());
        // Cleared after the view change, so that the counts below cover the paste alone.
        owner.heard.clear();
        ASSERT_TRUE(ctrl->EditPaste(c.target)) << c.name;
        const std::vector<CRuzaAppointment*> stored = StoredSorted();
        ASSERT_EQ(2u, stored.size()) << c.name;
        // COleDateTime holds days as a double, so shifting a start can leave a rounding error.
        // Comparing to the second ignores it.
        EXPECT_TRUE(PlannerClipSameSecond(c.first, stored[0]->GetStart())) << c.name;
        EXPECT_TRUE(PlannerClipSameSecond(c.second, stored[1]->GetStart())) << c.name;
        EXPECT_EQ(2u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT)) << c.name;
        ExpectEnded(CRuzaPlannerManagerCtrl::ChangePaste, TRUE);
    }
    // The zero date pastes at the view's selection start.
    ctrl->RemoveAllAppointments(FALSE);
    ctrl->SetType(0);
    ctrl->GetCurrentView()->SetSelection(PlannerDate(2024, 5, 8, 16), PlannerDate(2024, 5, 8, 16), FALSE);
    // The block from the last case is still on the clipboard, since pasting does not use it up.
    // With a selection at 16:00 the 10:30 start becomes 16:30.
    ASSERT_TRUE(ctrl->EditPaste(COleDateTime()));
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 5, 8, 16, 30), StoredSorted()[0]->GetStart()));
    EXPECT_EQ(0, g_nPlannerClipBoxes);
}

TEST_F(PlannerClipFixture, ClonesPasteAsPlainAppointmentsOfTheCurrentResource) {
    // Two storages under resources 3 and 4 make it possible to copy from one resource and paste
    // into the other.
    Make(RUNTIME_CLASS(CRuzaAppointmentMultiStorage));
    auto* multi = static_cast<CRuzaAppointmentMultiStorage*>(ctrl->GetStorage());
    ASSERT_TRUE(multi->AddStorage(3, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(multi->AddStorage(4, new CRuzaAppointmentStorage, NULL, TRUE));
    ASSERT_TRUE(ctrl->SetCurrentResourceID(3, FALSE));
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 5, 1));
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0), 0);
    master->SetResourceID(3);
    // release() passes ownership on: from here the control's storage keeps the master.
    ASSERT_TRUE(ctrl->AddAppointment(master.release()));
    // The view shows one day, so the daily series yields a single occurrence. It is a clone made
    // by the query, not the stored master.
    ASSERT_EQ(1, ctrl->GetQueryedAppointmentsCount());
    CRuzaAppointment* occurrence = ctrl->GetQueryedAppointments()[0];
    ASSERT_TRUE(occurrence->IsRecurrenceClone());
    ctrl->SelectAppointment(occurrence, TRUE);
    ASSERT_TRUE(ctrl->EditCopy());
    ASSERT_TRUE(ctrl->SetCurrentResourceID(4, FALSE));
    ASSERT_TRUE(ctrl->EditPaste(PlannerDate(2024, 5, 8, 14)));
    CArray<CRuzaAppointment*, CRuzaAppointment*> in4;
    multi->GetStorage(4)->QueryAll(in4);
    ASSERT_EQ(1, in4.GetSize());
    // Pasting a clone must not bring its series along: the result has neither a rule nor a link to
    // a master, and its resource changes from 3 to 4.
    EXPECT_FALSE(in4[0]->IsRecurrence());
    EXPECT_FALSE(in4[0]->IsRecurrenceClone());
    EXPECT_EQ(4u, in4[0]->GetResourceID());
    EXPECT_TRUE(PlannerClipSameSecond(PlannerDate(2024, 5, 8, 14), in4[0]->GetStart()));
}

TEST_F(PlannerClipFixture, AnOpenEditorTakesCutCopyAndPaste) {
    // A CEdit created as a child of the control is enough for it to act as the open editor. No
    // appointment is selected in this test, so whatever is enabled comes from the editor.
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), ctrl, 2));
    edit.SetWindowText(_T("hello"));
    // 0 to -1 selects the whole text; an edit control copies and cuts only what is selected.
    edit.SetSel(0, -1);
    // Enabled whatever is selected: the editor has the text.
    EXPECT_TRUE(ctrl->IsEditCopyEnabled());
    // FALSE although the text was copied: the result speaks for appointments, and the editor
    // handled this request itself.
    EXPECT_FALSE(ctrl->EditCopy());
    EXPECT_EQ(L"hello", PlannerClipText());
    EXPECT_TRUE(ctrl->IsEditPasteEnabled()) << "text on the clipboard";
    edit.SetSel(0, -1);
    EXPECT_FALSE(ctrl->EditCut());
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(L"", (LPCTSTR)text);
    // The cut emptied the editor, so finding hello there again proves that the paste went to it.
    EXPECT_FALSE(ctrl->EditPaste(COleDateTime()));
    edit.GetWindowText(text);
    EXPECT_STREQ(L"hello", (LPCTSTR)text);
    TavResetClipboard();
    EXPECT_FALSE(ctrl->IsEditPasteEnabled()) << "no text";
    PlannerClipPump();
    EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_BEGIN_CHANGE_OPERATION)) << "no change operation for the editor";
    // Destroyed here because edit is a local, gone before TearDown destroys the parent control.
    edit.DestroyWindow();
}

// Paste and the owner: refused appointments are the control's to delete;
// a clipboard held elsewhere ends the operation with FALSE.
TEST_F(PlannerClipFixture, RefusedPastesLeaveNothingBehind) {
    PlannerClipCountedApp* a = new PlannerClipCountedApp;
    a->SetInterval(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10));
    PlannerClipCountedApp* b = new PlannerClipCountedApp;
    b->SetInterval(PlannerDate(2024, 5, 8, 11), PlannerDate(2024, 5, 8, 12));
    // With true the appointments remain the caller's, which is why they are deleted right after
    // the block is built.
    const std::vector<BYTE> block = PlannerClipBlock({a, b}, true);
    delete a;
    delete b;
    // Set to 0 only after a and b are deleted, so that the count covers just the copies read back
    // from the block.
    PlannerClipCountedApp::s_nDeleted = 0;
    PlannerClipPut(block);
    // The owner refuses the second.
    int asked = 0;
    // The counter moves only on add notifications, because && stops at other messages. The first
    // add makes it 1 and is accepted; the second makes it 2 and gets -1, which refuses that
    // appointment.
    owner.reply = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
        return message == RUZA_PLANNER_ADD_APPOINTMENT && ++asked == 2 ? -1 : 0;
    };
    // Refusing one appointment does not fail the paste: it still returns TRUE with the other one
    // stored.
    ASSERT_TRUE(ctrl->EditPaste(PlannerDate(2024, 5, 9, 9)));
    EXPECT_EQ(1, Stored());
    EXPECT_EQ(1, PlannerClipCountedApp::s_nDeleted) << "the refused one is deleted";

    // The clipboard held by another program.
    owner.reply = nullptr;
    TavSetClipboardOpenRefused(TRUE);
    // The block is still on the clipboard, so the refused opening is the only thing that can make
    // this paste fail.
    EXPECT_FALSE(ctrl->EditPaste(PlannerDate(2024, 5, 9, 9)));
    TavSetClipboardOpenRefused(FALSE);
    ExpectEnded(CRuzaPlannerManagerCtrl::ChangePaste, FALSE);
    EXPECT_EQ(1, Stored());
    ctrl->RemoveAllAppointments(FALSE);
    // The block held two objects and two were deleted, the refused one and the stored one, so none
    // was lost or deleted twice.
    EXPECT_EQ(2, PlannerClipCountedApp::s_nDeleted);
}


// Damaged and foreign blocks, pasted: each refused whole (FALSE, nothing
// added, no message, the operation ended with FALSE).
TEST_F(PlannerClipFixture, BadBlocksArePastedAsNothing) {
    const std::vector<PlannerBlockCase> cases = PlannerBadBlockCases();
    std::vector<CRuzaAppointment*> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(PlannerClipApp(PlannerDate(2024, 5, 8, 9 + i), PlannerDate(2024, 5, 8, 10 + i), _T("three")));
    const std::vector<BYTE> threeBlock = PlannerClipBlock(three);
    // One control takes all the cases in turn, so a failed paste that left it stuck in an
    // operation would spoil the next case.
    for (const PlannerBlockCase& c : cases) {
        PlannerClipPut(c.bytes);
        owner.heard.clear();
        EXPECT_FALSE(ctrl->EditPaste(PlannerDate(2024, 5, 9, 9))) << c.name;
        EXPECT_EQ(0, Stored()) << c.name;
        EXPECT_EQ(0u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT)) << c.name;
        ExpectEnded(CRuzaPlannerManagerCtrl::ChangePaste, FALSE);
        // The static reader leaves the caller's array empty too.
        CMemFile file(c.bytes.empty() ? nullptr : const_cast<BYTE*>(c.bytes.data()), (UINT)c.bytes.size());
        CArray<CRuzaAppointment*, CRuzaAppointment*> read;
        // Reads the same bytes without control or clipboard, to show that the refusal comes from
        // the reader and that objects read before the damage are not handed out.
        EXPECT_FALSE(CRuzaPlannerManagerCtrl::SerializeFrom(file, read, 0, COleDateTime())) << c.name;
        EXPECT_EQ(0, read.GetSize()) << c.name;
    }
    EXPECT_EQ(0, g_nPlannerClipBoxes);
    // The whole block still pastes.
    PlannerClipPut(threeBlock);
    // After all the refusals the same control must still accept a good block.
    EXPECT_TRUE(ctrl->EditPaste(PlannerDate(2024, 5, 9, 9)));
    EXPECT_EQ(3, Stored());
}

// A series whose rule steps by 0 days pastes, and shows with the mended rule.
TEST_F(PlannerClipFixture, ASeriesWithAZeroStepPastes) {
    CRuzaRecurrenceRuleDaily rule;
    rule.SetDateStart(PlannerDate(2024, 5, 1));
    rule.SetSpanDays(0);
    std::unique_ptr<CRuzaAppointment> master =
        PlannerMakeMaster(rule, COleDateTimeSpan(0, 9, 0, 0), COleDateTimeSpan(0, 10, 0, 0), 0);
    PlannerClipPut(PlannerClipBlock({master.get()}, true));
    ctrl->SetType(CRuzaPlannerManagerCtrl::TypeWeek);
    ASSERT_TRUE(ctrl->EditPaste(PlannerDate(2024, 5, 1)));
    EXPECT_EQ(1, Stored());
    // A daily series has at most one occurrence a day, so a week shows 1 to 7. The upper bound
    // would catch a zero step piling occurrences onto one day.
    EXPECT_GT(ctrl->GetQueryedAppointmentsCount(), 0);
    EXPECT_LE(ctrl->GetQueryedAppointmentsCount(), 7);
}

TEST_F(PlannerClipFixture, TenThousandAppointmentsPasteWhole) {
    // The starts lie one minute apart, so the last is 9999 minutes after 9:00 on 8 May, at 7:39 on
    // 15 May, and hundreds of them overlap in between.
    std::vector<CRuzaAppointment*> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(PlannerClipApp(PlannerDate(2024, 5, 8, 9) + COleDateTimeSpan(0, 0, i, 0),
                                      PlannerDate(2024, 5, 8, 10) + COleDateTimeSpan(0, 0, i, 0), _T("dense")));
    const std::vector<BYTE> block = PlannerClipBlock(many);
    PlannerClipPut(block);
    ASSERT_TRUE(ctrl->EditPaste(PlannerDate(2024, 6, 3, 9)));
    EXPECT_EQ(10000, Stored());
    EXPECT_EQ(10000u, owner.Count(RUZA_PLANNER_ADD_APPOINTMENT));
}

// Owners that re-query, remove everything or destroy the control while a
// paste or a cut asks them: nothing freed is touched, a survivor works.
TEST_F(PlannerClipFixture, OwnersThatChangeThingsInsideClipboardNotifications) {
    const std::vector<BYTE> block =
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10)),
                          PlannerClipApp(PlannerDate(2024, 5, 8, 11), PlannerDate(2024, 5, 8, 12)),
                          PlannerClipApp(PlannerDate(2024, 5, 8, 13), PlannerDate(2024, 5, 8, 14))});
    enum Action { Requery, RemoveAll, Destroy };
    // Three notifications times three actions make nine rounds. Paste raises the begin and add
    // notifications, while the remove one needs a cut.
    for (UINT question : {RUZA_PLANNER_BEGIN_CHANGE_OPERATION, RUZA_PLANNER_ADD_APPOINTMENT,
                          RUZA_PLANNER_REMOVE_APPOINTMENT}) {
        for (Action action : {Requery, RemoveAll, Destroy}) {
            // A Destroy round leaves no control, so the next round starts with a new one.
            if (ctrl == NULL) Make(NULL);
            ctrl->RemoveAllAppointments(FALSE);
            // Stored and selected so that the cut has something to remove, and Requery and
            // RemoveAll have something to disturb.
            AddSelected({PlannerClipApp(PlannerDate(2024, 5, 8, 15), PlannerDate(2024, 5, 8, 16)),
                         PlannerClipApp(PlannerDate(2024, 5, 8, 17), PlannerDate(2024, 5, 8, 18))});
            PlannerClipPut(block);
            // Acts each time the chosen notification arrives and always answers 0, so the
            // operation is never refused and has to cope with the change. question and action are
            // captured by value; ctrl is reached through the fixture.
            owner.reply = [&, question, action](UINT message, WPARAM, LPARAM) -> LRESULT {
                if (message != question || ctrl == NULL) return 0;
                if (action == Requery) ctrl->QueryAppointments();
                if (action == RemoveAll) ctrl->RemoveAllAppointments(FALSE);
                if (action == Destroy) {
                    // This runs while EditPaste or EditCut of the same control is still on the
                    // stack. Setting ctrl to NULL makes later notifications fall through to 0.
                    ctrl->DestroyWindow();
                    delete ctrl;
                    ctrl = NULL;
                }
                return 0;
            };
            // The result is ignored because it depends on the action; what matters is the state
            // afterwards.
            if (question == RUZA_PLANNER_REMOVE_APPOINTMENT)
                ctrl->EditCut();
            else
                ctrl->EditPaste(PlannerDate(2024, 5, 9, 9));
            owner.reply = nullptr;
            PlannerClipPump();
            if (ctrl != NULL) {
                // A survivor still pastes.
                const int before = Stored();
                PlannerClipPut(block);
                EXPECT_TRUE(ctrl->EditPaste(PlannerDate(2024, 5, 10, 9))) << question << " " << action;
                EXPECT_EQ(before + 3, Stored());
            } else {
                EXPECT_EQ(Destroy, action);
            }
        }
    }
    EXPECT_EQ(0, g_nPlannerClipBoxes);
}

// The reader empties the caller's array without deleting what it held (a
// storage may still own those), also when the block fails part way; a
// count of 0 leaves the array alone.
TEST(PlannerClipReader, EmptiesTheCallersArrayWithoutDeletingItsObjects) {
    const std::vector<BYTE> good =
        PlannerClipBlock({PlannerClipApp(PlannerDate(2024, 5, 8, 9), PlannerDate(2024, 5, 8, 10), _T("read"))});
    // Without its last three bytes the block still announces one appointment, but the data for it
    // ends early.
    std::vector<BYTE> cut(good.begin(), good.end() - 3);
    const std::vector<BYTE> none(4, 0);
    // size is the expected array length for an array that starts with one object. A whole block
    // replaces it (1), a cut block leaves the array empty (0), and a count of 0 returns FALSE yet
    // keeps the original entry (1).
    struct Case {
        const char* name;
        const std::vector<BYTE>* bytes;
        BOOL result;
        INT_PTR size;
    } const cases[] = {{"whole block", &good, TRUE, 1}, {"cut block", &cut, FALSE, 0}, {"count 0", &none, FALSE, 1}};
    for (const Case& c : cases) {
        PlannerClipCountedApp* held = new PlannerClipCountedApp;
        PlannerClipCountedApp::s_nDeleted = 0;
        CMemFile file(const_cast<BYTE*>(c.bytes->data()), (UINT)c.bytes->size());
        CArray<CRuzaAppointment*, CRuzaAppointment*> apps;
        apps.Add(held);
        EXPECT_EQ(c.result, CRuzaPlannerManagerCtrl::SerializeFrom(file, apps, 0, COleDateTime())) << c.name;
        EXPECT_EQ(0, PlannerClipCountedApp::s_nDeleted) << c.name;
        ASSERT_EQ(c.size, apps.GetSize()) << c.name;
        if (c.size == 1 && c.result) {
            EXPECT_NE(held, apps[0]) << c.name;
            delete apps[0];
        } else if (c.size == 1) {
            EXPECT_EQ(held, apps[0]) << c.name;
        }
        // The array never owned held, so it is deleted here, unless the reader wrongly did so
        // already. Deleting apps[0] above does not disturb the count, as that object is of another
        // class.
        if (PlannerClipCountedApp::s_nDeleted == 0) delete held;
    }
}
