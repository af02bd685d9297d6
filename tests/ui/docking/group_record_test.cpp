// The group record of a docked group: a default slider, its container tree
// and its bars, written and read back byte for byte, and the records that
// must be refused (truncated, nested without end, naming a foreign class,
// a slider of no known kind or thickness, a group inside a group).
#include "afx/afx.h"
#include "core/archive.h"
#include "core/exceptions.h"
#include "core/file.h"
#include "ui/docking/RuzaBarContainer.h"
#include "ui/docking/RuzaBarContainerManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSlider.h"
#include "ui/frames/RuzaFrameWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using GroupRecordBytes = std::vector<BYTE>;

class GroupRecordBar : public CRuzaDockingControlBar {
public:
    void SetMinSize(CSize size) { m_sizeMin = size; }
};

// Writes LONGs and rectangles the way the records hold them.
class GroupRecordWriter {
public:
    GroupRecordWriter& L(LONG value) {
        Put(&value, 4);
        return *this;
    }
    GroupRecordWriter& Rect(CRect rect) {
        const LONG parts[4] = {rect.left, rect.top, rect.right, rect.bottom};
        Put(parts, 16);
        return *this;
    }
    // A slider's record: the bar's alignment and visibility, then its own
    // fields.
    GroupRecordWriter& Slider(LONG id, DWORD style, LONG thickness, BOOL isDefault, CRect rect = CRect(0, 0, 4, 100)) {
        L(CBRS_ALIGN_LEFT).L(1);
        L(id).L(-1).Rect(rect).L(1).L((LONG)style).L(thickness).L(isDefault).L(0).L(0);
        return *this;
    }
    GroupRecordWriter& Bytes(const GroupRecordBytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    void Put(const void* data, size_t size) {
        const BYTE* at = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), at, at + size);
    }
    GroupRecordBytes bytes;
};

// A frame with three docking bars its dock manager knows by id (31, 32,
// 33), and default sliders whose groups are written and read.
class GroupRecordSite {
public:
    GroupRecordSite() : frame(new CRuzaFrameWnd) {
        if (!frame->Create(NULL, L"site", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500)))
            return;
        for (UINT id = 31; id <= 33; ++id) {
            auto bar = std::make_unique<GroupRecordBar>();
            if (!bar->Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), frame, id))
                return;
            bar->SetMinSize(CSize(20, 20));
            frame->AddControlBar(bar.get());
            bars.push_back(std::move(bar));
        }
        created = TRUE;
    }
    ~GroupRecordSite() {
        if (frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
    }
    CRuzaSlider* NewDefaultSlider() {
        auto* slider = DYNAMIC_DOWNCAST(CRuzaSlider, CRuzaSlider::SliderRuntimeClass->CreateObject());
        slider->Init(TRUE, frame);
        return slider;
    }
    // A group of the three bars: 31, 32 to its right, 33 below 32.
    CRuzaSlider* BuildGroup() {
        CRuzaSlider* slider = NewDefaultSlider();
        if (!slider->CreateEx(0, CRuzaSlider::kStyleVertical | WS_VISIBLE, CRect(300, 0, 304, 400), frame, (UINT)-1))
            return nullptr;
        slider->SetBarAlignment(CBRS_ALIGN_LEFT);
        CRuzaBarContainerManager* manager = slider->GetContainerManager();
        manager->AddControlBar(bars[0].get());
        if (!manager->InsertControlBar(bars[1].get(), bars[0].get(), CBRS_ALIGN_RIGHT) ||
            !manager->InsertControlBar(bars[2].get(), bars[1].get(), CBRS_ALIGN_BOTTOM))
            return nullptr;
        return slider;
    }
    static GroupRecordBytes Write(CRuzaSlider* slider) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            slider->Serialize(ar);
        }
        const UINT size = (UINT)file.GetLength();
        BYTE* data = file.Detach();
        GroupRecordBytes bytes(data, data + size);
        free(data);
        return bytes;
    }
    // Reads a default slider's record; NULL (with everything made for it
    // gone again) when the record is refused.
    CRuzaSlider* Read(const GroupRecordBytes& bytes, int* cause = nullptr) {
        CRuzaSlider* slider = NewDefaultSlider();
        GroupRecordBytes copy = bytes;
        CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
        try {
            CArchive ar(&file, CArchive::load);
            slider->Serialize(ar);
            return slider;
        } catch (CException* e) {
            if (auto* archive = DYNAMIC_DOWNCAST(CArchiveException, e); archive != nullptr && cause != nullptr)
                *cause = archive->m_cause;
            e->Delete();
        }
        if (slider->GetSafeHwnd() != NULL)
            slider->DestroyWindow();
        else
            delete slider;
        return nullptr;
    }
    int ChildCount() const {
        int count = 0;
        for (HWND child = ::GetWindow(frame->GetSafeHwnd(), GW_CHILD); child != NULL;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }

    CRuzaFrameWnd* frame;
    std::vector<std::unique_ptr<GroupRecordBar>> bars;
    BOOL created = FALSE;
};

