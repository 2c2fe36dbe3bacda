#pragma once
// One linked GL program and what it declares: every active attribute and
// uniform by name, with its location and type, read back after linking.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "native/gl/Glsl.h"

namespace native::gl {

class Program {
public:
    struct Attribute {
        std::string name;
        int location = -1;
        int components = 1;  // 1..4 floats
    };
    struct Uniform {
        std::string name;
        int location = -1;
        unsigned type = 0;  // the GL type enum (float, vec2, bool, mat4, sampler2D, ...)
        int size = 1;       // array length
        int unit = -1;      // texture unit, for samplers
    };

    // Compiles and links; throws runtime::Exception with the compiler's log.
    static std::shared_ptr<Program> build(const std::string& vertex, const std::string& fragment,
                                          GlslDialect dialect);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    unsigned id() const { return id_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }
    const std::vector<Uniform>& uniforms() const { return uniforms_; }
    const Attribute* attribute(std::string_view name) const;
    const Uniform* uniform(std::string_view name) const;
    // The sampler that drawQuads and drawTriangles take texture sizes from:
    // the one named "bitmap", else the first declared.
    const Uniform* mainSampler() const { return mainSampler_; }

    // Locations of the inputs the renderer feeds itself (-1 when absent).
    struct Builtins {
        int position = -1, textureCoord = -1, alpha = -1, colorMultiplier = -1, colorOffset = -1;
        int matrix = -1, hasColorTransform = -1, textureSize = -1, objectAlpha = -1;
    };
    const Builtins& builtins() const { return builtins_; }

private:
    Program() = default;
    // The steps of build() after linking, in order.
    void readAttributes();
    void readUniforms();
    void findBuiltins();
    unsigned id_ = 0;
    std::vector<Attribute> attributes_;
    std::vector<Uniform> uniforms_;
    const Uniform* mainSampler_ = nullptr;
    Builtins builtins_;
};

}  // namespace native::gl
