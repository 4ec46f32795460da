/*
 * Checks the way of a picture from file to texture: encoding and decoding, the cache that shares
 * one texture per resolved path, and asynchronous loads. An asynchronous request is decoded first,
 * possibly on a worker thread, and its completion waits for the next frame, so the tests call
 * stepFrames before they look at results. That step also empties the pool of newly created
 * objects, which the tests of unused textures and of object lifetime rely on.
 */
#include <gtest/gtest.h>

#include "engine/base/HandOffQueue.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TextureCacheTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cache = TextureCache::getInstance();
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    rendertest::PictureFolder pictures;
    TextureCache* cache = nullptr;
};

// Counts its own destruction, to see who keeps it alive.
class Probe : public Node {
public:
    // The flag is borrowed, so it must outlive the probe, whose destructor writes to it.
    static Probe* create(bool* destroyed) {
        auto* p = createWithInit<Probe>();
        p->m_destroyed = destroyed;
        return p;
    }
    ~Probe() override {
        if (m_destroyed) *m_destroyed = true;
    }

private:
    bool* m_destroyed = nullptr;
};

// Pixel values follow from the position: red 100x, green 200y, alpha 50 + x. The low alpha would
// expose a premultiplied round trip: red 200 at alpha 52 would shrink to 41 and come back as 201.
TEST_F(TextureCacheTest, ImagesRoundTripThroughPngAndJpeg) {
    pictures.write("four.png", 3, 2, [](int x, int y) { return Color4B(std::uint8_t(x * 100), std::uint8_t(y * 200), 7, std::uint8_t(50 + x)); });
    Image png;
    ASSERT_TRUE(png.initWithImageFile(pictures.path("four.png")));
    ASSERT_EQ(png.getWidth(), 3);
    ASSERT_EQ(png.getHeight(), 2);
    const std::uint8_t* p = png.getData();
    // Top row first, straight alpha kept exactly.
    EXPECT_EQ(p[(0 * 3 + 2) * 4 + 0], 200);
    EXPECT_EQ(p[(1 * 3 + 0) * 4 + 1], 200);
    EXPECT_EQ(p[(1 * 3 + 2) * 4 + 3], 52);

    // JPEG is chosen by the extension (any case) and drops alpha.
    pictures.writeSolid("big.JPG", 16, 16, Color4B(200, 40, 40, 128));
    Image jpg;
    ASSERT_TRUE(jpg.initWithImageFile("big.JPG"));  // through the search paths
    EXPECT_EQ(jpg.getWidth(), 16);
    EXPECT_NEAR(jpg.getData()[0], 200, 6);
    EXPECT_EQ(jpg.getData()[3], 255);
    EXPECT_EQ(Image::formatForPath("a/b.jpeg"), Image::Format::Jpeg);
    // The dot belongs to a folder name, so it does not count as an extension.
    EXPECT_EQ(Image::formatForPath("a.png/b"), Image::Format::Unknown);
    EXPECT_FALSE(png.saveToFile(pictures.path("out.bmp")));
    EXPECT_TRUE(logContains("unknown picture format"));
}

// damaged.png begins with a PNG signature but has no picture behind it, so a check of the
// signature alone would accept it. Of the three tries per name, just the first one logs, and a
// failure leaves no entry in the cache.
TEST_F(TextureCacheTest, MissingOrDamagedPicturesGiveNullAndLogOncePerPath) {
    pictures.writeText("damaged.png", "\x89PNG\r\n\x1a\n this is not a picture");
    pictures.writeText("empty.png", "");
    for (const char* name : {"nowhere.png", "damaged.png", "empty.png"}) {
        SCOPED_TRACE(name);
        clearLog();
        EXPECT_EQ(cache->addImage(name), nullptr);
        EXPECT_EQ(cache->addImage(name), nullptr);
        EXPECT_EQ(Sprite::create(name), nullptr);
        int lines = 0;
        for (const std::string& t : logTexts()) lines += t.find(name) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1) << "one log line for the picture";
    }
    Image image;
    EXPECT_FALSE(image.initWithImageFile("nowhere.png"));
    const std::uint8_t junk[] = {1, 2, 3};
    EXPECT_FALSE(image.initWithImageData(junk, sizeof junk));
    EXPECT_FALSE(image.initWithRawData(junk, 0, 5));
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// The short name and the full path lead to the same texture. Colours are multiplied by alpha on
// loading: 255 becomes 128, and 100 * 128 / 255 is about 50. copyStraightData divides by alpha
// again and gets 255 back.
TEST_F(TextureCacheTest, SyncLoadsAreCachedByResolvedPathAndPremultiplied) {
    pictures.writeSolid("half.png", 2, 2, Color4B(255, 100, 0, 128));
    Texture2D* t = cache->addImage("half.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->addImage(pictures.path("half.png")), t);
    EXPECT_EQ(cache->getTextureForKey("half.png"), t);
    EXPECT_EQ(cache->getTextureForKey(pictures.path("half.png")), t);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getContentSize(), Size(2, 2));
    EXPECT_EQ(t->getPremultipliedData()[0], 128);
    EXPECT_EQ(t->getPremultipliedData()[1], 50);
    EXPECT_EQ(t->copyStraightData()[0], 255);
    EXPECT_FALSE(t->isNearest());
    t->setAliasTexParameters();
    EXPECT_TRUE(t->isNearest());
}

