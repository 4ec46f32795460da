/*
 * Turns two blend numbers into a BlendFunc, replacing the whole pair by the normal blend if either
 * is unknown.
 */
#include "engine/render/BlendFunc.h"

namespace engine {

namespace {

bool knownFactor(int v) {
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0307);
}

}  // namespace

BlendFunc BlendFunc::fromGL(int src, int dst) {
    if (!knownFactor(src) || !knownFactor(dst)) return ALPHA_PREMULTIPLIED;
    return BlendFunc(static_cast<BlendFactor>(src), static_cast<BlendFactor>(dst));
}

}  // namespace engine
