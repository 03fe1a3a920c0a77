#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataNode.h"
#include "engine/data/LoadContext.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class SceneObject;
class Component;

// Reads a component's (or a value record's) declared fields from its JSON object.
// A missing key keeps the field's value; a key of the wrong type is a fault that
// names the file, the object path and the field.
// The field templates see the data through DataNode only: this header, included by
// every component, stays free of the JSON library.
class FieldReader {
public:
    FieldReader(DataNode source, LoadContext& ctx, std::string objectPath, std::string fieldPrefix,
                SceneObject* object, SceneObject* base);
    // From a parsed engine::Json object (see DataNode::Of).
    template <class J>
    FieldReader(const J& source, LoadContext& ctx, std::string objectPath, std::string fieldPrefix,
                SceneObject* object, SceneObject* base)
        : FieldReader(DataNode::Of(source), ctx, std::move(objectPath), std::move(fieldPrefix), object, base) {}

    template <class T>
    void operator()(const char* name, T& field);

    // Range checks for a field already read: a fault when the data gave it and it lies
    // outside [lo, hi] (each component of a vector, each point of a list). Physical sizes
    // past sane limits stall the physics, so their readers call these after reading.
    void Within(const char* name, const float& value, float lo, float hi);
    void Within(const char* name, const Vector3& value, float lo, float hi);
    void Within(const char* name, const std::vector<Vector3>& points, float lo, float hi);

    bool ok() const { return ok_; }
    // Records a fault on the field being read.
    void Fail(const std::string& message);
    void Warn(const std::string& message);
    // A value of the wrong kind: "expected <what>, found <what the data holds>".
    void Expected(const std::string& what, DataNode found);
    // Keys of the source that no declared field asked for.
    std::vector<std::string> UnusedKeys(std::initializer_list<std::string_view> ignore) const;
    // Each of those is a fault ("unknown field", with the nearest declared name as a
    // suggestion); returns how many there were.
    int ReportUnknownKeys(std::initializer_list<std::string_view> ignore);
    // Every field name asked for so far, present in the data or not.
    std::vector<std::string> DeclaredNames() const;

    LoadContext& context() { return ctx_; }
    SceneObject* object() const { return object_; }
    SceneObject* base() const { return base_; }
    const std::string& objectPath() const { return objectPath_; }
    // "prefix.name" of the field being read (the prefix between fields).
    const std::string& fieldPath() const;
    void MarkFailed() { ok_ = false; }

private:
    // Marks `name` as the field being read until the matching Leave.
    const char* Enter(const char* name) {
        const char* outer = name_;
        name_ = name;
        fieldBuilt_ = false;
        return outer;
    }
    void Leave(const char* outer) {
        name_ = outer;
        fieldBuilt_ = false;
    }

    DataNode source_;
    LoadContext& ctx_;
    std::string objectPath_;
    std::string prefix_;
    // The field path is needed only for faults and references: it is put together
    // when asked for, not for every field read.
    const char* name_ = nullptr;
    mutable std::string field_;
    mutable bool fieldBuilt_ = true;
    SceneObject* object_;
    SceneObject* base_;
    std::vector<DataNode> consumed_;  // the values of the keys asked for
    std::vector<const char*> declared_;  // every name asked for, for suggestions
    bool ok_ = true;
};

template <class T>
bool ReadAny(FieldReader& r, DataNode j, T& out);

// A visitor that holds fields to ranges (the reader, and the lister that tells them):
// `if constexpr (ChecksRanges<V>) v.Within(...)` in a class's Fields.
template <class V>
concept ChecksRanges = requires(V& v, const float& f) { v.Within("", f, 0.f, 0.f); };

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class U, class C, class A>
struct IsStringMap<std::map<std::string, U, C, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class U, size_t N>
struct IsStdArray<std::array<U, N>> : std::true_type {};
template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t N, class U, glm::qualifier Q>
struct IsGlmVec<glm::vec<N, U, Q>> : std::true_type {};

