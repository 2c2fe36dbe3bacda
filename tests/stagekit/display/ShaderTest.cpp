/*
 * Tests how a shader turns the declarations in its vertex and fragment sources into named
 * parameter and input objects, and how drawing commands record the values those objects held.
 * Shaders built from one pair of sources share a declaration table and a program key, yet each
 * owns its parameter objects. Assigning a new source and calling initGL reads the declarations
 * again. Each shader fill or quad batch in a Graphics records a snapshot of parameter values and
 * bitmap inputs, so later changes to the shader leave recorded batches unchanged. ShaderSource
 * stamps every assignment, and the last test follows snapshot storage reused while a drawing is
 * refilled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/ShaderSource.h"
#include "support/gl/EngineLikeShader.h"

using namespace stagekit::display;

namespace {

TEST(Shader, DeclarationsBecomeNamedParametersAndInputs) {
    // The shader exposes typed members for its declared names, and the test first requires each of
    // them to be present.
    auto s = EngineLikeShader::create();
    ASSERT_TRUE(s->alpha);
    ASSERT_TRUE(s->colorMultiplier);
    ASSERT_TRUE(s->hasTransform);
    ASSERT_TRUE(s->bitmap);
    ASSERT_TRUE(s->stagekit_Matrix);
    // alpha is an attribute, while hasTransform is not one.
    EXPECT_TRUE(s->alpha->isAttribute);
    EXPECT_EQ(s->colorMultiplier->type, ShaderParameterType::FLOAT4);
    EXPECT_FALSE(s->hasTransform->isAttribute);
    EXPECT_EQ(s->stagekit_Matrix->type, ShaderParameterType::MATRIX4X4);
    // Declared in both programs, yet one object.
    int count = 0;
    // Counts parameters by name, so a uniform declared in both programs must appear exactly once.
    for (auto& p : s->parameters()) count += p->name == "hasColorTransform";
    EXPECT_EQ(count, 1);
    // A parameter starts without a value. As the last check of the batch test shows, an empty one
    // stays out of snapshots.
    EXPECT_FALSE(s->alpha->value.has_value());
    EXPECT_EQ(s->parameter("stagekit_Alphav"), nullptr);  // varyings are not parameters
    // These are the defaults for a bitmap input that has not been configured.
    EXPECT_EQ(s->bitmap->filter, ShaderFilter::NEAREST);
    EXPECT_EQ(s->bitmap->wrap, ShaderRepeat::CLAMP);
}

TEST(Shader, ASubclassSourceSetBeforeConstructionIsKept) {
    auto plain = GraphicsShader::create();
    // A plain GraphicsShader uses the default fragment source and has a bitmap input but no alpha
    // parameter.
    EXPECT_EQ(plain->glFragmentSource, GraphicsShader::defaultFragmentSource());
    EXPECT_TRUE(plain->bitmap);
    EXPECT_EQ(plain->parameter("alpha"), nullptr);
    auto custom = EngineLikeShader::create();
    EXPECT_EQ(custom->glFragmentSource, testsupport::engineQuadFragment());
    // programKey differs between different source pairs and matches for two shaders built from the
    // same pair.
    EXPECT_NE(plain->programKey(), custom->programKey());
    EXPECT_EQ(custom->programKey(), EngineLikeShader::create()->programKey());
}

TEST(Shader, CommentsAndQualifiersDoNotConfuseTheDeclarations) {
    // The vertex text hides one uniform in a line comment and an attribute in a block comment, and
    // it uses precision qualifiers. The fragment text starts with a version directive and declares
    // two uniforms in one statement.
    auto s = Shader::create(
        "// uniform float commentedOut;\nin highp vec2 pos; /* attribute float gone; */ uniform mediump mat3 "
        "m;",
        "#version 330\nin vec2 v; uniform sampler2D tex; uniform float a, b;");
    EXPECT_EQ(s->parameter("commentedOut"), nullptr);
    EXPECT_EQ(s->parameter("gone"), nullptr);
    ASSERT_TRUE(s->parameter("pos"));
    EXPECT_TRUE(s->parameter("pos")->isAttribute);
    EXPECT_EQ(s->parameter("m")->type, ShaderParameterType::MATRIX3X3);
    // In the vertex program "in" declares an attribute, as pos shows; in the fragment program it
    // declares a varying, which is not a parameter.
    EXPECT_EQ(s->parameter("v"), nullptr);  // a fragment input is a varying
    // A sampler2D uniform becomes an input rather than a parameter.
    EXPECT_TRUE(s->input("tex"));
    EXPECT_TRUE(s->parameter("a"));
    EXPECT_TRUE(s->parameter("b"));
}

