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
// makes sure its loop reads a message; a dialog that shows itself only once
// its loop is idle is sent one more (a null message) when it tells its
// parent it is idle.
class CModalStep {
public:
    CModalStep(int probe, std::function<void(HWND)> step) {
        Probe() = probe;
        Step() = std::move(step);
        Hook() = ::SetWindowsHookEx(WH_GETMESSAGE, &CModalStep::OnMessage, NULL, ::GetCurrentThreadId());
        IdleHook() = ::SetWindowsHookEx(WH_CALLWNDPROC, &CModalStep::OnSent, NULL, ::GetCurrentThreadId());
    }
    ~CModalStep() {
        if (Hook() != NULL) ::UnhookWindowsHookEx(Hook());
        Hook() = NULL;
        if (IdleHook() != NULL) ::UnhookWindowsHookEx(IdleHook());
        IdleHook() = NULL;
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
    static HHOOK& IdleHook() {
        static HHOOK hook = NULL;
        return hook;
    }
    static LRESULT CALLBACK OnSent(int code, WPARAM wParam, LPARAM lParam) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code >= 0 && Step() && sent != nullptr && sent->message == WM_ENTERIDLE && sent->lParam != 0)
            ::PostMessage((HWND)sent->lParam, WM_NULL, 0, 0);
        return ::CallNextHookEx(NULL, code, wParam, lParam);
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

// A file in the system's temporary folder.
// A file in the temporary folder of this process alone: the shards of a
// test program (and other checkouts' runs) share the folder.
inline CString TempPath(LPCTSTR name) {
    TCHAR folder[MAX_PATH] = {};
    ::GetTempPath(MAX_PATH, folder);
    CString path;
    path.Format(_T("%stav%lu_%s"), folder, (unsigned long)::GetCurrentProcessId(), name);
    return path;
}

// Writes a bottom-up BMP file of count 16 x 16 images side by side at 24 or
// 32 bits (opaque); image i has the colour (10 i, 100, 200 - i).
inline bool WriteImageStrip(LPCTSTR path, int count, int bits) {
    const int width = 16 * count, height = 16, bytes = bits / 8;
    const int stride = (width * bytes + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + (size_t)stride * height, 0);
    auto put32 = [&](size_t at, unsigned value) {
        for (int i = 0; i < 4; ++i) file[at + i] = (unsigned char)(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, (unsigned)file.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (unsigned)width);
    put32(22, (unsigned)height);
    file[26] = 1;
    file[28] = (unsigned char)bits;
    put32(34, (unsigned)(stride * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int image = x / 16;
            unsigned char* pixel = &file[54 + (size_t)y * stride + (size_t)x * bytes];
            pixel[0] = (unsigned char)(200 - image);  // blue
            pixel[1] = 100;
            pixel[2] = (unsigned char)(10 * image);
            if (bytes == 4) pixel[3] = 255;
        }
    CFile out;
    if (!out.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    out.Write(file.data(), (UINT)file.size());
    out.Close();
    return true;
}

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
