// The photo album: the photo list, paging with wrap-around, the counter, leaving, and names that
// must stay inside the writable folder.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "screens/AlbumScene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

using engine::Vec2;
using testing::ElementsAre;

namespace {

// Works on real files in the writable folder and on the static list AlbumScene::s_Photo. A test
// saves photos, fills the list by refreshPhotoList or by hand, and only then opens the album,
// which reads the list as it stands.
class AlbumSceneTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        // The list is static and outlives a scene, so it is emptied before and after each test.
        AlbumScene::s_Photo.clear();
        writable = engine::FileUtils::getInstance()->getWritablePath();
    }
    void TearDown() override {
        AlbumScene::s_Photo.clear();
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    // A small JPEG in the writable folder (or below it).
    void savePhoto(const std::string& name, std::uint8_t red = 200) {
        // Starts as opaque white; only the red byte of each pixel changes, so red = 10 gives the
        // colour (10, 255, 255). The red value tells which photo is on screen.
        std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), 8, 8));
        ASSERT_TRUE(image.saveToFile(writable + name));
    }
    // The map pushes the album over itself.
    AlbumScene* openAlbum() {
        base = runEmptyScene();
        engine::Scene* scene = AlbumScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        director()->pushScene(scene);
        stepFrames(1);
        EXPECT_EQ(runningScene(), scene);
        return dynamic_cast<AlbumScene*>(scene->getChildren().empty() ? nullptr : scene->getChildren()[0]);
    }
    void press(const std::string& button) { tap(worldCenter(find(button))); }
    std::string counter(AlbumScene* album) const { return album->getPageText()->getString(); }
    // For a photo this is its full path, for the picture of the layout a relative resource name.
    std::string shown(AlbumScene* album) const { return album->getPhotoView()->getPicture().getName(); }

    std::string writable;
    engine::Scene* base = nullptr;
};

// The names begin with the date and time, so sorting them as text sorts them by date. The photos
// are saved out of order to show that sorting happens. The upper-case extension counts, while the
// text file, the folder with a photo's name and the PNG do not.
TEST_F(AlbumSceneTest, RefreshListsTheJpegFilesOfTheWritableFolderInDateOrder) {
    savePhoto("2024-03-05 09:07:02.jpg");
    savePhoto("2023-12-31 23:59:59.jpg");
    savePhoto("2024-03-05 09:07:01.JPG");
    engine::FileUtils::getInstance()->writeStringToFile("not a photo", writable + "notes.txt");
    engine::FileUtils::getInstance()->createDirectory(writable + "folder.jpg");
    savePhoto("shot.png");
    AlbumScene::refreshPhotoList();
    AlbumScene::refreshPhotoList();  // replaces the list, never appends
    EXPECT_THAT(AlbumScene::s_Photo,
                ElementsAre("2023-12-31 23:59:59.jpg", "2024-03-05 09:07:01.JPG", "2024-03-05 09:07:02.jpg"));
}

