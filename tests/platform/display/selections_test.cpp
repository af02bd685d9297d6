// The program's selections as other X programs see them, by the rules
// every X program keeps: the list of targets with TIMESTAMP and MULTIPLE,
// the time the program took the selection, several targets in one
// request, data larger than one request sent in pieces, and the text
// selected in an edit as the PRIMARY selection.
#include "tests/platform/display/display_fixture.h"

#include "controls/controls.h"

#include <X11/Xatom.h>

#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace seltest {

using dtest::PumpUntil;

struct Output {
    bool exited = false;
    int status = -1;
    std::string bytes;
};

// Runs xclip with the arguments, pumping the program while it waits for
// it; reads what it prints as it goes.
Output RunXclip(std::vector<std::string> args, const std::string& input = std::string()) {
    Output out;
    int in[2], from[2];
    if (pipe(in) != 0 || pipe(from) != 0) return out;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(from[1], 1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 2);
        for (int fd : {in[0], in[1], from[0], from[1]}) close(fd);
        std::vector<char*> argv{(char*)"xclip"};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("xclip", argv.data());
        _exit(127);
    }
    close(in[0]);
    close(from[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) != (ssize_t)input.size()) return out;
    close(in[1]);
    fcntl(from[0], F_SETFL, O_NONBLOCK);
    fcntl(from[0], F_SETPIPE_SZ, 1 << 20);  // megabytes read between two pumps
    int status = 0;
    bool done = false;
    auto drain = [&] {
        char buffer[65536];
        ssize_t n;
        while ((n = read(from[0], buffer, sizeof buffer)) > 0) out.bytes.append(buffer, (size_t)n);
    };
    PumpUntil([&] {
        drain();
        done = waitpid(pid, &status, WNOHANG) == pid;
        return done;
    });
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    drain();
    close(from[0]);
    out.exited = done && WIFEXITED(status);
    out.status = out.exited ? WEXITSTATUS(status) : -1;
    return out;
}

class XSelections : public dtest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(XvfbServer::Installed("xclip")) << "xclip is missing (tools/deps.sh installs it)";
        requestor = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
        XSync(x, False);
    }
    Atom A(const char* name) { return XInternAtom(x, name, False); }

    // Text of the program's own on its clipboard; true once the server
    // knows the program as the owner.
    bool Copy(const std::wstring& text) {
        if (!OpenClipboard(window)) return false;
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, TavAllocClipboardText(text.c_str(), (int)text.size()));
        CloseClipboard();
        return PumpUntil([&] { return XGetSelectionOwner(x, A("CLIPBOARD")) != None; });
    }

    struct Answer {
        bool came = false;
        Atom property = None;  // None: refused
    };
    // The test's own client asks the selection for a target onto a
    // property of its window; the program answers while it waits.
    Answer Convert(Atom selection, Atom target, Atom property) {
        XConvertSelection(x, selection, target, property, requestor, CurrentTime);
        XFlush(x);
        XEvent ev;
        Answer a;
        a.came = PumpUntil([&] { return XCheckTypedWindowEvent(x, requestor, SelectionNotify, &ev) != False; });
        if (a.came) a.property = ev.xselection.property;
        return a;
    }
    // A property of the requestor: its type, format and items (bytes for
    // format 8, longs for format 32).
    struct Property {
        Atom type = None;
        int format = 0;
        std::string bytes;
        std::vector<long> items;
    };
    Property Read(Atom property) {
        Property p;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, requestor, property, 0, 1 << 20, False, AnyPropertyType, &p.type, &p.format, &count,
                               &after, &data) == Success && data) {
            if (p.format == 8) p.bytes.assign((const char*)data, count);
            if (p.format == 32) p.items.assign((long*)data, (long*)data + count);
        }
        if (data) XFree(data);
        return p;
    }

    ::Window requestor = 0;
};

