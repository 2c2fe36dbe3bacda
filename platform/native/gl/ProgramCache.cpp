/*
 * Looks up a program by its exact pair of sources: first in the entry used last, then by a linear
 * scan. A miss builds a new entry. A build failure is stored in the entry as error text, printed
 * once, and returned as null on every later request for the same pair.
 */
#include "native/gl/ProgramCache.h"

#include <cstdio>

#include "runtime/Exception.h"
#include "runtime/Shown.h"

namespace native::gl {

Program* ProgramCache::get(const std::string& vertex, const std::string& fragment) {
    Entry* hit = nullptr;
    if (last_ && last_->vertex == vertex && last_->fragment == fragment) {
        hit = last_;
    } else {
        for (auto& e : entries_) {
            // Sizes are compared before contents, so most non-matching entries are rejected
            // without comparing whole strings.
            if (e->vertex.size() == vertex.size() && e->fragment.size() == fragment.size() &&
                e->vertex == vertex && e->fragment == fragment) {
                hit = e.get();
                break;
            }
        }
    }
    if (!hit) {
        auto e = std::make_unique<Entry>();
        e->vertex = vertex;
        e->fragment = fragment;
        try {
            e->program = Program::build(vertex, fragment, dialect_);
        } catch (const runtime::Exception& ex) {
            e->error = ex.text();
            // The driver's log, a line of ours for each of its lines.
            std::fprintf(stderr, "%s\n", runtime::shownLines("gl: " + e->error, "gl: ").c_str());
        }
        hit = e.get();
        entries_.push_back(std::move(e));
    }
    last_ = hit;
    // lastError_ changes only when the program returned is null; a successful lookup leaves the
    // previous error in place.
    if (!hit->program) lastError_ = hit->error;
    return hit->program.get();
}

}  // namespace native::gl
