// Image strips: loading from PNG and bitmap resources and files, building,
// drawing in each state, scaling and shared views.
#include "StripTestSupport.h"
#include "core/fs.h"
#include "data/strips.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "tests/TestPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace striptest;

namespace {

// Every test below runs on the set-up that StripTest provides; the class adds nothing but a suite
// name of its own.
class ToolBarImagesTest : public StripTest {};

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The element (B, G, R, A) of a strip pixel, counted from the top.
DWORD StripElement(const CRuzaToolBarImages& strip, int x, int y) {
    // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section. A plain bitmap
    // returns the smaller BITMAP size, so it ends in the marker value below, as do an empty strip
    // and any depth but 32 bits.
    DIBSECTION ds = {};
    HBITMAP bitmap = strip.GetStripBitmap();
    if (bitmap == NULL || ::GetObject(bitmap, sizeof ds, &ds) != (int)sizeof ds || ds.dsBm.bmBitsPixel != 32)
        return 0xDEADBEEF;
    // A positive biHeight means the rows are stored bottom-up, so the row is flipped: in a strip
    // 16 high, y = 0 is stored row 15. A negative height is top-down and y is used as it stands.
    int row = ds.dsBmih.biHeight > 0 ? ds.dsBm.bmHeight - 1 - y : y;
    // At 32 bits a row has no padding, so the width in pixels is also the step between rows. Read
    // as a DWORD, the bytes B, G, R, A give 0xAARRGGBB, the form of the expected values in the
    // tests.
    return ((const DWORD*)ds.dsBm.bmBits)[(size_t)row * ds.dsBm.bmWidth + x];
}

// An ASSERT in a helper leaves only the helper, so the calling test is marked as failed but runs
// on. The size is set before the load because it decides how the bitmap is divided into images.
void LoadSixteen(CRuzaToolBarImages& strip, UINT id, BOOL add = FALSE) {
    ASSERT_TRUE(strip.SetImageSize(CSize(16, 16)));
    ASSERT_TRUE(strip.Load(id, NULL, add));
}

// Runs the whole sequence that drawing needs: BeginDraw fills the scope, Draw paints, EndDraw
// closes the same scope. EndDraw runs even when Draw refuses, so a refused index leaves no scope
// open. FALSE can come from BeginDraw or from Draw.
BOOL DrawOne(CRuzaToolBarImages& strip, Canvas& canvas, int x, int y, int index, BOOL hilite = FALSE,
             BOOL disabled = FALSE, BOOL shadow = FALSE, BOOL fadeScope = FALSE, BOOL inactive = FALSE) {
    CRuzaImageDrawScope scope;
    if (!strip.BeginDraw(scope, 0, 0, fadeScope)) return FALSE;
    BOOL drawn = strip.Draw(canvas.Dc(), x, y, index, hilite, disabled, FALSE, shadow, inactive);
    strip.EndDraw(scope);
    return drawn;
}

// Makes the folder when needed but not the file, so the name of a missing file can be built this
// way too.
std::string Scratch(const char* name) {
    std::filesystem::path dir = std::filesystem::path(taviro_test::kBinaryDir) / "strip_test_files";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Widens byte by byte without decoding, which is right for ASCII paths only.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A file that cannot be opened gives an empty vector, not an error.
std::vector<char> FileBytes(const std::wstring& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The old entry is removed first, so the bytes land in a fresh file. The stream is a temporary
// that closes at the end of its statement, so everything is on disk before the path is returned.
std::string WriteScratch(const char* name, const std::vector<char>& bytes) {
    std::string path = Scratch(name);
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    return path;
}

}  // namespace

// Premultiplying turns 200 at alpha 128 into 200 * 128 / 255 = 100. Doing it again to a strip that
// is already premultiplied gives 100 * 128 / 255 = 50, which is what the last case expects when
// the check for need is switched off.
TEST_F(ToolBarImagesTest, PngResourcesArePremultipliedUnlessAlreadySo) {
    // The half-transparent green band is 200 straight, 100 premultiplied.
    struct Case {
        UINT id;
        BOOL onlyIfNeeded;
        int green;
    } cases[] = {
        {IDB_TEST_STRIP32, FALSE, 100},
        {IDB_TEST_STRIP32, TRUE, 100},
        {IDB_TEST_STRIP32_PREMULTIPLIED, TRUE, 100},
        {IDB_TEST_STRIP32_PREMULTIPLIED, FALSE, 50},
    };
    for (const Case& c : cases) {
        CRuzaToolBarImages strip;
        // Has to come before the load, since the pixels are premultiplied while they are read in.
        strip.SetPremultiplyOnlyIfNeeded(c.onlyIfNeeded);
        LoadSixteen(strip, c.id);
        EXPECT_EQ(32, strip.GetBitsPerPixel());
        EXPECT_EQ(2, strip.GetCount());
        // Green sits in bits 8 to 15, so the difference from 100 is taken off in steps of 0x100:
        // for 50 the expected element is 0x80006400 - 0x3200 = 0x80003200. Alpha stays 0x80 in all
        // cases.
        EXPECT_EQ(0x80006400u - (100 - c.green) * 0x100u, StripElement(strip, 3, 0)) << c.id << " " << c.onlyIfNeeded;
        // Opaque red is the same straight or premultiplied, and a fully transparent pixel is zero
        // in every channel.
        EXPECT_EQ(0xFFFF0000u, StripElement(strip, 4, 4));
        EXPECT_EQ(0u, StripElement(strip, 0, 8));
    }
}

TEST_F(ToolBarImagesTest, AddModeLoadsEachResourceOnceAndRemembersWhereItStarts) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    LoadSixteen(strip, IDB_TEST_STRIP24_SECOND, TRUE);
    // The first resource is asked for again and must add nothing: the strip holds its two images
    // plus one from the second resource, 3 and not 5.
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    EXPECT_EQ(3, strip.GetCount());
    // The offset is the index of a resource's first image in the strip. The second resource
    // follows the two images of the first, hence 2; an id that was never loaded gives -1.
    EXPECT_EQ(0, strip.GetResourceOffset(IDB_TEST_STRIP24));
    EXPECT_EQ(2, strip.GetResourceOffset(IDB_TEST_STRIP24_SECOND));
    EXPECT_EQ(-1, strip.GetResourceOffset(IDB_TEST_STRIP4));
}

TEST_F(ToolBarImagesTest, AFailedLoadEmptiesTheStripAndAFailedAddKeepsIt) {
    // The damaged files are cut from good ones, so their first bytes are right and the failure
    // comes later in the reading.
    std::vector<char> png = FileBytes(DataFile("strip32.png"));
    std::vector<char> bmp = FileBytes(DataFile("strip24.bmp"));
    // A PNG header promising 30000 x 30000 pixels and nothing after it.
    std::vector<char> huge(png.begin(), png.begin() + 33);
    // The first 33 bytes of a PNG are the 8-byte signature and the 25-byte IHDR chunk. Width is at
    // bytes 16 to 19 and height at 20 to 23, high byte first, so 00 00 75 30 is 30000.
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0;
    huge[18] = huge[22] = 0x75;
    huge[19] = huge[23] = 0x30;
    // Opening a pipe that has no writer can block for good, so a loader that simply opened this
    // path would hang the test instead of failing it. mkfifo refuses an existing name, which is
    // why one left by an earlier run is removed first.
    std::string fifo = Scratch("pipe.png");
    std::filesystem::remove(fifo);
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    // A directory with a bitmap's extension: the name alone must not be enough for a load to
    // succeed.
    std::string folder = Scratch("folder.bmp");
    std::filesystem::create_directories(folder);

    const std::pair<const char*, std::string> files[] = {
        {"missing", Scratch("missing.png")},
        {"empty", WriteScratch("empty.png", {})},
        {"truncated png", WriteScratch("truncated.png", std::vector<char>(png.begin(), png.begin() + 40))},
        {"truncated bmp", WriteScratch("truncated.bmp", std::vector<char>(bmp.begin(), bmp.begin() + 60))},
        {"huge png", WriteScratch("huge.png", huge)},
        {"text as bmp", WriteScratch("text.bmp", std::vector<char>(200, 'x'))},
        {"pipe", fifo},
        {"directory", folder},
    };
    // Outside add mode the old strip goes before the new one is read.
    CRuzaToolBarImages strip;
    // The strip is filled again before each file; otherwise it would still be empty from the
    // previous failure and the checks would prove nothing.
    for (const auto& [what, path] : files) {
        LoadSixteen(strip, IDB_TEST_STRIP24);
        EXPECT_FALSE(strip.LoadFromFile(Wide(path).c_str())) << what;
        EXPECT_EQ(NULL, strip.GetStripBitmap()) << what;
        EXPECT_EQ(0, strip.GetCount()) << what;
        EXPECT_FALSE(strip.IsUserImage()) << what;
    }
    // The lambdas capture nothing, so they convert to plain function pointers and both ways of
    // naming a resource go through the same checks.
    const struct {
        const char* what;
        BOOL (*load)(CRuzaToolBarImages&, BOOL add);
    } resources[] = {
        {"numeric id", [](CRuzaToolBarImages& s, BOOL add) { return s.Load(31999, NULL, add); }},
        {"named", [](CRuzaToolBarImages& s, BOOL add) { return s.LoadFromResource(_T("NO_SUCH_STRIP"), NULL, add); }},
    };
    for (const auto& r : resources) {
        LoadSixteen(strip, IDB_TEST_STRIP24);
        // The same handle afterwards shows that the failed add left the bitmap itself alone and
        // did not rebuild an equal one.
        const HBITMAP before = strip.GetStripBitmap();
        EXPECT_FALSE(r.load(strip, TRUE)) << r.what;
        EXPECT_EQ(before, strip.GetStripBitmap()) << r.what;
        EXPECT_EQ(2, strip.GetCount()) << r.what;
        // The order matters: the failed add has to leave the two images in place, so that this
        // load outside add mode has something to empty.
        EXPECT_FALSE(r.load(strip, FALSE)) << r.what;
        EXPECT_EQ(NULL, strip.GetStripBitmap()) << r.what;
        EXPECT_EQ(0, strip.GetCount()) << r.what;
    }
    std::filesystem::remove(fifo);
}

TEST_F(ToolBarImagesTest, BareFileNamesLieBesideTheProgramAndCapitalPngIsPng) {
    // The buffer is one longer than the length passed and starts as zeros, so the path is
    // terminated even if it is cut.
    TCHAR module[MAX_PATH + 1] = {0};
    ::GetModuleFileName(NULL, module, MAX_PATH);
    CString programFolder = module;
    // Adding one keeps the trailing backslash: in C:\app\t.exe the last one is at 6, and Left(7)
    // gives C:\app\. The expected file name below is made by appending to this.
    programFolder = programFolder.Left(programFolder.ReverseFind(_T('\\')) + 1);
    // The standard library works with POSIX paths here while the strip is given Windows ones, so
    // the folder is kept in both forms.
    std::string posixFolder = TavPathToPosix(programFolder);
    const std::wstring png = DataFile("strip32.png");
    std::filesystem::copy_file(std::string(png.begin(), png.end()), posixFolder + "/STRIP_TEST.PNG",
                               std::filesystem::copy_options::overwrite_existing);

    CRuzaToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    // Two rules meet in this call: the name has no folder, so it is looked for beside the program,
    // and the extension in capitals must still choose the PNG reader.
    ASSERT_TRUE(strip.LoadFromFile(_T("STRIP_TEST.PNG")));
    // The strip remembers the full path it resolved, not the bare name it was given.
    EXPECT_EQ(programFolder + _T("STRIP_TEST.PNG"), strip.GetFileName());
    EXPECT_EQ(32, strip.GetBitsPerPixel());
    EXPECT_TRUE(strip.IsUserImage());

    // A path with a slash is taken as it stands.
    ASSERT_TRUE(strip.LoadFromFile(DataFile("strip24.bmp").c_str()));
    EXPECT_EQ(CString(DataFile("strip24.bmp").c_str()), strip.GetFileName());
    EXPECT_EQ(24, strip.GetBitsPerPixel());
    // The copy lies in the program's own folder, not among the scratch files, so it is taken away
    // again.
    std::filesystem::remove(posixFolder + "/STRIP_TEST.PNG");
}

TEST_F(ToolBarImagesTest, CountRoundsDownAndEmptyImageSizesAreRefused) {
    CRuzaToolBarImages strip;
    HBITMAP wide = SolidBitmap(100, 15, kRed);
    // AddImage returns the index of the last image it added. 100 / 16 rounds down to 6 images, so
    // the index is 5, and the 4 columns left over do not count.
    EXPECT_EQ(5, strip.AddImage(wide));
    EXPECT_EQ(6, strip.GetCount());
    // A zero width or height could not divide the strip into images. The refused call must leave
    // the earlier size in force, as the next check shows.
    EXPECT_FALSE(strip.SetImageSize(CSize(0, 15)));
    EXPECT_FALSE(strip.SetImageSize(CSize(16, 0)));
    EXPECT_EQ(CSize(16, 15), strip.GetImageSize());
    // Counting again from the bitmap's width must give the same 6, since the refused sizes changed
    // nothing.
    strip.UpdateCount();
    EXPECT_EQ(6, strip.GetCount());
    ::DeleteObject(wide);

    CImageList empty;
    // A list of 0 x 0 images would bring in an empty size by another route; it is refused too, and
    // the strip keeps its own size.
    empty.Create(0, 0, ILC_COLOR32, 0, 0);
    EXPECT_FALSE(strip.CreateFromImageList(empty));
    EXPECT_EQ(CSize(16, 15), strip.GetImageSize());
}

TEST_F(ToolBarImagesTest, UpdateImageReplacesOnlyImagesOfTheStrip) {
    CRuzaToolBarImages strip;
    strip.SetImageSize(CSize(16, 16));
    // The strip comes from a file here, and its images can be replaced.
    ASSERT_TRUE(strip.LoadFromFile(DataFile("strip24.bmp").c_str()));
    HBITMAP green = SolidBitmap(16, 16, RGB(0, 255, 0));
    // The strip holds images 0 and 1, so 2 is the first index past the end. A refused update must
    // not mark the strip as modified.
    EXPECT_FALSE(strip.UpdateImage(2, green));
    EXPECT_FALSE(strip.UpdateImage(-1, green));
    EXPECT_FALSE(strip.IsModified());
    EXPECT_TRUE(strip.UpdateImage(1, green));
    EXPECT_TRUE(strip.IsModified());
    Canvas canvas(32, 16);
    // Both images are drawn side by side, to show that replacing image 1 left image 0 with its
    // black square.
    DrawOne(strip, canvas, 0, 0, 0);
    DrawOne(strip, canvas, 16, 0, 1);
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(4, 4));
    EXPECT_EQ(RGB(0, 255, 0), canvas.At(16, 0));
    ::DeleteObject(green);

