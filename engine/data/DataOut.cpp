/*
 * Carries out each write on a JSON value held as an untyped pointer, which this file alone casts
 * back to its real type. A place stays usable only while the value it points at stays where it is.
 */
#include "engine/data/DataOut.h"

#include <type_traits>

#include "engine/data/Json.h"

namespace engine {

namespace {
Json& J(void* p) { return *static_cast<Json*>(p); }
} // namespace

template <class J>
DataOut DataOut::Of(J& json) {
    static_assert(std::is_same_v<J, Json>, "a DataOut writes engine::Json only");
    return DataOut(&json);
}
template DataOut DataOut::Of<Json>(Json&);

void DataOut::SetNull() { J(value_) = nullptr; }
void DataOut::SetBool(bool v) { J(value_) = v; }
void DataOut::SetInteger(long long v) { J(value_) = v; }
void DataOut::SetUnsigned(unsigned long long v) { J(value_) = v; }
void DataOut::SetNumber(double v) { J(value_) = v; }
void DataOut::SetString(const std::string& v) { J(value_) = v; }
void DataOut::SetArray() { J(value_) = Json::array(); }
void DataOut::SetObject() { J(value_) = Json::object(); }

DataOut DataOut::Append() {
    Json& j = J(value_);
    // The null only makes room for the caller's value. A later Append may move the list's
    // elements, so fill this place first.
    j.push_back(nullptr);
    return DataOut(&j.back());
}

DataOut DataOut::Member(std::string_view key) { return DataOut(&J(value_)[std::string(key)]); }

} // namespace engine