TEST(GroupRecord, AGroupReadsBackByteForByte) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    CRuzaSlider* written = site.BuildGroup();
    ASSERT_NE(written, nullptr);
    const GroupRecordBytes bytes = GroupRecordSite::Write(written);
    ASSERT_FALSE(bytes.empty());

    CRuzaSlider* read = site.Read(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsDefault());
    CRuzaBarContainerManager* manager = read->GetContainerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetBarCount(), 3);
    EXPECT_EQ(manager->GetNodeCount(), 3);
    EXPECT_EQ(manager->GetSliders().GetCount(), 2);
    BOOL isLeft = FALSE;
    CRuzaBarContainer* lower = manager->FindContainer(site.bars[2].get(), isLeft);
    ASSERT_NE(lower, nullptr);
    EXPECT_FALSE(isLeft);
    EXPECT_EQ(lower->GetLeftBar(), site.bars[1].get());
    ASSERT_NE(lower->GetSlider(), nullptr);
    EXPECT_TRUE(lower->GetSlider()->IsHorizontal());
    EXPECT_EQ(lower->GetSlider()->GetContainerManager(), manager);
    // The record's first fields, as stored: the bar part (alignment,
    // visible), the slider's id, step, rectangle, visible, style,
    // thickness, default flag and offsets; then the root node (no bars, no
    // slider, a left child) and that child's left bar (31), no right bar.
    auto at = [&bytes](size_t index) {
        LONG value = 0;
        std::memcpy(&value, bytes.data() + index * 4, 4);
        return value;
    };
    const LONG expected[] = {CBRS_ALIGN_LEFT, 1, -1, -1, 300, 0, 304, 400, 1,
                             (LONG)(CRuzaSlider::kStyleVertical | WS_VISIBLE), 4, 1, 0, 0, 0, 0, 0, 1, 31, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(at(i), expected[i]) << "LONG " << i;
    // The group's bars close the record in list order: 3, then 31, 32, 33.
    ASSERT_GE(bytes.size(), 16u);
    const size_t tail = bytes.size() / 4 - 4;
    EXPECT_EQ(at(tail), 3);
    EXPECT_EQ(at(tail + 1), 31);
    EXPECT_EQ(at(tail + 2), 32);
    EXPECT_EQ(at(tail + 3), 33);

    // Read back, the group writes the same record, but that an inner
    // slider's stored style now carries its visibility bit; from then on
    // the bytes stay the same.
    const GroupRecordBytes again = GroupRecordSite::Write(read);
    ASSERT_EQ(again.size(), bytes.size());
    size_t differing = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const LONG was = at(i / 4);
        LONG now = 0;
        std::memcpy(&now, again.data() + i, 4);
        if (was != now) {
            EXPECT_EQ(now, (LONG)(was | WS_VISIBLE)) << "byte " << i;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 2u);
    CRuzaSlider* third = site.Read(again);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(GroupRecordSite::Write(third), again);
    third->DestroyWindow();
    read->DestroyWindow();
}

TEST(GroupRecord, ARecordReadHiddenMakesAHiddenSlider) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    GroupRecordWriter record;
    // A slider stored not visible, with an empty group.
    record.L(CBRS_ALIGN_LEFT).L(0);
    record.L(-1).L(-1).Rect(CRect(0, 0, 4, 100)).L(0).L((LONG)(CRuzaSlider::kStyleVertical | WS_VISIBLE)).L(4).L(1)
        .L(0).L(0);
    record.L(0).L(0).L(0).L(0).L(0).L(0);
    CRuzaSlider* slider = site.Read(record.bytes);
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->IsWindowVisible());
    EXPECT_EQ(slider->GetWidth(), 4);
    slider->DestroyWindow();
}