    CRuzaToolBarImages fromResource;
    LoadSixteen(fromResource, IDB_TEST_STRIP24);
    EXPECT_FALSE(fromResource.UpdateImage(0, green));
}

TEST_F(ToolBarImagesTest, ImagesAddedToAScaledStripAreScaledAndStayTheCallers) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    // Scaling by 1.5 takes the images from 16 to 24 pixels, and whatever is added afterwards has
    // to be brought to that size.
    ASSERT_TRUE(strip.SmoothResize(1.5));
    EXPECT_EQ(CSize(24, 24), strip.GetImageSize());
    void* bits = NULL;
    HBITMAP added = CRuzaDrawManager::CreateBitmap24(CSize(16, 16), &bits);
    // One loop can run over the whole bitmap because a row of 16 * 3 = 48 bytes is a multiple of 4
    // and so has no padding. Byte 0 of each pixel is blue.
    for (int i = 0; i < 16 * 16; ++i) ((BYTE*)bits)[i * 3] = 255;  // blue
    EXPECT_EQ(2, strip.AddImage(added));
    EXPECT_EQ(3, strip.GetCount());
    BITMAP bm;
    // The bitmap handed in must still exist and still be 16 wide: the strip scales a copy, and the
    // caller goes on owning the original and deletes it.
    ASSERT_EQ((int)sizeof bm, ::GetObject(added, sizeof bm, &bm));
    EXPECT_EQ(16, bm.bmWidth);
    Canvas canvas(24, 24);
    DrawOne(strip, canvas, 0, 0, 2);
    EXPECT_LE(ChannelDistance(RGB(0, 0, 255), canvas.At(12, 12)), 2);
    // The last pixel of the 24 x 24 image is checked as well, since an image added without scaling
    // would fill only the first 16 columns and rows. The tolerance of 2 allows for rounding in the
    // resampling.
    EXPECT_LE(ChannelDistance(RGB(0, 0, 255), canvas.At(23, 23)), 2);
    ::DeleteObject(added);
}

