// File open and save dialogs: answered through the responder, and driven
// for real over a folder of test files.
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "core/fs.h"
#include "tests/platform/controls/stddlg_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

// Checks the file dialog calls against a scratch folder that is made before a test and removed
// after it. A dialog test fills a structure with Ofn and sets a callback: script.answer replies in
// place of a dialog, while script.drive operates a real one through its controls. The callback has
// to be in place before the call, which runs it and then returns the user's choice. The test then
// reads the result from the shared buffer and, where the script answered, the recorded requests in
// script.asked. A last test covers the title function, which needs neither folder nor window.
class FileDlgTest : public sdtest::StdDialogTest {
protected:
    void SetUp() override {
        sdtest::StdDialogTest::SetUp();
        host = sdtest::MakeScratchDir("filedlg");
        // An empty host would turn the paths below into names directly under the root, so setup
        // stops here.
        ASSERT_FALSE(host.empty());
        // The two PDF names differ in case on purpose: the filter *.PDF has to match both, and
        // sorting without regard to case puts a.pdf before B.PDF.
        for (const char* f : {"a.pdf", "B.PDF", "notes.txt"}) std::ofstream(host + "/" + f) << "x";
        ASSERT_EQ(mkdir((host + "/sub").c_str(), 0755), 0);
        std::ofstream(host + "/sub/c.pdf") << "x";
        dir = TavPathFromPosix(host);
        owner = Top(50, 50, 600, 500);
    }
    void TearDown() override {
        sdtest::StdDialogTest::TearDown();
        ASSERT_TRUE(sdtest::RemoveScratchDir(host));
    }
    // A structure as the wizard fills it.
    OPENFILENAMEW Ofn(DWORD flags, DWORD size = 4096) {
        // All structures made here share one buffer, so a second call wipes the earlier result and
        // may move its memory. Check the first structure's lpstrFile before calling again. Filling
        // with zeros also leaves the initial file name empty.
        buffer.assign(size, L'\0');
        OPENFILENAMEW o{};
        o.lStructSize = sizeof o;
        o.hwndOwner = owner;
        // Pairs of label and pattern, each ended by a NUL, with an empty string closing the list.
        // nFilterIndex counts the pairs from 1, so 1 is the PDF filter and 2 is all files.
        o.lpstrFilter = L"PDF File(*.PDF)\0*.PDF\0All Files\0*.*\0\0";
        o.nFilterIndex = 1;
        o.lpstrFile = buffer.data();
        o.nMaxFile = size;
        // Only a pointer is stored, so dir must stay unchanged until the dialog call has returned.
        o.lpstrInitialDir = dir.c_str();
        o.Flags = flags;
        return o;
    }
    // Splits a run of NUL-terminated strings that ends with an empty one. Adding 1 to the length
    // steps over each terminator: after "a.pdf" the pointer moves 6 characters. A buffer that
    // starts with NUL gives an empty vector.
    static std::vector<std::wstring> Strings(const wchar_t* p) {
        std::vector<std::wstring> out;
        while (*p) {
            out.emplace_back(p);
            p += out.back().size() + 1;
        }
        return out;
    }
    static std::vector<std::wstring> ListItems(HWND dlg) {
        HWND list = GetDlgItem(dlg, lst1);
        std::vector<std::wstring> out;
        LRESULT n = SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
            // The length excludes the terminator; LB_GETTEXT writes that into the string's own
            // closing slot.
            std::wstring s((size_t)SendMessageW(list, LB_GETTEXTLEN, (WPARAM)i, 0), L'\0');
            s.resize((size_t)SendMessageW(list, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data()));
            out.push_back(s);
        }
        return out;
    }

    std::string host;
    std::wstring dir;  // Windows form, no trailing separator
    std::vector<wchar_t> buffer;
};

