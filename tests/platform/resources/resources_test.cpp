// Resources compiled from data/test.rc into this executable: lookup, string
// loading, and the binary layouts of dialogs, menus, accelerators and the rest.
#include "core/cstring.h"
#include "core/types.h"
#include "resource.h"
#include "resources/resources.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian bytes, built by hand for comparison.
struct B {
    Bytes v;
    B& w(uint32_t x) {
        v.push_back((uint8_t)(x & 0xFF));
        v.push_back((uint8_t)((x >> 8) & 0xFF));
        return *this;
    }
    B& d(uint32_t x) { return w(x & 0xFFFF).w(x >> 16); }
    B& b(uint8_t x) {
        v.push_back(x);
        return *this;
    }
    B& s(const char16_t* t) {  // UTF-16LE with NUL
        for (; *t; ++t) w(*t);
        return w(0);
    }
    B& align() {
        while (v.size() % 4) v.push_back(0);
        return *this;
    }
    B& raw(const char* p, size_t n) {
        v.insert(v.end(), p, p + n);
        return *this;
    }
};

Bytes resource(LPCWSTR name, LPCWSTR type) {
    HRSRC r = FindResourceW(nullptr, name, type);
    if (!r) return {};
    HGLOBAL h = LoadResource(nullptr, r);
    const uint8_t* p = (const uint8_t*)LockResource(h);
    return Bytes(p, p + SizeofResource(nullptr, r));
}

// Loaded by a static initialiser of this file, which the linker runs before
// those of the generated resource source unless that one registers first.
const int g_loadedAtStart = [] {
    wchar_t buf[32];
    return LoadStringW(nullptr, IDS_HELLO, buf, 32);
}();

TEST(Resources, StringsLoadDuringStaticInitialisation) { EXPECT_EQ(12, g_loadedAtStart); }

TEST(Resources, LoadStringCopiesUpToTheBuffer) {
    struct Case {
        UINT id;
        int cch;
        int result;
        const wchar_t* text;
    } cases[] = {
        {IDS_HELLO, 64, 12, L"Hello, world"},
        {IDS_HELLO, 13, 12, L"Hello, world"},
        {IDS_HELLO, 6, 5, L"Hello"},
        {IDS_HELLO, 1, 0, L""},
        {IDS_ESCAPES, 64, 42, L"Tab\there\nquote \" and \"doubled\", back\\slash"},
        {IDS_UNICODE, 64, 11, L"Grüße € ✓ \U0001F600"},
        {IDS_PROMPT, 64, 16, L"Open a file\nOpen"},
        {IDS_SECOND_BLOCK, 64, 12, L"second block"},
        {IDS_EMPTY, 64, 0, L""},
        {IDS_PROMPT + 1, 64, 0, L""},  // absent from an existing block
        {999, 64, 0, L""},             // absent block
        {0x10000 + IDS_HELLO, 64, 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", buffer " << c.cch);
        wchar_t buf[64];
        std::wmemset(buf, L'#', 64);
        EXPECT_EQ(c.result, LoadStringW(nullptr, c.id, buf, c.cch));
        EXPECT_STREQ(c.text, buf);
    }
    wchar_t buf[8];
    EXPECT_EQ(5, LoadString(TavGetResourceInstance(), IDS_HELLO, buf, 6));
    EXPECT_EQ(0, LoadStringW(nullptr, IDS_HELLO, nullptr, 10));
}

TEST(Resources, LoadStringWithZeroBufferGivesTheText) {
    LPCWSTR text = nullptr;
    ASSERT_EQ(12, LoadStringW(nullptr, IDS_HELLO, (LPWSTR)&text, 0));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(0, std::wcsncmp(text, L"Hello, world", 12));
    LPCWSTR again = nullptr;
    EXPECT_EQ(12, LoadStringW(TAV_EXE_INSTANCE, IDS_HELLO, (LPWSTR)&again, 0));
    EXPECT_EQ(text, again);  // the same read-only text each time
    EXPECT_EQ(11, LoadStringW(nullptr, IDS_UNICODE, (LPWSTR)&text, 0));
    EXPECT_EQ(std::wstring(L"Grüße € ✓ \U0001F600"), std::wstring(text, 11));
}

TEST(Resources, StringClassLoadsFromTheTables) {
    CString s;
    EXPECT_TRUE(s.LoadString(IDS_UNICODE));
    EXPECT_EQ(std::wstring(L"Grüße € ✓ \U0001F600"), std::wstring((LPCTSTR)s));
    EXPECT_EQ(std::wstring(L"Open a file\nOpen"), std::wstring((LPCTSTR)CString(MAKEINTRESOURCE(IDS_PROMPT))));
    EXPECT_FALSE(s.LoadString(999));
}

