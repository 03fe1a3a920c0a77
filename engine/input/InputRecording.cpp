/*
 * Writes a run's pointer input as JSON lines, reads it back with checks, and provides the sources
 * that capture and replay it. Each poll of RecordingInputSource appends one frame to an
 * InputRecording, which Save turns into text; Load rebuilds that structure and ReplayInputSource
 * hands out one frame per poll. Both sources hold the recording by reference, so it must outlive
 * them. The time step travels beside the events: SetFrameTime has to come before the recorded
 * poll, and NextFrameTime before the replayed one, since that poll moves on to the next frame.
 */
#include "engine/input/InputRecording.h"

#include <climits>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// 2 added the level, skill and flags; a recording of format 1 replays as before.
constexpr int kFormat = 2;

// These numbers are part of the file format, and Load maps them back with its own conditions: a
// change here must be made there too, and would misread files already saved.
int TypeCode(PointerEvent::Type t) {
    return t == PointerEvent::Type::Down ? 0 : t == PointerEvent::Type::Move ? 1 : 2;
}
} // namespace

bool InputRecording::Save(const std::filesystem::path& file, std::string* error) const {
    std::string text;
    nlohmann::json header = {{"skybeamRecording", kFormat}, {"seed", seed}, {"scene", scene}};
    // Optional values are written only when set, so a missing key loads as the member's default.
    // The screen follows the same rule: its 0 means unknown, and Load refuses sizes below 1.
    if (level) header["level"] = *level;
    if (skill) header["skill"] = *skill;
    if (!flags.empty()) header["flags"] = flags;
    if (screenHeight > 0) header["screen"] = {screenWidth, screenHeight};
    text += header.dump() + "\n";
    // The longest event is 48 characters: a comma, brackets and separators, a one-digit type, an
    // 11-character finger and two floats of up to 15, such as -1.17549435e-38.
    char buf[64];
    for (const Frame& f : frames) {
        // %.9g keeps every bit of a float, so a replay steps exactly as the run did.
        std::snprintf(buf, sizeof buf, "{\"dt\":%.9g", static_cast<double>(f.dt));
        text += buf;
        if (!f.events.empty()) {
            text += ",\"e\":[";
            for (size_t i = 0; i < f.events.size(); ++i) {
                const PointerEvent& e = f.events[i];
                // A press by finger 0 at (540, 1200) gives [0,0,540,1200], with a comma in front
                // unless it is the frame's first event.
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
    auto fail = [&](int line, const std::string& what) -> std::optional<InputRecording> {
        if (error) *error = file.string() + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    InputRecording rec;
    std::string line;
    // Counts blank lines too, so the number in an error is the line's real place in the file.
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        // The false turns exceptions off: a malformed line comes back as a discarded value, which
        // the next check reports with its line number.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail(number, "not a JSON object");
        // The first line that is not blank must be the header; those after it are frames.
        if (!header) {
            const auto format = j.find("skybeamRecording");
            if (format == j.end() || !format->is_number_integer() || *format < 1)
                return fail(number, "not a recording of this game");
            if (*format > kFormat) return fail(number, "a recording of a newer build (format " + format->dump() + ")");
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail(number, "no seed");
            rec.seed = j["seed"].get<uint64_t>();
            if (j.contains("scene") && j["scene"].is_string()) rec.scene = j["scene"].get<std::string>();
            if (auto it = j.find("level"); it != j.end()) {
                // The range is tested on the JSON value, before get<int> could narrow a number too
                // large for an int.
                if (!it->is_number_integer() || *it < 1 || *it > INT32_MAX) return fail(number, "\"level\" must be a level number");
                rec.level = it->get<int>();
            }
            if (auto it = j.find("skill"); it != j.end()) {
                if (!it->is_number()) return fail(number, "\"skill\" must be a number");
                rec.skill = it->get<float>();
            }
            if (auto it = j.find("flags"); it != j.end()) {
                if (!it->is_array()) return fail(number, "\"flags\" must be a list of texts");
                for (const auto& f : *it) {
                    if (!f.is_string()) return fail(number, "\"flags\" must be a list of texts");
                    rec.flags.push_back(f.get<std::string>());
                }
            }
            if (auto it = j.find("screen"); it != j.end()) {
                // Sides from 1 to 65536 pass: the shift binds tighter than the comparison. They
                // are read as 64-bit first, so an oversized number is not cut down to an int
                // before the test.
                if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() || !(*it)[1].is_number_integer() ||
                    (*it)[0].get<int64_t>() < 1 || (*it)[1].get<int64_t>() < 1 || (*it)[0].get<int64_t>() > 1 << 16 ||
                    (*it)[1].get<int64_t>() > 1 << 16)
                    return fail(number, "\"screen\" must be [width, height] in pixels");
                rec.screenWidth = (*it)[0].get<int>();
                rec.screenHeight = (*it)[1].get<int>();
            }
            header = true;
            continue;
        }
        Frame f;
        // A step of exactly 0 is accepted; only negative ones are refused.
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
        // A frame without "e" is kept with no events, because its time step still has to be
        // replayed.
        rec.frames.push_back(std::move(f));
    }
    // Reached with no header when the file has no lines or only blank ones.
    if (!header) return fail(number, "empty recording");
    return rec;
}

void RecordingInputSource::Poll(std::vector<PointerEvent>& out) {
    // out may already hold events from the caller; only those the inner source appends after this
    // point are recorded.
    const size_t before = out.size();
    if (inner_) inner_->Poll(out);
    // A height of 0 marks the size as not yet taken, so the first poll stores it and later polls
    // leave it alone.
    if (recording_.screenHeight == 0) {
        recording_.screenWidth = Screen::width();
        recording_.screenHeight = Screen::height();
    }
    InputRecording::Frame f;
    f.dt = dt_;
    f.events.assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    recording_.frames.push_back(std::move(f));
}

void ReplayInputSource::Poll(std::vector<PointerEvent>& out) {
    // Once the recording is over, a poll adds nothing and next_ stays at the end.
    if (next_ >= recording_.frames.size()) return;
    const auto& events = recording_.frames[next_++].events;
    const size_t from = out.size();
    out.insert(out.end(), events.begin(), events.end());
    if (recording_.screenHeight > 0 && Screen::height() != recording_.screenHeight) {
        // One factor, from the heights, scales both axes. A run recorded at 2340 high and replayed
        // at 1170 gives 0.5, so (540, 1200) becomes (270, 600). Events that were in out before
        // this poll are not touched.
        const float scale = static_cast<float>(Screen::height()) / static_cast<float>(recording_.screenHeight);
        for (size_t i = from; i < out.size(); ++i) out[i].position *= scale;
    }
}

std::optional<float> ReplayInputSource::NextFrameTime() const {
    // Only looks at the frame; Poll is what advances next_.
    if (next_ >= recording_.frames.size()) return std::nullopt;
    return recording_.frames[next_].dt;
}

} // namespace engine