TEST_F(ToolBarImagesTest, DrawRefusesIndexesOutsideTheStripAndSkipsShadowsAtLowColour) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    Canvas canvas(16, 16);
    // The strip has two images, so -1 and 2 are the nearest indexes outside it on either side.
    EXPECT_FALSE(DrawOne(strip, canvas, 0, 0, -1));
    EXPECT_FALSE(DrawOne(strip, canvas, 0, 0, 2));
    SetScreen(8, 96);
    // Leaving out the shadow counts as success: Draw returns TRUE although no pixel of the canvas
    // may change.
    EXPECT_TRUE(DrawOne(strip, canvas, 0, 0, 0, FALSE, FALSE, TRUE));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(kSentinel, canvas.At(x, y));
}

TEST_F(ToolBarImagesTest, BlendedImagesInEachState) {
    // A pixel of the image blended over the sentinel with the constant alpha
    // of the state. Only a strip with a lighter copy (4 bits or fewer) fades;
    // on glass the 4-bit strip is blended too.
    struct Case {
        const char* state;
        UINT id;
        BOOL glass, disabled, fadeScope, inactive;
        int alpha;
        COLORREF color;
    } cases[] = {
        {"normal", IDB_TEST_STRIP32, FALSE, FALSE, FALSE, FALSE, 255, kRed},
        {"disabled", IDB_TEST_STRIP32, FALSE, TRUE, FALSE, FALSE, 127, kRed},
        {"active in a fade scope", IDB_TEST_STRIP32, FALSE, FALSE, TRUE, FALSE, 255, kRed},
        {"inactive without a lighter copy", IDB_TEST_STRIP32, FALSE, FALSE, TRUE, TRUE, 255, kRed},
        {"on glass", IDB_TEST_STRIP4, TRUE, FALSE, FALSE, FALSE, 255, RGB(0, 0, 0)},
        // From the lighter copy: black lifted by 130 per cent.
        {"faded on glass", IDB_TEST_STRIP4, TRUE, FALSE, TRUE, TRUE, 150,
         CRuzaDrawManager::ScaleColorChannels(RGB(0, 0, 0), 1.3, 1.3, 1.3)},
    };
    // The strip is made anew for each case, so no copy prepared for one state can serve another.
    for (const Case& c : cases) {
        CRuzaToolBarImages strip;
        LoadSixteen(strip, c.id);
        // The 4-bit strip has no alpha and needs the key colour to mark its clear pixels; the
        // 32-bit one carries alpha and gets no key.
        strip.SetTransparentColor(c.id == IDB_TEST_STRIP4 ? kMagenta : (COLORREF)-1);
        // The setting is static and holds for every strip, so each case sets it, including those
        // that need it off.
        CRuzaToolBarImages::SetDrawOnGlass(c.glass);
        Canvas canvas(16, 16);
        ASSERT_TRUE(DrawOne(strip, canvas, 0, 0, 0, FALSE, c.disabled, FALSE, c.fadeScope, c.inactive));
        // The ground is the sentinel, 10, 20, 30. For the disabled red image at alpha 127 this
        // gives red (255 * 127 + 10 * 128) / 255 = 132, green 20 * 128 / 255 = 10 and blue 15.
        auto mix = [&](int image, int ground) { return (image * c.alpha + ground * (255 - c.alpha)) / 255; };
        const COLORREF expected = RGB(mix(GetRValue(c.color), 10), mix(GetGValue(c.color), 20), mix(GetBValue(c.color), 30));
        EXPECT_LE(ChannelDistance(expected, canvas.At(6, 6)), 2) << c.state;
        // A clear pixel of the image must leave the ground as it was in every state, whatever the
        // constant alpha.
        EXPECT_EQ(kSentinel, canvas.At(0, 8)) << c.state;
    }
}

