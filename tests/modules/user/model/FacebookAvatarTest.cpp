#include "modules/user/model/FacebookAvatar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "modules/db/SaveTestSupport.h"
#include "modules/user/controller/events/SaveEvent.h"
#include "modules/user/services/AvatarDownloader.h"
#include "platform/io/ImageCodec.h"

namespace qm {
namespace {

// A picture of that size, encoded as JPEG, as the picture service would send it.
plat::Bytes jpegOf(int width, int height, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 40, 200, 255));
    plat::Bytes out;
    std::string error;
    plat::ImageCodec::encodeJpeg(s, out, error, 90);
    SDL_FreeSurface(s);
    return out;
}

// A PNG signature and header claiming a size, without any picture behind it.
plat::Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    plat::Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

TEST(FacebookAvatar, OnlyAPlainProfileIdGoesIntoThePictureAddress) {
    const struct {
        std::string id;
        bool plain;
    } ids[] = {
        {"10157465520846512", true},
        {"user_name-01", true},
        {std::string(64, '7'), true},
        {std::string(65, '7'), false},
        {"", false},
        {"../../etc/passwd", false},
        {"123/picture?redirect=0#", false},
        {"12 34", false},
        {"123%2F", false},
        {"evil.example.com@x", false},
        {"1\n2", false},
        {"caf\xC3\xA9", false},
    };
    for (const auto& [id, plain] : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FacebookAvatar::isPlainId(id), plain);
        EXPECT_EQ(FacebookAvatar::pictureUrl(id).has_value(), plain);
    }
    EXPECT_EQ(FacebookAvatar::pictureUrl("4"), "https://graph.facebook.com/4/picture?width=100&height=100");
}

TEST(FacebookAvatar, ThePictureServiceMustBeAPlainHttpsOrigin) {
    const std::string saved = FacebookAvatar::pictureService;
    const struct {
        const char* service;
        const char* url;  // for the id "42"; empty when refused
    } services[] = {
        {"https://pictures.example.net", "https://pictures.example.net/42/picture?width=100&height=100"},
        {"https://pictures.example.net/", "https://pictures.example.net/42/picture?width=100&height=100"},
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443/42/picture?width=100&height=100"},
        {"http://pictures.example.net", ""},
        {"https://", ""},
        {"https://a.example/base", ""},
        {"https://user@a.example", ""},
        {"file:///tmp", ""},
    };
    for (const auto& s : services) {
        SCOPED_TRACE(s.service);
        FacebookAvatar::pictureService = s.service;
        EXPECT_EQ(FacebookAvatar::pictureUrl("42").value_or(""), s.url);
    }
    FacebookAvatar::pictureService = saved;
    const auto options = FacebookAvatar::downloadOptions();
    EXPECT_TRUE(options.httpsOnly);
    EXPECT_EQ(options.maxBytes, FacebookAvatar::kMaxDownloadBytes);
}

// A 10 by 10 GIF whose first frame (after an extension and a stray byte) is 40000 by 40000.
plat::Bytes hugeFrameGif() {
    return {'G',  'I',  'F', '8', '9', 'a',  10,   0,    10,   0,    0x00, 0,    0,    0x21, 0xF9,
            0x04, 0,    0,   0,   0,   0x00, 0x07, 0x2C, 0,    0,    0,    0,    0x40, 0x9C, 0x40,
            0x9C, 0x80, 0,   0,   0,   255,  255,  255,  0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
}

TEST(FacebookAvatar, PictureSizesAreReadFromTheHeaderBeforeDecoding) {
    EXPECT_EQ(FacebookAvatar::headerSize(jpegOf(100, 60, 10)), std::make_pair(100, 60));
    EXPECT_EQ(FacebookAvatar::headerSize(pngHeader(30000, 30000)), std::make_pair(30000, 30000));
    const plat::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00, 0, 0};
    EXPECT_EQ(FacebookAvatar::headerSize(gif), std::make_pair(320, 240));
    // The decoder makes the first frame as large as the frame says, whatever the screen says.
    EXPECT_EQ(FacebookAvatar::headerSize(hugeFrameGif()), std::make_pair(40000, 40000));
    EXPECT_FALSE(FacebookAvatar::headerSize(plat::Bytes{'<', 'h', 't', 'm', 'l', '>'}));
    EXPECT_FALSE(FacebookAvatar::headerSize(plat::Bytes{0xFF, 0xD8, 0xFF}));
    EXPECT_FALSE(FacebookAvatar::headerSize(plat::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00}));
}

