"""A very small SVG writer.

Everything it emits stays inside the part of SVG that Qt's QSvgRenderer
draws faithfully (SVG 1.2 Tiny): basic shapes, paths, linear and radial
gradients, text, opacity and transforms. No filters, masks, style sheets or
references to other files, so the same file looks the same in the game and
in rsvg-convert, which the generator uses to make the starter JPEGs.
"""

import math
from xml.sax.saxutils import escape

FONT = "DejaVu Sans"

# The shared look: near-black arena, steel greys, championship gold and
# arena red. Every picture takes its colours from here.
INK = "#0d0e11"
CHARCOAL = "#17191e"
GRAPHITE = "#23262d"
STEEL = "#3b414b"
STEEL_MID = "#6b7380"
STEEL_LIGHT = "#aab2bd"
WHITE = "#f4f4f2"
GOLD = "#d9a93b"
GOLD_LIGHT = "#f6d77c"
GOLD_DARK = "#8c6414"
RED = "#d0262e"
RED_DARK = "#6e0f14"


def num(value):
    """Formats a coordinate compactly so that the files stay small and stable."""
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


def attrs(**kwargs):
    parts = []
    for key, value in kwargs.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if name == "xlink-href":
            name = "xlink:href"
        if isinstance(value, (int, float)):
            value = num(value)
        parts.append(f'{name}="{escape(str(value), {chr(34): "&quot;"})}"')
    return " ".join(parts)


def el(tag, **kwargs):
    return f"<{tag} {attrs(**kwargs)}/>"


def group(children, **kwargs):
    head = f"<g {attrs(**kwargs)}>" if kwargs else "<g>"
    return head + "".join(children) + "</g>"


def rect(x, y, w, h, **kw):
    return el("rect", x=x, y=y, width=w, height=h, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def polygon(points, **kw):
    return el("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **kw)


def polyline(points, **kw):
    return el("polyline", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **kw)


def text(x, y, content, size, fill=WHITE, weight="bold", anchor="middle", **kw):
    return (
        f"<text {attrs(x=x, y=y, font_family=FONT, font_size=size, font_weight=weight, text_anchor=anchor, fill=fill, **kw)}>"
        f"{escape(content)}</text>"
    )


def outlined_text(x, y, content, size, fill, outline, width, **kw):
    """Text with a solid outline.

    Qt draws SVG text with its fill only, so the outline is made of copies
    shifted around the glyphs, drawn underneath.
    """
    parts = []
    steps = 12
    for i in range(steps):
        angle = 2 * math.pi * i / steps
        parts.append(
            text(x + width * math.cos(angle), y + width * math.sin(angle), content, size, fill=outline, **kw)
        )
    parts.append(text(x, y, content, size, fill=fill, **kw))
    return "".join(parts)


def text_width(content, size, bold=True):
    """A close enough estimate of DejaVu Sans widths, for fitting names."""
    narrow = set("iIl.,'!:;|j")
    wide = set("MWmw@")
    total = 0.0
    for ch in content:
        if ch in narrow:
            total += 0.34
        elif ch in wide:
            total += 0.95
        elif ch == " ":
            total += 0.35
        elif ch.isupper() or ch.isdigit():
            total += 0.76 if bold else 0.70
        else:
            total += 0.66 if bold else 0.60
    return total * size


def fit_size(content, max_width, max_size, min_size=8):
    size = max_size
    while size > min_size and text_width(content, size) > max_width:
        size -= 1
    return size


class Svg:
    """One picture: its gradients and its drawing, written in order."""

    def __init__(self, width, height, title):
        self.width = width
        self.height = height
        self.title = title
        self.defs = []
        self.body = []
        self._next_id = 0

    def _id(self, prefix):
        self._next_id += 1
        return f"{prefix}{self._next_id}"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, color = stop[0], stop[1]
            opacity = stop[2] if len(stop) > 2 else None
            out.append(el("stop", offset=offset, stop_color=color, stop_opacity=opacity))
        return "".join(out)

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user_space=False):
        """A linear gradient; coordinates are fractions of the shape unless user_space."""
        gid = self._id("l")
        units = "userSpaceOnUse" if user_space else None
        self.defs.append(
            f"<linearGradient {attrs(id=gid, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units)}>"
            f"{self._stops(stops)}</linearGradient>"
        )
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user_space=False):
        gid = self._id("r")
        units = "userSpaceOnUse" if user_space else None
        self.defs.append(
            f"<radialGradient {attrs(id=gid, cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units)}>"
            f"{self._stops(stops)}</radialGradient>"
        )
        return f"url(#{gid})"

    def add(self, *items):
        self.body.extend(items)

    def render(self):
        head = (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{self.width}" height="{self.height}" viewBox="0 0 {self.width} {self.height}">\n'
            f"<title>{escape(self.title)}</title>\n"
        )
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"
