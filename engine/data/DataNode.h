#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A read-only view of one value in a parsed data file. Field readers are templates
// compiled into every component; they see the data only through this view, so the
// JSON library stays inside the data layer's own .cpp files.
// A view of nothing (a missing key) is not Exists(); every test on it is false.
class DataNode {
public:
    DataNode() = default;
    // The view of a parsed JSON value (engine::Json); instantiated in DataNode.cpp
    // for that type only, so any other type fails to link.
    template <class J>
    static DataNode Of(const J& json);

    bool Exists() const { return value_ != nullptr; }
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;   // signed or unsigned
    bool IsUnsigned() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    // Each of these expects the matching Is...() to hold.
    bool Bool() const;
    long long Integer() const;
    unsigned long long Unsigned() const;
    double Number() const;
    std::string String() const;

    // Lists: the number of elements and one of them.
    size_t Size() const;
    DataNode operator[](size_t index) const;
    // Objects: the value of a key (a view of nothing when absent or not an object),
    // and every key, in the order the parsed value keeps them.
    DataNode Member(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // Every key with its value, in the order of Keys(); the keys view the parsed value.
    struct Entry;
    std::vector<Entry> Entries() const;

    // What the value is, for a fault about it: "the text \"abc\"", "the number 2.5",
    // "true", "null", "a list of 3", "an object", "nothing".
    std::string Describe() const;

    // Views of the same value in the same parsed document.
    bool operator==(const DataNode& other) const { return value_ == other.value_; }

private:
    explicit DataNode(const void* value) : value_(value) {}
    const void* value_ = nullptr;
};

struct DataNode::Entry {
    std::string_view key;
    DataNode value;
};

} // namespace engine