TEST_F(ToolBarImagesTest, DisabledLowColourImagesAreEmbossed) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP4);
    strip.SetTransparentColor(kMagenta);
    // Larger than the image, with the drawing moved in by 2, so that the highlight falling outside
    // the square and the ground beyond it can both be seen.
    Canvas canvas(20, 20);
    ASSERT_TRUE(DrawOne(strip, canvas, 2, 2, 0, FALSE, TRUE));
    canvas.Save("disabled4.png");
    // The square covers 4 to 11 in both directions and is drawn in the shadow colour. The
    // highlight lies one pixel further right and down beneath it, so it shows only at 12, and 13
    // is ground again.
    EXPECT_EQ(Shadow(), canvas.At(2 + 4, 2 + 4));
    EXPECT_EQ(Shadow(), canvas.At(2 + 11, 2 + 11));
    EXPECT_EQ(Highlight(), canvas.At(2 + 12, 2 + 12));
    EXPECT_EQ(kSentinel, canvas.At(2 + 13, 2 + 13));
    EXPECT_EQ(kSentinel, canvas.At(2 + 0, 2 + 0));
    // The white pixel counts as highlight: no silhouette there.
    EXPECT_EQ(kSentinel, canvas.At(2 + 1, 2 + 1));
}

TEST_F(ToolBarImagesTest, ColourKeyImagesInEachState) {
    // The black square of image 0 on magenta: plain, highlighted (the light
    // brush where the key is), disabled (greyed toward button highlight) and
    // shadowed, on a rich screen and on a 16-bit one, where the images go
    // through the scaling DC, with TransparentBlt and with the mask blit.
    Canvas greyProbe(1, 1, RGB(0, 0, 0));
    // The expected grey is made by greying one black pixel with the same GrayRect arguments, so
    // the test follows the system colours instead of holding a fixed value.
    CRuzaDrawManager(*greyProbe.Dc()).GrayRect(CRect(0, 0, 1, 1), -1, kMagenta, (COLORREF)-1);
    const COLORREF greyBlack = greyProbe.At(0, 0);
    struct Case {
        const char* state;
        BOOL hilite, disabled, shadow;
        COLORREF square, ground;
    };
    for (int bits : {32, 16}) {
        // The screen is set before the light brush is read and the strip loaded, so that both
        // belong to the depth under test.
        SetScreen(bits, 96);
        LOGBRUSH light = {};
        GetGlobalData().brushLight.GetLogBrush(&light);
        // Highlighting swaps the roles: the square stays ground and the key area gets the brush.
        // For the shadow, a channel where the key is 255 comes out as the shadow's value and one
        // where it is 0 comes out as 0, so a shadow of (128, 128, 128) gives (128, 0, 128).
        const Case cases[] = {
            {"plain", FALSE, FALSE, FALSE, RGB(0, 0, 0), kSentinel},
            {"highlighted", TRUE, FALSE, FALSE, kSentinel, light.lbColor},
            {"disabled", FALSE, TRUE, FALSE, greyBlack, kSentinel},
            // The silhouette's raster operation with the shadow colour as text
            // colour keeps the key's bits under it: ((key ^ P) & S) ^ P.
            {"shadowed", FALSE, FALSE, TRUE, ((kMagenta ^ Shadow()) & Shadow()) ^ Shadow(), kSentinel},
        };
        CRuzaToolBarImages strip;
        LoadSixteen(strip, IDB_TEST_STRIP24);
        strip.SetTransparentColor(kMagenta);
        for (BOOL rightToLeft : {FALSE, TRUE}) {
            CRuzaToolBarImages::SetRightToLeft(rightToLeft);  // no TransparentBlt: the mask blit
            for (const Case& c : cases) {
                // A fresh canvas each time, so the ground pixel cannot be left over from the
                // highlighted case.
                Canvas canvas(16, 16);
                ASSERT_TRUE(DrawOne(strip, canvas, 0, 0, 0, c.hilite, c.disabled, c.shadow));
                EXPECT_EQ(c.square, canvas.At(6, 6)) << bits << " bits, " << c.state << ", rtl " << rightToLeft;
                EXPECT_EQ(c.ground, canvas.At(0, 0)) << bits << " bits, " << c.state << ", rtl " << rightToLeft;
            }
        }
        // The direction is static, so it is put back before the next screen depth loads its strip.
        CRuzaToolBarImages::SetRightToLeft(FALSE);
    }
}

