#pragma once

#include <string>
#include <vector>

#include "libs/QZWidgetLayer.h"

namespace engine {
class Scene;
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// The photo album: one saved photo at a time with a "current/total" counter, previous and next
// buttons that wrap around, and a back button (and the back key) that pops the scene.
class AlbumScene : public namespaceQZ::QZWidgetLayer {
public:
    static constexpr const char* kLayoutFile = "UI/photoalbum.ExportJson";
    static constexpr const char* kButtonSound = "Sounds/Public/button.mp3";
    static constexpr const char* kPhotoExtension = ".jpg";

    // Null when the album cannot be made.
    static engine::Scene* createScene();
    static AlbumScene* create();

    ~AlbumScene() override;

    bool init() override;
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void uiCheckboxCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type) override;

    // Wraps the index into the list and shows that photo; nothing without photos.
    void loadPhoto();

    // The photo names (not paths) in the writable folder, read from the album on each load.
    static std::vector<std::string> s_Photo;
    // Replaces s_Photo with the ".jpg" files of the writable folder, oldest name first.
    static void refreshPhotoList();
    // A plain name of a file inside the writable folder: no folder part, not "." or "..".
    static bool isSafePhotoName(const std::string& name);

    int getIndex() const { return m_iIndex; }
    engine::ui::ImageView* getPhotoView() const { return m_pPhoto; }
    engine::ui::Text* getPageText() const { return m_pTextPage; }

protected:
    AlbumScene() = default;
    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);

    void updatePageText();
    // Drops names that would reach outside the writable folder (logged).
    static void dropUnsafeNames();
    // Pops the running scene (the map below comes back).
    void goBack();

    engine::ui::ImageView* m_pPhoto = nullptr;  // the layout's "pic"
    engine::ui::Text* m_pTextPage = nullptr;    // the layout's "text_page"
    int m_iIndex = 0;
    bool m_bLeaving = false;
    std::string m_shownPath;  // the photo file shown, its texture dropped when it is replaced
};
