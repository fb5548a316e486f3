#!/usr/bin/python3
"""Generate every picture of the Vexor app as SVG into Resources/images/.

Run:  /usr/bin/python3 tools/make_images.py

Stdlib only. Every file is written anew (one <name>.svg per picture name).
The drawings use only what Qt's SVG Tiny 1.2 renderer (QSvgRenderer)
understands: basic shapes, paths, linear/radial gradients, groups and
transforms. No filters, masks, clip paths, patterns, CSS or text: digits are
drawn as stroked paths.

Pictures made (names are what the app looks up):
  01-weighing .. 23-tips           award tiles (128 units)
  01-weighing-big .. 23-tips-big   award cards (512 units, more detail)
  meal-1 .. meal-17                plated meals seen from above
  food_1 .. food_17                single healthy foods
  Note-1 .. Note-13                tip icons
  glyph-delete                     white trash can for the swipe action
  AppIcon                          the app icon
"""

import math
import os
import random
import sys

OUT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "Resources", "images")

# ---------------------------------------------------------------- palette --
GREEN = "#34C759"
GREEN2 = "#2E9E5B"
ORANGE = "#FF9F43"
BLUE = "#3A86FF"
PURPLE = "#8E6CEF"
RED = "#FF5A5F"
YELLOW = "#FFD34D"
NAVY = "#2F3A56"
WHITE = "#FFFFFF"
GREY1 = "#F2F4F7"
GREY2 = "#E3E8EF"
GREY3 = "#C4CCD6"
GREY4 = "#8A94A6"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02X%02X%02X" % tuple(int(round(x + (y - x) * t)) for x, y in zip(ra, rb))


def light(c, t):
    return mix(c, WHITE, t)


def dark(c, t):
    return mix(c, "#000000", t)


# ------------------------------------------------------------ svg helpers --
def f(v):
    """Compact number."""
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, f(v)))
    return (" " + " ".join(out)) if out else ""


def el(tag, **kw):
    return "<%s%s/>" % (tag, attrs(kw))


def g(children, **kw):
    if isinstance(children, str):
        children = [children]
    return "<g%s>%s</g>" % (attrs(kw), "".join(children))


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None,
              ry=rx if rx else None, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points, **kw):
    return el("polygon", points=" ".join("%s,%s" % (f(x), f(y)) for x, y in points), **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def tr(x, y, rot=0, s=1):
    t = "translate(%s %s)" % (f(x), f(y))
    if rot:
        t += " rotate(%s)" % f(rot)
    if s != 1:
        t += " scale(%s)" % f(s)
    return t


def pts_path(points, close=True):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if close else "")


def blob(cx, cy, rx, ry, rng, wobble=0.12, n=9, rot=0):
    """Closed smooth irregular shape (Catmull-Rom through jittered points)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + rng.uniform(-wobble, wobble)
        x, y = math.cos(a) * rx * k, math.sin(a) * ry * k
        c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return smooth_closed(pts)


def smooth_closed(pts):
    n = len(pts)
    d = "M%s,%s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s,%s %s,%s %s,%s" % tuple(f(v) for v in (c1 + c2 + p2))
    return d + " Z"


def star_path(cx, cy, r1, r2, n, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts_path(pts)


def sparkle(cx, cy, r, **kw):
    """Four-pointed twinkle."""
    k = r * 0.22
    d = ("M{0},{1} Q{2},{3} {4},{5} Q{2},{6} {0},{7} Q{8},{6} {9},{5} Q{8},{3} {0},{1} Z"
         .format(f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cy + k),
                 f(cy + r), f(cx - k), f(cx - r)))
    return path(d, **kw)


def crescent(cx, cy, r, ox, oy, r2, **kw):
    """Disc (cx,cy,r) minus disc (ox,oy,r2); the discs must intersect."""
    dx, dy = ox - cx, oy - cy
    d = math.hypot(dx, dy)
    a = (r * r - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(max(r * r - a * a, 0))
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx + h * dy / d, my - h * dx / d)
    p2 = (mx - h * dy / d, my + h * dx / d)
    dd = ("M%s,%s A%s,%s 0 1 0 %s,%s A%s,%s 0 0 1 %s,%s Z"
          % (f(p1[0]), f(p1[1]), f(r), f(r), f(p2[0]), f(p2[1]),
             f(r2), f(r2), f(p1[0]), f(p1[1])))
    return path(dd, **kw)


class Doc:
    """One SVG file: gradients in <defs>, then the body."""

    def __init__(self, size, view=None, width=None):
        self.view = view or size
        self.width = width or size
        self.defs = []
        self.body = []
        self.keys = {}

    def _grad(self, key, text_fn):
        if key in self.keys:
            return "url(#%s)" % self.keys[key]
        gid = "g%d" % (len(self.keys) + 1)
        self.keys[key] = gid
        self.defs.append(text_fn(gid))
        return "url(#%s)" % gid

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append(el("stop", offset=off, stop_color=col, stop_opacity=op))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; default top-to-bottom over the bounding box."""
        key = ("l", tuple(map(tuple, stops)), x1, y1, x2, y2, user)
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        return self._grad(key, lambda gid: "<linearGradient%s>%s</linearGradient>" % (
            attrs(dict(id=gid, gradientUnits=units, x1=x1, y1=y1, x2=x2, y2=y2)),
            self._stops(stops)))

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        key = ("r", tuple(map(tuple, stops)), cx, cy, r, fx, fy, user)
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        return self._grad(key, lambda gid: "<radialGradient%s>%s</radialGradient>" % (
            attrs(dict(id=gid, gradientUnits=units, cx=cx, cy=cy, r=r, fx=fx, fy=fy)),
            self._stops(stops)))

    def vert(self, top, bottom):
        return self.lin([(0, top), (1, bottom)])

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def text(self):
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                'width="%d" height="%d" viewBox="0 0 %d %d">\n'
                % (self.width, self.width, self.view, self.view))
        defs = ("<defs>\n" + "\n".join(self.defs) + "\n</defs>\n") if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"


# ---------------------------------------------------------------- digits --
# Stroked digits in a 60 x 100 box, round caps: friendly rounded numerals.
DIGITS = {
    "0": "M30,0 C47,0 60,21 60,50 C60,79 47,100 30,100 C13,100 0,79 0,50 C0,21 13,0 30,0 Z",
    "1": "M8,20 L34,0 L34,100",
    "2": "M2,24 C4,9 15,0 30,0 C46,0 58,10 58,26 C58,41 48,51 34,64 L2,100 L60,100",
    "3": "M4,12 C10,4 19,0 30,0 C46,0 56,10 56,24 C56,38 45,46 28,46 "
         "C47,46 60,56 60,72 C60,90 46,100 30,100 C17,100 7,94 1,84",
    "4": "M44,100 L44,0 L0,68 L60,68",
    "5": "M56,0 L12,0 L6,44 C13,39 21,37 30,37 C48,37 60,50 60,68 "
         "C60,87 47,100 30,100 C17,100 7,94 1,84",
    "6": "M50,4 C45,1 39,0 33,0 C14,0 1,22 1,62 M1,70 C1,53 14,42 31,42 C48,42 60,54 60,71 "
         "C60,88 48,100 31,100 C14,100 1,88 1,70 Z",
    "7": "M0,0 L60,0 L20,100",
    "8": "M30,0 C43,0 52,9 52,22 C52,35 43,44 30,44 C17,44 8,35 8,22 C8,9 17,0 30,0 Z "
         "M30,44 C47,44 60,55 60,72 C60,89 47,100 30,100 C13,100 0,89 0,72 C0,55 13,44 30,44 Z",
    "9": "M10,96 C15,99 21,100 27,100 C46,100 59,78 59,38 M59,30 C59,47 46,58 29,58 "
         "C12,58 0,46 0,29 C0,12 12,0 29,0 C46,0 59,12 59,30 Z",
}


def number(text, cx, cy, height, color, weight=15, outline=None, outline_w=0):
    """Digits centred on (cx, cy), `height` tall, as round-capped strokes."""
    s = height / 100.0
    gap = 30
    width = len(text) * 60 + (len(text) - 1) * gap
    items = []
    layers = []
    if outline:
        layers.append((outline, weight + outline_w))
    layers.append((color, weight))
    for col, w in layers:
        x = 0
        for ch in text:
            items.append(path(DIGITS[ch], transform="translate(%s 0)" % f(x), fill="none",
                              stroke=col, stroke_width=w, stroke_linecap="round",
                              stroke_linejoin="round"))
            x += 60 + gap
    return g(items, transform="translate(%s %s) scale(%s) translate(%s -50)"
             % (f(cx), f(cy), f(s), f(-width / 2.0)))


# ============================================================== awards ==
# Drawn in a 128-unit box; the big card version draws the same badge in a
# 512 box (scale 4) with extra detail.

