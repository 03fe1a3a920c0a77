/*
 * Writes each declared field as JSON, choosing the form from the field's type at compile time. The
 * call operator opens the member with the field's name and passes it to WriteAny, which calls
 * itself for the contents of lists, maps and optionals, and starts a nested writer for records
 * with their own Fields. Nested writers get the same path function, so references at any depth are
 * written alike. The first branch that fits a type wins, so their order matters.
 */
#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/data/DataOut.h"
#include "engine/data/FieldReader.h"

namespace engine {

// Writes declared fields into a JSON object: the inverse of FieldReader. References
// are written as paths through `pathOf` (empty when the target is outside the saved
// set). Like the reader, the field templates write through DataOut only.
class FieldWriter {
public:
    using PathOf = std::function<std::string(const SceneObject*)>;
    FieldWriter(DataOut out, PathOf pathOf) : out_(out), pathOf_(std::move(pathOf)) {}
    // Into a parsed engine::Json object (see DataOut::Of).
    template <class J>
    FieldWriter(J& out, PathOf pathOf) : FieldWriter(DataOut::Of(out), std::move(pathOf)) {}

    template <class T>
    void operator()(const char* name, T& field);

    // Without a path function the result is empty, as for a target outside the saved set.
    std::string PathOfObject(const SceneObject* o) const { return pathOf_ ? pathOf_(o) : std::string(); }
    const PathOf& pathOf() const { return pathOf_; }

private:
    DataOut out_;
    PathOf pathOf_;
};

template <class T>
void WriteAny(FieldWriter& w, const T& v, DataOut out);

template <class T>
void WriteAny(FieldWriter& w, const T& v, DataOut out) {
    if constexpr (requires { WriteValue(w, v, out); }) {
        // Comes first so that a type's own WriteValue takes precedence over the built-in forms.
        WriteValue(w, v, out);
    } else if constexpr (std::is_same_v<T, bool>) {
        // bool also counts as an unsigned integral type; caught any later, true would be written
        // as 1.
        out.SetBool(v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.SetInteger(v);
    } else if constexpr (std::is_integral_v<T>) {
        out.SetUnsigned(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.SetNumber(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.SetString(v);
    } else if constexpr (std::is_enum_v<T>) {
        out.SetInteger(static_cast<long long>(v));
    } else if constexpr (detail::IsGlmVec<T>::value) {
        out.SetArray();
        for (int i = 0; i < static_cast<int>(T::length()); ++i) WriteAny(w, v[i], out.Append());
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        const Vector3 e = QuatToEuler(v);
        out.SetArray();
        for (int i = 0; i < 3; ++i) out.Append().SetNumber(e[i]);
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        out.SetArray();
        for (int i = 0; i < 32; ++i)
            if (v.Contains(i)) {
                const std::string n = LayerMask::LayerToName(i);
                // A set layer without a name cannot be listed, so the whole mask becomes one
                // number, replacing the names appended so far. With layer 0 named and layer 9 not,
                // the result is 1 + 512 = 513, which ReadLayerMask takes as raw bits.
                if (n.empty()) return out.SetUnsigned(v.value);
                out.Append().SetString(n);
            }
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        out.SetString(v.name);
    } else if constexpr (detail::IsOptional<T>::value) {
        if (v)
            WriteAny(w, *v, out);
        else
            out.SetNull();
    } else if constexpr (detail::IsStringMap<T>::value) {
        out.SetObject();
        for (const auto& [k, e] : v) WriteAny(w, e, out.Member(k));
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        out.SetArray();
        for (const auto& e : v) WriteAny(w, e, out.Append());
    } else if constexpr (detail::IsRef<T>::value) {
        auto* p = v.get();
        // The reader resets a reference on null and on an empty text alike, so a target outside
        // the saved set also reads back as no reference.
        if (!p) return out.SetNull();
        using U = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<U, SceneObject>)
            out.SetString(w.PathOfObject(p));
        else
            out.SetString(w.PathOfObject(detail::ComponentObject(p)));
    } else if constexpr (requires(T& t) { t.template Fields<FieldWriter>(w); }) {
        out.SetObject();
        FieldWriter nested(out, w.pathOf());
        // Fields takes a non-const object because the same function also serves the reader;
        // WriteAny itself takes each field as const.
        const_cast<T&>(v).Fields(nested);
    } else {
        static_assert(sizeof(T) == 0, "no way to write this field type");
    }
}

template <class T>
void FieldWriter::operator()(const char* name, T& field) {
    // A field is written even if it still holds its default value.
    WriteAny(*this, field, out_.Member(name));
}

} // namespace engine
