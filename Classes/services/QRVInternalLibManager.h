#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

// The game's facade of the system functions (SystemFunctionJNI), plus saving a picture to an
// album folder and shortcuts to the more-games screen and the news component. One instance for
// the life of the process; each call reaches whatever bridge instance exists at that moment.
class QRVInternalLibManager {
public:
    static QRVInternalLibManager* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();
    virtual ~QRVInternalLibManager() = default;

    virtual void popAlertDialog(const std::string& message);
    void makeToast(const std::string& message);
    virtual bool checkNetworkAvailable();
    // True without the Java component.
    virtual bool isTablet();
    // 0 without the Java component.
    float densityScale();
    std::string getSDCardPath();
    void refreshDCIM(const std::string& path);
    int listAssetFiles(const std::string& folder);
    // Saves the image as "<storage>/<folder>/<yyyy-mm-dd hh:mm:ss>.jpg" and asks the device to
    // index it. The callback (may be empty) learns whether the picture was written. A picture
    // saved within the same second as an earlier one gets " (2)", " (3)", ... after the time.
    virtual void saveToAlbum(engine::Image* image, const std::function<void(bool)>& callback,
                             const std::string& folderName);
    virtual void rateUs();
    virtual void sendEmail(const std::string& first, const std::string& second);
    virtual void sendEmailAndFilePic(const std::string& first, const std::string& second,
                                     const std::string& third);
    virtual void endSession();
    virtual bool hasRated();

    // One folder, not its parents; true when it was made or already exists.
    bool createDirectory(const std::string& path);
    void showMoreGames();
    void doNewsBlast();

private:
    QRVInternalLibManager() = default;
    static QRVInternalLibManager* s_pInstance;
};
