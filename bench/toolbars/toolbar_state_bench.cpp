// A customised 40-button toolbar (texts, separators, menu buttons with
// sub-menus, original and reset buttons) saved to and loaded from the
// registry with SaveState and LoadState, against RegSetValueEx and
// RegQueryValueEx of the same values in the same keys. Prints the median
// time of each and their ratios; the goals are at most 1.5 for saving and
// 3 for loading.
//   bench_toolbars_toolbar_state_bench [runs]
#include "afx/afx.h"
#include "registry/registry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

// Measures saving and loading a toolbar's state against raw registry calls on the same data. A
// customised bar is saved once, and the resulting keys and values are read back into memory as the
// list that the raw loops write and read. Because the raw writes put identical values into the
// same keys, the four timed loops can alternate without disturbing what is loaded. Failed
// operations add to one counter, which alone decides the exit code; the goals are only printed.
constexpr int kToolbarStateButtons = 40;
constexpr int kToolbarStateRounds = 50;  // saves or loads per timed run
constexpr double kSaveGoal = 1.5;
constexpr double kLoadGoal = 3.0;
// The trailing backslash matters: ReadBack appends each subkey name straight to this path.
const TCHAR kBenchPath[] = _T("Software\\TaviroBench\\ToolbarState\\");
constexpr UINT kToolbarStateBarId = 0xE801;
constexpr UINT kFirstCmd = 0x9100;

using benchtiming::MedianMs;

struct StoredValue {
    CString name;
    DWORD type;
    std::vector<BYTE> bytes;
};
// The path is complete below HKEY_CURRENT_USER, so the raw loops can open the key without its
// parent.
struct StoredKey {
    CString path;
    std::vector<StoredValue> values;
};

