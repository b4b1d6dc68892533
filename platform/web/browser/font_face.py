#!/usr/bin/env python3
"""Puts the page's @font-face rule into its shell: DejaVu Sans Mono
(Debian's fonts-dejavu-core) cut down to the glyphs of code page 437, as
WOFF2 in a data: address, so that the page carries the PC's characters
itself. The rule replaces the shell's line "/* the screen font */".

usage: font_face.py FONT.ttf SHELL.html OUT.html"""
import base64
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The screen symbols of the control codes 01h..1Fh and 7Fh, then every other byte.
CONTROL_SYMBOLS = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
                   "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def cp437_characters():
    chars = set(CONTROL_SYMBOLS) | {"\u2302", "\u00a0"}
    chars |= {chr(c) for c in range(0x20, 0x7F)}
    chars |= {bytes([b]).decode("cp437") for b in range(0x80, 0x100)}
    return chars


def main():
    source, shell, out = sys.argv[1], sys.argv[2], sys.argv[3]
    font = TTFont(source)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = []
    options.hinting = False  # scaled to the window, drawn smooth: no hints needed
    options.drop_tables += ["FFTM"]  # a font editor's time stamps
    options.name_IDs = ["*"]  # keep the names, with the font's licence
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in cp437_characters()])
    subsetter.subset(font)
    data = io.BytesIO()
    font.flavor = "woff2"
    font.save(data)
    encoded = base64.b64encode(data.getvalue()).decode("ascii")
    rule = '@font-face { font-family: "CP437 Screen"; src: url(data:font/woff2;base64,%s) format("woff2"); }' % encoded
    with open(shell, encoding="utf-8") as f:
        page = f.read()
    marker = "/* the screen font */"
    if marker not in page:
        sys.exit("font_face.py: the shell has no line " + marker)
    with open(out, "w", encoding="utf-8") as f:
        f.write(page.replace(marker, rule))


if __name__ == "__main__":
    main()
