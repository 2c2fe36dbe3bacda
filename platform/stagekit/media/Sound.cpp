/*
 * Wraps an audio buffer as a sound that can be loaded and played. setBuffer stores the buffer and
 * copies its tags into the ID3 record. load defers the file read to a later callback and numbers
 * each request, so only the newest one finishes. It then dispatches an error, or the tag and
 * completion events. play starts a new audio source on the buffer and returns a channel tied to
 * it.
 */
#include "stagekit/media/Sound.h"

#include <cmath>

#include "hostkit/media/AudioBuffer.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/media/AudioSource.h"
#include "runtime/Exception.h"

namespace stagekit::media {

namespace {

// The file a URL names: "file://" URLs and plain paths; other schemes are not
// read (empty result).
std::string filePath(const std::string& url) {
    const std::string file = "file://";
    if (url.compare(0, file.size(), file) == 0) return url.substr(file.size());
    auto colon = url.find("://");
    if (colon != std::string::npos) return "";
    return url;
}

}  // namespace

std::shared_ptr<Sound> Sound::create() { return std::make_shared<Sound>(); }

std::shared_ptr<Sound> Sound::fromBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
    return fromBuffer(hostkit::media::AudioBuffer::fromBytes(bytes, name));
}

std::shared_ptr<Sound> Sound::fromResource(const std::string& name) {
    auto buffer = hostkit::media::AudioBuffer::fromResource(name);
    // When no buffer comes back, null is returned instead of a Sound without a buffer.
    return buffer ? fromBuffer(std::move(buffer)) : nullptr;
}

std::shared_ptr<Sound> Sound::fromBuffer(std::shared_ptr<hostkit::media::AudioBuffer> buffer) {
    auto s = create();
    s->setBuffer(std::move(buffer));
    return s;
}

Sound::Sound() = default;
Sound::~Sound() = default;

void Sound::setBuffer(std::shared_ptr<hostkit::media::AudioBuffer> buffer) {
    buffer_ = std::move(buffer);
    // The tag record is reset first, so a null buffer leaves every tag absent and no tags from an
    // earlier buffer remain.
    id3_ = ID3Info();
    if (!buffer_) return;
    const auto& t = buffer_->tags();
    id3_.songName = t.title;
    id3_.artist = t.artist;
    id3_.album = t.album;
    id3_.comment = t.comment;
    id3_.genre = t.genre;
    id3_.track = t.track;
    id3_.year = t.year;
}

double Sound::get_length() const { return buffer_ ? std::floor(buffer_->lengthMs()) : 0.0; }

void Sound::load(const net::URLRequest& request) {
    int serial = ++loadSerial_;
    // Only a weak reference enters the callback, so a pending load does not keep the Sound alive.
    // shared_from_this requires the Sound to be owned by a shared_ptr already, as create arranges.
    std::weak_ptr<Sound> self = std::static_pointer_cast<Sound>(shared_from_this());
    std::string url = request.url;
    // Delivered on a later frame, as data that arrives: the caller has
    // registered its listeners and finished its own set-up by then.
    hostkit::media::AudioDevice::defer([self, serial, url] {
        if (auto s = self.lock()) s->finishLoad(serial, url);
    });
}

void Sound::finishLoad(int serial, const std::string& url) {
    if (serial != loadSerial_) return;  // replaced by a later load
    std::string path = filePath(url);
    std::shared_ptr<hostkit::media::AudioBuffer> buffer;
    if (path.empty()) {
        loadError_ = "Sound " + url + ": cannot load this URL (only files are read)";
    } else {
        try {
            buffer = hostkit::media::AudioBuffer::fromFile(path);
            loadError_.clear();
        } catch (const runtime::Exception& e) {
            loadError_ = e.text();
        }
    }
    if (!buffer) {
        events::Event e(IO_ERROR);
        dispatchEvent(e);
        return;
    }
    // The buffer and its tags are stored before any event is dispatched, so listeners for id3 and
    // complete see the new sound.
    setBuffer(std::move(buffer));
    if (buffer_->hasTags()) {
        events::Event id3(events::Event::ID3);
        dispatchEvent(id3);
    }
    events::Event done(events::Event::COMPLETE);
    dispatchEvent(done);
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops,
                                          const std::shared_ptr<SoundTransform>& sndTransform) {
    if (!buffer_) return nullptr;
    auto source = hostkit::media::AudioSource::create(buffer_);
    // The transform is copied, so later changes to the caller's object do not reach this channel.
    SoundTransform transform = sndTransform ? *sndTransform : SoundTransform();
    double l = 1, r = 1;
    transform.gains(l, r);
    source->setGains(l, r);
    if (!source->play(startTime, loops)) return nullptr;
    auto channel = std::make_shared<SoundChannel>(source, transform);
    // The playing source holds its channel until the end or stop(), so a
    // channel nobody keeps still raises its completion.
    source->onComplete = [channel] { channel->onSourceComplete(); };
    return channel;
}

}  // namespace stagekit::media