TEST(Shader, TwoBatchesOfOneShaderKeepTheirOwnValues) {
    auto shader = EngineLikeShader::create();
    auto bmpA = std::make_shared<BitmapData>(4, 4);
    auto bmpB = std::make_shared<BitmapData>(8, 8);
    Graphics g;

    // First batch: bitmap A, LINEAR filtering, alpha as four 0.5 values and hasTransform true. It
    // is recorded by beginShaderFill followed by drawQuads with one identity transform.
    shader->bitmap->input = bmpA;
    shader->bitmap->filter = ShaderFilter::LINEAR;
    shader->alpha->value = std::vector<double>{0.5, 0.5, 0.5, 0.5};
    shader->hasTransform->value = std::vector<bool>{true};
    g.beginShaderFill(shader);
    std::vector<double> one{1, 0, 0, 1, 0, 0};
    g.drawQuads({0, 0, 4, 4}, nullptr, &one);

    shader->bitmap->input = bmpB;
    shader->bitmap->filter = ShaderFilter::NEAREST;
    (*shader->alpha->value)[0] = 0.25;
    shader->alpha->value->resize(8, 1.0);
    g.beginShaderFill(shader);
    // Two affine transforms of six numbers each, translating by 10 and by 20.
    std::vector<double> transforms{1, 0, 0, 1, 10, 0, 1, 0, 0, 1, 20, 0};
    g.drawQuads({0, 0, 8, 8, 0, 0, 8, 8}, nullptr, &transforms);

    // Changing the shader after recording alters neither batch.
    shader->alpha->value->assign(8, 0.0);
    shader->bitmap->input = nullptr;

    std::vector<const gfx::DrawQuads*> quads;
    for (auto& c : g.commands())
        if (auto* q = std::get_if<gfx::DrawQuads>(&c)) quads.push_back(q);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->snapshot->input("bitmap")->bitmap, bmpA);
    EXPECT_EQ(quads[0]->snapshot->input("bitmap")->filter, ShaderFilter::LINEAR);
    EXPECT_EQ(quads[0]->snapshot->value("alpha"), (std::vector<double>{0.5, 0.5, 0.5, 0.5}));
    // The bool true appears in the snapshot as the number 1.
    EXPECT_EQ(quads[0]->snapshot->value("hasTransform"), (std::vector<double>{1}));
    EXPECT_EQ(quads[1]->snapshot->input("bitmap")->bitmap, bmpB);
    EXPECT_EQ(quads[1]->snapshot->value("alpha").size(), 8u);
    EXPECT_EQ(quads[1]->snapshot->value("alpha")[0], 0.25);
    // Eight rectangle numbers make two quads of four numbers each.
    EXPECT_EQ(quads[1]->quadCount(), 2);
    EXPECT_EQ(quads[1]->transforms, transforms);
    // A null parameter is absent from the snapshot.
    EXPECT_TRUE(quads[0]->snapshot->value("colorMultiplier").empty());
}