// A slider read from a record is as thick as its rectangle, whatever the
// record's thickness field says.
TEST(GroupRecord, ASliderReadTakesItsThicknessFromItsRectangle) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    struct {
        DWORD style;
        CRect rect;
        int thickness;
    } cases[] = {
        {CRuzaSlider::kStyleVertical, CRect(0, 0, 6, 100), 6},
        {CRuzaSlider::kStyleHorizontal, CRect(0, 0, 100, 9), 9},
    };
    for (const auto& c : cases) {
        GroupRecordWriter record;
        record.L(CBRS_ALIGN_LEFT).L(1);
        record.L(-1).L(-1).Rect(c.rect).L(1).L((LONG)c.style).L(4).L(1).L(0).L(0);
        record.L(0).L(0).L(0).L(0).L(0).L(0);
        CRuzaSlider* slider = site.Read(record.bytes);
        ASSERT_NE(slider, nullptr) << c.style;
        EXPECT_EQ(slider->GetWidth(), c.thickness) << c.style;
        slider->DestroyWindow();
    }
}

TEST(GroupRecord, TruncatedRecordsAreRefusedAndLeaveNothing) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    CRuzaSlider* written = site.BuildGroup();
    ASSERT_NE(written, nullptr);
    const GroupRecordBytes bytes = GroupRecordSite::Write(written);
    const int children = site.ChildCount();
    // Empty, then every shorter length.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const GroupRecordBytes part(bytes.begin(), bytes.begin() + (ptrdiff_t)size);
        EXPECT_EQ(site.Read(part), nullptr) << size;
        EXPECT_EQ(site.ChildCount(), children) << size;
    }
    // The bars of the written group are untouched.
    EXPECT_EQ(written->GetContainerManager()->GetBarCount(), 3);
}

TEST(GroupRecord, BadRecordsAreRefusedByName) {
    // Records of a default slider (vertical, 4 thick) whose group's root
    // node holds what each case says.
    auto group = [](std::function<void(GroupRecordWriter&)> root) {
        GroupRecordWriter record;
        record.Slider(-1, CRuzaSlider::kStyleVertical, 4, TRUE, CRect(300, 0, 304, 400));
        root(record);
        return record.bytes;
    };
    auto nested = [&](int depth) {
        return group([depth](GroupRecordWriter& w) {
            // Each node: no bars, no slider, a left child...
            for (int i = 0; i <= depth; ++i)
                w.L(0).L(0).L(0).L(i < depth ? 1 : 0);
            // ...and, closing them, no right child.
            for (int i = 0; i <= depth; ++i)
                w.L(0);
            w.L(0);
        });
    };
    struct Case {
        const char* name;
        GroupRecordBytes bytes;
        BOOL refused;
    } cases[] = {
        {"empty group", group([](GroupRecordWriter& w) { w.L(0).L(0).L(0).L(0).L(0).L(0); }), FALSE},
        {"nested to the limit", nested(CRuzaBarContainer::kMaxRecordDepth), FALSE},
        {"nested one deeper", nested(CRuzaBarContainer::kMaxRecordDepth + 1), TRUE},
        {"deeply nested", nested(100000), TRUE},
        {"huge bar count", group([](GroupRecordWriter& w) { w.L(0).L(0).L(0).L(0).L(0).L(0x7FFFFFFF).L(31); }), TRUE},
        {"negative bar count", group([](GroupRecordWriter& w) { w.L(0).L(0).L(0).L(0).L(0).L(-5); }), TRUE},
        {"huge tab count", group([](GroupRecordWriter& w) { w.L(-1).L(0x7FFFFFFF).L(1).L(2); }), TRUE},
        {"negative tab count", group([](GroupRecordWriter& w) { w.L(-1).L(-3); }), TRUE},
        {"slider of no kind",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 0, 4, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider of both kinds",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 3, 4, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider with other style bits",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 0x12, 4, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider of no thickness",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 2, 0, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider of negative thickness",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 2, -4, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider too thick",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 2, 101, FALSE).L(0).L(0).L(0); }), TRUE},
        {"slider as thick as allowed",
         group([](GroupRecordWriter& w) { w.L(31).L(32).L(7).Slider(7, 2, 100, FALSE).L(0).L(0).L(2).L(31).L(32); }),
         FALSE},
        {"default slider inside a node",
         group([](GroupRecordWriter& w) {
             w.L(31).L(32).L(7).Slider(7, 2, 4, TRUE).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0).L(0);
         }),
         TRUE},
        {"slider rectangle cut short", group([](GroupRecordWriter& w) { w.L(0).L(0).L(7).L(1).L(1).L(7).L(-1).L(0); }),
         TRUE},
    };
    for (const Case& c : cases) {
        GroupRecordSite site;
        ASSERT_TRUE(site.created);
        const int children = site.ChildCount();
        const INT_PTR sliders = CRuzaSlider::GetControlBarList().GetCount();
        CRuzaSlider* read = site.Read(c.bytes);
        EXPECT_EQ(read == nullptr, c.refused) << c.name;
        if (read != nullptr)
            read->DestroyWindow();
        // Nothing made for the record outlives it.
        EXPECT_EQ(site.ChildCount(), children) << c.name;
        EXPECT_EQ(CRuzaSlider::GetControlBarList().GetCount(), sliders) << c.name;
    }
}

