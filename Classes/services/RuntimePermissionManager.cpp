#include "services/RuntimePermissionManager.h"

#include "services/RuntimePermissionJNI.h"

RuntimePermission* RuntimePermission::m_pInstance = nullptr;
RuntimePermissionManager* RuntimePermissionManager::s_pInstance = nullptr;

RuntimePermission* RuntimePermission::getInstance() {
    if (!m_pInstance) m_pInstance = new RuntimePermission();
    return m_pInstance;
}

void RuntimePermission::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void RuntimePermission::requestRuntimePermissions(int requestCode, long permissions) {
    RuntimePermissionJNI::getInstance()->requestRuntimePermissions(requestCode, permissions);
}

RuntimePermissionManager* RuntimePermissionManager::getInstance() {
    if (!s_pInstance) s_pInstance = new RuntimePermissionManager();
    return s_pInstance;
}

void RuntimePermissionManager::destroyInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

void RuntimePermissionManager::requestRuntimePermissions(int requestCode, long permissions) {
    RuntimePermission::getInstance()->requestRuntimePermissions(requestCode, permissions);
}
