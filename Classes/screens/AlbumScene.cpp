/*
 * Steps through the photo names in the static s_Photo list, which outlives the scene and is shared
 * by its instances. The list is shown as it stands, so refreshPhotoList has to run beforehand for
 * new photos to count. The buttons move m_iIndex by one without checking it; loadPhoto then wraps
 * it, rewrites the counter and swaps the picture. m_shownPath remembers which texture to drop from
 * the cache at the next swap or on destruction.
 */
#include "screens/AlbumScene.h"

#include <algorithm>
#include <cstdio>

#include "app/AudioHelper.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "libs/FileUtility.h"
#include "libs/QZUtility.h"

std::vector<std::string> AlbumScene::s_Photo;

engine::Scene* AlbumScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    AlbumScene* album = create();
    if (!scene || !album) return nullptr;
    scene->addChild(album);
    return scene;
}

AlbumScene* AlbumScene::create() {
    return engine::createWithInit<AlbumScene>();
}

AlbumScene::~AlbumScene() {
    // The cache would otherwise keep the last photo's texture after the album has gone.
    if (!m_shownPath.empty()) engine::TextureCache::getInstance()->removeTextureForKey(m_shownPath);
}

bool AlbumScene::isSafePhotoName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 takes the NUL character into the set; a plain literal would end before
    // it. "a.jpg" passes, "x/a.jpg" does not.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void AlbumScene::dropUnsafeNames() {
    auto unsafe = [](const std::string& name) {
        if (isSafePhotoName(name)) return false;
        engine::log("AlbumScene: \"%s\" is not a photo of the writable folder; skipped", name.c_str());
        return true;
    };
    // remove_if keeps the order of the names that stay, so a sorted list remains sorted; names
    // behind a dropped one move up a place.
    s_Photo.erase(std::remove_if(s_Photo.begin(), s_Photo.end(), unsafe), s_Photo.end());
}

void AlbumScene::refreshPhotoList() {
    s_Photo.clear();
    namespaceQZ::QZUtility::getFiles(FileUtility::getStoragePath(), kPhotoExtension, s_Photo);
    // Saved photos are named by their date and time, so name order is the order they were taken.
    std::sort(s_Photo.begin(), s_Photo.end());
}

bool AlbumScene::init() {
    if (!initWithFile(kLayoutFile)) return false;
    m_pPhoto = dynamic_cast<engine::ui::ImageView*>(findUIChildByName("pic"));
    if (!m_pPhoto) {
        engine::log("AlbumScene: the layout %s has no image \"pic\"", kLayoutFile);
        return false;
    }
    m_pTextPage = dynamic_cast<engine::ui::Text*>(findUIChildByName("text_page"));
    if (!m_pTextPage) {
        engine::log("AlbumScene: the layout %s has no text \"text_page\"", kLayoutFile);
        return false;
    }
    setBackFunc([this]() {
        goBack();
        return true;
    });
    updatePageText();
    loadPhoto();
    return true;
}

void AlbumScene::updatePageText() {
    if (!m_pTextPage) return;
    dropUnsafeNames();
    const int count = static_cast<int>(s_Photo.size());
    // Without photos there is no current one: "0/0".
    char text[32];
    // The index counts from 0 and the text from 1: index 0 of 3 photos reads "1/3".
    std::snprintf(text, sizeof text, "%d/%d", count > 0 ? m_iIndex + 1 : 0, count);
    m_pTextPage->setString(text);
}

void AlbumScene::loadPhoto() {
    dropUnsafeNames();
    if (s_Photo.empty()) {
        // The index is left alone here; the next load that finds photos wraps it.
        updatePageText();
        return;
    }
    const int last = static_cast<int>(s_Photo.size()) - 1;
    // With three photos, next from index 2 gives 3 and wraps to 0; previous from 0 gives -1 and
    // wraps to 2. An index left too high by a shorter list also falls back to 0.
    if (m_iIndex > last) {
        m_iIndex = 0;
    } else if (m_iIndex < 0) {
        m_iIndex = last;
    }
    // Runs after the wrap, so the counter shows the corrected index.
    updatePageText();
    if (!m_pPhoto) return;

    std::string path;
    FileUtility::get_file_path(FileUtility::getStoragePath(), s_Photo[static_cast<std::size_t>(m_iIndex)],
                               path);
    // Photos are large and change on disk: keep only the one shown in the texture cache.
    if (!m_shownPath.empty() && m_shownPath != path) {
        engine::TextureCache::getInstance()->removeTextureForKey(m_shownPath);
    }
    m_shownPath = path;
    m_pPhoto->loadTexture(path);
}

void AlbumScene::goBack() {
    // The back key arrives on key down and again on key up: leave once.
    if (m_bLeaving) return;
    m_bLeaving = true;
    engine::Director::getInstance()->popScene();
}

void AlbumScene::uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::BEGAN) {
        AudioHelper::getInstance()->playSound(kButtonSound);
        return;
    }
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "btn_back") {
        goBack();
    } else if (name == "btn_previous") {
        --m_iIndex;
        loadPhoto();
    } else if (name == "btn_next") {
        ++m_iIndex;
        loadPhoto();
    }
}

void AlbumScene::uiCheckboxCallback(engine::Ref*, engine::ui::CheckBox::EventType) {}