def picto_scale(d, col, big):
    """Bathroom scale seen from above."""
    out = [rect(-22, -22, 44, 44, 11, fill=d.vert(WHITE, GREY1) if big else WHITE)]
    dial = NAVY
    out.append(path("M-15,-3 A15,15 0 0 1 15,-3 Z", fill=dial))
    if big:
        for i in range(7):
            a = math.radians(180 + 15 + i * 25)
            out.append(line(12 * math.cos(a), -3 + 12 * math.sin(a), 9.5 * math.cos(a),
                            -3 + 9.5 * math.sin(a), stroke=WHITE, stroke_width=1,
                            stroke_linecap="round", stroke_opacity=0.8))
    out.append(line(0, -3, 6, -13, stroke=ORANGE, stroke_width=2.6, stroke_linecap="round"))
    out.append(circle(0, -3, 2.4, fill=ORANGE))
    pad = GREY2
    out.append(rect(-15, 5, 11, 12, 4, fill=pad))
    out.append(rect(4, 5, 11, 12, 4, fill=pad))
    if big:
        for x in (-9.5, 9.5):
            for k in range(3):
                out.append(line(x - 3, 8 + k * 3, x + 3, 8 + k * 3, stroke=GREY3,
                                stroke_width=0.8, stroke_linecap="round"))
    return out


def picto_meal(d, col, big):
    """Plate with fork and knife."""
    out = [circle(0, 0, 17.5, fill=WHITE), circle(0, 0, 12.5, fill=GREY1 if big else light(col, 0.82))]
    if big:
        out.append(circle(0, 0, 12.5, fill="none", stroke=GREY2, stroke_width=0.8))
        out.append(path("M-8,2 C-8,-6 -1,-9 4,-7 C0,-5 -3,-1 -8,2 Z", fill=GREEN))
        out.append(path("M-8,2 C-3,-2 0,-5 4,-7", fill="none", stroke=GREEN2, stroke_width=0.6))
        out.append(circle(4, 3, 4.5, fill=RED))
        out.append(circle(3, 1.8, 1.2, fill=WHITE, fill_opacity=0.6))
        out.append(ellipse(-2, 7, 4.5, 2.6, fill=ORANGE, transform="rotate(-15 -2 7)"))
    else:
        out.append(path("M-7,3 C-7,-5 0,-8 5,-6 C1,-4 -2,0 -7,3 Z", fill=col))
        out.append(circle(4, 3, 4, fill=ORANGE))
    # fork
    fk = dict(fill="none", stroke=WHITE, stroke_linecap="round", stroke_linejoin="round")
    out.append(path("M-28.5,-18 L-28.5,-9 M-25,-18 L-25,-9 M-21.5,-18 L-21.5,-9", stroke_width=2.1, **fk))
    out.append(path("M-28.5,-9 Q-28.5,-4 -25,-4 Q-21.5,-4 -21.5,-9", stroke_width=2.1, **fk))
    out.append(line(-25, -4, -25, 18, stroke=WHITE, stroke_width=3.6, stroke_linecap="round"))
    # knife
    out.append(path("M23,-18 C29,-15 29.5,-5 28.5,2 L23,2 Z", fill=WHITE, stroke=WHITE,
                    stroke_width=1, stroke_linejoin="round"))
    out.append(line(25.3, 2, 25.3, 18, stroke=WHITE, stroke_width=3.6, stroke_linecap="round"))
    return out


def picto_workout(d, col, big):
    """Dumbbell, tilted."""
    plate = d.vert(WHITE, GREY2) if big else WHITE
    small = d.vert(GREY1, GREY3) if big else GREY2
    out = [rect(-15, -2.6, 30, 5.2, 2, fill=d.vert(GREY2, GREY4) if big else GREY3)]
    for sx in (-1, 1):
        out.append(rect(sx * 17.5 - 3.5, -15, 7, 30, 3.5, fill=plate))
        out.append(rect(sx * 23.5 - 2.5, -10.5, 5, 21, 2.5, fill=small))
        out.append(rect(sx * 28 - 1.5, -3.5, 3, 7, 1.5, fill=small))
        if big:
            out.append(rect(sx * 17.5 - 2, -12.5, 1.4, 25, 0.7, fill=WHITE, fill_opacity=0.9))
    if big:
        out.append(rect(-12, -1.6, 24, 1, 0.5, fill=WHITE, fill_opacity=0.6))
    return [g(out, transform="rotate(-28)")]


def picto_calendar(d, col, big, num):
    """Calendar page showing the week number."""
    out = [rect(-21, -19, 42, 42, 7, fill=WHITE)]
    out.append(path("M-21,-7 L-21,-12 Q-21,-19 -14,-19 L14,-19 Q21,-19 21,-12 L21,-7 Z",
                    fill=d.vert(light(RED, 0.1), RED) if big else RED))
    for x in (-10, 10):
        out.append(rect(x - 2.2, -24, 4.4, 9.5, 2.2, fill=NAVY))
        if big:
            out.append(circle(x, -13, 1.2, fill=dark(RED, 0.3)))
    out.append(number(str(num), 0, 8, 20, dark(col, 0.25), weight=17))
    if big:
        out.append(path("M21,13 L21,16 Q21,23 14,23 L11,23 Z", fill=GREY2))
        out.append(path("M21,13 L13,15 L11,23 Z", fill=GREY3))
        for i in range(5):
            out.append(circle(-14 + i * 7, 20.5, 0.9, fill=GREY3))
    return out


def picto_weight_loss(d, col, big, level):
    """Level number over a downward arrow."""
    deep = dark(col, 0.28)
    out = [number(str(level), 0, -10, 24, WHITE, weight=16,
                  outline=deep if big else None, outline_w=10)]
    arrow = "M0,9.5 L0,23 M-6.5,16.5 L0,23 L6.5,16.5"
    if big:
        out.append(path(arrow, fill="none", stroke=deep, stroke_width=7.5,
                        stroke_linecap="round", stroke_linejoin="round"))
    out.append(path(arrow, fill="none", stroke=WHITE, stroke_width=5,
                    stroke_linecap="round", stroke_linejoin="round"))
    return out


def picto_todo(d, col, big):
    """Clipboard checklist."""
    out = [rect(-18, -20, 36, 44, 6, fill=WHITE)]
    out.append(rect(-9, -25, 18, 9, 3.5, fill=NAVY))
    if big:
        out.append(circle(0, -22, 1.6, fill=WHITE))
    for i, y in enumerate((-8, 3, 14)):
        done = i < 2
        if big:
            out.append(rect(-13, y - 4, 8, 8, 2.4,
                            fill=GREEN if done else WHITE,
                            stroke=None if done else GREY3, stroke_width=1.2))
            if done:
                out.append(path("M-11,%s L-9.5,%s L-6.8,%s" % (f(y), f(y + 1.8), f(y - 1.8)),
                                fill="none", stroke=WHITE, stroke_width=1.4,
                                stroke_linecap="round", stroke_linejoin="round"))
        else:
            if done:
                out.append(path("M-12.5,%s L-9.5,%s L-5.5,%s" % (f(y), f(y + 3), f(y - 3)),
                                fill="none", stroke=GREEN, stroke_width=2.6,
                                stroke_linecap="round", stroke_linejoin="round"))
            else:
                out.append(circle(-9, y, 3, fill="none", stroke=GREY3, stroke_width=1.8))
        out.append(line(-1, y, 12, y, stroke=GREY3 if done else GREY2, stroke_width=2.8,
                        stroke_linecap="round"))
    return out


def picto_tips(d, col, big):
    """Glowing light bulb."""
    out = []
    for a in (-150, -115, -65, -30, -90):
        r = math.radians(a)
        out.append(line(0 + 19 * math.cos(r), -7 + 19 * math.sin(r), 24.5 * math.cos(r),
                        -7 + 24.5 * math.sin(r), stroke=YELLOW, stroke_width=3,
                        stroke_linecap="round"))
    bulb = ("M0,-22 C-9,-22 -15,-15 -15,-7 C-15,-1 -11,3 -8,7 L-7,11 L7,11 L8,7 "
            "C11,3 15,-1 15,-7 C15,-15 9,-22 0,-22 Z")
    out.append(path(bulb, fill=d.rad([(0, "#FFF6C9"), (0.6, YELLOW), (1, "#FFC21A")],
                                     cx=0.4, cy=0.35, r=0.7) if big else YELLOW))
    if big:
        out.append(path("M-4,10 L-4,1 L-6,-4 M4,10 L4,1 L6,-4 M-6,-4 Q-3,-7 0,-4 Q3,-1 6,-4",
                        fill="none", stroke=ORANGE, stroke_width=1.2, stroke_linecap="round",
                        stroke_linejoin="round"))
        out.append(path("M-9,-13 C-7,-17 -4,-18 -1,-18.5", fill="none", stroke=WHITE,
                        stroke_width=2, stroke_linecap="round", stroke_opacity=0.9))
    out.append(rect(-7.5, 11, 15, 4, 2, fill=GREY2))
    out.append(rect(-7, 15.5, 14, 4, 2, fill=GREY3))
    out.append(path("M-4,19.5 L4,19.5 Q3,23 0,23 Q-3,23 -4,19.5 Z", fill=GREY4))
    return out


