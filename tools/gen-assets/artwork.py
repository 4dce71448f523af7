"""The pictures the game carries built in, drawn as SVG for the Qt resource."""

import math
import random

from svgkit import (
    CHARCOAL,
    GOLD,
    GOLD_DARK,
    GOLD_LIGHT,
    GRAPHITE,
    INK,
    RED,
    RED_DARK,
    STEEL,
    STEEL_LIGHT,
    STEEL_MID,
    WHITE,
    Svg,
    circle,
    ellipse,
    group,
    line,
    outlined_text,
    path,
    polygon,
    rect,
    text,
)

# The hidden character's own colours: the only thing in the game that is
# not gold, red and steel, so that he looks out of place on purpose.
HEX_GREEN = "#8dff5a"
HEX_PURPLE = "#3a1b52"
BONE = "#e2dccb"


def star_points(cx, cy, outer, inner, count, turn=-90.0):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180.0 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def arc_point(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy + r * math.sin(a)


# --------------------------------------------------------------------------
# Shared pieces


def arena_backdrop(svg, w, h, seed):
    """The dark arena every screen sits in: spotlights, crowd, ring apron.

    Kept dim on purpose: labels and grids in white and light grey go on top.
    """
    rng = random.Random(seed)
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, "#1c1f26"), (0.55, "#121419"), (1, "#090a0c")])))
    svg.add(
        ellipse(w / 2, -h * 0.08, w * 0.55, h * 0.7, fill=svg.radial([(0, WHITE, 0.09), (0.6, WHITE, 0.03), (1, WHITE, 0)]))
    )
    beam = svg.linear([(0, WHITE, 0.07), (1, WHITE, 0)], x1=0, y1=0, x2=0, y2=h * 0.85, user_space=True)
    for x0, lean in ((w * 0.16, w * 0.16), (w * 0.84, -w * 0.16), (w * 0.38, w * 0.06), (w * 0.62, -w * 0.06)):
        spread = w * 0.07
        svg.add(polygon([(x0 - 5, 0), (x0 + 5, 0), (x0 + lean + spread, h * 0.85), (x0 + lean - spread, h * 0.85)], fill=beam))

    # The crowd: rows of heads and shoulders in the dark beyond the ring.
    crowd = []
    top = h * 0.55
    for row in range(5):
        y = top + row * h * 0.035
        x = -rng.uniform(0, 14)
        while x < w + 10:
            r = rng.uniform(4.5, 7.0) * (1 + row * 0.08)
            crowd.append(circle(x, y - r * 1.2, r))
            crowd.append(ellipse(x, y + r * 0.9, r * 1.7, r * 1.1))
            x += r * 2.6 + rng.uniform(0, 6)
    svg.add(group(crowd, fill="#000000", opacity=0.35))
    flashes = []
    for _ in range(26):
        x, y = rng.uniform(10, w - 10), rng.uniform(top - 20, top + h * 0.16)
        flashes.append(circle(x, y, rng.uniform(0.8, 1.8)))
    svg.add(group(flashes, fill=WHITE, opacity=0.22))

    # The ring seen from the floor: posts, three ropes, the apron.
    apron = h * 0.84
    svg.add(rect(0, apron, w, h - apron, fill=svg.linear([(0, "#15171c"), (1, "#08090b")])))
    svg.add(rect(0, apron, w, 3, fill=RED, opacity=0.45))
    svg.add(rect(0, apron - 14, w, 14, fill=STEEL, opacity=0.12))
    for x in (26, w - 26):
        svg.add(rect(x - 4, apron - h * 0.2, 8, h * 0.2, fill=STEEL_MID, opacity=0.25))
    for i, y in enumerate((apron - h * 0.18, apron - h * 0.12, apron - h * 0.06)):
        colour = RED if i == 1 else STEEL_LIGHT
        svg.add(line(0, y, w, y, stroke=colour, stroke_width=3, opacity=0.16))

    svg.add(rect(0, 0, w, h, fill=svg.radial([(0, INK, 0), (0.65, INK, 0.1), (1, INK, 0.6)], r=0.75)))


def portrait_frame(svg, size, colour=STEEL):
    svg.add(rect(1, 1, size - 2, size - 2, fill="none", stroke=colour, stroke_width=2))


def name_strip(svg, w, h, label, accent=RED):
    """The strip along the bottom of a portrait, as on the starter pictures."""
    top = h * 0.84
    svg.add(rect(0, top, w, h - top, fill=INK, opacity=0.85))
    svg.add(rect(0, top, w, h * 0.012, fill=accent))
    svg.add(text(w / 2, top + (h - top) * 0.7, label, h * 0.09, fill=WHITE))


# --------------------------------------------------------------------------
# Screens


def background():
    svg = Svg(794, 568, "Slamvale arena")
    arena_backdrop(svg, 794, 568, seed=11)
    return svg