bool ReadFloat(FieldReader& r, DataNode j, float& out);
bool ReadVec(FieldReader& r, DataNode j, float* out, int n, bool colour);
bool ReadQuat(FieldReader& r, DataNode j, Quaternion& out);
bool ReadLayerMask(FieldReader& r, DataNode j, LayerMask& out);
void AddPendingRef(FieldReader& r, const std::string& path, std::function<bool(SceneObject*)> bind);
SceneObject* ComponentObject(Component* c);
void NoSuchTemplate(FieldReader& r, const std::string& name);
} // namespace detail

template <class T>
bool ReadAny(FieldReader& r, DataNode j, T& out) {
    if constexpr (requires { ReadValue(r, j, out); }) {
        return ReadValue(r, j, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.IsBool()) return r.Expected("true or false", j), false;
        out = j.Bool();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        if (!j.IsInteger()) return r.Expected("an integer", j), false;
        out = static_cast<T>(j.Integer());
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (j.IsInteger()) {
            out = static_cast<T>(j.Integer());
            return true;
        }
        return r.Expected("an integer", j), false;
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::ReadFloat(r, j, out);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!j.IsNumber()) return r.Expected("a number", j), false;
        out = j.Number();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.IsString()) return r.Expected("a text", j), false;
        out = j.String();
        return true;
    } else if constexpr (detail::IsGlmVec<T>::value) {
        return detail::ReadVec(r, j, &out[0], static_cast<int>(T::length()), T::length() == 4);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return detail::ReadQuat(r, j, out);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return detail::ReadLayerMask(r, j, out);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        if (!j.IsString()) return r.Expected("a template name", j), false;
        out.name = j.String();
        if (out.IsSet() && !out.Exists()) detail::NoSuchTemplate(r, out.name);
        if (out.IsSet()) r.context().templateUses.push_back({out.name, r.context().file, r.objectPath(), r.fieldPath()});
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.IsNull()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!ReadAny(r, j, v)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        if (!j.IsArray()) return r.Expected("a list", j), false;
        T list;
        list.resize(j.Size());
        bool ok = true;
        for (size_t i = 0; i < j.Size(); ++i) ok = ReadAny(r, j[i], list[i]) && ok;
        out = std::move(list);
        return ok;
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!j.IsObject()) return r.Expected("an object", j), false;
        bool ok = true;
        for (const DataNode::Entry& e : j.Entries()) {
            typename T::mapped_type v{};
            ok = ReadAny(r, e.value, v) && ok;
            out.insert_or_assign(std::string(e.key), std::move(v));
        }
        return ok;
    } else if constexpr (detail::IsStdArray<T>::value) {
        if (!j.IsArray() || j.Size() != out.size())
            return r.Expected("a list of " + std::to_string(out.size()), j), false;
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i) ok = ReadAny(r, j[i], out[i]) && ok;
        return ok;
    } else if constexpr (detail::IsRef<T>::value) {
        using U = std::remove_pointer_t<decltype(out.get())>;
        if (j.IsNull() || (j.IsString() && j.String().empty())) {
            out.Reset();
            return true;
        }
        if (!j.IsString()) return r.Expected("an object path", j), false;
        T* target = &out;
        detail::AddPendingRef(r, j.String(), [target](SceneObject* o) -> bool {
            if constexpr (std::is_same_v<U, SceneObject>) {
                target->Reset(o);
                return true;
            } else {
                U* c = o->template GetComponent<U>();
                target->Reset(c);
                return c != nullptr;
            }
        });
        return true;
    } else if constexpr (requires { out.template Fields<FieldReader>(r); }) {
        if (!j.IsObject()) return r.Expected("an object", j), false;
        FieldReader nested(j, r.context(), r.objectPath(), r.fieldPath(), r.object(), r.base());
        out.Fields(nested);
        nested.ReportUnknownKeys({"comment"});
        if (!nested.ok()) r.MarkFailed();
        return nested.ok();
    } else {
        static_assert(sizeof(T) == 0, "no way to read this field type from data");
        return false;
    }
}

template <class T>
void FieldReader::operator()(const char* name, T& field) {
    declared_.push_back(name);
    const DataNode value = source_.Member(name);
    if (!value.Exists()) return;
    if (consumed_.empty()) consumed_.reserve(8);
    consumed_.push_back(value);
    const char* outer = Enter(name);
    if (!ReadAny(*this, value, field)) ok_ = false;
    Leave(outer);
}

} // namespace engine