TEST_F(XSelections, TargetsNameTimestampAndMultipleAndBothAreAnswered) {
    ASSERT_TRUE(Copy(L"own text"));
    // xclip lists the targets.
    const Output listed = RunXclip({"-o", "-selection", "clipboard", "-t", "TARGETS"});
    ASSERT_EQ(listed.status, 0);
    for (const char* name : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING"})
        EXPECT_NE(listed.bytes.find(std::string(name) + "\n"), std::string::npos) << name << " in " << listed.bytes;

    // The time the program took the selection: an integer, never
    // CurrentTime.
    const Answer time = Convert(A("CLIPBOARD"), A("TIMESTAMP"), A("SEL_TIME"));
    ASSERT_TRUE(time.came);
    ASSERT_EQ(time.property, A("SEL_TIME"));
    const Property stamp = Read(A("SEL_TIME"));
    EXPECT_EQ(stamp.type, XA_INTEGER);
    ASSERT_EQ(stamp.items.size(), 1u);
    EXPECT_NE(stamp.items[0], (long)CurrentTime);

    // Several targets at once: each pair's property gets its data, and a
    // target the program cannot give has its property replaced by None.
    const long pairs[] = {(long)A("UTF8_STRING"), (long)A("SEL_ONE"), (long)A("image/x-none"), (long)A("SEL_TWO"),
                          (long)XA_STRING, (long)A("SEL_THREE")};
    XChangeProperty(x, requestor, A("SEL_PAIRS"), A("ATOM_PAIR"), 32, PropModeReplace, (const unsigned char*)pairs, 6);
    const Answer multiple = Convert(A("CLIPBOARD"), A("MULTIPLE"), A("SEL_PAIRS"));
    ASSERT_TRUE(multiple.came);
    ASSERT_EQ(multiple.property, A("SEL_PAIRS"));
    const Property answered = Read(A("SEL_PAIRS"));
    EXPECT_EQ(answered.items, (std::vector<long>{pairs[0], pairs[1], pairs[2], (long)None, pairs[4], pairs[5]}));
    EXPECT_EQ(Read(A("SEL_ONE")).bytes, "own text");
    EXPECT_EQ(Read(A("SEL_THREE")).bytes, "own text");
    EXPECT_EQ(Read(A("SEL_TWO")).type, (Atom)None);

    // MULTIPLE without a property to name the pairs is refused.
    const Answer none = Convert(A("CLIPBOARD"), A("MULTIPLE"), None);
    ASSERT_TRUE(none.came);
    EXPECT_EQ(none.property, (Atom)None);
}

TEST_F(XSelections, LargeDataGoesInPieces) {
    // Megabytes: more than is put in one request. Numbered lines, so that a piece lost, repeated or out of its place shows.
    std::wstring wideRun, text;
    std::string run, utf8;
    for (int i = 0; i < 100; ++i) {
        wideRun += L"line \u0416\u20AC ";
        run += "line \xD0\x96\xE2\x82\xAC ";
    }
    for (int i = 0; utf8.size() < (3u << 20); ++i) {
        text += wideRun + std::to_wstring(i) + L"\n";
        utf8 += run + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(Copy(text));
    const Output pasted = RunXclip({"-o", "-selection", "clipboard"});
    EXPECT_EQ(pasted.status, 0);
    EXPECT_EQ(pasted.bytes.size(), utf8.size());
    EXPECT_TRUE(pasted.bytes == utf8);

    // The small client sees the pieces announced: INCR with a lower bound of
    // the size.
    const Answer big = Convert(A("CLIPBOARD"), A("UTF8_STRING"), A("SEL_BIG"));
    ASSERT_TRUE(big.came);
    ASSERT_EQ(big.property, A("SEL_BIG"));
    const Property announced = Read(A("SEL_BIG"));
    EXPECT_EQ(announced.type, A("INCR"));
    ASSERT_EQ(announced.items.size(), 1u);
    EXPECT_GT(announced.items[0], 0);
    EXPECT_LE(announced.items[0], (long)utf8.size());
    // Not taken: the program gives up on it and stays answering.
    XDeleteProperty(x, requestor, A("SEL_BIG"));
    XSync(x, False);
    ASSERT_TRUE(Copy(L"small again"));
    EXPECT_EQ(RunXclip({"-o", "-selection", "clipboard"}).bytes, "small again");
}

TEST_F(XSelections, TextSelectedInAnEditIsThePrimarySelection) {
    ASSERT_TRUE(TavRegisterControlClasses());
    HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 120);
    HWND edit = CreateWindowExW(0, WC_EDITW, L"first second", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, frame, nullptr,
                                nullptr, nullptr);
    HWND secret = CreateWindowExW(0, WC_EDITW, L"password", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 10, 40, 200, 24,
                                  frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame && edit && secret);
    SetActiveWindow(frame);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 6, 12);
    ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(x, XA_PRIMARY) != None; }));
    Output got = RunXclip({"-o", "-selection", "primary"});
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.bytes, "second");
    const Answer time = Convert(XA_PRIMARY, A("TIMESTAMP"), A("SEL_TIME"));
    ASSERT_TRUE(time.came);
    EXPECT_EQ(Read(A("SEL_TIME")).type, XA_INTEGER);

    // A password is never offered.
    SetFocus(secret);
    SendMessageW(secret, EM_SETSEL, 0, -1);
    dtest::Pump();
    EXPECT_EQ(RunXclip({"-o", "-selection", "primary"}).bytes, "second");

    // Another program takes it; a new selection takes it back.
    ASSERT_EQ(RunXclip({"-i", "-selection", "primary"}, "theirs").status, 0);
    EXPECT_EQ(RunXclip({"-o", "-selection", "primary"}).bytes, "theirs");
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 5);
    dtest::Pump();
    EXPECT_EQ(RunXclip({"-o", "-selection", "primary"}).bytes, "first");
}

}  // namespace seltest

namespace seltest {

// Once the selected text is gone (the selection emptied, typed over, or its
// edit destroyed with its window), the program no longer serves it: it
// gives the PRIMARY selection up.
TEST_F(XSelections, PrimaryIsGivenUpWhenTheSelectedTextGoes) {
    ASSERT_TRUE(TavRegisterControlClasses());
    constexpr int kGenerous = 60;  // seconds; a loaded machine is slow, never this slow
    const struct {
        const char* name;
        void (*takeAway)(HWND frame, HWND edit);
    } cases[] = {
        {"selection emptied", [](HWND, HWND edit) { SendMessageW(edit, EM_SETSEL, 3, 3); }},
        {"selection typed over", [](HWND, HWND edit) { SendMessageW(edit, EM_REPLACESEL, TRUE, (LPARAM)L"x"); }},
        {"window closed", [](HWND frame, HWND) { DestroyWindow(frame); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 120);
        HWND edit = CreateWindowExW(0, WC_EDITW, L"first second", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, frame,
                                    nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame && edit);
        SetActiveWindow(frame);
        SetFocus(edit);
        SendMessageW(edit, EM_SETSEL, 6, 12);
        ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(x, XA_PRIMARY) != None; }, kGenerous));
        ASSERT_EQ(RunXclip({"-o", "-selection", "primary"}).bytes, "second");

        c.takeAway(frame, edit);
        EXPECT_TRUE(PumpUntil([&] { return XGetSelectionOwner(x, XA_PRIMARY) == None; }, kGenerous));
        EXPECT_EQ(RunXclip({"-o", "-selection", "primary"}).bytes, "");
        if (IsWindow(frame)) DestroyWindow(frame);
    }
}

}  // namespace seltest
