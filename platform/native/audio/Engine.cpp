/*
 * Plays decoded PCM through OpenAL, or through a silent, clock-driven fallback when no device
 * opens or silence is chosen. A single, never-destroyed EngineState holds the device, a pool of
 * free source pairs and the list of live voices. Its generation counter invalidates every buffer
 * and source id once a device closes. A Clip uploads its samples lazily as two stereo buffers, one
 * per input channel, so a Voice pans by setting the gain of each of its two sources. acquire opens
 * the output on first use, and shutDown moves playing voices onto the silent clock so their
 * positions keep advancing.
 */
#include "native/audio/Engine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Env.h"

namespace native::audio {

namespace {

// None means nothing is open yet; the next open or acquire picks OpenAL or Silent.
enum class Active { None, OpenAL, Silent };

struct EngineState {
    Output wanted = Output::Automatic;
    Active active = Active::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Bumped whenever a device closes: buffers and sources of an older
    // generation no longer exist.
    int generation = 0;
    // The highest gain a source may take: 1 unless the device reports a larger limit.
    float gainLimit = 1.0f;
    bool directChannels = false;
    bool disconnectExt = false;
    bool atExitHooked = false;
    std::string lastError;
    // Source pairs returned by ended voices, reused before new ones are generated; cleared on
    // close, since their ids die with the device.
    std::vector<std::array<ALuint, 2>> freeSources;
    // acquire refuses once the live voice count reaches this; 0 refuses every voice.
    int maxVoices = 32;
    std::vector<Voice*> voices;  // every live voice
    // Offline output: a loopback device at this rate (0: a real device),
    // mixed only when render() asks.
    int offlineRate = 0;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

EngineState& state() {
    // Never destroyed: clips and voices may outlive static destructors.
    static auto* s = new EngineState();
    return *s;
}

void clearAlErrors() {
    // OpenAL keeps error flags until they are read; draining them lets the next alGetError reflect
    // only the call that follows.
    while (alGetError() != AL_NO_ERROR) {
    }
}

void closeAtExit() { Engine::close(); }

// ORB_AUDIO set to silent, none or off forces the silent output whatever was selected.
bool silentByEnvironment() {
    auto v = runtime::Env::get("ORB_AUDIO");
    return v && (*v == "silent" || *v == "none" || *v == "off");
}

// A loopback device mixing 16-bit stereo at `rate` into memory, with its
// context attributes (the limiter off, so loud voices are not squeezed).
ALCdevice* openLoopback(EngineState& s, int rate, std::array<ALCint, 9>& attributes) {
    s.renderSamples = nullptr;
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        s.lastError = "OpenAL has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // All three entry points must resolve, and the device must accept the exact format the context
    // attributes ask for below.
    ALCdevice* device = open && supported && render ? open(nullptr) : nullptr;
    if (!device || supported(device, rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) != ALC_TRUE) {
        if (device) alcCloseDevice(device);
        s.lastError = "OpenAL has no loopback device for 16-bit stereo at " + std::to_string(rate) + " Hz";
        return nullptr;
    }
    // A zero-terminated list: stereo channels, 16-bit samples, the given frequency, limiter off.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                  ALC_SHORT_SOFT,           ALC_FREQUENCY,   rate,
                  ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
    s.renderSamples = render;
    return device;
}

bool openAl(EngineState& s) {
    std::array<ALCint, 9> attributes{};
    ALCdevice* device =
        s.offlineRate > 0 ? openLoopback(s, s.offlineRate, attributes) : alcOpenDevice(nullptr);
    if (!device) {
        // A failed loopback has already set its own, more specific reason.
        if (s.offlineRate <= 0) s.lastError = "no audio device could be opened";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, s.offlineRate > 0 ? attributes.data() : nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        s.lastError = "the audio device gave no context";
        return false;
    }
    s.device = device;
    s.context = context;
    s.lastError.clear();
    clearAlErrors();
    s.directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
    s.disconnectExt = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    s.gainLimit = 1.0f;
    // A larger limit is kept only when the query succeeds and gives at least 1, so gains above 1
    // are allowed only where the device supports them.
    if (alIsExtensionPresent("AL_SOFT_gain_clamp_ex") == AL_TRUE) {
        float limit = alGetFloat(AL_GAIN_LIMIT_SOFT);
        if (alGetError() == AL_NO_ERROR && limit >= 1.0f) s.gainLimit = limit;
    }
    // No distance attenuation: voices are not placed in space.
    alDistanceModel(AL_NONE);
    clearAlErrors();
    // Hooked once per process, even across reopenings, so the device is closed at exit.
    if (!s.atExitHooked) {
        s.atExitHooked = true;
        std::atexit(closeAtExit);
    }
    return true;
}

void ensureOpen() {
    EngineState& s = state();
    if (s.active != Active::None) return;
    // The choice is made once per open; after close() active is None again and the environment is
    // read anew.
    if (s.wanted == Output::Silent || silentByEnvironment()) {
        s.active = Active::Silent;
        return;
    }
    // A failed open falls back to silence rather than failing, with lastError holding the reason.
    s.active = openAl(s) ? Active::OpenAL : Active::Silent;
}

// Makes the clip's two device buffers: the left channel as a stereo buffer
// with a silent right side, and the right channel likewise.
bool ensureBuffers(const Pcm& pcm, std::int64_t frames, unsigned* buffers, int& generation) {
    EngineState& s = state();
    // Buffers made on the current device are reused; ids from an older generation died with their
    // device and are made anew.
    if (generation == s.generation && buffers[0] != 0) return true;
    if (frames <= 0) return false;
    clearAlErrors();
    ALuint ids[2] = {0, 0};
    alGenBuffers(2, ids);
    if (alGetError() != AL_NO_ERROR) return false;
    // Each buffer is stereo with one side zeroed: buffer 0 has the left input on the left, buffer
    // 1 the right input on the right. A mono sample s gives (s,0) and (0,s).
    std::vector<std::int16_t> side(static_cast<size_t>(frames) * 2, 0);
    const std::int16_t* p = pcm.samples.data();
    for (int c = 0; c < 2; ++c) {
        int src = pcm.channels == 1 ? 0 : c;
        for (std::int64_t i = 0; i < frames; ++i) {
            side[2 * i + c] = p[i * pcm.channels + src];
            side[2 * i + (1 - c)] = 0;
        }
        alBufferData(ids[c], AL_FORMAT_STEREO16, side.data(),
                     static_cast<ALsizei>(side.size() * sizeof(std::int16_t)), pcm.rate);
    }
    // Any failed upload discards both buffers, so a clip never holds half a pair.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(2, ids);
        clearAlErrors();
        return false;
    }
    buffers[0] = ids[0];
    buffers[1] = ids[1];
    generation = s.generation;
    return true;
}

bool takeSources(ALuint* out) {
    EngineState& s = state();
    // Pooled pairs already carry their settings; only fresh ones are configured below.
    if (!s.freeSources.empty()) {
        out[0] = s.freeSources.back()[0];
        out[1] = s.freeSources.back()[1];
        s.freeSources.pop_back();
        return true;
    }
    clearAlErrors();
    alGenSources(2, out);
    if (alGetError() != AL_NO_ERROR) {
        out[0] = out[1] = 0;
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        // Relative at the origin with no distance model, so only each source's gain and its
        // buffer's side decide where it is heard.
        alSourcei(out[i], AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(out[i], AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(out[i], AL_MAX_GAIN, s.gainLimit);
        if (s.directChannels) alSourcei(out[i], AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    clearAlErrors();
    return true;
}

void giveSources(ALuint* src) {
    EngineState& s = state();
    alSourceStopv(2, src);
    // Detaching the buffers lets a clip delete them while this pair sits in the pool.
    alSourcei(src[0], AL_BUFFER, 0);
    alSourcei(src[1], AL_BUFFER, 0);
    clearAlErrors();
    s.freeSources.push_back({src[0], src[1]});
    src[0] = src[1] = 0;
}

// NaN and negative gains become 0; large values pass and are capped by each source's AL_MAX_GAIN.
double sanitizeGain(double g) { return std::isnan(g) || g < 0 ? 0.0 : g; }

}  // namespace

// ---------------------------------------------------------------- Clip

Clip::Clip(Pcm pcm) : pcm_(std::move(pcm)) {
    // Forces channels and rate into the ranges the buffer upload and the position arithmetic
    // assume.
    if (pcm_.channels < 1) pcm_.channels = 1;
    if (pcm_.channels > 2) pcm_.channels = 2;
    if (pcm_.rate < 1) pcm_.rate = 44100;
    frames_ = pcm_.frames();
}

Clip::~Clip() {
    EngineState& s = state();
    // Buffers from an older generation or a silent output are left alone: their device is gone or
    // never existed.
    if (generation_ == s.generation && s.active == Active::OpenAL && buffers_[0] != 0) {
        alDeleteBuffers(2, buffers_);
        clearAlErrors();
    }
}

// Peak absolute sample per channel over frames [first, last), scaled to 0..1; mono gives equal
// values. A peak of -32768 gives 32768/32767, clamped to 1. An empty or inverted range gives 0.
void Clip::peaks(std::int64_t first, std::int64_t last, double& left, double& right) const {
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, frames_);
    int l = 0;
    int r = 0;
    const std::int16_t* p = pcm_.samples.data();
    if (pcm_.channels == 1) {
        for (std::int64_t i = first; i < last; ++i) l = std::max(l, std::abs(static_cast<int>(p[i])));
        r = l;
    } else {
        for (std::int64_t i = first; i < last; ++i) {
            l = std::max(l, std::abs(static_cast<int>(p[2 * i])));
            r = std::max(r, std::abs(static_cast<int>(p[2 * i + 1])));
        }
    }
    left = std::min(1.0, l / 32767.0);
    right = std::min(1.0, r / 32767.0);
}

// ---------------------------------------------------------------- Voice

Voice::Voice(std::shared_ptr<Clip> clip) : clip_(std::move(clip)) { state().voices.push_back(this); }

Voice::~Voice() {
    EngineState& s = state();
    // Sources return to the pool only while still valid on the current device.
    if (onDevice() && generation_ == s.generation && s.active == Active::OpenAL) giveSources(sources_);
    auto& v = s.voices;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// On the silent clock, the position is frame_ plus the time since anchorMs_, scaled by rate and
// pitch.
void Voice::anchor(double frame) {
    frame_ = frame;
    anchorMs_ = runtime::Clock::nowMs();
}

void Voice::start(double startMs) {
    EngineState& s = state();
    if (std::isnan(startMs) || startMs < 0) startMs = 0;
    // 1500 ms at 44100 Hz gives frame 66150.
    double frame = std::floor(startMs * clip_->rate() / 1000.0);
    if (frame >= static_cast<double>(clip_->frames())) {
        // Starting at or past the end: the voice ends at once.
        if (onDevice() && generation_ == s.generation) alSourceStopv(2, sources_);
        frame_ = static_cast<double>(clip_->frames());
        state_ = State::Ended;
        return;
    }
    // Dropping stale ids sends the voice to the silent branch below.
    if (onDevice() && generation_ != s.generation) {
        // The device these sources belonged to is gone.
        sources_[0] = sources_[1] = 0;
    }
    if (onDevice()) {
        // When the clip cannot upload, giveSources pools and zeroes the sources, so the voice
        // plays on the clock instead.
        if (!ensureBuffers(clip_->pcm_, clip_->frames_, clip_->buffers_, clip_->generation_)) {
            giveSources(sources_);
        }
    }
    if (onDevice()) {
        // OpenAL accepts a new buffer only on a stopped or initial source; stopping also lets a
        // replay restart from the new offset.
        alSourceStopv(2, sources_);
        for (int c = 0; c < 2; ++c) {
            alSourcei(sources_[c], AL_BUFFER, static_cast<ALint>(clip_->buffers_[c]));
            alSourcei(sources_[c], AL_LOOPING, AL_FALSE);
            alSourcef(sources_[c], AL_PITCH, static_cast<float>(pitch_));
            alSourcei(sources_[c], AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        }
        applyGains();
        // Both halves start in the same mixer update.
        alSourcePlayv(2, sources_);
        clearAlErrors();
        frame_ = frame;
    } else {
        anchor(frame);
    }
    state_ = State::Playing;
}

void Voice::stop() {
    // Only a playing voice stops; reading the position may find it already ended, and then it
    // stays Ended.
    if (state_ != State::Playing) return;
    double pos = positionFrames();
    if (state_ == State::Ended) return;
    if (onDevice() && generation_ == state().generation) {
        alSourceStopv(2, sources_);
        clearAlErrors();
    }
    frame_ = pos;
    state_ = State::Stopped;
}

bool Voice::playing() {
    // Reading the position is what moves a finished voice to Ended.
    if (state_ == State::Playing) positionFrames();
    return state_ == State::Playing;
}

bool Voice::ended() {
    if (state_ == State::Playing) positionFrames();
    return state_ == State::Ended;
}

double Voice::positionFrames() {
    const double end = static_cast<double>(clip_->frames());
    if (state_ == State::Ended) return end;
    if (state_ != State::Playing) return frame_;
    if (onDevice()) {
        if (generation_ != state().generation) {
            // Lost with its device; continue silently from the last reading.
            moveToSilence();
        } else {
            ALint st = AL_STOPPED;
            ALint off = 0;
            // Source 0 stands for the pair, since both play buffers of equal length together.
            alGetSourcei(sources_[0], AL_SOURCE_STATE, &st);
            alGetSourcei(sources_[0], AL_SAMPLE_OFFSET, &off);
            clearAlErrors();
            // A stopped source means the buffer has played out, so the voice is over.
            if (st == AL_STOPPED) {
                state_ = State::Ended;
                frame_ = end;
                return end;
            }
            frame_ = static_cast<double>(off);
            return frame_;
        }
    }
    // On the silent clock, frame_ 1000 with 500 ms elapsed at 44100 Hz and pitch 2 gives 1000 +
    // 44100 = 45100.
    double pos = frame_ + (runtime::Clock::nowMs() - anchorMs_) * clip_->rate() / 1000.0 * pitch_;
    if (pos >= end) {
        state_ = State::Ended;
        frame_ = end;
        return end;
    }
    return pos;
}

double Voice::positionMs() { return positionFrames() * 1000.0 / clip_->rate(); }

void Voice::moveToSilence() {
    // frame_ holds the last position read from the device.
    sources_[0] = sources_[1] = 0;
    // A stopped voice keeps frame_; only a playing one needs a fresh anchor.
    if (state_ == State::Playing) anchor(frame_);
}

void Voice::applyGains() {
    if (!onDevice() || generation_ != state().generation) return;
    alSourcef(sources_[0], AL_GAIN, static_cast<float>(gainLeft_));
    alSourcef(sources_[1], AL_GAIN, static_cast<float>(gainRight_));
    clearAlErrors();
}

void Voice::setGains(double left, double right) {
    gainLeft_ = sanitizeGain(left);
    gainRight_ = sanitizeGain(right);
    applyGains();
}

void Voice::setPitch(double pitch) {
    if (std::isnan(pitch)) return;
    // Held to 0..255; a pitch of 0 freezes a silent voice's clock.
    pitch = std::clamp(pitch, 0.0, 255.0);
    if (state_ == State::Playing && !onDevice()) {
        // Re-anchor so the time so far keeps the old rate.
        double pos = positionFrames();
        if (state_ == State::Playing) anchor(pos);
    }
    pitch_ = pitch;
    if (onDevice() && generation_ == state().generation) {
        alSourcef(sources_[0], AL_PITCH, static_cast<float>(pitch_));
        alSourcef(sources_[1], AL_PITCH, static_cast<float>(pitch_));
        clearAlErrors();
    }
}

// ---------------------------------------------------------------- Engine

void Engine::select(Output output) {
    // Closing makes the next open or acquire use the new choice.
    close();
    state().wanted = output;
}

Output Engine::selected() { return state().wanted; }

std::string Engine::activeName() {
    switch (state().active) {
        case Active::OpenAL:
            return "openal";
        case Active::Silent:
            return "silent";
        case Active::None:
            return "";
    }
    return "";
}

std::string Engine::lastError() { return state().lastError; }

void Engine::open() { ensureOpen(); }

void Engine::close() { shutDown(true); }

// readPositions is false when the device is already disconnected, so positions come from the last
// reading rather than from a device that can no longer answer.
void Engine::shutDown(bool readPositions) {
    EngineState& s = state();
    if (s.active == Active::OpenAL) {
        // Voices still playing continue silently from their current position
        // (from the last one read when the device is already gone).
        for (Voice* v : s.voices) {
            if (v->onDevice()) {
                if (readPositions && v->state_ == Voice::State::Playing) v->positionFrames();
                v->moveToSilence();
            }
        }
        // The context is released before it is destroyed and before its device closes.
        alcMakeContextCurrent(nullptr);
        if (s.context) alcDestroyContext(s.context);
        if (s.device) alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        s.renderSamples = nullptr;
        s.freeSources.clear();
    }
    s.active = Active::None;
    // The generation advances even with no device, invalidating any ids that voices or clips still
    // hold.
    ++s.generation;
}

void Engine::setMaxVoices(int n) { state().maxVoices = std::max(0, n); }

int Engine::maxVoices() { return state().maxVoices; }

int Engine::voicesInUse() { return static_cast<int>(state().voices.size()); }

std::unique_ptr<Voice> Engine::acquire(const std::shared_ptr<Clip>& clip) {
    if (!clip) return nullptr;
    EngineState& s = state();
    // The count includes silent voices, so the limit holds on the silent output too.
    if (static_cast<int>(s.voices.size()) >= s.maxVoices) return nullptr;
    ensureOpen();
    ALuint src[2] = {0, 0};
    // Empty clips and the silent output take no sources; such a voice runs on the clock.
    if (s.active == Active::OpenAL && clip->frames() > 0) {
        if (!takeSources(src)) return nullptr;
    }
    std::unique_ptr<Voice> v(new Voice(clip));
    v->sources_[0] = src[0];
    v->sources_[1] = src[1];
    v->generation_ = s.generation;
    return v;
}

void Engine::poll() {
    EngineState& s = state();
    // Only checked when the disconnect extension was present at open.
    if (s.active != Active::OpenAL || !s.disconnectExt || !s.device) return;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) {
        // Voices keep their last positions and play on silently; active is None, so the next
        // acquire opens a device again.
        shutDown(false);
        s.lastError = "the audio device was disconnected";
    }
}

void Engine::renderOffline(int rate) {
    close();
    // Takes effect at the next open: a positive rate opens a loopback device, 0 a real one.
    state().offlineRate = std::max(0, rate);
}

std::vector<std::int16_t> Engine::render(int frames) {
    EngineState& s = state();
    // Interleaved stereo, frames × 2 samples; empty unless a loopback device is active.
    if (s.active != Active::OpenAL || !s.renderSamples || frames <= 0) return {};
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    s.renderSamples(s.device, out.data(), frames);
    return out;
}

double Engine::gainLimit() {
    EngineState& s = state();
    if (s.active == Active::OpenAL) return s.gainLimit;
    // Silent or unopened output has no limit to report, hence infinity.
    return std::numeric_limits<double>::infinity();
}

}  // namespace native::audio
