// The menu hash keeping a 40-item menu: SaveMenuBar then LoadMenuBar (the
// list in its delete-on-close temporary file), against writing the same
// bytes to a new delete-on-close temporary file with WriteFile and reading
// them back with ReadFile. The bar writes its
// buttons as one list (the toolbar's own archive comes with its state), so
// both sides move the same bytes. Prints the medians and their ratio; the
// goal is at most 2.
//   bench_toolbars_menu_hash_bench [runs]
#include "core/file.h"
#include "core/fs.h"
#include "ui/toolbars/RuzaMenuHash.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/menu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "../BenchTiming.h"

namespace {

constexpr int kMenuHashItems = 40;
constexpr int kMenuHashRounds = 200;
constexpr double kMenuHashGoal = 2.0;

class CBenchMenuBar : public CRuzaToolBar {
public:
    void Add(CRuzaToolbarButton* button) { m_Buttons.AddTail(button); }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_Buttons.GetCount());
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
                ar.WriteObject(m_Buttons.GetNext(pos));
            return;
        }
        while (!m_Buttons.IsEmpty()) delete m_Buttons.RemoveHead();
        DWORD_PTR count = ar.ReadCount();
        while (count-- > 0)
            m_Buttons.AddTail(ar.ReadObject(RUNTIME_CLASS(CRuzaToolbarButton)));
    }
};

std::vector<BYTE> BytesOf(CRuzaToolBar& bar) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 4096);
        bar.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)bytes.size());
    return bytes;
}

size_t HashRounds(HMENU menu, CBenchMenuBar& bar, CBenchMenuBar& target) {
    size_t ok = 0;
    for (int i = 0; i < kMenuHashRounds; ++i)
        ok += g_RuzaMenuHash.SaveMenuBar(menu, &bar) && g_RuzaMenuHash.LoadMenuBar(menu, &target);
    return ok;
}

size_t FileRounds(const std::vector<BYTE>& bytes) {
    size_t ok = 0;
    std::vector<BYTE> back(bytes.size());
    TCHAR folder[260] = {};
    ::GetTempPath(260, folder);
    for (int i = 0; i < kMenuHashRounds; ++i) {
        TCHAR name[260] = {};
        ::GetTempFileName(folder, _T("RUZ"), 0, name);
        HANDLE file = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
        DWORD done = 0;
        ::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &done, NULL);
        ::SetFilePointer(file, 0, NULL, FILE_BEGIN);
        ::ReadFile(file, back.data(), (DWORD)back.size(), &done, NULL);
        ok += done == bytes.size();
        ::CloseHandle(file);
    }
    return ok;
}

using benchtiming::MedianMs;

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CBenchMenuBar bar;
    for (int i = 0; i < kMenuHashItems; ++i) {
        CString text;
        text.Format(_T("Menu item number %d\tCtrl+%d"), i, i % 10);
        if (i % 8 == 7)
            bar.Add(new CRuzaToolbarMenuButton(0, NULL, -1, NULL));
        else
            bar.Add(new CRuzaToolbarMenuButton(0x8000 + i, NULL, -1, text));
    }
    CBenchMenuBar target;
    HMENU menu = ::CreatePopupMenu();
    const std::vector<BYTE> bytes = BytesOf(bar);
    size_t check = 0;
    const double hash = MedianMs(runs, [&] { check += HashRounds(menu, bar, target); });
    const double file = MedianMs(runs, [&] { check += FileRounds(bytes); });
    g_RuzaMenuHash.DestroyMenu(menu);
    std::printf("menu hash save+load of %d items (%zu bytes) x %d: %.3f ms; WriteFile+ReadFile: %.3f ms; ratio %.2f "
                "(goal <= %.1f) [%zu]\n",
                kMenuHashItems, bytes.size(), kMenuHashRounds, hash, file, hash / file, kMenuHashGoal, check);
    return 0;
}
