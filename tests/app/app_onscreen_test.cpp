// The wizard on a virtual X server of the test's own: a person's clicks and
// keys through X (xdotool) select a damaged file and one of 2 GB with a
// Chinese, Korean and Japanese name, choose the target folder, repair,
// dismiss the completion message, rest the mouse on the big file's long
// error, copy it and close the program; the repaired file is checked, and
// the screen with the files listed, with the Help menu expanded, at the end
// of the run and with the error's tooltip is saved as
// wizard_onscreen_files.png, wizard_onscreen_menu.png, wizard_onscreen.png
// and wizard_onscreen_tooltip.png beside this test program for a person to
// look at. The menus are driven through the menu bar: a look by keys, Help
// expanded by the mouse.
#include "bench/pdf/PdfGenerator.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include "tests/app/OnScreenSupport.h"

#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs a command line under sh; its standard output, trailing line feeds cut.
std::string OnScreenOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool OnScreenRun(const std::string& command) { return std::system(command.c_str()) == 0; }

// Waits for a window of that exact name; its id or "".
std::string WaitForWindow(const std::string& name) {
    return OnScreenOutput(apptest::PatientTimeout() + "xdotool search --sync --onlyvisible --name '^" + name +
                          "$' 2>/dev/null | head -1");
}

// Polls a condition; whether it came true. A loaded machine answers late,
// so each step waits for what it needs to see.
template <typename Condition>
bool WaitUntil(Condition condition) {
    return apptest::WaitPatiently(condition);
}

// The top-level window holding the keyboard focus; None when it is the root.
Window FocusedTopLevel(Display* x) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    const Window root = DefaultRootWindow(x);
    while (focus != None && focus != PointerRoot && focus != root) {
        Window parent = None, rootOut = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, focus, &rootOut, &parent, &children, &count))
            return None;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return focus;
        focus = parent;
    }
    return None;
}

// Waits until the window (an id from WaitForWindow) has the keyboard focus:
// the program gives it once the window is shown, keys sent before then go
// elsewhere.
bool WaitForFocus(Display* x, const std::string& id) {
    const Window want = (Window)strtoul(id.c_str(), nullptr, 10);
    return WaitUntil([&] { return FocusedTopLevel(x) == want; });
}

// A window of the program may go between two questions about it (a menu
// closing): its error ends only that question, not the test.
int IgnoreGoneWindows(Display*, XErrorEvent* e) {
    if (e->error_code != BadWindow)
        std::fprintf(stderr, "X error %d (request %d)\n", e->error_code, e->request_code);
    return 0;
}

// The shown top-level windows (menus and tooltips among them).
int ShownTopLevels(Display* x) {
    static const auto installed = XSetErrorHandler(IgnoreGoneWindows);
    (void)installed;
    Window rootOut = None, parent = None, *children = nullptr;
    unsigned count = 0;
    int shown = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &rootOut, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attrs{};
            if (XGetWindowAttributes(x, children[i], &attrs) && attrs.map_state == IsViewable)
                ++shown;
        }
        if (children != nullptr)
            XFree(children);
    }
    return shown;
}

bool WaitForShown(Display* x, int count) {
    return WaitUntil([&] { return ShownTopLevels(x) == count; });
}

bool WindowGone(const std::string& name) {
    return WaitUntil(
        [&] { return OnScreenOutput("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null").empty(); });
}

// The position and size of a window: x, y, width, height.
std::vector<int> WindowBox(const std::string& id) {
    std::vector<int> box;
    const std::string text = OnScreenOutput("xdotool getwindowgeometry --shell " + id);
    for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
        const size_t at = text.find(key);
        box.push_back(at == std::string::npos ? -1 : atoi(text.c_str() + at + strlen(key)));
    }
    return box;
}

