#!/usr/bin/env python3
"""Writes the vehicle's part templates (assets/Templates/Vehicle) and their
art (assets/Sprites/Vehicle) from one table of geometry, so colliders,
connection points and drawings always agree.

Run from anywhere: python3 tools/vehicle/make_templates.py

Point order is save data: the vehicle text stores point indexes, so never
reorder, insert or remove points of an existing block; only append.
tests/game/Vehicles/VehicleTemplatesTests.cpp pins every list.
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEMPLATES = os.path.join(ROOT, "assets", "Templates", "Vehicle")
SPRITES = os.path.join(ROOT, "assets", "Sprites", "Vehicle")
PPU = 100  # sprite pixels per metre

# Colliders stop this far short of every connection point, so linked blocks
# leave a 3 cm gap: separate chunks of a split vehicle never start touching
# (Box2D polygons carry a 1 cm skin each). The faces under the points are
# derived from the points, and check_gaps refuses to write a block that
# breaks this.
INSET = 0.015

# ---------------------------------------------------------------- palette
OUTLINE = "#26303B"
LIGHT = "#EEF2F5"
COLORS = {
    "Base": "#F2A93B",
    "frame": "#4A8FD0",
    "Hub": "#8896A4",
    "grip": "#5DB36A",
    "Servo": "#8A68C9",
    "ServoPart": "#C3ABEC",
    "Cylinder": "#D9544F",
    "Rod": "#C8D0D8",
    "Tyre": "#303843",
    "Rim": "#C8D0D8",
}
STROKE = 0.035  # metres

# ----------------------------------------------------------- tuned values
BLOCK_MATERIAL = {"_friction": 0.6, "_bounciness": 0}
GRIP_MATERIAL = {"_friction": 0.9, "_bounciness": 0}
WHEEL_MATERIAL = {"_friction": 1.0, "_bounciness": 0}
WHEELS = {
    # name: type, radius, mass, motor speed (deg/s at full input), max torque (N m)
    "SmallWheel": (1, 0.30, 0.5, 600, 25),
    "BigWheel": (2, 0.45, 0.8, 420, 40),
}
SUSPENSION = {"dampingRatio": 0.7, "frequency": 6.0, "angle": 90}
SERVO_SPEED = 60       # degrees per second
CYLINDER_SPEED = 1.0   # metres per second
MOUNT_DROP = 0.75      # the Hub's axle below its centre: clears the big wheel


def rad(a):
    return math.radians(a)


def direction(a):
    return (math.cos(rad(a)), math.sin(rad(a)))


def r4(v):
    return round(v, 4)


# ---------------------------------------------------------------- shapes
def box(w, h, cx=0.0, cy=0.0):
    return [(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]


def bent_bar(arm0, arm1, half, angle):
    """A bar from -arm0 to 0 along x, then from 0 along `angle` for arm1;
    half is half its thickness. Counter-clockwise outline (bends upward)."""
    d = direction(angle)
    n = (-d[1], d[0])
    s, c = math.sin(rad(angle)), math.cos(rad(angle))
    # Outer (bottom) corner: y = -half and p.n = -half.
    xb = (half * c - half) / s
    # Inner (top) corner: y = half and p.n = half.
    xt = (half - half * c) / s
    return [(-arm0, -half), (xb, -half),
            (arm1 * d[0] - half * n[0], arm1 * d[1] - half * n[1]),
            (arm1 * d[0] + half * n[0], arm1 * d[1] + half * n[1]),
            (xt, half), (-arm0, half)]


def elbow(half, angle):
    """A square of side 2*half whose right face is turned by `angle`: the
    convex hull of the square's left half and the turned square's right half."""
    d = direction(angle)
    n = (-d[1], d[0])
    far_lo = (half * d[0] - half * n[0], half * d[1] - half * n[1])
    far_hi = (half * d[0] + half * n[0], half * d[1] + half * n[1])
    # Where the turned square's bottom and top edges meet y = -half and y = half.
    t_lo = (far_lo[1] + half) / d[1]
    t_hi = (far_hi[1] - half) / d[1]
    return [(-half, -half), (far_lo[0] - t_lo * d[0], -half), far_lo, far_hi,
            (far_hi[0] - t_hi * d[0], half), (-half, half)]


# ------------------------------------------------------------ block table
def face(point):
    """Where the collider's face under a connection point lies: INSET back
    from the point against its right axis (which points out of the block)."""
    x, y, a = point
    d = direction(a)
    return (x - d[0] * INSET, y - d[1] * INSET)


def box_between(x0, x1, y0, y1):
    """The box from x0 to x1 and y0 to y1. A centred box's offset is written
    as 0 (not 0.0 or -0.0) so the templates keep their text."""
    return ("box", x1 - x0, y1 - y0, ((x0 + x1) / 2 or 0, (y0 + y1) / 2 or 0))


# points: (x, y, right-axis angle); mounts: (x, y). Collider: a function of
# the points giving ("box", w, h, (ox, oy)) or ("polygon", outline), so every
# face under a point is derived from that point; check_gaps holds the rule.
BAR = 0.135
BLOCKS = {
    "Hub": dict(type=2, points=[(-0.25, 0, 180), (0.25, 0, 0), (0, 0.25, 90)], mounts=[(0, -MOUNT_DROP)],
                # Square: no point below, where the axle strut hangs.
                collider=lambda P: box_between(face(P[0])[0], face(P[1])[0], -face(P[2])[1], face(P[2])[1]),
                color="Hub"),
    "Claw": dict(type=3, points=[(-0.25, 0, 180)], material="grip", color="grip",
                 collider=lambda P: ("polygon", [(face(P[0])[0], -0.12), (0.3, -0.12), (0.3, -0.28), (0.15, -0.28),
                                                 (0.15, -0.4), (0.45, -0.4), (0.45, 0.12), (face(P[0])[0], 0.12)])),
    "Connector": dict(type=4, points=[(-0.5, 0, 180), (0.5, 0, 0)],
                      collider=lambda P: box_between(face(P[0])[0], face(P[1])[0], -BAR, BAR), color="frame"),
    "Connector30": dict(type=5, points=[(-0.5, 0, 180), (0.5 * direction(30)[0], 0.5 * direction(30)[1], 30)],
                        collider=lambda P: ("polygon", bent_bar(-face(P[0])[0], reach(P[1]), BAR, P[1][2])),
                        color="frame"),
    "TConnector": dict(type=6, points=[(-0.5, 0, 180), (0.5, 0, 0), (0, 0.5, 90)], color="frame",
                       collider=lambda P: ("polygon", [(face(P[0])[0], -BAR), (face(P[1])[0], -BAR),
                                                       (face(P[1])[0], BAR), (BAR, BAR), (BAR, face(P[2])[1]),
                                                       (-BAR, face(P[2])[1]), (-BAR, BAR), (face(P[0])[0], BAR)])),
    "Bend30": dict(type=7, points=[(-0.25, 0, 180), (0.25 * direction(30)[0], 0.25 * direction(30)[1], 30)],
                   collider=lambda P: ("polygon", elbow(-face(P[0])[0], P[1][2])), color="frame"),
    "Bend90": dict(type=8, points=[(-0.25, 0, 180), (0, 0.25, 90)],
                   collider=lambda P: box_between(face(P[0])[0], -face(P[0])[0], -face(P[1])[1], face(P[1])[1]),
                   color="frame"),
    "Jaw": dict(type=9, points=[(-0.25, 0, 180)], material="grip", color="grip",
                collider=lambda P: ("polygon", [(face(P[0])[0], -0.25), (0.55, -0.25), (0.55, 0.0), (0.45, 0.0),
                                                (0.45, -0.13), (-0.11, -0.13), (-0.11, 0.15), (face(P[0])[0], 0.15)])),
    "Spacer": dict(type=10, points=[(-0.25, 0, 180), (0.25, 0, 0)],
                   collider=lambda P: box_between(face(P[0])[0], face(P[1])[0], -BAR, BAR), color="frame"),
    # The housing is square while rigid; the round collider that replaces it
    # once the servo turns is centred on the hinge and reaches the same faces.
    "Servo": dict(type=11, points=[(-0.25, 0, 180), (0.25, 0, 0)], cls="Servo",
                  collider=lambda P: ("polygon", outline_of(
                      box_between(face(P[0])[0], face(P[1])[0], face(P[0])[0], face(P[1])[0]))),
                  circle=lambda P: reach(P[1]), color="Servo"),
    "HydraulicCylinder": dict(type=12, points=[(0, 0, 180), (1.004, 0, 0)], cls="HydraulicCylinder",
                              collider=lambda P: box_between(face(P[0])[0], face(P[1])[0], -0.18, 0.18),
                              color="Cylinder"),
}
BASE = dict(type=1, points=[(0.5, 0, 0), (-0.5, 0, 180), (0, 0.5, 90), (0, -0.5, 270)],
            collider=lambda P: box_between(face(P[1])[0], face(P[0])[0], face(P[3])[1], face(P[2])[1]),
            color="Base")


def reach(point):
    """How far the face under the point lies from the origin, along the point's right axis."""
    d = direction(point[2])
    f = face(point)
    return f[0] * d[0] + f[1] * d[1]