def logo(svg, cx, cy, scale=1.0):
    half_w, half_h, tip = 232 * scale, 46 * scale, 30 * scale
    plate = [
        (cx - half_w - tip, cy),
        (cx - half_w, cy - half_h),
        (cx + half_w, cy - half_h),
        (cx + half_w + tip, cy),
        (cx + half_w, cy + half_h),
        (cx - half_w, cy + half_h),
    ]
    svg.add(polygon([(x + 5, y + 6) for x, y in plate], fill=INK, opacity=0.6))
    svg.add(polygon(plate, fill=svg.linear([(0, RED), (0.55, "#a3161d"), (1, RED_DARK)]), stroke=GOLD, stroke_width=4 * scale))
    inset = [(x + (8 * scale if x < cx else -8 * scale), y + (0 if y == cy else (6 * scale if y < cy else -6 * scale))) for x, y in plate]
    svg.add(polygon(inset, fill="none", stroke=GOLD_LIGHT, stroke_width=1.2 * scale, opacity=0.55))
    svg.add(rect(cx - half_w, cy - half_h + 4 * scale, half_w * 2, half_h * 0.7, fill=WHITE, opacity=0.08))
    svg.add(outlined_text(cx, cy + 23 * scale, "SLAMVALE", 66 * scale, WHITE, INK, 3 * scale))
    for side in (-1, 1):
        svg.add(polygon(star_points(cx + side * (half_w + tip + 26 * scale), cy, 13 * scale, 5.5 * scale, 5), fill=GOLD))


def background_menu():
    svg = Svg(794, 568, "Slamvale main menu")
    arena_backdrop(svg, 794, 568, seed=23)
    svg.add(ellipse(397, 78, 330, 80, fill=svg.radial([(0, RED, 0.22), (1, RED, 0)])))
    logo(svg, 397, 72)
    svg.add(text(397, 150, "PROFESSIONAL WRESTLING SIMULATOR", 15, fill=STEEL_LIGHT))
    svg.add(rect(397 - 150, 160, 300, 2, fill=GOLD, opacity=0.7))
    return svg


def background_rules():
    w, h = 342, 122
    svg = Svg(w, h, "Match rules")
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, "#2a2e36"), (1, CHARCOAL)])))
    stripes = [line(x, 0, x - h, h) for x in range(0, w + h, 14)]
    svg.add(group(stripes, stroke=WHITE, stroke_width=5, opacity=0.025))
    svg.add(rect(0, 0, w, 4, fill=GOLD))
    svg.add(rect(0, h - 3, w, 3, fill=RED))
    svg.add(rect(4.5, 8.5, w - 9, h - 16, fill="none", stroke=GOLD, stroke_width=1, opacity=0.45))
    rivet = svg.radial([(0, STEEL_LIGHT), (1, STEEL)], cx=0.35, cy=0.35, r=0.65)
    for x, y in ((11, 15), (w - 11, 15), (11, h - 11), (w - 11, h - 11)):
        svg.add(circle(x, y, 3, fill=rivet))
    return svg


def banner_backdrop(svg, w, h, cut, logo_x, logo_y, logo_size, outline):
    """The dark strip of every banner: the red wedge with the name at the left."""
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, INK), (0.5, GRAPHITE), (1, INK)], x1=0, y1=0, x2=1, y2=0)))
    svg.add(rect(0, 0, w, h, fill=svg.linear([(0, WHITE, 0.08), (0.5, WHITE, 0), (1, INK, 0.3)])))
    stripes = [line(x, 0, x - 40, h) for x in range(300, w + 40, 22)]
    svg.add(group(stripes, stroke=WHITE, stroke_width=8, opacity=0.025))
    svg.add(polygon([(0, 0), (cut, 0), (cut - 30, h), (0, h)], fill=svg.linear([(0, RED), (1, RED_DARK)])))
    svg.add(polygon([(cut + 4, 0), (cut + 12, 0), (cut - 18, h), (cut - 26, h)], fill=GOLD))
    svg.add(outlined_text(logo_x, logo_y, "SLAMVALE", logo_size, WHITE, INK, outline))
    svg.add(rect(0, 0, w, 3, fill=GOLD))
    svg.add(rect(0, h - 3, w, 3, fill=RED))


def banner(tag):
    heading = "TAG TEAM MATCH" if tag else "SINGLES MATCH"
    strap = "TWO ON TWO  ·  TAG IN, TAG OUT" if tag else "ONE ON ONE  ·  NO PARTNERS, NO EXCUSES"
    # A badge at the right that says the size of the match at a glance.
    return banner_with("Tag team match" if tag else "Singles match", heading, strap, "2 VS 2" if tag else "1 VS 1")


def banner_with(title, heading, strap, badge):
    w, h = 794, 70
    svg = Svg(w, h, title)
    banner_backdrop(svg, w, h, 262, 120, 46, 32, 1.6)
    svg.add(outlined_text(490, 40, heading, 30, GOLD_LIGHT, INK, 1.4))
    svg.add(text(490, 59, strap, 12, fill=STEEL_LIGHT))

    bx, by = 722, 35
    svg.add(rect(bx - 50, by - 24, 100, 48, rx=10, fill=svg.linear([(0, GOLD_LIGHT), (1, GOLD_DARK)]), stroke=INK, stroke_width=2))
    svg.add(text(bx, by + 10, badge, 25, fill=INK))
    return svg


