/*
 * Gives read access to a JSON value through an untyped pointer, which keeps the JSON library out
 * of the callers' sight. A node owns nothing, so the document it points into must outlive it. A
 * node without a value stands for something absent: the type tests answer false, Member gives
 * another such node, and Size, Keys and Entries come back empty.
 */
#include "engine/data/DataNode.h"

#include <type_traits>

#include "engine/data/Json.h"

namespace engine {

namespace {
// Does not check for null, so callers test value_ first or require a node that has a value.
const Json& J(const void* p) { return *static_cast<const Json*>(p); }
} // namespace

template <class J>
DataNode DataNode::Of(const J& json) {
    static_assert(std::is_same_v<J, Json>, "a DataNode views engine::Json only");
    return DataNode(&json);
}
// The template's body is visible only in this .cpp, so this instantiation is what other files link
// to.
template DataNode DataNode::Of<Json>(const Json&);

// An absent value is not a JSON null: this is false for a missing member and true for one written
// as null.
bool DataNode::IsNull() const { return value_ && J(value_).is_null(); }
bool DataNode::IsBool() const { return value_ && J(value_).is_boolean(); }
bool DataNode::IsNumber() const { return value_ && J(value_).is_number(); }
// Also true for unsigned values: a parsed 5 passes both this test and IsUnsigned, a parsed -5 only
// this one.
bool DataNode::IsInteger() const { return value_ && J(value_).is_number_integer(); }
bool DataNode::IsUnsigned() const { return value_ && J(value_).is_number_unsigned(); }
bool DataNode::IsString() const { return value_ && J(value_).is_string(); }
bool DataNode::IsArray() const { return value_ && J(value_).is_array(); }
bool DataNode::IsObject() const { return value_ && J(value_).is_object(); }

// The five getters need a value of a fitting kind, so test with the matching Is method first.
// Asking for a bool or a string from another kind throws.
bool DataNode::Bool() const { return J(value_).get<bool>(); }
long long DataNode::Integer() const { return J(value_).get<long long>(); }
unsigned long long DataNode::Unsigned() const { return J(value_).get<unsigned long long>(); }
double DataNode::Number() const { return J(value_).get<double>(); }
std::string DataNode::String() const { return J(value_).get<std::string>(); }

size_t DataNode::Size() const { return value_ ? J(value_).size() : 0; }

// The index must be below Size(), as the library does not check it on a const array.
DataNode DataNode::operator[](size_t index) const { return DataNode(&J(value_)[index]); }

DataNode DataNode::Member(std::string_view key) const {
    if (!value_) return DataNode();
    const Json* member = FindMember(J(value_), key);
    return member ? DataNode(member) : DataNode();
}

std::string DataNode::Describe() const {
    if (!value_) return "nothing";
    const Json& j = J(value_);
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            // A long text is cut: the fault only has to recognise it.
            std::string s = j.get<std::string>();
            constexpr size_t kShown = 40;
            // The cut counts bytes, so a 50-byte text keeps its first 40 and may end inside a
            // multi-byte character.
            if (s.size() > kShown) s = s.substr(0, kShown) + "...";
            // Dumping adds the quotes and escapes. The replace handler puts a substitute for
            // broken UTF-8, such as a character halved by the cut, where the default would throw.
            return "the text " + Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        case Json::value_t::array: return j.empty() ? "an empty list" : "a list of " + std::to_string(j.size());
        case Json::value_t::object: return j.empty() ? "an empty object" : "an object";
        default: return "the number " + j.dump();
    }
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto& [key, val] : J(value_).items()) keys.push_back(key);
    return keys;
}

std::vector<DataNode::Entry> DataNode::Entries() const {
    std::vector<Entry> entries;
    if (!IsObject()) return entries;
    // Taking the stored object by reference lets each entry point at the document's own value, not
    // at a copy that would die with this call.
    const auto& members = J(value_).get_ref<const Json::object_t&>();
    entries.reserve(members.size());
    for (const auto& [key, value] : members) entries.push_back({key, DataNode(&value)});
    return entries;
}

} // namespace engine
