/*
 * Draws a Stage's display tree with OpenGL, either into a window or, without one, into an
 * offscreen framebuffer that pixel() reads. render picks the target and size and creates the GL
 * renderer on first use. Impl::frame releases the textures of dead bitmaps, walks the tree depth
 * first, and then drops the rasters the cache gave up and those of destroyed objects. Each object
 * becomes a bitmap texture, a GPU replay of its graphics commands when drawsDirectly accepts them
 * all, or else a cached CPU raster painted by CairoPainter.
 */
#include "stagekit/render/GlStageRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "hostkit/app/Window.h"
#include "native/gl/Framebuffer.h"
#include "native/gl/RasterCache.h"
#include "native/gl/Renderer.h"
#include "runtime/Object.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/CairoPainter.h"
#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Shader.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"

namespace stagekit::render {

using display::BitmapData;
using display::DisplayObject;
using display::Graphics;
using display::GraphicsCommand;
namespace gfx = display::gfx;
namespace ngl = native::gl;

namespace {

// The id under which a bitmap's textures are kept, held in the bitmap's
// renderer slot. When the bitmap is disposed or destroyed the tag goes with
// it and its id is queued, so the textures are dropped at the next frame.
std::vector<std::uint64_t>& releasedIds() {
    // Allocated and never freed, so tags destroyed during exit can still push their ids.
    static auto* v = new std::vector<std::uint64_t>();
    return *v;
}

class TextureTag : public runtime::Object {
public:
    explicit TextureTag(std::uint64_t id) : id(id) {}
    ~TextureTag() override { releasedIds().push_back(id); }
    const std::uint64_t id;
};

// Starts at 1 and only grows, so each tag gets an id no other tag has had.
std::uint64_t nextBitmapId = 1;

ngl::TextureSource sourceOf(const BitmapData* bd) {
    ngl::TextureSource s;
    // A null, disposed or zero-sized bitmap gives the default source, which drawContent tests with
    // valid() and fillOf and bitmapFill pass on as a sampler.
    if (!bd || bd->isDisposed() || bd->get_width() <= 0 || bd->get_height() <= 0) return s;
    auto* tag = dynamic_cast<TextureTag*>(bd->rendererCache.get());
    // The first use of a bitmap attaches its tag; the const_cast is needed because the tag is
    // stored in the bitmap, which the caller holds as const.
    if (!tag) {
        auto t = std::make_shared<TextureTag>(nextBitmapId++);
        tag = t.get();
        const_cast<BitmapData*>(bd)->rendererCache = std::move(t);
    }
    s.id = tag->id;
    s.version = bd->version();
    s.width = bd->get_width();
    s.height = bd->get_height();
    // Four bytes per pixel with packed rows: a 100-pixel-wide bitmap has a stride of 400.
    s.stride = s.width * 4;
    s.pixels = bd->data();
    return s;
}

ngl::Affine toAffine(const geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

ngl::Blend toBlend(display::OptBlendMode mode) {
    // No blend mode means Normal, and modes not listed below also fall back to Normal.
    if (!mode) return ngl::Blend::Normal;
    switch (*mode) {
        case display::BlendMode::ADD:
            return ngl::Blend::Add;
        case display::BlendMode::ALPHA:
            return ngl::Blend::Alpha;
        case display::BlendMode::DARKEN:
            return ngl::Blend::Darken;
        case display::BlendMode::ERASE:
            return ngl::Blend::Erase;
        case display::BlendMode::LIGHTEN:
            return ngl::Blend::Lighten;
        case display::BlendMode::MULTIPLY:
            return ngl::Blend::Multiply;
        case display::BlendMode::SCREEN:
            return ngl::Blend::Screen;
        case display::BlendMode::SUBTRACT:
            return ngl::Blend::Subtract;
        default:
            return ngl::Blend::Normal;
    }
}

ngl::Filter toFilter(display::ShaderFilter f) {
    // MIPMAP is drawn with plain linear filtering; every other filter is nearest.
    return f == display::ShaderFilter::LINEAR || f == display::ShaderFilter::MIPMAP ? ngl::Filter::Linear
                                                                                    : ngl::Filter::Nearest;
}

bool invertible(const ngl::Affine& m) {
    // With scaleX 0 and no skew, a and b are 0 and the determinant is 0; that, or any infinite or
    // NaN part, makes drawTree skip the object and its children.
    double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && det != 0 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The colour state of a draw. Plain content takes the whole transform (alpha
// included); shader fills get the alpha apart, as their stagekit_Alpha.
struct Tint {
    geom::ColorTransform ct;

    ngl::DrawState plain(const ngl::Affine& world, ngl::Blend blend) const {
        ngl::DrawState s;
        s.world = world;
        s.blend = blend;
        // Alpha-only and identity transforms need just the alpha factor, clamped to 0..1; no
        // colour transform is set then.
        if (ct.isAlphaOnly() || ct.isIdentity()) {
            s.alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        } else {
            // Any other transform is sent as all eight values, unclamped.
            s.color = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
                       ct.redOffset,     ct.greenOffset,     ct.blueOffset,     ct.alphaOffset};
        }
        return s;
    }
    ngl::DrawState shaded(const ngl::Affine& world, ngl::Blend blend) const {
        ngl::DrawState s;
        s.world = world;
        s.blend = blend;
        // Shader fills get the clamped alpha in s.alpha and a colour whose alpha multiplier is
        // fixed at 1.
        s.alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        s.color = {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, 1,
                   ct.redOffset,     ct.greenOffset,     ct.blueOffset,     ct.alphaOffset};
        return s;
    }
};

bool overlaps(const gfx::DrawRect& a, const gfx::DrawRect& b) {
    // lo and hi order each span so negative sizes work: x 10 with width -4 spans 6 to 10. The
    // strict comparisons mean rectangles that only share an edge do not overlap.
    auto lo = [](double p, double s) { return std::min(p, p + s); };
    auto hi = [](double p, double s) { return std::max(p, p + s); };
    return lo(a.x, a.width) < hi(b.x, b.width) && lo(b.x, b.width) < hi(a.x, a.width) &&
           lo(a.y, a.height) < hi(b.y, b.height) && lo(b.y, b.height) < hi(a.y, a.height);
}

// Whether every command of g can go to the GPU as it stands: solid
// rectangles (not overlapping within one fill, which the even-odd rule would
// cut out), quads of solid, shader or bitmap fills, triangles of shader or
// bitmap fills, blend overrides. Anything else (paths, strokes, gradients,
// bitmap-filled shapes) makes the whole drawing a CPU raster.
// `segment` is scratch room for the rectangles of one fill.
bool drawsDirectly(const Graphics& g, std::vector<gfx::DrawRect>& segment) {
    enum class Fill { None, Solid, Textured } fill = Fill::None;
    bool stroke = false;
    segment.clear();
    for (const GraphicsCommand& cmd : g.commands()) {
        bool ok = std::visit(
            [&](const auto& c) -> bool {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    fill = Fill::Solid;
                    segment.clear();
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill> ||
                                     std::is_same_v<T, gfx::BeginShaderFill>) {
                    fill = Fill::Textured;
                    segment.clear();
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    fill = Fill::None;
                    segment.clear();
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    // A LineStyle without a thickness turns stroking off again.
                    stroke = c.thickness.has_value();
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::OverrideBlendMode>) {
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                    // A rectangle drawn while a stroke is on needs the raster, since replay draws
                    // no strokes.
                    if (stroke) return false;
                    if (fill == Fill::None) return true;  // nothing to paint
                    // Rectangles in a bitmap or shader fill need the raster. So does a 17th
                    // rectangle in one fill, which also keeps the pairwise overlap check short.
                    if (fill != Fill::Solid || segment.size() >= 16) return false;
                    for (const auto& r : segment)
                        if (overlaps(r, c)) return false;
                    segment.push_back(c);
                    return true;
                } else if constexpr (std::is_same_v<T, gfx::DrawQuads>) {
                    // Quads pass under any fill; solid ones become triangles in fillQuads.
                    return fill != Fill::None;
                } else if constexpr (std::is_same_v<T, gfx::DrawTriangles>) {
                    // Culled triangles, and triangles under a solid fill or no fill, need the
                    // raster.
                    return fill == Fill::Textured && c.culling == display::TriangleCulling::NONE;
                } else {
                    return false;
                }
            },
            cmd);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

struct GlStageRenderer::Impl {
    Options options;
    std::unique_ptr<ngl::Renderer> gl;
    std::unique_ptr<ngl::Framebuffer> offscreen;
    ngl::RasterCache rasters;
    // An object's raster key, with a weak pointer that tells whether the object at that address is
    // still the same one.
    struct Tracked {
        std::weak_ptr<events::EventDispatcher> object;
        std::uint64_t key;
    };
    std::unordered_map<const DisplayObject*, Tracked> tracked;
    std::uint64_t nextRasterKey = 1;
    // Points at the owner's stats_ and is set by the constructor.
    FrameStats* stats = nullptr;
    // Ids of rasters the cache gave up in this frame, filled by rasters.endFrame.
    std::vector<std::uint64_t> dropped;
    std::vector<float> triangles;        // scratch for solid quads
    std::vector<gfx::DrawRect> segment;  // scratch for drawsDirectly
    // The child lists being walked, one per depth of the tree, kept with
    // their room from frame to frame (a deque: a deeper level added never
    // moves the lists of the levels above).
    std::deque<std::vector<std::shared_ptr<DisplayObject>>> childLists;
    std::size_t depth = 0;

    // Draws the children of a container (or the stage) from a copy of their
    // list, as content code may change the list while it is drawn.
    void drawChildren(const display::DisplayObjectContainer& c, const ngl::Affine& world,
                      const geom::ColorTransform& ct, ngl::Blend blend) {
        // A level is added only the first time the walk goes this deep; frame resets depth to 0.
        if (depth == childLists.size()) childLists.emplace_back();
        auto& kids = childLists[depth];
        // The copy holds shared pointers, so a child removed while drawing stays alive until its
        // level is cleared.
        kids.assign(c.children().begin(), c.children().end());
        ++depth;
        for (auto& k : kids)
            if (k) drawTree(*k, world, ct, blend);
        --depth;
        // Clearing drops the references but keeps the capacity for the next frame.
        kids.clear();
    }

    void ensureGl() {
        // Created once, on the first render with a non-empty size; for a window that is after
        // makeCurrent.
        if (!gl) {
            ngl::Renderer::Options o;
            o.maxTextureSize = options.maxTextureSize;
            gl = std::make_unique<ngl::Renderer>(o);
        }
    }

    // A key for the object's raster that no later object at the same
    // address can inherit.
    std::uint64_t rasterKey(DisplayObject& o) {
        auto it = tracked.find(&o);
        if (it != tracked.end()) {
            auto live = it->second.object.lock();
            // An entry whose weak pointer still leads to this object keeps its key, so the cached
            // raster is reused.
            if (live.get() == &o) return it->second.key;
            // The entry belongs to an object that is gone, so its raster is released and a fresh
            // key is issued.
            rasters.release(it->second.key);
            tracked.erase(it);
        }
        std::uint64_t key = nextRasterKey++;
        tracked[&o] = {o.weak_from_this(), key};
        return key;
    }

    void drawTree(DisplayObject& o, const ngl::Affine& parentWorld, const geom::ColorTransform& parentCt,
                  ngl::Blend parentBlend) {
        // An invisible object is skipped together with its whole subtree.
        if (!o.get_visible()) return;
        geom::ColorTransform ct = parentCt;
        geom::ColorTransform own = o.get_colorTransform();
        // The object's alpha is folded into its own multiplier before that is combined with the
        // parent's.
        own.alphaMultiplier *= o.get_alpha();
        ct.concat(own);
        // The subtree is skipped when both the alpha multiplier and the alpha offset are at most
        // 0, so a parent with alpha 0 hides all its children.
        if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
        // The object's matrix is applied first, then the parent's world transform.
        ngl::Affine world = toAffine(o.get_matrix()).concat(parentWorld);
        if (!invertible(world)) return;

        auto sr = o.get_scrollRect();
        if (sr) {
            // The clip is the scroll rectangle's size in the object's space, with negative sizes
            // made 0.
            gl->pushClip(world, ngl::Rect{0, 0, std::max(0.0, sr->width), std::max(0.0, sr->height)});
            // Content is shifted by the rectangle's origin: with x 50, content at local x 50 lands
            // on the clip's left edge.
            world = ngl::Affine{1, 0, 0, 1, -sr->x, -sr->y}.concat(world);
        }
        // An object without its own blend mode inherits the parent's.
        ngl::Blend blend = o.get_blendMode() ? toBlend(o.get_blendMode()) : parentBlend;
        drawContent(o, world, Tint{ct}, blend);
        if (auto* c = dynamic_cast<display::DisplayObjectContainer*>(&o)) drawChildren(*c, world, ct, blend);
        // Matches the pushClip above, after the children have also been drawn under the clip.
        if (sr) gl->popClip();
    }

    void drawContent(DisplayObject& o, const ngl::Affine& world, const Tint& tint, ngl::Blend blend) {
        // Bitmaps are always drawn as textures and never rastered; an invalid source draws
        // nothing.
        if (auto* b = dynamic_cast<display::Bitmap*>(&o)) {
            ngl::TextureSource src = sourceOf(b->get_bitmapData().get());
            if (src.valid())
                gl->drawBitmap(tint.plain(world, blend), src,
                               b->smoothing ? ngl::Filter::Linear : ngl::Filter::Nearest);
            return;
        }
        const Graphics* g = nullptr;
        if (auto* s = dynamic_cast<display::Sprite*>(&o))
            g = s->get_graphics().get();
        else if (auto* sh = dynamic_cast<display::Shape*>(&o))
            g = sh->get_graphics().get();
        if (g) {
            // Empty graphics draw nothing, not even a raster; drawTree still draws the children.
            if (g->empty()) return;
            if (drawsDirectly(*g, segment)) {
                replay(*g, world, tint, blend);
                return;
            }
        }
        // Objects with neither a bitmap nor graphics, and graphics that drawsDirectly rejects, are
        // painted on the CPU.
        drawRaster(o, world, tint, blend);
    }

    // Content the GPU does not draw itself, painted by the object on the CPU.
    void drawRaster(DisplayObject& o, const ngl::Affine& world, const Tint& tint, ngl::Blend blend) {
        geom::Rectangle bounds;
        // !(x > 0) also rejects NaN sizes; failed bounds or an empty area draw nothing.
        if (!o.getPaintBounds(bounds) || !(bounds.width > 0) || !(bounds.height > 0)) return;
        // If the cache's paint count moves during get, this object was repainted, and that is
        // counted in the frame stats.
        std::uint64_t paintsBefore = rasters.paints();
        const ngl::RasterCache::Raster* r = rasters.get(
            rasterKey(o), o.contentVersion(), ngl::Rect{bounds.x, bounds.y, bounds.width, bounds.height},
            world, [&o](std::uint32_t* px, int w, int h, int stride, const ngl::Affine& toPixels) {
                display::CairoPainter::paintContent(
                    o, px, w, h, stride,
                    geom::Matrix(toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx, toPixels.ty));
            });
        if (!r) return;
        if (rasters.paints() != paintsBefore) ++stats->rasterPaints;
        // The raster's toLocal maps its pixels back into the object's space before the world
        // transform is applied.
        gl->drawBitmap(tint.plain(r->toLocal.concat(world), blend), r->source, ngl::Filter::Linear);
    }

    // The fill of a snapshot, in storage kept between draws.
    ngl::ShaderFill fill;
    // fillOf and bitmapFill both overwrite the member `fill`, so a returned reference holds only
    // until the next call of either.
    const ngl::ShaderFill& fillOf(const display::ShaderSnapshot& snap) {
        // The source pointers point into the shader's own strings; they are null when the snapshot
        // has no shader.
        fill.vertexSource = snap.shader ? &snap.shader->glVertexSource.str() : nullptr;
        fill.fragmentSource = snap.shader ? &snap.shader->glFragmentSource.str() : nullptr;
        fill.params.clear();
        fill.samplers.clear();
        for (const auto& v : snap.values) fill.params.push_back({v.name, v.values.span()});
        // Each shader input becomes a sampler of its bitmap, filter and wrap; REPEAT gives Repeat
        // and anything else gives Clamp.
        for (const auto& [name, in] : snap.inputs)
            fill.samplers.push_back(
                {name, sourceOf(in.bitmap.get()), toFilter(in.filter),
                 in.wrap == display::ShaderRepeat::REPEAT ? ngl::Wrap::Repeat : ngl::Wrap::Clamp});
        return fill;
    }

    void replay(const Graphics& g, const ngl::Affine& world, const Tint& tint, ngl::Blend objectBlend) {
        // Fill and blend state is tracked in command order, and each draw command uses the state
        // in force when it is reached.
        enum class Fill { None, Solid, Bitmap, Shader } fill = Fill::None;
        std::uint32_t color = 0;
        double alpha = 1;
        std::shared_ptr<BitmapData> bitmap;
        bool smooth = false, repeat = false;
        std::shared_ptr<const display::ShaderSnapshot> shader;
        ngl::Blend blend = objectBlend;
        for (const GraphicsCommand& cmd : g.commands()) {
            std::visit(
                [&](const auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                        fill = Fill::Solid;
                        color = c.color;
                        alpha = c.alpha;
                    } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill>) {
                        fill = Fill::Bitmap;
                        bitmap = c.bitmap;
                        smooth = c.smooth;
                        repeat = c.repeat;
                    } else if constexpr (std::is_same_v<T, gfx::BeginShaderFill>) {
                        fill = Fill::Shader;
                        shader = c.snapshot;
                    } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                        fill = Fill::None;
                    } else if constexpr (std::is_same_v<T, gfx::OverrideBlendMode>) {
                        // An override with no mode sets Normal, not the object's own blend, for
                        // the commands after it.
                        blend = c.blendMode ? toBlend(c.blendMode) : ngl::Blend::Normal;
                    } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                        // Rectangles outside a solid fill draw nothing; drawsDirectly accepts them
                        // only under no fill.
                        if (fill == Fill::Solid)
                            gl->fillRect(tint.plain(world, blend), ngl::Rect{c.x, c.y, c.width, c.height},
                                         color, alpha);
                    } else if constexpr (std::is_same_v<T, gfx::DrawQuads>) {
                        if (fill == Fill::Solid) {
                            fillQuads(c, color, alpha, tint.plain(world, blend));
                            // The return leaves only this command's lambda, and the loop goes on.
                            return;
                        }
                        // A quad batch's own snapshot wins over the shader fill's snapshot.
                        drawQuads(c, fill == Fill::Shader ? (c.snapshot ? c.snapshot : shader) : nullptr,
                                  fill == Fill::Bitmap ? bitmap.get() : nullptr, smooth, repeat, world, tint,
                                  blend);
                    } else if constexpr (std::is_same_v<T, gfx::DrawTriangles>) {
                        drawTriangles(c, fill == Fill::Shader ? (c.snapshot ? c.snapshot : shader) : nullptr,
                                      fill == Fill::Bitmap ? bitmap.get() : nullptr, smooth, repeat, world,
                                      tint, blend);
                    }
                },
                cmd);
        }
    }

