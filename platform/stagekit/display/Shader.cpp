/*
 * Reads the uniform, attribute and sampler declarations of a shader's vertex and fragment sources
 * and turns them into the shader's parameter and input objects. parse splits each comment-free
 * source into statements and records, in declaration order, the names whose qualifier is
 * attribute, uniform or, in the vertex source, in. declarationsOf caches that result per source
 * pair under a mutex. initGL builds parameters_ and inputs_ from it, with entry i matching
 * declaration i, then calls bindFields; the name lookups go through the shared index maps.
 */
#include "stagekit/display/Shader.h"

#include <cctype>
#include <functional>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace stagekit::display {

namespace {

// Removes // and /* */ comments.
std::string stripComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            // The loop stops on the newline and the for's ++i steps past it, so the line break is
            // written once in its place.
            out += '\n';
        } else if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/')) ++i;
            // i now sits on the closing '/', which the for's ++i skips; the space keeps the words
            // on either side apart.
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
        // Brackets count as word characters so "b[3]" stays one word, cut back to "b" in parse;
        // commas, spaces and parentheses separate words.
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
    // kind 0 for float, vector and matrix types, 1 for bool types, 2 for int types; samplers set
    // kind 3 and leave t unchanged. Any other type returns false and its declaration is skipped.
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

// What one pair of sources declares, in declaration order.
struct Shader::Declarations {
    struct Param {
        std::string name;
        ShaderParameterType type;
        bool attribute;
        int kind;  // 0 double, 1 bool, 2 int
    };
    std::string vertex, fragment;
    // The program cache key: both sources with a separator.
    std::string key;
    std::vector<Param> params;
    std::vector<std::string> inputs;
    std::unordered_map<std::string, int> paramIndex, inputIndex;
};

