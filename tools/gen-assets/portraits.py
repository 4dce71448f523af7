"""Pictures of the starter roster: wrestlers, belts and announcers.

Every picture is drawn from a generator seeded by the name it shows, so a
rerun draws the same picture and a new name gets its own.
"""

import math
import random
import zlib

from svgkit import (
    GOLD,
    GOLD_DARK,
    GOLD_LIGHT,
    INK,
    RED,
    RED_DARK,
    WHITE,
    Svg,
    circle,
    ellipse,
    fit_size,
    group,
    line,
    path,
    polygon,
    rect,
    text,
)
from artwork import octagon, star_points

STYLE_NAMES = {0: "AERIAL", 1: "BALANCED", 2: "BRAWLER", 3: "POWER", 4: "TECHNICAL"}

COSTUME = [
    "#d0262e",  # arena red
    "#d9a93b",  # gold
    "#2f5fd0",  # royal blue
    "#1f9d6a",  # emerald
    "#7b3fc4",  # purple
    "#e8702a",  # orange
    "#1aa3b0",  # teal
    "#c7307f",  # magenta
    "#e9e9e4",  # white
    "#9aa3ad",  # silver
    "#2a2d33",  # black
]
BRAND_TINT = ["#1d2d52", "#38204f", "#143f44", "#4a1b20", "#3b3a1a", "#203a28"]
SKIN = ["#f1c9a5", "#e3b08a", "#c98e66", "#a56d47", "#7d4e31", "#5b3823"]
HAIR = ["#16110d", "#35210f", "#6b4423", "#a8732f", "#dcbc78", "#bdbdbd", "#8b1e1e", "#2b2b2b"]
LEATHER = ["#141416", "#3a2416", "#4a1116", "#121a33", "#1d2b22"]
GEMS = ["#d0262e", "#2f5fd0", "#1f9d6a", "#7b3fc4", "#f4f4f2"]


def style_code(value):
    """The roster gives styles as codes; a style name is taken as well."""
    if isinstance(value, int):
        return value
    names = {v: k for k, v in STYLE_NAMES.items()}
    return names.get(str(value).strip().upper(), 1)


def seeded(kind, name):
    """A generator that depends only on what is drawn, never on run order."""
    return random.Random(zlib.crc32(f"{kind}:{name}".encode("utf-8")))