TEST_F(FileDlgTest, DescribesItselfAndWritesTheAnswer) {
    OPENFILENAMEW o = Ofn(OFN_HIDEREADONLY | OFN_EXPLORER);
    wcscpy(o.lpstrFile, L"start.pdf");
    o.lpstrDefExt = L"pdf";
    script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        // The call has to complete this in two ways: the initial folder goes in front and
        // lpstrDefExt is appended, so "a" comes back as dir\a.pdf.
        a->files = {L"a"};  // relative, without extension
        a->filterIndex = 2;
        return true;
    };
    ASSERT_TRUE(GetOpenFileNameW(&o));
    ASSERT_EQ(script.asked.size(), 1u);
    const TAVSTDDIALOG& rq = script.asked[0];
    EXPECT_EQ(rq.kind, TAVSD_FILEOPEN);
    EXPECT_EQ(rq.caption, L"Open");
    // The request carries a closing separator although the structure's folder was given without
    // one.
    EXPECT_EQ(rq.initialDir, dir + L"\\");
    EXPECT_EQ(rq.fileName, L"start.pdf");
    EXPECT_EQ(rq.defExt, L"pdf");
    EXPECT_EQ(rq.filterIndex, 1);
    ASSERT_EQ(rq.filters.size(), 2u);
    EXPECT_EQ(rq.filters[0].first, L"PDF File(*.PDF)");
    EXPECT_EQ(rq.filters[0].second, L"*.PDF");
    EXPECT_EQ(rq.filters[1].second, L"*.*");

    std::wstring expect = dir + L"\\a.pdf";
    EXPECT_EQ(std::wstring(o.lpstrFile), expect);
    // The offset is the index of the name in the full path: the folder's length plus one for the
    // separator. The extension's offset points past the dot.
    EXPECT_EQ(o.nFileOffset, dir.size() + 1);
    EXPECT_EQ(std::wstring(o.lpstrFile + o.nFileExtension), L"pdf");
    EXPECT_EQ(o.nFilterIndex, 2u);

    // A save dialog's title; a cancel leaves the error at 0.
    OPENFILENAMEW s = Ofn(0);
    s.lpstrTitle = nullptr;
    script.answer = [](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDCANCEL;
        return true;
    };
    EXPECT_FALSE(GetSaveFileNameW(&s));
    // FALSE alone could also mean a failure; error 0 is what marks a cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(script.asked.back().caption, L"Save As");
    EXPECT_EQ(script.asked.back().kind, TAVSD_FILESAVE);
}

TEST_F(FileDlgTest, MultipleSelectionBufferAndTooSmallABuffer) {
    const DWORD flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        // One full path and one bare name: both must come back as bare names behind a single
        // folder entry.
        a->files = {dir + L"\\a.pdf", L"B.PDF"};
        return true;
    };
    OPENFILENAMEW o = Ofn(flags, 1000000);
    ASSERT_TRUE(GetOpenFileNameW(&o));
    EXPECT_EQ(Strings(o.lpstrFile), (std::vector<std::wstring>{dir, L"a.pdf", L"B.PDF"}));
    // The same value as for a single path, but here the character skipped is the NUL that ends the
    // folder string.
    EXPECT_EQ(o.nFileOffset, dir.size() + 1);

    // One file of a multiple selection: its full path alone.
    script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->files = {L"notes.txt"};
        return true;
    };
    o = Ofn(flags);
    ASSERT_TRUE(GetOpenFileNameW(&o));
    EXPECT_EQ(Strings(o.lpstrFile), (std::vector<std::wstring>{dir + L"\\notes.txt"}));

    // Too small: FALSE, the error and the size needed in the first character.
    script.answer = [&](const TAVSTDDIALOG&, TAVSTDANSWER* a) {
        a->result = IDOK;
        a->files = {L"a.pdf", L"B.PDF"};
        return true;
    };
    o = Ofn(flags, 8);
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_BUFFERTOOSMALL);
    // The size counts characters with their terminators: the folder plus 1, "a.pdf" and "B.PDF" at
    // 6 each, and 1 for the empty string at the end. A folder of 20 characters needs 34.
    EXPECT_EQ((size_t)o.lpstrFile[0], dir.size() + 1 + 6 + 6 + 1);
    // Several files without multiple selection are refused.
    o = Ofn(OFN_EXPLORER);
    // The responder still answers with the two files set above; only the missing
    // OFN_ALLOWMULTISELECT makes the difference.
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)FNERR_INVALIDFILENAME);
}

