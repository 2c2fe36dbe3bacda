#pragma once
// Volume and pan of a sound channel. Volume 1 is unchanged; above 1 amplifies
// as far as the output allows. Pan runs from -1 (left only) through 0 (both
// sides at full volume) to 1 (right only); it turns down the other side, for
// mono and stereo data alike.
#include <memory>

namespace stagekit::media {

class SoundTransform {
public:
    static std::shared_ptr<SoundTransform> create(double volume = 1, double pan = 0) {
        return std::make_shared<SoundTransform>(volume, pan);
    }
    explicit SoundTransform(double volume = 1, double pan = 0) : volume(volume), pan(pan) {}

    double volume;
    double pan;

    // The gains of the left and right output channel that these values give
    // (a negative or NaN volume counts as 0, pan is kept within -1..1).
    void gains(double& left, double& right) const;
};

}  // namespace stagekit::media