AWARD_KINDS = {
    "weighing": (BLUE, picto_scale),
    "meal": (GREEN, picto_meal),
    "workout": (RED, picto_workout),
    "calendar": (PURPLE, picto_calendar),
    "weight-loss": (ORANGE, picto_weight_loss),
    "todo": (GREEN2, picto_todo),
    "tips": ("#F4B400", picto_tips),
}


def award_list():
    items = [(1, "weighing", None), (2, "meal", None), (3, "workout", None)]
    items += [(n, "calendar", n - 3) for n in range(4, 12)]       # weeks 1..8
    items += [(n, "weight-loss", n - 11) for n in range(12, 22)]  # levels 1..10
    items += [(22, "todo", None), (23, "tips", None)]
    return items


def award(kind, num, big):
    size = 512 if big else 128
    d = Doc(size)
    col, picto = AWARD_KINDS[kind]
    if kind == "tips":
        col = "#5B6CF0"  # indigo backdrop so the yellow bulb glows
    rib = dark(col, 0.12)
    out = []
    cx, cy = 64, 54
    # ribbon tails behind the medal
    for sx in (1, -1):
        X = lambda x: 64 + sx * (x - 64)
        tail = [(X(38), 78), (X(58), 88), (X(46), 123), (X(37), 113), (X(24), 117)]
        out.append(poly(tail, fill=d.lin([(0, dark(rib, 0.15)), (1, rib)]) if big else rib))
        if big:
            out.append(poly([(X(44), 84), (X(50), 87), (X(38.5), 116.5), (X(35.5), 113),
                             (X(32.5), 114.2)], fill=WHITE, fill_opacity=0.35))
    # medal
    if big:
        n = 28
        for i in range(n):
            a = 2 * math.pi * i / n
            out.append(circle(cx + 43 * math.cos(a), cy + 43 * math.sin(a), 4.6,
                              fill=dark(col, 0.22)))
        out.append(circle(cx, cy, 43.5, fill=dark(col, 0.22)))
    out.append(circle(cx, cy, 44 if not big else 41.5,
                      fill=d.lin([(0, light(col, 0.12)), (1, dark(col, 0.18))])))
    if big:
        for i in range(36):
            a = 2 * math.pi * i / 36
            if kind == "weight-loss" and 0.2 < a < math.pi - 0.2:
                continue  # the level pips sit there
            out.append(circle(cx + 39.3 * math.cos(a), cy + 39.3 * math.sin(a), 0.75,
                              fill=WHITE, fill_opacity=0.55))
    out.append(circle(cx, cy, 37, fill=WHITE))
    disc_r = 34.5
    out.append(circle(cx, cy, disc_r, fill=d.rad([(0, light(col, 0.3)), (1, col)],
                                                 cx=0.35, cy=0.3, r=0.8) if big
                      else d.lin([(0, light(col, 0.22)), (1, col)])))
    if big:
        # soft highlight in the upper left of the disc
        out.append(crescent(cx, cy, 31.5, cx + 4, cy + 5, 31.5, fill=WHITE, fill_opacity=0.14))
        if kind == "weight-loss":
            # tape-measure ticks round the disc and ten level pips on the rim
            for i in range(60):
                a = 2 * math.pi * i / 60
                r2 = 30.5 if i % 5 else 28.8
                out.append(line(cx + 33.2 * math.cos(a), cy + 33.2 * math.sin(a),
                                cx + r2 * math.cos(a), cy + r2 * math.sin(a),
                                stroke=WHITE, stroke_width=0.7, stroke_opacity=0.6,
                                stroke_linecap="round"))
    pic = picto(d, col, big, num) if num is not None else picto(d, col, big)
    out.append(g(pic, transform=tr(cx, cy)))
    if big:
        if kind == "weight-loss":
            for i in range(10):
                a = math.radians(180 - 25 - i * (130 / 9.0))
                x, y = cx + 39.4 * math.cos(a), cy + 39.4 * math.sin(a)
                if i < num:
                    out.append(circle(x, y, 1.9, fill=WHITE))
                else:
                    out.append(circle(x, y, 1.7, fill=dark(col, 0.35)))
        # glints on the rim
        for ang, r in ((-135, 4.6), (-112, 2.4), (40, 3.0)):
            a = math.radians(ang)
            out.append(sparkle(cx + 39.5 * math.cos(a), cy + 39.5 * math.sin(a), r,
                               fill=WHITE, fill_opacity=0.95))
    d.add(g(out, transform="scale(4)") if big else out)
    return d


# ============================================================ meals ====
# Foods of the plan: a carbohydrate food (sweet potato,
# buckwheat groats or brown rice), chicken breast, fish and vegetables.

def food_sweet_potato_pieces(d, rng, s=1.0):
    out = []
    spots = [(-34, -22, 20), (8, -34, 25), (34, 6, 10), (-14, 16, -15), (22, 36, 40), (-40, 30, 5)]
    for x, y, a in spots:
        x, y = x * s, y * s
        out.append(g([
            rect(-22, -17, 44, 34, 11, fill="#B5542A"),
            rect(-19.5, -14.5, 39, 29, 9, fill=d.lin([(0, "#FFB15C"), (1, "#F07F25")])),
            path("M-12,-6 Q-4,-10 6,-7", fill="none", stroke="#FFD39A", stroke_width=3,
                 stroke_linecap="round", stroke_opacity=0.8),
            circle(8, 5, 1.6, fill="#C96524", fill_opacity=0.6),
        ], transform=tr(x, y, a + rng.uniform(-8, 8))))
    return out


def food_groats(d, rng, s=1.0):
    out = [path(blob(0, 0, 70 * s, 58 * s, rng, 0.08, 11), fill="#8A5530")]
    cols = ["#A0673A", "#B97D45", "#8E5A2E", "#C48A52", "#D39B62", "#7E4A26"]
    k = max(1.0, s * 0.7)  # bigger grains (and fewer) on bigger mounds
    for _ in range(int(230 * s * s / (k * k))):
        r = 62 * s * math.sqrt(rng.random())
        a = rng.uniform(0, 2 * math.pi)
        x, y = r * math.cos(a), r * math.sin(a) * 0.83
        sz = rng.uniform(4.2, 5.6) * k
        pts = [(sz * math.cos(t), sz * math.sin(t)) for t in
               (math.radians(-90), math.radians(30), math.radians(150))]
        out.append(g(path(smooth_closed(pts), fill=rng.choice(cols)),
                     transform=tr(x, y, rng.uniform(0, 120))))
    for _ in range(int(24 * s)):
        r = 55 * s * math.sqrt(rng.random())
        a = rng.uniform(0, 2 * math.pi)
        out.append(circle(r * math.cos(a), r * math.sin(a) * 0.83 - 1, 1.3, fill="#E2B27A",
                          fill_opacity=0.9))
    return out


def food_rice(d, rng, s=1.0):
    out = [path(blob(0, 0, 70 * s, 58 * s, rng, 0.08, 11), fill="#C99E68")]
    cols = ["#E9D2A6", "#DDBF8C", "#F2E2C2", "#D2AE78", "#E4C796"]
    k = max(1.0, s * 0.7)
    for _ in range(int(260 * s * s / (k * k))):
        r = 63 * s * math.sqrt(rng.random())
        a = rng.uniform(0, 2 * math.pi)
        x, y = r * math.cos(a), r * math.sin(a) * 0.83
        out.append(ellipse(x, y, 6.2 * k, 2.6 * k, fill=rng.choice(cols),
                           transform="rotate(%s %s %s)" % (f(rng.uniform(0, 180)), f(x), f(y))))
    return out


def food_chicken(d, rng, s=1.0, grill=True):
    """Sliced grilled chicken breast fanned out."""
    out = []
    for i in range(4):
        x = (-36 + i * 24) * s
        y = (abs(i - 1.5) * 6 - 4) * s
        parts = [path(blob(0, 0, 22, 52, rng, 0.06, 8), fill="#C98A4E"),
                 path(blob(0, 0, 17, 47, rng, 0.05, 8), fill=d.lin([(0, "#F7E2C0"), (1, "#EBC894")]))]
        if grill:
            for k in (-26, -8, 10, 28):
                parts.append(line(-14, k - 7, 14, k + 7, stroke="#9C5E2C", stroke_width=4,
                                  stroke_linecap="round", stroke_opacity=0.75))
        out.append(g(parts, transform=tr(x, y, -12 + i * 8, s)))
    return out