TEST(FacebookAvatar, OnlyAPictureOfSensibleSizeReplacesTheStoredOne) {
    TempDir dir;
    const auto target = dir / "facebookAvatar.jpg";
    std::string error;
    ASSERT_TRUE(FacebookAvatar::store(jpegOf(100, 100, 200), target, error)) << error;
    plat::Bytes first;
    ASSERT_TRUE(plat::FileIO::readFile(target, first, error));
    std::string decodeError;
    SDL_Surface* back = plat::ImageCodec::decode(first.data(), first.size(), decodeError);
    ASSERT_TRUE(back) << decodeError;
    EXPECT_EQ(back->w, 100);
    EXPECT_EQ(back->h, 100);
    SDL_FreeSurface(back);

    const struct {
        const char* what;
        plat::Bytes bytes;
    } refused[] = {
        {"a page instead of a picture",
         plat::Bytes{'<', 'h', 't', 'm', 'l', '>', '<', '/', 'h', 't', 'm', 'l', '>'}},
        {"nothing", {}},
        {"a header claiming a huge picture", pngHeader(30000, 30000)},
        {"a picture too wide", jpegOf(2000, 10, 5)},
        {"a small picture with a huge frame", hugeFrameGif()},
        {"a cut-off picture", plat::Bytes(first.begin(), first.begin() + 40)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        error.clear();
        EXPECT_FALSE(FacebookAvatar::store(r.bytes, target, error));
        EXPECT_FALSE(error.empty());
        plat::Bytes still;
        ASSERT_TRUE(plat::FileIO::readFile(target, still, error));
        EXPECT_EQ(still, first);
    }
    // Nothing half-written is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Answers downloads by hand.
class FakeDownloader : public AvatarDownloader {
  public:
    void fetch(const std::string& url, const plat::HttpOptions& options, Done done) override {
        urls.push_back(url);
        lastOptions = options;
        pending.push_back(std::move(done));
    }
    void answer(bool ok, plat::Bytes body) {
        plat::HttpResponse response;
        response.ok = ok;
        response.status = ok ? 200 : 404;
        response.body = std::move(body);
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(response);
    }
    std::vector<std::string> urls;
    plat::HttpOptions lastOptions;
    std::vector<Done> pending;
};

TEST(FacebookAvatar, EachSocialLoginReplacesThePictureFile) {
    TempDir storage, documents;
    EnvVar docs("QUILLMERE_DOCUMENTS_DIR", documents.path().string());
    auto downloader = std::make_shared<FakeDownloader>();
    const auto file = documents / "facebookAvatar.jpg";
    plat::Bytes first;
    {
        test::Launch launch(storage.path());
        launch.context.injector().mapValue<AvatarDownloader>(downloader);
        SaveEvent login(SaveEvent::FACEBOOK_AVATAR, "1234");
        launch.raise(login);
        ASSERT_EQ(downloader->urls,
                  (std::vector<std::string>{"https://graph.facebook.com/1234/picture?width=100&height=100"}));
        EXPECT_TRUE(downloader->lastOptions.httpsOnly);
        EXPECT_FALSE(std::filesystem::exists(file));  // nothing until the answer
    }
    // The answer may come after the context that asked is gone.
    plat::Log::Capture log;
    downloader->answer(true, jpegOf(100, 100, 10));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(log.contains("Profile picture saved: " + file.string()));
    std::string error;
    ASSERT_TRUE(plat::FileIO::readFile(file, first, error));

    test::Launch launch(storage.path());
    launch.context.injector().mapValue<AvatarDownloader>(downloader);
    SaveEvent again(SaveEvent::FACEBOOK_AVATAR, "1234");
    launch.raise(again);
    downloader->answer(true, jpegOf(100, 100, 250));
    plat::Bytes second;
    ASSERT_TRUE(plat::FileIO::readFile(file, second, error));
    EXPECT_NE(second, first);

    // A failed download and an untrusted id leave the picture alone.
    SaveEvent failing(SaveEvent::FACEBOOK_AVATAR, "1234");
    launch.raise(failing);
    downloader->answer(false, {});
    SaveEvent hostile(SaveEvent::FACEBOOK_AVATAR, "1234/../../x?");
    launch.raise(hostile);
    EXPECT_TRUE(downloader->pending.empty());
    EXPECT_EQ(downloader->urls.size(), 3u);
    EXPECT_TRUE(log.contains("not a plain identifier"));
    plat::Bytes still;
    ASSERT_TRUE(plat::FileIO::readFile(file, still, error));
    EXPECT_EQ(still, second);
}

}  // namespace
}  // namespace qm