def shade(colour, factor):
    """Darkens (factor < 1) or lightens (factor > 1) a #rrggbb colour."""
    r, g, b = (int(colour[i : i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return f"#{max(0, min(255, r)):02x}{max(0, min(255, g)):02x}{max(0, min(255, b)):02x}"


def initials(name):
    words = [w for w in name.replace("-", " ").split() if w[:1].isalpha()]
    return "".join(w[0].upper() for w in words[:2]) or "?"


def frame(svg, w, h, colour):
    svg.add(rect(1.5, 1.5, w - 3, h - 3, fill="none", stroke=colour, stroke_width=3))


# --------------------------------------------------------------------------
# Heads and bodies


def torso(svg, cx, top, build, fill):
    b = build
    svg.add(path(
        f"M {cx - 112 * b},300 C {cx - 112 * b},{top + 40} {cx - 86 * b},{top + 6} {cx - 40},{top} "
        f"L {cx + 40},{top} C {cx + 86 * b},{top + 6} {cx + 112 * b},{top + 40} {cx + 112 * b},300 Z",
        fill=fill,
    ))


def neck(svg, cx, skin_fill, width):
    svg.add(rect(cx - width / 2, 160, width, 56, fill=skin_fill))


def hair_back(svg, cx, cy, style, colour):
    if style == "long":
        svg.add(path(
            f"M {cx - 47},{cy - 6} C {cx - 54},{cy - 70} {cx + 54},{cy - 70} {cx + 47},{cy - 6} "
            f"L {cx + 54},{cy + 76} Q {cx},{cy + 90} {cx - 54},{cy + 76} Z",
            fill=colour,
        ))


def hair_front(svg, cx, cy, style, colour, rng):
    top = cy - 50
    if style in ("short", "long", "bun"):
        svg.add(path(
            f"M {cx - 42},{cy - 4} C {cx - 46},{top - 14} {cx + 46},{top - 14} {cx + 42},{cy - 4} "
            f"C {cx + 34},{cy - 30} {cx + 10},{cy - 34} {cx - 4},{cy - 30} C {cx - 20},{cy - 26} {cx - 34},{cy - 24} {cx - 42},{cy - 4} Z",
            fill=colour,
        ))
        if style == "bun":
            svg.add(circle(cx, top - 10, 14, fill=colour))
    elif style == "mohawk":
        spikes = []
        for i in range(7):
            t = i / 6
            x = cx - 8 + 16 * t
            y = top + 6 - math.sin(t * math.pi) * 8
            spikes += [(x - 4, y), (x, y - 22 - rng.uniform(0, 6))]
        spikes += [(cx + 9, cy - 20), (cx - 9, cy - 20)]
        svg.add(polygon(spikes, fill=colour))
    elif style == "spiky":
        points = [(cx - 44, cy - 6)]
        for i in range(9):
            angle = math.radians(200 + i * 17.5)
            r = 52 + (14 if i % 2 else 0)
            points.append((cx + r * math.cos(angle), cy - 8 + r * 1.05 * math.sin(angle)))
        points += [(cx + 44, cy - 6), (cx + 30, cy - 28), (cx - 30, cy - 28)]
        svg.add(polygon(points, fill=colour))
    elif style == "bald":
        svg.add(ellipse(cx - 14, top + 16, 12, 6, fill=WHITE, opacity=0.18))


def face(svg, cx, cy, skin, features):
    dark = "#1b1410"
    brow = features["brow"]
    for side in (-1, 1):
        ex = cx + side * 16
        svg.add(ellipse(ex, cy - 4, 7, 4, fill=WHITE))
        svg.add(circle(ex, cy - 4, 2.8, fill=dark))
        svg.add(line(cx + side * 26, cy - 16 + features["anger"] * -2, cx + side * 8, cy - 12 + features["anger"] * 2,
                     stroke=brow, stroke_width=4, stroke_linecap="round"))
    svg.add(path(f"M {cx},{cy - 2} L {cx - 6},{cy + 16} L {cx + 3},{cy + 18}", fill="none", stroke=shade(skin, 0.62),
                 stroke_width=2.5, stroke_linecap="round", stroke_linejoin="round"))
    smile = features["smile"]
    svg.add(path(f"M {cx - 13},{cy + 30} Q {cx},{cy + 30 + smile} {cx + 13},{cy + 29 - smile * 0.3}", fill="none",
                 stroke=shade(skin, 0.4), stroke_width=3, stroke_linecap="round"))


def head(svg, cx, cy, skin):
    fill = svg.linear([(0, shade(skin, 1.08)), (1, shade(skin, 0.82))])
    for side in (-1, 1):
        svg.add(ellipse(cx + side * 40, cy + 4, 7, 11, fill=shade(skin, 0.85)))
    svg.add(ellipse(cx, cy, 41, 51, fill=fill))


def mask(svg, cx, cy, primary, secondary):
    svg.add(ellipse(cx, cy, 42, 52, fill=svg.linear([(0, shade(primary, 1.15)), (1, shade(primary, 0.7))])))
    svg.add(path(f"M {cx},{cy - 51} L {cx - 7},{cy - 20} L {cx},{cy - 8} L {cx + 7},{cy - 20} Z", fill=secondary))
    for side in (-1, 1):
        ex = cx + side * 16
        svg.add(path(
            f"M {ex - side * 14},{cy - 2} Q {ex},{cy - 20} {ex + side * 16},{cy - 12} Q {ex + side * 8},{cy + 6} {ex - side * 14},{cy - 2} Z",
            fill=secondary,
        ))
    svg.add(ellipse(cx, cy + 30, 14, 8, fill=secondary))


# --------------------------------------------------------------------------
# Backgrounds by wrestling style


def style_motif(svg, style, colour, rng):
    parts = []
    if style == 0:  # aerial: a night sky and sweeping flight arcs
        for _ in range(26):
            parts.append(polygon(star_points(rng.uniform(8, 292), rng.uniform(8, 240), rng.uniform(2, 5), 1, 4), fill=WHITE))
        svg.add(group(parts, opacity=0.35))
        arcs = [path(f"M -20,{200 - i * 34} Q 150,{80 - i * 50} 320,{190 - i * 30}") for i in range(3)]
        svg.add(group(arcs, fill="none", stroke=colour, stroke_width=6, opacity=0.28))
    elif style == 1:  # balanced: a target of rings
        for r in range(40, 260, 36):
            parts.append(circle(150, 130, r))
        svg.add(group(parts, fill="none", stroke=colour, stroke_width=7, opacity=0.16))
    elif style == 2:  # brawler: claw slashes
        for i in range(3):
            x = 40 + i * 26
            parts.append(path(f"M {x},{30 + i * 6} Q {x + 60},{120} {x + 150},{230 - i * 10} L {x + 140},{236 - i * 10} Q {x + 50},{130} {x - 6},{36 + i * 6} Z"))
        svg.add(group(parts, fill=colour, opacity=0.3))
    elif style == 3:  # power: heavy diagonal bars
        for x in range(-300, 400, 70):
            parts.append(polygon([(x, 300), (x + 34, 300), (x + 334, 0), (x + 300, 0)]))
        svg.add(group(parts, fill=colour, opacity=0.14))
    else:  # technical: a blueprint grid
        for v in range(0, 301, 20):
            parts.append(line(v, 0, v, 300))
            parts.append(line(0, v, 300, v))
        svg.add(group(parts, stroke=colour, stroke_width=1, opacity=0.2))
        svg.add(circle(150, 125, 96, fill="none", stroke=colour, stroke_width=2, opacity=0.35, stroke_dasharray="6,6"))


def rays(svg, cx, cy, colour, count, opacity):
    wedges = []
    for i in range(count):
        a0 = math.radians(i * 360 / count)
        a1 = math.radians(i * 360 / count + 180 / count)
        wedges.append(polygon([(cx, cy), (cx + 400 * math.cos(a0), cy + 400 * math.sin(a0)), (cx + 400 * math.cos(a1), cy + 400 * math.sin(a1))]))
    svg.add(group(wedges, fill=colour, opacity=opacity))


# --------------------------------------------------------------------------
# The three kinds of picture


def wrestler(entry):
    name = entry["name"]
    style = style_code(entry.get("style", 1))
    brand = entry.get("brand", "")
    rng = seeded("wrestler", name)
    primary, secondary = rng.sample(COSTUME, 2)
    tint = BRAND_TINT[zlib.crc32(brand.encode("utf-8")) % len(BRAND_TINT)] if brand else "#2a2d35"
    skin = rng.choice(SKIN)
    hair_colour = rng.choice(HAIR)
    build = {0: 0.9, 1: 1.02, 2: 1.12, 3: 1.25, 4: 0.98}.get(style, 1.0) + rng.uniform(-0.04, 0.04)
    covered = rng.random() < (0.45 if style == 0 else 0.2)
    hair_style = rng.choice(["bald", "short", "short", "long", "mohawk", "spiky", "bun"])
    if rng.random() < 0.3:
        hair_colour = secondary
    top = rng.choice(["singlet", "jacket", "bare"])
    extra = rng.choice(["beard", "goatee", "paint", "none", "none"]) if not covered else "none"
    features = {"brow": shade(hair_colour, 0.8), "anger": rng.uniform(-0.5, 1.5), "smile": rng.uniform(-4, 6)}

    svg = Svg(300, 300, name)
    svg.add(rect(0, 0, 300, 300, fill=svg.radial([(0, shade(tint, 1.35)), (0.7, tint), (1, INK)], cy=0.38, r=0.72)))
    rays(svg, 150, 125, primary, 14, 0.07)
    style_motif(svg, style, secondary, rng)
    mark = initials(name)
    svg.add(text(288, 100, mark, 92 if len(mark) > 1 else 110, fill=secondary, anchor="end", opacity=0.3))
    svg.add(ellipse(150, 300, 170, 90, fill=svg.radial([(0, primary, 0.35), (1, primary, 0)])))

    cx, cy = 150, 132
    skin_fill = svg.linear([(0, shade(skin, 1.05)), (1, shade(skin, 0.78))])
    if not covered:
        hair_back(svg, cx, cy, hair_style, hair_colour)
    torso(svg, cx, 200, build, skin_fill)
    neck(svg, cx, shade(skin, 0.85), 44 * build)
    dress(svg, cx, build, top, primary, secondary, rng)
    if covered:
        mask(svg, cx, cy, primary, secondary)
        face(svg, cx, cy, skin, features)
    else:
        head(svg, cx, cy, skin)
        if extra == "paint":
            svg.add(rect(cx - 41, cy - 12, 82, 15, fill=secondary, opacity=0.85))
        face(svg, cx, cy, skin, features)
        if extra == "beard":
            svg.add(path(
                f"M {cx - 40},{cy + 6} Q {cx - 38},{cy + 56} {cx},{cy + 58} Q {cx + 38},{cy + 56} {cx + 40},{cy + 6} "
                f"L {cx + 30},{cy + 18} Q {cx + 20},{cy + 24} {cx + 14},{cy + 36} Q {cx},{cy + 30} {cx - 14},{cy + 36} "
                f"Q {cx - 20},{cy + 24} {cx - 30},{cy + 18} Z",
                fill=hair_colour,
            ))
        elif extra == "goatee":
            svg.add(path(f"M {cx - 12},{cy + 38} Q {cx},{cy + 60} {cx + 12},{cy + 38} Q {cx},{cy + 44} {cx - 12},{cy + 38} Z", fill=hair_colour))
        hair_front(svg, cx, cy, hair_style, hair_colour, rng)

    # No words on the picture: the screens name the wrestler beside it, and a
    # caption small enough to fit would be unreadable on a tag partner. No
    # style either: the screens draw the medal of the style the wrestler has
    # when he is shown, in the lower left corner that this shadow darkens.
    svg.add(rect(0, 240, 300, 60, fill=svg.linear([(0, INK, 0), (1, INK, 0.55)])))
    frame(svg, 300, 300, shade(primary, 0.8))
    return svg


def dress(svg, cx, build, top, primary, secondary, rng):
    b = build
    if top == "singlet":
        svg.add(path(f"M {cx - 64 * b},300 L {cx - 52 * b},240 Q {cx},262 {cx + 52 * b},240 L {cx + 64 * b},300 Z", fill=primary))
        for side in (-1, 1):
            svg.add(line(cx + side * 36 * b, 208, cx + side * 56 * b, 300, stroke=primary, stroke_width=16 * b))
        svg.add(path(f"M {cx - 30 * b},268 L {cx},252 L {cx + 30 * b},268", fill="none", stroke=secondary, stroke_width=5))
    elif top == "jacket":
        for side in (-1, 1):
            svg.add(polygon([
                (cx + side * 114 * b, 300),
                (cx + side * 112 * b, 248),
                (cx + side * 86 * b, 212),
                (cx + side * 34, 205),
                (cx + side * 14, 300),
            ], fill=primary, stroke=secondary, stroke_width=3))
        for i in range(4):
            y = 222 + i * 16
            for side in (-1, 1):
                svg.add(circle(cx + side * (70 + i * 6) * b, y, 2.5, fill=secondary))
    else:
        svg.add(path(f"M {cx - 34},214 Q {cx},258 {cx + 34},214", fill="none", stroke=GOLD, stroke_width=4))
        svg.add(polygon(star_points(cx, 242, 10, 4, 5), fill=GOLD_LIGHT))
        for side in (-1, 1):
            x = cx + side * 86 * b
            svg.add(path(
                f"M {x - 14},230 Q {x},{214 + rng.uniform(-6, 6)} {x + 14},230 M {x - 14},242 Q {x},226 {x + 14},242",
                fill="none", stroke=shade(secondary, 0.55), stroke_width=4, opacity=0.8,
            ))


def plate_shape(kind, cx, cy, hw, hh):
    if kind == "octagon":
        return octagon(cx, cy, hw, hh, hw * 0.34)
    if kind == "shield":
        return [(cx - hw, cy - hh), (cx + hw, cy - hh), (cx + hw, cy + hh * 0.2), (cx, cy + hh), (cx - hw, cy + hh * 0.2)]
    if kind == "hexagon":
        return [(cx - hw, cy), (cx - hw * 0.55, cy - hh), (cx + hw * 0.55, cy - hh), (cx + hw, cy), (cx + hw * 0.55, cy + hh), (cx - hw * 0.55, cy + hh)]
    # oval, approximated by a polygon so that every shape takes the same path
    return [(cx + hw * math.cos(math.radians(a)), cy + hh * math.sin(math.radians(a))) for a in range(0, 360, 10)]


def wrap_words(words, max_lines=3):
    if len(words) <= max_lines:
        return words
    lines = list(words[: max_lines - 1])
    lines.append(" ".join(words[max_lines - 1 :]))
    return lines


def belt(entry):
    name = entry["name"]
    tag = int(entry.get("type", 0)) == 1
    rng = seeded("belt", name)
    leather = rng.choice(LEATHER)
    gem = rng.choice(GEMS)
    silver = rng.random() < 0.3
    kind = rng.choice(["octagon", "shield", "hexagon", "oval"])
    metal = ("#f4f6f8", "#c4cad2", "#6f7782") if silver else (GOLD_LIGHT, GOLD, GOLD_DARK)
    engrave = "#2e3238" if silver else "#4a3208"

    w, h = 400, 240
    svg = Svg(w, h, name)
    svg.add(rect(0, 0, w, h, fill=svg.radial([(0, "#343843"), (0.7, "#15171c"), (1, INK)], cy=0.4, r=0.75)))
    rays(svg, 200, 120, metal[1], 18, 0.05)
    strap = svg.linear([(0, shade(leather, 1.5)), (0.5, leather), (1, shade(leather, 0.6))])
    svg.add(path(f"M 0,84 Q 200,100 400,84 L 400,156 Q 200,172 0,156 Z", fill=strap))
    svg.add(path("M 0,92 Q 200,108 400,92", fill="none", stroke=metal[1], stroke_width=1.5, stroke_dasharray="5,4", opacity=0.7))
    svg.add(path("M 0,148 Q 200,164 400,148", fill="none", stroke=metal[1], stroke_width=1.5, stroke_dasharray="5,4", opacity=0.7))
    plate_fill = svg.radial([(0, metal[0]), (0.6, metal[1]), (1, metal[2])], cx=0.45, cy=0.4, r=0.7)
    for x in (38, 92, 308, 362):
        y = 121 + 8 * (1 - ((x - 200) / 200) ** 2)
        svg.add(rect(x - 20, y - 26, 40, 52, rx=10, fill=plate_fill, stroke=metal[2], stroke_width=2))
        svg.add(polygon(star_points(x, y, 11, 4.5, 5), fill=metal[2]))
        svg.add(circle(x, y, 3, fill=gem))

    cx, cy, hw, hh = 200, 118, 100, 96
    svg.add(polygon(plate_shape(kind, cx + 4, cy + 6, hw + 4, hh + 4), fill=INK, opacity=0.5))
    svg.add(polygon(plate_shape(kind, cx, cy, hw + 6, hh + 6), fill=metal[2]))
    svg.add(polygon(plate_shape(kind, cx, cy, hw, hh), fill=plate_fill))
    svg.add(polygon(plate_shape(kind, cx, cy, hw - 11, hh - 11), fill="none", stroke=metal[2], stroke_width=2))
    svg.add(polygon(star_points(cx, cy - 60, 16, 7, 5), fill=metal[2]))
    svg.add(circle(cx, cy - 59, 5.5, fill=svg.radial([(0, shade(gem, 1.6)), (1, gem)], cx=0.35, cy=0.35)))

    # The name is engraved between the top star and the ribbon; the narrow
    # shapes leave less room at the top, so their lines are kept shorter.
    lines = wrap_words(name.upper().split(), 3)
    room = 140 if kind in ("octagon", "shield") else 118
    size = min(min(fit_size(l, room, 24, 10) for l in lines), 64 // len(lines))
    middle = cy - 6
    for i, l in enumerate(lines):
        y = middle + (i - (len(lines) - 1) / 2) * size * 1.1 + size * 0.36
        svg.add(text(cx + 1, y + 1, l, size, fill=metal[0], opacity=0.8))
        svg.add(text(cx, y, l, size, fill=engrave))

    ribbon = "CHAMPIONS" if tag else "CHAMPION"
    rw = fit_size(ribbon, 150, 13, 8)
    ry = cy + 44
    svg.add(polygon([(cx - 86, ry - 12), (cx + 86, ry - 12), (cx + 78, ry), (cx + 86, ry + 12), (cx - 86, ry + 12), (cx - 78, ry)],
                    fill=svg.linear([(0, RED), (1, RED_DARK)]), stroke=metal[2], stroke_width=1.5))
    svg.add(text(cx, ry + rw * 0.36, ribbon, rw, fill=WHITE))
    frame(svg, w, h, metal[2])
    return svg


def announcer(entry):
    name = entry["name"]
    rng = seeded("announcer", name)
    suit = rng.choice(["#23262d", "#1c2b4a", "#4a1c24", "#6b5a3c", "#1f3a2c", "#3b3f47"])
    tie = rng.choice(["#d0262e", "#d9a93b", "#2f5fd0", "#7b3fc4", "#1f9d6a", "#e9e9e4"])
    skin = rng.choice(SKIN)
    hair_colour = rng.choice(HAIR)
    hair_style = rng.choice(["short", "long", "bald", "bun", "short"])
    glasses = rng.random() < 0.35
    features = {"brow": shade(hair_colour, 0.8), "anger": rng.uniform(-1.2, 0.2), "smile": rng.uniform(3, 9)}

    svg = Svg(300, 300, name)
    svg.add(rect(0, 0, 300, 300, fill=svg.linear([(0, "#1e2838"), (1, "#0b0e14")])))
    # A wall of monitors behind the commentary desk.
    screens = []
    for row in range(3):
        for col in range(4):
            x, y = 8 + col * 73, 10 + row * 62
            lit = rng.choice([RED, GOLD, "#2f5fd0", "#3b414b", "#3b414b"])
            screens.append(rect(x, y, 66, 54, rx=4, fill=lit))
    svg.add(group(screens, opacity=0.18))
    svg.add(group([line(0, y, 300, y) for y in range(0, 300, 4)], stroke=WHITE, stroke_width=1, opacity=0.03))
    svg.add(rect(12, 14, 100, 32, rx=7, fill=RED, stroke=shade(RED, 1.4), stroke_width=2))
    svg.add(text(62, 37, "ON AIR", 19, fill=WHITE))

    cx, cy = 150, 134
    skin_fill = svg.linear([(0, shade(skin, 1.05)), (1, shade(skin, 0.78))])
    hair_back(svg, cx, cy, hair_style, hair_colour)
    neck(svg, cx, shade(skin, 0.85), 40)
    torso(svg, cx, 198, 0.95, svg.linear([(0, shade(suit, 1.3)), (1, suit)]))
    svg.add(polygon([(cx - 34, 198), (cx + 34, 198), (cx, 262)], fill=WHITE))
    svg.add(polygon([(cx - 7, 212), (cx + 7, 212), (cx + 10, 262), (cx, 276), (cx - 10, 262)], fill=tie))
    for side in (-1, 1):
        svg.add(polygon([(cx + side * 36, 196), (cx + side * 6, 276), (cx + side * 56, 232)], fill=shade(suit, 0.7)))
    head(svg, cx, cy, skin)
    face(svg, cx, cy, skin, features)
    hair_front(svg, cx, cy, hair_style, hair_colour, rng)
    if glasses:
        for side in (-1, 1):
            svg.add(rect(cx + side * 16 - 11, cy - 11, 22, 15, rx=4, fill=WHITE, fill_opacity=0.12, stroke="#111111", stroke_width=2.5))
        svg.add(line(cx - 5, cy - 6, cx + 5, cy - 6, stroke="#111111", stroke_width=2.5))

    # The headset: band, two ear cups, the boom to the mouth.
    band = "#1a1b1f"
    svg.add(path(f"M {cx - 46},{cy - 2} C {cx - 50},{cy - 74} {cx + 50},{cy - 74} {cx + 46},{cy - 2}", fill="none", stroke=band, stroke_width=8, stroke_linecap="round"))
    svg.add(path(f"M {cx - 40},{cy - 30} C {cx - 30},{cy - 62} {cx + 30},{cy - 62} {cx + 40},{cy - 30}", fill="none", stroke=WHITE, stroke_width=1.5, opacity=0.25))
    for side in (-1, 1):
        svg.add(rect(cx + side * 46 - 11, cy - 14, 22, 34, rx=9, fill=band, stroke="#3b414b", stroke_width=2))
    svg.add(path(f"M {cx - 46},{cy + 14} Q {cx - 44},{cy + 42} {cx - 14},{cy + 36}", fill="none", stroke=band, stroke_width=4, stroke_linecap="round"))
    svg.add(ellipse(cx - 11, cy + 35, 7, 5.5, fill="#2c2e33", stroke="#0c0c0e", stroke_width=1))

    svg.add(rect(0, 250, 300, 50, fill=svg.linear([(0, INK, 0), (1, INK, 0.5)])))
    frame(svg, 300, 300, "#3b414b")
    return svg