def ray_entry(shape, origin, d):
    """How far along d from origin the ray first enters the shape (a polygon
    outline, or a circle radius about the origin of the block); None if never."""
    ox, oy = origin
    if not isinstance(shape, list):
        # |o + t d| = r, with |d| = 1.
        b = ox * d[0] + oy * d[1]
        disc = b * b - (ox * ox + oy * oy - shape * shape)
        if disc < 0:
            return None
        t = -b - math.sqrt(disc)
        return t if t >= -1e-9 else None
    best = None
    for i in range(len(shape)):
        (ax, ay), (bx, by) = shape[i], shape[(i + 1) % len(shape)]
        ex, ey = bx - ax, by - ay
        den = d[0] * ey - d[1] * ex
        if abs(den) < 1e-12:
            continue
        t = ((ax - ox) * ey - (ay - oy) * ex) / den
        u = ((ax - ox) * d[1] - (ay - oy) * d[0]) / den
        if -1e-9 <= u <= 1 + 1e-9 and t >= -1e-9 and (best is None or t < best):
            best = t
    return best


def check_gaps(name, spec):
    """Every collider of the block starts exactly INSET inside every point,
    measured from the point inward along its right axis."""
    shapes = [outline_of(spec["collider"])] + ([spec["circle"]] if "circle" in spec else [])
    for shape in shapes:
        for i, (x, y, a) in enumerate(spec["points"]):
            d = direction(a)
            gap = ray_entry(shape, (x, y), (-d[0], -d[1]))
            if gap is None or abs(gap - INSET) > 1e-9:
                raise SystemExit("%s point %d: the collider starts %s m inside the point, not %s m"
                                 % (name, i, gap, INSET))


