#include "stagekit/display/Shader.h"

#include <cctype>
#include <sstream>

namespace stagekit::display {

namespace {

// Removes // and /* */ comments.
std::string stripComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            out += '\n';
        } else if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/')) ++i;
            ++i;
            out += ' ';
        } else {
            out += src[i];
        }
    }
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : s) {
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '[' || ch == ']') {
            cur += ch;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool typeOf(const std::string& glsl, ShaderParameterType& t, int& kind /*0 double,1 bool,2 int,3 sampler*/) {
    static const struct {
        const char* name;
        ShaderParameterType type;
        int kind;
    } table[] = {
        {"float", ShaderParameterType::FLOAT, 0},    {"vec2", ShaderParameterType::FLOAT2, 0},
        {"vec3", ShaderParameterType::FLOAT3, 0},    {"vec4", ShaderParameterType::FLOAT4, 0},
        {"mat2", ShaderParameterType::MATRIX2X2, 0}, {"mat3", ShaderParameterType::MATRIX3X3, 0},
        {"mat4", ShaderParameterType::MATRIX4X4, 0}, {"bool", ShaderParameterType::BOOL, 1},
        {"bvec2", ShaderParameterType::BOOL2, 1},    {"bvec3", ShaderParameterType::BOOL3, 1},
        {"bvec4", ShaderParameterType::BOOL4, 1},    {"int", ShaderParameterType::INT, 2},
        {"ivec2", ShaderParameterType::INT2, 2},     {"ivec3", ShaderParameterType::INT3, 2},
        {"ivec4", ShaderParameterType::INT4, 2},
    };
    for (auto& e : table)
        if (glsl == e.name) {
            t = e.type;
            kind = e.kind;
            return true;
        }
    if (glsl == "sampler2D" || glsl == "samplerCube" || glsl == "sampler2DRect") {
        kind = 3;
        return true;
    }
    return false;
}

bool isQualifierNoise(const std::string& w) {
    return w == "lowp" || w == "mediump" || w == "highp" || w == "flat" || w == "smooth" || w == "centroid" ||
           w == "const";
}

}  // namespace

std::shared_ptr<Shader> Shader::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto s = std::make_shared<Shader>();
    s->glVertexSource = vertexSource;
    s->glFragmentSource = fragmentSource;
    s->construct();
    s->initGL();
    return s;
}

void Shader::initGL() {
    if (initialised_ && parsedVertex_ == glVertexSource && parsedFragment_ == glFragmentSource) return;
    initialised_ = true;
    parsedVertex_ = glVertexSource;
    parsedFragment_ = glFragmentSource;
    programKey_ = glVertexSource + '\x1f' + glFragmentSource;
    parameters_.clear();
    inputs_.clear();
    byName_.clear();
    inputsByName_.clear();

    int index = 0, inputIndex = 0;
    auto scan = [&](const std::string& src, bool vertex) {
        std::string clean = stripComments(src);
        std::stringstream ss(clean);
        std::string stmt;
        while (std::getline(ss, stmt, ';')) {
            // Statements of the form: [layout(...)] qualifier [precision] type name[, name...]
            // Anything in braces (function bodies) is not a declaration.
            auto brace = stmt.find_last_of("{}");
            if (brace != std::string::npos) stmt = stmt.substr(brace + 1);
            auto paren = stmt.find(')');
            if (stmt.find("layout") != std::string::npos && paren != std::string::npos)
                stmt = stmt.substr(paren + 1);
            auto w = words(stmt);
            size_t i = 0;
            while (i < w.size() && isQualifierNoise(w[i])) ++i;
            if (i >= w.size()) continue;
            const std::string& q = w[i];
            bool attribute = q == "attribute" || (vertex && q == "in");
            bool uniform = q == "uniform";
            if (!attribute && !uniform) continue;
            ++i;
            while (i < w.size() && isQualifierNoise(w[i])) ++i;
            if (i + 1 >= w.size()) continue;
            ShaderParameterType type{};
            int kind = 0;
            if (!typeOf(w[i], type, kind)) continue;
            for (size_t n = i + 1; n < w.size(); ++n) {
                std::string name = w[n];
                if (auto b = name.find('['); b != std::string::npos) name = name.substr(0, b);
                if (name.empty()) continue;
                if (kind == 3) {
                    if (inputsByName_.count(name)) continue;
                    auto in = std::make_shared<ShaderInput>(name, inputIndex++);
                    inputs_.push_back(in);
                    inputsByName_[name] = in;
                    continue;
                }
                // A uniform declared in both programs is one parameter.
                if (byName_.count(name)) continue;
                std::shared_ptr<ShaderParameterBase> p;
                if (kind == 0)
                    p = std::make_shared<ShaderParameter<double>>(name, type, attribute, index);
                else if (kind == 1)
                    p = std::make_shared<ShaderParameter<bool>>(name, type, attribute, index);
                else
                    p = std::make_shared<ShaderParameter<int>>(name, type, attribute, index);
                ++index;
                parameters_.push_back(p);
                byName_[name] = p;
            }
        }
    };
    scan(glVertexSource, true);
    scan(glFragmentSource, false);
    bindFields();
}

std::shared_ptr<ShaderParameterBase> Shader::parameter(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::shared_ptr<ShaderInput> Shader::input(const std::string& name) const {
    auto it = inputsByName_.find(name);
    return it == inputsByName_.end() ? nullptr : it->second;
}

}  // namespace stagekit::display
