#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A tagged value: none, byte, integer, float, double, boolean, text, list or map.
// Copies are deep. The as*() conversions never fail: a type that has no sensible reading gives
// the zero of the target type (0, 0.0, false, empty text, an empty container).
class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    // A value of type NONE; the as*Ref() accessors of a wrong type refer to empty containers.
    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);  // null reads as the empty text
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(std::string&& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    // Same type and equal content (a float 1 and an integer 1 differ).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    unsigned char asByte() const;
    // Text: leading decimal digits after blanks and an optional sign, saturated to the int
    // range; 0 when there are none. Reals are truncated toward zero and saturated.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // Text: false for "", "0" and "false"; true otherwise.
    bool asBool() const;
    // Integers in decimal; reals in the shortest form that reads back the same; "true"/"false".
    std::string asString() const;

    // Copies of the contained list or map (empty for other types).
    ValueVector asValueVector() const;
    ValueMap asValueMap() const;
    ValueMapIntKey asIntKeyMap() const;

    // In-place access. Calling the non-const form on another type turns the value into an empty
    // container of that type first (so `v.asValueMapRef()["k"] = ...` builds a map).
    ValueVector& asValueVectorRef();
    const ValueVector& asValueVectorRef() const;
    ValueMap& asValueMapRef();
    const ValueMap& asValueMapRef() const;
    ValueMapIntKey& asIntKeyMapRef();
    const ValueMapIntKey& asIntKeyMapRef() const;

    // Back to NONE.
    void clear();

    // A readable dump for logs and test failures.
    std::string getDescription() const;

    // The text-to-int rule on its own, for callers that hold plain text.
    static int parseInt(const std::string& text);

private:
    void reset(Type type);
    void copyFrom(const Value& other);

    Type m_type = Type::NONE;
    union Field {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } m_field{};
};

}  // namespace engine
