#include "tools/levels/LevelGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Tavelic::Haulstead::Tools::Levels {
namespace {

using json = nlohmann::ordered_json;

constexpr double PIXELS_PER_UNIT = 50;
// Solid ground drawn beyond each end wall and below the lowest point, so the
// view never shows the terrain's edge at the widest zoom.
constexpr double ART_MARGIN_X = 16;
constexpr double ART_MARGIN_BELOW = 8;
constexpr double DEFAULT_WALL_HEIGHT = 8;

const char* const CARGO_TYPES[] = {"Bulb",          "Wrench",    "Guitar",           "Cactus", "Wheel",
                                   "ShockAbsorber", "Propeller", "FireExtinguisher", "Sofa"};

struct Theme {
    const char* rig;  // the camera rig whose sky and layers the level shows
    const char* dirt;
    const char* dirtSpeck;
    const char* top;
    const char* platform;
    const char* platformTop;
    const char* strata;  // the end cliffs' layers and face shadow
    const char* rock;
    const char* rockEdge;
};
const std::map<std::string, Theme> THEMES = {
    {"meadow",
     {"Templates/Levels/CameraRig", "#8E6A4A", "#7A5A3A", "#6DBE5A", "#9AA5B1", "#6DBE5A", "#7C5C3F", "#A79D8E",
      "#6F675D"}},
    {"desert",
     {"Templates/Levels/CameraRigDusk", "#B7774A", "#9E6440", "#E8C27A", "#C9A27E", "#E8C27A", "#A0633D", "#D8A571",
      "#9A5F3B"}},
};

// Rounds to a tenth of a millimetre, so that the output does not depend on
// the last bits of a computation.
double R(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;
}

std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

std::string Fixed4(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw LevelDescriptionError(_source + ": " + where + ": " + what);
    }

    void Only(const json& object, const std::string& where, std::initializer_list<const char*> allowed) const {
        if (!object.is_object()) Fail(where, "expected an object");
        for (const auto& [key, value] : object.items()) {
            (void)value;
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
                Fail(where, "unknown member \"" + key + "\"");
        }
    }

    double Number(const json& object, const std::string& where, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_number()) Fail(where + "/" + key, "expected a number");
        double v = it->get<double>();
        if (!std::isfinite(v)) Fail(where + "/" + key, "not a finite number");
        return v;
    }

    double Number(const json& object, const std::string& where, const char* key, double fallback) const {
        return object.contains(key) ? Number(object, where, key) : fallback;
    }

    double Positive(const json& object, const std::string& where, const char* key) const {
        double v = Number(object, where, key);
        if (v <= 0) Fail(where + "/" + key, "must be above 0");
        return v;
    }

    std::pair<double, double> Point(const json& value, const std::string& where) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            Fail(where, "expected [x, y]");
        double x = value[0].get<double>(), y = value[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y)) Fail(where, "not a finite point");
        return {x, y};
    }

    std::string String(const json& object, const std::string& where, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(where, std::string("missing \"") + key + "\"");
        if (!it->is_string()) Fail(where + "/" + key, "expected a string");
        return it->get<std::string>();
    }

    const json& Array(const json& object, const std::string& where, const char* key, bool required) const {
        static const json EMPTY = json::array();
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, std::string("missing \"") + key + "\"");
            return EMPTY;
        }
        if (!it->is_array()) Fail(where + "/" + key, "expected a list");
        return *it;
    }

private:
    std::string _source;
};

json Vec(std::initializer_list<double> values) {
    json out = json::array();
    for (double v : values) out.push_back(R(v));
    return out;
}

json LoadTemplate(const std::filesystem::path& assetsDir, const std::string& key) {
    const std::filesystem::path path = assetsDir / (key + ".template.json");
    try {
        return json::parse(ReadText(path));
    } catch (const json::exception& e) {
        throw LevelDescriptionError(path.string() + ": " + e.what());
    }
}

// Ids of a copied template are shifted into a range of their own, with every
// reference between its objects and components shifted alike.
void ShiftReferences(json& value, int offset) {
    if (value.is_object()) {
        if (value.size() == 1 && (value.contains("component") || value.contains("object")) &&
            value.begin()->is_number_integer()) {
            value.begin().value() = value.begin()->get<int>() + offset;
            return;
        }
        for (auto& [key, member] : value.items()) {
            (void)key;
            ShiftReferences(member, offset);
        }
    } else if (value.is_array()) {
        for (auto& member : value) ShiftReferences(member, offset);
    }
}

