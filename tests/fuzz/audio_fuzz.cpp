// The sound decoder on any bytes: PCM with one or two channels, or a
// runtime::Exception with a text.
#include "FuzzInput.h"
#include "native/audio/Decoder.h"
#include "runtime/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        native::audio::Pcm pcm = native::audio::decode({data, size}, "fuzz input");
        orbfuzz::require(pcm.channels == 1 || pcm.channels == 2, "one or two channels");
        orbfuzz::require(pcm.rate > 0, "a rate");
        orbfuzz::require(pcm.samples.size() % std::size_t(pcm.channels) == 0, "whole frames");
    } catch (const runtime::Exception& e) {
        orbfuzz::require(!e.text().empty(), "errors have a text");
    }
    return 0;
}
