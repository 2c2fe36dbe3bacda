#!/usr/bin/env python3
"""Names a C++ source file keeps to itself at file scope.

A unity build compiles several source files as one translation unit, so what
one file declares for itself at namespace scope (in an unnamed namespace, or
as `static`) is seen by the files after it in the same group. Two such names
that are the same either fail to compile (the same signature twice) or, worse,
compile: two overloads of one helper, and a call in one file may pick the
other file's. Macros defined in a source file leak the same way.

    file_locals.py FILE...          prints "<file>: <kind> <name>" for each
    file_locals.py --plan N IN OUT  groups the sources of each target (IN:
                                    "<target>\t<folder>\t<source>" lines) in groups of at
                                    most N that share no such name (OUT:
                                    "<target>\t<source>\t<group>" lines)
    file_locals.py --groups DIR     checks the unity files CMake wrote under DIR
                                    (every Unity/unity_*.cxx) and exits 1 when a
                                    file of a group names what a file before it
                                    keeps to itself

The reader is a small tokenizer, not a compiler: it follows braces, knows
namespaces, classes, functions and initialisers apart by what comes before the
brace, and reads the declared name of each declaration at namespace scope.
"""
import os
import re
import sys

TOKEN = re.compile(
    r"""(?P<ws>\s+)
      | (?P<comment>//[^\n]*|/\*.*?\*/)
      | (?P<raw>R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
      | (?P<string>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')
      | (?P<ident>[A-Za-z_]\w*)
      | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
      | (?P<punct>::|->|\.\.\.|[{}()\[\];,<>=:*&~!?+\-/%^|.#])
    """,
    re.S | re.X,
)

KEYWORDS_BEFORE_NAME = {"struct", "class", "union", "enum"}
NOT_NAMES = {
    "const", "constexpr", "consteval", "constinit", "inline", "static",
    "volatile", "mutable", "thread_local", "extern", "unsigned", "signed",
    "int", "long", "short", "char", "bool", "double", "float", "void", "auto",
    "typename", "template", "noexcept", "override", "final", "operator",
    "decltype", "sizeof", "alignas", "struct", "class", "union", "enum",
    "return", "std", "true", "false", "nullptr", "this", "new", "delete",
}


def strip_preprocessor(text):
    """Returns the text without preprocessor lines, and the macros it defines
    (less those it undefines again)."""
    defined, lines, out = [], text.split("\n"), []
    i = 0
    while i < len(lines):
        line = lines[i]
        logical = line
        while logical.endswith("\\") and i + 1 < len(lines):
            i += 1
            logical = logical[:-1] + lines[i]
        stripped = logical.strip()
        if stripped.startswith("#"):
            m = re.match(r"#\s*define\s+([A-Za-z_]\w*)", stripped)
            if m:
                defined.append(m.group(1))
            m = re.match(r"#\s*undef\s+([A-Za-z_]\w*)", stripped)
            if m and m.group(1) in defined:
                defined.remove(m.group(1))
            out.append("")
        else:
            out.append(logical)
        i += 1
    # An include guard is not a helper.
    defined = [d for d in defined if not d.endswith("_H") and not d.endswith("_H_")]
    return "\n".join(out), defined


def tokens(text):
    for m in TOKEN.finditer(text):
        kind = m.lastgroup
        if kind in ("ws", "comment"):
            continue
        if kind == "delim":
            kind = "raw"
        yield kind, m.group(0)


def skip_angles(toks, i):
    """toks[i] is '<' after 'template': returns the index after its '>'."""
    depth = 0
    while i < len(toks):
        t = toks[i][1]
        if t == "<":
            depth += 1
        elif t == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        elif t in ("(", "["):
            i = skip_group(toks, i)
            continue
        i += 1
    return i