std::vector<json> CopyTemplate(const json& templ, int offset, const std::string& name) {
    if (!templ.contains("objects") || !templ["objects"].is_array() || templ["objects"].empty())
        throw LevelDescriptionError(name + ": a template without objects");
    std::vector<json> out;
    for (json object : templ["objects"]) {
        object["id"] = object["id"].get<int>() + offset;
        if (object.contains("parent") && object["parent"].is_number_integer())
            object["parent"] = object["parent"].get<int>() + offset;
        if (object.contains("components"))
            for (json& component : object["components"]) {
                if (component.contains("id")) component["id"] = component["id"].get<int>() + offset;
                if (component.contains("fields")) ShiftReferences(component["fields"], offset);
            }
        out.push_back(std::move(object));
    }
    return out;
}

json* FindByName(std::vector<json>& objects, const std::string& name) {
    for (json& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

json* FindComponent(json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Id range of the backdrop copied from the theme's camera rig.
constexpr int BACKDROP_ID_OFFSET = 900;

bool HasComponent(const json& object, std::initializer_list<const char*> types) {
    if (!object.contains("components")) return false;
    for (const json& c : object["components"])
        for (const char* t : types)
            if (c.value("type", "") == t) return true;
    return false;
}

// The rig's sky and parallax layers (the camera's children that carry a
// SkyResizer or a Parallax, with everything under them) as scene roots. The
// shared scene holds the camera; these take the main camera when they start
// and move under it, so the sky's camera reference is dropped.
std::vector<json> Backdrop(const std::filesystem::path& assetsDir, const std::string& key) {
    const json templ = LoadTemplate(assetsDir, key);
    std::vector<json> rig = CopyTemplate(templ, BACKDROP_ID_OFFSET, key);
    const json& root = rig.front();
    if (root.contains("parent") || !root.contains("id"))
        throw LevelDescriptionError(key + ": the first object must be the camera at the root");
    std::set<int> taken;
    std::vector<json> out;
    for (json& object : rig) {
        const bool top =
            object.value("parent", -1) == root["id"].get<int>() && HasComponent(object, {"SkyResizer", "Parallax"});
        const bool below = object.contains("parent") && taken.count(object["parent"].get<int>()) > 0;
        if (!top && !below) continue;
        taken.insert(object["id"].get<int>());
        if (top) object.erase("parent");
        if (object.contains("components"))
            for (json& c : object["components"])
                if (c.value("type", "") == "SkyResizer" && c.contains("fields")) c["fields"].erase("_camera");
        out.push_back(object);
    }
    if (out.empty()) throw LevelDescriptionError(key + ": no sky or parallax layer under the camera");
    return out;
}

struct Box {
    double x, top, w, h;  // centre x, top y
};

struct Terrain {
    std::vector<std::pair<double, double>> ground;
    double wallHeight = DEFAULT_WALL_HEIGHT;
    std::vector<Box> platforms;
};

std::string TerrainSvg(const Terrain& terrain, const Theme& theme, int number) {
    const auto& g = terrain.ground;
    double minY = g.front().second, maxY = g.front().second;
    for (const auto& [x, y] : g) {
        (void)x;
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const double wallLeft = g.front().second + terrain.wallHeight;
    const double wallRight = g.back().second + terrain.wallHeight;
    double top = std::max({maxY, wallLeft, wallRight});
    for (const Box& b : terrain.platforms) top = std::max(top, b.top);
    top += 0.2;
    const double bottom = minY - ART_MARGIN_BELOW;
    const double left = g.front().first - ART_MARGIN_X, right = g.back().first + ART_MARGIN_X;
    auto X = [&](double x) { return Num((x - left) * PIXELS_PER_UNIT); };
    auto Y = [&](double y) { return Num((top - y) * PIXELS_PER_UNIT); };
    const double width = (right - left) * PIXELS_PER_UNIT, height = (top - bottom) * PIXELS_PER_UNIT;

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(width) << "\" height=\"" << Num(height)
      << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height) << "\" data-pixels-per-unit=\"" << Num(PIXELS_PER_UNIT)
      << "\" data-pivot=\"" << Fixed4(-left / (right - left)) << " " << Fixed4(-bottom / (top - bottom)) << "\">\n";
    s << "  <!-- Level " << number << " terrain, generated by tools/levels: do not edit. -->\n";
    // Solid ground: the walls' outer shoulders, the surface, down to the floor.
    s << "  <path d=\"M" << X(left) << " " << Y(wallLeft) << " L" << X(g.front().first) << " " << Y(wallLeft);
    for (const auto& [x, y] : g) s << " L" << X(x) << " " << Y(y);
    s << " L" << X(g.back().first) << " " << Y(wallRight) << " L" << X(right) << " " << Y(wallRight) << " L" << X(right)
      << " " << Y(bottom) << " L" << X(left) << " " << Y(bottom) << " Z\" fill=\"" << theme.dirt << "\"/>\n";
    // Specks on a fixed pseudo-random pattern below the surface.
    unsigned seed = 2654435761u * static_cast<unsigned>(number);
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / static_cast<double>(1u << 24);
    };
    for (std::size_t i = 0; i + 1 < g.size(); ++i) {
        const auto [x0, y0] = g[i];
        const auto [x1, y1] = g[i + 1];
        for (double x = x0 + 0.6; x < x1 - 0.3; x += 1.7) {
            const double t = (x - x0) / (x1 - x0);
            const double ySurface = y0 + (y1 - y0) * t;
            const double depth = 0.5 + next() * 2.5;
            s << "  <ellipse cx=\"" << X(x + next() * 0.6) << "\" cy=\"" << Y(ySurface - depth) << "\" rx=\""
              << Num(6 + next() * 8) << "\" ry=\"" << Num(4 + next() * 4) << "\" fill=\"" << theme.dirtSpeck
              << "\" opacity=\"0.6\"/>\n";
        }
    }
    // The walkable surface: a band along the top, walls excluded. Steep
    // faces (steps, pit sides) show bare earth instead of grass.
    auto steep = [&](std::size_t i) {
        return std::fabs(g[i + 1].second - g[i].second) > 3 * std::fabs(g[i + 1].first - g[i].first);
    };
    for (bool bare : {true, false}) {
        for (std::size_t i = 0; i + 1 < g.size();) {
            if (steep(i) != bare) {
                ++i;
                continue;
            }
            s << "  <path d=\"M" << X(g[i].first) << " " << Y(g[i].second);
            for (; i + 1 < g.size() && steep(i) == bare; ++i)
                s << " L" << X(g[i + 1].first) << " " << Y(g[i + 1].second);
            s << "\" fill=\"none\" stroke=\"" << (bare ? theme.strata : theme.top) << "\" stroke-width=\""
              << (bare ? 6 : 9) << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
        }
    }
    // End cliffs: layered rock with a shaded face and a grass lip, so the
    // walls that close the level read as part of the hillside.
    struct Cliff {
        double face, base, top, side;  // side: +1 when the cliff lies right of its face
    };
    for (const Cliff& c : {Cliff{g.front().first, g.front().second, wallLeft, -1},
                           Cliff{g.back().first, g.back().second, wallRight, +1}}) {
        const double outer = c.side < 0 ? left : right;
        auto Xc = [&](double depth) { return X(c.face + c.side * depth); };  // depth into the cliff
        const double span = std::fabs(outer - c.face);
        for (double y = c.base + 1.1; y < c.top - 0.9; y += 1.6) {
            const double band = 0.3 + next() * 0.15;
            s << "  <path d=\"M" << Xc(0) << " " << Y(y);
            for (double d = 0.8; d < span; d += 0.8) s << " L" << Xc(d) << " " << Y(y + (next() - 0.5) * 0.3);
            s << " L" << Xc(span) << " " << Y(y) << " L" << Xc(span) << " " << Y(y - band);
            for (double d = span - 0.8; d > 0; d -= 0.8)
                s << " L" << Xc(d) << " " << Y(y - band + (next() - 0.5) * 0.2);
            s << " L" << Xc(0) << " " << Y(y - band) << " Z\" fill=\"" << theme.strata << "\" opacity=\"0.7\"/>\n";
        }
        // The face in shadow, with a ragged inner edge.
        s << "  <path d=\"M" << Xc(0) << " " << Y(c.top);
        for (double y = c.top - 0.5; y > c.base + 0.2; y -= 0.5) s << " L" << Xc(0.25 + next() * 0.25) << " " << Y(y);
        s << " L" << Xc(0.3) << " " << Y(c.base) << " L" << Xc(0) << " " << Y(c.base) << " Z\" fill=\"" << theme.strata
          << "\"/>\n";
        for (double y = c.base + 0.9; y < c.top - 0.9; y += 1.3 + next() * 0.9) {
            const double d = 0.9 + next() * 2.2, rx = 0.3 + next() * 0.3, ry = 0.2 + next() * 0.15;
            s << "  <ellipse cx=\"" << Xc(d) << "\" cy=\"" << Y(y) << "\" rx=\"" << Num(rx * PIXELS_PER_UNIT)
              << "\" ry=\"" << Num(ry * PIXELS_PER_UNIT) << "\" fill=\"" << theme.rock << "\" stroke=\""
              << theme.rockEdge << "\" stroke-width=\"3\"/>\n";
        }
        // Grass lip over the top, tufts hanging down the face.
        s << "  <path d=\"M" << Xc(span) << " " << Y(c.top) << " L" << Xc(0.2) << " " << Y(c.top) << " Q" << Xc(-0.08)
          << " " << Y(c.top) << " " << Xc(-0.05) << " " << Y(c.top - 0.2);
        for (double d = 0; d < 1.2; d += 0.3)
            s << " L" << Xc(d + 0.08) << " " << Y(c.top - 0.2 - (0.15 + next() * 0.25)) << " L" << Xc(d + 0.3) << " "
              << Y(c.top - 0.2);
        s << " L" << Xc(span) << " " << Y(c.top - 0.2) << " Z\" fill=\"" << theme.top << "\"/>\n";
    }
    for (const Box& b : terrain.platforms) {
        s << "  <rect x=\"" << X(b.x - b.w / 2) << "\" y=\"" << Y(b.top) << "\" width=\"" << Num(b.w * PIXELS_PER_UNIT)
          << "\" height=\"" << Num(b.h * PIXELS_PER_UNIT) << "\" rx=\"6\" fill=\"" << theme.platform
          << "\" stroke=\"#26303B\" stroke-width=\"3.5\"/>\n";
        s << "  <rect x=\"" << X(b.x - b.w / 2) << "\" y=\"" << Y(b.top) << "\" width=\"" << Num(b.w * PIXELS_PER_UNIT)
          << "\" height=\"8\" rx=\"4\" fill=\"" << theme.platformTop << "\"/>\n";
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelDescriptionError(path.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::filesystem::path DescriptionPath(const std::filesystem::path& levelsDir, int number) {
    return levelsDir / ("Level" + std::to_string(number) + ".json");
}
std::filesystem::path ScenePath(const std::filesystem::path& assetsDir, int number) {
    return assetsDir / "Scenes" / ("Level" + std::to_string(number) + ".scene.json");
}
std::filesystem::path TerrainPath(const std::filesystem::path& assetsDir, int number) {
    return assetsDir / "Sprites" / "Levels" / "Terrain" / ("Level" + std::to_string(number) + ".svg");
}

std::vector<int> FindLevelDescriptions(const std::filesystem::path& levelsDir) {
    std::vector<int> out;
    std::error_code ec;
    const std::regex pattern("Level([1-9][0-9]{0,2})\\.json");
    for (const auto& entry : std::filesystem::directory_iterator(levelsDir, ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && std::regex_match(name, m, pattern)) out.push_back(std::stoi(m[1].str()));
    }
    if (ec) throw LevelDescriptionError(levelsDir.string() + ": " + ec.message());
    std::sort(out.begin(), out.end());
    return out;
}

GeneratedLevel GenerateLevel(const std::string& descriptionText, int number, const std::filesystem::path& assetsDir,
                             const std::string& sourceName) {
    Reader read(sourceName);
    json d;
    try {
        d = json::parse(descriptionText);
    } catch (const json::exception& e) {
        read.Fail("/", e.what());
    }
    read.Only(d, "/",
              {"comment", "theme", "ground", "walls", "platforms", "spawn", "cargos", "zone", "pistons", "buttons"});

    const std::string themeName = read.String(d, "/", "theme");
    auto themeIt = THEMES.find(themeName);
    if (themeIt == THEMES.end()) read.Fail("/theme", "\"" + themeName + "\" is neither \"meadow\" nor \"desert\"");

    Terrain terrain;
    const json& ground = read.Array(d, "/", "ground", true);
    for (std::size_t i = 0; i < ground.size(); ++i) {
        auto p = read.Point(ground[i], "/ground/" + std::to_string(i));
        if (!terrain.ground.empty() && p.first < terrain.ground.back().first)
            read.Fail("/ground/" + std::to_string(i), "x goes backwards");
        terrain.ground.push_back(p);
    }
    if (terrain.ground.size() < 2) read.Fail("/ground", "needs at least two points");
    if (terrain.ground.back().first - terrain.ground.front().first <= 0) read.Fail("/ground", "has no width");
    terrain.wallHeight = read.Number(d, "/", "walls", DEFAULT_WALL_HEIGHT);
    if (terrain.wallHeight <= 0) read.Fail("/walls", "must be above 0");

    std::vector<json> objects;
    int nextId = 1;

    // Ground: the surface with a wall at each end.
    json points = json::array();
    points.push_back(Vec({terrain.ground.front().first, terrain.ground.front().second + terrain.wallHeight}));
    for (const auto& [x, y] : terrain.ground) points.push_back(Vec({x, y}));
    points.push_back(Vec({terrain.ground.back().first, terrain.ground.back().second + terrain.wallHeight}));
    const json groundMaterial = {{"config", "Templates/Levels/Materials/Ground"}};
    objects.push_back({{"id", nextId},
                       {"name", "Ground"},
                       {"components",
                        {{{"type", "EdgeCollider"},
                          {"id", nextId * 10},
                          {"fields", {{"_points", points}, {"_material", groundMaterial}}}},
                         {{"type", "SpriteRenderer"},
                          {"id", nextId * 10 + 1},
                          {"fields",
                           {{"_sprite", {{"sprite", "Sprites/Levels/Terrain/Level" + std::to_string(number)}}},
                            {"_sortingOrder", 0}}}}}}});
    ++nextId;

    const auto spawn = read.Point(d.contains("spawn") ? d["spawn"] : json(), "/spawn");
    objects.push_back({{"id", nextId},
                       {"name", "VehicleSpawnPoint"},
                       {"transform", {{"position", Vec({spawn.first, spawn.second, 0})}}},
                       {"components", {{{"type", "VehicleSpawnPoint"}, {"id", nextId * 10}}}}});
    ++nextId;
    const json& platforms = read.Array(d, "/", "platforms", false);
    if (platforms.size() > 50) read.Fail("/platforms", "more than 50");
    nextId = 50;
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const std::string where = "/platforms/" + std::to_string(i);
        read.Only(platforms[i], where, {"x", "y", "w", "h"});
        Box b{read.Number(platforms[i], where, "x"), read.Number(platforms[i], where, "y"),
              read.Positive(platforms[i], where, "w"), read.Positive(platforms[i], where, "h")};
        terrain.platforms.push_back(b);
        objects.push_back({{"id", nextId},
                           {"name", "Platform"},
                           {"transform", {{"position", Vec({b.x, b.top - b.h / 2, 0})}}},
                           {"components",
                            {{{"type", "BoxCollider"},
                              {"id", nextId * 10},
                              {"fields", {{"_size", Vec({b.w, b.h})}, {"_material", groundMaterial}}}}}}});
        ++nextId;
    }

    // Load zones: a kinematic piston platform (top at y) that travels by
    // `to` in `time` seconds once started.
    const json& pistons = read.Array(d, "/", "pistons", false);
    if (pistons.size() > 10) read.Fail("/pistons", "more than 10");
    std::vector<int> loadZoneComponents;
    for (std::size_t i = 0; i < pistons.size(); ++i) {
        const std::string where = "/pistons/" + std::to_string(i);
        read.Only(pistons[i], where, {"x", "y", "w", "h", "to", "time"});
        const double x = read.Number(pistons[i], where, "x"), y = read.Number(pistons[i], where, "y");
        const double w = read.Positive(pistons[i], where, "w");
        const double h = read.Number(pistons[i], where, "h", 0.4);
        if (h <= 0) read.Fail(where + "/h", "must be above 0");
        const auto to = read.Point(pistons[i].contains("to") ? pistons[i]["to"] : json(), where + "/to");
        const double time = read.Positive(pistons[i], where, "time");
        const int id = 300 + static_cast<int>(i) * 10;
        loadZoneComponents.push_back(id * 10);
        objects.push_back({{"id", id},
                           {"name", "LoadZone"},
                           {"transform", {{"position", Vec({x, y, 0})}}},
                           {"components",
                            {{{"type", "LoadZone"},
                              {"id", id * 10},
                              {"fields",
                               {{"_piston", {{"component", id * 10 + 11}}},
                                {"_targetPosition", Vec({to.first, to.second - h / 2, 0})},
                                {"_moveTime", R(time)}}}}}}});
        objects.push_back(
            {{"id", id + 1},
             {"name", "Piston"},
             {"parent", id},
             {"transform", {{"position", Vec({0, -h / 2, 0})}, {"scale", Vec({w / 2.5, h / 0.4, 1})}}},
             {"components",
              {{{"type", "Rigidbody"}, {"id", id * 10 + 11}, {"fields", {{"_bodyType", 1}}}},
               {{"type", "BoxCollider"},
                {"id", id * 10 + 12},
                {"fields", {{"_size", Vec({2.5, 0.4})}, {"_material", groundMaterial}}}},
               {{"type", "SpriteRenderer"},
                {"id", id * 10 + 13},
                {"fields",
                 {{"_sprite", {{"sprite", "Sprites/InteractableObjects/LoadZonePiston"}}}, {"_sortingOrder", 8}}}}}}});
        objects.push_back(
            {{"id", id + 2},
             {"name", "Column"},
             {"parent", id + 1},
             {"transform", {{"position", Vec({0, -0.15, 0})}}},
             {"components",
              {{{"type", "SpriteRenderer"},
                {"id", id * 10 + 21},
                {"fields",
                 {{"_sprite", {{"sprite", "Sprites/InteractableObjects/LoadZoneColumn"}}}, {"_sortingOrder", 4}}}}}}});
    }
    // Environment buttons: a plunger standing up from (x, y) that a wheel
    // presses down; pushing it starts the listed pistons.
    const json& buttons = read.Array(d, "/", "buttons", false);
    if (buttons.size() > 10) read.Fail("/buttons", "more than 10");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string where = "/buttons/" + std::to_string(i);
        read.Only(buttons[i], where, {"x", "y", "starts"});
        const double x = read.Number(buttons[i], where, "x"), y = read.Number(buttons[i], where, "y");
        json listeners = json::array();
        const json& starts = read.Array(buttons[i], where, "starts", true);
        for (std::size_t k = 0; k < starts.size(); ++k) {
            if (!starts[k].is_number_integer() || starts[k].get<int>() < 0 ||
                starts[k].get<std::size_t>() >= loadZoneComponents.size())
                read.Fail(where + "/starts/" + std::to_string(k), "not the index of a piston");
            listeners.push_back(
                {{"component", loadZoneComponents[starts[k].get<std::size_t>()]}, {"method", "StartLoading"}});
        }
        const int id = 400 + static_cast<int>(i) * 10;
        objects.push_back({{"id", id},
                           {"name", "Button"},
                           {"transform", {{"position", Vec({x, y, 0})}, {"rotation", Vec({0, 0, 90})}}},
                           {"components",
                            {{{"type", "EnvironmentButton"},
                              {"id", id * 10},
                              {"fields",
                               {{"_sensor", {{"component", id * 10 + 24}}},
                                {"pushed", {{"listeners", listeners}}},
                                {"released", {{"listeners", json::array()}}}}}}}}});
        objects.push_back(
            {{"id", id + 1},
             {"name", "Housing"},
             {"parent", id},
             {"transform", {{"position", Vec({0.15, 0, 0})}, {"rotation", Vec({0, 0, -90})}}},
             {"components",
              {{{"type", "SpriteRenderer"},
                {"id", id * 10 + 11},
                {"fields",
                 {{"_sprite", {{"sprite", "Sprites/InteractableObjects/ButtonHousing"}}}, {"_sortingOrder", 7}}}}}}});
        objects.push_back(
            {{"id", id + 2},
             {"name", "Plunger"},
             {"parent", id},
             {"transform", {{"position", Vec({0.45, 0, 0})}}},
             {"components",
              {{{"type", "Rigidbody"}, {"id", id * 10 + 21}, {"fields", {{"_mass", 0.3}, {"_freezeRotation", true}}}},
               {{"type", "BoxCollider"}, {"id", id * 10 + 22}, {"fields", {{"_size", Vec({0.25, 0.9})}}}},
               {{"type", "SliderJoint"},
                {"id", id * 10 + 23},
                {"fields", {{"_angle", 0}, {"_useLimits", true}, {"_limits", {{"min", 0}, {"max", 0.3}}}}}},
               {{"type", "EnvironmentButtonSensor"},
                {"id", id * 10 + 24},
                {"fields",
                 {{"_rigidbody", {{"component", id * 10 + 21}}}, {"_positionTrigger", 0.3}, {"_force", 4}}}}}}});
        objects.push_back(
            {{"id", id + 3},
             {"name", "PlungerArt"},
             {"parent", id + 2},
             {"transform", {{"rotation", Vec({0, 0, -90})}}},
             {"components",
              {{{"type", "SpriteRenderer"},
                {"id", id * 10 + 31},
                {"fields",
                 {{"_sprite", {{"sprite", "Sprites/InteractableObjects/ButtonPlunger"}}}, {"_sortingOrder", 4}}}}}}});
    }

    const json& cargos = read.Array(d, "/", "cargos", true);
    if (cargos.empty()) read.Fail("/cargos", "a level needs at least one cargo");
    for (std::size_t i = 0; i < cargos.size(); ++i) {
        const std::string where = "/cargos/" + std::to_string(i);
        read.Only(cargos[i], where, {"type", "x", "y", "angle"});
        const std::string type = read.String(cargos[i], where, "type");
        if (std::none_of(std::begin(CARGO_TYPES), std::end(CARGO_TYPES), [&](const char* t) { return type == t; }))
            read.Fail(where + "/type", "unknown cargo type \"" + type + "\"");
        const double x = read.Number(cargos[i], where, "x"), y = read.Number(cargos[i], where, "y");
        const double angle = read.Number(cargos[i], where, "angle", 0);
        const std::string key = "Templates/Levels/Cargo/" + type;
        std::vector<json> copy = CopyTemplate(LoadTemplate(assetsDir, key), 10000 * static_cast<int>(i + 1), key);
        json& root = copy.front();
        root["transform"] = {{"position", Vec({x, y, 0})}};
        if (angle != 0) root["transform"]["rotation"] = Vec({0, 0, angle});
        for (json& o : copy) objects.push_back(std::move(o));
    }

    const json zone = d.contains("zone") ? d["zone"] : json();
    read.Only(zone, "/zone", {"x", "y", "w", "h", "backstop"});
    const double zx = read.Number(zone, "/zone", "x"), zy = read.Number(zone, "/zone", "y");
    const double zw = read.Positive(zone, "/zone", "w"), zh = read.Positive(zone, "/zone", "h");
    const std::string backstop = zone.contains("backstop") ? read.String(zone, "/zone", "backstop") : "right";
    if (backstop != "right" && backstop != "left" && backstop != "none")
        read.Fail("/zone/backstop", "expected \"right\", \"left\" or \"none\"");
    {
        const std::string key = "Templates/Levels/UnloadZone";
        std::vector<json> copy = CopyTemplate(LoadTemplate(assetsDir, key), 200, key);
        json& root = copy.front();
        root["transform"] = {{"position", Vec({zx, zy, 0})}};
        json* box = FindComponent(root, "BoxCollider");
        json* marking = FindByName(copy, "Marking");
        json* stop = FindByName(copy, "Backstop");
        if (!box || !marking || !stop)
            throw LevelDescriptionError(key + ": expected a BoxCollider, a Marking and a Backstop");
        (*box)["fields"]["_size"] = Vec({zw, zh});
        (*box)["fields"]["_offset"] = Vec({0, zh / 2});
        // The marking art is drawn for a 3.5 x 1.5 bay.
        (*marking)["transform"] = {{"scale", Vec({zw / 3.5, zh / 1.5, 1})}};
        if (backstop == "none") {
            copy.erase(copy.begin() + (stop - copy.data()));
        } else {
            (*stop)["transform"]["position"] = Vec({(backstop == "right" ? 1 : -1) * (zw / 2 + 0.2), 0.5, 0});
        }
        for (json& o : copy) objects.push_back(std::move(o));
    }

    for (json& o : Backdrop(assetsDir, themeIt->second.rig)) objects.push_back(std::move(o));

    GeneratedLevel out;
    std::string scene = "{\"objects\": [\n";
    for (std::size_t i = 0; i < objects.size(); ++i)
        scene += "  " + objects[i].dump() + (i + 1 < objects.size() ? ",\n" : "\n");
    scene += "]}\n";
    out.scene = std::move(scene);
    out.terrainSvg = TerrainSvg(terrain, themeIt->second, number);
    return out;
}

}  // namespace Tavelic::Haulstead::Tools::Levels
