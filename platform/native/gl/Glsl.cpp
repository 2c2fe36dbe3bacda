/*
 * Rewrites classic-dialect shader text by plain string scans, without parsing. Any #version line
 * is blanked first. For GLSL 3.30 core, keywords are then renamed by stage. For GLSL 1.20,
 * precision statements are removed and the precision qualifiers are defined away. A prelude with
 * #version and #line goes in front, so that compiler line numbers match the caller's source.
 */
#include "native/gl/Glsl.h"

#include <cctype>
#include <string_view>

namespace native::gl {

namespace {

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Replaces whole-word occurrences of `from` by `to`, leaving comments and
// everything else untouched.
std::string replaceWord(const std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size() + 64);
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t hit = s.find(from, i);
        if (hit == std::string::npos) {
            out.append(s, i, std::string::npos);
            break;
        }
        // A hit counts only when both sides are non-identifier characters, so "varying" inside
        // "varyingColor" is copied unchanged. Scanning resumes after the hit either way, so
        // replaced text is never scanned again.
        bool startOk = hit == 0 || !identChar(s[hit - 1]);
        std::size_t end = hit + from.size();
        bool endOk = end >= s.size() || !identChar(s[end]);
        out.append(s, i, hit - i);
        if (startOk && endOk) {
            out.append(to);
        } else {
            out.append(from);
        }
        i = end;
    }
    return out;
}

// Blanks a line that starts (after spaces) with `directive`, keeping the
// newline so line numbers stay the same.
std::string blankLines(const std::string& s, std::string_view directive, bool untilSemicolon) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t eol = s.find('\n', i);
        if (eol == std::string::npos) eol = s.size();
        std::string_view line(s.data() + i, eol - i);
        std::size_t p = 0;
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        // The directive must end the line or be followed by a non-identifier character. This keeps
        // a line such as "precisionX = 1;".
        bool match = line.substr(p, directive.size()) == directive &&
                     (p + directive.size() >= line.size() || !identChar(line[p + directive.size()]));
        // A matching line keeps only what follows its first semicolon. A match with no semicolon,
        // or any match when untilSemicolon is false, leaves the line empty.
        if (match && untilSemicolon) {
            // "precision mediump float;" — drop only the statement.
            std::size_t semi = line.find(';', p);
            if (semi != std::string_view::npos) {
                out.append(line.substr(semi + 1));
            }
        } else if (!match) {
            out.append(line);
        }
        // The newline is put back only where the source had one, so a last line without a newline
        // stays without one.
        if (eol < s.size()) out.push_back('\n');
        i = eol + 1;
    }
    return out;
}

}  // namespace

std::string prepareGlsl(const std::string& source, ShaderStage stage, GlslDialect dialect) {
    std::string body = blankLines(source, "#version", false);
    std::string prelude;
    if (dialect == GlslDialect::Core330) {
        prelude = "#version 330 core\n";
        if (stage == ShaderStage::Vertex) {
            body = replaceWord(body, "attribute", "in");
            body = replaceWord(body, "varying", "out");
        } else {
            body = replaceWord(body, "varying", "in");
            // Core 3.30 has no gl_FragColor, so the fragment shader writes a user output declared
            // in the prelude instead.
            body = replaceWord(body, "gl_FragColor", "stagekit_FragColor");
            prelude += "out vec4 stagekit_FragColor;\n";
        }
        body = replaceWord(body, "texture2D", "texture");
    } else {
        // GLSL 1.20 has no precision qualifiers. Defining lowp, mediump and highp as empty lets
        // declarations that use them compile, while whole precision statements are removed below.
        prelude = "#version 120\n#define lowp\n#define mediump\n#define highp\n";
        body = blankLines(body, "precision", true);
    }
    // GLSL 1.20 numbers the line after "#line n" as n + 1, 3.30 as n.
    prelude += dialect == GlslDialect::Core330 ? "#line 1\n" : "#line 0\n";
    return prelude + body;
}

}  // namespace native::gl
