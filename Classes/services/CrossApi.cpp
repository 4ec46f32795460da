#include "services/CrossApi.h"

#include "services/CrossApiJNI.h"

int CrossApi::getPlatformCode() {
    return CrossApiJNI::getInstance()->getPlatformCode();
}