def editor_banner(title="Roster editor", heading="ROSTER EDITOR",
                  strap="BUILD YOUR CARD  ·  EVERY NAME, EVERY MOVE", badge="EDIT"):
    """The strip across the top of a main editor, lower than a match banner;
    each editor has its own heading, strap line and badge."""
    w, h = 794, 54
    svg = Svg(w, h, title)
    banner_backdrop(svg, w, h, 244, 112, 37, 27, 1.4)
    svg.add(outlined_text(470, 31, heading, 25, GOLD_LIGHT, INK, 1.3))
    svg.add(text(470, 46, strap, 10, fill=STEEL_LIGHT))
    bx, by = 726, 27
    svg.add(rect(bx - 44, by - 18, 88, 36, rx=8, fill=svg.linear([(0, GOLD_LIGHT), (1, GOLD_DARK)]), stroke=INK, stroke_width=2))
    svg.add(text(bx, by + 7, badge, 20, fill=INK))
    return svg


# --------------------------------------------------------------------------
# Blank pictures


def silhouette(svg, cx, top, scale, fill):
    head_r = 24 * scale
    head_cy = top + head_r
    svg.add(path(
        f"M {cx - 52 * scale},{top + 116 * scale} "
        f"C {cx - 52 * scale},{top + 74 * scale} {cx - 28 * scale},{top + 60 * scale} {cx},{top + 60 * scale} "
        f"C {cx + 28 * scale},{top + 60 * scale} {cx + 52 * scale},{top + 74 * scale} {cx + 52 * scale},{top + 116 * scale} Z",
        fill=fill,
    ))
    svg.add(rect(cx - 9 * scale, head_cy + head_r * 0.6, 18 * scale, 16 * scale, fill=fill))
    svg.add(circle(cx, head_cy, head_r, fill=fill))


def blank_square_background(svg, size):
    svg.add(rect(0, 0, size, size, fill=svg.radial([(0, "#2c3038"), (1, INK)], cy=0.35, r=0.75)))


def blank_wrestler():
    svg = Svg(150, 150, "No picture")
    blank_square_background(svg, 150)
    body = svg.linear([(0, STEEL_MID), (1, STEEL)])
    silhouette(svg, 75, 30, 1.0, body)
    portrait_frame(svg, 150)
    return svg


def blank_announcer():
    svg = Svg(150, 150, "No picture")
    blank_square_background(svg, 150)
    body = svg.linear([(0, STEEL_MID), (1, STEEL)])
    silhouette(svg, 75, 30, 1.0, body)
    headset = STEEL_LIGHT
    svg.add(path("M 47,58 A 28,28 0 0 1 103,58", fill="none", stroke=headset, stroke_width=6, stroke_linecap="round"))
    svg.add(rect(41, 48, 12, 22, rx=5, fill=headset))
    svg.add(rect(97, 48, 12, 22, rx=5, fill=headset))
    svg.add(path("M 47,68 Q 48,86 66,84", fill="none", stroke=headset, stroke_width=3.5, stroke_linecap="round"))
    svg.add(ellipse(69, 84, 5, 4, fill=GRAPHITE, stroke=headset, stroke_width=2))
    portrait_frame(svg, 150)
    return svg


def belt_strap_path(w, top, bottom, sag):
    return (
        f"M 8,{top} Q {w / 2},{top + sag} {w - 8},{top} "
        f"L {w - 8},{bottom} Q {w / 2},{bottom + sag} 8,{bottom} Z"
    )


def octagon(cx, cy, half_w, half_h, cut):
    return [
        (cx - half_w + cut, cy - half_h),
        (cx + half_w - cut, cy - half_h),
        (cx + half_w, cy - half_h + cut),
        (cx + half_w, cy + half_h - cut),
        (cx + half_w - cut, cy + half_h),
        (cx - half_w + cut, cy + half_h),
        (cx - half_w, cy + half_h - cut),
        (cx - half_w, cy - half_h + cut),
    ]


def blank_belt():
    w, h = 200, 120
    svg = Svg(w, h, "No belt")
    svg.add(rect(0, 0, w, h, fill=svg.radial([(0, "#2c3038"), (1, INK)], cy=0.4, r=0.7)))
    svg.add(path(belt_strap_path(w, 44, 78, 8), fill=STEEL, fill_opacity=0.25, stroke=STEEL_LIGHT, stroke_width=2))
    svg.add(path(belt_strap_path(w, 49, 73, 8), fill="none", stroke=STEEL_LIGHT, stroke_width=1, stroke_dasharray="4,3", opacity=0.6))
    for x in (38, 162):
        svg.add(rect(x - 14, 48, 28, 28, rx=6, fill=GRAPHITE, stroke=STEEL_LIGHT, stroke_width=2))
    svg.add(polygon(octagon(100, 61, 40, 34, 12), fill=GRAPHITE, stroke=STEEL_LIGHT, stroke_width=2.5))
    svg.add(polygon(octagon(100, 61, 32, 26, 9), fill="none", stroke=STEEL_LIGHT, stroke_width=1, opacity=0.6))
    svg.add(rect(1, 1, w - 2, h - 2, fill="none", stroke=STEEL, stroke_width=2))
    return svg


