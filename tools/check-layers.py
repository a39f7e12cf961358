#!/usr/bin/env python3
"""Refuses #include lines of src/ that break the layer rules of
docs/architecture.md ("Layer rules"). Prints one line per broken rule and
exits 1; exits 0 when every include keeps to the rules.

Usage: check-layers.py [SOURCE_ROOT]   (default: the repository of this script)
"""
import os
import re
import sys

HOST_FOLDERS = ("app", "tabs", "pluginhost", "commands", "bars", "favorites", "panes")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
GLIB = re.compile(r"^(gio|glib|gobject|gmodule)(/|-[^/]*\.h$|\.h$)")


def widget_headers():
    names = set()
    for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6", "/usr/include/aarch64-linux-gnu/qt6"):
        folder = os.path.join(base, "QtWidgets")
        if os.path.isdir(folder):
            names.update(os.listdir(folder))
    if not names:
        sys.exit("check-layers: the QtWidgets headers were not found")
    # qwidget.h and QWidget alike; QtWidgets/QWidget too.
    return names | {n.lower() for n in names}


def layer_of(rel):
    """The layer of a path below src/."""
    parts = rel.split("/")
    if parts[0] == "shellkit":
        return "shellcore" if len(parts) > 2 and parts[1] == "core" else "shellkit"
    return parts[0]


def main():
    repo = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(repo, "src")
    widgets = widget_headers()

    def is_widget(name):
        return name.startswith("QtWidgets/") or (name in widgets and not name.startswith("Qt"))\
            or name in {"QtWidgets", "qtwidgetsglobal.h"}

    files = {}
    for folder, _, names in os.walk(src):
        for n in names:
            if n.endswith((".h", ".cpp")):
                path = os.path.join(folder, n)
                files[os.path.relpath(path, src)] = path

    def resolve(rel, name):
        """The src/-relative path a quoted include names, or None outside src/."""
        for candidate in (os.path.join(os.path.dirname(rel), name), name):
            candidate = os.path.normpath(candidate)
            if candidate in files:
                return candidate
        return None

    includes = {}
    for rel, path in files.items():
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        own, system = [], []
        for kind, name in INCLUDE.findall(text):
            target = resolve(rel, name) if kind == '"' else None
            (own if target else system).append(target or name)
        includes[rel] = (own, system)

    # Widget headers reached through the project's own headers too: the shell
    # core must not get them by way of a platform header either.
    reach = {}

    def widgets_reached(rel, seen=()):
        if rel in reach:
            return reach[rel]
        own, system = includes[rel]
        found = {s for s in system if is_widget(s)}
        for o in own:
            if o not in seen:
                found |= {f"{w} (through {o})" for w in widgets_reached(o, seen + (rel,))}
        reach[rel] = found
        return found

    errors = []
    for rel in sorted(files):
        layer = layer_of(rel)
        own, system = includes[rel]
        for o in own:
            to = layer_of(o)
            if layer == "platform" and to != "platform":
                errors.append(f"{rel}: platform includes {o}")
            if layer == "shellcore" and to not in ("shellcore", "platform"):
                errors.append(f"{rel}: the shell core includes {o}")
            if layer == "shellkit" and to not in ("shellkit", "shellcore", "platform"):
                errors.append(f"{rel}: shellkit includes {o}")
            if layer == "krview" and to in HOST_FOLDERS:
                errors.append(f"{rel}: KRView includes the host's {o}")
            if layer in ("tabs", "bars") and to == "app":
                errors.append(f"{rel}: {layer} includes {o}")
        if layer == "shellcore" and widgets_reached(rel):
            w = sorted(widgets_reached(rel))[0]
            errors.append(f"{rel}: the shell core includes the widget header {w}")
        glib = [s for s in system if GLIB.match(s)]
        if glib and widgets_reached(rel):
            w = sorted(widgets_reached(rel))[0]
            errors.append(f"{rel}: includes both {glib[0]} and the widget header {w}")

    for e in errors:
        print("layer rule broken:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
