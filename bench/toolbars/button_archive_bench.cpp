// 10,000 toolbar buttons written to an archive as objects (class records
// and each button's Serialize) and read back into new buttons, against the
// same fields written and read through CArchive without objects. Prints the
// median time of each and their ratio; the goal is at most 3.
//   bench_toolbars_button_archive_bench [runs]
#include "core/file.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Builds one set of buttons, copies their values into plain structs, and times two round trips
// through an in-memory file: one hands whole objects to the archive, the other streams the bare
// fields. Each trip stores, rewinds, loads and returns how many items came back, and the timing
// helper checks that count against the number of buttons. The two trips alternate over three
// rounds, and the lowest median of each goes into the ratio.
constexpr int kButtonArchiveButtons = 10000;
constexpr double kButtonArchiveGoal = 3.0;

// FieldsOf fills this by position, so a change in member order has to be made there too.
struct Fields {
    LONG id, style, image;
    CString text;
    LONG user, fromList, showText, showImage;
};

// The buttons' own fields, for the baseline.
std::vector<Fields> FieldsOf(const std::vector<std::unique_ptr<CRuzaToolbarButton>>& buttons) {
    std::vector<Fields> fields;
    for (const auto& b : buttons)
        fields.push_back({(LONG)b->m_nID, (LONG)b->m_nStyle, (LONG)b->GetImage(), b->m_strText, (LONG)b->m_bUserButton,
                          (LONG)b->m_bDragFromCollection, (LONG)b->m_bText, (LONG)b->m_bImage});
    return fields;
}

size_t RoundTripObjects(const std::vector<std::unique_ptr<CRuzaToolbarButton>>& buttons) {
    CMemFile file(64 * 1024);
    {
        // The inner scope ends the storing archive, which flushes its buffer into the file;
        // without that the rewind and load below could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        for (const auto& b : buttons)
            ar.WriteObject(b.get());
    }
    file.SeekToBegin();
    size_t read = 0;
    {
        CArchive ar(&file, CArchive::load);
        for (int i = 0; i < kButtonArchiveButtons; ++i) {
            // The unique_ptr frees each button as soon as it is counted, so deletion is part of
            // the measured time.
            std::unique_ptr<CObject> object(ar.ReadObject(RUNTIME_CLASS(CRuzaToolbarButton)));
            read += object != nullptr;
        }
    }
    return read;
}

size_t RoundTripFields(const std::vector<Fields>& fields) {
    CMemFile file(64 * 1024);
    {
        CArchive ar(&file, CArchive::store);
        for (const Fields& f : fields)
            ar << f.id << f.style << f.image << f.text << f.user << f.fromList << f.showText << f.showImage;
    }
    file.SeekToBegin();
    size_t read = 0;
    {
        CArchive ar(&file, CArchive::load);
        std::vector<Fields> back(fields.size());
        for (Fields& f : back) {
            ar >> f.id >> f.style >> f.image >> f.text >> f.user >> f.fromList >> f.showText >> f.showImage;
            // The ids written start at 0x8000, so a zero id does not count as a record read back.
            read += f.id != 0;
        }
    }
    return read;
}

template <class F>
double ButtonArchiveMedianMs(int runs, F&& work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // A wrong count is only reported: the run is still timed and the exit code stays 0.
        if (work() != (size_t)kButtonArchiveButtons)
            std::fprintf(stderr, "a round trip lost buttons\n");
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    // With 9 runs this is index 4, the middle; with 4 runs it is index 2, the upper of the two
    // middle times. It needs at least one run.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    // A toolbar's worth of commands repeated: images shared by command,
    // texts of menu length.
    std::vector<std::unique_ptr<CRuzaToolbarButton>> buttons;
    for (int i = 0; i < kButtonArchiveButtons; ++i) {
        CString text;
        text.Format(L"Command &%d", i);
        // Ids and images cycle through 400 values, so each id from 0x8000 to 0x818F occurs 25
        // times, while the text differs for every button.
        auto button = std::make_unique<CRuzaToolbarButton>(0x8000 + (UINT)(i % 400), i % 400, text);
        button->m_bText = (i % 3) == 0;
        buttons.push_back(std::move(button));
    }
    const std::vector<Fields> fields = FieldsOf(buttons);
    // One untimed pass of each keeps first-use costs out of the samples.
    RoundTripObjects(buttons);
    RoundTripFields(fields);

    std::vector<double> plain, objects;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(ButtonArchiveMedianMs(runs, [&] { return RoundTripFields(fields); }));
        objects.push_back(ButtonArchiveMedianMs(runs, [&] { return RoundTripObjects(buttons); }));
    }
    const double plainMs = *std::min_element(plain.begin(), plain.end());
    const double objectMs = *std::min_element(objects.begin(), objects.end());
    std::printf("%d buttons archived and read back: fields %.3f ms, objects %.3f ms, ratio %.2f (goal %.1f)\n",
                kButtonArchiveButtons, plainMs, objectMs, objectMs / plainMs, kButtonArchiveGoal);
    CRuzaCommandManager::GetInstance()->ClearAllCmdImages();
    return 0;
}