# --------------------------------------------------------------------------
# The referee's count, holds and tap-outs


def hand(x, y, rotate, scale, cuff="referee"):
    """A flat hand, fingers pointing up before the transform.

    The referee's wears his striped sleeve; a wrestler's a taped wristband.
    """
    skin = "#e9c7a4"
    shade = "#b98d66"
    parts = [
        rect(-13, -27, 26, 29, rx=8, fill=skin, stroke=shade, stroke_width=1.5),
        rect(-13.5, -50, 6.5, 27, rx=3.2, fill=skin, stroke=shade, stroke_width=1.2),
        rect(-6.2, -54, 6.5, 31, rx=3.2, fill=skin, stroke=shade, stroke_width=1.2),
        rect(1, -52, 6.5, 29, rx=3.2, fill=skin, stroke=shade, stroke_width=1.2),
        rect(8, -45, 5.5, 22, rx=2.8, fill=skin, stroke=shade, stroke_width=1.2),
        group([rect(-4, -20, 7, 20, rx=3.5, fill=skin, stroke=shade, stroke_width=1.2)], transform="translate(-14,-4) rotate(-38)"),
    ]
    if cuff == "referee":
        parts.append(rect(-15, 0, 30, 14, fill=WHITE, stroke=INK, stroke_width=1))
        for sx in (-11, -3, 5):
            parts.append(rect(sx, 0, 4, 14, fill=INK))
    else:
        parts.append(rect(-14.5, -2, 29, 12, rx=2, fill=RED, stroke=RED_DARK, stroke_width=1))
        parts.append(line(-14, 4, 14, 4, stroke=WHITE, stroke_width=1.2, opacity=0.7))
    return group(parts, transform=f"translate({x},{y}) rotate({rotate}) scale({scale})")


def mat(svg, cx, cy, rx, ry):
    svg.add(ellipse(cx, cy, rx, ry, fill=svg.linear([(0, "#dfe3e8"), (1, "#8f96a1")])))
    svg.add(ellipse(cx, cy - ry * 0.15, rx * 0.97, ry * 0.75, fill="none", stroke=RED, stroke_width=1.5, opacity=0.6))


def impact_lines(cx, cy, radius, length, colour, angles):
    lines = []
    for a in angles:
        x1, y1 = arc_point(cx, cy, radius, a)
        x2, y2 = arc_point(cx, cy, radius + length, a)
        lines.append(line(x1, y1, x2, y2))
    return group(lines, stroke=colour, stroke_width=3, stroke_linecap="round")


def badge_background(svg, size, glow):
    svg.add(rect(0, 0, size, size, rx=size * 0.12, fill=svg.radial([(0, "#2e323b"), (1, INK)], cy=0.4, r=0.7)))
    svg.add(circle(size / 2, size * 0.45, size * 0.45, fill=svg.radial([(0, glow, 0.55), (1, glow, 0)])))


def count_picture(number):
    size = 120
    svg = Svg(size, size, f"Count {number}")
    glow, burst, digit = {1: (STEEL_LIGHT, STEEL, WHITE), 2: (GOLD, GOLD_DARK, GOLD_LIGHT), 3: (RED, RED_DARK, WHITE)}[number]
    badge_background(svg, size, glow)
    svg.add(polygon(star_points(50, 56, 50, 35, 12), fill=burst, opacity=0.85))
    svg.add(polygon(star_points(50, 56, 40, 28, 12, turn=-75), fill=glow, opacity=0.35))
    mat(svg, 60, 106, 56, 12)
    svg.add(impact_lines(86, 104, 10, 8, WHITE, (190, 215, 240, 300, 325, 350)))
    svg.add(outlined_text(46, 88, str(number), 86, digit, INK, 3.5))
    svg.add(hand(100, 66, 200, 0.78))
    svg.add(rect(1, 1, size - 2, size - 2, rx=size * 0.12, fill="none", stroke=burst, stroke_width=2))
    return svg


def forearm(x1, y1, x2, y2, width, skin, shade, band):
    """A forearm from the elbow (x1, y1) to the wrist (x2, y2), taped at the wrist."""
    length = math.hypot(x2 - x1, y2 - y1)
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    parts = [
        rect(0, -width / 2, length, width, rx=width / 2, fill=skin, stroke=shade, stroke_width=1.5),
        path(f"M {length * 0.25},{-width * 0.22} Q {length * 0.55},{-width * 0.42} {length * 0.8},{-width * 0.2}",
             fill="none", stroke=shade, stroke_width=1.3, opacity=0.7),
        rect(length - 16, -width / 2 - 1.5, 12, width + 3, rx=2, fill=band, stroke=RED_DARK, stroke_width=1),
        line(length - 10, -width / 2, length - 10, width / 2, stroke=WHITE, stroke_width=1.2, opacity=0.7),
    ]
    return group(parts, transform=f"translate({x1},{y1}) rotate({angle:.2f})")


