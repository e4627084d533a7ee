#pragma once
// The mesh of a UI graphic: vertices with a position in the graphic's own
// space, an 8-bit colour and a texture coordinate (0, 0 at the image's
// lower-left corner), and triangles over them. Graphics fill it when their
// look changes; mesh modifiers (BaseMeshEffect) may then rewrite it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UITypes.hpp"

namespace engine {

class Graphic;

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
};

class VertexHelper {
public:
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(_indices.size()); }

    /// Copies vertex i into vertex (nothing for an index out of range).
    void PopulateUIVertex(UIVertex& vertex, int i) const {
        if (i >= 0 && i < currentVertCount()) vertex = _vertices[static_cast<std::size_t>(i)];
    }
    /// Replaces vertex i (nothing for an index out of range).
    void SetUIVertex(const UIVertex& vertex, int i) {
        if (i >= 0 && i < currentVertCount()) _vertices[static_cast<std::size_t>(i)] = vertex;
    }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) { _vertices.push_back({position, color, uv0}); }
    void AddVert(const UIVertex& v) { _vertices.push_back(v); }
    /// Indices out of range are dropped with their triangle.
    void AddTriangle(int a, int b, int c) {
        int n = currentVertCount();
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;
        _indices.push_back(a);
        _indices.push_back(b);
        _indices.push_back(c);
    }
    /// Four vertices in order around the quad, as two triangles.
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
        int start = currentVertCount();
        for (const UIVertex& v : quad) AddVert(v);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }

    const std::vector<UIVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<int> _indices;
};

/// Rewrites a graphic's mesh after the graphic has filled it.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vertices) = 0;
};

/// Base of components that rewrite the mesh of the graphic on their own
/// object (colour gradients, outlines). The graphic calls ModifyMesh every
/// time it rebuilds its mesh, whether the effect is enabled or not: an
/// effect checks IsActive() itself. Enabling, disabling or destroying the
/// effect rebuilds the graphic's mesh.
class BaseMeshEffect : public Behaviour, public IMeshModifier {
public:
    /// The graphic on the same object, or nullptr.
    Graphic* graphic() const;
    /// Enabled on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

protected:
    BaseMeshEffect() = default;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    /// Asks the graphic to rebuild its mesh (after a change of settings).
    void SetGraphicDirty() const;
};

}  // namespace engine