def skip_group(toks, i):
    """toks[i] is an opening bracket: returns the index after its match."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    close = pairs[toks[i][1]]
    opener = toks[i][1]
    depth = 0
    while i < len(toks):
        t = toks[i][1]
        if t == opener:
            depth += 1
        elif t == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def declared_name(head):
    """The name a declaration at namespace scope declares, from its tokens up
    to its first '{', ';' or '=' (None for what declares no name of its own)."""
    toks = list(head)
    # Leading template headers.
    while toks and toks[0][1] == "template":
        if len(toks) > 1 and toks[1][1] == "<":
            toks = toks[skip_angles(toks, 1):]
        else:
            toks = toks[1:]
    if not toks:
        return None
    words = [t for k, t in toks if k == "ident"]
    first = toks[0][1]
    if first in ("using", "namespace", "static_assert", "friend", "extern"):
        if first == "using" and len(toks) > 2 and toks[1][0] == "ident" and toks[2][1] == "=":
            return toks[1][1]
        # A using-declaration (using a::b;) brings b in; a using-directive
        # (using namespace a;) names nothing of its own.
        if first == "using" and len(toks) > 1 and toks[1][1] != "namespace":
            idents = [t for k, t in toks if k == "ident"]
            if len(idents) > 1:
                return ("".join(t for _, t in toks[1:]), idents[-1])
        return None
    # A macro at file scope (TEST_F(...), INSTANTIATE_TEST_SUITE_P(...)).
    if toks[0][0] == "ident" and first.isupper() and len(toks) > 1 and toks[1][1] == "(":
        return None
    # struct / class / enum / union Name
    for j, (k, t) in enumerate(toks):
        if t in KEYWORDS_BEFORE_NAME:
            rest = toks[j + 1:]
            while rest and rest[0][1] in ("class", "struct"):  # enum class
                rest = rest[1:]
            # struct X var; declares var, struct X { declares X.
            if rest and rest[0][0] == "ident":
                after = rest[1:]
                if not after or after[0][1] in (":", "final"):
                    return rest[0][1]
                if after[0][1] in (";",):
                    return rest[0][1]
            break
    if "operator" in words:
        return None
    # A function: the last name before the first '(' at the top level.
    depth_angle = 0
    last = None
    for k, t in toks:
        if t == "<":
            depth_angle += 1
        elif t == ">":
            depth_angle = max(0, depth_angle - 1)
        elif depth_angle == 0 and t in ("(", "[", "{", "="):
            break
        elif depth_angle == 0 and k == "ident" and t not in NOT_NAMES:
            last = t
        elif depth_angle == 0 and t == ",":
            break
    return last


def read_tokens(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text, macros = strip_preprocessor(f.read())
    return list(tokens(text)), macros


def free_names(toks):
    """The names a file uses unqualified (not after '.', '->' or '::'): those a
    file-local name of an earlier file in its group could take over."""
    names, prev = set(), None
    for k, t in toks:
        if k == "ident" and prev not in (".", "->", "::"):
            names.add(t)
        prev = t
    return names


def file_locals(path, toks=None, macros=None):
    """[(kind, name)] of the names the file keeps to itself at namespace scope."""
    if toks is None:
        toks, macros = read_tokens(path)
    found = [("macro", m) for m in macros]
    # The stack of open braces: "ns", "anon", "extern", or "other".
    stack = []
    head = []
    i = 0
    while i < len(toks):
        k, t = toks[i]
        at_namespace_scope = all(s in ("ns", "anon", "extern") for s in stack)
        if not at_namespace_scope:
            i += 1
            continue
        if t == "{":
            words = [w for _, w in head]
            if words[:1] == ["namespace"] or (words and words[0] == "inline" and words[1:2] == ["namespace"]):
                stack.append("anon" if all(w in ("namespace", "inline") for w in words) else "ns")
                head = []
                i += 1
                continue
            if words[:1] == ["extern"] and len(words) == 2 and head[1][0] == "string":
                stack.append("extern")
                head = []
                i += 1
                continue
            record(found, head, stack, True)
            # Skip the body (function body, class body or a braced initialiser).
            j = skip_group(toks, i)
            # A class body or an initialiser goes on to ';'; a function ends here.
            words_set = set(words)
            is_record = bool(words_set & KEYWORDS_BEFORE_NAME) and "(" not in words
            is_init = "=" in words
            i = j
            if is_record or is_init:
                while i < len(toks) and toks[i][1] != ";":
                    if toks[i][1] in ("{", "(", "["):
                        i = skip_group(toks, i)
                        continue
                    i += 1
                i += 1
            head = []
            continue
        if t == "}":
            if stack:
                stack.pop()
            head = []
            i += 1
            continue
        if t == ";":
            record(found, head, stack, False)
            head = []
            i += 1
            continue
        if t in ("(", "["):
            j = skip_group(toks, i)
            head.extend(toks[i:j])
            i = j
            continue
        if t == "=":
            # An initialiser: keep the head, skip to the end of the statement.
            record(found, head, stack, False)
            while i < len(toks) and toks[i][1] != ";":
                if toks[i][1] in ("{", "(", "["):
                    i = skip_group(toks, i)
                    continue
                i += 1
            head = []
            i += 1
            continue
        head.append((k, t))
        i += 1
    seen, out = set(), []
    for kind, name in found:
        if (kind, name) not in seen:
            seen.add((kind, name))
            out.append((kind, name))
    return out


def record(found, head, stack, has_body):
    if not head:
        return
    words = [t for _, t in head]
    local = "anon" in stack
    if not local and "static" in words[:4]:
        local = True
    # A using-declaration at file scope leaks into the next files like a
    # file-local name does.
    if not local and words[0] == "using" and not any(s == "ns" for s in stack):
        local = True
    if not local:
        return
    name = declared_name(head)
    if isinstance(name, tuple):
        # A using-declaration: the same one twice is harmless, so it is kept
        # with what it brings in.
        found.append(("using " + name[0], name[1]))
    elif name:
        found.append(("anon" if "anon" in stack else "static", name))


UNITY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


# Headers whose macros have plain names (Xlib's None, Bool, Status, True...):
# they would break every file after the one that includes them, so such a
# file is compiled alone.
LEAKY_HEADER = re.compile(r'^\s*#\s*include\s*[<"]X11/', re.M)


class Scan:
    """What one source file keeps to itself and what it names unqualified."""

    cache = {}

    def __init__(self, path):
        self.alone = False
        if os.path.exists(path):
            toks, macros = read_tokens(path)
            self.locals = dict((name, kind) for kind, name in file_locals(path, toks, macros))
            self.uses = free_names(toks)
            with open(path, encoding="utf-8", errors="replace") as f:
                self.alone = bool(LEAKY_HEADER.search(f.read()))
        else:
            self.locals, self.uses = {}, set()

    @classmethod
    def of(cls, path):
        if path not in cls.cache:
            cls.cache[path] = cls(path)
        return cls.cache[path]


def clashes(earlier, later):
    """The file-local names of `earlier` that `later`, compiled after it in
    one unit, declares or names as well."""
    a, b = Scan.of(earlier), Scan.of(later)
    found = []
    for name, kind in a.locals.items():
        if kind.startswith("using "):
            # What a using-declaration brings in is named the same way by the
            # later file, unless that file declares the name otherwise.
            if name in b.locals and b.locals[name] != kind:
                found.append(name)
        elif name in b.uses or name in b.locals:
            found.append(name)
    return sorted(found)


def plan(batch, listing, out):
    """Groups each target's sources for a unity build: in the order given, each
    file joins the first group of its target that has room and where no file
    before it keeps a name to itself that the file names too, nor the file one
    that a member names; a file that includes a header of plain-named macros
    (X11) stays alone. Groups of one file are left out (the file is
    compiled alone). `listing` has "<target>\t<folder>\t<source>" lines (the
    folder that made the target); `out` gets "<target>\t<source>\t<group>"
    lines. A group is a property of the source in its target's folder, so a
    source that two targets of one folder share stays out of the groups."""
    targets, owners = {}, {}
    for line in open(listing, encoding="utf-8"):
        line = line.rstrip("\n")
        if line:
            target, folder, source = line.split("\t", 2)
            targets.setdefault(target, []).append(source)
            owners.setdefault((folder, source), set()).add(target)
    shared = {source for (_, source), ts in owners.items() if len(ts) > 1}
    for target in targets:
        targets[target] = [s for s in targets[target] if s not in shared]
    with open(out, "w", encoding="utf-8") as f:
        for target, sources in targets.items():
            groups = []
            for src in sources:
                if Scan.of(src).alone:
                    continue
                for g in groups:
                    if len(g) < batch and not any(clashes(m, src) or clashes(src, m) for m in g):
                        g.append(src)
                        break
                else:
                    groups.append([src])
            n = 0
            for g in groups:
                if len(g) < 2:
                    continue
                for src in g:
                    f.write(f"{target}\t{src}\tunity_{n}\n")
                n += 1
    return 0


def unity_groups(build_dir):
    """{unity file: [source files]} for every unity file CMake wrote."""
    groups = {}
    for root, dirs, files in os.walk(build_dir):
        if os.path.basename(root) != "Unity":
            continue
        for name in sorted(files):
            if re.match(r"unity_.*\.(cxx|c)$", name):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    groups[path] = UNITY_INCLUDE.findall(f.read())
    return groups


def check_groups(build_dir):
    groups = unity_groups(build_dir)
    found = 0
    for unity, sources in sorted(groups.items()):
        for i, later in enumerate(sources):
            if Scan.of(later).alone:
                found += 1
                others = ", ".join(rel(s) for s in sources if s != later)
                print(
                    f"check-unity: {rel(later)} includes a header of plain-named macros (X11) "
                    f"and is in one unit with {others} ({rel(unity)}): configure again (make configure)"
                )
            for earlier in sources[:i]:
                for name in clashes(earlier, later):
                    found += 1
                    print(
                        f"check-unity: {rel(earlier)} keeps '{name}' to itself "
                        f"({Scan.of(earlier).locals[name]}) and {rel(later)}, compiled after it "
                        f"in one unit ({rel(unity)}), names '{name}' too: configure again "
                        f"(make configure) to regroup, or rename one"
                    )
    if found:
        return 1
    files = sum(len(s) for s in groups.values())
    print(f"check-unity: {files} files in {len(groups)} unity groups, no file-local name seen by another file of its group")
    return 0


def rel(path):
    try:
        return os.path.relpath(path)
    except ValueError:
        return path


def main(argv):
    if len(argv) >= 2 and argv[0] == "--groups":
        return check_groups(argv[1])
    if len(argv) == 4 and argv[0] == "--plan":
        return plan(int(argv[1]), argv[2], argv[3])
    for path in argv:
        for kind, name in file_locals(path):
            print(f"{path}: {kind} {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