def gripping_hand(x, y, rotate, scale, skin, shade):
    """A fist closed round something: the knuckles' row on top, the thumb
    folded across, seen from the back of the hand."""
    parts = [rect(-15, -13, 30, 26, rx=9, fill=skin, stroke=shade, stroke_width=1.5)]
    for i, fx in enumerate((-12.5, -5.5, 1.5, 8.5)):
        parts.append(rect(fx, -21 + (1 if i in (0, 3) else 0), 7, 18, rx=3.5, fill=skin, stroke=shade, stroke_width=1.2))
    parts.append(rect(-16, 2, 20, 8, rx=4, fill=skin, stroke=shade, stroke_width=1.2))
    return group(parts, transform=f"translate({x},{y}) rotate({rotate}) scale({scale})")


def strain_marks(cx, cy, radius, colour, angles):
    """Short curved marks of effort around the lock."""
    marks = []
    for a in angles:
        x1, y1 = arc_point(cx, cy, radius, a - 9)
        x2, y2 = arc_point(cx, cy, radius, a + 9)
        marks.append(path(f"M {x1},{y1} A {radius},{radius} 0 0 1 {x2},{y2}"))
    return group(marks, fill="none", stroke=colour, stroke_width=3, stroke_linecap="round")


def hold():
    size = 120
    svg = Svg(size, size, "Submission hold")
    badge_background(svg, size, RED)
    mat(svg, 60, 106, 56, 12)
    # A wrist caught and wrenched: the attacker's hand (red tape) closes round
    # the victim's forearm (steel tape), whose open hand strains upwards.
    svg.add(polygon(star_points(62, 66, 40, 27, 10, turn=-72), fill=RED_DARK, opacity=0.75))
    victim_skin, victim_shade = "#d7b08b", "#9c7452"
    attacker_skin, attacker_shade = "#e9c7a4", "#b98d66"
    svg.add(forearm(6, 104, 58, 62, 19, victim_skin, victim_shade, STEEL_MID))
    svg.add(group([
        rect(-13, -27, 26, 29, rx=8, fill=victim_skin, stroke=victim_shade, stroke_width=1.5),
        rect(-13.5, -50, 6.5, 27, rx=3.2, fill=victim_skin, stroke=victim_shade, stroke_width=1.2),
        rect(-6.2, -53, 6.5, 30, rx=3.2, fill=victim_skin, stroke=victim_shade, stroke_width=1.2),
        rect(1, -51, 6.5, 28, rx=3.2, fill=victim_skin, stroke=victim_shade, stroke_width=1.2),
        rect(8, -45, 5.5, 22, rx=2.8, fill=victim_skin, stroke=victim_shade, stroke_width=1.2),
        group([rect(-4, -20, 7, 20, rx=3.5, fill=victim_skin, stroke=victim_shade, stroke_width=1.2)],
              transform="translate(13,-4) rotate(38)"),
    ], transform="translate(64,58) rotate(52) scale(0.62)"))
    svg.add(forearm(116, 100, 70, 72, 21, attacker_skin, attacker_shade, RED))
    svg.add(gripping_hand(58, 66, 212, 0.78, attacker_skin, attacker_shade))
    svg.add(strain_marks(62, 62, 32, GOLD_LIGHT, (200, 250, 300, 340)))
    svg.add(impact_lines(60, 62, 44, 6, WHITE, (215, 235, 325)))
    svg.add(outlined_text(60, 27, "HOLD!", 21, GOLD_LIGHT, RED_DARK, 1.8))
    svg.add(rect(1, 1, size - 2, size - 2, rx=size * 0.12, fill="none", stroke=RED_DARK, stroke_width=2))
    return svg


def vibration(cx, cy, radii, spread, colour):
    arcs = []
    for r in radii:
        for middle in (0, 180):
            x1, y1 = arc_point(cx, cy, r, middle - spread)
            x2, y2 = arc_point(cx, cy, r, middle + spread)
            arcs.append(path(f"M {x1},{y1} A {r},{r} 0 0 1 {x2},{y2}"))
    return group(arcs, fill="none", stroke=colour, stroke_width=3, stroke_linecap="round")


def tapout():
    size = 120
    svg = Svg(size, size, "Tap out")
    badge_background(svg, size, RED)
    mat(svg, 60, 104, 56, 13)
    svg.add(polygon(star_points(60, 101, 26, 11, 8), fill=WHITE, opacity=0.35))
    svg.add(vibration(60, 78, (26, 34), 28, GOLD_LIGHT))
    svg.add(hand(60, 54, 180, 0.86, cuff="wrestler"))
    svg.add(impact_lines(60, 106, 24, 7, WHITE, (200, 340)))
    svg.add(outlined_text(60, 27, "TAP OUT", 19, WHITE, RED_DARK, 1.8))
    svg.add(rect(1, 1, size - 2, size - 2, rx=size * 0.12, fill="none", stroke=RED_DARK, stroke_width=2))
    return svg


# --------------------------------------------------------------------------
# Markers