TEST_F(ToolBarImagesTest, DisabledImageOnA16BitScreenKeepsTheKeyOfTheScalingBackground) {
    // The grey key is read from the scaling DC before the image covers it:
    // an image whose top-left pixel is not the key still has its key
    // pixels left clear.
    Canvas greyProbe(1, 1, RGB(0, 0, 0));
    CRuzaDrawManager(*greyProbe.Dc()).GrayRect(CRect(0, 0, 1, 1), -1, kMagenta, (COLORREF)-1);
    const COLORREF greyBlack = greyProbe.At(0, 0);
    SetScreen(16, 96);
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    void* bits = NULL;
    HBITMAP added = CRuzaDrawManager::CreateBitmap24(CSize(16, 16), &bits);
    ASSERT_NE(bits, nullptr);
    BYTE* p = (BYTE*)bits;
    // The pointer simply runs on from row to row, as 48 bytes need no padding. All rows are alike,
    // so it makes no difference whether the bitmap is stored top-down or bottom-up.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x, p += 3) {
            // Black in the four left columns, the magenta key elsewhere.
            const COLORREF c = x < 4 ? RGB(0, 0, 0) : kMagenta;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    const int index = strip.AddImage(added);
    ::DeleteObject(added);
    ASSERT_GE(index, 0);
    strip.SetTransparentColor(kMagenta);
    Canvas canvas(16, 16);
    ASSERT_TRUE(DrawOne(strip, canvas, 0, 0, index, FALSE, TRUE));
    // Column 1 lies in the black part and must be greyed; column 10 lies in the key part and must
    // show the ground. Taking the key from the image's top-left pixel would pick black and get
    // both wrong.
    EXPECT_EQ(greyBlack, canvas.At(1, 8));
    EXPECT_EQ(kSentinel, canvas.At(10, 8)) << "the key stays clear";
}

TEST_F(ToolBarImagesTest, HighlightedAlphaImagesPaintTheLightBrushOnFaceAndHighlightPixels) {
    for (int bits : {32, 16}) {  // from a cached copy, and through the mask
        SetScreen(bits, 96);
        // Builds opaque elements only, for which straight and premultiplied values are equal, so
        // the row can be written directly.
        auto element = [](COLORREF c) {
            return 0xFF000000u | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
        };
        void* pixels = NULL;
        HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize(4, 1), &pixels);
        // One pixel for each outcome: face and highlight are to be painted, while red and the
        // clear pixel are to be left alone.
        const DWORD row[4] = {element(Face()), element(kRed), 0u, element(Highlight())};
        memcpy(pixels, row, sizeof row);
        CRuzaToolBarImages strip;
        // With a size of 4 x 1 the whole row is image 0.
        strip.SetImageSize(CSize(4, 1));
        ASSERT_EQ(0, strip.AddImage(bitmap, TRUE));
        ::DeleteObject(bitmap);
        LOGBRUSH light = {};
        GetGlobalData().brushLight.GetLogBrush(&light);
        Canvas canvas(4, 1);
        ASSERT_TRUE(DrawOne(strip, canvas, 0, 0, 0, TRUE));
        // Only the face and highlight pixels take the brush. The red one shows the sentinel and
        // not red, so highlighting paints the brush alone and not the image.
        EXPECT_EQ(light.lbColor, canvas.At(0, 0)) << bits;
        EXPECT_EQ(kSentinel, canvas.At(1, 0)) << bits;
        EXPECT_EQ(kSentinel, canvas.At(2, 0)) << bits;
        EXPECT_EQ(light.lbColor, canvas.At(3, 0)) << bits;
    }
}