TEST_F(FileDlgTest, ChecksAskThroughTheMessageBox) {
    struct Case {
        const char* name;
        bool save;
        DWORD flags;
        const wchar_t* file;
        int boxAnswer;           // 0: no box expected
        const wchar_t* boxText;  // part of the box text
        BOOL result;
    };
    // Each row names one file and the box it should raise. A refused name ends the call with FALSE
    // here, and so does IDOK on an error box, which merely acknowledges the message.
    const Case cases[] = {
        {"open, must exist, missing", false, OFN_FILEMUSTEXIST, L"missing.pdf", IDOK, L"File not found", FALSE},
        {"open, must exist, present", false, OFN_FILEMUSTEXIST, L"a.pdf", 0, nullptr, TRUE},
        {"open, path must exist", false, OFN_PATHMUSTEXIST, L"nowhere\\x.pdf", IDOK, L"Path does not exist", FALSE},
        {"open, create prompt, yes", false, OFN_CREATEPROMPT, L"new.pdf", IDYES, L"Do you want to create it?", TRUE},
        {"open, create prompt, no", false, OFN_CREATEPROMPT, L"new.pdf", IDNO, L"Do you want to create it?", FALSE},
        {"save over, yes", true, OFN_OVERWRITEPROMPT, L"a.pdf", IDYES, L"already exists", TRUE},
        {"save over, no", true, OFN_OVERWRITEPROMPT, L"a.pdf", IDNO, L"already exists", FALSE},
        {"save new, no prompt", true, OFN_OVERWRITEPROMPT, L"fresh.pdf", 0, nullptr, TRUE},
        {"open ignores the overwrite prompt", false, OFN_OVERWRITEPROMPT, L"a.pdf", 0, nullptr, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the rows, so the list is emptied to count only this row's boxes.
        script.asked.clear();
        script.answer = [&](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
            // Message boxes pass through the same responder as the file dialog, so the kind
            // decides which of the two is being answered.
            if (rq.kind == TAVSD_MESSAGEBOX) {
                a->result = c.boxAnswer;
                return true;
            }
            a->result = IDOK;
            a->files = {c.file};
            return true;
        };
        OPENFILENAMEW o = Ofn(c.flags | OFN_EXPLORER);
        EXPECT_EQ(c.save ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o), c.result);
        size_t boxes = 0;
        for (auto& rq : script.asked)
            if (rq.kind == TAVSD_MESSAGEBOX) {
                ++boxes;
                EXPECT_NE(rq.text.find(c.boxText), std::wstring::npos);
                EXPECT_EQ(rq.hwndOwner, owner);
            }
        EXPECT_EQ(boxes, c.boxAnswer ? 1u : 0u);
    }
}

