/*
 * Measures the sound path: decoding a short 8-bit WAV tone from bytes, reading one playing
 * channel's peaks, and one frame of the audio system with 32 channels busy. Benchmarks that play
 * select the silent output before making their sound.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "WavBytes.h"
#include "hostkit/media/AudioDevice.h"
#include "stagekit/media/Sound.h"

namespace {

namespace AudioDevice = hostkit::media::AudioDevice;
using stagekit::media::Sound;
using stagekit::media::SoundTransform;

// An 8-bit mono WAV of half a second, like the game's effects.
std::vector<std::uint8_t> effectWav() {
    audiotest::WavOptions o;
    o.bits = 8;
    return audiotest::wav(audiotest::tone(22050, 1, 440, 0.5), o);
}

void BM_DecodeEffectWav(benchmark::State& state) {
    auto bytes = effectWav();
    for (auto _ : state) benchmark::DoNotOptimize(Sound::fromBytes(bytes, "effect"));
    // Throughput counts the input WAV bytes, so each iteration adds the whole file's size.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeEffectWav);

void BM_ChannelPeaks(benchmark::State& state) {
    AudioDevice::select(AudioDevice::Output::Silent);
    auto sound = Sound::fromBytes(audiotest::wav(audiotest::tone(44100 * 60, 1, 440, 0.5)), "long");
    auto ch = sound->play(100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ch->get_leftPeak());
        benchmark::DoNotOptimize(ch->get_rightPeak());
    }
    // Stops the channel once the loop has finished reading it.
    ch->stop();
}
BENCHMARK(BM_ChannelPeaks);

// One frame of the sound system with every voice busy: the poll plus, per
// channel, what the engine does each step (position, transform, peaks).
void BM_FrameWithFullPool(benchmark::State& state) {
    AudioDevice::select(AudioDevice::Output::Silent);
    // Matches the 32 channels started below, so every voice is in use during the loop.
    AudioDevice::setMaxVoices(32);
    auto sound = Sound::fromBytes(audiotest::wav(audiotest::tone(44100 * 60, 1, 440, 0.5)), "long");
    std::vector<std::shared_ptr<stagekit::media::SoundChannel>> channels;
    for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
    // Made once, outside the loop, so each iteration times only setting it on the channels.
    auto t = SoundTransform::create(0.5, 0);
    for (auto _ : state) {
        AudioDevice::poll();
        for (auto& ch : channels) {
            benchmark::DoNotOptimize(ch->get_position());
            ch->set_soundTransform(t);
            benchmark::DoNotOptimize(ch->get_leftPeak() + ch->get_rightPeak());
        }
    }
    // Ends all 32 channels after the timed loop.
    AudioDevice::stopAll();
}
BENCHMARK(BM_FrameWithFullPool);

}  // namespace

BENCHMARK_MAIN();