TEST_F(ToolBarImagesTest, HighlightedImagesFollowAChangeOfSystemColours) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24);
    strip.SetTransparentColor(kMagenta);
    Canvas before(16, 16);
    // The first draw gives the strip the chance to keep a highlighted copy made with the old
    // colours.
    ASSERT_TRUE(DrawOne(strip, before, 0, 0, 0, TRUE));
    const INT indexes[] = {COLOR_BTNHIGHLIGHT};
    const COLORREF colors[] = {RGB(250, 200, 100)};
    TavSetSysColors(1, indexes, colors);
    // The light brush is recalculated here, so it must be read after this call. The strip is not
    // loaded again, and a copy kept from the first draw would show up as the old colour.
    GetGlobalData().UpdateSysColors();
    LOGBRUSH light = {};
    GetGlobalData().brushLight.GetLogBrush(&light);
    Canvas after(16, 16);
    ASSERT_TRUE(DrawOne(strip, after, 0, 0, 0, TRUE));
    // Makes sure that the change of colour really altered the brush; without it the last check
    // could pass on a stale copy.
    EXPECT_NE(before.At(0, 0), after.At(0, 0));
    EXPECT_EQ(light.lbColor, after.At(0, 0));
}

TEST_F(ToolBarImagesTest, TheMaskBlitLeavesTheDestinationWithAWhiteBackgroundAndBlackText) {
    Canvas source(4, 4, kMagenta);
    source.Dc()->SetPixel(1, 1, kRed);
    CRuzaToolBarImages::SetRightToLeft(TRUE);  // the mask blit
    Canvas dest(8, 8);
    // Unusual colours are set first, so that black and white afterwards can only come from the
    // blit. Code that draws text on the same DC after it has to set its own colours again.
    dest.Dc()->SetTextColor(RGB(1, 2, 3));
    dest.Dc()->SetBkColor(RGB(4, 5, 6));
    CRuzaToolBarImages::BlitTransparent(dest.Dc()->GetSafeHdc(), 2, 2, 4, 4, source.Dc(), 0, 0, kMagenta);
    EXPECT_EQ(RGB(0, 0, 0), dest.Dc()->GetTextColor());
    EXPECT_EQ(RGB(255, 255, 255), dest.Dc()->GetBkColor());
    // The source lands at (2, 2), so its red pixel (1, 1) appears at (3, 3), while the corners (2,
    // 2) and (5, 5) are key pixels and stay ground.
    EXPECT_EQ(kRed, dest.At(3, 3));
    EXPECT_EQ(kSentinel, dest.At(2, 2));
    EXPECT_EQ(kSentinel, dest.At(5, 5));
}

TEST_F(ToolBarImagesTest, DrawAlignedPlacesAndCutsTheImage) {
    // The PNG's red square covers columns 4 to 11 of its 16.
    struct Case {
        int align, width;
        int firstRed, lastRed;
    } cases[] = {
        {CRuzaToolBarImages::alignCentre, 21, 6, 13},
        {CRuzaToolBarImages::alignNear, 8, 4, 7},
        {CRuzaToolBarImages::alignFar, 8, 0, 3},
    };
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP32);
    for (const Case& c : cases) {
        Canvas canvas(40, 16);
        ASSERT_TRUE(strip.DrawAligned(canvas.Dc(), CRect(10, 0, 10 + c.width, 16), 0, c.align,
                                      CRuzaToolBarImages::alignNear));
        // The whole width of the canvas is checked, not just the rectangle, so a part that should
        // have been cut off would be found beside it.
        for (int x = 0; x < 40; ++x) {
            const BOOL red = x >= 10 + c.firstRed && x <= 10 + c.lastRed;
            EXPECT_EQ(red ? kRed : kSentinel, canvas.At(x, 6)) << c.align << " x " << x;
        }
    }
}