TEST_F(AlbumSceneTest, PagesThroughThePhotosWrappingAtBothEnds) {
    savePhoto("2024-01-01 10:00:00.jpg", 10);
    savePhoto("2024-01-02 10:00:00.jpg", 20);
    savePhoto("2024-01-03 10:00:00.jpg", 30);
    AlbumScene::refreshPhotoList();
    AlbumScene* album = openAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(counter(album), "1/3");
    EXPECT_EQ(shown(album), writable + "2024-01-01 10:00:00.jpg");
    EXPECT_FALSE(album->getPhotoView()->getPicture().empty());
    // The photo fills the layout's picture frame, whatever its own size.
    EXPECT_EQ(album->getPhotoView()->getContentSize(), engine::Size(480, 720));
    auto* canvas = engine::Canvas::create();
    canvas->drawScene(runningScene());
    // The points lie up to 440 x 680 apart inside the 480 x 720 frame, so a photo left at its own
    // 8 x 8 could not cover them. The tolerance of 6 leaves room for JPEG loss.
    for (const Vec2& p : {Vec2(100, 160), Vec2(320, 500), Vec2(540, 840)}) {
        const engine::Color4B c = canvas->getPixelAtPoint(p);
        EXPECT_NEAR(c.r, 10, 6);
        EXPECT_NEAR(c.g, 255, 6);
    }

    struct Step {
        const char* button;
        const char* counter;
        const char* photo;
    };
    // From 1/3 the third "next" wraps to the first photo, and the following "previous" wraps back
    // to the last. The walk ends on 2/3, with both other photos shown before, which the cache
    // checks below depend on.
    const Step steps[] = {
        {"btn_next", "2/3", "2024-01-02 10:00:00.jpg"},
        {"btn_next", "3/3", "2024-01-03 10:00:00.jpg"},
        {"btn_next", "1/3", "2024-01-01 10:00:00.jpg"},
        {"btn_previous", "3/3", "2024-01-03 10:00:00.jpg"},
        {"btn_previous", "2/3", "2024-01-02 10:00:00.jpg"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // Cleared for each press, so that exactly one button sound per press is proved.
        clearAudio();
        press(s.button);
        EXPECT_EQ(counter(album), s.counter);
        EXPECT_EQ(shown(album), writable + s.photo);
        EXPECT_THAT(audioFiles("playEffect"), ElementsAre("Sounds/Public/button.mp3"));
    }
    // Only the photo shown stays in the texture cache.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    EXPECT_NE(cache->getTextureForKey(writable + "2024-01-02 10:00:00.jpg"), nullptr);
    EXPECT_EQ(cache->getTextureForKey(writable + "2024-01-03 10:00:00.jpg"), nullptr);
    EXPECT_EQ(cache->getTextureForKey(writable + "2024-01-01 10:00:00.jpg"), nullptr);
}

TEST_F(AlbumSceneTest, WithoutPhotosTheLayoutPictureStaysAndTheCounterShowsNone) {
    AlbumScene* album = openAlbum();
    ASSERT_NE(album, nullptr);
    const std::string layoutPicture = shown(album);
    EXPECT_EQ(layoutPicture, "UI/photoalbum_empty.png");
    EXPECT_EQ(counter(album), "0/0");
    // Neither direction has anything to wrap to in an empty list; two presses of "previous" also
    // try to go below the start twice.
    press("btn_next");
    press("btn_previous");
    press("btn_previous");
    EXPECT_EQ(counter(album), "0/0");
    EXPECT_EQ(shown(album), layoutPicture);
}

TEST_F(AlbumSceneTest, OnePhotoStaysShownWhicheverWayThePlayerPages) {
    savePhoto("2024-05-05 05:05:05.jpg");
    AlbumScene::refreshPhotoList();
    AlbumScene* album = openAlbum();
    ASSERT_NE(album, nullptr);
    // Paging wraps from the photo to itself. Since leaving a photo takes it out of the texture
    // cache, the picture must still be there when the photo left and the photo shown are the same.
    for (const char* button : {"btn_next", "btn_previous", "btn_previous"}) {
        press(button);
        EXPECT_EQ(counter(album), "1/1");
        EXPECT_EQ(shown(album), writable + "2024-05-05 05:05:05.jpg");
        EXPECT_FALSE(album->getPhotoView()->getPicture().empty());
    }
}

TEST_F(AlbumSceneTest, NamesThatWouldLeaveTheWritableFolderAreNeverOpened) {
    savePhoto("2024-01-01 10:00:00.jpg");
    engine::FileUtils::getInstance()->createDirectory(writable + "sub");
    savePhoto("sub/inner.jpg");
    // The list is set by hand, bypassing refreshPhotoList, so the check made on opening is what is
    // tested. "sub/inner.jpg" really exists, which shows that it is dropped for its name and not
    // for a missing file.
    AlbumScene::s_Photo = {"../outside.jpg", "sub/inner.jpg", "2024-01-01 10:00:00.jpg", "..",
                           "/etc/x.jpg",     "a\\b.jpg"};
    AlbumScene* album = openAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_THAT(AlbumScene::s_Photo, ElementsAre("2024-01-01 10:00:00.jpg"));
    EXPECT_EQ(counter(album), "1/1");
    EXPECT_EQ(shown(album), writable + "2024-01-01 10:00:00.jpg");
    EXPECT_TRUE(logContains("AlbumScene: \"../outside.jpg\" is not a photo of the writable folder; skipped"));

    // A name slipped in later is dropped before it is used.
    AlbumScene::s_Photo.push_back("../../secret.jpg");
    press("btn_next");
    EXPECT_EQ(counter(album), "1/1");
    EXPECT_EQ(shown(album), writable + "2024-01-01 10:00:00.jpg");

    // Two dots inside a name are harmless; it is a path separator, or a name that is empty or
    // consists of dots, that is refused. The backslash counts as a separator too.
    for (const char* name : {"2024-01-01 10:00:00.jpg", "photo..jpg", "a b.jpg"})
        EXPECT_TRUE(AlbumScene::isSafePhotoName(name)) << name;
    for (const char* name : {"", ".", "..", "../a.jpg", "a/b.jpg", "a\\b.jpg"})
        EXPECT_FALSE(AlbumScene::isSafePhotoName(name)) << name;
}

TEST_F(AlbumSceneTest, ADamagedOrVanishedPhotoIsLoggedAndShowsNothing) {
    // The listing goes by name, so this text file is listed like a photo and fails only when it is
    // decoded.
    engine::FileUtils::getInstance()->writeStringToFile("not a jpeg", writable + "2024-01-01 10:00:00.jpg");
    savePhoto("2024-01-02 10:00:00.jpg");
    AlbumScene::refreshPhotoList();
    AlbumScene::s_Photo.push_back("2030-01-01 00:00:00.jpg");  // deleted since the listing
    AlbumScene* album = openAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(counter(album), "1/3");
    EXPECT_TRUE(album->getPhotoView()->getPicture().empty());
    // Going from the good photo to the vanished one matters: the view must become empty and not
    // keep the previous picture. Both unusable entries stay in the list, so the counter still says
    // 3.
    press("btn_next");
    EXPECT_FALSE(album->getPhotoView()->getPicture().empty());
    press("btn_next");
    EXPECT_EQ(counter(album), "3/3");
    EXPECT_TRUE(album->getPhotoView()->getPicture().empty());
    EXPECT_GE(logLines().size(), 2u);
}

TEST_F(AlbumSceneTest, BackButtonAndBackKeyReturnToTheSceneBelowOnce) {
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "back button");
        AlbumScene* album = openAlbum();
        ASSERT_NE(album, nullptr);
        if (useKey) {
            // If both halves of the key press popped a scene, the second would take away base; the
            // extra frame below gives such a late pop time to show.
            backKey();  // key down and key up each reach the album
        } else {
            press("btn_back");
        }
        stepFrames(1);
        EXPECT_EQ(runningScene(), base);
        stepFrames(1);
        EXPECT_EQ(runningScene(), base) << "the scene below is not popped too";
    }
}

}  // namespace
