#pragma once
// A sprite that shows a number between a minimum and a maximum as a partly
// filled bar (health, loading, a timer). It shows an "empty" image over its
// whole area and a "filled" image over the part that stands for the value,
// in one of eight fill directions. Both images are made by the bar from one
// colour, from a list of gradient colours, or taken from any graphic. The
// value is set directly or read on every update from a named property of a
// parent object; callbacks run when a set lands on the minimum or maximum,
// and the bar can kill itself when it empties.
//
// Tile method: the empty image is the sprite's own frame and the filled image
// a second frame collection (frontFrames), both shared through the graphic
// cache under keys built from their look; the visible part of the filled
// image is a frame clipped to the fill rectangle, drawn over the sprite with
// the sprite's transform. Blit method: the bar keeps a private bitmap of each
// image and copies the empty image and then the filled part into the
// sprite's own pixels whenever the value changes. OrbBarImages holds the
// two ways; the bar runs the one of the method in use.
//
// The fill rectangle and the point it is drawn at start from the bar's top
// left corner at every fill computation, so a change of direction never
// leaves the fill displaced. A centred (outside-in) fill shows the left or top
// part of the filled image, clipped to the fill rectangle, at the centred
// point under both render methods.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/ui/OrbBarFillDirection.h"
#include "runtime/Dynamic.h"
#include "runtime/Func.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace orb::graphics::frames {
class OrbImageFrame;
}

namespace orb::ui {

class OrbBarImages;

class OrbBar : public OrbSprite {
    ORB_CLASS(OrbBar, OrbSprite)

    using Callback = runtime::Func<void()>;
    using ImageFrameRef = std::shared_ptr<graphics::frames::OrbImageFrame>;

    static constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
    static constexpr int BLACK = static_cast<int>(0xFF000000u);
    static constexpr int LIME = static_cast<int>(0xFF00FF00u);
    // The look of a bar until a create operation replaces it.
    static constexpr int DEFAULT_EMPTY_COLOR = static_cast<int>(0xFF005100u);
    static constexpr int DEFAULT_FILL_COLOR = static_cast<int>(0xFF00F400u);

    // The parent is any object whose property `variable` feeds the value (a
    // record or a registered instance; null for none). Raises the range
    // error of setRange after the images have been made.
    void construct(double x = 0, double y = 0,
                   OrbBarFillDirection direction = OrbBarFillDirection::LEFT_TO_RIGHT, int width = 100,
                   int height = 10, runtime::Dynamic parent = nullptr, std::string variable = "",
                   double min = 0, double max = 100, bool showBorder = false);

    // --- images (each returns the bar) --------------------------------------
    OrbBar& createFilledBar(int emptyColor, int fillColor, bool showBorder = false, int borderColor = WHITE);
    OrbBar& createColoredEmptyBar(int color, bool showBorder = false, int borderColor = WHITE);
    OrbBar& createColoredFilledBar(int color, bool showBorder = false, int borderColor = WHITE);
    OrbBar& createGradientBar(const std::vector<int>& emptyColors, const std::vector<int>& fillColors,
                              int chunkSize = 1, int rotation = 180, bool showBorder = false,
                              int borderColor = WHITE);
    OrbBar& createGradientEmptyBar(const std::vector<int>& colors, int chunkSize = 1, int rotation = 180,
                                   bool showBorder = false, int borderColor = WHITE);
    OrbBar& createGradientFilledBar(const std::vector<int>& colors, int chunkSize = 1, int rotation = 180,
                                    bool showBorder = false, int borderColor = WHITE);
    // A source that gives no graphic (null, or an asset that cannot be
    // found) makes a plain image of the background colour.
    OrbBar& createImageBar(const graphics::OrbGraphicAsset& emptySource = nullptr,
                           const graphics::OrbGraphicAsset& fillSource = nullptr, int emptyBackground = BLACK,
                           int fillBackground = LIME);
    OrbBar& createImageEmptyBar(const graphics::OrbGraphicAsset& source = nullptr,
                                int backgroundColor = BLACK);
    OrbBar& createImageFilledBar(const graphics::OrbGraphicAsset& source = nullptr,
                                 int backgroundColor = LIME);

    // --- value and range ------------------------------------------------------
    // Raises "OrbBar: max cannot be less than or equal to min" when min >= max
    // and "OrbBar: min and max must be finite numbers" for NaN or infinite
    // bounds; the bar is unchanged then.
    void setRange(double min, double max);
    double get_value() const { return value; }
    // Stores v clamped into [min, max] (NaN counts as min), runs the
    // callbacks of the bound it lands on (on every such set), kills the bar
    // when it empties with killOnEmpty, redraws, and returns v itself.
    double set_value(double v);
    // The fill in whole percent, 0 to 100.
    double get_percent() const;
    // Takes effect at the next value or range change.
    OrbBarFillDirection set_fillDirection(OrbBarFillDirection direction);
    ImageFrameRef get_frontFrames() const;
    ImageFrameRef set_frontFrames(ImageFrameRef frames);

    // --- drawing --------------------------------------------------------------
    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();
    void updateValueFromParent();

    // --- overrides ------------------------------------------------------------
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    // Ignored under the tile method: the bar's pixels are its cached images.
    BitmapRef set_pixels(BitmapRef bitmap) override;
    std::string toString() override;

    // --- fields, in the order of the class's description ------------------------
    bool fixedPosition = true;
    double pxPerPercent = 0;
    math::OrbPointRef positionOffset;
    bool killOnEmpty = false;
    double value = 0;
    double min = 0;
    double max = 0;
    double range = 0;
    double pct = 0;
    int numDivisions = 100;
    Callback emptyCallback;
    Callback filledCallback;
    runtime::Dynamic parent;
    std::string parentVariable;
    int barWidth = 0;
    int barHeight = 0;
    ImageFrameRef frontFrames;
    OrbBarFillDirection fillDirection = OrbBarFillDirection::LEFT_TO_RIGHT;
    bool _fillHorizontal = true;
    FrameRef _frontFrame;
    std::shared_ptr<math::OrbRect> _filledOrbRect;
    BitmapRef _emptyBar;
    std::optional<stagekit::geom::Rectangle> _emptyBarRect;
    BitmapRef _filledBar;
    std::optional<stagekit::geom::Point> _zeroOffset;
    std::optional<stagekit::geom::Rectangle> _filledBarRect;
    std::optional<stagekit::geom::Point> _filledBarPoint;
    int _maxPercent = 100;

private:
    friend class OrbBarImages;
    // How the images are kept under the game's render method.
    static const OrbBarImages& images();
    // A width × height bitmap of the colour, with a one-pixel border of the
    // border colour when asked.
    BitmapRef coloredImage(int color, bool showBorder, int borderColor) const;
    BitmapRef gradientImage(const std::vector<int>& colors, int chunkSize, int rotation, bool showBorder,
                            int borderColor) const;
    // Tile method: the cached graphic under key, made from build when absent.
    template <class Build>
    GraphicRef cachedImage(const std::string& key, Build&& build);
    void showEmptyGraphic(const GraphicRef& graphic);
    void setEmptyImage(BitmapRef image);
    void setFilledImage(BitmapRef image);
    // Blit method: the sprite's own surface matches the bar size.
    void ensureSurface();
    std::string sizeText() const;
};

}  // namespace orb::ui