def food_fish(d, rng, s=1.0, salmon=True):
    """Fish fillet with a lemon wedge."""
    if salmon:
        base, flesh, flake = "#E4623F", d.lin([(0, "#FF9C78"), (1, "#FF7A55")]), "#FFE3D6"
    else:
        base, flesh, flake = "#D08A3E", d.lin([(0, "#FFF4DE"), (1, "#F4D6A2")]), "#E9C27F"
    out = [path("M-70,-8 C-60,-40 -10,-46 30,-36 C58,-30 74,-12 72,6 C70,28 40,40 0,38 "
                "C-40,36 -78,22 -70,-8 Z", fill=base),
           path("M-63,-7 C-54,-34 -10,-39 28,-30 C52,-25 66,-10 65,5 C63,24 36,33 0,31 "
                "C-36,29 -70,17 -63,-7 Z", fill=flesh)]
    for k in range(6):
        x = -44 + k * 19
        out.append(path("M%s,-26 C%s,-8 %s,10 %s,28" % (f(x), f(x + 10), f(x + 2), f(x + 11)),
                        fill="none", stroke=flake, stroke_width=3, stroke_linecap="round",
                        stroke_opacity=0.85))
    if not salmon:
        out.append(path("M-50,-20 C-20,-30 20,-30 50,-18", fill="none", stroke="#E0B374",
                        stroke_width=6, stroke_linecap="round", stroke_opacity=0.5))
    # herbs
    for (x, y, a) in ((-18, -10, 30), (12, 8, -40), (36, -12, 70)):
        out.append(ellipse(x, y, 5.5, 2.6, fill=GREEN2, transform="rotate(%d %d %d)" % (a, x, y)))
    # lemon wedge
    out.append(g([path("M0,0 L-32,-10 A34,34 0 0 1 16,-29 Z", fill="#F2C200"),
                  path("M0,0 L-27,-9 A28.5,28.5 0 0 1 13,-24.5 Z", fill="#FFF0A0"),
                  path("M0,0 L-20,-16 M0,0 L-7,-23 M0,0 L6,-24", stroke="#F7DA4A",
                       stroke_width=2, fill="none")],
                 transform=tr(44, 50, 15)))
    return [g(out, transform="scale(%s)" % f(s))]


def veg_broccoli(d, rng, x, y, s=1.0, rot=0):
    out = [path("M-6,8 L-9,34 Q0,38 9,34 L6,8 Z", fill="#8FCB6B")]
    for (bx, by, r) in ((-14, 0, 12), (13, 0, 12), (0, -9, 14), (-6, 10, 10), (7, 10, 10)):
        out.append(circle(bx, by, r, fill="#2C8A46"))
    for (bx, by, r) in ((-14, -2, 8), (13, -2, 8), (0, -11, 10), (-6, 8, 6), (7, 8, 6)):
        out.append(circle(bx, by, r, fill="#3AAE55"))
    for _ in range(10):
        out.append(circle(rng.uniform(-18, 18), rng.uniform(-18, 10), rng.uniform(1.5, 2.5),
                          fill="#56C46E"))
    return g(out, transform=tr(x, y, rot, s))


def veg_tomato(d, rng, x, y, s=1.0):
    return g([circle(0, 0, 15, fill=d.rad([(0, "#FF8A7A"), (1, "#E8383D")], cx=0.35, cy=0.35, r=0.75)),
              path(star_path(0, 0, 7, 2.6, 5, rng.uniform(0, 72)), fill="#2E9E5B"),
              ellipse(-6, -6, 3.5, 2, fill=WHITE, fill_opacity=0.5, transform="rotate(-40 -6 -6)")],
             transform=tr(x, y, 0, s))


def veg_cucumber(d, rng, x, y, s=1.0):
    out = [circle(0, 0, 17, fill="#2F7D3A"), circle(0, 0, 14.5, fill="#CBEAA6"),
           circle(0, 0, 9, fill="#E3F4C8")]
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        out.append(ellipse(5 * math.cos(a), 5 * math.sin(a), 1.7, 1.0, fill="#B5D98A",
                           transform="rotate(%s %s %s)" % (f(math.degrees(a)), f(5 * math.cos(a)),
                                                          f(5 * math.sin(a)))))
    return g(out, transform=tr(x, y, 0, s))


def veg_carrot_sticks(d, rng, x, y, s=1.0, rot=0):
    out = []
    for i in range(4):
        out.append(rect(-34, -4, 68, 8, 4, fill="#F57C1F" if i % 2 else "#FF9132",
                        transform="translate(0 %d) rotate(%d)" % (-15 + i * 10, rng.uniform(-8, 8))))
    return g(out, transform=tr(x, y, rot, s))


def veg_carrot_rounds(d, rng, x, y, s=1.0):
    return g([circle(0, 0, 12, fill="#F07A1A"), circle(0, 0, 9.5, fill="#FF9A3C"),
              circle(0, 0, 4.5, fill="#FFB765")], transform=tr(x, y, 0, s))


def veg_peas(d, rng, x, y, n=14, spread=24):
    out = []
    for _ in range(n):
        px, py = rng.uniform(-spread, spread), rng.uniform(-spread * 0.7, spread * 0.7)
        out.append(circle(x + px, y + py, 6.5, fill="#5DBB3F"))
        out.append(circle(x + px - 1.8, y + py - 1.8, 2, fill="#9BE07A"))
    return out


def veg_pepper_strips(d, rng, x, y, s=1.0, rot=0):
    out = []
    for i, c in enumerate(("#FF5A5F", "#FFC83D", "#FF5A5F", "#FFC83D")):
        out.append(g(path("M-30,0 Q0,-16 30,0", fill="none", stroke=c, stroke_width=8,
                          stroke_linecap="round"), transform="translate(0 %d)" % (-16 + i * 11)))
    return g(out, transform=tr(x, y, rot, s))


def veg_leaf(d, rng, x, y, s=1.0, rot=0, col="#52B84B"):
    return g([path("M0,-40 C26,-26 28,20 0,40 C-28,20 -26,-26 0,-40 Z", fill=col),
              path("M0,-34 L0,36 M0,-10 L12,-20 M0,4 L-13,-6 M0,18 L12,8", fill="none",
                   stroke=light(col, 0.45), stroke_width=2.4, stroke_linecap="round")],
             transform=tr(x, y, rot, s))


def veg_asparagus(d, rng, x, y, s=1.0, rot=0):
    out = []
    for i in range(4):
        yy = -15 + i * 10
        out.append(rect(-36, yy - 3.5, 66, 7, 3.5, fill="#6DB24A"))
        out.append(ellipse(34, yy, 8, 5, fill="#3F8A35"))
        for k in (-20, -2, 16):
            out.append(path("M%d,%s l4,-2" % (k, f(yy - 1)), stroke="#3F8A35", stroke_width=2,
                            stroke_linecap="round", fill="none"))
    return g(out, transform=tr(x, y, rot, s))


def veg_beans(d, rng, x, y, s=1.0, rot=0):
    out = []
    for i in range(6):
        out.append(g(path("M-32,0 Q0,-7 32,0", fill="none", stroke="#3E9A3A" if i % 2 else "#4FB14A",
                          stroke_width=7, stroke_linecap="round"),
                     transform="translate(%d %d) rotate(%d)" % (rng.uniform(-4, 4), -22 + i * 9,
                                                                 rng.uniform(-10, 10))))
    return g(out, transform=tr(x, y, rot, s))


def veg_cauliflower(d, rng, x, y, s=1.0):
    out = [path("M-12,10 L12,10 L6,30 L-6,30 Z", fill="#A9D98C")]
    for (bx, by, r) in ((-12, 0, 12), (12, 0, 12), (0, -10, 13), (0, 6, 11)):
        out.append(circle(bx, by, r, fill="#F3EEDC"))
        out.append(circle(bx - 2, by - 2, r * 0.55, fill="#FFFDF4"))
    return g(out, transform=tr(x, y, 0, s))


