/*
 * Stores one of ten kinds of value as a type tag plus a union, with text and containers held
 * through owned heap pointers. The tag decides which union member may be read or deleted, so the
 * two must change together. Copying duplicates the heap content, while moving takes the pointer
 * and leaves the source as NONE. Assignments end in the move assignment, and the conversions
 * switch on the tag without changing the value; only the non-const Ref accessors convert it in
 * place.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {

const Value Value::Null;

namespace {

// The const Ref accessors return these on a type mismatch, so the caller gets a reference that
// outlives the call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// Casting NaN or an out-of-range double to int is undefined, so those cases are settled before the
// cast. 3e9 gives INT_MAX and -2.7 gives -2.
int saturateToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// Shortest "%.*g" text that reads back as the same number.
template <typename T>
std::string shortestText(T v, int minDigits, int maxDigits) {
    // NaN never equals itself, so the round-trip test below could not succeed for it.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    for (int digits = minDigits; digits <= maxDigits; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        // The comparison is made in T, so float 0.1f stops at "0.1" although the double nearest to
        // 0.1 is a different number. Float 16777216 fails with 6 and 7 digits and passes with 8.
        // The callers' upper limits, 9 for float and 17 for double, are enough to identify any
        // finite value.
        if (static_cast<T>(std::strtod(buf, nullptr)) == v) break;
    }
    return buf;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// Reads blanks, one optional sign, then digits up to the first other character: " -12px" gives
// -12, and "abc" gives 0.
int Value::parseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // The cap is 2147483648, one above INT_MAX, because that is the magnitude of INT_MIN:
        // "-2147483648" negates to it exactly. Capping at each digit also keeps the next
        // multiplication by ten far inside long long.
        if (n > static_cast<long long>(INT_MAX) + 1) {
            n = static_cast<long long>(INT_MAX) + 1;  // saturate; later digits cannot lower it
        }
    }
    if (negative) n = -n;
    // Brings a positive value at the cap down to INT_MAX.
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

Value::Value() = default;
Value::Value(unsigned char v) : m_type(Type::BYTE) { m_field.byteVal = v; }
Value::Value(int v) : m_type(Type::INTEGER) { m_field.intVal = v; }
Value::Value(float v) : m_type(Type::FLOAT) { m_field.floatVal = v; }
Value::Value(double v) : m_type(Type::DOUBLE) { m_field.doubleVal = v; }
Value::Value(bool v) : m_type(Type::BOOLEAN) { m_field.boolVal = v; }
Value::Value(const char* v) : m_type(Type::STRING) { m_field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : m_type(Type::STRING) { m_field.strVal = new std::string(v); }
Value::Value(std::string&& v) : m_type(Type::STRING) { m_field.strVal = new std::string(std::move(v)); }
Value::Value(const ValueVector& v) : m_type(Type::VECTOR) { m_field.vectorVal = new ValueVector(v); }
Value::Value(ValueVector&& v) : m_type(Type::VECTOR) { m_field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : m_type(Type::MAP) { m_field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : m_type(Type::MAP) { m_field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : m_type(Type::INT_KEY_MAP) { m_field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : m_type(Type::INT_KEY_MAP) {
    m_field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}

Value::Value(const Value& other) { copyFrom(other); }

// Takes over the heap pointer instead of copying. The source must be reset, or both destructors
// would delete the same object.
Value::Value(Value&& other) noexcept : m_type(other.m_type), m_field(other.m_field) {
    other.m_type = Type::NONE;
    other.m_field = Field{};
}

Value::~Value() { clear(); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // If copying throws, this value is still unchanged.
        Value copy(other);  // other may live inside this value's own container
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value old(std::move(*this));  // destroyed after the move, in case other lives inside it
        // In v = std::move(v.asValueVectorRef()[0]), other is an element of the vector that old
        // now owns. It stays readable until old is destroyed at the end of this block.
        m_type = other.m_type;
        m_field = other.m_field;
        other.m_type = Type::NONE;
        other.m_field = Field{};
    }
    return *this;
}

// These overloads build a complete temporary before the old content goes, so the argument may
// refer to text or a container held by this very value.
Value& Value::operator=(unsigned char v) { return *this = Value(v); }
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(float v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(std::string&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }
Value& Value::operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

// Overwrites the tag and field without freeing anything, so it may only run on a value that owns
// no heap content, as in the copy constructor. Copying a container copies its elements through
// that constructor, which makes the copy deep at every level.
void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    switch (other.m_type) {
        case Type::STRING: m_field.strVal = new std::string(*other.m_field.strVal); break;
        case Type::VECTOR: m_field.vectorVal = new ValueVector(*other.m_field.vectorVal); break;
        case Type::MAP: m_field.mapVal = new ValueMap(*other.m_field.mapVal); break;
        case Type::INT_KEY_MAP: m_field.intKeyMapVal = new ValueMapIntKey(*other.m_field.intKeyMapVal); break;
        default: m_field = other.m_field; break;
    }
}

void Value::clear() {
    switch (m_type) {
        case Type::STRING: delete m_field.strVal; break;
        case Type::VECTOR: delete m_field.vectorVal; break;
        case Type::MAP: delete m_field.mapVal; break;
        case Type::INT_KEY_MAP: delete m_field.intKeyMapVal; break;
        default: break;
    }
    // Back to NONE with a zeroed field, so a second clear or the destructor finds nothing left to
    // delete.
    m_type = Type::NONE;
    m_field = Field{};
}

void Value::reset(Type type) {
    // Keeps existing content when the type already matches, which lets repeated asValueMapRef()
    // calls add to one map. Any other content is dropped: an integer 5 becomes an empty map.
    if (m_type == type) return;
    clear();
    m_type = type;
    switch (type) {
        case Type::STRING: m_field.strVal = new std::string(); break;
        case Type::VECTOR: m_field.vectorVal = new ValueVector(); break;
        case Type::MAP: m_field.mapVal = new ValueMap(); break;
        case Type::INT_KEY_MAP: m_field.intKeyMapVal = new ValueMapIntKey(); break;
        default: break;
    }
}

// The tags must match first, since both sides then read the same union member. Containers compare
// their elements through this operator again, and the order of entries in a map doesn't matter. A
// NaN value is unequal even to itself.
bool Value::operator==(const Value& other) const {
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::NONE: return true;
        case Type::BYTE: return m_field.byteVal == other.m_field.byteVal;
        case Type::INTEGER: return m_field.intVal == other.m_field.intVal;
        case Type::FLOAT: return m_field.floatVal == other.m_field.floatVal;
        case Type::DOUBLE: return m_field.doubleVal == other.m_field.doubleVal;
        case Type::BOOLEAN: return m_field.boolVal == other.m_field.boolVal;
        case Type::STRING: return *m_field.strVal == *other.m_field.strVal;
        case Type::VECTOR: return *m_field.vectorVal == *other.m_field.vectorVal;
        case Type::MAP: return *m_field.mapVal == *other.m_field.mapVal;
        case Type::INT_KEY_MAP: return *m_field.intKeyMapVal == *other.m_field.intKeyMapVal;
    }
    return false;
}

unsigned char Value::asByte() const {
    if (m_type == Type::BYTE) return m_field.byteVal;
    // Keeps only the low eight bits: integer 300 gives 44 and -1 gives 255.
    return static_cast<unsigned char>(asInt());
}

int Value::asInt() const {
    switch (m_type) {
        case Type::BYTE: return m_field.byteVal;
        case Type::INTEGER: return m_field.intVal;
        case Type::FLOAT: return saturateToInt(m_field.floatVal);
        case Type::DOUBLE: return saturateToInt(m_field.doubleVal);
        case Type::BOOLEAN: return m_field.boolVal ? 1 : 0;
        case Type::STRING: return parseInt(*m_field.strVal);
        default: return 0;
    }
}

// Other types pass through double and are rounded to the nearest float, so integer 16777217
// becomes 16777216.
float Value::asFloat() const {
    if (m_type == Type::FLOAT) return m_field.floatVal;
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::BYTE: return m_field.byteVal;
        case Type::INTEGER: return m_field.intVal;
        case Type::FLOAT: return m_field.floatVal;
        case Type::DOUBLE: return m_field.doubleVal;
        case Type::BOOLEAN: return m_field.boolVal ? 1.0 : 0.0;
        // strtod reads the leading number and ignores the rest, so "1.5x" gives 1.5 and text
        // without a number gives 0. It also accepts exponents: "1e3" is 1000 here, but 1 in asInt,
        // which stops at the letter.
        case Type::STRING: return std::strtod(m_field.strVal->c_str(), nullptr);
        default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::BYTE: return m_field.byteVal != 0;
        case Type::INTEGER: return m_field.intVal != 0;
        case Type::FLOAT: return m_field.floatVal != 0.f;
        case Type::DOUBLE: return m_field.doubleVal != 0.0;
        case Type::BOOLEAN: return m_field.boolVal;
        case Type::STRING: {
            const std::string& s = *m_field.strVal;
            // The match is exact, so "False", "0.0" and " 0" all count as true.
            return !(s.empty() || s == "0" || s == "false");
        }
        default: return false;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::BYTE: return std::to_string(m_field.byteVal);
        case Type::INTEGER: return std::to_string(m_field.intVal);
        // The "%g" format switches to exponents for large values: 1000000.0f already reads back
        // correctly at six digits and gives "1e+06".
        case Type::FLOAT: return shortestText(m_field.floatVal, 6, 9);
        case Type::DOUBLE: return shortestText(m_field.doubleVal, 6, 17);
        case Type::BOOLEAN: return m_field.boolVal ? "true" : "false";
        case Type::STRING: return *m_field.strVal;
        // NONE and the containers have no plain text; getDescription spells them out.
        default: return std::string();
    }
}

// These methods are const, so they pick the const Ref overloads and a mismatch leaves the value as
// it is.
ValueVector Value::asValueVector() const { return asValueVectorRef(); }
ValueMap Value::asValueMap() const { return asValueMapRef(); }
ValueMapIntKey Value::asIntKeyMap() const { return asIntKeyMapRef(); }

// After reset the pointer is set, whatever the type was before. The returned reference is good
// until this value is cleared, assigned, moved from, destroyed or turned into another type.
ValueVector& Value::asValueVectorRef() {
    reset(Type::VECTOR);
    return *m_field.vectorVal;
}
const ValueVector& Value::asValueVectorRef() const {
    return m_type == Type::VECTOR ? *m_field.vectorVal : kEmptyVector;
}
ValueMap& Value::asValueMapRef() {
    reset(Type::MAP);
    return *m_field.mapVal;
}
const ValueMap& Value::asValueMapRef() const { return m_type == Type::MAP ? *m_field.mapVal : kEmptyMap; }
ValueMapIntKey& Value::asIntKeyMapRef() {
    reset(Type::INT_KEY_MAP);
    return *m_field.intKeyMapVal;
}
const ValueMapIntKey& Value::asIntKeyMapRef() const {
    return m_type == Type::INT_KEY_MAP ? *m_field.intKeyMapVal : kEmptyIntKeyMap;
}

// Calls itself for nested elements. A map with "b" = 1 and "a" = [true, NONE] gives {"a": [true,
// null], "b": 1}.
std::string Value::getDescription() const {
    switch (m_type) {
        case Type::NONE: return "null";
        case Type::STRING: return "\"" + *m_field.strVal + "\"";
        case Type::VECTOR: {
            std::string out = "[";
            for (std::size_t i = 0; i < m_field.vectorVal->size(); ++i) {
                if (i) out += ", ";
                out += (*m_field.vectorVal)[i].getDescription();
            }
            return out + "]";
        }
        case Type::MAP: {
            // Sorted, so that a dump is stable.
            std::map<std::string, const Value*> sorted;
            // Pointers avoid deep copies of the entries, and stay valid because the map isn't
            // changed during the dump.
            for (const auto& kv : *m_field.mapVal) sorted[kv.first] = &kv.second;
            std::string out = "{";
            bool first = true;
            for (const auto& kv : sorted) {
                if (!first) out += ", ";
                first = false;
                out += "\"" + kv.first + "\": " + kv.second->getDescription();
            }
            return out + "}";
        }
        case Type::INT_KEY_MAP: {
            // Keys sort as numbers, so 2 comes before 10, and they print without quotes, unlike
            // text keys.
            std::map<int, const Value*> sorted;
            for (const auto& kv : *m_field.intKeyMapVal) sorted[kv.first] = &kv.second;
            std::string out = "{";
            bool first = true;
            for (const auto& kv : sorted) {
                if (!first) out += ", ";
                first = false;
                out += std::to_string(kv.first) + ": " + kv.second->getDescription();
            }
            return out + "}";
        }
        default: return asString();
    }
}

}  // namespace engine
