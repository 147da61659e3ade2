#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/FileLoader.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/TempDir.h"

using namespace plat;

namespace {

// Four flat quadrants: red, green, blue, white (JPEG keeps flat areas close to their colour).
SDL_Surface* quadrants(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    const int h = size / 2;
    SDL_Rect r[4] = {{0, 0, h, h}, {h, 0, h, h}, {0, h, h, h}, {h, h, h, h}};
    const Uint32 colours[4] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                               SDL_MapRGBA(s->format, 0, 0, 255, 255),
                               SDL_MapRGBA(s->format, 255, 255, 255, 255)};
    for (int i = 0; i < 4; ++i) SDL_FillRect(s, &r[i], colours[i]);
    return s;
}

void expectNear(std::uint32_t rgba, std::uint32_t expected, int tolerance) {
    for (int shift = 8; shift <= 24; shift += 8) {
        int a = int((rgba >> shift) & 0xff), b = int((expected >> shift) & 0xff);
        EXPECT_LE(std::abs(a - b), tolerance) << std::hex << rgba << " vs " << expected;
    }
}

TEST(ImageCodecTest, JpegEncodeThenDecodeKeepsSizeAndColours) {
    SDL_Surface* src = quadrants(100);
    TexturePage page(src, "avatar");
    Bytes jpeg;
    std::string error;
    ASSERT_TRUE(ImageCodec::encodeJpeg(page, jpeg, error, 100)) << error;
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);  // JPEG start-of-image
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);  // end-of-image: the whole stream was written

    TexturePtr back = ImageCodec::decodeTexture(jpeg, "facebookAvatar.jpg", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->width(), 100);
    EXPECT_EQ(back->height(), 100);
    EXPECT_FALSE(back->isPlaceholder());
    expectNear(back->page()->pixelRGBA(20, 20), 0xFF0000FF, 8);
    expectNear(back->page()->pixelRGBA(80, 20), 0x00FF00FF, 8);
    expectNear(back->page()->pixelRGBA(20, 80), 0x0000FFFF, 8);
    expectNear(back->page()->pixelRGBA(80, 80), 0xFFFFFFFF, 8);

    // A lower quality gives a smaller file: the quality reaches the encoder.
    Bytes rough;
    ASSERT_TRUE(ImageCodec::encodeJpeg(page, rough, error, 10)) << error;
    EXPECT_LT(rough.size(), jpeg.size());
}

TEST(ImageCodecTest, AJpegWrittenToDiskReadsBackThroughTheLoader) {
    Clock::main().reset();
    TempDir tmp;
    TexturePage page(quadrants(64), "p");
    Bytes jpeg;
    std::string error;
    ASSERT_TRUE(ImageCodec::encodeJpeg(page, jpeg, error)) << error;
    ASSERT_TRUE(FileIO::writeFileAtomic(tmp / "facebookAvatar.jpg", jpeg, error)) << error;
    FileLoader loader;
    TexturePtr got;
    loader.readImage(tmp / "facebookAvatar.jpg", [&](ImageResult& r) { got = r.texture; });
    Clock::main().advance(16);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width(), 64);
    Clock::main().reset();
}