TEST_F(FileDlgTest, RealDialogListsByFilterAndTakesATypedName) {
    std::vector<std::wstring> pdfs, all;
    // With no script.answer set, the call opens a real dialog and hands its window to this
    // function.
    script.drive = [&](HWND dlg) {
        pdfs = ListItems(dlg);
        // The other filter through the type combo.
        SendDlgItemMessageW(dlg, cmb1, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL doesn't notify the parent, so the change is reported by hand; otherwise the
        // list would keep the old filter. Entry 1 counts from 0 and comes back as nFilterIndex 2.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), (LPARAM)GetDlgItem(dlg, cmb1));
        all = ListItems(dlg);
        // The typed text is sent without naming a window, so the name field must hold the focus.
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, edt1));
        TavTypeText(L"notes.txt");
        Key(VK_RETURN);
    };
    OPENFILENAMEW o = Ofn(OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    ASSERT_TRUE(GetOpenFileNameW(&o));
    // The folder is listed in brackets ahead of the files, even though its name doesn't match the
    // filter.
    EXPECT_EQ(pdfs, (std::vector<std::wstring>{L"[sub]", L"a.pdf", L"B.PDF"}));
    EXPECT_EQ(all, (std::vector<std::wstring>{L"[sub]", L"a.pdf", L"B.PDF", L"notes.txt"}));
    EXPECT_EQ(std::wstring(o.lpstrFile), dir + L"\\notes.txt");
    EXPECT_EQ(o.nFilterIndex, 2u);
    // A modal dialog disables its owner while open, so it has to be enabled again on return.
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The owner has the keyboard again.
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(FileDlgTest, RealDialogNavigatesAndSelectsSeveralFiles) {
    std::vector<std::wstring> inSub;
    script.drive = [&](HWND dlg) {
        // A folder name goes into the folder; Up comes back.
        TavTypeText(L"sub");
        Key(VK_RETURN);
        // The typed keys must be handled before the list is read, or it would still show the
        // parent folder.
        PumpDialog(dlg);
        inSub = ListItems(dlg);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(TAV_ID_FOLDERUP, BN_CLICKED), 0);
        // Both PDF files chosen in the list, then Open.
        HWND list = GetDlgItem(dlg, lst1);
        // Row 0 is [sub], so the PDF files are rows 1 and 2. LB_SETSEL sends no notification
        // either, hence the LBN_SELCHANGE below.
        SendMessageW(list, LB_SETSEL, TRUE, 1);
        SendMessageW(list, LB_SETSEL, TRUE, 2);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), (LPARAM)list);
        std::wstring field(64, L'\0');
        field.resize(GetDlgItemTextW(dlg, edt1, field.data(), 64));
        // Several names share the field, each in quotes with a space between.
        EXPECT_EQ(field, L"\"a.pdf\" \"B.PDF\"");
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    OPENFILENAMEW o = Ofn(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY, 1000000);
    ASSERT_TRUE(GetOpenFileNameW(&o));
    EXPECT_EQ(inSub, (std::vector<std::wstring>{L"c.pdf"}));
    EXPECT_EQ(Strings(o.lpstrFile), (std::vector<std::wstring>{dir, L"a.pdf", L"B.PDF"}));
}

