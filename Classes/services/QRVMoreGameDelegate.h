#pragma once

// Told (on the engine thread) when the more-games component has downloaded its pictures.
class QRVMoreGameDelegate {
public:
    virtual ~QRVMoreGameDelegate() = default;
    virtual void downloadImagesFinished() {}
    virtual void moreGameDidAppear() {}
    virtual void moreGameDidDisappear() {}
};