namespace {

std::shared_ptr<Shader::Declarations> parse(const std::string& vertex, const std::string& fragment) {
    auto d = std::make_shared<Shader::Declarations>();
    d->vertex = vertex;
    d->fragment = fragment;
    d->key = vertex + '\x1f' + fragment;
    auto scan = [&](const std::string& src, bool isVertex) {
        std::string clean = stripComments(src);
        std::stringstream ss(clean);
        std::string stmt;
        // Splitting on ';' lets a statement start inside a function body: "} uniform float a"
        // keeps only " uniform float a" after the last brace.
        while (std::getline(ss, stmt, ';')) {
            // Statements of the form: [layout(...)] qualifier [precision] type name[, name...]
            // Anything in braces (function bodies) is not a declaration.
            auto brace = stmt.find_last_of("{}");
            if (brace != std::string::npos) stmt = stmt.substr(brace + 1);
            auto paren = stmt.find(')');
            // Drops a layout(...) prefix up to its first ')'.
            if (stmt.find("layout") != std::string::npos && paren != std::string::npos)
                stmt = stmt.substr(paren + 1);
            auto w = words(stmt);
            size_t i = 0;
            while (i < w.size() && isQualifierNoise(w[i])) ++i;
            if (i >= w.size()) continue;
            const std::string& q = w[i];
            // In the fragment source "in" declares a varying and is skipped, as are out and
            // varying in both sources.
            bool attribute = q == "attribute" || (isVertex && q == "in");
            bool uniform = q == "uniform";
            if (!attribute && !uniform) continue;
            ++i;
            while (i < w.size() && isQualifierNoise(w[i])) ++i;
            // A declaration needs a type word and at least one name after it.
            if (i + 1 >= w.size()) continue;
            ShaderParameterType type{};
            int kind = 0;
            if (!typeOf(w[i], type, kind)) continue;
            // Every remaining word is a name: "uniform vec2 a, b[3]" declares a and b.
            for (size_t n = i + 1; n < w.size(); ++n) {
                std::string name = w[n];
                if (auto b = name.find('['); b != std::string::npos) name = name.substr(0, b);
                if (name.empty()) continue;
                if (kind == 3) {
                    // The first declaration wins; the vertex source is scanned first, so a name
                    // declared in both takes its type and attribute flag from the vertex source.
                    if (d->inputIndex.count(name)) continue;
                    d->inputIndex.emplace(name, static_cast<int>(d->inputs.size()));
                    d->inputs.push_back(name);
                    continue;
                }
                // A uniform declared in both programs is one parameter.
                if (d->paramIndex.count(name)) continue;
                d->paramIndex.emplace(name, static_cast<int>(d->params.size()));
                d->params.push_back({name, type, attribute, kind});
            }
        }
    };
    scan(vertex, true);
    scan(fragment, false);
    return d;
}

// The declarations of a pair, read on first use. Pairs are few in a
// program; should a program make many, the table starts over (shaders keep
// what they hold).
std::shared_ptr<const Shader::Declarations> declarationsOf(const std::string& vertex,
                                                           const std::string& fragment) {
    static std::mutex lock;
    static auto* table =
        new std::unordered_multimap<std::size_t, std::shared_ptr<const Shader::Declarations>>();
    // Collisions of this combined hash are settled by comparing both sources in the loop below.
    const std::size_t h = std::hash<std::string>{}(vertex)*31 + std::hash<std::string>{}(fragment);
    std::lock_guard<std::mutex> guard(lock);
    auto [from, to] = table->equal_range(h);
    for (auto it = from; it != to; ++it)
        if (it->second->vertex == vertex && it->second->fragment == fragment) return it->second;
    // Clearing drops only the table's references; shaders still hold the declarations they took.
    if (table->size() >= 256) table->clear();
    std::shared_ptr<const Shader::Declarations> d = parse(vertex, fragment);
    table->emplace(h, d);
    return d;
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
    // A second call with unchanged sources returns at once, so calling it again after construct()
    // only costs the comparison.
    if (initialised_ && declarations_ && declarations_->vertex == glVertexSource.str() &&
        declarations_->fragment == glFragmentSource.str())
        return;
    initialised_ = true;
    declarations_ = declarationsOf(glVertexSource, glFragmentSource);
    const Declarations& d = *declarations_;
    // New parameter and input objects replace the old ones, so values set on them are not carried
    // over; bindFields then points the named fields at the new objects.
    parameters_.clear();
    inputs_.clear();
    parameters_.reserve(d.params.size());
    inputs_.reserve(d.inputs.size());
    for (std::size_t i = 0; i < d.params.size(); ++i) {
        const auto& p = d.params[i];
        const int index = static_cast<int>(i);
        // Samplers never reach params, so the last branch only ever takes kind 2 (int types).
        if (p.kind == 0)
            parameters_.push_back(
                std::make_shared<ShaderParameter<double>>(p.name, p.type, p.attribute, index));
        else if (p.kind == 1)
            parameters_.push_back(
                std::make_shared<ShaderParameter<bool>>(p.name, p.type, p.attribute, index));
        else
            parameters_.push_back(std::make_shared<ShaderParameter<int>>(p.name, p.type, p.attribute, index));
    }
    for (std::size_t i = 0; i < d.inputs.size(); ++i)
        inputs_.push_back(std::make_shared<ShaderInput>(d.inputs[i], static_cast<int>(i)));
    bindFields();
}

std::string_view Shader::declaredParameterName(std::size_t i) const {
    // An empty view before initGL or for an index past the declarations.
    return declarations_ && i < declarations_->params.size() ? std::string_view(declarations_->params[i].name)
                                                             : std::string_view();
}

std::string_view Shader::declaredInputName(std::size_t i) const {
    return declarations_ && i < declarations_->inputs.size() ? std::string_view(declarations_->inputs[i])
                                                             : std::string_view();
}

const std::string& Shader::programKey() const {
    static const std::string none;
    // Empty key until initGL has read declarations.
    return declarations_ ? declarations_->key : none;
}

std::shared_ptr<ShaderParameterBase> Shader::parameter(const std::string& name) const {
    // Null before initGL and for names the sources do not declare as uniform or attribute.
    if (!declarations_) return nullptr;
    auto it = declarations_->paramIndex.find(name);
    return it == declarations_->paramIndex.end() ? nullptr
                                                 : parameters_[static_cast<std::size_t>(it->second)];
}

std::shared_ptr<ShaderInput> Shader::input(const std::string& name) const {
    if (!declarations_) return nullptr;
    auto it = declarations_->inputIndex.find(name);
    return it == declarations_->inputIndex.end() ? nullptr : inputs_[static_cast<std::size_t>(it->second)];
}

}  // namespace stagekit::display