def control():
    svg = Svg(32, 32, "In control")
    svg.add(circle(16, 16, 14.5, fill=svg.radial([(0, RED), (1, RED_DARK)], cy=0.35), stroke=GOLD, stroke_width=2))
    svg.add(polygon(star_points(16, 16.8, 9.5, 4, 5), fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=0.8))
    return svg


def arrow_arc(cx, cy, r, start, end, colour, width):
    x1, y1 = arc_point(cx, cy, r, start)
    x2, y2 = arc_point(cx, cy, r, end)
    body = path(f"M {x1},{y1} A {r},{r} 0 0 1 {x2},{y2}", fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")
    # Arrowhead pointing along the direction of travel (clockwise).
    tangent = math.radians(end + 90)
    tip = (x2 + math.cos(tangent) * width * 1.6, y2 + math.sin(tangent) * width * 1.6)
    normal = math.radians(end)
    base1 = (x2 + math.cos(normal) * width * 1.3, y2 + math.sin(normal) * width * 1.3)
    base2 = (x2 - math.cos(normal) * width * 1.3, y2 - math.sin(normal) * width * 1.3)
    return body + polygon([tip, base1, base2], fill=colour)


def shift():
    size = 64
    svg = Svg(size, size, "Momentum shift")
    svg.add(circle(32, 32, 30.5, fill=svg.radial([(0, "#3a1418"), (1, INK)]), stroke=GOLD, stroke_width=2))
    svg.add(arrow_arc(32, 32, 21, 200, 320, RED, 5))
    svg.add(arrow_arc(32, 32, 21, 20, 140, GOLD, 5))
    bolt = [(35, 12), (22, 35), (31, 35), (27, 52), (42, 27), (33, 27), (38, 12)]
    svg.add(polygon(bolt, fill=GOLD_LIGHT, stroke=INK, stroke_width=1.5, stroke_linejoin="round"))
    return svg


# --------------------------------------------------------------------------
# Vexorin


def vexorin():
    size = 150
    rng = random.Random(666)
    svg = Svg(size, size, "Vexorin")
    svg.add(rect(0, 0, size, size, fill=svg.radial([(0, HEX_PURPLE), (0.7, "#120a19"), (1, "#050307")], cy=0.4, r=0.75)))
    svg.add(circle(75, 60, 58, fill=svg.radial([(0, HEX_GREEN, 0.3), (1, HEX_GREEN, 0)])))
    # Sigil ring behind him.
    svg.add(circle(75, 62, 52, fill="none", stroke=HEX_GREEN, stroke_width=1, opacity=0.35))
    svg.add(circle(75, 62, 46, fill="none", stroke=HEX_GREEN, stroke_width=0.6, opacity=0.25, stroke_dasharray="2,5"))
    svg.add(polygon(star_points(75, 62, 52, 20, 5), fill="none", stroke=HEX_GREEN, stroke_width=0.8, opacity=0.22))
    # Cloak and hood.
    cloak = svg.linear([(0, "#241730"), (1, "#0b060f")])
    svg.add(path("M 10,150 C 14,112 40,96 75,94 C 110,96 136,112 140,150 Z", fill=cloak))
    svg.add(path("M 75,14 C 46,14 34,40 34,66 C 34,88 44,104 52,112 L 98,112 C 106,104 116,88 116,66 C 116,40 104,14 75,14 Z",
                  fill=svg.linear([(0, "#2e1d3d"), (1, "#0e0913")]), stroke="#5b3a78", stroke_width=1.5))
    svg.add(path("M 75,26 C 56,26 47,46 47,66 C 47,84 54,98 62,104 L 88,104 C 96,98 103,84 103,66 C 103,46 94,26 75,26 Z", fill="#07040a"))
    # The mask.
    svg.add(path("M 75,34 C 60,34 54,50 54,64 C 54,80 62,94 75,100 C 88,94 96,80 96,64 C 96,50 90,34 75,34 Z",
                  fill=svg.linear([(0, BONE), (1, "#a9a08a")])))
    svg.add(path("M 75,36 L 73,46 L 77,52 L 74,60", fill="none", stroke="#5d5648", stroke_width=1))
    svg.add(path("M 91,48 L 86,54 L 88,58", fill="none", stroke="#5d5648", stroke_width=1))
    for ex in (65, 85):
        svg.add(path(f"M {ex - 8},{62} Q {ex},{54} {ex + 8},{62} Q {ex},{68} {ex - 8},{62} Z", fill="#050307"))
        svg.add(circle(ex, 62, 7, fill=svg.radial([(0, HEX_GREEN, 0.9), (1, HEX_GREEN, 0)])))
        svg.add(circle(ex, 62, 1.8, fill="#eaffd9"))
    stitches = [(63, 84), (68, 86), (75, 87), (82, 86), (87, 84)]
    svg.add(path("M 62,83 Q 75,90 88,83", fill="none", stroke="#2a251c", stroke_width=1.6))
    for x, y in stitches:
        svg.add(line(x, y - 3, x, y + 3, stroke="#2a251c", stroke_width=1.2))
    svg.add(path("M 75,40 L 75,50", stroke="#7a1016", stroke_width=2))
    svg.add(path("M 70,45 L 80,45", stroke="#7a1016", stroke_width=2))
    # Drifting motes of the curse.
    motes = [circle(rng.uniform(8, 142), rng.uniform(8, 120), rng.uniform(0.6, 1.8)) for _ in range(22)]
    svg.add(group(motes, fill=HEX_GREEN, opacity=0.55))
    name_strip(svg, size, size, "VEXORIN", accent=HEX_GREEN)
    portrait_frame(svg, size, colour="#5b3a78")
    return svg


def style_emblem(style, cx, cy, r, colour):
    """The style as a sign rather than a word, so that it reads at any size
    the game shows a portrait, down to the 80-pixel tag partners."""
    k = r / 20.0

    def pts(points):
        return [(cx + x * k, cy + y * k) for x, y in points]

    if style == 0:  # aerial: a pair of spread wings
        feathers = []
        for side in (-1, 1):
            for i, (reach, rise) in enumerate(((21, -14), (18, -6), (13, 1))):
                y = -2 + i * 5
                feathers.append(path(
                    f"M {cx + side * 2 * k},{cy + y * k} Q {cx + side * (reach * 0.5) * k},{cy + (y + rise) * k} "
                    f"{cx + side * reach * k},{cy + (y + rise - 2) * k} Q {cx + side * (reach * 0.6) * k},{cy + (y + 3) * k} "
                    f"{cx + side * 2 * k},{cy + (y + 5) * k} Z"
                ))
        feathers.append(circle(cx, cy + 4 * k, 3.2 * k))
        return group(feathers, fill=colour)
    if style == 1:  # balanced: a pair of scales
        return group([
            rect(cx - 1.6 * k, cy - 12 * k, 3.2 * k, 24 * k, fill=colour),
            rect(cx - 15 * k, cy - 11 * k, 30 * k, 3.2 * k, rx=1.6 * k, fill=colour),
            polygon(pts([(-14, -9), (-20, 4), (-8, 4)]), fill="none", stroke=colour, stroke_width=1.6 * k),
            polygon(pts([(14, -9), (8, 4), (20, 4)]), fill="none", stroke=colour, stroke_width=1.6 * k),
            path(f"M {cx - 21 * k},{cy + 4 * k} Q {cx - 14 * k},{cy + 11 * k} {cx - 7 * k},{cy + 4 * k} Z", fill=colour),
            path(f"M {cx + 7 * k},{cy + 4 * k} Q {cx + 14 * k},{cy + 11 * k} {cx + 21 * k},{cy + 4 * k} Z", fill=colour),
            rect(cx - 8 * k, cy + 11 * k, 16 * k, 3.5 * k, rx=1.5 * k, fill=colour),
        ])
    if style == 2:  # brawler: a clenched fist
        knuckles = [rect(cx + (x - 13) * k, cy - 14 * k, 6.2 * k, 14 * k, rx=3 * k) for x in (0, 6.6, 13.2, 19.8)]
        return group(knuckles + [
            rect(cx - 13 * k, cy - 4 * k, 26 * k, 16 * k, rx=5 * k),
            rect(cx - 17 * k, cy - 2 * k, 14 * k, 7 * k, rx=3.5 * k),
        ], fill=colour)
    if style == 3:  # power: a lightning bolt
        return polygon(pts([(4, -20), (-12, 3), (-1, 3), (-6, 20), (12, -5), (1, -5), (7, -20)]), fill=colour)
    # technical: a gear
    return group([
        polygon(star_points(cx, cy, 19 * k, 14 * k, 8, turn=-90 + 22.5 / 2), fill=colour),
        circle(cx, cy, 6 * k, fill=INK),
    ])


STYLE_MEDALS = ("aerial", "balanced", "brawler", "power", "technical")


def style_medal(style):
    """A wrestler's style as a medal, which the screens lay over the lower left
    corner of his portrait. Drawn for a 300-pixel portrait, where it covers
    72 pixels; the screens scale it with the picture."""
    size = 72
    cx, cy, r = 35, 35, 30
    svg = Svg(size, size, f"{STYLE_MEDALS[style].capitalize()} style")
    svg.add(circle(cx + 1.5, cy + 2, r + 3, fill=INK, opacity=0.55))
    svg.add(circle(cx, cy, r + 3, fill=svg.linear([(0, GOLD_LIGHT), (1, GOLD_DARK)])))
    svg.add(circle(cx, cy, r, fill=svg.radial([(0, STEEL), (1, INK)], cy=0.35)))
    svg.add(style_emblem(style, cx, cy, r * 0.72, GOLD_LIGHT))
    return svg


def message_icon(glyph, disc, disc_dark, title):
    """The message boxes' icon: a medal like the control marker, with the
    glyph cut in white, so the boxes match the screens they open over."""
    size = 64
    svg = Svg(size, size, title)
    svg.add(circle(33, 34, 29, fill=INK, opacity=0.45))
    svg.add(circle(32, 32, 30, fill=svg.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])))
    svg.add(circle(32, 32, 25.5, fill=svg.radial([(0, disc), (1, disc_dark)], cy=0.3, r=0.65)))
    svg.add(path("M 12,26 A 21,21 0 0 1 52,26 A 24,18 0 0 0 12,26 Z", fill=WHITE, opacity=0.14))
    svg.add(outlined_text(32, 47, glyph, 38, WHITE, disc_dark, 1.4))
    return svg