// Every key below the bench path with its values, as SaveState left them.
std::vector<StoredKey> ReadBack() {
    std::vector<StoredKey> keys;
    HKEY root = NULL;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, kBenchPath, 0, KEY_READ, &root) != ERROR_SUCCESS)
        return keys;
    // Lists direct subkeys only; values stored in the bench key itself or in deeper levels are not
    // collected.
    for (DWORD i = 0;; ++i) {
        TCHAR name[256];
        // The length is both input and output: each call replaces it with the name's length, so it
        // must be reset to the buffer size every time.
        DWORD length = 256;
        if (::RegEnumKeyEx(root, i, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        StoredKey key{CString(kBenchPath) + name, {}};
        HKEY sub = NULL;
        if (::RegOpenKeyEx(root, name, 0, KEY_READ, &sub) != ERROR_SUCCESS)
            continue;
        for (DWORD v = 0;; ++v) {
            TCHAR valueName[256];
            DWORD nameLength = 256;
            DWORD type = 0;
            DWORD size = 0;
            // Passing no data buffer returns just the type and the byte count, which sizes the
            // vector for the query that follows.
            if (::RegEnumValue(sub, v, valueName, &nameLength, NULL, &type, NULL, &size) != ERROR_SUCCESS)
                break;
            StoredValue value{valueName, type, std::vector<BYTE>(size)};
            DWORD read = size;
            ::RegQueryValueEx(sub, valueName, NULL, NULL, value.bytes.data(), &read);
            key.values.push_back(value);
        }
        ::RegCloseKey(sub);
        keys.push_back(key);
    }
    ::RegCloseKey(root);
    return keys;
}

// Returns how many values were written. A key that cannot be opened adds nothing, so the caller
// sees the shortfall by comparing with the expected total. Opening and closing the keys is part of
// the timed work.
size_t WriteRaw(const std::vector<StoredKey>& keys) {
    size_t written = 0;
    for (const StoredKey& key : keys) {
        HKEY hkey = NULL;
        if (::RegCreateKeyEx(HKEY_CURRENT_USER, key.path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hkey, NULL) !=
            ERROR_SUCCESS)
            continue;
        for (const StoredValue& value : key.values)
            written += ::RegSetValueEx(hkey, value.name, 0, value.type, value.bytes.data(),
                                       (DWORD)value.bytes.size()) == ERROR_SUCCESS;
        ::RegCloseKey(hkey);
    }
    return written;
}

// Counts successful reads like WriteRaw. The caller's buffer is reused so that no allocation is
// timed; it must hold the largest value, or that read fails and is not counted.
size_t ReadRaw(const std::vector<StoredKey>& keys, std::vector<BYTE>& buffer) {
    size_t read = 0;
    for (const StoredKey& key : keys) {
        HKEY hkey = NULL;
        if (::RegOpenKeyEx(HKEY_CURRENT_USER, key.path, 0, KEY_READ, &hkey) != ERROR_SUCCESS)
            continue;
        for (const StoredValue& value : key.values) {
            // Reset for every value, because the query overwrites it with the size of the data it
            // found.
            DWORD size = (DWORD)buffer.size();
            DWORD type = 0;
            read += ::RegQueryValueEx(hkey, value.name, NULL, &type, buffer.data(), &size) == ERROR_SUCCESS;
        }
        ::RegCloseKey(hkey);
    }
    return read;
}

// The bar as a user leaves it: loaded with 40 commands, then texts
// changed, a few buttons gone and menu buttons added.
void Customise(CRuzaToolBar& bar) {
    std::vector<UINT> ids;
    // An id of 0 makes a separator: slots 7, 15, 23, 31 and 39, which leaves 35 commands.
    for (int i = 0; i < kToolbarStateButtons; ++i)
        ids.push_back(i % 8 == 7 ? 0 : kFirstCmd + (UINT)i);
    bar.SetButtons(ids.data(), (int)ids.size(), TRUE);
    for (int i = 0; i < bar.GetCount(); ++i) {
        CString text;
        text.Format(L"Command &%d", i);
        bar.SetButtonText(i, text);
    }
    bar.RemoveButton(3);
    // This index counts in the already shortened bar, so with one button gone it takes what was
    // slot 11.
    bar.RemoveButton(10);
    // The offsets from kFirstCmd keep the ids apart: 0 to 38 for the commands, 90 and 91 for the
    // menu buttons, 100 to 115 for their items, 200 and 201 for the sub-menu items, and 300
    // upwards for added buttons.
    for (int m = 0; m < 2; ++m) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, kFirstCmd + 200 + m, L"&Deeper");
        // Once the sub-menu is attached as a popup item, destroying this menu destroys it too, so
        // it needs no call of its own.
        HMENU menu = ::CreatePopupMenu();
        for (int i = 0; i < 6; ++i)
            ::AppendMenu(menu, MF_STRING, kFirstCmd + 100 + m * 10 + i, L"Menu &item");
        ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        ::AppendMenu(menu, MF_POPUP, (UINT_PTR)sub, L"&More");
        bar.InsertButton(CRuzaToolbarMenuButton(kFirstCmd + 90 + m, menu, -1, L"&Menu"), 5 + m);
        ::DestroyMenu(menu);
    }
    // Removing a button may take a separator with it: top up to 40.
    for (UINT extra = kFirstCmd + 300; bar.GetCount() < kToolbarStateButtons; ++extra)
        bar.InsertButton(CRuzaToolbarButton(extra, -1, L"&Added"), -1);
    bar.SetWindowText(L"Customised toolbar");
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    AfxWinInit(::GetModuleHandle(NULL), NULL, ::GetCommandLine(), 0);
    // A private store: the user's registry is never touched.
    TavRegistrySetStore(":memory:");
    CWnd parent;
    parent.CreateEx(0, AfxRegisterWndClass(0), L"bench", WS_POPUP, 0, 0, 800, 200, NULL, NULL);
    // Both bars use the same id, and SaveState and LoadState are given that id too, so the second
    // bar loads what the first one saved.
    CRuzaToolBar bar;
    bar.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolbarStateBarId);
    ::MoveWindow(bar.GetSafeHwnd(), 0, 0, 780, 40, TRUE);
    Customise(bar);
    CRuzaToolBar loaded;
    loaded.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, kToolbarStateBarId);
    ::MoveWindow(loaded.GetSafeHwnd(), 0, 50, 780, 40, TRUE);

    int failures = 0;
    if (!bar.SaveState(kBenchPath, 1, kToolbarStateBarId))
        ++failures;
    // Needs the save just above: the list is taken from the store, not from the bar.
    const std::vector<StoredKey> keys = ReadBack();
    size_t values = 0;
    size_t bytes = 0;
    size_t largest = 0;
    for (const StoredKey& key : keys) {
        values += key.values.size();
        for (const StoredValue& value : key.values) {
            bytes += value.bytes.size();
            largest = std::max(largest, value.bytes.size());
        }
    }
    // The extra 16 bytes keep the buffer non-empty even if no value holds data.
    std::vector<BYTE> buffer(largest + 16);

    // Each lambda adds one failure per bad round, during the timed runs as well as the first
    // untimed ones.
    auto saveState = [&] {
        for (int i = 0; i < kToolbarStateRounds; ++i)
            failures += !bar.SaveState(kBenchPath, 1, kToolbarStateBarId);
    };
    auto loadState = [&] {
        for (int i = 0; i < kToolbarStateRounds; ++i)
            failures += !loaded.LoadState(kBenchPath, 1, kToolbarStateBarId);
    };
    auto writeRaw = [&] {
        for (int i = 0; i < kToolbarStateRounds; ++i)
            failures += WriteRaw(keys) != values;
    };
    auto readRaw = [&] {
        for (int i = 0; i < kToolbarStateRounds; ++i)
            failures += ReadRaw(keys, buffer) != values;
    };
    // The save comes first so that the load has a state to read. These untimed calls also keep
    // first-use costs out of the medians.
    saveState();
    loadState();
    writeRaw();
    readRaw();
    // A load can report success and still give a different bar; this compares the button counts,
    // not the contents.
    if (loaded.GetCount() != bar.GetCount())
        ++failures;

    std::vector<double> setTimes, saveTimes, queryTimes, loadTimes;
    // Each raw loop runs right next to its toolbar counterpart, so both sides of a ratio see
    // similar machine load.
    for (int round = 0; round < 3; ++round) {
        setTimes.push_back(MedianMs(runs, writeRaw));
        saveTimes.push_back(MedianMs(runs, saveState));
        queryTimes.push_back(MedianMs(runs, readRaw));
        loadTimes.push_back(MedianMs(runs, loadState));
    }
    if (failures != 0)
        std::fprintf(stderr, "%d saves, loads or raw accesses failed\n", failures);
    // The lowest of the three medians is used, which drops rounds slowed by other work on the
    // machine.
    const double setMs = *std::min_element(setTimes.begin(), setTimes.end());
    const double saveMs = *std::min_element(saveTimes.begin(), saveTimes.end());
    const double queryMs = *std::min_element(queryTimes.begin(), queryTimes.end());
    const double loadMs = *std::min_element(loadTimes.begin(), loadTimes.end());
    std::printf("%d-button toolbar, %zu keys, %zu values, %zu bytes, %d times:\n", bar.GetCount(), keys.size(), values,
                bytes, kToolbarStateRounds);
    std::printf("  save: RegSetValueEx %.3f ms, SaveState %.3f ms, ratio %.2f (goal %.1f)\n", setMs, saveMs,
                saveMs / setMs, kSaveGoal);
    std::printf("  load: RegQueryValueEx %.3f ms, LoadState %.3f ms, ratio %.2f (goal %.1f)\n", queryMs, loadMs,
                loadMs / queryMs, kLoadGoal);
    // The bars are children of the parent window, so they are destroyed before it.
    loaded.DestroyWindow();
    bar.DestroyWindow();
    parent.DestroyWindow();
    return failures != 0;
}
