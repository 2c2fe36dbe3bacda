#pragma once
// One bitmap of the graphic cache (OrbG.bitmap), stored under a text key: its
// asset id, a rectangle key (width "x" height ":" colour) or a generated
// unique key. Besides the pixels it records where they came from (an asset id
// or a bitmap class, so they can be loaded again), a use count that takes it
// out of the cache at 0 unless it persists, the frame collections cut from it
// by type, a whole-image frame made on first request and a shader of its own.
//
// Graphics are made only through the static constructors fromAssetKey,
// fromBitmapData, fromGraphic, fromRectangle and createGraphic; all but
// createGraphic look in the cache first. Before the hub has started there is
// no cache, and graphics are made as if caching were off (no key, not stored).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/graphics/frames/OrbFrameCollectionType.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace runtime {
class Type;
}
namespace stagekit::display {
class BitmapData;
}

namespace orb::graphics {

namespace frames {
class OrbFramesCollection;
class OrbImageFrame;
}  // namespace frames
namespace tile {
class OrbGraphicsShader;
}

class OrbGraphic;

// What the engine accepts wherever it takes a graphic: a graphic, a bitmap or
// an asset id. OrbG.bitmap.add resolves it to a cached graphic.
class OrbGraphicAsset {
public:
    OrbGraphicAsset() = default;
    OrbGraphicAsset(std::nullptr_t) {}
    OrbGraphicAsset(std::shared_ptr<OrbGraphic> graphic) : value(std::move(graphic)) {}
    template <class B>
    requires std::is_convertible_v<B*, stagekit::display::BitmapData*> OrbGraphicAsset(
        std::shared_ptr<B> bitmap)
        : value(std::shared_ptr<stagekit::display::BitmapData>(std::move(bitmap))) {}
    OrbGraphicAsset(std::string assetKey) : value(std::move(assetKey)) {}
    OrbGraphicAsset(const char* assetKey) : value(std::string(assetKey ? assetKey : "")) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value); }

    std::variant<std::monostate, std::shared_ptr<OrbGraphic>, std::shared_ptr<stagekit::display::BitmapData>,
                 std::string>
        value;
};

// The graphic cache that the static constructors look keys up in and store
// new graphics to: the bitmap front end implements it, and the hub hands it
// down in the engine's services (orb/OrbServices.h).
class OrbGraphicCache {
public:
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;

    virtual ~OrbGraphicCache() = default;
    virtual std::shared_ptr<OrbGraphic> get(const std::string& key) const = 0;
    virtual void store(const std::shared_ptr<OrbGraphic>& graphic) = 0;
    virtual std::shared_ptr<OrbGraphic> add(const OrbGraphicAsset& source, bool unique,
                                            std::optional<std::string> key) = 0;
    virtual std::optional<std::string> findKeyForBitmap(const BitmapRef& bitmap) const = 0;
    virtual std::string generateKey(const std::optional<std::string>& systemKey,
                                    const std::optional<std::string>& userKey, bool unique) = 0;
    virtual void remove(const std::shared_ptr<OrbGraphic>& graphic) = 0;
};

