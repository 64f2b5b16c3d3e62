#!/usr/bin/env python3
"""Writes the program's tool icons (data/icons/*.svg) in one style: line icons on a 24x24 grid,
2 px dark strokes on whole pixels (crisp at 1x and 2x), one blue accent for what the action
acts on, red for removing. Edit an icon here and run the script again."""
import os

INK, ACC, RED, FILL = "#2b3440", "#1c6fd6", "#cf3a2c", "#d6e6fa"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")


def p(d, c=INK, w=2, fill="none", dash=None):
    extra = f' stroke-dasharray="{dash}"' if dash else ""
    return (f'<path d="{d}" fill="{fill}" stroke="{c}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


def a(d, w=2):
    return p(d, ACC, w)


def dot(x, y, r=1.6, c=ACC):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'


def circle(x, y, r, c=INK, w=2, fill="none"):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{fill}" stroke="{c}" stroke-width="{w}"/>'


# --- shared glyphs ---------------------------------------------------------------------------
DOC = "M5 3h9l5 5v13H5z M14 3v5h5"
def doc(): return p(DOC)
def floppy(ox=0, oy=0, s=1.0):
    return f'<g transform="translate({ox} {oy}) scale({s})">' + p("M4 4h13l3 3v13H4z M8 4v5h8V4 M7 20v-6h10v6", w=2 / s) + "</g>"
def lens(cx=10, cy=10, r=6): return circle(cx, cy, r) + p(f"M{cx + r * 0.71 + 0.5} {cy + r * 0.71 + 0.5}L21 21")
def gear(cx=18, cy=18):
    spokes = " ".join(f"M{cx + dx * 2.6:.1f} {cy + dy * 2.6:.1f}L{cx + dx * 4.3:.1f} {cy + dy * 4.3:.1f}"
                      for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1), (.7, .7), (-.7, .7), (.7, -.7), (-.7, -.7)])
    return (f'<circle cx="{cx}" cy="{cy}" r="4.6" fill="#fff"/>' + circle(cx, cy, 2.2, ACC, 1.6)
            + p(spokes, ACC, 1.6))
def printer(): return p("M6 9V3h12v6 M6 17H3V9h18v8h-3 M6 14h12v7H6z")
def window(x, y, w, h): return p(f"M{x} {y}h{w}v{h}h-{w}z M{x} {y + 3}h{w}")
def cube(): return p("M12 3l8 4.5v9L12 21l-8-4.5v-9z M4 7.5l8 4.5 8-4.5 M12 12v9")
def cube_solid(): return (p("M12 12l8-4.5v9L12 21z", fill=FILL, c=INK) + cube())
def pattern(x=0, y=0, fill="none", dash=None):
    return f'<g transform="translate({x} {y})">' + p("M3 6l6-3 5 3 4-1v9l-5 4-7-1-3-5z", fill=fill, dash=dash) + "</g>"
def mesh(): return p("M3 20L8 4h8l5 16z M8 4l4 16 4-16 M5.5 12h13 M12 20l-6.5-8 M12 20l6.5-8")
def letter(ch, x, y):
    d = {"X": f"M{x} {y}l4 5 M{x + 4} {y}l-4 5",
         "Y": f"M{x} {y}l2 2.5 2-2.5 M{x + 2} {y + 2.5}v2.5",
         "Z": f"M{x} {y}h4l-4 5h4"}[ch]
    return p(d, INK, 1.5)
def axes(h, v):
    return p("M5 19h14 M5 19V5", ACC) + p("M16 16l3 3-3 3", ACC) + p("M2 8l3-3 3 3", ACC) + letter(h, 15, 12) + letter(v, 8, 4)
def net(dash=None):
    return p("M9 3h6v6h6v6h-6v6H9v-6H3V9h6z M9 9h6v6H9z", dash=dash) + p("M9 9h6v6H9z", ACC, fill=FILL)
def arrow_right(x, y, l=8): return a(f"M{x} {y}h{l} M{x + l - 3} {y - 3}l3 3-3 3")
def small_target(kind):
    # A target in the lower right quarter: a CAD set square, an application window, a file.
    if kind == "cad": return p("M13 21V11l10 10z M16 18v-2l2 2z", w=1.6)
    if kind == "app": return p("M13 12h9v9h-9z M13 15h9", w=1.6)
    if kind == "file": return p("M14 11h5l3 3v8h-8z M19 11v3h3", w=1.6)
    if kind == "text": return p("M14 11h5l3 3v8h-8z M19 11v3h3 M16 17h4 M16 20h4", w=1.6)
    if kind == "transcript": return p("M13 11h9v11h-9z M15 14h5 M15 17h5 M15 20h3", w=1.6)