    const ngl::ShaderFill& bitmapFill(const BitmapData* bitmap, bool smooth, bool repeat) {
        // No shader sources, and a single sampler named "bitmap".
        fill.vertexSource = fill.fragmentSource = nullptr;
        fill.params.clear();
        fill.samplers.clear();
        fill.samplers.push_back({"bitmap", sourceOf(bitmap),
                                 smooth ? ngl::Filter::Linear : ngl::Filter::Nearest,
                                 repeat ? ngl::Wrap::Repeat : ngl::Wrap::Clamp});
        return fill;
    }

    // Solid quads: two triangles each, corners placed by the batch's
    // transforms.
    void fillQuads(const gfx::DrawQuads& q, std::uint32_t color, double alpha, const ngl::DrawState& state) {
        // Each quad adds six corners (twelve floats) for the triangles (0,0),(w,0),(0,h) and
        // (0,h),(w,0),(w,h), mapped through the quad's transform. Three quads give 36 floats, sent
        // in one fillTriangles call.
        triangles.clear();
        display::quadsOf(q).forEach(
            [&](std::size_t, const native::geom::QuadSource& r, const native::geom::QuadTransform& m) {
                auto corner = [&](double u, double v) {
                    triangles.push_back(float(m.mapX(u, v)));
                    triangles.push_back(float(m.mapY(u, v)));
                };
                corner(0, 0), corner(r.width, 0), corner(0, r.height);
                corner(0, r.height), corner(r.width, 0), corner(r.width, r.height);
            });
        gl->fillTriangles(state, triangles, color, alpha);
    }

