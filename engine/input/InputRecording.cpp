/*
 * Writes a run's input as text and reads it back, and supplies the two sources that capture and
 * replay it. RecordingInputSource adds one frame per poll to a recording it does not own; Save and
 * Load carry that recording through a file; ReplayInputSource hands the frames out again in order.
 * A replay reproduces the run only if each frame is stepped with its stored dt.
 */
#include "engine/input/InputRecording.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"

namespace engine {

namespace {
constexpr int kFormat = 1;

// These codes are part of the file format and must agree with the mapping back in Load.
int TypeCode(PointerEvent::Type t) {
    return t == PointerEvent::Type::Down ? 0 : t == PointerEvent::Type::Move ? 1 : 2;
}
} // namespace

// The whole text is built in memory and written in one call. A frame with a press of finger 0 at
// (10, 20) ends in "e":[[0,0,10,20]].
bool InputRecording::Save(const std::filesystem::path& file, std::string* error) const {
    std::string text;
    nlohmann::json header = {{"skybeamRecording", kFormat}, {"seed", seed}, {"scene", scene}};
    text += header.dump() + "\n";
    char buf[64];
    for (const Frame& f : frames) {
        // %.9g keeps every bit of a float, so a replay steps exactly as the run did.
        std::snprintf(buf, sizeof buf, "{\"dt\":%.9g", static_cast<double>(f.dt));
        text += buf;
        // A frame without events has no "e" key, but still gets its line, since its time step
        // counts.
        if (!f.events.empty()) {
            text += ",\"e\":[";
            for (size_t i = 0; i < f.events.size(); ++i) {
                const PointerEvent& e = f.events[i];
                std::snprintf(buf, sizeof buf, "%s[%d,%d,%.9g,%.9g]", i ? "," : "", TypeCode(e.type), e.finger,
                              static_cast<double>(e.position.x), static_cast<double>(e.position.y));
                text += buf;
            }
            text += "]";
        }
        text += "}\n";
    }
    return WriteFileAtomically(file, text, error);
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error) *error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    // Every rejection goes through here, so no partly read recording is returned.
    auto fail = [&](int line, const std::string& what) -> std::optional<InputRecording> {
        if (error) *error = file.string() + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    InputRecording rec;
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        // Blank lines are counted before being skipped, so the number in an error matches the
        // file.
        ++number;
        if (line.empty()) continue;
        // With exceptions turned off, malformed text gives a discarded value, which the next line
        // tests.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail(number, "not a JSON object");
        if (!header) {
            // Keys are tested with contains before being read, because j is const and operator[]
            // may not be used on a missing key of a const object.
            if (!j.contains("skybeamRecording") || j["skybeamRecording"] != kFormat)
                return fail(number, "not a recording of this game");
            // A negative or fractional seed is refused; a missing scene merely keeps the default.
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail(number, "no seed");
            rec.seed = j["seed"].get<uint64_t>();
            if (j.contains("scene") && j["scene"].is_string()) rec.scene = j["scene"].get<std::string>();
            header = true;
            continue;
        }
        Frame f;
        if (!j.contains("dt") || !j["dt"].is_number() || j["dt"].get<double>() < 0.0)
            return fail(number, "a frame needs a time step \"dt\"");
        f.dt = j["dt"].get<float>();
        if (auto it = j.find("e"); it != j.end()) {
            if (!it->is_array()) return fail(number, "\"e\" must be a list of events");
            for (const auto& e : *it) {
                if (!e.is_array() || e.size() != 4 || !e[0].is_number_integer() || !e[1].is_number_integer() ||
                    !e[2].is_number() || !e[3].is_number())
                    return fail(number, "an event is [type, finger, x, y]");
                const int type = e[0].get<int>();
                if (type < 0 || type > 2) return fail(number, "unknown event type");
                PointerEvent pe;
                pe.type = type == 0 ? PointerEvent::Type::Down : type == 1 ? PointerEvent::Type::Move : PointerEvent::Type::Up;
                pe.finger = e[1].get<int>();
                pe.position = {e[2].get<float>(), e[3].get<float>()};
                f.events.push_back(pe);
            }
        }
        rec.frames.push_back(std::move(f));
    }
    // Reached by a file that is empty or all blank lines; a header alone is a valid recording with
    // no frames.
    if (!header) return fail(number, "empty recording");
    return rec;
}

// SetFrameTime must be called before each poll, otherwise the frame is stored with the previous
// dt.
void RecordingInputSource::Poll(std::vector<PointerEvent>& out) {
    // out may already hold events from elsewhere; only those appended by the inner source are
    // recorded.
    const size_t before = out.size();
    if (inner_) inner_->Poll(out);
    InputRecording::Frame f;
    f.dt = dt_;
    f.events.assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    recording_.frames.push_back(std::move(f));
}

// Each call uses up one frame, even one without events; past the end it adds nothing.
void ReplayInputSource::Poll(std::vector<PointerEvent>& out) {
    if (next_ >= recording_.frames.size()) return;
    const auto& events = recording_.frames[next_++].events;
    out.insert(out.end(), events.begin(), events.end());
}

// Read this before Poll, which moves next_ on to the following frame.
std::optional<float> ReplayInputSource::NextFrameTime() const {
    if (next_ >= recording_.frames.size()) return std::nullopt;
    return recording_.frames[next_].dt;
}

} // namespace engine