void Click(int x, int y) {
    OnScreenRun("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Keys(const std::string& keys) {
    OnScreenRun("xdotool key --delay 30 " + keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void Type(const std::string& text) {
    OnScreenRun("xdotool type --delay 20 '" + text + "'");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

bool Installed(const char* program) { return XvfbServer::Installed(program); }

// Ends the program when a check stops the test early.
// For a failure's message: whether the process runs, sleeps or is gone.
std::string ProcessState(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return "ended, status " + std::to_string(status);
    std::string stat = apptest::ReadHostFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? "unknown" : "state " + stat.substr(close + 2, 1);
}

// xdotool and the program find the server through DISPLAY while it lives.
}  // namespace

TEST(WizardOnScreen, RepairsAFileDrivenThroughX) {
    if (!onscreen::XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    onscreen::Screen screen;
    ASSERT_TRUE(screen.Start());
    Display* x = screen.X();

    apptest::ScratchDir dir("onscreen");
    dir.MakeFolder("in");
    dir.MakeFolder("out");
    dir.MakeFolder("tmp");
    PdfGen::Options options;
    options.pages = 3;
    ASSERT_TRUE(PdfGen::WriteFile(dir.Host("in/damaged.pdf"), PdfGen::BlankXref(PdfGen::Generate(options))));
    // 2 GB and more (sparse): the engine refuses it with a long error.
    const std::string bigName = dir.Host("in/\xE6\x96\x87\xE4\xBB\xB6-\xED\x95\x9C\xEA\xB8\x80-"
                                         "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.pdf");
    const off_t bigSize = (off_t)2 * 1024 * 1024 * 1024 + 100;
    ASSERT_TRUE(onscreen::MakeSparseFile(bigName, bigSize));

    // The program, its home the folder of the damaged file (where the file
    // selection opens), with a registry, a runtime folder and a temporary
    // folder of the test's own.
    apptest::ChildProcess child;
    const pid_t wizard = child.pid = onscreen::StartWizardProgram(dir, true, true);
    ASSERT_GT(wizard, 0);

    // The file selection opens by itself; both files chosen in its list
    // (a click on the first, Shift+End) and confirmed.
    const std::string selection = WaitForWindow("Select file\\(s\\) to repair");
    ASSERT_NE(selection, "");
    ASSERT_TRUE(WaitForFocus(x, selection));
    const std::vector<int> sel = WindowBox(selection);
    Click(sel[0] + 40, sel[1] + 67);
    Keys("shift+End");
    Keys("Return");
    ASSERT_TRUE(WindowGone("Select file\\(s\\) to repair"));

    // Repair with its key, as the menu's label says, in the wizard's window.
    const std::string frame = WaitForWindow("Taviro for PDF Repair - Ver 15.01");
    ASSERT_NE(frame, "");
    const std::vector<int> box = WindowBox(frame);
    ASSERT_EQ(box.size(), 4u);
    ASSERT_TRUE(WaitForFocus(x, frame));
    const std::string filesShot = std::string(taviro_test::kBinaryDir) + "/tests/app/wizard_onscreen_files.png";
    EXPECT_TRUE(OnScreenRun(std::string("'") + taviro_test::kXshot + "' '" + filesShot + "'"));
    EXPECT_GE(box[2], 1280);  // maximized: the frame's edges lie off the screen

    // The menus through the menu bar: Office 2003 chosen by keys (View,
    // Application Look, 3), then Help opened and expanded by the mouse (its
    // title, then the show-all item under About), looked at in
    // wizard_onscreen_menu.png.
    // Each menu is a window of its own: the next key or click waits for it.
    const int shownBefore = ShownTopLevels(x);
    Keys("alt+v");
    EXPECT_TRUE(WaitForShown(x, shownBefore + 1));
    Keys("a");
    EXPECT_TRUE(WaitForShown(x, shownBefore + 2));
    Keys("3");
    EXPECT_TRUE(WaitForShown(x, shownBefore));
    Click(box[0] + 105, box[1] + 37);
    EXPECT_TRUE(WaitForShown(x, shownBefore + 1));
    Click(box[0] + 190, box[1] + 80);
    const std::string menuShot = std::string(taviro_test::kBinaryDir) + "/tests/app/wizard_onscreen_menu.png";
    EXPECT_TRUE(OnScreenRun(std::string("'") + taviro_test::kXshot + "' '" + menuShot + "'"));
    Keys("Escape");
    Keys("Escape");
    EXPECT_TRUE(WaitForShown(x, shownBefore));
    Click(box[0] + box[2] / 2, box[1] + box[3] / 2);
    Keys("ctrl+r");

    // The target folder typed into the folder browser's edit box.
    const std::string browser = WaitForWindow("Browse For Folder");
    ASSERT_NE(browser, "");
    ASSERT_TRUE(WaitForFocus(x, browser));
    const std::vector<int> b = WindowBox(browser);
    Click(b[0] + 200, b[1] + 257);
    Keys("End shift+Home");
    const CString target = dir.Win("out");
    Type((LPCSTR)CStringA(target));
    Keys("Return");

    // The completion message ends the run. The page rasteriser reads all of
    // the large file first (half a minute on a quiet machine).
    const std::string done = WaitForWindow("Taviro for PDF Repair");
    ASSERT_NE(done, "");
    ASSERT_TRUE(WaitForFocus(x, done));
    const std::string shot = std::string(taviro_test::kBinaryDir) + "/tests/app/wizard_onscreen.png";
    EXPECT_TRUE(OnScreenRun(std::string("'") + taviro_test::kXshot + "' '" + shot + "'"));
    Keys("Return");
    ASSERT_TRUE(WindowGone("Taviro for PDF Repair"));

    // The mouse on the second row's status, cut in its cell: the tooltip
    // shows the whole error.
    const int shownBeforeTip = ShownTopLevels(x);
    OnScreenRun("xdotool mousemove " + std::to_string(box[0] + 340) + " " + std::to_string(box[1] + 229));
    OnScreenRun("xdotool mousemove " + std::to_string(box[0] + 344) + " " + std::to_string(box[1] + 231));
    EXPECT_TRUE(WaitForShown(x, shownBeforeTip + 1));
    const std::string tipShot = std::string(taviro_test::kBinaryDir) + "/tests/app/wizard_onscreen_tooltip.png";
    EXPECT_TRUE(OnScreenRun(std::string("'") + taviro_test::kXshot + "' '" + tipShot + "'"));
    // A click selects the cell, Ctrl+C copies the error for other programs.
    // The tip lies over the cell: the mouse leaves it first, and the click
    // comes once the tip has gone.
    OnScreenRun("xdotool mousemove " + std::to_string(box[0] + 600) + " " + std::to_string(box[1] + 500));
    EXPECT_TRUE(WaitForShown(x, shownBeforeTip));
    Click(box[0] + 344, box[1] + 231);
    Keys("ctrl+c");
    if (Installed("xclip")) {
        const std::string copied = "Unable to repair source file : File of 2 GB or more";
        std::string clipboard;
        WaitUntil([&] {
            clipboard = OnScreenOutput("timeout 5 xclip -o -selection clipboard 2>/dev/null");
            return clipboard == copied;
        });
        EXPECT_EQ(clipboard, copied);
    }

    // Finish, where Repair was, and Yes to the question.
    Click(box[0] + box[2] - 61, box[1] + box[3] - 45);
    const std::string question = WaitForWindow("Taviro for PDF Repair");
    ASSERT_NE(question, "");
    ASSERT_TRUE(WaitForFocus(x, question));
    Keys("Return");
    int status = -1;
    pid_t ended = 0;
    WaitUntil([&] { return (ended = waitpid(wizard, &status, WNOHANG)) != 0; });
    ASSERT_EQ(ended, wizard) << "the wizard did not end";
    child.pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The big file is as it was, and nothing was written for it.
    struct stat bigStat {};
    ASSERT_EQ(stat(bigName.c_str(), &bigStat), 0);
    EXPECT_EQ(bigStat.st_size, bigSize);
    EXPECT_EQ(OnScreenOutput("ls '" + dir.Host("out") + "'"), "DAMAGED.PDF");

    const std::string repaired = dir.Host("out/DAMAGED.PDF/damaged.pdf");
    struct stat st {};
    ASSERT_EQ(stat(repaired.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    if (Installed("qpdf")) {
        EXPECT_TRUE(OnScreenRun("qpdf --check '" + repaired + "' >/dev/null 2>&1"));
    }
    if (Installed("pdfinfo")) {
        EXPECT_EQ(OnScreenOutput("pdfinfo '" + repaired + "' 2>/dev/null | grep '^Pages:' | tr -s ' '"), "Pages: 3");
    }
}

namespace {

// What the screen shows at a point, as 0xRRGGBB; -1 when it cannot be read.
long ScreenPixel(Display* x, int px, int py) {
    // Off the screen the server answers with an error, which ends the test.
    if (px < 0 || py < 0 || px >= DisplayWidth(x, DefaultScreen(x)) || py >= DisplayHeight(x, DefaultScreen(x)))
        return -1;
    XImage* image = XGetImage(x, DefaultRootWindow(x), px, py, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return -1;
    const long pixel = (long)(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
}

}  // namespace

// In every look the maximized wizard, sized to 1000 x 700 from outside and
// back to its first size, is laid out and painted at that size again: the
// corner the smaller size had left shows the status bar, not black.
// The window's box once two reads 300 ms apart agree, or once it is the box
// hoped for: a loaded machine may lag behind.
std::vector<int> SettledBox(const std::string& window, const std::vector<int>& hoped = {}) {
    std::vector<int> box = WindowBox(window);
    if (!hoped.empty()) {
        WaitUntil([&] { return (box = WindowBox(window)) == hoped; });
        return box;
    }
    for (int i = 0; i < 16; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<int> again = WindowBox(window);
        if (again == box) break;
        box = std::move(again);
    }
    return box;
}

TEST(WizardOnScreen, ASizeGivenBackIsFollowedInEveryLook) {
    if (!onscreen::XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    onscreen::Screen screen;
    ASSERT_TRUE(screen.Start());
    Display* x = screen.X();
    apptest::ScratchDir dir("onscreen-sizes");
    apptest::ChildProcess child;
    child.pid = onscreen::StartWizardProgram(dir, false);
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(WaitForWindow("Select file\\(s\\) to repair"), "");
    Keys("Escape");
    const std::string frame = WaitForWindow("Taviro for PDF Repair - Ver 15.01");
    ASSERT_NE(frame, "");
    const struct {
        const char* name;
        const char* keys;
    } looks[] = {{"2000", "2"},        {"Office XP", "x"},     {"Windows XP", "w"},
                 {"2003", "3"},        {"VS 2005", "5"},       {"2007 blue", "7 b"},
                 {"2007 black", "7 l"}, {"2007 silver", "7 s"}, {"2007 aqua", "7 a"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        const int shown = ShownTopLevels(x);
        Keys("alt+v");
        Keys("a");
        Keys(look.keys);
        // A new look may place the frame again, when the program takes the
        // command the menu left. The View menu opened after that comes from
        // input behind the command: once it shows, the server has the
        // frame where the look put it.
        ASSERT_TRUE(WaitForShown(x, shown));
        Keys("alt+v");
        ASSERT_TRUE(WaitForShown(x, shown + 1));
        Keys("Escape");
        Keys("Escape");
        ASSERT_TRUE(WaitForShown(x, shown));
        const std::vector<int> first = SettledBox(frame);
        ASSERT_EQ(first.size(), 4u);
        OnScreenRun("xdotool windowsize " + frame + " 1000 700");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        OnScreenRun("xdotool windowsize " + frame + " " + std::to_string(first[2]) + " " + std::to_string(first[3]));
        EXPECT_EQ(SettledBox(frame, first), first);
        // Inside the frame, left of its bottom-right corner, in the status
        // bar: outside what 1000 x 700 covered.
        const int px = first[0] + first[2] - 40, py = first[1] + first[3] - 12;
        // The repaint may come a little after the size on a loaded machine.
        long pixel = 0;
        WaitUntil([&] { return (pixel = ScreenPixel(x, px, py)) != 0L; });
        EXPECT_NE(pixel, 0L) << "black at " << px << "," << py << "; inside 1000 x 700: "
                             << ScreenPixel(x, first[0] + 500, first[1] + 300) << "; the wizard "
                             << ProcessState(child.pid);
        EXPECT_NE(pixel, -1L);
    }
}

// Chooses in the file dialog (after the first file is clicked, keys: "" for
// that file, "shift+End" for every one) and waits for the frame to take the
// focus; its id, "" when a step failed.
std::string OnScreenChooseFiles(Display* x, const std::string& keys) {
    const std::string selection = WaitForWindow("Select file\\(s\\) to repair");
    if (selection.empty() || !WaitForFocus(x, selection)) return "";
    const std::vector<int> sel = WindowBox(selection);
    Click(sel[0] + 40, sel[1] + 67);
    if (!keys.empty()) Keys(keys);
    Keys("Return");
    if (!WindowGone("Select file\\(s\\) to repair")) return "";
    const std::string frame = WaitForWindow("Taviro for PDF Repair - Ver 15.01");
    return !frame.empty() && WaitForFocus(x, frame) ? frame : "";
}

// Repair (Ctrl+R): the folder typed into Browse For Folder and Return; the
// browser's id, "" when it did not come.
std::string OnScreenRepairInto(Display* x, const CString& folder) {
    Keys("ctrl+r");
    const std::string browser = WaitForWindow("Browse For Folder");
    if (browser.empty() || !WaitForFocus(x, browser)) return "";
    const std::vector<int> b = WindowBox(browser);
    Click(b[0] + 200, b[1] + 257);
    Keys("End shift+Home");
    Type((LPCSTR)CStringA(folder));
    Keys("Return");
    return browser;
}

// A folder typed into the folder browser that does not exist yet: the
// wizard asks whether to make it (its start folder kept: the browser opens
// at the file's folder), makes it on Yes and repairs into it.
TEST(WizardOnScreen, ATypedNewTargetFolderIsOfferedAndMade) {
    if (!onscreen::XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    onscreen::Screen screen;
    ASSERT_TRUE(screen.Start());
    Display* x = screen.X();
    apptest::ScratchDir dir("onscreen-new-folder");
    dir.MakeFolder("in");
    dir.MakeFolder("out");
    PdfGen::Options options;
    options.pages = 2;
    ASSERT_TRUE(PdfGen::WriteFile(dir.Host("in/damaged.pdf"), PdfGen::BlankXref(PdfGen::Generate(options))));
    apptest::ChildProcess child;
    child.pid = onscreen::StartWizardProgram(dir, true);
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(OnScreenChooseFiles(x, ""), "");
    const std::string browser = OnScreenRepairInto(x, dir.Win("out") + L"\\new\\deeper");
    ASSERT_NE(browser, "");
    // The question, a window of its own above the browser; or the browser
    // gone without a word.
    std::string question;
    WaitUntil([&] {
        const std::string all = OnScreenOutput("xdotool search --onlyvisible --name '^Browse For Folder$' 2>/dev/null");
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            if (all.substr(at, end - at) != browser) question = all.substr(at, end - at);
            at = end + 1;
        }
        return !question.empty() || all.empty();
    });
    ASSERT_NE(question, "") << "the browser closed without a word";
    ASSERT_TRUE(WaitForFocus(x, question));
    Keys("Return");
    const std::string done = WaitForWindow("Taviro for PDF Repair");
    ASSERT_NE(done, "");
    ASSERT_TRUE(WaitForFocus(x, done));
    Keys("Return");
    struct stat st {};
    EXPECT_EQ(stat(dir.Host("out/new/deeper/DAMAGED.PDF/damaged.pdf").c_str(), &st), 0);
}

// The whole text of a cut cell shows in a tip while the mouse rests on it;
// Back to the file list takes the tip away with the grid.
TEST(WizardOnScreen, ACutCellsTipGoesWithTheGridOnBack) {
    if (!onscreen::XToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    onscreen::Screen screen;
    ASSERT_TRUE(screen.Start());
    Display* x = screen.X();
    apptest::ScratchDir dir("onscreen-tip-back");
    dir.MakeFolder("in");
    dir.MakeFolder("out");
    PdfGen::Options options;
    options.pages = 2;
    ASSERT_TRUE(PdfGen::WriteFile(dir.Host("in/a.pdf"), PdfGen::BlankXref(PdfGen::Generate(options))));
    // 2 GB and more (sparse): the engine refuses it with a long error.
    ASSERT_TRUE(onscreen::MakeSparseFile(dir.Host("in/b-of-2-gb.pdf"), (off_t)2 * 1024 * 1024 * 1024 + 100));
    apptest::ChildProcess child;
    child.pid = onscreen::StartWizardProgram(dir, true);
    ASSERT_GT(child.pid, 0);
    const std::string frame = OnScreenChooseFiles(x, "shift+End");
    ASSERT_NE(frame, "");
    const std::vector<int> box = WindowBox(frame);
    ASSERT_NE(OnScreenRepairInto(x, dir.Win("out")), "");
    const std::string done = WaitForWindow("Taviro for PDF Repair");
    ASSERT_NE(done, "");
    ASSERT_TRUE(WaitForFocus(x, done));
    Keys("Return");
    ASSERT_TRUE(WindowGone("Taviro for PDF Repair"));
    const int shownBeforeTip = ShownTopLevels(x);
    OnScreenRun("xdotool mousemove " + std::to_string(box[0] + 340) + " " + std::to_string(box[1] + 229));
    OnScreenRun("xdotool mousemove " + std::to_string(box[0] + 344) + " " + std::to_string(box[1] + 231));
    ASSERT_TRUE(WaitForShown(x, shownBeforeTip + 1));
    Keys("alt+b");
    EXPECT_TRUE(WaitForShown(x, shownBeforeTip)) << "the tip stays over the file list";
}