TEST_F(ToolBarImagesTest, DrawAlignedStretchesTheWholeImageEveryWay) {
    // A 32 x 32 image of four coloured quarters, stretched into rectangles
    // smaller, larger or both, shows all four quarters scaled; drawn by
    // AlphaBlend (32 bits), StretchBlt (24 bits) and a draw scope (a key
    // colour).
    constexpr COLORREF kQuarters[2][2] = {{kRed, RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 255, 0)}};
    const auto quartered = [&](BYTE alpha) {
        void* bits = NULL;
        // The negative height asks for a top-down bitmap, so y = 0 written below is the top row.
        HBITMAP bitmap = CRuzaDrawManager::CreateBitmap32(CSize(32, -32), &bits);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF c = kQuarters[y / 16][x / 16];
                ((DWORD*)bits)[y * 32 + x] =
                    (DWORD)alpha << 24 | (DWORD)GetRValue(c) << 16 | (DWORD)GetGValue(c) << 8 | GetBValue(c);
            }
        return bitmap;
    };
    struct Kind {
        const char* name;
        BYTE alpha;
        COLORREF key;
        int bits;
    } kinds[] = {
        {"32 bits", 255, (COLORREF)-1, 32},
        {"24 bits", 0, (COLORREF)-1, 24},
        {"24 bits keyed", 0, kMagenta, 24},
    };
    const CSize sizes[] = {{16, 16}, {64, 64}, {64, 16}, {16, 64}, {20, 40}};
    for (const Kind& k : kinds) {
        CRuzaToolBarImages strip;
        ASSERT_TRUE(strip.SetImageSize(CSize(32, 32)));
        HBITMAP bitmap = quartered(k.alpha);
        ASSERT_EQ(0, strip.AddImage(bitmap, TRUE));
        ::DeleteObject(bitmap);
        // The alpha byte decides the depth of the strip: 255 throughout keeps it at 32 bits, and 0
        // throughout makes it 24. Each kind relies on this to reach its own way of drawing.
        ASSERT_EQ(k.bits, strip.GetBitsPerPixel()) << k.name;
        strip.SetTransparentColor(k.key);
        for (const CSize& size : sizes) {
            Canvas canvas(70, 70);
            // Set in from the corner, so that drawing outside the rectangle shows on all sides;
            // the largest size ends at column 67 and row 66 of 70.
            const CRect rect(CPoint(3, 2), size);
            ASSERT_TRUE(strip.DrawAligned(canvas.Dc(), rect, 0, CRuzaToolBarImages::alignStretch,
                                          CRuzaToolBarImages::alignStretch));
            int wrong = 0;
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 70; ++x) {
                    const CPoint at(x, y);
                    // Doubling before dividing gives 0 in the first half and 1 in the second: at
                    // width 20, column 9 gives 18 / 20 = 0 and column 10 gives 20 / 20 = 1.
                    // PtInRect leaves out the right and bottom edges.
                    const COLORREF want = rect.PtInRect(at) ? kQuarters[(y - rect.top) * 2 / size.cy][(x - rect.left) * 2 / size.cx]
                                                            : kSentinel;
                    // The match is exact, so colours blended where quarters meet would fail. Only
                    // the first three wrong pixels are reported one by one; the rest are counted.
                    if (canvas.At(x, y) != want && ++wrong <= 3)
                        ADD_FAILURE() << k.name << " into " << size.cx << " x " << size.cy << " at (" << x << ", " << y
                                      << ")";
                }
            EXPECT_EQ(0, wrong) << k.name << " into " << size.cx << " x " << size.cy;
        }
    }
}

TEST_F(ToolBarImagesTest, SmoothResizeAndResetScale) {
    CRuzaToolBarImages low;
    LoadSixteen(low, IDB_TEST_STRIP4);
    // A strip of 4 bits cannot be resized smoothly, and the call says so.
    EXPECT_FALSE(low.SmoothResize(2.0));

    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    strip.SetTransparentColor(kMagenta);
    const HBITMAP loaded = strip.GetStripBitmap();
    // A scale of 1 succeeds without work: the handle is unchanged, so no new bitmap was made.
    EXPECT_TRUE(strip.SmoothResize(1.0));
    EXPECT_EQ(loaded, strip.GetStripBitmap());

    ASSERT_TRUE(strip.SmoothResize(2.0));
    EXPECT_EQ(CSize(32, 32), strip.GetImageSize());
    // Scaling moves transparency from the key colour into alpha. The strip therefore becomes 32
    // bits deep and has no key, yet (1, 1), which was key before, still draws clear.
    EXPECT_EQ((COLORREF)-1, strip.GetTransparentColor());
    EXPECT_EQ(32, strip.GetBitsPerPixel());
    Canvas canvas(32, 32);
    DrawOne(strip, canvas, 0, 0, 0);
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(16, 16));
    EXPECT_EQ(kSentinel, canvas.At(1, 1));

    // Everything the resize changed has to come back: size, key colour, count and scale.
    strip.ResetScale();
    EXPECT_EQ(CSize(16, 16), strip.GetImageSize());
    EXPECT_EQ(kMagenta, strip.GetTransparentColor());
    EXPECT_EQ(2, strip.GetCount());
    EXPECT_EQ(1.0, strip.GetScale());
}

TEST_F(ToolBarImagesTest, ResetScaleBringsBackTheKeyColourOfTheUnscaledStrip) {
    // Resized twice, the strip still returns to the key colour it was
    // loaded with; a cleared strip forgets the key of its earlier images.
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    strip.SetTransparentColor(kMagenta);
    ASSERT_TRUE(strip.SmoothResize(1.5));
    // The second factor applies to the size already scaled: 16 * 1.5 = 24, then 24 * 2 = 48. The
    // key is already gone from the strip by now, so the one saved at the first resize must not be
    // overwritten with none.
    ASSERT_TRUE(strip.SmoothResize(2.0));
    EXPECT_EQ(CSize(48, 48), strip.GetImageSize());
    strip.ResetScale();
    EXPECT_EQ(CSize(16, 16), strip.GetImageSize());
    EXPECT_EQ(kMagenta, strip.GetTransparentColor());

    ASSERT_TRUE(strip.SmoothResize(2.0));
    strip.Clear();
    // Loaded this time without setting a key, so magenta after ResetScale could only be left over
    // from before Clear.
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    ASSERT_TRUE(strip.SmoothResize(2.0));
    strip.ResetScale();
    EXPECT_EQ((COLORREF)-1, strip.GetTransparentColor());
}

