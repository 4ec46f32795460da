#pragma once

#include "engine/base/Ref.h"

namespace engine {

// A boolean as an object, for notification payloads.
class BoolObject : public Ref {
public:
    static BoolObject* create(bool value) { return createWithInit<BoolObject>(value); }
    bool init(bool value) {
        m_value = value;
        return true;
    }
    bool getValue() const { return m_value; }

private:
    bool m_value = false;
};

}  // namespace engine