# The piston: rod and head, drawn behind the barrel; its collider is the
# part of the rod that leaves the barrel (kept clear of both neighbours).
ROD_HALF = 0.06
HEAD = (0.90, 1.0, 0.17)  # x from, x to, half height
PISTON_COLLIDER = (0.93, 0.14, (0.485, 0))


def outline_of(collider):
    if collider[0] == "box":
        _, w, h, (ox, oy) = collider
        return box(w, h, ox, oy)
    return collider[1]


for _spec in list(BLOCKS.values()) + [BASE]:
    _spec["collider"] = _spec["collider"](_spec["points"])
    if "circle" in _spec:
        _spec["circle"] = _spec["circle"](_spec["points"])


# ------------------------------------------------------------------- SVG
def rounded_path(points, radius, to_svg):
    """A closed path through the outline with every corner rounded."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a = (p0[0] - p1[0], p0[1] - p1[1])
        b = (p2[0] - p1[0], p2[1] - p1[1])
        la, lb = math.hypot(*a), math.hypot(*b)
        r = min(radius, la / 2.5, lb / 2.5)
        s = (p1[0] + a[0] / la * r, p1[1] + a[1] / la * r)
        e = (p1[0] + b[0] / lb * r, p1[1] + b[1] / lb * r)
        sx, sy = to_svg(s)
        cx, cy = to_svg(p1)
        ex, ey = to_svg(e)
        out.append(("M" if i == 0 else "L") + "%.1f %.1f Q%.1f %.1f %.1f %.1f" % (sx, sy, cx, cy, ex, ey))
    return " ".join(out) + " Z"


class Svg:
    def __init__(self, xmin, ymin, xmax, ymax):
        self.xmin, self.ymin, self.xmax, self.ymax = xmin, ymin, xmax, ymax
        self.items = []

    def p(self, pt):
        return ((pt[0] - self.xmin) * PPU, (self.ymax - pt[1]) * PPU)

    def shape(self, outline, fill, radius=0.06, stroke=OUTLINE):
        self.items.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%.1f" stroke-linejoin="round"/>'
                          % (rounded_path(outline, radius, self.p), fill, stroke, STROKE * PPU))

    def highlight(self, outline, radius=0.05):
        """A light band along the top of a shape, for a little depth."""
        self.items.append('<path d="%s" fill="#FFFFFF" opacity="0.22"/>' % rounded_path(outline, radius, self.p))

    def circle(self, c, r, fill, stroke=OUTLINE, width=STROKE):
        x, y = self.p(c)
        self.items.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="%.1f"/>'
                          % (x, y, r * PPU, fill, stroke, width * PPU))

    def line(self, a, b, color, width):
        (x1, y1), (x2, y2) = self.p(a), self.p(b)
        self.items.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%.1f" '
                          'stroke-linecap="round"/>' % (x1, y1, x2, y2, color, width * PPU))

    def write(self, name):
        w = (self.xmax - self.xmin) * PPU
        h = (self.ymax - self.ymin) * PPU
        pivot = (-self.xmin / (self.xmax - self.xmin), -self.ymin / (self.ymax - self.ymin))
        text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
                'data-pixels-per-unit="%d" data-pivot="%.4f %.4f">\n' % (round(w), round(h), round(w), round(h),
                                                                          PPU, pivot[0], pivot[1]))
        text += "".join("  " + item + "\n" for item in self.items) + "</svg>\n"
        with open(os.path.join(SPRITES, name + ".svg"), "w") as f:
            f.write(text)


def bounds(points, pad):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad


def clip(poly, inside, cross):
    """Sutherland-Hodgman: the part of poly where inside(p) holds; cross(a, b)
    is where segment a-b meets the boundary."""
    out = []
    for i in range(len(poly)):
        a, b = poly[i - 1], poly[i]
        if inside(b):
            if not inside(a):
                out.append(cross(a, b))
            out.append(b)
        elif inside(a):
            out.append(cross(a, b))
    return out


def shine(outline, band=0.055, margin=0.045):
    """A light strip just inside the top of the shape: the outline cut to a
    band below its highest point and kept off its sides."""
    xmin, _ymin, xmax, ymax = bounds(outline, 0)
    lo, hi = ymax - margin - band, ymax - margin

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    poly = clip(outline, lambda p: p[1] <= hi, at_y(hi))
    poly = clip(poly, lambda p: p[1] >= lo, at_y(lo)) if poly else poly
    poly = clip(poly, lambda p: p[0] >= xmin + margin, at_x(xmin + margin)) if poly else poly
    poly = clip(poly, lambda p: p[0] <= xmax - margin, at_x(xmax - margin)) if poly else poly
    return poly


def point_dots(svg, points):
    for (x, y, _a) in points:
        # The dot sits just inside the face, where a neighbour meets it.
        d = direction(_a)
        svg.circle((x - d[0] * 0.05, y - d[1] * 0.05), 0.035, LIGHT, OUTLINE, 0.02)


def draw_block(name, spec):
    outline = outline_of(spec["collider"])
    extra = []
    if spec.get("mounts"):
        for (mx, my) in spec["mounts"]:
            extra += [(mx - 0.1, my - 0.1), (mx + 0.1, my + 0.1)]
    xmin, ymin, xmax, ymax = bounds(outline + [(p[0], p[1]) for p in spec["points"]] + extra, 0.04)
    svg = Svg(xmin, ymin, xmax, ymax)
    color = COLORS[spec["color"]]
    if spec.get("mounts"):
        # The axle strut down to each wheel mount.
        for (mx, my) in spec["mounts"]:
            svg.shape(box(0.14, -my - 0.1, mx, my / 2 - 0.05), COLORS["Hub"], 0.03)
            svg.circle((mx, my), 0.07, LIGHT)
    svg.shape(outline, color)
    if name != "HydraulicCylinder":
        band = shine(outline)
        if len(band) >= 3:
            svg.highlight(band, 0.02)
    if name == "Base":
        # A cab window makes the chassis easy to tell apart.
        svg.shape(box(0.5, 0.22, 0.05, 0.16), LIGHT, 0.05)
        svg.line((-0.3, -0.22), (0.3, -0.22), OUTLINE, 0.03)
    if name == "Hub":
        svg.circle((0, 0), 0.08, LIGHT)
    if name == "HydraulicCylinder":
        svg.highlight(box(0.85, 0.07, 0.5, 0.1))
        svg.line((0.15, -0.08), (0.85, -0.08), OUTLINE, 0.025)
    if name == "Servo":
        svg.circle((0, 0), 0.19, "#6C4FA8", OUTLINE, 0.025)
    point_dots(svg, spec["points"])
    svg.write(name)


def draw_servo_part():
    r = 0.17
    svg = Svg(-r - 0.04, -r - 0.04, r + 0.04, r + 0.04)
    svg.circle((0, 0), r, COLORS["ServoPart"])
    svg.shape(box(0.15, 0.08, 0.075, 0), LIGHT, 0.03)  # the arm shows which way the servo has turned
    svg.circle((0, 0), 0.035, LIGHT, OUTLINE, 0.02)
    svg.write("ServoPart")


def draw_piston():
    x0, x1, hh = HEAD
    svg = Svg(-0.55, -hh - 0.04, x1 + 0.04, hh + 0.04)
    svg.shape(box(x0 + 0.5, 2 * ROD_HALF, (x0 - 0.5) / 2, 0), COLORS["Rod"], 0.03)
    svg.shape(box(x1 - x0, 2 * hh, (x0 + x1) / 2, 0), COLORS["Rod"], 0.03)
    svg.circle((x1 + 0.004 - 0.05, 0), 0.035, LIGHT, OUTLINE, 0.02)
    svg.write("Piston")


def draw_wheel(name, radius):
    svg = Svg(-radius - 0.03, -radius - 0.03, radius + 0.03, radius + 0.03)
    svg.circle((0, 0), radius - STROKE / 2, COLORS["Tyre"])
    svg.circle((0, 0), radius * 0.58, COLORS["Rim"])
    for k in range(3):  # spokes show the wheel turning
        d = direction(90 + 120 * k)
        svg.line((0, 0), (d[0] * radius * 0.5, d[1] * radius * 0.5), OUTLINE, 0.03)
    svg.circle((0, 0), radius * 0.16, COLORS["Base"], OUTLINE, 0.025)
    svg.write(name)


# ------------------------------------------------------------- templates
def ref(c):
    return {"component": c}


def collider_component(cid, collider, material, enabled=True):
    if collider[0] == "box":
        _, w, h, (ox, oy) = collider
        comp = {"type": "BoxCollider", "id": cid, "fields": {"_size": [r4(w), r4(h)], "_offset": [r4(ox), r4(oy)],
                                                            "_material": material}}
    else:
        comp = {"type": "PolygonCollider", "id": cid,
                "fields": {"_points": [[r4(x), r4(y)] for (x, y) in collider[1]], "_material": material}}
    if not enabled:
        comp["enabled"] = False
    return comp


def point_objects(spec, parent, block_cid, moving_parent=None):
    """The point objects; with moving_parent, point 1 hangs on the moving
    part (the piston, the servo's turning part) so that it stays where the
    neighbour it carries is."""
    objs = []
    for i, (x, y, a) in enumerate(spec["points"]):
        objs.append({"id": 20 + i, "name": "Point%d" % i,
                     "parent": moving_parent if (moving_parent is not None and i == 1) else parent,
                     "transform": {"position": [r4(x), r4(y), 0], "rotation": [0, 0, a]},
                     "components": [{"type": "BlockConnectionPoint", "id": 100 + i,
                                     "fields": {"index": i, "_block": ref(block_cid)}}]})
    for i, (x, y) in enumerate(spec.get("mounts", [])):
        objs.append({"id": 40 + i, "name": "Mount%d" % i, "parent": parent,
                     "transform": {"position": [r4(x), r4(y), 0]},
                     "components": [{"type": "WheelConnectionPoint", "id": 200 + i,
                                     "fields": {"index": i, "_block": ref(block_cid)}}]})
    return objs


def material_ref(spec):
    return {"config": "Templates/Vehicle/Materials/" + ("Grip" if spec.get("material") == "grip" else "Block")}


def block_components(name, spec, cid):
    """Components of a block's own object; ids cid (block), cid+1 (collider), cid+2 (sprite)."""
    mat = material_ref(spec)
    fields = {"_blockType": spec["type"], "_physicsMaterial": mat,
              "_blockConnectionPoints": [ref(100 + i) for i in range(len(spec["points"]))],
              "_wheelConnectionPoints": [ref(200 + i) for i in range(len(spec.get("mounts", [])))],
              "_sprites": [ref(cid + 2)], "_collider": ref(cid + 1)}
    comps = [{"type": spec.get("cls", "BlockBase"), "id": cid, "fields": fields},
             collider_component(cid + 1, spec["collider"], mat),
             {"type": "SpriteRenderer", "id": cid + 2,
              "fields": {"_sprite": {"sprite": "Sprites/Vehicle/" + name}, "_sortingOrder": 10}}]
    return comps, fields


def block_template(name, spec):
    comps, fields = block_components(name, spec, 10)
    objs = [{"id": 1, "name": name, "components": comps}]
    moving = name in ("Servo", "HydraulicCylinder")
    if name == "Servo":
        fields.update({"_speed": SERVO_SPEED, "_part": {"object": 60}, "_polygonCollider": ref(11),
                       "_circleCollider": ref(13)})
        fields["_sprites"].append(ref(61))
        comps.append({"type": "CircleCollider", "id": 13, "enabled": False,
                      "fields": {"_radius": r4(spec["circle"]), "_material": material_ref(spec)}})
        objs.append({"id": 60, "name": "Part", "parent": 1, "components": [
            {"type": "SpriteRenderer", "id": 61,
             "fields": {"_sprite": {"sprite": "Sprites/Vehicle/ServoPart"}, "_sortingOrder": 12}}]})
    if name == "HydraulicCylinder":
        fields.update({"_speed": CYLINDER_SPEED, "_part": {"object": 60}, "_childCollider": ref(62)})
        fields["_sprites"].append(ref(61))
        comps[2]["fields"]["_sortingOrder"] = 11
        w, h, off = PISTON_COLLIDER
        objs.append({"id": 60, "name": "Piston", "parent": 1, "components": [
            {"type": "SpriteRenderer", "id": 61,
             "fields": {"_sprite": {"sprite": "Sprites/Vehicle/Piston"}, "_sortingOrder": 10}},
            collider_component(62, ("box", w, h, off), material_ref(spec), enabled=False)]})
    # The moving part is listed before the points: parents come first.
    objs += point_objects(spec, 1, 10, 60 if moving else None)
    return {"objects": objs}


def wheel_template(name):
    wtype, radius, mass, speed, torque = WHEELS[name]
    mat = {"config": "Templates/Vehicle/Materials/Wheel"}
    return {"objects": [{"id": 1, "name": name, "components": [
        {"type": "WheelBase", "id": 10, "fields": {
            "_rigidbody": ref(11), "_sprite": ref(14), "_collider": ref(12), "_wheelType": wtype,
            "_joint": ref(13), "_speed": speed}},
        {"type": "Rigidbody", "id": 11, "fields": {"_mass": mass, "_interpolation": 1, "_material": mat}},
        {"type": "CircleCollider", "id": 12, "fields": {"_radius": radius, "_material": mat}},
        {"type": "WheelJoint", "id": 13, "enabled": False, "fields": {
            "_autoConfigureConnectedAnchor": False, "_useMotor": True,
            "_motor": {"motorSpeed": 0, "maxMotorTorque": torque}, "_suspension": SUSPENSION}},
        {"type": "SpriteRenderer", "id": 14,
         "fields": {"_sprite": {"sprite": "Sprites/Vehicle/" + name}, "_sortingOrder": 20}}]}]}


TEMPLATE_FIELDS = [
    ("_hubTemplate", "Hub"), ("_clawTemplate", "Claw"), ("_connectorTemplate", "Connector"),
    ("_bendConnector30Template", "Connector30"), ("_tConnectorTemplate", "TConnector"),
    ("_bend30Template", "Bend30"), ("_bend90Template", "Bend90"), ("_spacerTemplate", "Spacer"),
    ("_jawTemplate", "Jaw"), ("_servoTemplate", "Servo"), ("_hydraulicCylinderTemplate", "HydraulicCylinder"),
    ("_smallWheelTemplate", "SmallWheel"), ("_bigWheelTemplate", "BigWheel"),
]


def vehicle_template():
    fields = {"_cameraTargetPoint": {"object": 3}, "_base": ref(11)}
    for field, name in TEMPLATE_FIELDS:
        fields[field] = {"template": "Templates/Vehicle/" + name}
    comps, _ = block_components("Base", BASE, 11)
    objs = [{"id": 1, "name": "Vehicle", "components": [{"type": "VehicleController", "id": 10, "fields": fields}]},
            {"id": 2, "name": "Base", "parent": 1, "components": comps},
            {"id": 3, "name": "CameraTarget", "parent": 2}]
    objs += point_objects(BASE, 2, 11)
    return {"objects": objs}


def write_json(path, doc):
    with open(path, "w") as f:
        if "objects" in doc:
            f.write('{"objects": [\n' + ',\n'.join('  ' + json.dumps(o) for o in doc["objects"]) + '\n]}\n')
        else:
            f.write(json.dumps(doc, indent=2) + "\n")


def parts_scene():
    """Every block, both wheels and the actuators' moving parts, drawn in a
    grid for a screenshot; nothing in it simulates."""
    objs = [{"id": 1, "name": "Camera", "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "Camera", "id": 2, "fields": {"_orthographicSize": 3.6, "_backgroundColor": "#DCE9F2",
                                              "_isMain": True}}]}]
    names = ["Base"] + list(BLOCKS) + list(WHEELS)
    next_id = 10
    for i, name in enumerate(names):
        col, row = i % 5, i // 5
        x, y = -5.0 + 2.5 * col, 2.3 - 2.4 * row
        if name == "HydraulicCylinder":
            x -= 0.5
        root = next_id
        order = 20 if name in WHEELS else (11 if name == "HydraulicCylinder" else 10)
        objs.append({"id": root, "name": name, "transform": {"position": [x, y, 0]}, "components": [
            {"type": "SpriteRenderer", "id": root + 1,
             "fields": {"_sprite": {"sprite": "Sprites/Vehicle/" + name}, "_sortingOrder": order}}]})
        next_id += 2
        part = {"Servo": ("ServoPart", 12, [0, 0, 0], 35), "HydraulicCylinder": ("Piston", 10, [0.6, 0, 0], 0)}
        if name in part:
            sprite, order, pos, angle = part[name]
            objs.append({"id": next_id, "name": sprite, "parent": root,
                         "transform": {"position": pos, "rotation": [0, 0, angle]}, "components": [
                             {"type": "SpriteRenderer", "id": next_id + 1,
                              "fields": {"_sprite": {"sprite": "Sprites/Vehicle/" + sprite}, "_sortingOrder": order}}]})
            next_id += 2
    return {"objects": objs}