TEST(Shader, ShadersWithOneSourcePairShareTheirDeclarationsButNotTheirValues) {
    auto a = EngineLikeShader::create();
    auto b = EngineLikeShader::create();
    ASSERT_NE(a->declarations(), nullptr);
    EXPECT_EQ(a->declarations(), b->declarations());
    // Both shaders hold the very same program key object, not merely equal keys.
    EXPECT_EQ(&a->programKey(), &b->programKey());
    EXPECT_NE(a->declarations(), GraphicsShader::create()->declarations());

    // Own parameter objects, declared alike.
    ASSERT_EQ(a->parameters().size(), b->parameters().size());
    for (std::size_t i = 0; i < a->parameters().size(); ++i) {
        EXPECT_NE(a->parameters()[i], b->parameters()[i]);
        EXPECT_EQ(a->parameters()[i]->name, b->parameters()[i]->name);
        // Each parameter's index equals its position in the list.
        EXPECT_EQ(a->parameters()[i]->index, static_cast<int>(i));
    }
    EXPECT_NE(a->bitmap, b->bitmap);
    // Values and filters set on a stay in a's own objects.
    a->alpha->value = std::vector<double>{0.5};
    a->bitmap->filter = ShaderFilter::LINEAR;
    EXPECT_FALSE(b->alpha->value.has_value());
    EXPECT_EQ(b->bitmap->filter, ShaderFilter::NEAREST);
}

TEST(Shader, NewSourcesAreReadAgainAtTheNextInitialisation) {
    auto s = Shader::create("attribute vec2 p; uniform float u;", "uniform sampler2D tex;");
    const auto* first = s->declarations();
    ASSERT_TRUE(s->parameter("u"));
    s->initGL();  // same sources: nothing changes
    EXPECT_EQ(s->declarations(), first);

    // Assigning a new vertex text gives it a new stamp, so initGL parses again: u disappears and w
    // appears, while the fragment input tex is kept.
    s->glVertexSource = "attribute vec2 p; uniform vec4 w;";
    s->initGL();
    EXPECT_NE(s->declarations(), first);
    EXPECT_EQ(s->parameter("u"), nullptr);
    ASSERT_TRUE(s->parameter("w"));
    EXPECT_EQ(s->parameter("w")->type, ShaderParameterType::FLOAT4);
    EXPECT_TRUE(s->input("tex"));
    // The key equals that of a fresh shader built from the same two texts.
    EXPECT_EQ(s->programKey(), Shader::create(s->glVertexSource, s->glFragmentSource)->programKey());
}

// A source text changes only by a whole assignment, which takes a new stamp
// even for the same text; a stamp seen on two texts means the same text.
// The text offers no way to write into it.
static_assert(!std::is_assignable_v<decltype(std::declval<ShaderSource&>()[0]), char>);
// With no mutable std::string reference and only const access through str(), ShaderSource's own
// assignments are the only way its text can change.
static_assert(!std::is_convertible_v<ShaderSource&, std::string&>);
static_assert(std::is_same_v<decltype(std::declval<ShaderSource&>().str()), const std::string&>);