def good_news_icon():
    """The medal of good news: a gold star on green, no warning sign."""
    size = 64
    svg = Svg(size, size, "Good news")
    svg.add(circle(33, 34, 29, fill=INK, opacity=0.45))
    svg.add(circle(32, 32, 30, fill=svg.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)])))
    svg.add(circle(32, 32, 25.5, fill=svg.radial([(0, "#2f9e4f"), (1, "#0f4a22")], cy=0.3, r=0.65)))
    svg.add(path("M 12,26 A 21,21 0 0 1 52,26 A 24,18 0 0 0 12,26 Z", fill=WHITE, opacity=0.14))
    svg.add(polygon(star_points(32, 33.5, 18, 7.5, 5), fill=GOLD_LIGHT, stroke=GOLD_DARK, stroke_width=1.4))
    return svg


# The icon's "S", its centre line on the 256-pixel grid.
ICON_LETTER = ("M 160,95 C 152,85 140,80 127,80 C 108,80 96,90 96,105 "
               "C 96,122 112,127 128,131 C 146,135 161,141 161,156 "
               "C 161,171 148,178 129,178 C 114,178 102,172 95,161")


def icon():
    size = 256
    svg = Svg(size, size, "Slamvale")
    svg.add(rect(4, 4, 248, 248, rx=48, fill=svg.linear([(0, "#2a2e36"), (1, INK)]), stroke=GOLD, stroke_width=6))
    for inset, colour in ((30, RED), (40, WHITE), (50, RED)):
        svg.add(rect(inset, inset, size - 2 * inset, size - 2 * inset, rx=30, fill="none", stroke=colour, stroke_width=3, opacity=0.5))
    svg.add(circle(128, 128, 70, fill=svg.radial([(0, RED), (1, RED_DARK)], cy=0.35), stroke=GOLD, stroke_width=7))
    # The letter is a stroked path, not text: an icon must look the same
    # on every desktop, whatever fonts it has.
    svg.add(path(ICON_LETTER, fill="none", stroke=INK, stroke_width=32,
                 stroke_linecap="round", stroke_linejoin="round"))
    svg.add(path(ICON_LETTER, fill="none", stroke=WHITE, stroke_width=22,
                 stroke_linecap="round", stroke_linejoin="round"))
    for x, y in ((34, 34), (222, 34), (34, 222), (222, 222)):
        svg.add(circle(x, y, 7, fill=svg.radial([(0, GOLD_LIGHT), (1, GOLD_DARK)], cx=0.35, cy=0.35)))
    return svg