    void drawQuads(const gfx::DrawQuads& q, const std::shared_ptr<const display::ShaderSnapshot>& snap,
                   const BitmapData* bitmap, bool smooth, bool repeat, const ngl::Affine& world,
                   const Tint& tint, ngl::Blend blend) {
        // With neither a snapshot nor a bitmap, as for a bitmap fill with a null bitmap, nothing
        // is drawn.
        if (snap) {
            gl->drawQuads(tint.shaded(world, blend), fillOf(*snap), q.rects.span(), q.indices.span(),
                          q.transforms.span());
        } else if (bitmap) {
            gl->drawQuads(tint.plain(world, blend), bitmapFill(bitmap, smooth, repeat), q.rects.span(),
                          q.indices.span(), q.transforms.span());
        }
    }

    void drawTriangles(const gfx::DrawTriangles& t,
                       const std::shared_ptr<const display::ShaderSnapshot>& snap, const BitmapData* bitmap,
                       bool smooth, bool repeat, const ngl::Affine& world, const Tint& tint,
                       ngl::Blend blend) {
        if (snap) {
            gl->drawTriangles(tint.shaded(world, blend), fillOf(*snap), t.vertices, t.indices, t.uvtData);
        } else if (bitmap) {
            gl->drawTriangles(tint.plain(world, blend), bitmapFill(bitmap, smooth, repeat), t.vertices,
                              t.indices, t.uvtData);
        }
    }

