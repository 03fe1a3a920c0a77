/*
 * Does the non-template half of listing a class's fields. For each field visited, the header's
 * templates clear the slot with NewSlot, write the field's present value into it and take the text
 * back through SlotText before the next field reuses it. PlainName turns C++ type names into the
 * words shown to readers. Listers of nested records share one record list, while each keeps its
 * own fields and slot.
 */
#include "engine/data/FieldLister.h"

#include <cxxabi.h>

#include <cstdlib>
#include <sstream>

#include "engine/data/DataOut.h"
#include "engine/data/Json.h"
#include "engine/data/JsonFormat.h"

namespace engine {

// Defined here so that the header needs no JSON type.
struct FieldLister::Slot {
    Json value;
};

FieldLister::FieldLister() : FieldLister(std::make_shared<std::vector<Record>>()) {}

FieldLister::FieldLister(std::shared_ptr<std::vector<Record>> records)
    : records_(std::move(records)), slot_(std::make_unique<Slot>()) {}

// The destructor has to stand where Slot is a complete type, or unique_ptr could not delete it.
FieldLister::~FieldLister() = default;

DataOut FieldLister::NewSlot() {
    slot_->value = Json();
    return DataOut::Of(slot_->value);
}

std::string FieldLister::SlotText() const {
    const OrderedJson tidy = TidyFloats(slot_->value);
    std::string text = tidy.dump();
    // Whole lists of layers and long records are listed, not quoted.
    constexpr size_t kLongest = 80;
    // The cut text is 77 bytes plus the dots, 80 in all; a text of exactly 80 stays whole.
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

// Finds only fields already listed, so a class must visit a field before it gives the range.
// Limits 0 and 0.5 are stored as "0 .. 0.5".
void FieldLister::SetRange(const char* name, float lo, float hi) {
    for (Field& f : fields_)
        if (f.name == name) {
            std::ostringstream s;
            s << lo << " .. " << hi;
            f.range = s.str();
        }
}

// NoteRecord adds the name before it visits the record's fields, so a record that contains its own
// type ends here instead of recursing forever.
bool FieldLister::HasRecord(const std::string& name) const {
    for (const Record& r : *records_)
        if (r.name == name) return true;
    return false;
}

std::string FieldLister::PlainName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name if demangling fails. The text is copied first because the
    // buffer is malloc'd and freed on the next line.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // The kinds of value that read through a reader of their own, by what data gives them.
    static const std::pair<const char*, const char*> kKnown[] = {
        {"engine::AudioClipRef", "sound"},
        {"std::shared_ptr<engine::Material>", "material"},
        {"engine::PersistentCall", "bound call"},
        {"engine::Animator::Parameter", "animator parameter"},
    };
    // Must run before the namespaces are stripped, since the table spells them out.
    for (const auto& [cpp, data] : kKnown)
        if (name == cpp) return data;
    // Strips every occurrence, also inside template arguments: "engine::Ref<engine::Animator>"
    // becomes "Ref<Animator>".
    for (const char* space : {"engine::", "toolkit::", "game::"})
        for (size_t at; (at = name.find(space)) != std::string::npos;) name.erase(at, std::string(space).size());
    return name;
}

} // namespace engine
