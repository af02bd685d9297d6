#include "ole/imagecomponent.h"

#include "ImageTestSupport.h"
#include "core/oledate.h"
#include "core/variant.h"
#include "pdf/imagepdf/Aximagectrl1.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace imgtest;

namespace {

class ImageComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        TavRegisterImageComponent();
        ASSERT_TRUE(ctl.CreateControl());
    }
    ScratchDir dir;
    CAximagectrl1 ctl;
};

// Decodes a JPEG file with djpeg into a PNM and returns its samples.
std::vector<unsigned char> DecodeWithDjpeg(const std::string& jpeg, int& channels) {
    std::string pnm = jpeg + ".pnm";
    RunResult r = RunCommand("djpeg -pnm -outfile " + Quote(pnm) + " " + Quote(jpeg));
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<unsigned char> b = ReadBytes(pnm);
    channels = b.size() > 1 && b[1] == '5' ? 1 : 3;
    // Header: magic, width, height, maximum, each followed by one blank.
    int fields = 0;
    size_t i = 0;
    while (i < b.size() && fields < 4) {
        if (b[i] == ' ' || b[i] == '\n') ++fields;
        ++i;
    }
    return std::vector<unsigned char>(b.begin() + (long)i, b.end());
}

}  // namespace

// Each kind of file loads whatever format code is named, reports its size
// and depth, and saves as a baseline 8-bit JPEG with one component for grey
// images and three for colour ones, close to the source pixels.
TEST_F(ImageComponentTest, LoadsEveryFormatAndSavesBaselineJpeg) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        int width, height, bpp;
    };
    const Case cases[] = {
        {"grey.png", [](const std::string& p) { WritePng(p, 40, 30, 1); }, 40, 30, 8},
        {"colour.png", [](const std::string& p) { WritePng(p, 41, 17, 3); }, 41, 17, 24},
        {"alpha.png", [](const std::string& p) { WritePng(p, 9, 5, 4); }, 9, 5, 24},
        {"grey.pgm", [](const std::string& p) { WritePnm(p, 33, 21, 1); }, 33, 21, 8},
        {"colour.ppm", [](const std::string& p) { WritePnm(p, 64, 48, 3); }, 64, 48, 24},
        {"colour.bmp", [](const std::string& p) { WriteBmp(p, 13, 7, 24); }, 13, 7, 24},
        {"grey.bmp", [](const std::string& p) { WriteBmp(p, 10, 6, 8); }, 10, 6, 8},
        // Named as PNG but holding a PPM: the bytes decide.
        {"misnamed.png", [](const std::string& p) { WritePnm(p, 16, 16, 3); }, 16, 16, 24},
    };
    long png = ctl.GetFormatCode(L"png");
    long jpeg = ctl.GetFormatCode(L"jpeg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write(dir.Posix(c.name));
        ctl.Refresh();
        ASSERT_NE(ctl.LoadFromFile(dir.Win(c.name).c_str(), png), 0) << (LPCTSTR)ctl.GetLastErrorText();
        EXPECT_EQ(ctl.GetImageWidth(), c.width);
        EXPECT_EQ(ctl.GetImageHeight(), c.height);
        EXPECT_EQ(ctl.GetBitsPerPixel(), c.bpp);

        ctl.SetJpegQuality(100);
        std::string out = std::string(c.name) + ".jpeg";
        ASSERT_NE(ctl.SaveToFile(dir.Win(out).c_str(), jpeg), 0) << (LPCTSTR)ctl.GetLastErrorText();
        JpegFrame f = ReadJpegFrame(ReadBytes(dir.Posix(out)));
        ASSERT_TRUE(f.found);
        EXPECT_EQ(f.marker, 0xC0);
        EXPECT_EQ(f.precision, 8);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.components, c.bpp == 8 ? 1 : 3);

        // At quality 100 the pixels come back close to the source (grey
        // sources use channel 0 of the pattern; the alpha case is opaque
        // enough to check only its size).
        if (std::string(c.name) == "alpha.png") continue;
        int channels = 0;
        std::vector<unsigned char> px = DecodeWithDjpeg(dir.Posix(out), channels);
        ASSERT_EQ(px.size(), (size_t)c.width * c.height * channels);
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < channels; ++k) {
                    int d = std::abs(px[((size_t)y * c.width + x) * channels + k] - Sample(x, y, k));
                    worst = std::max(worst, d);
                }
        EXPECT_LE(worst, 12);
    }
}

// The JPEG quality reaches the encoder: a lower quality gives a smaller file.
TEST_F(ImageComponentTest, QualityChangesTheEncoding) {
    WritePnm(dir.Posix("a.ppm"), 200, 200, 3);
    ASSERT_NE(ctl.LoadFromFile(dir.Win("a.ppm").c_str(), ctl.GetFormatCode(L"png")), 0);
    long jpeg = ctl.GetFormatCode(L"jpeg");
    ctl.SetJpegQuality(100);
    ASSERT_NE(ctl.SaveToFile(dir.Win("q100.jpeg").c_str(), jpeg), 0);
    ctl.SetJpegQuality(20);
    ASSERT_NE(ctl.SaveToFile(dir.Win("q20.jpeg").c_str(), jpeg), 0);
    EXPECT_LT(ReadBytes(dir.Posix("q20.jpeg")).size() * 2, ReadBytes(dir.Posix("q100.jpeg")).size());
}

