/*
 * Turns encoded sound from memory, an embedded resource or a file into an AudioBuffer. Each
 * factory decodes to PCM through native::audio. The shared make() then moves the decoded tags into
 * the buffer's own Tags and wraps the samples in a shared Clip. The read-only queries forward to
 * that Clip.
 */
#include "hostkit/media/AudioBuffer.h"

#include "native/audio/Decoder.h"
#include "native/audio/Engine.h"
#include "runtime/Resources.h"

namespace hostkit::media {

namespace {

// Copies each tag field (the decoder's date becomes year), then clears pcm.tags so the Clip built
// from the moved pcm carries no second copy of the strings.
std::shared_ptr<AudioBuffer> make(native::audio::Pcm pcm) {
    AudioBuffer::Tags tags;
    tags.title = pcm.tags.title;
    tags.artist = pcm.tags.artist;
    tags.album = pcm.tags.album;
    tags.comment = pcm.tags.comment;
    tags.year = pcm.tags.date;
    tags.genre = pcm.tags.genre;
    tags.track = pcm.tags.track;
    pcm.tags = {};
    return std::make_shared<AudioBuffer>(std::make_shared<native::audio::Clip>(std::move(pcm)),
                                         std::move(tags));
}

}  // namespace

AudioBuffer::AudioBuffer(std::shared_ptr<native::audio::Clip> clip, Tags tags)
    : clip_(std::move(clip)), tags_(std::move(tags)) {}

std::shared_ptr<AudioBuffer> AudioBuffer::fromBytes(std::span<const std::uint8_t> bytes,
                                                    const std::string& name) {
    return make(native::audio::decode(bytes, name));
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromResource(const std::string& name) {
    auto bytes = runtime::Resources::get(name);
    // A missing resource yields null rather than an exception.
    if (!bytes) return nullptr;
    return make(native::audio::decode(*bytes, name));
}

std::shared_ptr<AudioBuffer> AudioBuffer::fromFile(const std::string& path) {
    return make(native::audio::decodeFile(path));
}

int AudioBuffer::sampleRate() const { return clip_->rate(); }
int AudioBuffer::channels() const { return clip_->pcm().channels; }
std::int64_t AudioBuffer::frames() const { return clip_->frames(); }
double AudioBuffer::lengthMs() const { return clip_->lengthMs(); }

// True as soon as any of the seven optional fields is engaged, even with an empty string.
bool AudioBuffer::hasTags() const {
    return tags_.title || tags_.artist || tags_.album || tags_.comment || tags_.year || tags_.genre ||
           tags_.track;
}

}  // namespace hostkit::media
