#!/usr/bin/env python3
"""The longest function bodies under the given folders (default src/), by
lines from the signature's line to the closing brace. A brace counter, not a
parser: good enough to see which functions grew."""
import pathlib
import re
import sys

CONTROL = re.compile(r'\b(if|for|while|switch|catch|do|else|try)\s*$')
SCOPE = re.compile(r'\b(namespace|class|struct|union|enum)\b[^;()]*$')


def blank(text):
    """Comments, strings and character literals blanked, lines kept."""
    out = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    out = re.sub(r'//[^\n]*', '', out)
    out = re.sub(r'R"\((?:.|\n)*?\)"', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), out)
    out = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', out)
    return re.sub(r"'(?:\\.|[^'\\\n])+'", "' '", out)


def functions(path):
    text = blank(path.read_text())
    stack = []  # 'scope', 'function' or 'block' for each open brace
    start = 0   # where the text before the current brace begins
    found = []
    for i, ch in enumerate(text):
        if ch in ';':
            start = i + 1
        elif ch == '{':
            head = text[start:i].strip()
            inside = 'function' in stack
            if inside:
                kind = 'block'
            elif SCOPE.search(head) or head.endswith('=') or not head:
                kind = 'scope'
            elif re.search(r'\)\s*(const|noexcept|override|final|mutable|->[^{]*|:[^{]*)*$', head, re.S) \
                    and not CONTROL.search(head.split('(')[0]):
                kind = 'function'
                name = re.search(r'([~\w:<>=!+\-*/\[\]]+)\s*\(', head)
                signature_line = text.count('\n', 0, start + len(text[start:i]) - len(text[start:i].lstrip())) + 1
                found.append([name.group(1) if name else '?', signature_line, None, len(stack)])
            else:
                kind = 'scope'
            stack.append(kind)
            start = i + 1
        elif ch == '}':
            kind = stack.pop() if stack else 'scope'
            if kind == 'function' and 'function' not in stack:
                entry = found[-1] if found and found[-1][2] is None else next(f for f in reversed(found) if f[2] is None)
                entry[2] = text.count('\n', 0, i) + 1
            start = i + 1
    return [(f[2] - f[1] + 1, f"{path}:{f[1]}", f[0]) for f in found if f[2] is not None]


def main():
    roots = sys.argv[1:] or ["src"]
    every = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in (".cpp", ".hpp"):
                every += functions(path)
    for length, where, name in sorted(every, key=lambda f: -f[0])[:10]:
        print(f"{length:4}  {name:40} {where}")


if __name__ == "__main__":
    main()
