#pragma once

#include <string>

#include "app/DataInterface.h"
#include "app/SingleTon.h"

// The game's typed key-value store. It keeps nothing itself: every operation goes to the XML
// settings file (namespaceQZ::QZUserDefault), apart from the engine's own settings store. When
// that file cannot be had, sets are dropped and gets give their default.
class DataHelper : public SingleTon<DataHelper>, public namespaceQZ::DataInterface {
public:
    ~DataHelper() override;

    // Integer, float, double, boolean and text values are stored with their typed setter; other
    // types store nothing.
    void setData(const std::string& key, const engine::Value& value) override;
    void setInt(const std::string& key, int value) override;
    int getInt(const std::string& key, int defaultValue) override;
    void setFloat(const std::string& key, float value) override;
    float getFloat(const std::string& key, float defaultValue) override;
    void setDouble(const std::string& key, double value) override;
    double getDouble(const std::string& key, double defaultValue) override;
    void setBool(const std::string& key, bool value) override;
    bool getBool(const std::string& key, bool defaultValue) override;
    void setString(const std::string& key, const std::string& value) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;

    // Deletes the settings file.
    virtual void reset();

private:
    friend class SingleTon<DataHelper>;
    DataHelper() = default;
};