TEST(ImageCodecTest, NothingToEncodeOrDecodeFailsCleanly) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(ImageCodec::encodeJpeg(static_cast<SDL_Surface*>(nullptr), out, error));
    TexturePage released(quadrants(8));
    released.release();
    EXPECT_FALSE(ImageCodec::encodeJpeg(released, out, error));
    EXPECT_EQ(ImageCodec::decodeTexture(nullptr, 0, "x", error), nullptr);
    Bytes truncated{0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    EXPECT_EQ(ImageCodec::decodeTexture(truncated, "x", error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A PNG chunk with its length and checksum, so the decoder gets past the header.
void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    std::uint32_t crc = 0xffffffffu;
    for (std::uint8_t b : typed) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    out.insert(out.end(), typed.begin(), typed.end());
    be32(crc ^ 0xffffffffu);
}

TEST(ImageCodecTest, ImagesClaimingHugeSizesOrOfOtherKindsAreRefusedBeforeDecoding) {
    // A few bytes may ask for gigabytes of pixels: the size is read from the header first.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    pngChunk(png, "IHDR", {0, 0, 0x13, 0x88, 0, 0, 0x13, 0x88, 8, 6, 0, 0, 0});  // 5000 x 5000 RGBA
    pngChunk(png, "IDAT", {0x78, 0x9c});
    pngChunk(png, "IEND", {});
    // A small screen holding one huge frame.
    Bytes gif{'G',  'I', 'F', '8', '9', 'a',  10,   0,    10,   0, 0, 0, 0,
              0x2c, 0,   0,   0,   0,   0x88, 0x13, 0x88, 0x13, 0, 8, 0, 0x3b};
    const std::string svgText =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5000\" height=\"5000\"></svg>";
    const Bytes svg(svgText.begin(), svgText.end());
    struct Case {
        const char* what;
        const Bytes& bytes;
        const char* reason;
    };
    for (const Case& c : {Case{"png", png, "5000 x 5000"}, Case{"gif", gif, "5000 x 5000"},
                          Case{"svg", svg, "not a PNG, JPEG or GIF"}}) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(ImageCodec::decodeTexture(c.bytes, c.what, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The header walk sizes a picture as the decoder will: a GIF by its first frame, found past
// extensions and stray bytes; a JPEG by its first frame header, past other segments.
TEST(ImageCodecTest, HeadersGiveTheSizeTheDecoderWillMake) {
    const Bytes gifAfterStrayByte{'G',  'I', 'F', '8', '9', 'a',  10,   0,    10,   0,    0x00, 0, 0,
                                  0x21, 0xF9, 4,  0,   0,   0,    0,    0x00, 0x07, 0x2C, 0,    0, 0,
                                  0,    0x40, 0x9C, 0x40, 0x9C, 0x80, 0,  0,    0,    0x3B};
    const Bytes screenOnly{'G', 'I', 'F', '8', '7', 'a', 0x40, 0x01, 0xF0, 0x00};
    const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xC0, 0x00, 0x11,
                     0x08, 0x00, 0x3C, 0x00, 0x64, 0x03, 0x01, 0x22, 0x00};
    const struct {
        const char* what;
        const Bytes& bytes;
        const char* type;
        std::int64_t width, height;
    } cases[] = {
        {"a GIF frame after a stray byte", gifAfterStrayByte, "GIF", 40000, 40000},
        {"a GIF screen without a frame yet", screenOnly, "GIF", 320, 240},
        {"a JPEG frame after an APP0 segment", jpeg, "JPG", 100, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = ImageCodec::readHeader(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(header);
        EXPECT_STREQ(header->type, c.type);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
    std::string error;
    EXPECT_FALSE(ImageCodec::decode(gifAfterStrayByte.data(), gifAfterStrayByte.size(), error));
    EXPECT_NE(error.find("40000 x 40000"), std::string::npos) << error;
    EXPECT_FALSE(ImageCodec::readHeader(jpeg.data(), 5));
}

TEST(ImageCodecTest, BrokenEmbeddedImageGivesAPlaceholderAndALogLine) {
    Log::Capture capture;
    const unsigned char junk[] = {'n', 'o', 'p', 'e'};
    TexturePtr t = ImageCodec::embeddedTexture(junk, sizeof junk, "SPLASH_IMAGE");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_TRUE(capture.contains("SPLASH_IMAGE"));

    // A real PNG from memory.
    TempDir tmp;
    SDL_Surface* s = quadrants(16);
    ASSERT_EQ(IMG_SavePNG(s, (tmp / "q.png").c_str()), 0);
    SDL_FreeSurface(s);
    Bytes png;
    std::string error;
    ASSERT_TRUE(FileIO::readFile(tmp / "q.png", png, error));
    TexturePtr good = ImageCodec::embeddedTexture(png.data(), png.size(), "QUAD_IMAGE");
    EXPECT_FALSE(good->isPlaceholder());
    EXPECT_EQ(good->width(), 16);
    EXPECT_EQ(good->page()->pixelRGBA(12, 12), 0xFFFFFFFFu);
}

TEST(ImageCodecTest, PlaceholderIsAVisibleChecker) {
    TexturePtr t = ImageCodec::placeholder("missing", 32);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->name(), "missing");
    EXPECT_EQ(t->page()->pixelRGBA(0, 0), 0xFF00FFFFu);
    EXPECT_EQ(t->page()->pixelRGBA(8, 0), 0x000000FFu);
    EXPECT_EQ(t->page()->pixelRGBA(8, 8), 0xFF00FFFFu);
}

}  // namespace
