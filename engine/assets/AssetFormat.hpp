#pragma once
// The asset file formats. Authored content lives under the asset folder and
// is written by hand as JSON (UTF-8). Paths between assets are extension-less
// and relative to the asset folder, with '/' between parts.
//
// Files and their extensions
//   Scenes/<Name>.scene.json        a scene; level scenes are Scenes/Level{N}.scene.json
//   Templates/<...>.template.json   a template (a hierarchy copied on demand)
//   Config/<...>.asset.json         a configuration asset
//   Sprites/<...>.svg | .png        images
//   Locales/<code>.json, other .json and .txt files: texts
//   Audio/<...>.ogg | .wav | .mp3   clips
// A lookup tries, in order: .scene.json .template.json .asset.json .json
// .txt .svg .png .ogg .wav .mp3 .ttf. A path with an empty part, ".", "..",
// a leading '/', a backslash or a NUL is refused.
//
// Scenes and templates
//   {"objects": [
//     {"id": 1, "name": "Vehicle", "parent": null, "active": true, "layer": 0,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, -1, 1]},
//      "components": [
//        {"type": "VehicleController", "id": 10, "enabled": true,
//         "fields": {"_cameraTargetPoint": {"object": 2},
//                    "_hubTemplate": {"template": "Templates/Blocks/Hub"}}}]},
//     {"id": 2, "name": "CameraTarget", "parent": 1}
//   ]}
// - Objects are listed parents first; an object's parent is the id of an
//   object listed before it. Siblings keep the order of the list.
// - "id" (an integer) and "name" (a string) are required. "parent" (default
//   null), "active" (default true), "layer" (0-31 or a layer name such as
//   "UI"; default 0), "transform" and "components" are optional.
// - "transform": local pose relative to the parent; "rotation" is Euler
//   angles in degrees (z, then x, then y). Defaults: no offset, no rotation,
//   scale [1, 1, 1].
// - Components: "type" is a registered class name; "id" (optional) lets
//   fields refer to it; "enabled" only for behaviours (default true);
//   "fields" holds values by field name (see FieldCodec.hpp for the value
//   forms). A missing field keeps the class's default; a name the class does
//   not have is an error. The plain transform has no entry (its values are
//   the "transform" block); a derived transform class may have one entry,
//   which replaces the object's transform and carries its fields.
// - Ids are local to the file and unique across objects and components.
//   {"object": id} refers to an object (or to its transform), {"component":
//   id} to a component; the class of the target must fit the field.
// - A template has exactly one root: its first object, with no parent;
//   every other object has one. A scene may have any number of roots.
//
// Configuration assets
//   {"type": "GameBalanceProvider", "fields": {"_startBlocks": [2, 4], ...}}
// - "type" is a class registered with ConfigRegistry; "fields" as above,
//   without scene references.
//
// Errors
// Anything malformed is an AssetError whose message names the file and the
// JSON pointer of the bad value, for example
//   Templates/Blocks/Hub.template.json: /objects/2/components/0/fields/_mass: expected a number, found a string
// Unknown members, duplicate members and ids, parents listed after their
// children, unknown classes and references to missing ids or files, or to
// a target of the wrong class, are all errors. Loading a file never crashes.
