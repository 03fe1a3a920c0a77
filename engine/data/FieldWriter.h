#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/data/FieldReader.h"

namespace engine {

// Writes declared fields into a JSON object: the inverse of FieldReader. References
// are written as paths through `pathOf` (empty when the target is outside the saved
// set).
class FieldWriter {
public:
    using PathOf = std::function<std::string(const SceneObject*)>;
    FieldWriter(Json& out, PathOf pathOf) : out_(out), pathOf_(std::move(pathOf)) {}

    template <class T>
    void operator()(const char* name, T& field);

    std::string PathOfObject(const SceneObject* o) const { return pathOf_ ? pathOf_(o) : std::string(); }
    const PathOf& pathOf() const { return pathOf_; }

private:
    Json& out_;
    PathOf pathOf_;
};

template <class T>
Json WriteAny(FieldWriter& w, const T& v);

template <class T>
Json WriteAny(FieldWriter& w, const T& v) {
    if constexpr (requires { WriteValue(w, v); }) {
        return WriteValue(w, v);
    } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_floating_point_v<T> ||
                         std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<long long>(v));
    } else if constexpr (detail::IsGlmVec<T>::value) {
        Json a = Json::array();
        for (int i = 0; i < static_cast<int>(T::length()); ++i) a.push_back(v[i]);
        return a;
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        const Vector3 e = QuatToEuler(v);
        return Json::array({e.x, e.y, e.z});
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        Json a = Json::array();
        for (int i = 0; i < 32; ++i)
            if (v.Contains(i)) {
                const std::string n = LayerMask::LayerToName(i);
                if (n.empty()) return Json(v.value);
                a.push_back(n);
            }
        return a;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return Json(v.name);
    } else if constexpr (detail::IsOptional<T>::value) {
        return v ? WriteAny(w, *v) : Json(nullptr);
    } else if constexpr (detail::IsStringMap<T>::value) {
        Json o = Json::object();
        for (const auto& [k, e] : v) o[k] = WriteAny(w, e);
        return o;
    } else if constexpr (detail::IsVector<T>::value || detail::IsStdArray<T>::value) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteAny(w, e));
        return a;
    } else if constexpr (detail::IsRef<T>::value) {
        auto* p = v.get();
        if (!p) return Json(nullptr);
        using U = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<U, SceneObject>)
            return Json(w.PathOfObject(p));
        else
            return Json(w.PathOfObject(detail::ComponentObject(p)));
    } else if constexpr (requires(T& t) { t.template Fields<FieldWriter>(w); }) {
        Json o = Json::object();
        FieldWriter nested(o, w.pathOf());
        const_cast<T&>(v).Fields(nested);
        return o;
    } else {
        static_assert(sizeof(T) == 0, "no way to write this field type");
        return Json();
    }
}

template <class T>
void FieldWriter::operator()(const char* name, T& field) {
    out_[name] = WriteAny(*this, field);
}

} // namespace engine
