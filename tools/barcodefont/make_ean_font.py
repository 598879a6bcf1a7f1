#!/usr/bin/env python3
"""Writes the EAN bar-code fonts of the report engine.

  make_ean_font.py OUTPUT_DIR

One character per position of an EAN-13 / UPC-A / EAN-8 symbol, as the bar-code
text encoder lays them out (codes of the 8-bit character set):

  0x21+d  leading digit d of an EAN-13, as plain text left of the bars
  0x60+d  start guard, then digit d in set A
  0x30+d  digit d in set A (odd parity, left half)
  0x40+d  digit d in set B (even parity, left half)
  0x7C    centre guard
  0x50+d  digit d in set C (right half)
  0x70+d  digit d in set C, then the end guard

Each bar glyph draws its modules as bars with the human-readable digit below
them; guard bars reach further down, as on printed symbols. Output is
deterministic (fixed time stamps), so the shipped fonts can be regenerated and
compared byte for byte.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000
# One module is 0.033 em: at 28 points an EAN-13 with its quiet zones (113
# modules) is 37.3 mm wide, the symbol's nominal size (0.33 mm modules), and
# the half-height glyphs stay within about one em, so a field sized for the
# usual EAN fonts holds the whole symbol.
MODULE = 33            # one module of the symbol, in font units
DIGIT_W, DIGIT_H, STROKE = 150, 180, 26
GUARD_BOTTOM = 100     # guards reach down beside the digits
BAR_BOTTOM = 220       # data bars stop above the digits
FIXED_TIME = 3786825600  # 2024-01-01, seconds since 1904: stable output

# Module patterns of the EAN standard (1 = dark).
SET_A = ["0001101", "0011001", "0010011", "0111101", "0100011",
         "0110001", "0101111", "0111011", "0110111", "0001011"]
SET_B = ["0100111", "0110011", "0011011", "0100001", "0011101",
         "0111001", "0000101", "0010001", "0001001", "0010111"]
SET_C = ["1110010", "1100110", "1101100", "1000010", "1011100",
         "1001110", "1010000", "1000100", "1001000", "1110100"]
START_GUARD, CENTRE_GUARD, END_GUARD = "101", "01010", "101"
LEFT_QUIET = 4         # blank modules in front of the start guard
RIGHT_QUIET = 7        # blank modules behind the end guard
LEAD_WIDTH = 7         # modules taken by the leading digit

# Seven segments a..g of a digit in a DIGIT_W x DIGIT_H box.
SEGMENTS = {
    "a": (0, DIGIT_H - STROKE, DIGIT_W, DIGIT_H),
    "b": (DIGIT_W - STROKE, DIGIT_H // 2, DIGIT_W, DIGIT_H),
    "c": (DIGIT_W - STROKE, 0, DIGIT_W, DIGIT_H // 2 + STROKE // 2),
    "d": (0, 0, DIGIT_W, STROKE),
    "e": (0, 0, STROKE, DIGIT_H // 2 + STROKE // 2),
    "f": (0, DIGIT_H // 2, STROKE, DIGIT_H),
    "g": (0, DIGIT_H // 2 - STROKE // 2, DIGIT_W, DIGIT_H // 2 + STROKE // 2),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg",
                  "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def rect(pen, x0, y0, x1, y1):
    # Clockwise, the direction of outer contours in TrueType.
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def digit_rects(d, x, y=0):
    return [(x + a, y + b, x + c, y + e) for a, b, c, e in
            (SEGMENTS[s] for s in DIGIT_SEGMENTS[d])]


def bar_rects(modules, x, bottom, top):
    """Dark runs of a module pattern as rectangles (adjacent modules merged)."""
    out, i = [], 0
    while i < len(modules):
        if modules[i] == "1":
            j = i
            while j < len(modules) and modules[j] == "1":
                j += 1
            out.append((x + i * MODULE, bottom, x + j * MODULE, top))
            i = j
        else:
            i += 1
    return out


def glyph(rects, advance):
    pen = TTGlyphPen(None)
    for r in rects:
        rect(pen, *r)
    g = pen.glyph()
    lsb = min((r[0] for r in rects), default=0)
    return g, (advance, lsb)


def digit_under(d, x, width_modules):
    return digit_rects(d, x + (width_modules * MODULE - DIGIT_W) // 2)


def build(family, bar_top, out_path):
    glyphs, metrics, cmap, order = {}, {}, {}, [".notdef", "space"]
    glyphs[".notdef"], metrics[".notdef"] = glyph([], 7 * MODULE)
    glyphs["space"], metrics["space"] = glyph([], 7 * MODULE)
    cmap[0x20] = "space"

    def add(code, rects, advance):
        name = "uni%04X" % code
        order.append(name)
        glyphs[name], metrics[name] = glyph(rects, advance)
        cmap[code] = name

    for d in range(10):
        add(0x21 + d, digit_under(d, 0, LEAD_WIDTH - 1), LEAD_WIDTH * MODULE)
        x = LEFT_QUIET * MODULE
        add(0x60 + d,
            bar_rects(START_GUARD, x, GUARD_BOTTOM, bar_top)
            + bar_rects(SET_A[d], x + 3 * MODULE, BAR_BOTTOM, bar_top)
            + digit_under(d, x + 3 * MODULE, 7),
            (LEFT_QUIET + 10) * MODULE)
        add(0x30 + d, bar_rects(SET_A[d], 0, BAR_BOTTOM, bar_top) + digit_under(d, 0, 7),
            7 * MODULE)
        add(0x40 + d, bar_rects(SET_B[d], 0, BAR_BOTTOM, bar_top) + digit_under(d, 0, 7),
            7 * MODULE)
        add(0x50 + d, bar_rects(SET_C[d], 0, BAR_BOTTOM, bar_top) + digit_under(d, 0, 7),
            7 * MODULE)
        add(0x70 + d,
            bar_rects(SET_C[d], 0, BAR_BOTTOM, bar_top) + digit_under(d, 0, 7)
            + bar_rects(END_GUARD, 7 * MODULE, GUARD_BOTTOM, bar_top),
            (10 + RIGHT_QUIET) * MODULE)
    add(0x7C, bar_rects(CENTRE_GUARD, 0, GUARD_BOTTOM, bar_top), 5 * MODULE)

    order = order[:2] + sorted(order[2:])
    ascent, descent = bar_top + 20, 40
    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": family + " Regular",
        "fullName": family,
        "psName": family.replace(" ", "").replace("-", ""),
        "version": "Version 1.000",
        "copyright": "Generated by the report engine's bar-code font tool",
    })
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
                usWinAscent=ascent, usWinDescent=descent, achVendID="PLCR",
                fsType=0)
    fb.setupPost()
    fb.font["head"].created = FIXED_TIME
    fb.font["head"].modified = FIXED_TIME
    fb.save(out_path)


FONTS = [
    ("EAN-13 Half Height", 900, "EAN13HalfHeight.ttf"),
    ("EAN-13", 1600, "EAN13.ttf"),
]


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    os.makedirs(sys.argv[1], exist_ok=True)
    for family, top, name in FONTS:
        build(family, top, os.path.join(sys.argv[1], name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
