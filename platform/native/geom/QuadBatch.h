#pragma once
// Reading of a quad batch, the one layout that vector drawings record and
// every renderer draws: `rects` holds x, y, width, height of each source
// rectangle; quad i uses rectangle indices[i] (or i without indices) and
// transform i, given as six numbers (a, b, c, d, tx, ty) or two (tx, ty) per
// quad, or none at all (identity). The transform maps the rectangle's
// pixels, (0, 0) at its top-left, into the drawing's space. Header only and
// free of any library, so the display layer and the back ends share it.
#include <cmath>
#include <cstddef>
#include <span>

namespace native::geom {

// x' = a·u + c·v + tx, y' = b·u + d·v + ty.
struct QuadTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double mapX(double u, double v) const { return a * u + c * v + tx; }
    double mapY(double u, double v) const { return b * u + d * v + ty; }
    bool invertible() const {
        double det = a * d - b * c;
        return det != 0 && std::isfinite(det) && std::isfinite(tx) && std::isfinite(ty);
    }
};

struct QuadSource {
    double x = 0, y = 0, width = 0, height = 0;
};

class QuadBatch {
public:
    enum class Form { None, Offset, Matrix };

    QuadBatch(std::span<const double> rects, std::span<const int> indices, std::span<const double> transforms)
        : rects_(rects), indices_(indices), transforms_(transforms) {
        count_ = indices.empty() ? rects.size() / 4 : indices.size();
        if (count_ > 0 && transforms.size() >= count_ * 6)
            form_ = Form::Matrix;
        else if (count_ > 0 && transforms.size() >= count_ * 2)
            form_ = Form::Offset;
    }

    std::size_t count() const { return count_; }
    Form form() const { return form_; }

    // The source rectangle of quad i; false when its index names none.
    bool source(std::size_t i, QuadSource& out) const {
        std::size_t ri = i;
        if (!indices_.empty()) {
            if (indices_[i] < 0) return false;
            ri = static_cast<std::size_t>(indices_[i]);
        }
        if (ri >= rects_.size() / 4) return false;
        out = {rects_[ri * 4], rects_[ri * 4 + 1], rects_[ri * 4 + 2], rects_[ri * 4 + 3]};
        return true;
    }

    QuadTransform transform(std::size_t i) const {
        switch (form_) {
            case Form::Matrix: {
                const double* t = &transforms_[i * 6];
                return {t[0], t[1], t[2], t[3], t[4], t[5]};
            }
            case Form::Offset:
                return {1, 0, 0, 1, transforms_[i * 2], transforms_[i * 2 + 1]};
            case Form::None:
                break;
        }
        return {};
    }

    // Calls f(i, source, transform) for every quad whose index names a
    // rectangle, in order.
    template <class F>
    void forEach(F&& f) const {
        QuadSource s;
        for (std::size_t i = 0; i < count_; ++i)
            if (source(i, s)) f(i, s, transform(i));
    }

private:
    std::span<const double> rects_;
    std::span<const int> indices_;
    std::span<const double> transforms_;
    std::size_t count_ = 0;
    Form form_ = Form::None;
};

}  // namespace native::geom
