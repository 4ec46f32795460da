/*
 * Declares the contract of a typed key-value store, which DataHelper implements. Each getter takes
 * the caller's default, since there is no operation that asks whether a key exists.
 */
#pragma once

#include <string>

#include "engine/base/Value.h"

namespace namespaceQZ {

// The typed key-value store's operations.
class DataInterface {
public:
    // Picks the stored type from the value at run time. It has no counterpart for reading, so a
    // reader must know the type and call that getter.
    virtual void setData(const std::string& key, const engine::Value& value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual int getInt(const std::string& key, int defaultValue) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual float getFloat(const std::string& key, float defaultValue) = 0;
    virtual void setDouble(const std::string& key, double value) = 0;
    virtual double getDouble(const std::string& key, double defaultValue) = 0;
    virtual void setBool(const std::string& key, bool value) = 0;
    virtual bool getBool(const std::string& key, bool defaultValue) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual std::string getString(const std::string& key, const std::string& defaultValue) = 0;

protected:
    // Not deleted through the interface.
    ~DataInterface() = default;
};

}  // namespace namespaceQZ