    void frame(display::Stage& stage, int width, int height) {
        auto& released = releasedIds();
        // Textures of bitmaps whose tags died since the last frame are released before anything is
        // drawn.
        for (std::uint64_t id : released) gl->releaseBitmap(id);
        released.clear();

        // The stage colour is forced opaque for the clear.
        gl->beginFrame(width, height, stage.color | 0xFF000000u);
        // Stage units are window pixels; a high-density drawable scales them.
        ngl::Affine base;
        // A zero stage size keeps the default base transform; otherwise a 2560-pixel target for a
        // 1280-unit stage gives a = 2.
        if (stage.get_stageWidth() > 0 && stage.get_stageHeight() > 0) {
            base.a = double(width) / stage.get_stageWidth();
            base.d = double(height) / stage.get_stageHeight();
        }
        depth = 0;
        drawChildren(stage, base, geom::ColorTransform(), ngl::Blend::Normal);
        gl->endFrame();

        dropped.clear();
        // Rasters the cache dropped this frame have their textures released by id.
        rasters.endFrame(dropped);
        for (std::uint64_t id : dropped) gl->releaseBitmap(id);
        // Entries of objects destroyed since the last frame are removed and their rasters
        // released, so the map keeps no dead addresses.
        for (auto it = tracked.begin(); it != tracked.end();) {
            if (it->second.object.expired()) {
                rasters.release(it->second.key);
                it = tracked.erase(it);
            } else {
                ++it;
            }
        }
    }
};

GlStageRenderer::GlStageRenderer() : GlStageRenderer(Options{}) {}

GlStageRenderer::GlStageRenderer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    // The pointer stays valid because Impl lives inside this object.
    impl_->stats = &stats_;
}