// Names chosen in the list come back as the folder holds them, whatever
// they contain; a name typed over the choice is read from the field again.
TEST_F(FileDlgTest, RealDialogTakesNamesChosenInTheListAsTheyAre) {
    // Leading spaces, a quote, a line break and a byte that isn't valid UTF-8: names that may not
    // survive a trip through the quoted text of the name field.
    const std::vector<std::string> names = {"  lead.pdf", "q\"uote\".pdf", "two\nlines.pdf", "x\xff.pdf"};
    ASSERT_EQ(mkdir((host + "/odd").c_str(), 0755), 0);
    for (const auto& n : names) std::ofstream(host + "/odd/" + n) << "x";
    const std::wstring odd = dir + L"\\odd";
    // A name that came back wrong is not found: the box is recorded and the
    // dialog cancelled.
    std::vector<std::wstring> boxes;
    script.answer = [&](const TAVSTDDIALOG& rq, TAVSTDANSWER* a) {
        // Returning false leaves the file dialog itself unanswered, so the real one opens and
        // script.drive runs; only boxes are answered here.
        if (rq.kind != TAVSD_MESSAGEBOX) return false;
        boxes.push_back(rq.text);
        // Posted, not sent, so that the cancel is handled after the box has returned. Without it
        // the dialog would stay open after a refused name.
        if (!script.shown.empty()) PostMessageW(script.shown.back(), WM_COMMAND, IDCANCEL, 0);
        a->result = IDOK;
        return true;
    };
    for (bool retyped : {false, true}) {
        SCOPED_TRACE(retyped);
        script.drive = [&](HWND dlg) {
            SetDlgItemTextW(dlg, edt1, odd.c_str());
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            HWND list = GetDlgItem(dlg, lst1);
            // Index -1 selects every row, which works because this folder holds files only.
            SendMessageW(list, LB_SETSEL, TRUE, -1);
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), (LPARAM)list);
            // Replaces the choice of four names with two. The byte 0xff of the last name is
            // written as the single unit 0xdcff in its wide form.
            if (retyped) SetDlgItemTextW(dlg, edt1, L"\"  lead.pdf\" \"x\xdcff.pdf\"");
            SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
        OPENFILENAMEW o = Ofn(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, 100000);
        ASSERT_TRUE(GetOpenFileNameW(&o));
        std::vector<std::wstring> expected = {odd};
        if (retyped) {
            expected.push_back(TavWidenUtf8(names[0]));
            expected.push_back(TavWidenUtf8(names[3]));
        } else {
            for (const auto& n : names) expected.push_back(TavWidenUtf8(n));
            // The folder stays first, so sorting starts after it. Chosen names come back in list
            // order, while the retyped ones above keep the order they were typed in.
            std::sort(expected.begin() + 1, expected.end(),
                      [](const std::wstring& a, const std::wstring& b) { return TavCompareNamesNoCase(a, b) < 0; });
        }
        EXPECT_EQ(Strings(o.lpstrFile), expected);
    }
    EXPECT_TRUE(boxes.empty());
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear before weighting; values up to 10 of 255 take the straight part of the curve, as 10/255
// is about 0.039.
double Luminance(COLORREF c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}
// Contrast ratio, the same whichever colour comes first: 1 for equal colours, and 1.05 / 0.05 = 21
// for black on white.
double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chosen file shows on the selection's fill in a text that reads
// there at 4.5:1 or better.
TEST_F(FileDlgTest, RealDialogShowsTheChosenFileReadably) {
    COLORREF fill = CLR_INVALID, text = CLR_INVALID;
    script.drive = [&](HWND dlg) {
        HWND list = GetDlgItem(dlg, lst1);
        SetFocus(list);
        SendMessageW(list, LB_SETSEL, TRUE, 1);
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), (LPARAM)list);
        // The pixels are read straight from the list's surface, so any pending painting has to
        // happen first.
        UpdateWindow(dlg);
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, 1, (LPARAM)&item);
        std::map<COLORREF, int> counts;
        HDC dc = GetDC(list);
        for (int y = item.top; y < item.bottom; ++y)
            for (int x = item.left; x < item.right; ++x) ++counts[GetPixel(dc, x, y)];
        // The fill is taken to be the colour that covers the most pixels of the row. The text is
        // then the colour furthest from it in contrast, which passes over the blended shades at
        // the edges of letters.
        fill = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        // Starting from the fill gives a contrast of 1, so a row without visible text fails the
        // 4.5 check.
        text = fill;
        for (const auto& [color, n] : counts)
            if (Contrast(color, fill) > Contrast(text, fill)) text = color;
        ReleaseDC(list, dc);
        Key(VK_ESCAPE);
    };
    OPENFILENAMEW o = Ofn(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY);
    EXPECT_FALSE(GetOpenFileNameW(&o));
    // An unselected row would have the plain window colour as its fill, and its text could pass
    // the contrast check without proving anything.
    EXPECT_NE(fill, GetSysColor(COLOR_WINDOW)) << "no selection shown";
    EXPECT_GE(Contrast(text, fill), 4.5) << std::hex << text << " on " << fill;
}

TEST_F(FileDlgTest, RealDialogCancelAndBadStructures) {
    script.drive = [](HWND) { Key(VK_ESCAPE); };
    OPENFILENAMEW o = Ofn(OFN_EXPLORER);
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(o.lpstrFile[0], L'\0');

    // Smaller than any valid structure. The script would cancel a dialog that opened, leaving
    // error 0, so the specific codes here and below show that the structure itself was refused.
    o.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    o = Ofn(OFN_EXPLORER);
    o.nMaxFile = 0;
    EXPECT_FALSE(GetOpenFileNameW(&o));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_INITIALIZATION);
}

TEST(FileTitle, NamePartAndSizes) {
    wchar_t buf[16];
    EXPECT_EQ(GetFileTitleW(L"Z:\\a\\report.pdf", buf, 16), 0);
    EXPECT_STREQ(buf, L"report.pdf");
    // A positive result is the size needed with the terminator: "report.pdf" has 10 characters, so
    // 11. Zero means success, and a path ending in a separator has no name part and gives -1.
    EXPECT_EQ(GetFileTitleW(L"Z:\\a\\report.pdf", buf, 4), 11);
    EXPECT_EQ(GetFileTitleW(L"Z:\\a\\", buf, 16), -1);
}

}  // namespace