TEST(Resources, FindByIdNameTypeAndLanguage) {
    // A PNG by id, with its custom type named in any case; also "#129".
    for (LPCWSTR name : {(LPCWSTR)MAKEINTRESOURCEW(IDR_LOGO), (LPCWSTR)L"#129"}) {
        for (LPCWSTR type : {L"PNG", L"png"}) {
            Bytes png = resource(name, type);
            ASSERT_EQ(70u, png.size());
            EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
            EXPECT_EQ(0, std::memcmp(png.data() + 62, "IEND", 4));
        }
    }
    // The style text by name and custom type.
    Bytes style = resource(L"blue_zer_ivo_office2007_style", L"STYLE_XML");
    ASSERT_EQ(78u, style.size());
    EXPECT_EQ("<STYLE>\n", std::string(style.begin(), style.begin() + 8));

    // Bitmaps lose the file header: the resource starts with BITMAPINFOHEADER.
    Bytes bmp = resource(MAKEINTRESOURCEW(IDB_SMALL), RT_BITMAP);
    ASSERT_EQ(70u - 14u, bmp.size());
    EXPECT_EQ((Bytes{40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0}), Bytes(bmp.begin(), bmp.begin() + 16));

    // An icon file becomes its images and a group directory naming them.
    EXPECT_EQ(B().w(0).w(1).w(1).b(1).b(1).b(0).b(0).w(1).w(32).d(70).w(1).v,
              resource(MAKEINTRESOURCEW(IDI_APP), RT_GROUP_ICON));
    EXPECT_EQ(70u, resource(MAKEINTRESOURCEW(1), RT_ICON).size());

    // Inline data: strings as bytes, numbers as words, L numbers as double words.
    EXPECT_EQ((Bytes{'A', 'B', 0x34, 0x12, 0xBC, 0x9A, 0x78, 0x56}), resource(MAKEINTRESOURCEW(IDR_DATA), RT_RCDATA));

    // Longer data comes through byte for byte, whatever follows a byte.
    std::ifstream file(std::string(taviro_test::kSourceDir) + "/tests/platform/resources/data/bytes.bin", std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(1299u, bytes.size());
    EXPECT_EQ(bytes, resource(MAKEINTRESOURCEW(IDR_BYTES), RT_RCDATA));

    // Languages: the script's is 0x0409; 0 takes any.
    EXPECT_NE(nullptr, FindResourceExW(nullptr, RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUT), 0x0409));
    EXPECT_NE(nullptr, FindResourceEx(nullptr, RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUT), 0));
    SetLastError(0);
    EXPECT_EQ(nullptr, FindResourceExW(nullptr, RT_DIALOG, MAKEINTRESOURCEW(IDD_ABOUT), 0x0407));
    EXPECT_EQ((DWORD)ERROR_RESOURCE_LANG_NOT_FOUND, GetLastError());

    // Failures and their codes.
    struct Miss {
        HMODULE module;
        LPCWSTR name, type;
        DWORD error;
    } misses[] = {
        {nullptr, MAKEINTRESOURCEW(IDR_LOGO), L"GIF", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {nullptr, MAKEINTRESOURCEW(999), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, L"NO_SUCH_STYLE", L"STYLE_XML", ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, MAKEINTRESOURCEW(IDR_LOGO), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, L"#12x", L"PNG", ERROR_RESOURCE_NAME_NOT_FOUND},
        {(HMODULE)(ULONG_PTR)0x12340000, MAKEINTRESOURCEW(IDR_LOGO), L"PNG", ERROR_RESOURCE_DATA_NOT_FOUND},
    };
    for (const auto& m : misses) {
        SetLastError(0);
        EXPECT_EQ(nullptr, FindResourceW(m.module, m.name, m.type));
        EXPECT_EQ(m.error, GetLastError());
    }
    EXPECT_EQ(nullptr, LoadResource(nullptr, nullptr));
    EXPECT_EQ(0u, SizeofResource(nullptr, nullptr));
    HRSRC r = FindResource(TAV_EXE_INSTANCE, MAKEINTRESOURCEW(IDR_MAIN), RT_TOOLBAR);
    ASSERT_NE(nullptr, r);
    EXPECT_FALSE(FreeResource(LoadResource(nullptr, r)));
}