TEST_F(ToolBarImagesTest, RightToLeftStripsStayMirroredAfterResetScale) {
    // Image 1 is grey on its left half and red on its right half.
    CRuzaToolBarImages::SetRightToLeft(TRUE);
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP24, TRUE);
    Canvas before(16, 16);
    DrawOne(strip, before, 0, 0, 1);
    // Mirrored, column 5 shows column 15 - 5 = 10 of the original, which is in the red half.
    EXPECT_EQ(RGB(200, 30, 30), before.At(5, 6));
    ASSERT_TRUE(strip.SmoothResize(2.0));
    strip.ResetScale();
    Canvas after(16, 16);
    DrawOne(strip, after, 0, 0, 1);
    // ResetScale must give back the image mirrored exactly once. Unmirrored or mirrored twice,
    // column 5 would be grey.
    EXPECT_EQ(RGB(200, 30, 30), after.At(5, 6));
    EXPECT_EQ(Face(), after.At(10, 6));
}

TEST_F(ToolBarImagesTest, StandardButtonColoursMapToTheSystemColours) {
    // The standard button grey stands for the system's face colour and maps both ways; a colour
    // that is not a standard one passes through unchanged.
    EXPECT_EQ(Face(), CRuzaToolBarImages::StdColorToSysColor(RGB(192, 192, 192)));
    EXPECT_EQ(RGB(1, 2, 3), CRuzaToolBarImages::StdColorToSysColor(RGB(1, 2, 3)));
    EXPECT_EQ(RGB(192, 192, 192), CRuzaToolBarImages::SysColorToStdColor(Face()));
}

TEST_F(ToolBarImagesTest, GrayOutKeepsTheColourOfHalfTransparentPixels) {
    CRuzaToolBarImages strip;
    LoadSixteen(strip, IDB_TEST_STRIP32);
    ASSERT_TRUE(strip.GrayOut(100));
    EXPECT_TRUE(strip.IsGreyed());
    // The stored green (0, 100, 0) has lightness 0.196: grey 50, times
    // 128 / 255.
    const DWORD band = StripElement(strip, 3, 0);
    // Alpha is kept and the channels end up equal, 50 * 128 / 255 = 25. Opaque red has lightness
    // 0.5 and gives about 127.
    EXPECT_EQ(0x80u, band >> 24);
    EXPECT_NEAR(25, (int)(band & 0xFF), 1);
    EXPECT_EQ(band & 0xFF, (band >> 8) & 0xFF);
    EXPECT_NEAR(127, (int)(StripElement(strip, 6, 6) & 0xFF), 1);
}

TEST_F(ToolBarImagesTest, SharedViewsNeverOutliveTheSourceBitmap) {
    // Held by pointer, so that the source can be destroyed in the middle of the test while a view
    // still exists.
    auto source = std::make_unique<CRuzaToolBarImages>();
    LoadSixteen(*source, IDB_TEST_STRIP24);
    CRuzaToolBarImages view;
    source->CopySharedTo(view);
    EXPECT_TRUE(view.IsShared());
    EXPECT_TRUE(view.IsReadOnly());
    // A view may not change the bitmap it borrows: loading fails, adding returns -1, and Clear
    // leaves it able to draw.
    EXPECT_FALSE(view.Load(IDB_TEST_STRIP24_SECOND));
    EXPECT_EQ(-1, view.AddImage(source->GetStripBitmap()));
    view.Clear();
    Canvas canvas(16, 16);
    EXPECT_TRUE(DrawOne(view, canvas, 0, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(6, 6));

    {
        // This view ends with the block, and its end must not delete the bitmap, which the source
        // still counts and draws from below.
        CRuzaToolBarImages second;
        source->CopySharedTo(second);
    }
    EXPECT_EQ(2, source->GetCount());
    EXPECT_TRUE(DrawOne(*source, canvas, 0, 0, 1));

    // The source loads another bitmap: the view shows nothing rather than
    // the deleted one.
    source->Load(IDB_TEST_STRIP24_SECOND);
    EXPECT_FALSE(DrawOne(view, canvas, 0, 0, 0));
    EXPECT_EQ(0, view.GetCount());

    CRuzaToolBarImages later;
    source->CopySharedTo(later);
    source.reset();
    // When the source is destroyed its views are emptied, so the handle is NULL and drawing is
    // refused.
    EXPECT_EQ(NULL, later.GetStripBitmap());
    EXPECT_FALSE(DrawOne(later, canvas, 0, 0, 0));
}

namespace {
// A 16 x 16 icon whose colour carries alpha: the left half opaque red, the
// right half half-transparent green.
HICON HalfAlphaIcon() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 16;
    // Negative for top-down rows, as the pixels are written from the top.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP color = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    DWORD* px = (DWORD*)bits;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[y * 16 + x] = x < 8 ? 0xFFFF0000 : 0x8000FF00;
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, NULL);
    ICONINFO ii = {TRUE, 0, 0, mask, color};
    // The icon gets copies of both bitmaps, so they are deleted here. The caller owns the icon and
    // destroys it.
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(color);
    ::DeleteObject(mask);
    return icon;
}
}  // namespace

// An icon added with its alpha keeps it: the image is premultiplied, not blank.
TEST_F(ToolBarImagesTest, AnIconAddedWithItsAlphaKeepsItsPixels) {
    HICON icon = HalfAlphaIcon();
    CRuzaToolBarImages strip;
    ASSERT_TRUE(strip.SetImageSize(CSize(16, 16)));
    EXPECT_EQ(0, strip.AddIcon(icon, TRUE));
    EXPECT_EQ(32, strip.GetBitsPerPixel());
    EXPECT_EQ(0xFFFF0000u, StripElement(strip, 2, 3));
    // The green was straight, 0x8000FF00; premultiplied, 255 * 128 / 255 = 128, which is 0x80. The
    // opaque red half does not change.
    EXPECT_EQ(0x80008000u, StripElement(strip, 12, 3));
    ::DestroyIcon(icon);
}