# each vegetable mix is drawn into the vegetable quarter (local coordinates)
def veg_mix(d, rng, kind):
    if kind == "broccoli-tomato":
        return [veg_broccoli(d, rng, -22, -10, 1.15, -20), veg_broccoli(d, rng, 24, -22, 1.0, 25),
                veg_tomato(d, rng, 20, 22), veg_tomato(d, rng, -10, 34), veg_tomato(d, rng, 44, 8, 0.9)]
    if kind == "cucumber-tomato":
        return [veg_cucumber(d, rng, -30, -14), veg_cucumber(d, rng, -4, -28), veg_cucumber(d, rng, -22, 16),
                veg_tomato(d, rng, 18, 4), veg_tomato(d, rng, 10, 32), veg_leaf(d, rng, 40, -16, 0.5, 30)]
    if kind == "carrot-peas":
        return [veg_carrot_sticks(d, rng, -6, -18, 0.95, 20)] + veg_peas(d, rng, 6, 24, 14, 26)
    if kind == "pepper-leaf":
        return [veg_leaf(d, rng, -28, 0, 0.8, -30), veg_leaf(d, rng, 2, -6, 0.75, 20, "#3FA34D"),
                veg_pepper_strips(d, rng, 14, 20, 0.9, -25)]
    if kind == "asparagus-tomato":
        return [veg_asparagus(d, rng, -4, -10, 1.0, -15), veg_tomato(d, rng, -18, 32),
                veg_tomato(d, rng, 14, 36, 0.9)]
    if kind == "beans-carrot":
        return [veg_beans(d, rng, -6, -8, 0.95, 15), veg_carrot_rounds(d, rng, -26, 30),
                veg_carrot_rounds(d, rng, 0, 36), veg_carrot_rounds(d, rng, 26, 30)]
    if kind == "cauliflower-broccoli":
        return [veg_cauliflower(d, rng, -24, -4, 1.1), veg_broccoli(d, rng, 20, -18, 1.0, 15),
                veg_broccoli(d, rng, 14, 24, 0.9, -30)]
    if kind == "salad":
        return [veg_leaf(d, rng, -24, -8, 0.75, -50), veg_leaf(d, rng, 18, -16, 0.7, 40, "#3FA34D"),
                veg_leaf(d, rng, -4, 18, 0.6, 100, "#7CCB5A"), veg_cucumber(d, rng, 26, 22, 0.9),
                veg_tomato(d, rng, -30, 30, 0.9)]
    raise ValueError(kind)


VEG_MIXES = ["broccoli-tomato", "cucumber-tomato", "carrot-peas", "pepper-leaf",
             "asparagus-tomato", "beans-carrot", "cauliflower-broccoli", "salad"]
PLATE_RIMS = [WHITE, "#F4F8FF", "#FFF8EE", "#F3FBF4", WHITE, "#F7F4FF"]