GlStageRenderer::~GlStageRenderer() = default;

// Null until a render reaches ensureGl.
native::gl::Renderer* GlStageRenderer::gl() const { return impl_->gl.get(); }

// The size is read again on each render, so nothing is done here.
void GlStageRenderer::resize(int width, int height) {
    (void)width;
    (void)height;
}

void GlStageRenderer::render(display::Stage& stage, hostkit::app::Window* window) {
    // Stats are reset on every call, so an early return leaves them at zero.
    stats_ = {};
    int width = 0, height = 0;
    if (window) {
        // A closed or non-GL window is not drawn.
        if (!window->isGL() || window->closed()) return;
        window->makeCurrent();
        // The last frame, if its swap was left for now, shows before this
        // one is drawn over it.
        window->showPending();
        width = window->get_width();
        height = window->get_height();
        // Drawing goes to the window's own framebuffer.
        ngl::Framebuffer::bindDefault();
    } else {
        // Without a window, the stage size is the target size.
        width = stage.get_stageWidth();
        height = stage.get_stageHeight();
    }
    if (width <= 0 || height <= 0) return;
    impl_->ensureGl();
    if (!window) {
        if (!impl_->offscreen || impl_->offscreen->width() != width || impl_->offscreen->height() != height) {
            // The old framebuffer is freed before one of the new size is made.
            impl_->offscreen.reset();
            impl_->offscreen = std::make_unique<ngl::Framebuffer>(width, height);
        }
        impl_->offscreen->bind();
    }
    impl_->frame(stage, width, height);
    // The draw counts come from the GL renderer after the frame.
    stats_.drawCalls = impl_->gl->stats().drawCalls;
    stats_.quads = impl_->gl->stats().quads;
}

std::uint32_t GlStageRenderer::pixel(int x, int y) {
    auto& fb = impl_->offscreen;
    // Only the offscreen framebuffer is read; with none, or outside it, the result is 0.
    if (!fb || x < 0 || y < 0 || x >= fb->width() || y >= fb->height()) return 0;
    std::uint32_t p = fb->pixel(x, y);
    // Stored premultiplied; the API speaks unpremultiplied.
    return BitmapData::unpremultiply(p);
}

}  // namespace stagekit::render