def small_source(kind):
    if kind == "wire": return p("M6 1.5l5 2.8v5.6L6 12.7l-5-2.8V4.3z M1 4.3l5 2.8 5-2.8 M6 7.1v5.6", w=1.6)
    if kind == "solid":
        return (p("M6 7.1l5-2.8v5.6L6 12.7z", fill=ACC, c=INK, w=1.6)
                + p("M6 1.5l5 2.8v5.6L6 12.7l-5-2.8V4.3z M1 4.3l5 2.8 5-2.8 M6 7.1v5.6", w=1.6))
    if kind == "pattern": return p("M1 4l4-2 3 2 3-1v6l-3 3-5-1-2-3z", w=1.6)
    if kind == "selected": return p("M1 4l4-2 3 2 3-1v6l-3 3-5-1-2-3z", ACC, 1.6, fill=FILL)
    if kind == "xy": return p("M2 11h8 M2 11V2", w=1.6) + dot(7, 5, 1.8)
    if kind == "xysel": return p("M2 11h8 M2 11V2", w=1.6) + p("M4.5 3.5h5v5h-5z", ACC, 1.2, fill=FILL)
def export(src, dst): return small_source(src) + a("M6 16h5 M9 14l2 2-2 2", 1.6) + small_target(dst)


ICONS = {
    # Files
    "document-new": doc() + a("M12 11v7 M8.5 14.5h7"),
    "document-open": p("M3 19V5h6l2 2h8v3") + p("M3 19l3-9h16l-3 9z", fill=FILL, c=ACC),
    "document-save": floppy() + a("M9 17h6"),
    "document-save-as": floppy(0, 0, 0.8) + p("M14 22l1-4 6-6 3 3-6 6z", ACC, 1.6),
    "document-save-all": p("M7 2h10l3 3v10", w=1.6) + floppy(0, 6, 0.75),
    "window-close": window(3, 4, 18, 16) + p("M9 11l6 6 M15 11l-6 6", RED),
    "window-close-all": p("M7 3h14v12", w=1.6) + window(3, 7, 14, 14) + p("M7 13l6 5 M13 13l-6 5", RED),
    "application-exit": p("M13 3H5v18h8") + a("M10 12h11 M17 8l4 4-4 4"),
    "document-print": printer() + a("M9 17h6"),
    "printer": p("M5 9V3h10v6 M5 15H2V9h14 M5 12h8v7H5z", w=1.6) + gear(18, 17),
    "print-pages": p("M3 3h8v8H3z M13 3h8v8h-8z M3 13h8v8H3z") + p("M13 13h8v8h-8z", ACC, fill=FILL),
    "project-open": p("M3 19V5h6l2 2h8v3") + p("M3 19l3-9h16l-3 9z", fill=FILL, c=ACC) + p("M10 13l3 1.5-3 1.5z", INK, 1.2),
    "project-save": floppy(0, 0, 0.8) + p("M14 14l4-2 4 2v5l-4 2-4-2z M14 14l4 2 4-2 M18 16v5", ACC, 1.5),
    # Editing
    "edit-select-all": p("M3 3h18v18H3z", dash="3 3") + p("M7 7h10v10H7z", ACC, fill=FILL),
    "edit-select-none": p("M3 3h18v18H3z", dash="3 3") + a("M8 8l8 8"),
    "edit-delete": p("M4 6h16 M9 6V3h6v3 M6 6l1 15h10l1-15") + p("M10 10v7 M14 10v7", RED),
    "edit-cut": circle(6, 18, 3) + circle(18, 18, 3) + p("M8 16L18 3 M16 16L6 3", ACC),
    "edit-copy": p("M8 8h12v13H8z") + p("M4 16V3h12", ACC),
    "edit-paste": p("M6 4H4v17h16V4h-2 M8 2h8v4H8z") + a("M9 12h6 M9 16h6"),
    "edit-clear": p("M3 15l9-9 7 7-7 7H8z") + p("M3 15l5 5 4-4-5-5z", ACC, fill=FILL) + p("M13 20h8"),
    "edit-undo": a("M9 14L4 9l5-5") + p("M4 9h10a6 6 0 0 1 0 12h-3"),
    "edit-redo": a("M15 14l5-5-5-5") + p("M20 9H10a6 6 0 0 0 0 12h3"),
    # Views
    "zoom-in": lens() + a("M10 7v6 M7 10h6"),
    "zoom-out": lens() + a("M7 10h6"),
    "zoom-fit-best": p("M3 8V3h5 M16 3h5v5 M21 16v5h-5 M8 21H3v-5") + p("M8 8h8v8H8z", ACC, fill=FILL),
    "zoom-window": p("M3 3h12v12H3z", ACC, dash="2.5 2.5") + circle(15, 15, 4.5) + p("M18.5 18.5L22 22"),
    "zoom-selected": lens() + p("M7 8l3-2 3 2-1 4H8z", ACC, 1.5, fill=FILL),
    "zoom-pages": p("M2 2h6v6H2z M9 2h6v6H9z M2 9h6v6H2z", w=1.6) + circle(15, 15, 4.5, ACC) + a("M18.5 18.5L22 22"),
    "zoom-options": circle(9, 9, 6) + p("M13.5 13.5L15 15") + gear(18, 18),
    "go-previous": a("M19 12H5 M11 6l-6 6 6 6"),
    "go-next": a("M5 12h14 M13 6l6 6-6 6"),
    "go-up": a("M12 19V5 M6 11l6-6 6 6"),
    "go-down": a("M12 5v14 M6 13l6 6 6-6"),
    "view-refresh": p("M20 12a8 8 0 1 1-3-6.2") + a("M20 3v5h-5"),
    "view-iso": cube() + p("M12 12l8-4.5v9L12 21z", ACC, fill=FILL),
    "view-xy": axes("X", "Y"),
    "view-xz": axes("X", "Z"),
    "view-yz": axes("Y", "Z"),
    "view-select": p("M5 3l13 8-6 1.5L9 19z", fill=FILL),
    "view-pan": a("M12 3v18 M3 12h18 M9 6l3-3 3 3 M9 18l3 3 3-3 M6 9l-3 3 3 3 M18 9l3 3-3 3"),
    "view-rotate": circle(12, 12, 4) + p("M3 13a9 4 0 0 0 18 0", ACC) + p("M4 8a9 4 0 0 1 15-1", ACC) + a("M17 4l2 3-3 1"),
    # Windows
    "window-cascade": p("M3 3h11v9H3z M6 6h11v9 M9 9h12v12H9z") + a("M9 12h12"),
    "window-tile-horizontal": p("M3 3h18v8H3z M3 13h18v8H3z") + a("M3 6h18 M3 16h18"),
    "window-tile-vertical": p("M3 3h8v18H3z M13 3h8v18h-8z") + a("M3 6h8 M13 6h8"),
    "window-minimize-all": p("M4 3h16v10H4z", dash="3 2") + a("M3 19h7 M14 19h7"),
    "window-arrange-all": p("M3 3h18v18H3z") + a("M5 18h4 M10 18h4 M15 18h4"),
    "transcript": p("M5 3h14v18H5z") + a("M8 8h8 M8 12h8 M8 16h5"),
    "document-properties": p("M3 4h18v16H3z M10 4v16") + a("M5 8h3 M12 8h7 M5 12h3 M12 12h7 M5 16h3 M12 16h7"),
    # Help
    "help-contents": p("M4 4h7a2 2 0 0 1 1 1v15a2 2 0 0 0-1-1H4z M20 4h-7a2 2 0 0 0-1 1v15a2 2 0 0 1 1-1h7z"),
    "help-index": p("M9 5h11 M9 12h11 M9 19h11") + dot(5, 5) + dot(5, 12) + dot(5, 19),
    "help-about": circle(12, 12, 9) + a("M12 11v6") + dot(12, 7.5),
    "go-home": p("M3 11l9-8 9 8 M5 9v12h14V9") + p("M10 21v-6h4v6", ACC),
    "help-whats-new": p("M12 3l2.6 5.5 6 .8-4.4 4.2 1.1 6L12 16.6 6.7 19.5l1.1-6-4.4-4.2 6-.8z", ACC, fill=FILL),
    "help-browser": circle(12, 12, 9) + p("M3 12h18 M12 3a14 14 0 0 1 0 18 M12 3a14 14 0 0 0 0 18", ACC, 1.6),
    # Options
    "preferences-system": circle(12, 12, 3.5, ACC) + p(" ".join(
        f"M{12 + dx * 6:.1f} {12 + dy * 6:.1f}L{12 + dx * 9:.1f} {12 + dy * 9:.1f}"
        for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1), (.71, .71), (-.71, .71), (.71, -.71), (-.71, -.71)])) + circle(12, 12, 6),
    "config-save": p("M4 5h16 M4 12h16 M4 19h8") + p("M9 3v4 M15 10v4", ACC) + a("M18 16v6 M15 19l3 3 3-3"),
    "options-dxf": p("M3 3h9l4 4v6", w=1.8) + p("M3 3v18h10", w=1.8) + p("M6 10l4 6 M10 10l-4 6", ACC, 1.5) + gear(18, 18),
    "options-flatten": p("M7 2h5v5h5v5h-5v5H7v-5H2V7h5z", w=1.6) + gear(18, 18),
    "options-layout": p("M3 3h14v11", w=1.8) + p("M3 3v18h10", w=1.8) + pattern(-0.5, 3.5) + gear(18, 18),
    "options-lines": p("M3 5h18") + p("M3 11h12", dash="3 3") + p("M3 17h9", ACC) + gear(18, 18),
    "options-draw": p("M3 21l1-5L15 5l4 4L8 20z M13 7l4 4") + gear(18, 18),
    "options-colors": p("M12 3a9 9 0 1 0 0 18c2 0 2-2 1-3s0-3 2-3h3a3 3 0 0 0 3-3c0-5-4-9-9-9z") + dot(7.5, 11, 1.6) + dot(10, 7, 1.6, RED) + dot(15, 7.5, 1.6, "#2e9b4f"),
    "options-zoom": circle(9, 9, 6) + p("M13.5 13.5L15 15") + a("M9 6.5v5 M6.5 9h5", 1.6) + gear(18, 18),
    # Mesh window
    "export-wire-cad": export("wire", "cad"),
    "export-solid-cad": export("solid", "cad"),
    "export-wire-app": export("wire", "app"),
    "export-solid-app": export("solid", "app"),
    "export-wire-dxf": export("wire", "file"),
    "export-solid-dxf": export("solid", "file"),
    "unfold-all": small_source("wire") + a("M8 16h4 M10 14l2 2-2 2", 1.6) + p("M13 15h3v-3h3v3h3v3h-3v3h-3v-3h-3z", ACC, 1.6, fill=FILL),
    "unfold-selected": small_source("solid") + a("M8 16h4 M10 14l2 2-2 2", 1.6) + p("M13 15h3v-3h3v3h3v3h-3v3h-3v-3h-3z", w=1.6, dash="2 1.5"),
    "scale": p("M3 11V3h8") + p("M3 13v8h18V3h-8", dash="3 3") + a("M8 8l9 9 M12 17h5v-5"),
    "measure": p("M2 16L16 2l6 6L8 22z") + a("M6 12l2 2 M9 9l3 3 M12 6l2 2"),
    "rotate-patterns": pattern(0, 3) + a("M21 6a9 9 0 0 0-9-4 M21 6V1 M21 6h-5"),
    "snap-point": circle(12, 12, 7) + p("M12 2v5 M12 17v5 M2 12h5 M17 12h5") + dot(12, 12, 2.2),
    "move-patterns": pattern(-1, -1, dash="2 2") + a("M10 17h11 M18 14l3 3-3 3 M17 10v11 M14 18l3 3"),
    "duplicate-patterns": pattern(-1, -1) + p("M9 15l5-2.5 4 2.5 3-1v7l-4 3-6-1z", ACC, fill=FILL),
    "report-design": p("M5 3h14v18H5z") + p("M9 9l3-2 3 2v4l-3 2-3-2z", ACC, 1.6),
    "report-selected": p("M5 3h14v18H5z") + p("M9 9l3-2 3 2v4l-3 2-3-2z", ACC, 1.6, fill=FILL) + p("M8 18h8", w=1.6),
    "report-perimeter": p("M5 3h14v18H5z") + p("M8 8h8v8H8z", ACC, 1.6, dash="2 1.5"),
    "report-printers": p("M5 3h14v18H5z M8 17h8") + p("M8 9V6h8v3 M7 13V9h10v4z", ACC, 1.5),
    "debug": circle(12, 14, 5) + p("M12 9v10 M7 12H3 M21 12h-4 M7 17l-3 2 M17 17l3 2 M8 5l2 3 M16 5l-2 3") + dot(12, 14, 0.1),
    "pattern-next": p("M3 12l9-8v16z", fill=FILL) + a("M16 12h6 M19 9v6"),
    "pattern-previous": p("M3 12l9-8v16z", fill=FILL) + a("M16 12h6"),
    "single-node": p("M12 12L4 5 M12 12l9-3 M12 12l-1 9") + circle(12, 12, 3, ACC, fill="#fff"),
    "select-node-mode": mesh() + circle(12, 20, 2.6, ACC, fill="#fff"),
    "select-face-mode": p("M3 20L8 4h8l5 16z M8 4l4 16 4-16") + p("M8 4h8l-4 16z", ACC, fill=FILL),
    "split-selected": p("M3 4h8v16H3z M13 4h8v16h-8z") + a("M12 2v3 M12 8v3 M12 14v3 M12 20v2"),
    "recombine": p("M3 4h6v16H3z M15 4h6v16h-6z") + a("M9 12h6 M10 9l-3 3 3 3 M14 9l3 3-3 3"),
    "draw-mesh-lines": mesh(),
    "draw-border": p("M3 20L8 4h8l5 16z", ACC) + p("M8 4l4 16 4-16", dash="2 2", w=1.4),
    "strain-map": p("M3 20L8 4h4l-2 16z", "#2f8f3a", 1, fill="#bfe3b4") + p("M12 4h4l-4 16h-2z", "#c98a12", 1, fill="#f6dc9a")
    + p("M16 4l5 16h-9z", RED, 1, fill="#f5b4aa") + mesh(),
    "draw-flatten-progress": p("M3 20L8 4h8l5 16z M8 4l4 16 4-16", w=1.6) + p("M14 13l7 4.5-7 4.5z", ACC, fill=FILL),
    # Layout window
    "export-patterns-cad": export("pattern", "cad"),
    "export-patterns-app": export("pattern", "app"),
    "export-patterns-dxf": export("pattern", "file"),
    "export-selected-dxf": export("selected", "file"),
    "export-xy-text": export("xy", "text"),
    "export-selected-xy-text": export("xysel", "text"),
    "export-xy-transcript": export("xy", "transcript"),
    "export-selected-xy-transcript": export("xysel", "transcript"),
    "export-layered-dxf": small_source("pattern") + a("M6 16h5 M9 14l2 2-2 2", 1.6) + p("M16 10h6v9 M14 12h6v10h-6z", w=1.6) + p("M16 15h2 M16 18h2", ACC, 1.4),
    "export-aama-dxf": small_source("pattern") + p("M5 2v2 M11 5h-2", ACC, 1.4) + a("M6 16h5 M9 14l2 2-2 2", 1.6) + small_target("file") + p("M16 20l2-5 2 5 M17 18.5h2", ACC, 1.2),
    "layout-close": p("M3 3h18v18H3z") + pattern(1, 1, dash="2 2") + p("M14 14l5 5 M19 14l-5 5", RED),
    "layout-close-all": p("M6 2h16v16", w=1.6) + p("M2 6h16v16H2z") + p("M8 12l5 5 M13 12l-5 5", RED),
    "arrange-pages": p("M3 3h8v8H3z M13 3h8v8h-8z M3 13h8v8H3z") + a("M13 17h8 M18 14l3 3-3 3"),
    "toolbar-file": p("M2 8h20v8H2z") + p("M4 10h4v4H4z", ACC, fill=FILL),
    "toolbar-design": p("M2 8h20v8H2z") + p("M10 10h4v4h-4z", ACC, fill=FILL),
    "toolbar-view": p("M2 8h20v8H2z") + p("M16 10h4v4h-4z", ACC, fill=FILL),
    "torch-cut": pattern(0, 5, dash="2 2") + p("M15 2c3 3 4 5 4 7a3 3 0 0 1-6 0c0-1 1-2 1-3 1 1 1 2 2 2 0-2-1-4-1-6z", RED, 1.6, fill="#fde3d6"),
    # Torch animation and stepper
    "media-playback-start": p("M7 4l13 8-13 8z", ACC, fill=FILL),
    "media-playback-pause": p("M7 4v16 M17 4v16", w=3),
    "media-playback-stop": p("M5 5h14v14H5z", RED, fill="#fbe0dc"),
    "media-playback-start-rtl": p("M17 4L4 12l13 8z", ACC, fill=FILL),
    "media-skip-forward": p("M5 5l10 7-10 7z", ACC, fill=FILL) + p("M19 5v14"),
    "media-skip-backward": p("M19 5L9 12l10 7z", ACC, fill=FILL) + p("M5 5v14"),
    "media-seek-forward": p("M3 5l8 7-8 7z M12 5l8 7-8 7z", ACC, fill=FILL) + p("M22 5v14", w=1.6),
    "debug-position": circle(12, 12, 8) + p("M12 2v4 M12 18v4 M2 12h4 M18 12h4") + p("M9 9l6 6 M15 9l-6 6", ACC, 1.6),
    "go-jump": p("M4 20h16") + a("M4 16c2-8 10-10 14-6 M18 4v6h-6"),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in ICONS.items():
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">'
                    + body + "</svg>\n")
    print(len(ICONS), "icons")


if __name__ == "__main__":
    main()
