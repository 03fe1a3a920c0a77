/*
 * Builds a Markdown document out of the component registry and can write it to a file. Text puts
 * out an index table, then a section for each registered class, then the value records met on the
 * way. To learn a class's fields and defaults it creates a component in a private world, lets the
 * classes of the chain list their fields into one lister, and removes the object again. The
 * wording comes from ComponentNote, looked up by class or by class and field.
 */
#include "ComponentsReference.h"

#include <algorithm>
#include <map>
#include <memory>

#include "ComponentNotes.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldLister.h"
#include "engine/data/JsonFile.h"
#include "engine/world/World.h"

namespace app {

namespace {

// A bare pipe would end the table cell, so it is escaped: a|b becomes a\|b.
std::string Cell(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Markdown renderers commonly derive a heading's link target by lower-casing it, so
// "PikemanManager" is linked as #pikemanmanager. The cast to unsigned char is needed because
// tolower is undefined for negative values.
std::string Anchor(const std::string& name) {
    std::string a;
    for (char c : name) a += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a;
}

// `owners` runs parallel to `fields` and names the class that listed each one. An empty list means
// that all fields belong to `self`, as for value records; any other list must have an entry for
// each field.
void FieldTable(std::string& out, const std::vector<engine::FieldLister::Field>& fields,
                const std::vector<std::string>& owners, const std::string& self) {
    out += "| field | type | default | range | meaning |\n|---|---|---|---|---|\n";
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        const std::string& owner = owners.empty() ? self : owners[i];
        // The note is looked up under the class that listed the field, so a base class's field
        // needs one note and not one per derived class.
        std::string meaning(ComponentNote(owner + "." + f.name));
        if (owner != self) meaning += std::string(meaning.empty() ? "" : " ") + "(from [" + owner + "](#" + Anchor(owner) + "))";
        out += "| `" + f.name + "` | " + Cell(f.type) + " | `" + Cell(f.defaultValue) + "` | " + Cell(f.range) +
               " | " + Cell(meaning) + " |\n";
    }
}

} // namespace

std::string ComponentsReference::Text() {
    const auto all = engine::ComponentRegistry::Get().All();
    std::string out =
        "# Components\n\n"
        "Every component that scene and template data can name, with its fields and operations. Written\n"
        "by `skybeam --components-reference docs/components.md` from the component registry: do not\n"
        "edit it by hand (a test fails when it is stale); the meanings are in `app/ComponentNotes.cpp`.\n\n"
        "A component's entry in data is `{\"type\": \"Name\", field: value, ...}` (docs/scene-format.md\n"
        "spells each type). A field left out keeps its default, the value of a component nobody set;\n"
        "a range is what the loader holds the field to (outside it, the object is left out). Fields\n"
        "of a base class are read on every class derived from it.\n\n"
        "Operations are called by name. **Designer** operations are for laying out a level:\n"
        "`skybeam-layout SCENE --run OBJECT Type.Operation` runs one and writes the change back into\n"
        "the file. The others are the game's own (delayed calls, events bound in data), and no tool\n"
        "runs them.\n\n";
    out += "| component | derives from | what it is |\n|---|---|---|\n";
    for (const engine::ComponentType* t : all) {
        const engine::ComponentType* base = t->Base();
        out += "| [" + t->name + "](#" + Anchor(t->name) + ") | " + (base ? base->name : std::string()) + " | " +
               Cell(ComponentNote(t->name)) + " |\n";
    }

    // Each class is made on an object of a world of its own, as a loader makes it, and
    // listed before it would wake: no hook of it runs.
    engine::WorldOptions options;
    options.echoLog = false;
    engine::World world(options);
    std::vector<engine::FieldLister::Record> records;
    // The same record can turn up under several classes; the first listing of a name is kept and
    // later ones are ignored.
    auto keepRecords = [&](const engine::FieldLister& l) {
        for (const auto& r : l.records())
            if (std::none_of(records.begin(), records.end(), [&](const auto& k) { return k.name == r.name; }))
                records.push_back(r);
    };
    for (const engine::ComponentType* t : all) {
        out += "\n## " + t->name + "\n\n";
        const engine::ComponentType* base = t->Base();
        if (base) out += "Derives from [" + base->name + "](#" + Anchor(base->name) + "). ";
        if (!t->create) out += "Abstract: data names the classes derived from it, which read its fields. ";
        if (const std::string_view note = ComponentNote(t->name); !note.empty()) out += std::string(note);
        out += "\n\n";
        // Defaults are those of a fresh component: of this class, or for an abstract one
        // of the first class made from it.
        const engine::ComponentType* made = t->create ? t : nullptr;
        // For a class that can be created `made` is set already and the loop changes nothing. For
        // an abstract one it stops changing at the first match in registry order, so that order
        // decides whose defaults are shown.
        for (const engine::ComponentType* d : all)
            if (!made && d->create && d->IsA(t)) made = d;
        // With nothing to create there is no component to read defaults from, so a class that does
        // list fields gets a sentence in place of its table.
        if (!made) {
            out += t->listFields ? "No class made from it is registered.\n" : "No fields.\n";
        } else {
            world.BeginLoading();
            engine::SceneObject* holder = world.CreateObject(made->name);
            engine::Component* fresh = holder->AddComponent(made->create());
            world.EndLoading();
            engine::FieldLister lister;
            std::vector<std::string> owners;
            // A class's table holds its whole chain: what data may set on it.
            for (const engine::ComponentType* c : t->Chain()) {
                // Walks the chain of t and not of `made`, so an abstract class's table leaves out
                // fields that only the class created for it has.
                if (!c->listFields) continue;
                c->listFields(fresh, lister);
                // resize fills just the new places, which marks the fields this class added. If
                // the first class lists two fields and the next three, owners grows to 2 and then
                // to 5, with the last three under the second name.
                owners.resize(lister.fields().size(), c->name);
            }
            // From here on only what the lister recorded is used, so the object can go before the
            // table is written, and the world does not fill up with one object per class.
            world.DestroyImmediate(holder);
            if (lister.fields().empty()) {
                out += "No fields.\n";
            } else {
                if (made != t) out += "Defaults as in " + made->name + ".\n\n";
                FieldTable(out, lister.fields(), owners, t->name);
            }
            // Records are gathered class by class and written after all the sections, so they must
            // be saved before this lister goes out of scope.
            keepRecords(lister);
        }
        std::string ops;
        for (const std::string& op : t->OperationNames())
            ops += (ops.empty() ? "" : ", ") + std::string("`") + op + "`" +
                   (t->IsDesignerOperation(op) ? " (designer)" : "");
        if (!ops.empty()) out += "\nOperations: " + ops + ".\n";
    }

    // They were collected in the order the classes met them; sorting by name makes the section
    // independent of that.
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    out += "\n## Value records\n\nA record is written in data as an object of its fields.\n";
    for (const auto& r : records) {
        out += "\n### " + r.name + "\n\n";
        if (const std::string_view note = ComponentNote(r.name); !note.empty()) out += std::string(note) + "\n\n";
        // The empty owner list makes each field the record's own, so notes are looked up as record
        // name, dot, field name.
        FieldTable(out, r.fields, {}, r.name);
    }
    world.Shutdown();
    return out;
}

// The argument is evaluated first, so the whole text exists before the file is touched. The result
// and the error text are those of WriteFileAtomically.
bool ComponentsReference::Write(const std::filesystem::path& file, std::string* error) {
    return engine::WriteFileAtomically(file, Text(), error);
}

} // namespace app
