/*
 * Turns volume and pan into output gains: volume 0.8 with pan 0.5 gives left 0.4 and right 0.8.
 */
#include "stagekit/media/SoundTransform.h"

#include <algorithm>
#include <cmath>

namespace stagekit::media {

void SoundTransform::gains(double& left, double& right) const {
    double v = std::isnan(volume) || volume < 0 ? 0.0 : volume;
    double p = std::isnan(pan) ? 0.0 : std::clamp(pan, -1.0, 1.0);
    left = v * (p > 0 ? 1 - p : 1.0);
    right = v * (p < 0 ? 1 + p : 1.0);
}

}  // namespace stagekit::media