class OrbGraphic : public runtime::Object,
                   public util::IOrbDestroyable,
                   public std::enable_shared_from_this<OrbGraphic> {
    ORB_CLASS(OrbGraphic, void)

    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;
    using CollectionList = std::vector<std::shared_ptr<frames::OrbFramesCollection>>;
    using CollectionMap = std::map<frames::OrbFrameCollectionType, CollectionList>;

    // The constructor never touches the cache; createGraphic stores graphics there.
    void construct(std::optional<std::string> key = std::nullopt, BitmapRef bitmap = nullptr,
                   std::optional<bool> persist = std::nullopt);

    // Used for persist when a graphic is made without a value.
    static bool defaultPersist;

    using Cache = OrbGraphicCache;
    // The cache the hub handed down (orb/OrbServices.h), or null.
    static Cache* currentCache();

    // --- static constructors ---------------------------------------------
    // Loads an asset by id; null when it is missing or unreadable.
    static std::shared_ptr<OrbGraphic> fromAssetKey(const std::string& source, bool unique = false,
                                                    std::optional<std::string> key = std::nullopt,
                                                    bool cache = true);
    // Wraps a bitmap; a cached graphic that holds this very bitmap is found again.
    static std::shared_ptr<OrbGraphic> fromBitmapData(const BitmapRef& source, bool unique = false,
                                                      std::optional<std::string> key = std::nullopt,
                                                      bool cache = true);
    // The source itself, or with unique a cached copy with its own pixels.
    static std::shared_ptr<OrbGraphic> fromGraphic(const std::shared_ptr<OrbGraphic>& source,
                                                   bool unique = false,
                                                   std::optional<std::string> key = std::nullopt);
    // A bitmap of width × height filled with the colour (0xAARRGGBB),
    // cached under "WxH:colour" (the colour as a signed decimal).
    static std::shared_ptr<OrbGraphic> fromRectangle(int width, int height, int color, bool unique = false,
                                                     std::optional<std::string> key = std::nullopt);
    // Makes the graphic; with cache it is stored under its key (replacing
    // whatever was there), without it it has no key and is not stored.
    static std::shared_ptr<OrbGraphic> createGraphic(BitmapRef bitmap, std::optional<std::string> key,
                                                     bool unique = false, bool cache = true);

    // --- accessors -------------------------------------------------------
    // A non-null bitmap is stored and the size follows; null is ignored.
    BitmapRef set_bitmap(BitmapRef value);
    int get_useCount() const { return _useCount; }
    // A count of 0 or less removes and destroys the graphic (unless it
    // persists) before the count is stored.
    int set_useCount(int value);
    // The whole-image frame collection, made on first read.
    std::shared_ptr<frames::OrbImageFrame> get_imageFrame();

    // Gives the bitmap a new size with every pixel the colour (0xAARRGGBB),
    // keeping the graphic itself: its key and cache entry, its shader, its
    // bitmap object and that bitmap's storage (grown only past the most it
    // has held), and its whole-image frame, which then covers the new size.
    // False, with nothing changed, when the bitmap is missing or disposed or
    // frames other than the whole-image frame were cut from the graphic.
    bool resizeInPlace(int newWidth, int newHeight, int color);

    // Records a collection under its type (collections without a type are not recorded).
    void addFrameCollection(const std::shared_ptr<frames::OrbFramesCollection>& collection);
    // The list registered under a type, made (empty) when there is none yet.
    CollectionList& collectionsOf(const frames::OrbFrameCollectionType& type);

    // A new bitmap from the asset source (a copy for a unique graphic), or null.
    BitmapRef getBitmapFromSystem();
    // Reloads the pixels from the asset source; the old bitmap is disposed.
    void undump();
    // Pixels stay in memory while a graphic lives.
    void dump() {}
    void onAssetsReload();
    void onContext();
    // Disposes the bitmap and destroys every registered collection; the
    // graphic stays in the cache until OrbG.bitmap.remove takes it out.
    void destroy() override;

    std::optional<std::string> key;
    BitmapRef bitmap;
    int width = 0;
    int height = 0;
    std::optional<std::string> assetsKey;
    const runtime::Type* assetsClass = nullptr;
    bool persist = false;
    bool isDumped = false;
    std::shared_ptr<tile::OrbGraphicsShader> shader;
    // Null after destroy.
    std::unique_ptr<CollectionMap> frameCollections;
    std::unique_ptr<std::vector<frames::OrbFrameCollectionType>> frameCollectionTypes;
    bool unique = false;
    std::shared_ptr<frames::OrbImageFrame> _imageFrame;
    int _useCount = 0;
    bool _destroyOnNoUse = true;
};

}  // namespace orb::graphics
