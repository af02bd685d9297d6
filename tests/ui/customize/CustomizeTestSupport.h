// What the customize tests share: a frame the test keeps, the menus the
// catalogue is built from, and reading a category back.
#pragma once

#include "../controls/ControlsTestSupport.h"
#include "data/customize.h"

#include "afx/docview.h"
#include "ole/ole.h"
#include "ui/customize/RuzaToolbarCustomize.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cztest {

// A frame the test keeps (a frame deletes itself with its window).
class CKeptFrame : public CFrameWnd {
public:
    void PostNcDestroy() override {}
};

// One catalogued entry: command, text and qualified name.
struct Entry {
    UINT id;
    std::wstring text;
    std::wstring qualified;
    bool operator==(const Entry& other) const {
        return id == other.id && text == other.text && qualified == other.qualified;
    }
};

inline std::vector<Entry> EntriesOf(const CRuzaToolbarCustomize& sheet, LPCTSTR category) {
    std::vector<Entry> entries;
    const CObList* list = sheet.GetCategoryCommands(category);
    if (list == NULL) return entries;
    for (POSITION pos = list->GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(list->GetNext(pos));
        entries.push_back({button->m_nID, (LPCTSTR)button->m_strText, (LPCTSTR)button->m_strTextCustom});
    }
    return entries;
}

inline std::vector<std::wstring> Names(const CStringList& list) {
    std::vector<std::wstring> names;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) names.push_back((LPCTSTR)list.GetNext(pos));
    return names;
}

// The menu of the tests:
//   &File: &Open...<tab>Ctrl+O, separator, Save &As, Recent > File &1
//   &Edit: &Copy, &Open...<tab>Ctrl+O again, Special > &Copy (another command)
//   &About and &lower (commands on the bar itself)
inline HMENU MakeMenu() {
    HMENU recent = ::CreatePopupMenu();
    ::AppendMenu(recent, MF_STRING, ID_CZ_RECENT_ONE, _T("File &1"));
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, ID_CZ_OPEN, _T("&Open...\tCtrl+O"));
    ::AppendMenu(file, MF_SEPARATOR, 0, NULL);
    ::AppendMenu(file, MF_STRING, ID_CZ_SAVE_AS, _T("Save &As"));
    ::AppendMenu(file, MF_POPUP, (UINT_PTR)recent, _T("Recent"));
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenu(edit, MF_STRING, ID_CZ_COPY, _T("&Copy"));
    ::AppendMenu(edit, MF_STRING, ID_CZ_OPEN, _T("&Open...\tCtrl+O"));
    HMENU special = ::CreatePopupMenu();
    ::AppendMenu(special, MF_STRING, ID_CZ_EXTRA, _T("&Copy"));
    ::AppendMenu(edit, MF_POPUP, (UINT_PTR)special, _T("Special"));
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)file, _T("&File"));
    ::AppendMenu(bar, MF_POPUP, (UINT_PTR)edit, _T("&Edit"));
    ::AppendMenu(bar, MF_STRING, ID_CZ_ABOUT, _T("&About"));
    ::AppendMenu(bar, MF_STRING, ID_CZ_LOWER, _T("&lower"));
    return bar;
}

// Runs a step inside the next modal dialog: when a message is read while
// the active window holds the control `probe` (the dialog is up), the step
// gets that window. Input queued behind the click that opens the dialog
// makes sure its loop reads a message.
class CModalStep {
public:
    CModalStep(int probe, std::function<void(HWND)> step) {
        Probe() = probe;
        Step() = std::move(step);
        Hook() = ::SetWindowsHookEx(WH_GETMESSAGE, &CModalStep::OnMessage, NULL, ::GetCurrentThreadId());
    }
    ~CModalStep() {
        if (Hook() != NULL) ::UnhookWindowsHookEx(Hook());
        Hook() = NULL;
        Step() = nullptr;
    }
    CModalStep(const CModalStep&) = delete;
    CModalStep& operator=(const CModalStep&) = delete;
    bool Ran() const { return !Step(); }

private:
    static std::function<void(HWND)>& Step() {
        static std::function<void(HWND)> step;
        return step;
    }
    static HHOOK& Hook() {
        static HHOOK hook = NULL;
        return hook;
    }
    static int& Probe() {
        static int probe = 0;
        return probe;
    }
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam) {
        HWND active = ::GetActiveWindow();
        if (code >= 0 && Step() && active != NULL && ::GetDlgItem(active, Probe()) != NULL) {
            auto step = std::exchange(Step(), nullptr);
            step(active);
        }
        return ::CallNextHookEx(NULL, code, wParam, lParam);
    }
};

// A frame window whose default menu is the tests' menu; the menu goes
// with the fixture.
class CustomizeFrameTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        ASSERT_TRUE(frame.Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 500)));
        menu = MakeMenu();
        frame.m_hMenuDefault = menu;
        ctltest::Pump();
    }
    void TearDown() override {
        frame.m_hMenuDefault = NULL;
        if (frame.GetSafeHwnd() != NULL) frame.DestroyWindow();
        ::DestroyMenu(menu);
        ctltest::Pump();
        OleUninitialize();
        ControlsTest::TearDown();
    }

    CKeptFrame frame;
    HMENU menu = NULL;
};

}  // namespace cztest
