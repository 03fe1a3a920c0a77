#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/data/FieldWriter.h"

namespace engine {

// Lists a class's declared fields for the components reference: each field's name, the
// kind of value data gives it, its default (the value of a freshly made object, as data
// would spell it) and the range the reader holds it to. Value records met on the way
// (RangeF, SFXParams...) are listed with their own fields. Like the reader and the
// writer, it sees a class only through its Fields(visitor).
class FieldLister {
public:
    struct Field {
        std::string name;
        std::string type;          // "float", "list of text", "RangeF"...
        std::string defaultValue;  // as data spells it
        std::string range;         // "0 .. 1000000", or empty
    };
    struct Record {
        std::string name;
        std::vector<Field> fields;
    };

    FieldLister();
    ~FieldLister();
    FieldLister(const FieldLister&) = delete;
    FieldLister& operator=(const FieldLister&) = delete;

    template <class T>
    void operator()(const char* name, T& field);
    // The reader's range checks, recorded.
    void Within(const char* name, const float& value, float lo, float hi) { SetRange(name, lo, hi); }
    void Within(const char* name, const Vector3& value, float lo, float hi) { SetRange(name, lo, hi); }
    void Within(const char* name, const std::vector<Vector3>& points, float lo, float hi) { SetRange(name, lo, hi); }

    const std::vector<Field>& fields() const { return fields_; }
    // The value records the fields use, each once, in the order met.
    const std::vector<Record>& records() const { return *records_; }

    // The kind of value a field of type T takes in data.
    template <class T>
    static std::string TypeText();
    // "engine::RangeF" as "RangeF": a C++ type's own name.
    static std::string PlainName(const std::type_info& type);

private:
    explicit FieldLister(std::shared_ptr<std::vector<Record>> records);
    void SetRange(const char* name, float lo, float hi);
    // A field's default, written as data spells it.
    template <class T>
    std::string DefaultText(const T& value);
    DataOut NewSlot();
    std::string SlotText() const;
    template <class T>
    void NoteRecord(T& value);
    bool HasRecord(const std::string& name) const;

    std::vector<Field> fields_;
    std::shared_ptr<std::vector<Record>> records_;  // shared with the listers of records
    struct Slot;
    std::unique_ptr<Slot> slot_;
};

namespace detail {
template <class T>
concept IsRecord = requires(T& t, FieldLister& l) { t.template Fields<FieldLister>(l); };
template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
} // namespace detail

template <class T>
std::string FieldLister::TypeText() {
    if constexpr (std::is_same_v<T, bool>) {
        return "bool";
    } else if constexpr (std::is_enum_v<T>) {
        return "integer (" + PlainName(typeid(T)) + ")";
    } else if constexpr (std::is_integral_v<T>) {
        return "integer";
    } else if constexpr (std::is_floating_point_v<T>) {
        return "number";
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "text";
    } else if constexpr (detail::IsGlmVec<T>::value) {
        // A four-number vector reads a colour's spellings too.
        return T::length() == 4 ? "colour or 4D vector" : std::to_string(T::length()) + "D vector";
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return "rotation";
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        return "layer mask";
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return "template";
    } else if constexpr (detail::IsOptional<T>::value) {
        return "optional " + TypeText<typename T::value_type>();
    } else if constexpr (detail::IsVector<T>::value) {
        return "list of " + TypeText<typename T::value_type>();
    } else if constexpr (detail::IsStdArray<T>::value) {
        return "list of " + std::to_string(std::tuple_size_v<T>) + " " + TypeText<typename T::value_type>();
    } else if constexpr (detail::IsStringMap<T>::value) {
        return "map of names to " + TypeText<typename T::mapped_type>();
    } else if constexpr (detail::IsRef<T>::value) {
        using U = std::remove_pointer_t<decltype(std::declval<T&>().get())>;
        if constexpr (std::is_same_v<U, SceneObject>)
            return "object path";
        else
            return "path of an object with " + PlainName(typeid(U));
    } else {
        return PlainName(typeid(T));
    }
}

template <class T>
std::string FieldLister::DefaultText(const T& value) {
    const DataOut out = NewSlot();
    FieldWriter w(out, nullptr);
    WriteAny(w, value, out);
    return SlotText();
}

template <class T>
void FieldLister::NoteRecord(T& value) {
    using U = std::remove_cv_t<T>;
    if constexpr (detail::IsRecord<U>) {
        const std::string name = PlainName(typeid(U));
        if (HasRecord(name)) return;
        records_->push_back({name, {}});
        const size_t at = records_->size() - 1;
        FieldLister nested(records_);
        value.Fields(nested);
        (*records_)[at].fields = nested.fields_;
    } else if constexpr (detail::IsOptional<U>::value) {
        typename U::value_type inner{};
        NoteRecord(inner);
    } else if constexpr (detail::IsVector<U>::value || detail::IsStdArray<U>::value) {
        typename U::value_type inner{};
        NoteRecord(inner);
    } else if constexpr (detail::IsStringMap<U>::value) {
        typename U::mapped_type inner{};
        NoteRecord(inner);
    } else if constexpr (detail::IsSharedPtr<U>::value) {
        // A record held by pointer (a material) reads as the record.
        typename U::element_type inner{};
        NoteRecord(inner);
    }
}

template <class T>
void FieldLister::operator()(const char* name, T& field) {
    Field f;
    f.name = name;
    f.type = TypeText<T>();
    f.defaultValue = DefaultText(field);
    fields_.push_back(std::move(f));
    NoteRecord(field);
}

} // namespace engine