// Failed loads and saves answer 0 with an error text, keep the image loaded
// before, and leave no file behind.
TEST_F(ImageComponentTest, FailuresAnswerZeroWithATextAndKeepTheLastImage) {
    long png = ctl.GetFormatCode(L"png");
    long jpeg = ctl.GetFormatCode(L"jpeg");
    EXPECT_EQ(ctl.SaveToFile(dir.Win("nothing.jpeg").c_str(), jpeg), 0);  // nothing loaded yet
    EXPECT_FALSE(ctl.GetLastErrorText().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.Posix("nothing.jpeg")));

    WritePng(dir.Posix("good.png"), 12, 8, 3);
    ASSERT_NE(ctl.LoadFromFile(dir.Win("good.png").c_str(), png), 0);
    EXPECT_TRUE(ctl.GetLastErrorText().IsEmpty());

    std::vector<unsigned char> png_bytes = ReadBytes(dir.Posix("good.png"));
    WriteBytes(dir.Posix("truncated.png"), std::vector<unsigned char>(png_bytes.begin(), png_bytes.begin() + 40));
    WriteBytes(dir.Posix("text.png"), {'h', 'e', 'l', 'l', 'o'});
    WriteBytes(dir.Posix("huge.ppm"), {'P', '6', ' ', '9', '9', '9', '9', '9', ' ', '9', '9', '9', '9', '9', ' ',
                                       '2', '5', '5', '\n', 0, 0, 0});
    WriteBytes(dir.Posix("short.ppm"), {'P', '6', ' ', '4', ' ', '4', ' ', '2', '5', '5', '\n', 1, 2, 3});
    WriteBytes(dir.Posix("empty.bmp"), {'B', 'M'});
    for (const char* bad : {"missing.png", "truncated.png", "text.png", "huge.ppm", "short.ppm", "empty.bmp"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ctl.LoadFromFile(dir.Win(bad).c_str(), png), 0);
        EXPECT_FALSE(ctl.GetLastErrorText().IsEmpty());
        EXPECT_EQ(ctl.GetImageWidth(), 12);
        EXPECT_EQ(ctl.GetImageHeight(), 8);
    }
    // A folder that does not exist cannot take the JPEG.
    EXPECT_EQ(ctl.SaveToFile(dir.Win("no/such/x.jpeg").c_str(), jpeg), 0);
    EXPECT_FALSE(ctl.GetLastErrorText().IsEmpty());
    // Only JPEG is written.
    EXPECT_EQ(ctl.SaveToFile(dir.Win("x.png").c_str(), png), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.Posix("x.png")));
}

// The dispatch interface checks ids, argument counts and types.
TEST_F(ImageComponentTest, DispatchRefusesUnknownIdsAndBadArguments) {
    IDispatch* d = ctl.GetControlDispatch();
    ASSERT_NE(d, nullptr);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(d->Invoke(999, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(d->Invoke(TAVIMG_DISPID_LOADFROMFILE, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    COleVariant notNumber(L"abc");
    DISPPARAMS one = {&notNumber, nullptr, 1, 0};
    EXPECT_EQ(d->Invoke(TAVIMG_DISPID_JPEGQUALITY, GUID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ctl.GetFormatCode(L"PNG"), ctl.GetFormatCode(L"png"));
    EXPECT_NE(ctl.GetFormatCode(L"png"), ctl.GetFormatCode(L"jpeg"));
    EXPECT_EQ(ctl.GetFormatCode(L"tiff"), -1);
}

// Without a registered component the wrapper has no control and every call
// does nothing.
TEST(ImageComponentHost, WithoutTheComponentEveryCallDoesNothing) {
    TavRegisterClass(CLSID_TavImageComponent, nullptr);
    CAximagectrl1 ctl;
    EXPECT_FALSE(ctl.CreateControl());
    EXPECT_EQ(ctl.GetControlDispatch(), nullptr);
    ctl.Refresh();
    ctl.SetJpegQuality(100);
    EXPECT_EQ(ctl.LoadFromFile(L"Z:\\tmp\\x.png", ctl.GetFormatCode(L"png")), 0);
    EXPECT_EQ(ctl.SaveToFile(L"Z:\\tmp\\x.jpeg", 2), 0);
    EXPECT_EQ(ctl.GetImageWidth(), 0);
    EXPECT_EQ(ctl.GetBitsPerPixel(), 0);
    EXPECT_TRUE(ctl.GetLastErrorText().IsEmpty());
}
