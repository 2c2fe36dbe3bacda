#include "native/gl/Program.h"

#include <epoxy/gl.h>

#include "runtime/Exception.h"

namespace native::gl {

namespace {

std::string shaderLog(GLuint shader) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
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
            return 1;
    }
}

// Array uniforms are reported as "name[0]"; the parameter is "name".
std::string baseName(const char* raw) {
    std::string n(raw);
    auto br = n.find('[');
    if (br != std::string::npos) n.resize(br);
    return n;
}

}  // namespace

std::shared_ptr<Program> Program::build(const std::string& vertex, const std::string& fragment,
                                        GlslDialect dialect) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, dialect);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment, dialect);
    } catch (...) {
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

    std::shared_ptr<Program> p(new Program());
    p->id_ = id;
    char name[256];
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(id, i, sizeof name, &len, &size, &type, name);
        Attribute a;
        a.name = baseName(name);
        if (a.name.rfind("gl_", 0) == 0) continue;
        a.location = glGetAttribLocation(id, name);
        a.components = componentsOf(type);
        p->attributes_.push_back(std::move(a));
    }
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    glUseProgram(id);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, i, sizeof name, &len, &size, &type, name);
        Uniform u;
        u.name = baseName(name);
        if (u.name.rfind("gl_", 0) == 0) continue;
        u.location = glGetUniformLocation(id, u.name.c_str());
        u.type = type;
        u.size = size;
        if (type == GL_SAMPLER_2D) {
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        p->uniforms_.push_back(std::move(u));
    }
    glUseProgram(0);

    for (const Uniform& u : p->uniforms_) {
        if (u.unit < 0) continue;
        if (u.name == "bitmap" || !p->mainSampler_) p->mainSampler_ = &u;
        if (u.name == "bitmap") break;
    }
    auto attr = [&](const char* n) {
        auto* a = p->attribute(n);
        return a ? a->location : -1;
    };
    auto unif = [&](const char* n) {
        auto* u = p->uniform(n);
        return u ? u->location : -1;
    };
    p->builtins_.position = attr("stagekit_Position");
    p->builtins_.textureCoord = attr("stagekit_TextureCoord");
    p->builtins_.alpha = attr("stagekit_Alpha");
    p->builtins_.colorMultiplier = attr("stagekit_ColorMultiplier");
    p->builtins_.colorOffset = attr("stagekit_ColorOffset");
    p->builtins_.matrix = unif("stagekit_Matrix");
    p->builtins_.hasColorTransform = unif("stagekit_HasColorTransform");
    p->builtins_.textureSize = unif("stagekit_TextureSize");
    p->builtins_.objectAlpha = unif("stagekit_ObjectAlpha");
    return p;
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

const Program::Attribute* Program::attribute(std::string_view name) const {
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
