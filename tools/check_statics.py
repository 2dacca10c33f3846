#!/usr/bin/env python3
"""Checks that the game keeps no hidden state: no mutable variable that a
test cannot see and reset, that is a `static` one at file scope, one in an
anonymous namespace, or a `static` one inside a function. Each subsystem's
state is a struct declared in its header instead. The exceptions are
atomics (shared with a signal handler or another thread, and commented
where they are declared) and constants.

Run with a source tree's root (the default: this checkout). Prints each as
"file:line: hidden state: declaration" and exits 1 when there is one.
"""
import glob
import os
import re
import sys

FOLDERS = ["core", "platform", "render", "world", "game", "saves", "screens", "program"]
CONSTANT = re.compile(r"^(static\s+)?(inline\s+)?(const|constexpr)\b|^static\s+(inline\s+)?(const|constexpr)\b")
# State another thread shares, which cannot be a plain struct a test resets:
# the background thread's own (its lock, its thread, its atomics) and the
# table of calls the library keeps a pointer to and calls from that thread.
SHARED = {("platform/background_calls.cpp", "Background"), ("platform/background_calls.cpp", "Manager")}
NOT_A_VARIABLE = re.compile(r"^(extern|using|typedef|struct|class|enum|union|namespace|return|template|friend)\b")


def strip(source):
    """The code without comments and with every string and character emptied,
    line breaks kept so that line numbers still hold."""
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * source.count("\n", i, end))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declaration(statement):
    """Whether a statement at some scope declares a mutable variable."""
    s = " ".join(statement.split())
    if not s or CONSTANT.match(s) or NOT_A_VARIABLE.match(s) or "std::atomic" in s:
        return False
    head = s.split("=")[0]
    if re.search(r"\(\s*\*\s*\w+\s*\)\s*\(", head):
        return not re.search(r"\*\s*const\s+\w+\s*\)", head)  # a pointer to a function: a variable
    if "(" in head and not re.search(r"\w\s*\[", head.split("(")[0]):
        return False  # a function's declaration, or a call
    return re.match(r"^(static\s+)?[\w:<>,\s\*&{}]+[\s\*&}]\w+(\[[^\]]*\])*\s*(=.*|\{.*\})?;$", s) is not None


def hidden_state(path):
    found = []
    code = strip(open(path, encoding="utf-8").read())
    scopes = []  # for each open brace: "anon", "ns", "type" or "code"
    statement, start_line, line = "", 1, 1
    for c in code:
        if c == "\n":
            line += 1
        if c == "{":
            head = statement.strip()
            if re.search(r"\bnamespace\s*$", head):
                scopes.append("anon")
            elif re.search(r"\bnamespace\s+\w+\s*$", head):
                scopes.append("ns")
            elif re.search(r"\b(struct|class|union|enum)\b[^;()]*$", head):
                scopes.append(("type", statement))  # a type's body: what follows it may declare a variable
                statement = ""
                continue
            elif re.search(r"=\s*$", head):
                scopes.append(("type", None))  # an initialiser
                statement += c
                continue
            else:
                scopes.append("code")
            statement, start_line = "", line
            continue
        if c == "}":
            kind = scopes.pop() if scopes else "code"
            if isinstance(kind, tuple):
                statement = statement + c if kind[1] is None else kind[1] + "{}"
            else:
                statement, start_line = "", line
            continue
        if c == ";":
            inner = [k for k in scopes if not isinstance(k, tuple)]
            in_type = bool(scopes) and isinstance(scopes[-1], tuple)
            text = statement.strip() + ";"
            if not in_type and declaration(text):
                at_file = all(k in ("ns", "anon") for k in inner)
                first = " ".join(text.split())
                if at_file and (first.startswith("static ") or "anon" in inner):
                    found.append((start_line, first))
                elif not at_file and first.startswith("static "):
                    found.append((start_line, first))
            if not in_type:
                statement, start_line = "", line
            else:
                statement += c
            continue
        if not statement.strip() and not c.isspace():
            start_line = line
        if c == "#" and not statement.strip():
            statement = "#"
        statement += c
        if statement.startswith("#") and c == "\n":
            statement = ""
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = []
    for folder in FOLDERS:
        found_here = []
        for pattern in ("*.cpp", "*.cc", "*.cxx", "*.h", "*.hh", "*.hpp", "*.inl"):
            found_here += glob.glob(os.path.join(root, folder, "**", pattern), recursive=True)
        for path in sorted(found_here):
            for number, text in hidden_state(path):
                name = re.match(r"^(?:static\s+)?[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(\[|=|\{|;)", text)
                if name and (os.path.relpath(path, root).replace(os.sep, "/"), name.group(1)) in SHARED:
                    continue
                found.append("%s:%d: hidden state: %s" % (os.path.relpath(path, root), number, text))
    for f in found:
        print(f)
    print("%d hidden mutable variables" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
