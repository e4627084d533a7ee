#pragma once
// Base of everything a canvas draws: a colour, whether it takes pointer
// hits, and a mesh of coloured vertices over its rectangle, drawn with
// SDL_RenderGeometry (textured by the subclass's image, if any).
//
// The mesh is rebuilt when something that shapes it changes (the colour,
// the rectangle's size, the subclass's content) and is then passed to
// every mesh modifier on the object (BaseMeshEffect), in component order.
//
// Drawing multiplies three colours: the mesh's vertex colours (which start
// as color), the tint that selectables set for their state (tintColor; not
// part of color, so a button can tint a graphic whose colour others set),
// and the alpha of enclosing canvas groups.
//
// A graphic needs a rect transform: one is put in place of a plain
// transform when the graphic is created.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UITypes.hpp"
#include "engine/ui/graphics/VertexHelper.hpp"

struct SDL_Texture;

namespace engine {

class Canvas;
class RectTransform;
struct UIDrawContext;

class Graphic : public Behaviour {
public:
    static void DescribeFields(FieldTable<Graphic>& fields);
    ~Graphic() override;

    Color color() const { return _color; }
    void SetColor(Color color);
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// The state tint of a selectable (white when none).
    Color tintColor() const { return _tint; }
    void SetTintColor(Color tint) { _tint = tint; }
    /// Sets the tint. The change is immediate: duration and time base are
    /// accepted for the callers' sake. Without useAlpha the alpha is kept.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);

    RectTransform& rectTransform() const;
    /// The nearest enabled canvas on this object or above it.
    Canvas* canvas() const;

    /// The mesh changed shape or colour: rebuilt before its next use.
    void SetVerticesDirty() { _meshDirty = true; }
    /// The size this graphic asks of layouts changed as well.
    void SetLayoutDirty() const;
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    /// The current mesh, in the graphic's own space.
    const VertexHelper& mesh() const;

    /// Whether a screen point lies on this graphic's rectangle.
    virtual bool Raycast(Vector2 screenPosition) const;

protected:
    Graphic() = default;

    /// Fills the mesh. The default is one quad over the rectangle in color.
    virtual void OnPopulateMesh(VertexHelper& vertices) const;
    /// The texture to draw the mesh with, on the renderer being drawn; null
    /// for plain colour.
    virtual SDL_Texture* MainTexture(UIDrawContext& context) const;
    /// False for graphics that show nothing without their texture (a text
    /// whose font is missing): they are then skipped instead of drawn plain.
    virtual bool drawsWithoutTexture() const { return true; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    /// Adds the quad of a rectangle with texture coordinates 0..1.
    static void AddQuad(VertexHelper& vertices, const Rect& r, Color32 color, Vector2 uvMin = {0, 0},
                        Vector2 uvMax = {1, 1});

private:
    friend class UIRenderer;

    Color _color = Color::white();
    bool _raycastTarget = true;
    Color _tint = Color::white();
    mutable VertexHelper _mesh;
    mutable bool _meshDirty = true;
    mutable Rect _meshRect;
};

}  // namespace engine