TEST(Resources, StringTableBlocksAreCountedUtf16) {
    Bytes block = resource(MAKEINTRESOURCEW(1), RT_STRING);  // ids 0 to 15
    B expected;
    expected.w(0);  // id 0: absent
    expected.w(12).raw("H\0e\0l\0l\0o\0,\0 \0w\0o\0r\0l\0d\0", 24);
    ASSERT_GE(block.size(), expected.v.size());
    EXPECT_EQ(expected.v, Bytes(block.begin(), block.begin() + expected.v.size()));
    // The emoji takes a surrogate pair: 12 units for 11 characters.
    Bytes unicode = resource(MAKEINTRESOURCEW(1), RT_STRING);
    size_t pos = 0;
    for (int i = 0; i < IDS_UNICODE; ++i) pos += 2 + 2 * (unicode[pos] | unicode[pos + 1] << 8);
    EXPECT_EQ(12, unicode[pos] | unicode[pos + 1] << 8);
    EXPECT_EQ((Bytes{0x3D, 0xD8, 0x00, 0xDE}), Bytes(unicode.begin() + pos + 2 + 20, unicode.begin() + pos + 2 + 24));
}

TEST(Resources, DialogTemplateLayout) {
    Bytes dlg = resource(MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
    // DLGTEMPLATE: style (with DS_SETFONT from FONT), extended style, 11 items,
    // the rectangle, no menu, no class, the title, the font.
    B head;
    head.d(0x80000000 | 0x00C00000 | 0x00080000 | 0x80 | 0x40).d(0).w(11).w(10).w(20).w(200).w(100);
    head.w(0).w(0).s(u"About").w(8).s(u"MS Shell Dlg").align();
    ASSERT_GE(dlg.size(), head.v.size());
    EXPECT_EQ(head.v, Bytes(dlg.begin(), dlg.begin() + head.v.size()));
    // The first item: LTEXT = static, SS_LEFT | WS_GROUP | WS_CHILD | WS_VISIBLE, id -1.
    B item;
    item.d(0x50020000).d(0).w(7).w(7).w(100).w(8).w(0xFFFF).w(0xFFFF).w(0x82).s(u"Version 1.0").w(0);
    size_t at = head.v.size();
    EXPECT_EQ(item.v, Bytes(dlg.begin() + at, dlg.begin() + at + item.v.size()));
    // The second item starts on the next DWORD boundary: DEFPUSHBUTTON.
    at += item.v.size();
    at = (at + 3) & ~size_t(3);
    B second;
    second.d(0x50010001).d(0).w(143).w(79).w(50).w(14).w(1).w(0xFFFF).w(0x80).s(u"OK").w(0);
    EXPECT_EQ(second.v, Bytes(dlg.begin() + at, dlg.begin() + at + second.v.size()));
    // The third: NOT WS_TABSTOP takes the default away.
    at = (at + second.v.size() + 3) & ~size_t(3);
    EXPECT_EQ(B().d(0x50000000).v, Bytes(dlg.begin() + at, dlg.begin() + at + 4));

    Bytes ex = resource(MAKEINTRESOURCEW(IDD_OPTIONS), RT_DIALOG);
    B exHead;
    exHead.w(1).w(0xFFFF).d(0).d(0x10000).d(0x40000000 | 0x40 | 0x8).w(2).w(0).w(0).w(180).w(60);
    exHead.w(0).w(0).s(u"").w(9).w(400).b(0).b(1).s(u"Segoe UI").align();
    ASSERT_GE(ex.size(), exHead.v.size());
    EXPECT_EQ(exHead.v, Bytes(ex.begin(), ex.begin() + exHead.v.size()));
    // DLGITEMTEMPLATEEX of the first item, then the CONTROL with its help id and extended style.
    B exItem;
    exItem.d(0).d(0).d(0x50020002).w(5).w(5).w(40).w(8).d(0xFFFFFFFF).w(0xFFFF).w(0x82).s(u"Zoom:").w(0).align();
    at = exHead.v.size();
    EXPECT_EQ(exItem.v, Bytes(ex.begin() + at, ex.begin() + at + exItem.v.size()));
    B exControl;
    exControl.d(77).d(0x20000).d(0x50010003).w(50).w(5).w(60).w(10).d(IDC_CHECK).w(0xFFFF).w(0x80).s(u"Check").w(0);
    at += exItem.v.size();
    EXPECT_EQ(exControl.v, Bytes(ex.begin() + at, ex.end()));
}

TEST(Resources, DialogControlsOfEveryKind) {
    Bytes dlg = resource(MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
    // Walks the items: style, id, class atom or name.
    struct Item {
        uint32_t style;
        uint16_t id;
        std::u16string cls;
    };
    std::vector<Item> items;
    auto word = [&](size_t at) { return (uint16_t)(dlg[at] | dlg[at + 1] << 8); };
    auto skipSz = [&](size_t& at, std::u16string* out) {
        if (word(at) == 0xFFFF) {
            if (out) *out = std::u16string(1, (char16_t)word(at + 2));
            at += 4;
            return;
        }
        for (; word(at); at += 2)
            if (out) *out += (char16_t)word(at);
        at += 2;
    };
    size_t at = 18;
    skipSz(at, nullptr);  // menu
    skipSz(at, nullptr);  // class
    skipSz(at, nullptr);  // title
    at += 2;
    skipSz(at, nullptr);  // face
    for (int i = 0; i < 11; ++i) {
        at = (at + 3) & ~size_t(3);
        Item it;
        it.style = word(at) | (uint32_t)word(at + 2) << 16;
        it.id = word(at + 16);
        at += 18;
        skipSz(at, &it.cls);
        skipSz(at, nullptr);
        at += 2 + word(at);
        items.push_back(it);
    }
    EXPECT_EQ(dlg.size(), at);
    const std::u16string button(1, 0x80), edit(1, 0x81), stat(1, 0x82), list(1, 0x83), combo(1, 0x85);
    struct Want {
        uint32_t style;
        uint16_t id;
        std::u16string cls;
    } want[] = {
        {0x50020000, 0xFFFF, stat},                       // LTEXT
        {0x50010001, 1, button},                          // DEFPUSHBUTTON, IDOK
        {0x50000000, 2, button},                          // PUSHBUTTON IDCANCEL, NOT WS_TABSTOP
        {0x50810080, IDC_NAME, edit},                     // EDITTEXT + ES_AUTOHSCROLL
        {0x50210003, IDC_KIND, combo},                    // COMBOBOX: CBS_SIMPLE | CBS_DROPDOWNLIST | WS_VSCROLL
        {0x50A00003, IDC_ITEMS, list},                    // LISTBOX + LBS_SORT | WS_VSCROLL
        {0x50000007, IDC_FRAME, button},                  // GROUPBOX
        {0x50010003, IDC_CHECK, button},                  // AUTOCHECKBOX
        {0x50020009, IDC_OPTION, button},                 // AUTORADIOBUTTON + WS_GROUP
        {0x50000003, 0xFFFF, stat},                       // ICON
        {0x50810001, IDC_LIST, u"SysListView32"},         // CONTROL with a class name
    };
    ASSERT_EQ(11u, items.size());
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(want[i].style, items[i].style);
        EXPECT_EQ(want[i].id, items[i].id);
        EXPECT_EQ(want[i].cls, items[i].cls);
    }
}

TEST(Resources, MenuAcceleratorToolbarAndDialogInitLayouts) {
    B menu;
    menu.w(0).w(0);
    menu.w(0x10).s(u"&File");
    menu.w(0).w(ID_FILE_OPEN).s(u"&Open...\tCtrl+O");
    menu.w(0).w(0).s(u"");                        // separator
    menu.w(0x80 | 0x01).w(ID_APP_EXIT).s(u"E&xit");  // last of the popup, grayed
    menu.w(0x80 | 0x4000).w(ID_HELP).s(u"&Help");    // last at the top, help
    EXPECT_EQ(menu.v, resource(MAKEINTRESOURCEW(IDR_MAIN), RT_MENU));

    B menuEx;
    menuEx.w(1).w(4).d(0);
    menuEx.d(0).d(0).d(0).w(0x81).s(u"&View").align().d(5);
    menuEx.d(0).d(8).d(ID_VIEW_TOOLBAR).w(0x80).s(u"&Toolbar").align();
    EXPECT_EQ(menuEx.v, resource(MAKEINTRESOURCEW(IDR_MAINEX), RT_MENU));

    B accel;
    accel.w(0x09).w('O').w(ID_FILE_OPEN).w(0);     // VIRTKEY | CONTROL
    accel.w(0x01).w(0x70).w(ID_HELP).w(0);         // VK_F1
    accel.w(0x00).w(0x18).w(ID_APP_EXIT).w(0);     // "^X"
    accel.w(0x90).w('a').w(ID_VIEW_TOOLBAR).w(0);  // ALT, the last entry
    EXPECT_EQ(accel.v, resource(MAKEINTRESOURCEW(IDR_MAIN), RT_ACCELERATOR));

    EXPECT_EQ(B().w(1).w(16).w(15).w(3).w(ID_FILE_OPEN).w(0).w(ID_HELP).v,
              resource(MAKEINTRESOURCEW(IDR_MAIN), RT_TOOLBAR));

    B init;
    init.w(IDC_KIND).w(0x403).d(4).raw("One", 4);
    init.w(IDC_KIND).w(0x403).d(7).raw("Zwei \xDF", 7);  // the ANSI code page
    init.w(IDC_LIST).w(0x376).d(4).raw("\xDE\xAD\xBE\xEF", 4);
    init.w(0);
    EXPECT_EQ(init.v, resource(MAKEINTRESOURCEW(IDD_ABOUT), RT_DLGINIT));
}

}  // namespace
