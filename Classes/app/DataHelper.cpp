/*
 * Forwards each typed read and write to the XML settings store and holds no values of its own.
 * Every setter and getter asks QZUserDefault for its instance at the moment of the call and checks
 * it for null, so no store pointer is kept between calls. setData is the one entry that looks at a
 * value's run-time type; it ends in the same typed setters as a direct call.
 */
#include "app/DataHelper.h"

#include "libs/qel_extends/QZUserDefault.h"

using namespaceQZ::QZUserDefault;

DataHelper::~DataHelper() = default;

void DataHelper::setData(const std::string& key, const engine::Value& value) {
    // The value's own type decides the setter, with no conversion between types: an INTEGER 3 goes
    // through setInt, a DOUBLE 3.0 through setDouble. Read it back with the matching getter.
    switch (value.getType()) {
        case engine::Value::Type::INTEGER: setInt(key, value.asInt()); break;
        case engine::Value::Type::FLOAT: setFloat(key, value.asFloat()); break;
        case engine::Value::Type::DOUBLE: setDouble(key, value.asDouble()); break;
        case engine::Value::Type::BOOLEAN: setBool(key, value.asBool()); break;
        case engine::Value::Type::STRING: setString(key, value.asString()); break;
        default: break;  // none, byte and containers are not stored
    }
}

void DataHelper::setInt(const std::string& key, int value) {
    if (auto* store = QZUserDefault::getInstance()) store->setIntegerForKey(key.c_str(), value);
}

int DataHelper::getInt(const std::string& key, int defaultValue) {
    auto* store = QZUserDefault::getInstance();
    // The default serves twice: the store gets it for its own lookup, and it is the answer itself
    // when there is no store.
    return store ? store->getIntegerForKey(key.c_str(), defaultValue) : defaultValue;
}

void DataHelper::setFloat(const std::string& key, float value) {
    if (auto* store = QZUserDefault::getInstance()) store->setFloatForKey(key.c_str(), value);
}

float DataHelper::getFloat(const std::string& key, float defaultValue) {
    auto* store = QZUserDefault::getInstance();
    return store ? store->getFloatForKey(key.c_str(), defaultValue) : defaultValue;
}

void DataHelper::setDouble(const std::string& key, double value) {
    if (auto* store = QZUserDefault::getInstance()) store->setDoubleForKey(key.c_str(), value);
}

double DataHelper::getDouble(const std::string& key, double defaultValue) {
    auto* store = QZUserDefault::getInstance();
    return store ? store->getDoubleForKey(key.c_str(), defaultValue) : defaultValue;
}

void DataHelper::setBool(const std::string& key, bool value) {
    if (auto* store = QZUserDefault::getInstance()) store->setBoolForKey(key.c_str(), value);
}

bool DataHelper::getBool(const std::string& key, bool defaultValue) {
    auto* store = QZUserDefault::getInstance();
    return store ? store->getBoolForKey(key.c_str(), defaultValue) : defaultValue;
}

void DataHelper::setString(const std::string& key, const std::string& value) {
    if (auto* store = QZUserDefault::getInstance()) store->setStringForKey(key.c_str(), value);
}

std::string DataHelper::getString(const std::string& key, const std::string& defaultValue) {
    auto* store = QZUserDefault::getInstance();
    return store ? store->getStringForKey(key.c_str(), defaultValue) : defaultValue;
}

// A static call on the store class, so it needs no instance and no null check, unlike the
// operations above.
void DataHelper::reset() { QZUserDefault::reset(); }