TEST(GroupRecord, AForeignClassIsRefusedBeforeAnObjectIsMade) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    for (CRuntimeClass* foreign : {RUNTIME_CLASS(CRuzaDockingControlBar), RUNTIME_CLASS(CRuzaSlider),
                                   RUNTIME_CLASS(CRuzaFrameWnd), RUNTIME_CLASS(CRuzaBarContainer)}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << (LONG)CBRS_ALIGN_LEFT << (LONG)1;
            ar << (LONG)-1 << (LONG)-1;
            const LONG rect[4] = {300, 0, 304, 400};
            ar.Write(rect, 16);
            ar << (LONG)1 << (LONG)CRuzaSlider::kStyleVertical << (LONG)4 << (LONG)1 << (LONG)0 << (LONG)0;
            // The root's left part: a tabbed pane of one tab, of the
            // foreign class.
            ar << (LONG)-1 << (LONG)1 << (LONG)31;
            // A new class reference: its schema and name.
            const WORD name = (WORD)strlen(foreign->m_lpszClassName);
            ar << (WORD)0xFFFF << (WORD)foreign->m_wSchema << name;
            ar.Write(foreign->m_lpszClassName, name);
            ar << (LONG)0;
        }
        const UINT size = (UINT)file.GetLength();
        BYTE* data = file.Detach();
        const GroupRecordBytes bytes(data, data + size);
        free(data);

        const INT_PTR bars = CRuzaBaseControlBar::GetControlBarList().GetCount();
        const int children = site.ChildCount();
        int cause = -1;
        EXPECT_EQ(site.Read(bytes, &cause), nullptr) << foreign->m_lpszClassName;
        EXPECT_EQ(cause, CArchiveException::badClass) << foreign->m_lpszClassName;
        EXPECT_EQ(CRuzaBaseControlBar::GetControlBarList().GetCount(), bars) << foreign->m_lpszClassName;
        EXPECT_EQ(site.ChildCount(), children) << foreign->m_lpszClassName;
    }
}

TEST(GroupRecord, ABarListedTwiceOrUnknownStaysOut) {
    GroupRecordSite site;
    ASSERT_TRUE(site.created);
    GroupRecordWriter record;
    record.Slider(-1, CRuzaSlider::kStyleVertical, 4, TRUE, CRect(300, 0, 304, 400));
    // Root: bar 31 on the left, bar 31 again on the right; 31 listed twice
    // and 99 (no such bar) once.
    record.L(31).L(31).L(0).L(0).L(0).L(3).L(31).L(31).L(99);
    CRuzaSlider* slider = site.Read(record.bytes);
    ASSERT_NE(slider, nullptr);
    CRuzaBarContainerManager* manager = slider->GetContainerManager();
    EXPECT_EQ(manager->GetBarCount(), 1);
    EXPECT_EQ(manager->GetRootContainer()->GetLeftBar(), site.bars[0].get());
    EXPECT_EQ(manager->GetRootContainer()->GetRightBar(), nullptr);
    slider->DestroyWindow();
}

}  // namespace