// A texture counts as unused when nothing but the cache refers to it. The sprite in the scene
// holds kept.png; once it is removed and a frame has passed, that texture goes as well.
TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesThatLiveSpritesUse) {
    pictures.writeSolid("kept.png", 2, 2, Color4B::WHITE);
    pictures.writeSolid("dropped.png", 2, 2, Color4B::WHITE);
    Scene* scene = runEmptyScene();
    Sprite* sprite = Sprite::create("kept.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    ASSERT_NE(cache->addImage("dropped.png"), nullptr);
    stepFrames(1);  // the pool lets go of the created objects
    cache->removeUnusedTextures();
    EXPECT_NE(cache->getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("dropped.png"), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 2);
    sprite->removeFromParent();
    stepFrames(1);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// The four requests cover a new load, a failure, a cached picture and a repeat. Their completions
// must keep the order of the requests, although the cached one needs no decoding.
TEST_F(TextureCacheTest, AsyncCompletionsRunAtTheNextFrameInRequestOrderExactlyOnce) {
    cache->setSynchronousForTests(true);
    pictures.writeSolid("a.png", 2, 2, Color4B::WHITE);
    pictures.writeSolid("b.png", 3, 3, Color4B::WHITE);
    ASSERT_NE(cache->addImage("b.png"), nullptr);  // already cached: still completes in order
    std::vector<std::string> order;
    std::vector<Texture2D*> textures;
    // Makes a completion that notes its label and texture. name is captured by value because the
    // completion runs after record has returned, while the two vectors live until the end of the
    // test.
    auto record = [&](const std::string& name) {
        return [&, name](Texture2D* t) {
            order.push_back(name);
            textures.push_back(t);
        };
    };
    cache->addImageAsync("a.png", record("a"));
    cache->addImageAsync("missing.png", record("missing"));
    cache->addImageAsync("b.png", record("b"));
    cache->addImageAsync("a.png", record("a again"));
    EXPECT_TRUE(order.empty()) << "never during the request";
    EXPECT_EQ(cache->pendingAsyncCount(), 4u);
    stepFrames(1);
    ASSERT_EQ(order, (std::vector<std::string>{"a", "missing", "b", "a again"}));
    EXPECT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[1], nullptr) << "a failed load completes with null";
    EXPECT_EQ(textures[2], cache->getTextureForKey("b.png"));
    EXPECT_EQ(textures[3], textures[0]) << "one texture per path";
    stepFrames(3);
    EXPECT_EQ(order.size(), 4u) << "each completion exactly once";
    EXPECT_EQ(cache->pendingAsyncCount(), 0u);
}

// The synchronous switch stays off here, so decoding may finish in a different order than
// requested. Widths run from 8 to 13, so 8 + i ties a completion to its picture; 99 and -1 mark
// the missing file.
TEST_F(TextureCacheTest, WorkerThreadDecodesAndTheEngineThreadCompletesInOrder) {
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        names.push_back("w" + std::to_string(i) + ".png");
        pictures.writeSolid(names.back(), 8 + i, 8, Color4B(std::uint8_t(i * 40), 0, 0, 255));
    }
    std::vector<int> order;
    std::vector<int> widths;
    for (int i = 0; i < 6; ++i) {
        cache->addImageAsync(names[std::size_t(i)], [&, i](Texture2D* t) {
            order.push_back(i);
            widths.push_back(t ? t->getPixelsWide() : -1);
        });
    }
    cache->addImageAsync("gone.png", [&](Texture2D* t) {
        order.push_back(99);
        widths.push_back(t ? t->getPixelsWide() : -1);
    });
    // Waits for the decoding alone; the completions stay queued until stepFrames.
    cache->waitForAsyncDecodes();
    EXPECT_TRUE(order.empty()) << "completions wait for the frame's hand-off";
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 99}));
    EXPECT_EQ(widths, (std::vector<int>{8, 9, 10, 11, 12, 13, -1}));
}

// After keep.reset() and removeFromParent(), the copy of keep inside the completion is what
// carries the probe through the frame. The completion is dropped once it has run, and the last
// reference goes with it, so the flag turns true within the same step.
TEST_F(TextureCacheTest, TheRequesterStaysAliveUntilItsCompletionHasRun) {
    cache->setSynchronousForTests(true);
    pictures.writeSolid("late.png", 2, 2, Color4B::WHITE);
    bool destroyed = false;
    bool completedWhileAlive = false;
    Scene* scene = runEmptyScene();
    Probe* requester = Probe::create(&destroyed);
    scene->addChild(requester);
    RefPtr<Probe> keep(requester);
    cache->addImageAsync("late.png", [keep, &destroyed, &completedWhileAlive](Texture2D* t) {
        completedWhileAlive = t && !destroyed && keep->getParent() == nullptr;
    });
    keep.reset();
    requester->removeFromParent();  // the scene drops it before the load ends
    EXPECT_FALSE(destroyed);
    stepFrames(1);
    EXPECT_TRUE(completedWhileAlive);
    EXPECT_TRUE(destroyed) << "released once the completion ran";
}

// Unbinding takes away the callback but not the load, while destroying the cache drops the waiting
// request together with its callback.
TEST_F(TextureCacheTest, UnboundAndDestroyedRequestsNeverCallBack) {
    cache->setSynchronousForTests(true);
    pictures.writeSolid("u.png", 2, 2, Color4B::WHITE);
    int calls = 0;
    cache->addImageAsync("u.png", [&](Texture2D*) { ++calls; });
    cache->unbindImageAsync("u.png");
    stepFrames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(cache->getTextureForKey("u.png"), nullptr) << "the load itself still lands in the cache";
    cache->addImageAsync("u.png", [&](Texture2D*) { ++calls; });
    TextureCache::destroyInstance();
    // The old pointer is dead after destroyInstance, so the field has to be fetched again before
    // further use.
    cache = TextureCache::getInstance();
    stepFrames(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
