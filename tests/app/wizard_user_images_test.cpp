// The wizard's user images: ".\UserImages.bmp" as the strip of 16 x 16
// images, bad files refused with the images kept, and the edited strip
// saved with the workspace and back after a restart.
#include "ShellTestSupport.h"

#include "app/UserImages.h"
#include "ui/foundation/RuzaRegistry.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using shelltest::MessageBoxes;
using shelltest::StartWizard;

namespace {

// Appends the low 16 bits of v with the lower byte first, the order bitmap headers use, whatever
// the byte order of the machine: 0x0118 becomes 18 01. Higher bits are dropped.
void UserPut16(std::string& s, unsigned v) {
    s += (char)(v & 0xFF);
    s += (char)((v >> 8) & 0xFF);
}
void UserPut32(std::string& s, unsigned v) {
    for (int i = 0; i < 4; ++i) s += (char)((v >> (8 * i)) & 0xFF);
}

// The colour of a pixel of the generated strips.
COLORREF UserPixel(int x, int y) { return RGB((x * 7 + 10) & 0xFF, (y * 13 + 20) & 0xFF, (x + y) * 3 & 0xFF); }

// A bitmap file of the size and depth; 24 and 32 bits carry UserPixel,
// lower depths a grey colour table and zero bits.
std::string UserBmp(int width, int height, int bpp) {
    // Bitmap rows are padded to a multiple of 4 bytes: 16 pixels at 1 bit take 4 bytes, and 48
    // pixels at 24 bits take 144.
    const int stride = ((width * bpp + 31) / 32) * 4;
    // Only depths up to 8 bits have a colour table, and it moves the pixels back: they start at 62
    // for 1 bit, at 1078 for 8 bits and at 54 from 16 bits up.
    const int colours = bpp <= 8 ? (1 << bpp) : 0;
    const unsigned offset = 14 + 40 + colours * 4;
    std::string s = "BM";
    UserPut32(s, offset + (unsigned)(stride * height));
    UserPut32(s, 0);
    UserPut32(s, offset);
    UserPut32(s, 40);
    UserPut32(s, (unsigned)width);
    // A positive height means that the rows are stored bottom-up, which the row loop below has to
    // match.
    UserPut32(s, (unsigned)height);
    UserPut16(s, 1);
    UserPut16(s, (unsigned)bpp);
    UserPut32(s, 0);
    UserPut32(s, (unsigned)(stride * height));
    UserPut32(s, 0);
    UserPut32(s, 0);
    UserPut32(s, 0);
    UserPut32(s, 0);
    // Spreads the greys evenly from black to white, 17 apart at 4 bits. The multiplication copies
    // the grey into blue, green and red and leaves the fourth byte zero.
    for (int i = 0; i < colours; ++i) UserPut32(s, (unsigned)(i * 255 / std::max(1, colours - 1)) * 0x010101u);
    for (int row = height - 1; row >= 0; --row) {
        // Starting from zeros gives the row padding its value, and the entire row at depths below
        // 24 bits, where the pixel loop does not run.
        std::string line((size_t)stride, '\0');
        for (int x = 0; x < width && bpp >= 24; ++x) {
            const COLORREF c = UserPixel(x, row);
            char* p = line.data() + x * (bpp / 8);
            p[0] = (char)GetBValue(c);
            p[1] = (char)GetGValue(c);
            p[2] = (char)GetRValue(c);
            if (bpp == 32) p[3] = (char)0xFF;  // opaque
        }
        s += line;
    }
    return s;
}

// The strip's pixel through its saved bytes (a bottom-up 32-bit file).
COLORREF UserStripPixel(CRuzaToolBarImages& images, int x, int y) {
    CByteArray bytes;
    // The failure value has its top byte set, which RGB() never does, so a strip that cannot be
    // saved fails any comparison with an expected colour.
    if (!userimages::ToBytes(images, bytes)) return (COLORREF)-1;
    const int width = images.GetCount() * userimages::kSide;
    // Skips the 54 header bytes and counts rows from the bottom; rows of 4-byte pixels need no
    // padding. In a strip of two images, pixel (20, 5) is at 54 + (10 * 32 + 20) * 4 = 1414. The
    // caller keeps x and y inside the strip, as nothing is checked here.
    const BYTE* p = bytes.GetData() + 54 + ((size_t)(userimages::kSide - 1 - y) * width + x) * 4;
    return RGB(p[2], p[1], p[0]);
}

// Two images with their colours: what a refused load must leave.
void UserKnownStrip(apptest::ScratchDir& dir, CRuzaToolBarImages& images) {
    dir.Write("known.bmp", UserBmp(32, 16, 24));
    ASSERT_EQ(userimages::LoadFile(dir.Win("known.bmp"), images), userimages::loaded);
    ASSERT_EQ(images.GetCount(), 2);
}

TEST(WizardUserImages, AUserImagesFileIsTakenOnlyAsAStripOf16By16Images) {
    apptest::ScratchDir dir("userimages");
    std::string huge = UserBmp(16, 16, 24);
    // A header claiming 65535 x 65535 over a few bytes.
    huge.replace(18, 4, std::string("\xFF\xFF\x00\x00", 4));
    // The length is passed explicitly because the text contains zero bytes, at which a plain
    // literal would end. Offsets 18 and 22 hold width and height.
    huge.replace(22, 4, std::string("\xFF\xFF\x00\x00", 4));
    const std::string good = UserBmp(48, 16, 24);
    struct Case {
        const char* name;
        std::string bytes;
        userimages::Result expected;
    } cases[] = {
        {"empty", "", userimages::unreadable},
        {"cut short", good.substr(0, good.size() / 2), userimages::unreadable},
        {"header only", good.substr(0, 54), userimages::unreadable},
        {"huge dimensions", huge, userimages::unreadable},
        {"text", "not a bitmap at all", userimages::unreadable},
        {"15 high", UserBmp(32, 15, 24), userimages::wrongShape},
        {"17 high", UserBmp(32, 17, 24), userimages::wrongShape},
        {"24 wide", UserBmp(24, 16, 24), userimages::wrongShape},
        {"4097 images", UserBmp(4097 * 16, 16, 8), userimages::unreadable},  // wider than any bitmap
        {"1 bit", UserBmp(16, 16, 1), userimages::loaded},
        {"4 bits", UserBmp(32, 16, 4), userimages::loaded},
        {"8 bits", UserBmp(48, 16, 8), userimages::loaded},
        {"16 bits", UserBmp(16, 16, 16), userimages::loaded},
        {"24 bits", good, userimages::loaded},
        {"32 bits", UserBmp(64, 16, 32), userimages::loaded},
        {"4096 images", UserBmp(4096 * 16, 16, 8), userimages::loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaToolBarImages images;
        // Each case starts from the same two images, so a refused load has something to lose and
        // no case depends on the one before.
        UserKnownStrip(dir, images);
        dir.Write("UserImages.bmp", c.bytes);
        EXPECT_EQ(userimages::LoadFile(dir.Win("UserImages.bmp"), images), c.expected);
        if (c.expected == userimages::loaded) {
            BITMAP bm{};
            ::GetObject(images.GetStripBitmap(), sizeof(bm), &bm);
            // The count is checked against the width of the real bitmap, so the 4096 images must
            // come with a strip 65536 pixels wide.
            EXPECT_EQ(images.GetCount(), bm.bmWidth / 16);
            EXPECT_EQ(images.GetImageSize(), CSize(16, 16));
        } else {
            EXPECT_EQ(images.GetCount(), 2) << "the images loaded before are kept";
            // Column 20 lies in the second image, so the check covers more than the first one. The
            // expected colour is RGB(150, 85, 75).
            EXPECT_EQ(UserStripPixel(images, 20, 5), UserPixel(20, 5));
            EXPECT_FALSE(userimages::Describe(c.expected).IsEmpty());
        }
    }
    // Not a file of that name: missing, a directory, a pipe, a file larger
    // than any strip (refused before it is read).
    CRuzaToolBarImages images;
    // One strip serves all the refusals that follow; the checks at the end would show damage done
    // by any of them.
    UserKnownStrip(dir, images);
    EXPECT_EQ(userimages::LoadFile(dir.Win("none.bmp"), images), userimages::missing);
    dir.MakeFolder("folder.bmp");
    EXPECT_EQ(userimages::LoadFile(dir.Win("folder.bmp"), images), userimages::notAFile);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so the load
    // must also return by itself.
    ASSERT_EQ(::mkfifo(dir.Host("pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(userimages::LoadFile(dir.Win("pipe.bmp"), images), userimages::unreadable);
    {
        // The inner scope closes the stream, so the file has its full size on disk before it is
        // loaded.
        std::ofstream big(dir.Host("big.bmp"), std::ios::binary);
        big << good;
        // Writing one byte at this offset makes the file exactly one byte longer than the limit,
        // while its start is still a valid bitmap.
        big.seekp((std::streamoff)userimages::kMaxFileBytes);
        big << 'x';
    }
    EXPECT_EQ(userimages::LoadFile(dir.Win("big.bmp"), images), userimages::tooLarge);
    EXPECT_EQ(images.GetCount(), 2);
    EXPECT_EQ(UserStripPixel(images, 31, 15), UserPixel(31, 15));
}

TEST(WizardUserImages, TheSavedStripReadsBackAndDamagedBytesChangeNothing) {
    apptest::ScratchDir dir("userbytes");
    CRuzaToolBarImages images;
    // These two images are the ones at risk: the damaged bytes are all derived from a different
    // strip of three, so a partial load would show in the count or the colours.
    UserKnownStrip(dir, images);
    CByteArray saved;
    {
        CRuzaToolBarImages three;
        dir.Write("three.bmp", UserBmp(48, 16, 32));
        ASSERT_EQ(userimages::LoadFile(dir.Win("three.bmp"), three), userimages::loaded);
        ASSERT_TRUE(userimages::ToBytes(three, saved));
    }
    const std::vector<BYTE> bytes(saved.GetData(), saved.GetData() + saved.GetSize());
    // Overwrites bytes in a copy and keeps the length, so each such case differs from the good
    // strip in one header field only. The bytes must fit at the offset.
    auto damaged = [&](size_t at, std::initializer_list<BYTE> with) {
        std::vector<BYTE> b = bytes;
        std::copy(with.begin(), with.end(), b.begin() + (long)at);
        return b;
    };
    std::vector<BYTE> tooMany = bytes;  // 4097 images claimed and present
    // 54 + 4097 * 1024 = 4195382 bytes. The file size and width fields are set to match below, so
    // the strip is not simply cut short. Three bytes of each field are enough, as both values are
    // below 2^24 and the fourth byte is zero already.
    tooMany.resize(54 + (size_t)4097 * 16 * 16 * 4);
    tooMany[2] = (BYTE)tooMany.size();
    tooMany[3] = (BYTE)(tooMany.size() >> 8);
    tooMany[4] = (BYTE)(tooMany.size() >> 16);
    tooMany[18] = (BYTE)(4097 * 16);
    tooMany[19] = (BYTE)((4097 * 16) >> 8);
    tooMany[20] = (BYTE)((4097 * 16) >> 16);
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {'B'}},
        {"headers only", std::vector<BYTE>(bytes.begin(), bytes.begin() + 54)},
        {"cut by one", std::vector<BYTE>(bytes.begin(), bytes.end() - 1)},
        {"one too many", [&] { auto b = bytes; b.push_back(0); return b; }()},
        {"65535 wide", damaged(18, {0xFF, 0xFF, 0, 0})},
        {"65535 high", damaged(22, {0xFF, 0xFF, 0, 0})},
        {"24 bits", damaged(28, {24, 0})},
        {"compressed", damaged(30, {1, 0, 0, 0})},
        {"not a bitmap", damaged(0, {'X'})},
        {"4097 images", tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(userimages::FromBytes(c.bytes.data(), c.bytes.size(), images));
        EXPECT_EQ(images.GetCount(), 2);
        EXPECT_EQ(UserStripPixel(images, 17, 3), UserPixel(17, 3));
    }
    // Tries prefixes of 0, 97, 194 bytes and so on, which end at varying places within rows and
    // pixels.
    for (size_t cut = 0; cut < bytes.size(); cut += 97)
        EXPECT_FALSE(userimages::FromBytes(bytes.data(), cut, images)) << cut;
    // The same object that refused all the damaged bytes must still accept the whole strip, going
    // from two images to three.
    ASSERT_TRUE(userimages::FromBytes(bytes.data(), bytes.size(), images));
    EXPECT_EQ(images.GetCount(), 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; x += 5) EXPECT_EQ(UserStripPixel(images, x, y), UserPixel(x, y)) << x << "," << y;
}

// The wizard started afresh in the folder, as a new process would: no user
// images yet.
CMainFrame* UserImagesNewProcess() {
    // The close has to come before the clearing below: an edited strip is saved as the wizard
    // closes, and clearing first would lose it.
    if (theApp.m_pMainWnd != nullptr) {
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    // The user images belong to the toolbar class and outlive the frame. Left in place, they would
    // make a restart look successful without anything being read back.
    CRuzaToolBar::GetUserImages().Clear();
    CRuzaToolBar::SetUserImagesInUse(FALSE);
    return StartWizard();
}

// Makes a scratch folder the current directory for the length of a test, because the wizard looks
// for its images file relative to that directory. Declare it before starting the wizard.
class UserImagesFolder {
public:
    UserImagesFolder() {
        // With a null buffer getcwd allocates the result, which is freed here once copied. If it
        // fails, the root folder is the one to return to.
        char* old = getcwd(nullptr, 0);
        m_old = old != nullptr ? old : "/";
        free(old);
        EXPECT_EQ(chdir(m_dir.Host().c_str()), 0);
    }
    ~UserImagesFolder() {
        // The wizard is closed while the folder is still current, and the shared images are
        // cleared so that later tests start without them. The scratch folder member is destroyed
        // only after this body, when the process has left it.
        if (theApp.m_pMainWnd != nullptr) {
            MessageBoxes boxes;
            StartWizard()->SendMessage(WM_CLOSE);
        }
        CRuzaToolBar::GetUserImages().Clear();
        CRuzaToolBar::SetUserImagesInUse(FALSE);
        EXPECT_EQ(chdir(m_old.c_str()), 0);
    }
    apptest::ScratchDir& Dir() { return m_dir; }

private:
    apptest::ScratchDir m_dir{"userfolder"};
    std::string m_old;
};

TEST(WizardUserImages, AnEditedStripComesBackAfterARestartAndTheFileIsNeverWritten) {
    UserImagesFolder folder;
    const std::string file = UserBmp(48, 16, 24);
    folder.Dir().Write("UserImages.bmp", file);
    {
        // Nothing saved from an earlier test.
        CRuzaRegistryHolder holder;
        // A strip saved earlier would be used in place of the file, so the saved settings are
        // deleted before the first start.
        holder.Create(FALSE, FALSE).DeleteKey(theApp.GetRegSectionPath(), FALSE);
    }
    ASSERT_NE(UserImagesNewProcess(), nullptr);
    // This reference stays valid across the restarts below, since the object is shared by the
    // class; only its contents change.
    CRuzaToolBarImages& user = CRuzaToolBar::GetUserImages();
    ASSERT_TRUE(CRuzaToolBar::HasUserImages());
    ASSERT_EQ(user.GetCount(), 3);
    EXPECT_EQ(user.GetImageSize(), CSize(16, 16));
    EXPECT_EQ(UserStripPixel(user, 40, 9), UserPixel(40, 9));

    // A new image, as the appearance dialog's New makes it, and one drawn
    // over.
    CRuzaToolBarImages drawn;
    folder.Dir().Write("drawn.bmp", UserBmp(16, 16, 32));
    ASSERT_EQ(userimages::LoadFile(folder.Dir().Win("drawn.bmp"), drawn), userimages::loaded);
    {
        HDC dc = ::CreateCompatibleDC(NULL);
        // A bitmap can be selected into one device context at a time, so it is taken out again
        // before AddImage uses it.
        HGDIOBJ old = ::SelectObject(dc, drawn.GetStripBitmap());
        ::SetPixel(dc, 3, 4, RGB(200, 10, 30));
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
    }
    // The new image gets index 3, so its pixels start at x = 3 * 16 = 48 in the joined strip.
    ASSERT_EQ(user.AddImage(drawn.GetStripBitmap(), TRUE), 3);
    ASSERT_TRUE(user.IsModified());

    // Restart: the same four images.
    ASSERT_NE(UserImagesNewProcess(), nullptr);
    ASSERT_TRUE(CRuzaToolBar::HasUserImages());
    // The file holds three images, so a count of four proves that the strip came from the saved
    // settings.
    ASSERT_EQ(user.GetCount(), 4);
    EXPECT_EQ(UserStripPixel(user, 48 + 3, 4), RGB(200, 10, 30));
    // A pixel beside the drawn one keeps its generated colour, which was computed from x = 5 in
    // the single image's own file, not from x = 53.
    EXPECT_EQ(UserStripPixel(user, 48 + 5, 4), UserPixel(5, 4));
    EXPECT_EQ(UserStripPixel(user, 40, 9), UserPixel(40, 9));
    // The file is as it was.
    std::ifstream in(folder.Dir().Host("UserImages.bmp"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);

    // A damaged saved strip: the file's images, nothing else lost.
    {
        // The wizard is closed before the junk is written, as a later close could save a good
        // strip over it.
        MessageBoxes boxes;
        StartWizard()->SendMessage(WM_CLOSE);
    }
    {
        CRuzaRegistryHolder holder;
        CRuzaRegistry& reg = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(reg.CreateKey(theApp.GetRegSectionPath(_T("\\") + CString(userimages::kStateKey))));
        // Starts with the bitmap signature but is far shorter than the headers, so a check of the
        // signature alone would not refuse it.
        BYTE junk[] = {'B', 'M', 1, 2, 3};
        ASSERT_TRUE(reg.WriteBinary(userimages::kStripValue, junk, sizeof(junk)));
    }
    ASSERT_NE(UserImagesNewProcess(), nullptr);
    // Three images, not four: the added one was in the damaged strip only, and the start falls
    // back to the file.
    EXPECT_EQ(user.GetCount(), 3);
    EXPECT_EQ(UserStripPixel(user, 40, 9), UserPixel(40, 9));
}

TEST(WizardUserImages, ABadUserImagesFileStartsTheWizardWithoutUserImages) {
    UserImagesFolder folder;
    {
        CRuzaRegistryHolder holder;
        // Without this a strip saved by another test could supply user images and hide the refusal
        // of the file.
        holder.Create(FALSE, FALSE).DeleteKey(theApp.GetRegSectionPath(), FALSE);
    }
    // An empty file, a width of two and a half images, and a height of 32 with a width that fits.
    // Each pass restarts the wizard, so each file is read by a fresh start.
    for (const std::string& bytes : {std::string(), UserBmp(40, 16, 24), UserBmp(32, 32, 24)}) {
        folder.Dir().Write("UserImages.bmp", bytes);
        CMainFrame* frame = UserImagesNewProcess();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(CRuzaToolBar::HasUserImages());
        EXPECT_EQ(CRuzaToolBar::GetUserImages().GetCount(), 0);
        EXPECT_NE(frame->GetControlBar(0xE806), nullptr) << "the menu bar is there";
    }
}

}  // namespace
