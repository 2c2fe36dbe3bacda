#pragma once
// The sound output of the application: which back end plays the voices, how
// many may sound at once, and the per-frame poll that raises completions on
// the main thread.
//
// The OpenAL Soft device is opened lazily, by the first sound that plays. When
// it cannot be opened (no sound card, no sound server) sounds still play on
// the silent output: positions advance with runtime::Clock and completions
// arrive as if they sounded. ORB_AUDIO=silent in the environment chooses the
// silent output from the start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Func.h"

namespace hostkit::media {
class AudioSource;
}

namespace hostkit::media::AudioDevice {

enum class Output { Automatic, OpenAL, Silent };

// Chooses the output; a device that is open closes (playing sounds continue
// silently) and the next sound opens the new choice.
void select(Output output);
Output selected();
// The output in use: "openal", "silent", or "" while none is open yet.
std::string outputName();
// Why the device could not be opened or was lost (empty otherwise).
std::string lastError();
// Opens the chosen output now instead of at the first sound.
void open();
// Closes the device: a wave file output is completed, playing sounds continue
// silently. The next sound opens the output again.
void close();

// With a rate above 0, the OpenAL output mixes 16-bit stereo at that rate
// into memory instead of playing, and its time moves only as render() takes
// frames (for tests that check what was played); 0 goes back to the sound
// card. Closes the device that is open.
void renderOffline(int rate);
// The next `frames` frames of the offline output, interleaved left, right;
// empty when that output is not the one open.
std::vector<std::int16_t> render(int frames);

// How many sounds may play at once (32 unless changed).
void setMaxVoices(int n);
int maxVoices();
int voicesInUse();

// Once per frame (the main loop runs it through FrameHooks; tests may call it
// directly): checks the device, runs deferred tasks, and calls the completion
// of every source whose playback ended.
void poll();
// Stops every playing source (none of them completes).
void stopAll();
// Runs a task on the main thread at the next poll (tasks added while tasks
// run wait for the poll after).
void defer(runtime::Func<void()> task);

// For AudioSource: a playing source is kept alive and polled until its
// playback ends or stops.
void track(const std::shared_ptr<AudioSource>& source);
void untrack(const AudioSource* source);

}  // namespace hostkit::media::AudioDevice
