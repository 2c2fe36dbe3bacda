#pragma once
// A GPU program given as GLSL vertex and fragment sources. No GL is needed to
// make one: the sources' declarations are read (not compiled) and one
// ShaderParameter is made per attribute and uniform and one ShaderInput per
// sampler, stored under its name. The declarations of a pair of sources are
// read once per process and shared by every shader with that pair (making a
// shader with known sources reads nothing); each shader still has its own
// parameter and input objects, which hold its values. The GPU renderer
// compiles the sources lazily, once per distinct pair, and binds the values
// when it draws.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Object.h"
#include "stagekit/display/ShaderInput.h"
#include "stagekit/display/ShaderParameter.h"
#include "stagekit/display/ShaderSource.h"

namespace stagekit::display {

// How the software renderer draws the quads and triangles of a shader fill
// (it runs no GLSL, so the shader says what its program does).
enum class ShaderCpuDrawing {
    // The input "bitmap" under the object's alpha and colour transform, as
    // the default graphics shader draws it.
    STANDARD,
    // The look travels with each batch, as the engine's quad shader reads
    // it: per-vertex attributes "alpha" (float) and, while the uniform
    // "hasColorTransform" is true, "colorMultiplier" and "colorOffset" (vec4,
    // offsets in -255..255); the object's own colour transform is not used.
    // While the uniform "hasTransform" is false, texels are drawn as they are.
    BATCH_ATTRIBUTES,
};

class Shader : public runtime::Object, public std::enable_shared_from_this<Shader> {
public:
    Shader() = default;
    ~Shader() override = default;

    // Two-phase construction, for subclasses that set sources first.
    virtual void construct() {}
    static std::shared_ptr<Shader> create(const std::string& vertexSource, const std::string& fragmentSource);

    // Assigned whole (ShaderSource.h): each assignment is told by its stamp.
    ShaderSource glVertexSource;
    ShaderSource glFragmentSource;
    // Set by generated shaders before initGL.
    bool isGenerated = false;
    ShaderCpuDrawing cpuDrawing = ShaderCpuDrawing::STANDARD;

    // Reads the declarations of both sources and makes the parameter and
    // input objects (once; later calls do nothing until the sources change).
    virtual void initGL();
    bool isInitialised() const { return initialised_; }

    // By name; null when the sources declare no such parameter (or one of
    // another value type).
    std::shared_ptr<ShaderParameterBase> parameter(const std::string& name) const;
    template <class T>
    std::shared_ptr<ShaderParameter<T>> parameterAs(const std::string& name) const {
        return std::dynamic_pointer_cast<ShaderParameter<T>>(parameter(name));
    }
    std::shared_ptr<ShaderInput> input(const std::string& name) const;
    const std::vector<std::shared_ptr<ShaderParameterBase>>& parameters() const { return parameters_; }
    const std::vector<std::shared_ptr<ShaderInput>>& inputs() const { return inputs_; }

    // The same for every shader with identical sources (a program cache key).
    const std::string& programKey() const;

    // What a pair of sources declares, read once and shared (opaque outside
    // Shader.cpp); shaders with identical sources hold the same table.
    struct Declarations;
    const Declarations* declarations() const { return declarations_.get(); }
    // The same table, kept alive by the caller, and the names of parameter
    // and input i as they stand in it (valid while the table lives).
    std::shared_ptr<const void> sharedDeclarations() const { return declarations_; }
    std::string_view declaredParameterName(std::size_t i) const;
    std::string_view declaredInputName(std::size_t i) const;

protected:
    // Called at the end of initGL, for subclasses binding their fields.
    virtual void bindFields() {}

private:
    bool initialised_ = false;
    std::shared_ptr<const Declarations> declarations_;
    std::vector<std::shared_ptr<ShaderParameterBase>> parameters_;
    std::vector<std::shared_ptr<ShaderInput>> inputs_;
};

}  // namespace stagekit::display
