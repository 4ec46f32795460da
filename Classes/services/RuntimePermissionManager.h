#pragma once

#include <functional>

// Asks for Android runtime permissions and tells the granted callback the answer (on the
// engine thread). The permissions' encoding in the long is the Java component's.
class RuntimePermission {
public:
    static RuntimePermission* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();
    void requestRuntimePermissions(int requestCode, long permissions);
    static RuntimePermission* m_pInstance;

private:
    RuntimePermission() = default;
};

class RuntimePermissionManager {
public:
    static RuntimePermissionManager* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();
    void requestRuntimePermissions(int requestCode, long permissions);

    // (request code, granted); empty at start, assigned by users directly.
    std::function<void(int, bool)> m_grantedCallback;

private:
    RuntimePermissionManager() = default;
    static RuntimePermissionManager* s_pInstance;
};
