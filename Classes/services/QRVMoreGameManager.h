#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/QRVMoreGameDelegate.h"

// Handed through to the more-games component as an int; its meaning is the component's. The
// game's own clicks pass 2, the system-functions shortcut passes 1.
enum MoreGameAnimationType {
    kMoreGameAnimation0 = 0,
    kMoreGameAnimation1 = 1,
    kMoreGameAnimation2 = 2,
};

// Facade of the more-games component: opens its screen and hands out the paths of the pictures
// it downloaded. One instance for the life of the process.
class QRVMoreGameManager {
public:
    static QRVMoreGameManager* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    // parameters may be null.
    void show(MoreGameAnimationType type, const std::map<std::string, std::string>* parameters);
    // Asks the component to (re)load its pictures (its Java "init").
    void refresh();
    std::vector<std::string> getIconsPath();
    std::string getDefaultAppIconPath();
    std::string getSmallButtonImagePath();
    std::string getButtonImagePath();
    std::string getFirstAppIconPath();

    // Whether a downloaded picture may be shown: a regular file of at most kMaxPictureBytes
    // with a picture extension (.png, .jpg, .jpeg). The paths come from outside the game.
    static bool isUsablePicture(const std::string& path);
    static constexpr long kMaxPictureBytes = 4L * 1024 * 1024;

    // The button to tell about downloads (the last one made; borrowed, cleared by that button).
    QRVMoreGameDelegate* m_pDelegate = nullptr;
    // Run before the delegate when the pictures have arrived; empty at start.
    std::function<void()> m_imagesDownloadedCallback;

private:
    QRVMoreGameManager() = default;
    static QRVMoreGameManager* s_pInstance;
};
