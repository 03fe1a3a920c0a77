#pragma once
#include <string>
#include <string_view>

namespace engine {

// The place one value goes in a data file being written: the writer's half of
// DataNode. Each Set...() replaces what the place held.
class DataOut {
public:
    // The place of a JSON value (engine::Json); instantiated in DataOut.cpp for that
    // type only.
    template <class J>
    static DataOut Of(J& json);

    void SetNull();
    void SetBool(bool v);
    void SetInteger(long long v);
    void SetUnsigned(unsigned long long v);
    void SetNumber(double v);
    void SetString(const std::string& v);
    // Makes the place an empty list / empty object.
    void SetArray();
    void SetObject();
    // A new last element of the list (the place becomes a list if it is null).
    DataOut Append();
    // The value of a key of the object (the place becomes an object if it is null).
    DataOut Member(std::string_view key);

private:
    explicit DataOut(void* value) : value_(value) {}
    void* value_;
};

} // namespace engine
