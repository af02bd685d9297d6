// What the tests of the application, frame and dialogs share: message boxes
// answered and recorded, the wizard started in this process, and a recording
// stand-in for the desktop's opener.
#pragma once

#include "app/MainFrame.h"
#include "app/QuillonApp.h"
#include "app/RepairRun.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace shelltest {

// Answers the application's message boxes: the queued answers first, then
// IDYES for a yes/no box and IDOK for any other; keeps every text.
class MessageBoxes {
public:
    struct Box {
        CString text;
        UINT type;
    };
    MessageBoxes() : m_outer(Current()) {
        Current() = this;
        m_previous = TavSetMessageBoxProc(&MessageBoxes::Proc);
    }
    ~MessageBoxes() {
        TavSetMessageBoxProc(m_previous);
        Current() = m_outer;
    }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }
    const std::vector<Box>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    static MessageBoxes*& Current() {
        static MessageBoxes* current = nullptr;
        return current;
    }
    static int Proc(HWND, LPCTSTR text, LPCTSTR, UINT type) {
        MessageBoxes* self = Current();
        if (self == nullptr)
            return IDCANCEL;
        self->m_shown.push_back({CString(text), type});
        if (!self->m_answers.empty()) {
            const int answer = self->m_answers.front();
            self->m_answers.pop_front();
            return answer;
        }
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }

    MessageBoxes* m_outer;  // answers again once this one ends
    TAVMESSAGEBOXPROC m_previous = nullptr;
    std::deque<int> m_answers;
    std::vector<Box> m_shown;
};

// Runs the waiting messages as the program's loop does, keys through the
// application's PreTranslateMessage.
inline void PumpAsTheLoop() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (theApp.PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A key pressed and let go, each step run through the loop.
inline void PressKey(WORD vk) {
    TavKeyInput(vk, TRUE);
    PumpAsTheLoop();
    TavKeyInput(vk, FALSE);
    PumpAsTheLoop();
}

// The wizard of this process: its start-up runs once, as the first
// instance; when a test has closed the main frame, a new one is opened from
// the template as a restart would. Null when start-up failed.
inline CMainFrame* StartWizard() {
    static const BOOL started = [] {
        g_dwInstanceMutexError = 0;
        MessageBoxes boxes;
        return theApp.InitInstance();
    }();
    if (!started)
        return nullptr;
    if (theApp.m_pMainWnd == nullptr) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        theApp.OnFileNew();
    }
    return DYNAMIC_DOWNCAST(CMainFrame, theApp.m_pMainWnd);
}

// Puts a stand-in for the desktop's opener first on PATH; it writes each
// request's argument as a line of its log.
class FakeOpener {
public:
    FakeOpener() {
        const std::string script = m_folder.Host("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << Log() << "'\n";
        chmod(script.c_str(), 0755);
        const char* path = getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        setenv("PATH", (m_folder.Host() + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", m_oldPath.c_str(), 1); }

    // The requests so far, waiting for the count wanted.
    std::vector<std::string> Requests(size_t wanted = 1) const {
        std::vector<std::string> lines;
        apptest::WaitPatiently([&] {
            lines.clear();
            std::ifstream in(Log());
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines.size() >= wanted;
        });
        return lines;
    }

private:
    std::string Log() const { return m_folder.Host("requests.log"); }
    apptest::ScratchDir m_folder{"opener"};
    std::string m_oldPath;
};

}  // namespace shelltest