def meal_carb(m):
    """Carbohydrate food for picture m: it first shows on plan day m,
    whose day of the six-day cycle j picks the food: groats or brown rice on
    days 3 and 6 for everybody; on the other days sweet potato (female) or
    groats/brown rice (male), shared out between the plates."""
    j = (m - 1) % 6 + 1
    if j == 3:
        return "groats"
    if j == 6:
        return "rice"
    # days 1, 2, 4, 5: alternate the women's sweet potato with the men's food
    male = "groats" if j in (1, 5) else "rice"
    return "sweet-potato" if (j + (m - 1) // 6) % 2 == 1 else male


def meal(m):
    d = Doc(512)
    rng = random.Random(1000 + m)
    rim = PLATE_RIMS[m % len(PLATE_RIMS)]
    d.add(ellipse(262, 268, 238, 236, fill="#000000", fill_opacity=0.10))
    d.add(circle(256, 256, 238, fill=d.lin([(0, WHITE), (1, mix(rim, GREY2, 0.5))])))
    d.add(circle(256, 256, 236, fill="none", stroke=GREY2, stroke_width=2))
    d.add(circle(256, 256, 188, fill=d.rad([(0, WHITE), (0.85, mix(rim, GREY1, 0.5)), (1, GREY2)])))
    d.add(path("M100,150 A188,188 0 0 1 200,78", fill="none", stroke=WHITE, stroke_width=10,
               stroke_linecap="round", stroke_opacity=0.9))
    rot = (m * 73) % 360
    carb = meal_carb(m)
    salmon = (m + (m - 1) // 8) % 2 == 1
    veg = VEG_MIXES[(m * 3 + (m - 1) // 8) % len(VEG_MIXES)]
    # quarter centres at radius 88, every 90 degrees from the plate's rotation
    pos = []
    for k in range(4):
        a = math.radians(rot + 90 * k - 135)
        pos.append((256 + 90 * math.cos(a), 256 + 90 * math.sin(a)))
    S = 1.32
    items = []
    if carb == "sweet-potato":
        items.append(g(food_sweet_potato_pieces(d, rng, 0.95), transform=tr(pos[0][0], pos[0][1], 0, S)))
    elif carb == "groats":
        items.append(g(food_groats(d, rng, 1.0), transform=tr(pos[0][0], pos[0][1], 0, S)))
    else:
        items.append(g(food_rice(d, rng, 1.0), transform=tr(pos[0][0], pos[0][1], 0, S)))
    items.append(g(food_chicken(d, rng, 0.95, True), transform=tr(pos[1][0], pos[1][1], rot, S)))
    items.append(g(food_fish(d, rng, 0.95, salmon), transform=tr(pos[3][0], pos[3][1], rot - 20, S * 0.88)))
    items.append(g(veg_mix(d, rng, veg), transform=tr(pos[2][0], pos[2][1], 0, S * 1.08)))
    d.add(items)
    # a few herb leaves scattered
    for _ in range(6):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, 40)
        x, y = 256 + r * math.cos(a), 256 + r * math.sin(a)
        d.add(ellipse(x, y, 6, 3, fill=GREEN, transform="rotate(%d %s %s)" % (rng.uniform(0, 180), f(x), f(y))))
    return d


# ============================================================ foods ====
def shadow(d, y=430, rx=150, ry=22):
    return ellipse(256, y, rx, ry, fill="#000000", fill_opacity=0.08)


def food(n):
    d = Doc(512)
    rng = random.Random(2000 + n)
    FOODS[n - 1][1](d, rng)
    return d


def f_sweet_potato(d, rng):
    d.add(shadow(d, 410, 170))
    d.add(g([path("M-170,10 C-160,-60 -60,-95 40,-80 C130,-66 180,-20 170,30 C160,80 60,100 -40,90 "
                  "C-130,80 -176,50 -170,10 Z", fill=d.lin([(0, "#C2643A"), (1, "#8E3E22")])),
             path("M-120,-30 C-80,-55 -20,-64 40,-58", fill="none", stroke="#D98458", stroke_width=10,
                  stroke_linecap="round"),
             circle(-60, 20, 4, fill="#6E2D18"), circle(20, 40, 3, fill="#6E2D18"),
             circle(90, -10, 4, fill="#6E2D18")], transform=tr(220, 250, -12)))
    d.add(g([ellipse(0, 0, 82, 70, fill="#A9472A"), ellipse(0, 0, 74, 62, fill=d.rad(
        [(0, "#FFC277"), (0.7, "#FF9B3D"), (1, "#F07F25")])),
             ellipse(0, 0, 40, 32, fill="none", stroke="#FFCF8A", stroke_width=4, stroke_opacity=0.7)],
            transform=tr(360, 330, 10)))


def bowl(d, fill_fn, rng, body=BLUE):
    """Bowl from a three-quarter view, contents drawn by fill_fn in the opening."""
    d.add(shadow(d, 430, 160))
    d.add(path("M76,250 C80,360 160,420 256,420 C352,420 432,360 436,250 Z",
               fill=d.lin([(0, light(body, 0.15)), (1, dark(body, 0.15))])))
    d.add(ellipse(256, 250, 180, 56, fill=dark(body, 0.25)))
    fill_fn()
    d.add(path("M100,300 C130,370 180,395 230,402", fill="none", stroke=WHITE, stroke_width=12,
               stroke_linecap="round", stroke_opacity=0.3))


def f_groats(d, rng):
    def inner():
        d.add(g(food_groats(d, rng, 2.3), transform="translate(256 236) scale(1 0.45)"))
        d.add(g(food_groats(d, rng, 1.5), transform="translate(256 222) scale(1 0.5)"))
        d.add(veg_leaf(d, rng, 300, 200, 0.6, 60, GREEN))
    bowl(d, inner, rng, ORANGE)


def f_rice(d, rng):
    def inner():
        d.add(g(food_rice(d, rng, 2.3), transform="translate(256 236) scale(1 0.45)"))
        d.add(g(food_rice(d, rng, 1.5), transform="translate(256 222) scale(1 0.5)"))
    bowl(d, inner, rng, BLUE)


def f_chicken(d, rng):
    d.add(shadow(d, 400, 170))
    d.add(g([path("M-150,-20 C-140,-90 -30,-110 60,-90 C150,-70 180,0 150,50 C120,100 10,110 -70,90 "
                  "C-140,72 -160,30 -150,-20 Z", fill="#B86F36"),
             path("M-135,-20 C-126,-80 -30,-96 56,-78 C136,-60 160,-2 135,42 C108,88 8,96 -66,78 "
                  "C-126,62 -144,24 -135,-20 Z", fill=d.lin([(0, "#F2B87A"), (1, "#D99052")]))]
            + [line(-110 + k * 48, -60, -60 + k * 48, 70, stroke="#8C4C1F", stroke_width=12,
                    stroke_linecap="round", stroke_opacity=0.75) for k in range(5)]
            + [path("M-90,-60 C-40,-78 30,-78 80,-60", fill="none", stroke=WHITE, stroke_width=8,
                    stroke_linecap="round", stroke_opacity=0.3)],
            transform=tr(256, 250, -8)))
    for (x, y, a) in ((150, 180, 30), (340, 320, 70)):
        d.add(veg_leaf(d, rng, x, y, 0.45, a, GREEN))


def f_salmon(d, rng):
    d.add(shadow(d, 390, 175))
    d.add(g(food_fish(d, rng, 2.4, True)[0], transform="translate(246 246) rotate(-8)"))


def f_broccoli(d, rng):
    d.add(shadow(d, 440, 130))
    d.add(veg_broccoli(d, rng, 256, 220, 5.2, 0))


def f_carrot(d, rng):
    d.add(shadow(d, 425, 165))
    d.add(g([g([veg_leaf(d, rng, 0, -46, 1.05, 0, GREEN), veg_leaf(d, rng, -26, -38, 0.9, -38, GREEN2),
                veg_leaf(d, rng, 26, -38, 0.9, 38, "#5CC96F")], transform="translate(-150 0) rotate(-90)"),
             path("M-160,0 C-160,-44 -130,-58 -96,-56 L150,-12 C172,-8 172,8 150,12 L-96,56 "
                  "C-130,58 -160,44 -160,0 Z", fill=d.lin([(0, "#FFA24A"), (1, "#EE7418")])),
             path("M-60,-30 l24,6 M-10,22 l26,-5 M50,-14 l20,3 M-110,22 l22,5 M90,8 l16,-2", fill="none",
                  stroke="#D8620F", stroke_width=7, stroke_linecap="round"),
             path("M-140,-26 C-110,-40 -80,-42 -40,-36", fill="none", stroke="#FFD09A",
                  stroke_width=10, stroke_linecap="round", stroke_opacity=0.8)],
            transform=tr(270, 250, -30)))


def f_tomato(d, rng):
    d.add(shadow(d, 420, 150))
    d.add(path("M256,120 C360,110 420,180 420,270 C420,360 350,410 256,410 C162,410 92,360 92,270 "
               "C92,180 152,110 256,120 Z", fill=d.rad([(0, "#FF8A7A"), (0.7, "#F0444A"), (1, "#C92A33")],
                                                       cx=0.38, cy=0.35, r=0.75)))
    d.add(path(star_path(256, 140, 70, 22, 5, -90), fill=GREEN2))
    d.add(rect(249, 92, 14, 48, 7, fill="#2B7A45"))
    d.add(ellipse(180, 210, 36, 18, fill=WHITE, fill_opacity=0.4, transform="rotate(-40 180 210)"))


def f_cucumber(d, rng):
    d.add(shadow(d, 420, 170))
    d.add(g([rect(-190, -50, 300, 100, 50, fill=d.lin([(0, "#4FA65A"), (1, "#2B6E34")])),
             path("M-160,-28 L60,-28", stroke="#7CC47F", stroke_width=8, stroke_linecap="round",
                  fill="none")]
            + [circle(-140 + k * 45, 10 + (k % 2) * 14, 3.5, fill="#8FD08E") for k in range(6)],
            transform=tr(236, 226, -15)))
    for (x, y) in ((350, 330), (250, 350)):
        d.add(veg_cucumber(d, rng, x, y, 3.2))


def f_avocado(d, rng):
    d.add(shadow(d, 430, 150))
    shape = ("M0,-170 C50,-170 70,-110 90,-50 C120,20 130,60 120,100 C105,160 55,190 0,190 "
             "C-55,190 -105,160 -120,100 C-130,60 -120,20 -90,-50 C-70,-110 -50,-170 0,-170 Z")
    d.add(g([path(shape, fill="#2F5E2A"),
             path(shape, fill="#DDF0A0", transform="scale(0.88)"),
             path(shape, fill=d.rad([(0, "#F4F9C4"), (1, "#B9DE6E")]), transform="scale(0.8)"),
             circle(0, 60, 62, fill=d.rad([(0, "#C9874E"), (1, "#8A4B22")], cx=0.4, cy=0.35, r=0.7)),
             ellipse(-20, 38, 16, 10, fill=WHITE, fill_opacity=0.35, transform="rotate(-30 -20 38)")],
            transform=tr(256, 236, 15)))


def f_egg(d, rng):
    d.add(shadow(d, 420, 170))
    for (x, y, a) in ((180, 270, -15), (340, 260, 20)):
        d.add(g([ellipse(0, 0, 86, 115, fill=WHITE, stroke=GREY2, stroke_width=4),
                 circle(0, 15, 52, fill=d.rad([(0, "#FFD54F"), (1, "#FFB300")])),
                 circle(-14, 0, 12, fill=WHITE, fill_opacity=0.45)], transform=tr(x, y, a)))


def f_apple(d, rng):
    d.add(shadow(d, 430, 150))
    d.add(path("M256,150 C300,115 400,120 420,210 C440,300 380,420 300,420 C280,420 268,410 256,410 "
               "C244,410 232,420 212,420 C132,420 72,300 92,210 C112,120 212,115 256,150 Z",
               fill=d.rad([(0, "#B6E86A"), (0.7, "#6CC04A"), (1, "#3F9A3A")], cx=0.4, cy=0.35, r=0.75)))
    d.add(path("M256,160 C258,130 266,100 282,80", fill="none", stroke="#7A4A24", stroke_width=14,
               stroke_linecap="round"))
    d.add(veg_leaf(d, rng, 320, 100, 0.8, 60, GREEN2))
    d.add(ellipse(160, 220, 30, 50, fill=WHITE, fill_opacity=0.35, transform="rotate(20 160 220)"))


def f_pepper(d, rng):
    d.add(shadow(d, 432, 150))
    body = ("M256,150 C290,128 350,126 385,150 C420,176 424,250 414,310 C404,370 384,414 340,418 "
            "C312,420 300,398 284,404 C270,414 242,414 228,404 C212,398 200,420 172,418 "
            "C128,414 108,370 98,310 C88,250 92,176 127,150 C162,126 222,128 256,150 Z")
    d.add(path(body, fill=d.rad([(0, "#FF8A7A"), (0.65, "#F0444A"), (1, "#C0262E")], cx=0.4, cy=0.35, r=0.8)))
    for x0, x1 in ((200, 196), (312, 316)):
        d.add(path("M%d,165 C%d,260 %d,340 %d,408" % (x0, x0 - (256 - x0) * 0.3, x1, x1), fill="none",
                   stroke="#B8222B", stroke_width=7, stroke_opacity=0.45, stroke_linecap="round"))
    d.add(path("M190,158 C210,132 302,132 322,158 C300,176 212,176 190,158 Z", fill=GREEN2))
    d.add(path("M256,156 C254,124 262,104 292,92", fill="none", stroke="#2B7A45", stroke_width=22,
               stroke_linecap="round"))
    d.add(ellipse(150, 250, 20, 60, fill=WHITE, fill_opacity=0.35, transform="rotate(10 150 250)"))


def f_salad(d, rng):
    def inner():
        leaves = [(-110, -8, -70, GREEN), (-50, -24, -20, "#3FA34D"), (20, -26, 15, "#7CCB5A"),
                  (90, -12, 60, GREEN), (-10, 6, 90, "#5CC96F")]
        for x, y, a, c in leaves:
            d.add(veg_leaf(d, rng, 256 + x, 232 + y, 1.35, a, c))
        for x, y in ((-80, 10), (60, 14), (120, 2)):
            d.add(veg_tomato(d, rng, 256 + x, 236 + y, 1.8))
        for x, y in ((-30, 18), (20, 20)):
            d.add(veg_cucumber(d, rng, 256 + x, 236 + y, 1.6))
    bowl(d, inner, rng, GREEN2)


def f_lemon(d, rng):
    d.add(shadow(d, 430, 160))
    d.add(g([path("M-170,0 C-170,-100 -90,-130 0,-130 C90,-130 170,-100 170,0 C170,100 90,130 0,130 "
                  "C-90,130 -170,100 -170,0 Z", fill=d.rad([(0, "#FFF07A"), (1, "#F2C200")], cx=0.4, cy=0.35)),
             ellipse(-176, 0, 18, 14, fill="#F2C200"), ellipse(176, 0, 18, 14, fill="#F2C200"),
             ellipse(-60, -60, 50, 22, fill=WHITE, fill_opacity=0.35, transform="rotate(-15 -60 -60)")],
            transform=tr(220, 230, -20)))
    seg = []
    for i in range(8):
        a = 360.0 * i / 8
        seg.append(path("M0,0 L-20,-78 Q0,-88 20,-78 Z", fill="#FFE56B", transform="rotate(%s)" % f(a)))
    d.add(g([circle(0, 0, 100, fill="#F2C200"), circle(0, 0, 90, fill="#FFF8D0")] + seg
            + [circle(0, 0, 8, fill="#FFF8D0")], transform=tr(340, 330, 10)))


def f_strawberry(d, rng):
    d.add(shadow(d, 430, 140))
    d.add(path("M256,140 C340,130 420,170 410,240 C400,320 320,400 256,420 C192,400 112,320 102,240 "
               "C92,170 172,130 256,140 Z", fill=d.rad([(0, "#FF8A8D"), (0.7, RED), (1, "#D8363C")],
                                                      cx=0.4, cy=0.35, r=0.75)))
    for _ in range(26):
        x, y = rng.uniform(140, 372), rng.uniform(180, 380)
        if abs(x - 256) > (420 - y) * 0.75 + 10 and y > 300:
            continue
        d.add(ellipse(x, y, 4, 6.5, fill="#FFE08A"))
    d.add(path(star_path(256, 146, 80, 26, 6, -90), fill=GREEN2))
    d.add(rect(249, 86, 14, 50, 7, fill="#2B7A45"))
    d.add(ellipse(180, 210, 22, 36, fill=WHITE, fill_opacity=0.3, transform="rotate(30 180 210)"))


def f_oats(d, rng):
    def inner():
        d.add(ellipse(256, 246, 168, 48, fill="#F4E6CC"))
        for _ in range(70):
            x, y = rng.uniform(110, 400), rng.uniform(220, 270)
            if ((x - 256) / 160.0) ** 2 + ((y - 246) / 44.0) ** 2 > 1:
                continue
            d.add(ellipse(x, y, 9, 5, fill=rng.choice(["#E2CDA4", "#D9BE8E", "#EBDAB8"]),
                          transform="rotate(%d %s %s)" % (rng.uniform(0, 180), f(x), f(y))))
        for x, y in ((210, 236), (240, 252), (300, 240), (272, 228)):
            d.add(circle(x, y, 15, fill="#4B5BD6"))
            d.add(circle(x - 4, y - 4, 4, fill="#9AA6FF"))
        d.add(veg_leaf(d, rng, 330, 232, 0.5, 70, GREEN))
    bowl(d, inner, rng, PURPLE)


FOODS = [
    ("sweet potato", f_sweet_potato),
    ("buckwheat groats", f_groats),
    ("brown rice", f_rice),
    ("chicken breast", f_chicken),
    ("salmon fillet", f_salmon),
    ("broccoli", f_broccoli),
    ("carrot", f_carrot),
    ("tomato", f_tomato),
    ("cucumber", f_cucumber),
    ("avocado", f_avocado),
    ("boiled egg", f_egg),
    ("green apple", f_apple),
    ("bell pepper", f_pepper),
    ("green salad", f_salad),
    ("lemon", f_lemon),
    ("strawberry", f_strawberry),
    ("oatmeal with blueberries", f_oats),
]
assert len(FOODS) == 17


# ============================================================ tips =====
def tip_hydration(d):
    return [path("M-20,-30 L20,-30 L15.5,29 Q15,34 10,34 L-10,34 Q-15,34 -15.5,29 Z", fill=WHITE,
                 fill_opacity=0.95),
            path("M-18.2,-6 Q-9,-10 0,-6 Q9,-2 18.2,-6 L15.3,27 Q15,30 11,30 L-11,30 Q-15,30 -15.3,27 Z",
                 fill="#9CC4FF"),
            circle(-6, 10, 3, fill=WHITE, fill_opacity=0.8), circle(5, 18, 2, fill=WHITE, fill_opacity=0.8),
            path("M24,-34 C24,-34 34,-22 34,-16 C34,-10 29,-6 24,-6 C19,-6 14,-10 14,-16 C14,-22 24,-34 24,-34 Z",
                 fill=WHITE, stroke=BLUE, stroke_width=2.5)]


def tip_sleep(d):
    return [crescent(-4, 4, 27, 12, -10, 22, fill="#FFE58A"),
            sparkle(20, -24, 7, fill=WHITE), sparkle(30, 4, 4.5, fill=WHITE), sparkle(8, -34, 3.5, fill=WHITE)]


def foot(x, y, rot, s=1):
    return g([path("M0,-14 C8,-14 11,-4 10,6 C9,16 6,24 0,24 C-6,24 -9,16 -10,6 C-11,-4 -8,-14 0,-14 Z",
                   fill=WHITE),
              circle(-7, -22, 4, fill=WHITE), circle(-1, -25, 3.6, fill=WHITE),
              circle(5, -24, 3.2, fill=WHITE), circle(10, -20, 2.8, fill=WHITE)],
             transform=tr(x, y, rot, s))


def tip_walking(d):
    return [foot(-12, 10, -12), foot(14, -10, 12, 0.95)]


def tip_portion(d):
    r = 30
    return [circle(0, 0, 34, fill=WHITE), circle(0, 0, r, fill=GREY1),
            path("M0,0 L0,%d A%d,%d 0 0 1 0,%d Z" % (-r + 3, r - 3, r - 3, r - 3), fill=GREEN),
            path("M0,0 L0,%d A%d,%d 0 0 1 %d,0 Z" % (r - 3, r - 3, r - 3, -(r - 3)), fill=ORANGE),
            path("M0,0 L%d,0 A%d,%d 0 0 1 0,%d Z" % (-(r - 3), r - 3, r - 3, -(r - 3)), fill=RED),
            line(0, -r, 0, r, stroke=WHITE, stroke_width=3), line(-r, 0, 0, 0, stroke=WHITE, stroke_width=3)]


def tip_vegetables(d):
    rng = random.Random(5)
    return [g([path("M-8,-30 C-4,-34 4,-34 8,-30 L2,30 Q0,34 -2,30 Z", fill=ORANGE),
               path("M-6,-14 l6,2 M-4,2 l5,-2 M-3,14 l4,2", stroke="#E07B1A", stroke_width=2,
                    stroke_linecap="round", fill="none"),
               path("M0,-30 L-8,-44 M0,-30 L0,-46 M0,-30 L8,-44", stroke=GREEN, stroke_width=4,
                    stroke_linecap="round", fill="none")], transform=tr(-10, 6, -30)),
            g(veg_broccoli(d, rng, 0, 0, 1, 0), transform=tr(16, 4, 15, 0.9))]


def tip_protein(d):
    return [g([path("M-6,6 L-26,26", stroke=WHITE, stroke_width=7, stroke_linecap="round"),
               circle(-28, 20, 5.5, fill=WHITE), circle(-20, 28, 5.5, fill=WHITE),
               path(blob(8, -8, 22, 18, random.Random(3), 0.05, 8, -45), fill="#E0A05A"),
               path(blob(8, -8, 17, 13, random.Random(4), 0.05, 8, -45), fill="#F3C48A"),
               ellipse(2, -14, 6, 3, fill=WHITE, fill_opacity=0.5, transform="rotate(-45 2 -14)")],
              transform=tr(0, 2))]


def tip_no_sugar(d):
    cup = [path("M-16,-18 L16,-18 L12,30 Q11.5,34 8,34 L-8,34 Q-11.5,34 -12,30 Z", fill=WHITE),
           rect(-19, -24, 38, 8, 4, fill=GREY2), path("M2,-24 L8,-40 L18,-40", fill="none", stroke=WHITE,
                                                      stroke_width=4, stroke_linecap="round",
                                                      stroke_linejoin="round"),
           path("M-14.5,2 L14.5,2 L13.3,16 L-13.3,16 Z", fill=RED)]
    ring = [circle(0, 0, 34, fill="none", stroke=WHITE, stroke_width=10),
            line(-24, -24, 24, 24, stroke=WHITE, stroke_width=10, stroke_linecap="round"),
            circle(0, 0, 34, fill="none", stroke=RED, stroke_width=6),
            line(-24, -24, 24, 24, stroke=RED, stroke_width=6, stroke_linecap="round")]
    return [g(cup, transform="scale(0.9)")] + ring


def tip_weigh(d):
    cal = [rect(-12, -12, 24, 24, 5, fill=WHITE), path("M-12,-4 L-12,-7 Q-12,-12 -7,-12 L7,-12 Q12,-12 12,-7 "
                                                       "L12,-4 Z", fill=RED)]
    for i in range(3):
        for k in range(2):
            cal.append(circle(-6 + i * 6, 2 + k * 5, 1.6, fill=GREY3 if (i, k) != (2, 1) else BLUE))
    return [g(picto_scale(d, BLUE, False), transform="translate(-4 4) scale(1.2)"),
            g(cal, transform="translate(24 -24)")]


def tip_mindful(d):
    return [path("M-32,0 L32,0 C32,20 18,32 0,32 C-18,32 -32,20 -32,0 Z", fill=WHITE),
            rect(-12, 30, 24, 5, 2.5, fill=WHITE),
            path("M-20,0 Q-10,-6 0,-2 Q10,-6 20,0 Z", fill="#FFE2C2"),
            path("M0,-12 C-4,-20 -20,-20 -20,-30 C-20,-38 -8,-40 0,-32 C8,-40 20,-38 20,-30 C20,-20 4,-20 0,-12 Z",
                 fill="#FFD0E0")]


def tip_cooking(d):
    return [path("M-34,-2 L0,-32 L34,-2", fill="none", stroke=WHITE, stroke_width=6, stroke_linecap="round",
                 stroke_linejoin="round"),
            path("M-24,4 L24,4 L22,28 Q21,32 16,32 L-16,32 Q-21,32 -22,28 Z", fill=WHITE),
            rect(-30, 6, 8, 5, 2.5, fill=WHITE), rect(22, 6, 8, 5, 2.5, fill=WHITE),
            rect(-26, -3, 52, 6, 3, fill=light(ORANGE, 0.7)), rect(-5, -8, 10, 5, 2.5, fill=light(ORANGE, 0.7)),
            rect(-22, 14, 44, 4, 2, fill=ORANGE, fill_opacity=0.5)]


def tip_fibre(d):
    out = [path("M2,36 C0,10 -1,-10 0,-36", fill="none", stroke="#FFE3A3", stroke_width=3.5,
                stroke_linecap="round")]
    for i in range(5):
        y = -26 + i * 11
        for sx in (-1, 1):
            out.append(ellipse(sx * 7, y, 5, 9, fill="#FFD27A", transform="rotate(%d %d %d)" % (sx * 35, sx * 7, y)))
    out.append(ellipse(0, -34, 4.5, 8, fill="#FFD27A"))
    return [g(out, transform="translate(-8 0) rotate(-12)"),
            g([path("M2,36 C0,10 -1,-10 0,-30", fill="none", stroke="#FFE3A3", stroke_width=3,
                    stroke_linecap="round")] +
              [ellipse(sx * 6, -20 + i * 10, 4.2, 8, fill="#FFE3A3",
                       transform="rotate(%d %d %d)" % (sx * 35, sx * 6, -20 + i * 10))
               for i in range(4) for sx in (-1, 1)], transform="translate(16 6) rotate(14) scale(0.85)")]


def tip_stretching(d):
    st = dict(fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round", stroke_linejoin="round")
    return [circle(0, -24, 7.5, fill=WHITE),
            path("M0,-12 L0,10", **st),
            path("M-22,-34 L-10,-16 L0,-12 L10,-16 L22,-34", **st),
            path("M-20,34 L-8,22 L0,10 L8,22 L20,34", **st)]


def tip_patience(d):
    return [rect(-22, -34, 44, 7, 3.5, fill=NAVY), rect(-22, 27, 44, 7, 3.5, fill=NAVY),
            path("M-16,-27 L16,-27 C16,-10 4,-6 4,0 C4,6 16,10 16,27 L-16,27 C-16,10 -4,6 -4,0 C-4,-6 -16,-10 -16,-27 Z",
                 fill=WHITE),
            path("M-10,-16 L10,-16 C8,-10 2,-7 0,-4 C-2,-7 -8,-10 -10,-16 Z", fill=ORANGE),
            path("M0,-2 L0,14", stroke=ORANGE, stroke_width=1.8),
            path("M-12,25 C-10,16 -4,13 0,13 C4,13 10,16 12,25 Z", fill=ORANGE)]


TIPS = [
    ("hydration", BLUE, tip_hydration),
    ("sleep", PURPLE, tip_sleep),
    ("walking", GREEN, tip_walking),
    ("portion control", ORANGE, tip_portion),
    ("vegetables", GREEN2, tip_vegetables),
    ("protein", RED, tip_protein),
    ("no sugary drinks", BLUE, tip_no_sugar),
    ("weigh weekly", PURPLE, tip_weigh),
    ("mindful eating", RED, tip_mindful),
    ("cooking at home", ORANGE, tip_cooking),
    ("fibre", GREEN2, tip_fibre),
    ("stretching", BLUE, tip_stretching),
    ("patience", PURPLE, tip_patience),
]


def tip(n):
    name, col, fn = TIPS[n - 1]
    d = Doc(128)
    d.add(circle(64, 64, 62, fill=d.lin([(0, light(col, 0.2)), (1, dark(col, 0.08))])))
    d.add(g(fn(d), transform=tr(64, 66)))
    return d


# =================================================== glyph and app icon ==
def glyph_delete():
    d = Doc(64, width=32)
    st = dict(fill="none", stroke=WHITE, stroke_linecap="round", stroke_linejoin="round")
    d.add(path("M24,10 Q24,6 28,6 L36,6 Q40,6 40,10", stroke_width=4, **st))
    d.add(line(10, 14, 54, 14, stroke_width=5, **st))
    slots = "".join(" M%s,27 L%s,50 Q%s,52 %s,52 Q%s,52 %s,50 L%s,27 Q%s,25 %s,25 Q%s,25 %s,27 Z"
                    % tuple(f(v) for v in (x - 1.6, x - 1.6, x - 1.6, x, x + 1.6, x + 1.6, x + 1.6,
                                           x + 1.6, x, x - 1.6, x - 1.6))
                    for x in (25.5, 32, 38.5))
    d.add(path("M15,20 L18,52 Q18.5,58 24,58 L40,58 Q45.5,58 46,52 L49,20 Z" + slots,
               fill=WHITE, fill_rule="evenodd"))
    return d


def app_icon():
    d = Doc(1024)
    d.add(rect(0, 0, 1024, 1024, 228, fill=d.lin([(0, "#4FD67A"), (1, GREEN2)])))
    d.add(path("M0,700 C240,640 520,760 1024,620 L1024,796 Q1024,1024 796,1024 L228,1024 Q0,1024 0,796 Z",
               fill=WHITE, fill_opacity=0.08))
    # plate
    d.add(ellipse(512, 548, 318, 318, fill="#000000", fill_opacity=0.10))
    d.add(circle(512, 520, 318, fill=d.lin([(0, WHITE), (1, GREY1)])))
    d.add(circle(512, 520, 236, fill=d.rad([(0, WHITE), (0.85, GREY1), (1, GREY2)])))
    # sprout of two leaves
    d.add(path("M512,640 C512,580 512,520 512,470", fill="none", stroke=GREEN2, stroke_width=26,
               stroke_linecap="round"))
    d.add(path("M512,500 C430,520 350,470 340,360 C450,350 520,410 512,500 Z",
               fill=d.lin([(0, "#6BE08E"), (1, GREEN)])))
    d.add(path("M512,470 C560,380 650,330 730,350 C720,460 620,520 512,470 Z",
               fill=d.lin([(0, "#5CD982"), (1, GREEN2)])))
    d.add(path("M500,490 C450,460 400,420 372,380", fill="none", stroke=WHITE, stroke_width=12,
               stroke_linecap="round", stroke_opacity=0.45))
    d.add(path("M526,462 C580,410 640,380 700,370", fill="none", stroke=WHITE, stroke_width=12,
               stroke_linecap="round", stroke_opacity=0.45))
    d.add(ellipse(512, 660, 110, 26, fill=GREY2))
    # orange downward badge
    d.add(circle(760, 760, 150, fill=WHITE))
    d.add(circle(760, 760, 128, fill=d.lin([(0, "#FFB266"), (1, "#F98A2B")])))
    d.add(path("M760,686 L760,826 M702,772 L760,830 L818,772", fill="none", stroke=WHITE, stroke_width=34,
               stroke_linecap="round", stroke_linejoin="round"))
    return d


# ================================================================ main ===
def all_images():
    imgs = {}
    for n, kind, num in award_list():
        base = "%02d-%s" % (n, kind)
        imgs[base] = award(kind, num, False)
        imgs[base + "-big"] = award(kind, num, True)
    for m in range(1, 18):
        imgs["meal-%d" % m] = meal(m)
    for n in range(1, 18):
        imgs["food_%d" % n] = food(n)
    for n in range(1, 14):
        imgs["Note-%d" % n] = tip(n)
    imgs["glyph-delete"] = glyph_delete()
    imgs["AppIcon"] = app_icon()
    return imgs


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    imgs = all_images()
    for name, doc in imgs.items():
        with open(os.path.join(OUT_DIR, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(doc.text())
    print("wrote %d images to %s" % (len(imgs), OUT_DIR))
    return 0


if __name__ == "__main__":
    sys.exit(main())
