#include <benchmark/benchmark.h>

#include "WavBytes.h"
#include "bench/support/RunBenchmarks.h"
#include "hostkit/media/AudioDevice.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/system/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "stagekit/media/Sound.h"

namespace {

namespace AudioDevice = hostkit::media::AudioDevice;
using orb::OrbG;
using orb::system::frontEnds::SoundFrontEnd;
using stagekit::media::Sound;

std::shared_ptr<Sound> longTone() {
    return Sound::fromBytes(audiotest::wav(audiotest::tone(44100 * 60, 1, 440, 0.5)), "long");
}

// One step of the sound front end with 32 sounds playing; with proximity,
// each also measures its distance to a target.
void BM_FrontEndUpdate32(benchmark::State& state) {
    AudioDevice::select(AudioDevice::Output::Silent);
    AudioDevice::setMaxVoices(32);
    OrbG::sound = SoundFrontEnd::make();
    auto sound = longTone();
    auto target = orb::OrbObject::make(10.0, 20.0);
    for (int i = 0; i < 32; ++i) {
        auto s = OrbG::sound->play(sound, 0.5, true);
        if (state.range(0)) s->proximity(i * 10.0, 0, target, 500);
    }
    for (auto _ : state) OrbG::sound->update(1.0 / 60);
    OrbG::sound->destroy(true);
    AudioDevice::stopAll();
}
BENCHMARK(BM_FrontEndUpdate32)->Arg(0)->Arg(1);

// A short effect played and stopped again, so that every play recycles the
// same sound object.
void BM_PlayRecycled(benchmark::State& state) {
    AudioDevice::select(AudioDevice::Output::Silent);
    AudioDevice::setMaxVoices(32);
    OrbG::sound = SoundFrontEnd::make();
    auto sound = longTone();
    for (auto _ : state) {
        auto s = OrbG::sound->play(sound);
        s->cleanup(true);
    }
    state.counters["objects"] = OrbG::sound->list->length;
    AudioDevice::stopAll();
}
BENCHMARK(BM_PlayRecycled);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