TEST(ShaderSource, EveryAssignmentTakesANewStampAndOnlyACopyKeepsOne) {
    const std::string text = "void main() {}";
    // Each case changes s, then states the text expected afterwards and whether the stamp
    // survives.
    struct Case {
        const char* name;
        // Changes `s` (and may use `other`, a copy of it made first).
        std::function<void(ShaderSource& s, ShaderSource& other)> change;
        const char* textAfter;
        bool sameStamp;
    } cases[] = {
        {"nothing", [](ShaderSource&, ShaderSource&) {}, "void main() {}", true},
        {"the same text assigned", [&](ShaderSource& s, ShaderSource&) { s = text; }, "void main() {}",
         false},
        {"the same literal assigned", [](ShaderSource& s, ShaderSource&) { s = "void main() {}"; },
         "void main() {}", false},
        {"one character changed, same length",
         [](ShaderSource& s, ShaderSource&) {
             // Converting to std::string gives a separate copy to edit. Assigning it back counts
             // as a change even though the length is the same.
             std::string t = s;
             t[0] = 'V';
             s = t;
         },
         "Void main() {}", false},
        {"a copy of itself assigned back", [](ShaderSource& s, ShaderSource& other) { s = other; },
         "void main() {}", true},
        {"a copy of another text", [](ShaderSource& s, ShaderSource&) { s = ShaderSource("x"); }, "x", false},
        {"moved away", [](ShaderSource& s, ShaderSource&) { ShaderSource taken(std::move(s)); }, "", false},
        {"moved away by assignment",
         [](ShaderSource& s, ShaderSource&) {
             // As with move construction, the moved-from s is expected to read empty and to carry
             // a new, nonzero stamp.
             ShaderSource taken;
             taken = std::move(s);
         },
         "", false},
        {"swapped with its copy", [](ShaderSource& s, ShaderSource& other) { std::swap(s, other); },
         "void main() {}", true},
        {"swapped with another text",
         [](ShaderSource& s, ShaderSource&) {
             ShaderSource x("x");
             std::swap(s, x);
         },
         "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning text gives s a nonzero stamp, and other is copied from s so that it shares
        // that stamp, as the assert checks.
        ShaderSource s = text;
        ShaderSource other = s;
        ASSERT_EQ(other.stamp(), s.stamp());
        const auto before = s.stamp();
        c.change(s, other);
        EXPECT_EQ(s, c.textAfter);
        EXPECT_EQ(s.stamp() == before, c.sameStamp);
        // No change, moves included, leaves a zero stamp behind.
        EXPECT_NE(s.stamp(), 0u);
    }
    // Only a text never assigned has stamp 0.
    EXPECT_EQ(ShaderSource().stamp(), 0u);
    EXPECT_TRUE(ShaderSource().empty());
}

}  // namespace

