/*
 * Loads and caches clips by name and tracks playing voices, each with its own cursor, while
 * passing every change on to a backend. A voice is created by play(), moved on by advance() and
 * erased when stopped, when it runs out or when its clip is replaced. Whether it runs is decided
 * in held(), which joins the global pause, the app hold, the voice's own pause and a near-zero
 * pitch; code that changes one of these must tell the device through sync_pause(). Parameters are
 * sanitised before they are stored or sent.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/file_read.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

constexpr float kMaxPitch = 4.0f;
// Below this a voice is held still: OpenAL cannot play at pitch 0.
constexpr float kMinPitch = 0.01f;

// Only s is lowered, so suffix must be given in lower case.
bool ends_with_ci(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower((unsigned char)s[s.size() - suffix.size() + i]) != suffix[i]) return false;
    return true;
}

bool equal_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The file for a resource name: exact spelling first, then any case, since
// scenes and code name clips as the designer typed them ("ouch" for Ouch.wav).
std::filesystem::path find_file(const std::filesystem::path& dir, std::string_view name) {
    std::vector<std::string> candidates;
    // Without an extension .wav is tried before .ogg, so "step" finds step.wav when both exist.
    if (ends_with_ci(name, ".wav") || ends_with_ci(name, ".ogg")) {
        candidates.emplace_back(name);
    } else {
        candidates.push_back(std::string(name) + ".wav");
        candidates.push_back(std::string(name) + ".ogg");
    }
    std::error_code ec;
    for (auto& c : candidates) {
        auto p = dir / c;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    // Reached only when no candidate matched as spelled, so an exact step.ogg wins over STEP.wav
    // on a case-sensitive file system. Only the file name is compared in any case; the folder part
    // is used as given.
    for (auto& c : candidates) {
        auto rel = std::filesystem::path(c);
        auto folder = dir / rel.parent_path();
        const auto leaf = rel.filename().string();
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (equal_ci(it->path().filename().string(), leaf) && it->is_regular_file(ec)) return it->path();
    }
    return {};
}

}  // namespace

// A null backend is replaced by the silent one, so the other methods use backend_ without a check.
// The device gets the default listener at once.
Mixer::Mixer(std::unique_ptr<AudioBackend> backend, std::filesystem::path sounds_dir)
    : backend_(backend ? std::move(backend) : make_silent_backend()), sounds_dir_(std::move(sounds_dir)) {
    push_listener();
}

Mixer::~Mixer() {
    // Voices stop first, because forget() requires that no voice uses the clip.
    stop_all();
    for (auto& [name, c] : clips_) backend_->forget(*c);
}

// ---- clips ---------------------------------------------------------------------

bool Mixer::valid_name(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The test is <= so that a trailing slash is refused: for "ui/" start becomes 3, equal to the
    // size, and the part found there is empty.
    while (start <= name.size()) {
        auto end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        auto part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const AudioClip> Mixer::load(std::string_view name, std::string& error) {
    if (!valid_name(name)) {
        error = "not a valid clip name";
        return nullptr;
    }
    auto path = find_file(sounds_dir_, name);
    if (path.empty()) {
        error = "not found in " + sounds_dir_.string() + " (.wav or .ogg)";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    if (auto why = read_file_capped(path, file_caps::kMedia, bytes); !why.empty()) {
        error = path.string() + ": " + why;
        return nullptr;
    }
    AudioClip clip;
    clip.name = std::string(name);
    std::string why;
    // The decoder follows the file that was found, since the name may have no extension.
    const bool ok = ends_with_ci(path.string(), ".ogg") ? decode_ogg(bytes, clip, why) : decode_wav(bytes, clip, why);
    if (!ok) {
        error = path.string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> Mixer::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // A failed name is not tried on disk again, which also keeps the warning to one per name;
    // add_clip() clears the entry.
    if (failed_.count(name)) return nullptr;
    std::string error;
    auto c = load(name, error);
    if (!c) {
        failed_.emplace(name);
        log_warning("Audio clip \"" + std::string(name) + "\": " + error);
        return nullptr;
    }
    clips_.emplace(std::string(name), c);
    return c;
}

std::shared_ptr<const AudioClip> Mixer::add_clip(AudioClip clip) {
    auto name = clip.name;
    if (auto it = clips_.find(name); it != clips_.end()) {
        for (auto v = voices_.begin(); v != voices_.end();) {
            // Compares clip objects, not names, so only voices on the replaced clip end. This must
            // happen before forget() below.
            if (v->second.clip == it->second) {
                backend_->stop(v->second.device);
                v = voices_.erase(v);
            } else {
                ++v;
            }
        }
        backend_->forget(*it->second);
        clips_.erase(it);
    }
    failed_.erase(name);
    auto c = std::make_shared<const AudioClip>(std::move(clip));
    clips_.emplace(name, c);
    return c;
}

// ---- voices ----------------------------------------------------------------------

VoiceParams Mixer::sanitised(VoiceParams p) {
    // Non-finite values are replaced first, as a clamp would let NaN through. A bad gain becomes
    // silence, while a bad pitch, even infinity, becomes normal speed.
    p.gain = std::isfinite(p.gain) ? std::clamp(p.gain, 0.0f, 1.0f) : 0.0f;
    p.pitch = std::isfinite(p.pitch) ? std::clamp(p.pitch, 0.0f, kMaxPitch) : 1.0f;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p.position[i])) p.position[i] = 0;
    return p;
}

// The reasons are independent: lifting one leaves the voice held while another remains.
bool Mixer::held(const Voice& v) const { return paused_ || held_ || v.paused || v.params.pitch < kMinPitch; }

void Mixer::sync_pause(Voice& v) {
    if (v.device) backend_->set_paused(v.device, held(v));
}

VoiceId Mixer::play(std::shared_ptr<const AudioClip> clip, const VoiceParams& p) {
    if (!clip || clip->frames() == 0) return 0;
    Voice v;
    v.clip = std::move(clip);
    v.params = sanitised(p);
    VoiceParams device = v.params;
    // The device never gets a pitch below kMinPitch, but the voice keeps its own: at pitch 0 the
    // device is given 0.01 and started paused, and the cursor stands still.
    device.pitch = std::max(device.pitch, kMinPitch);
    // held() reads v.params, so they are set before this. A result of 0 is accepted: the voice is
    // unheard, yet its cursor runs and it ends on time.
    v.device = backend_->start(*v.clip, device, 0.0, held(v));
    // Ids count up and are not reused, so an id kept after its voice ended finds nothing rather
    // than another sound.
    const VoiceId id = ++next_;
    voices_.emplace(id, std::move(v));
    return id;
}

void Mixer::update(VoiceId id, const VoiceParams& p) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // Taken before the parameters change, because pitch can hold a voice: going from 1 to 0 has to
    // pause the device voice as well.
    const bool was_held = held(v);
    v.params = sanitised(p);
    if (v.device) {
        VoiceParams device = v.params;
        device.pitch = std::max(device.pitch, kMinPitch);
        backend_->update(v.device, device);
        if (held(v) != was_held) sync_pause(v);
    }
}

void Mixer::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (it->second.device) backend_->stop(it->second.device);
    voices_.erase(it);
}

void Mixer::stop_all() {
    for (auto& [id, v] : voices_)
        if (v.device) backend_->stop(v.device);
    voices_.clear();
}

void Mixer::set_voice_paused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    sync_pause(it->second);
}

bool Mixer::exists(VoiceId id) const { return voices_.count(id) != 0; }

bool Mixer::voice_paused(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
}

double Mixer::cursor(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : it->second.cursor;
}

const VoiceParams* Mixer::params(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second.params;
}

float Mixer::audible_gain(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || held(it->second)) return 0.0f;
    return it->second.params.gain * listener_volume_;
}

void Mixer::advance(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0) || paused_ || held_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!held(v)) {
            const double length = v.clip->duration();
            v.cursor += seconds * double(v.params.pitch);
            if (v.cursor >= length) {
                if (v.params.loop) {
                    // Keeps the overshoot so loops stay in time: in a 1 s clip at pitch 2, a 0.1 s
                    // step from 0.9 gives 1.1, which wraps to 0.1. A step longer than the clip
                    // wraps several times at once.
                    v.cursor = std::fmod(v.cursor, length);
                } else {
                    if (v.device) backend_->stop(v.device);
                    it = voices_.erase(it);
                    continue;
                }
            }
        }
        ++it;
    }
}

// ---- global ------------------------------------------------------------------------

void Mixer::set_paused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Each voice is judged anew rather than simply resumed, so one with its own pause stays held
    // after the global pause ends.
    for (auto& [id, v] : voices_) sync_pause(v);
}

void Mixer::set_app_hold(bool on) {
    if (held_ == on) return;
    held_ = on;
    for (auto& [id, v] : voices_) sync_pause(v);
}

void Mixer::set_listener_volume(float v) {
    listener_volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    push_listener();
}

void Mixer::set_listener_pose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    auto finite = [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(position) || !finite(forward) || !finite(up)) return;
    listener_pos_ = position;
    // A degenerate orientation keeps the last good one.
    const float fl = glm::length(forward), ul = glm::length(up);
    // Normalising first makes the cross product's length the sine of the angle between the
    // vectors, whatever their lengths. Forward (0,0,1) with up (0,0,2) gives 0 and is refused,
    // while the new position is still used.
    if (fl > 1e-6f && ul > 1e-6f && glm::length(glm::cross(forward / fl, up / ul)) > 1e-4f) {
        listener_fwd_ = forward / fl;
        listener_up_ = up / ul;
    }
    push_listener();
}

void Mixer::push_listener() { backend_->set_listener(listener_volume_, listener_pos_, listener_fwd_, listener_up_); }

}  // namespace engine::audio