BUILTIN = {
    "background.svg": background,
    "background-menu.svg": background_menu,
    "background-rules.svg": background_rules,
    "banner-singles.svg": lambda: banner(False),
    "banner-tag.svg": lambda: banner(True),
    "banner-records.svg": lambda: banner_with("Match records", "MATCH RECORDS", "WINS  ·  LOSSES  ·  WINNING PERCENTAGE", "W-L"),
    "banner-history.svg": lambda: banner_with("Title histories", "TITLE HISTORIES", "EVERY REIGN  ·  NEWEST FIRST", "GOLD"),
    "banner-logs.svg": lambda: banner_with("Match logs", "MATCH LOGS", "EVERY CALL FROM THE BOOTH", "LOGS"),
    "banner-editor.svg": editor_banner,
    "banner-belts.svg": lambda: editor_banner("Belt editor", "BELT EDITOR", "THE GOLD  ·  WHO HOLDS IT, WHO HELD IT", "GOLD"),
    "banner-announcers.svg": lambda: editor_banner("Announcer editor", "ANNOUNCER EDITOR", "THE VOICES AT RINGSIDE  ·  CALL EVERY MOVE", "MIC"),
    "blank-wrestler.svg": blank_wrestler,
    "blank-belt.svg": blank_belt,
    "blank-announcer.svg": blank_announcer,
    "count1.svg": lambda: count_picture(1),
    "count2.svg": lambda: count_picture(2),
    "count3.svg": lambda: count_picture(3),
    "hold.svg": hold,
    "tapout.svg": tapout,
    "control.svg": control,
    "shift.svg": shift,
    "vexorin.svg": vexorin,
    "icon.svg": icon,
    "message-notice.svg": lambda: message_icon("!", RED, RED_DARK, "Notice"),
    "message-info.svg": lambda: message_icon("i", "#2f6db3", "#10305a", "Information"),
    "message-question.svg": lambda: message_icon("?", STEEL_MID, CHARCOAL, "Question"),
    "message-goodnews.svg": good_news_icon,
}
BUILTIN.update({f"medal-{name}.svg": (lambda style=style: style_medal(style)) for style, name in enumerate(STYLE_MEDALS)})
