#!/usr/bin/env python3
# Writes the part templates the vehicle tests build from (Templates/Test).
# Geometry, in each part's own frame (angles of the points' right axes):
#   Base      1x1 box; points 0 (0.5, 0) 0°, 1 (-0.5, 0) 180°, 2 (0, 0.5) 90°, 3 (0, -0.5) 270°
#   Hub       0.5 box; points 0 (-0.25, 0) 180°, 1 (0.25, 0) 0°; mount 0 (0, 0)
#   Bend90    0.5 box; points 0 (-0.25, 0) 180°, 1 (0, 0.25) 90°
#   Connector 1x0.5 box; points 0 (-0.5, 0) 180°, 1 (0.5, 0) 0°, 2 (0, 0.25) 90°;
#             mounts 0 (-0.25, -0.25), 1 (0.25, -0.25)
#   Servo     0.5 box (polygon) and a circle of 0.25 (off); points 0 (-0.25, 0) 180°, 1 (0.25, 0) 0°
#   Cylinder  1x0.4 box; points 0 (-0.5, 0) 180°, 1 (1, 0) 0°; the piston part carries a child
#             collider (off)
#   Wheels    bodies with a circle and a wheel joint (off until the vehicle builds its joints)
import json
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Templates", "Test")


def point(oid, cid, name, parent, pos, angle, block_cid, kind="BlockConnectionPoint"):
    return {"id": oid, "name": name, "parent": parent,
            "transform": {"position": [pos[0], pos[1], 0], "rotation": [0, 0, angle]},
            "components": [{"type": kind, "id": cid, "fields": {"index": 7, "_block": {"component": block_cid}}}]}


def block(name, btype, points, mounts=(), cls="BlockBase", size=(0.5, 0.5), extra_fields=None,
          extra_components=(), extra_objects=()):
    fields = {"_blockType": btype,
              "_blockConnectionPoints": [{"component": 100 + i} for i in range(len(points))],
              "_wheelConnectionPoints": [{"component": 200 + i} for i in range(len(mounts))],
              "_collider": {"component": 11}}
    if extra_fields:
        fields.update(extra_fields)
    components = [{"type": cls, "id": 10, "fields": fields},
                  {"type": "BoxCollider", "id": 11, "fields": {"_size": list(size)}}]
    components.extend(extra_components)
    objs = [{"id": 1, "name": name, "components": components}]
    for i, (pos, ang) in enumerate(points):
        objs.append(point(20 + i, 100 + i, "Point%d" % i, 1, pos, ang, 10))
    for i, (pos, ang) in enumerate(mounts):
        objs.append(point(40 + i, 200 + i, "Mount%d" % i, 1, pos, ang, 10, "WheelConnectionPoint"))
    objs.extend(extra_objects)
    return {"objects": objs}


def wheel(name, wtype, radius):
    return {"objects": [{"id": 1, "name": name, "components": [
        {"type": "WheelBase", "id": 10, "fields": {
            "_wheelType": wtype, "_rigidbody": {"component": 11}, "_collider": {"component": 12},
            "_joint": {"component": 13}, "_speed": 360}},
        {"type": "Rigidbody", "id": 11},
        {"type": "CircleCollider", "id": 12, "fields": {"_radius": radius}},
        {"type": "WheelJoint", "id": 13, "enabled": False, "fields": {
            "_autoConfigureConnectedAnchor": False, "_useMotor": True,
            "_motor": {"motorSpeed": 0, "maxMotorTorque": 100}}}]}]}


def write(name, doc):
    with open(os.path.join(HERE, name + ".template.json"), "w") as f:
        f.write('{"objects": [\n' + ',\n'.join('  ' + json.dumps(o) for o in doc["objects"]) + '\n]}\n')


def main():
    os.makedirs(HERE, exist_ok=True)
    write("Hub", block("Hub", 2, [((-0.25, 0), 180), ((0.25, 0), 0)], [((0, 0), 0)]))
    write("Bend90", block("Bend90", 8, [((-0.25, 0), 180), ((0, 0.25), 90)]))
    write("Connector", block("Connector", 4, [((-0.5, 0), 180), ((0.5, 0), 0), ((0, 0.25), 90)],
                             [((-0.25, -0.25), 0), ((0.25, -0.25), 0)], size=(1, 0.5)))
    write("Servo", block("Servo", 11, [((-0.25, 0), 180), ((0.25, 0), 0)], cls="Servo",
                         extra_fields={"_speed": 90, "_part": {"object": 60},
                                       "_polygonCollider": {"component": 11}, "_circleCollider": {"component": 12}},
                         extra_components=[{"type": "CircleCollider", "id": 12, "enabled": False,
                                            "fields": {"_radius": 0.25}}],
                         extra_objects=[{"id": 60, "name": "Part", "parent": 1}]))
    write("HydraulicCylinder", block("HydraulicCylinder", 12, [((-0.5, 0), 180), ((1, 0), 0)], cls="HydraulicCylinder",
                                     size=(1, 0.4),
                                     extra_fields={"_speed": 2, "_part": {"object": 60},
                                                   "_childCollider": {"component": 61}},
                                     extra_objects=[{"id": 60, "name": "Part", "parent": 1, "components": [
                                         {"type": "BoxCollider", "id": 61, "enabled": False,
                                          "fields": {"_size": [0.5, 0.2]}}]}]))
    write("SmallWheel", wheel("SmallWheel", 1, 0.25))
    write("BigWheel", wheel("BigWheel", 2, 0.4))

    base_points = [((0.5, 0), 0), ((-0.5, 0), 180), ((0, 0.5), 90), ((0, -0.5), 270)]
    objs = [{"id": 1, "name": "Vehicle", "components": [{"type": "VehicleController", "id": 10, "fields": {
        "_cameraTargetPoint": {"object": 3}, "_base": {"component": 11},
        "_hubTemplate": {"template": "Templates/Test/Hub"},
        "_connectorTemplate": {"template": "Templates/Test/Connector"},
        "_bend90Template": {"template": "Templates/Test/Bend90"},
        "_servoTemplate": {"template": "Templates/Test/Servo"},
        "_hydraulicCylinderTemplate": {"template": "Templates/Test/HydraulicCylinder"},
        "_smallWheelTemplate": {"template": "Templates/Test/SmallWheel"},
        "_bigWheelTemplate": {"template": "Templates/Test/BigWheel"}}}]},
        {"id": 2, "name": "Base", "parent": 1, "components": [
            {"type": "BlockBase", "id": 11, "fields": {
                "_blockType": 1, "_blockConnectionPoints": [{"component": 100 + i} for i in range(4)],
                "_collider": {"component": 12}}},
            {"type": "BoxCollider", "id": 12, "fields": {"_size": [1, 1]}}]},
        {"id": 3, "name": "CameraTarget", "parent": 1, "transform": {"position": [3, 3, 0]}}]
    for i, (pos, ang) in enumerate(base_points):
        objs.append(point(20 + i, 100 + i, "Point%d" % i, 2, pos, ang, 11))
    write("Vehicle", {"objects": objs})


if __name__ == "__main__":
    main()