def main():
    # Nothing is written when a collider breaks the gap rule.
    for name, spec in list(BLOCKS.items()) + [("Base", BASE)]:
        check_gaps(name, spec)
    os.makedirs(os.path.join(TEMPLATES, "Materials"), exist_ok=True)
    os.makedirs(SPRITES, exist_ok=True)
    for name, fields in (("Block", BLOCK_MATERIAL), ("Grip", GRIP_MATERIAL), ("Wheel", WHEEL_MATERIAL)):
        write_json(os.path.join(TEMPLATES, "Materials", name + ".asset.json"),
                   {"type": "PhysicsMaterial", "fields": fields})
    for name, spec in BLOCKS.items():
        write_json(os.path.join(TEMPLATES, name + ".template.json"), block_template(name, spec))
        draw_block(name, spec)
    for name in WHEELS:
        write_json(os.path.join(TEMPLATES, name + ".template.json"), wheel_template(name))
        draw_wheel(name, WHEELS[name][1])
    write_json(os.path.join(TEMPLATES, "Vehicle.template.json"), vehicle_template())
    draw_block("Base", BASE)
    draw_servo_part()
    draw_piston()
    scenes = os.path.join(ROOT, "assets", "Scenes", "Tests")
    os.makedirs(scenes, exist_ok=True)
    write_json(os.path.join(scenes, "VehicleParts.scene.json"), parts_scene())


if __name__ == "__main__":
    main()