// A drawing cleared and refilled every frame takes its snapshots into the
// storage of the ones it dropped; a snapshot that something else still holds
// is not among them, and keeps the values it was taken with.
TEST(Shader, ASnapshotHeldElsewhereKeepsItsValuesWhileTheDrawingIsRefilled) {
    struct Holder {
        const char* name;
        // Keeps what the drawing recorded alive in its own way.
        std::function<std::vector<GraphicsCommand>(const Graphics&)> hold;
    };
    // Only the "copy of the drawing" holder sets this, so the final block runs for that holder
    // alone.
    std::shared_ptr<Graphics> copy;
    const Holder holders[] = {
        {"a copy of the command list", [](const Graphics& g) { return g.commands(); }},
        {"a copy of the drawing",
         [&copy](const Graphics& g) {
             copy = std::make_shared<Graphics>(g);
             return copy->commands();
         }},
        {"the snapshots alone",
         [](const Graphics& g) {
             // Commands that hold nothing but the snapshots of the original.
             std::vector<GraphicsCommand> out;
             for (auto& c : g.commands()) {
                 // Rebuilds each shader fill and quad batch so that it carries only the shared
                 // snapshot and drops everything else the command held.
                 if (auto* f = std::get_if<gfx::BeginShaderFill>(&c))
                     out.push_back(gfx::BeginShaderFill{f->snapshot, std::nullopt});
                 if (auto* q = std::get_if<gfx::DrawQuads>(&c)) {
                     gfx::DrawQuads only;
                     only.snapshot = q->snapshot;
                     out.push_back(only);
                 }
             }
             return out;
         }},
    };
    // Collects snapshot pointers from fills and batches in command order.
    auto snapshots = [](const std::vector<GraphicsCommand>& commands) {
        std::vector<const ShaderSnapshot*> out;
        for (auto& c : commands) {
            if (auto* f = std::get_if<gfx::BeginShaderFill>(&c)) out.push_back(f->snapshot.get());
            if (auto* q = std::get_if<gfx::DrawQuads>(&c)) out.push_back(q->snapshot.get());
        }
        return out;
    };
    // Two fills with their batches: one begun by hand, one with a value given.
    auto fill = [](Graphics& g, const std::shared_ptr<EngineLikeShader>& shader, double alpha) {
        std::vector<double> one{1, 0, 0, 1, 0, 0};
        g.beginShaderFill(shader);
        g.drawQuads({0, 0, 4, 4}, nullptr, &one);
        // The given alpha replaces the shader's own value only in the snapshot of this call.
        const SharedArray<double> given(std::vector<double>(4, alpha / 2));
        const ShaderSnapshot::Given values[] = {{"alpha", &given}};
        g.shaderQuads(shader, SharedArray<double>(std::vector<double>{0, 0, 4, 4}), SharedArray<double>(one),
                      values);
    };
    // Expects four snapshots. For alpha 0.5 their alpha values read 0.5, 0.5, 0.25, 0.25, and
    // every snapshot must show the expected bitmap.
    auto expectTaken = [&](const std::vector<GraphicsCommand>& commands, double alpha,
                           const std::shared_ptr<BitmapData>& bitmap, const std::string& what) {
        auto s = snapshots(commands);
        ASSERT_EQ(s.size(), 4u) << what;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // The last fill and its batch share the snapshot with the given alpha.
            const double a = i < 2 ? alpha : alpha / 2;
            EXPECT_EQ(s[i]->value("alpha"), std::vector<double>(4, a)) << what << ", snapshot " << i;
            ASSERT_TRUE(s[i]->input("bitmap")) << what;
            EXPECT_EQ(s[i]->input("bitmap")->bitmap, bitmap) << what << ", snapshot " << i;
        }
    };

    for (const Holder& h : holders) {
        copy.reset();
        // Each holder gets a fresh shader, so the holders cannot share snapshots.
        auto shader = EngineLikeShader::create();
        auto first = std::make_shared<BitmapData>(4, 4), later = std::make_shared<BitmapData>(2, 2);
        Graphics g;
        shader->bitmap->input = first;
        shader->alpha->value = std::vector<double>(4, 0.5);
        fill(g, shader, 0.5);
        // Frames before the hold: the drawing reuses its own snapshots.
        for (int frame = 0; frame < 3; ++frame) {
            // clear drops the commands, and the next fill may take their snapshots' storage back.
            g.clear();
            fill(g, shader, 0.5);
        }
        // From here the held commands share snapshots with the ones g recorded in its last frame.
        const auto held = h.hold(g);
        // Each later frame changes the bitmap and alpha, then checks that the refilled g shows the
        // new values while the held commands still report 0.5 and the first bitmap.
        shader->bitmap->input = later;
        for (int frame = 0; frame < 3; ++frame) {
            shader->alpha->value = std::vector<double>(4, 0.1 * (frame + 1));
            g.clear();
            fill(g, shader, 0.1 * (frame + 1));
            expectTaken(g.commands(), 0.1 * (frame + 1), later, std::string(h.name) + ", refilled");
            expectTaken(held, 0.5, first, std::string(h.name) + ", held");
        }
        if (copy) {
            // The copy refilled in turn leaves the original's snapshots alone.
            shader->alpha->value = std::vector<double>(4, 0.8);
            copy->clear();
            fill(*copy, shader, 0.8);
            expectTaken(copy->commands(), 0.8, later, "the copy refilled");
            // After the copy is refilled, the original still shows its last frame's alpha, 0.1 *
            // 3.
            expectTaken(g.commands(), 0.1 * 3, later, "the original beside its refilled copy");
            // A copy of a cleared drawing takes its emptied snapshots along;
            // each of the two then fills storage of its own.
            g.clear();
            // The copy is taken after clearing, so both drawings start with no commands and must
            // then fill separate storage.
            Graphics twin = g;
            shader->alpha->value = std::vector<double>(4, 0.2);
            fill(g, shader, 0.2);
            shader->alpha->value = std::vector<double>(4, 0.9);
            fill(twin, shader, 0.9);
            expectTaken(g.commands(), 0.2, later, "a cleared drawing refilled beside its copy");
            expectTaken(twin.commands(), 0.9, later, "the copy of a cleared drawing");
        }
    }
}
