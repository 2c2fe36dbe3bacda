/*
 * Builds a Program in one fixed order. Both sources go through prepareGlsl and are compiled, then
 * linked with stagekit_Position bound to location 0. The active attributes and uniforms are then
 * read back, samplers get texture units, and the renderer's built-in inputs are looked up by name.
 * On failure a runtime::Exception carries the GL log, and shader and program objects made along
 * the way are deleted before the throw. The main sampler and Builtins are lookups into the
 * read-back lists, so findBuiltins must run after readAttributes and readUniforms.
 */
#include "native/gl/Program.h"

#include <epoxy/gl.h>

#include "runtime/Exception.h"

namespace native::gl {

namespace {

std::string shaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The GL's length includes the terminating null. The trailing nulls and newlines are stripped
    // so the log ends cleanly inside the exception message.
    std::string log(len > 0 ? len : 0, '\0');
    if (len > 0) glGetShaderInfoLog(shader, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

std::string programLog(GLuint program) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string log(len > 0 ? len : 0, '\0');
    if (len > 0) glGetProgramInfoLog(program, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint compile(GLenum kind, const std::string& source, GlslDialect dialect) {
    std::string text =
        prepareGlsl(source, kind == GL_VERTEX_SHADER ? ShaderStage::Vertex : ShaderStage::Fragment, dialect);
    GLuint shader = glCreateShader(kind);
    const char* p = text.c_str();
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw runtime::Exception(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

int componentsOf(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
            return 4;
        default:
            // Scalars and every other type, matrices and samplers included, count as one
            // component.
            return 1;
    }
}

// Array uniforms are reported as "name[0]"; the parameter is "name".
std::string baseName(const char* raw) {
    std::string n(raw);
    auto br = n.find('[');
    // Everything from the first '[' is dropped: "lights[0]" gives "lights".
    if (br != std::string::npos) n.resize(br);
    return n;
}

// Compiles both stages and links them; the shaders are deleted either way.
// Throws with the compiler's or the linker's log.
GLuint compileAndLink(const std::string& vertex, const std::string& fragment, GlslDialect dialect) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, dialect);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment, dialect);
    } catch (...) {
        // Deleted here so a failing fragment stage leaves no vertex shader object behind. The
        // exception is rethrown unchanged.
        glDeleteShader(vs);
        throw;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Location 0 must be an array attribute on compatibility contexts; the
    // position always is one.
    glBindAttribLocation(id, 0, "stagekit_Position");
    glLinkProgram(id);
    // Detaching and deleting before the status check means the shaders are freed whether or not
    // the link succeeds; the linked program does not need them.
    glDetachShader(id, vs);
    glDetachShader(id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = programLog(id);
        glDeleteProgram(id);
        throw runtime::Exception("shader program does not link: " + log);
    }
    return id;
}

}  // namespace

std::shared_ptr<Program> Program::build(const std::string& vertex, const std::string& fragment,
                                        GlslDialect dialect) {
    const GLuint id = compileAndLink(vertex, fragment, dialect);
    // Built with new because the constructor is private, which make_shared could not call.
    std::shared_ptr<Program> p(new Program());
    p->id_ = id;
    p->readAttributes();
    p->readUniforms();
    p->findBuiltins();
    return p;
}

// The active attributes, without the GL's own (gl_...).
void Program::readAttributes() {
    char name[256];
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(id_, i, sizeof name, &len, &size, &type, name);
        Attribute a;
        a.name = baseName(name);
        // Prefix test: rfind at position 0 matches only names that start with "gl_", such as
        // gl_Vertex.
        if (a.name.rfind("gl_", 0) == 0) continue;
        a.location = glGetAttribLocation(id_, name);
        a.components = componentsOf(type);
        attributes_.push_back(std::move(a));
    }
}

// The active uniforms, without the GL's own; every sampler gets the next
// texture unit, in the order the GL lists them.
void Program::readUniforms() {
    char name[256];
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    // The program must be in use for glUniform1i to set sampler units below. It is unbound again
    // at the end.
    glUseProgram(id_);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, i, sizeof name, &len, &size, &type, name);
        Uniform u;
        u.name = baseName(name);
        if (u.name.rfind("gl_", 0) == 0) continue;
        // The base name is used for the lookup; for an array, the GL resolves it to element 0.
        u.location = glGetUniformLocation(id_, u.name.c_str());
        u.type = type;
        u.size = size;
        if (type == GL_SAMPLER_2D) {
            // Units go 0, 1, 2 in the GL's listing order. If samplers bitmap and mask are listed
            // in that order, bitmap gets unit 0 and mask gets unit 1.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        uniforms_.push_back(std::move(u));
    }
    glUseProgram(0);
}

// The main sampler ("bitmap", else the first sampler) and the locations of
// the inputs the renderer fills itself (-1 where the program has none).
void Program::findBuiltins() {
    for (const Uniform& u : uniforms_) {
        if (u.unit < 0) continue;
        // The first sampler is held until one named bitmap appears, which replaces it and ends the
        // search. mainSampler_ points into uniforms_, so it relies on uniforms_ not growing after
        // readUniforms.
        if (u.name == "bitmap" || !mainSampler_) mainSampler_ = &u;
        if (u.name == "bitmap") break;
    }
    auto attr = [&](const char* n) {
        auto* a = attribute(n);
        return a ? a->location : -1;
    };
    auto unif = [&](const char* n) {
        auto* u = uniform(n);
        return u ? u->location : -1;
    };
    // Each lookup gives -1 when the program does not declare or does not use that name, because
    // inactive inputs are missing from the lists.
    builtins_.position = attr("stagekit_Position");
    builtins_.textureCoord = attr("stagekit_TextureCoord");
    builtins_.alpha = attr("stagekit_Alpha");
    builtins_.colorMultiplier = attr("stagekit_ColorMultiplier");
    builtins_.colorOffset = attr("stagekit_ColorOffset");
    builtins_.matrix = unif("stagekit_Matrix");
    builtins_.hasColorTransform = unif("stagekit_HasColorTransform");
    builtins_.textureSize = unif("stagekit_TextureSize");
    builtins_.objectAlpha = unif("stagekit_ObjectAlpha");
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

const Program::Attribute* Program::attribute(std::string_view name) const {
    // Linear search by exact base name; the first match wins.
    for (const auto& a : attributes_)
        if (a.name == name) return &a;
    return nullptr;
}

const Program::Uniform* Program::uniform(std::string_view name) const {
    for (const auto& u : uniforms_)
        if (u.name == name) return &u;
    return nullptr;
}

}  // namespace native::gl
