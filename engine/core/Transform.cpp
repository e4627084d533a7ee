/*
 * Keeps a tree of local poses and derives world poses from it on demand. A setter writes local
 * fields and then marks the branch, which stamps it from one global counter and makes its cached
 * matrices stale; the next matrix read rebuilds them up the parent chain. Sibling order lives in
 * the parent's child list, or in the scene's root list for a transform without a parent, so
 * hierarchy changes must edit the parent pointer and that list together.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace {
// The first stamp handed out is 1, so a _changeStamp of 0 means the transform was never marked.
unsigned long long g_stamp = 0;
}

unsigned long long Transform::lastChangeStamp() { return g_stamp; }

void Transform::MarkStampRead() const {
    // A dirty, unread branch keeps its stamp when something above moves, so
    // reading marks this one and every such one above it as read: the next
    // change above bumps them again. Above the first one that is clean or
    // read, none is dirty and unread.
    for (const Transform* t = this; t && t->_worldDirty && !t->_stampRead; t = t->_parent) t->_stampRead = true;
}

// MarkBranchDirty increments the counter first, so both stamps of this transform come out equal:
// with g_stamp at 7 both become 8. Children walked after it get 9 and up, and their _localStamp
// stays as it was.
void Transform::MarkDirty() {
    _localStamp = g_stamp + 1;
    MarkBranchDirty();
}

void Transform::MarkBranchDirty() {
    // Children are marked too: their world matrix depends on ours. A child
    // already dirty whose stamp nobody read since needs no second walk:
    // everything below it is dirty and unread as well, and whoever compares
    // its stamp later sees the bump it already had.
    _changeStamp = ++g_stamp;
    _worldDirty = true;
    _stampRead = false;
    for (Transform* c : _children)
        if (!c->_worldDirty || c->_stampRead) c->MarkBranchDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(Vector3 p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = q.Normalized();
    MarkDirty();
}

// Rebuilding cleans every ancestor first, so a clean transform never sits below a dirty one.
// MarkBranchDirty relies on this when it skips children. The returned reference is to the cache,
// whose contents change at a later rebuild.
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_worldDirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

Matrix4x4 Transform::renderMatrix() const {
    const Matrix4x4& plain = localToWorldMatrix();
    // The nearest source decides alone: if it has no offset now, the plain matrix is used and
    // sources higher up are not asked. The offset multiplies from the left because it maps world
    // pose to drawn pose.
    for (const Transform* t = this; t; t = t->_parent) {
        if (!t->_renderPose) continue;
        Matrix4x4 offset;
        return t->_renderPose->DrawnOffset(offset) ? offset * plain : plain;
    }
    return plain;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    Quaternion q = _localRotation;
    for (Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

// World rotation is parent times local, so the local part is the parent's inverse times the wanted
// rotation.
void Transform::SetRotation(const Quaternion& q) { SetLocalRotation(_parent ? _parent->rotation().Inverse() * q : q); }

// Writes both fields before a single MarkDirty, so the branch is stamped once, not twice.
void Transform::SetPositionAndRotation(Vector3 p, const Quaternion& q) {
    if (_parent) {
        _localPosition = _parent->InverseTransformPoint(p);
        _localRotation = (_parent->rotation().Inverse() * q).Normalized();
    } else {
        _localPosition = p;
        _localRotation = q.Normalized();
    }
    MarkDirty();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* t = _parent; t; t = t->_parent) s = Vector3::Scale(s, t->_localScale);
    return s;
}

// Uses only x and y and replaces the whole world rotation with a turn about z: (0, 1, 0) gives 90
// degrees, and a zero direction gives 0.
void Transform::SetRight(Vector3 direction) {
    float angle = std::atan2(direction.y, direction.x) * RAD2DEG;
    SetRotation(Quaternion::Euler(0, 0, angle));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

// The answer depends on _parent at the moment of the call, which fixes the order of steps in
// Detach and AttachTo.
std::vector<Transform*>& Transform::siblingList() {
    return _parent ? _parent->_children : sceneObject().scene()._roots;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->siblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts positions after this transform is taken out: in A, B, C, moving A to 1 gives B,
// A, C. Negative values go to the front and large ones to the end. Poses don't depend on order, so
// nothing is marked dirty.
void Transform::SetSiblingIndex(int index) {
    auto& list = siblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    std::size_t at = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblingList().size())); }

// A transform counts as a child of itself, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Takes one name per level, and the first child with that name wins, without trying later
// namesakes. An empty path or a missing part gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->sceneObject().name() == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

void Transform::Detach() {
    // Fetch the list before clearing _parent; afterwards siblingList() would return the scene
    // roots instead.
    auto& list = siblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _parent = nullptr;
}

void Transform::AttachTo(Transform* newParent, int index) {
    // Set first, so that siblingList() is the new parent's list. A negative index appends.
    _parent = newParent;
    auto& list = siblingList();
    std::size_t at = index < 0 ? list.size() : std::min(static_cast<std::size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: " + sceneObject().name() + " cannot become a child of its own descendant");
        return;
    }
    // The world pose must be read while the old parent is still attached.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    SceneObject& self = sceneObject();
    // Comes before the scene move: a root is listed in its current scene's _roots, and
    // siblingList() would look in the new scene afterwards.
    Detach();
    // An object lives in the scene of its root.
    if (newParent && &newParent->sceneObject().scene() != &self.scene()) {
        Scene& from = self.scene();
        Scene& to = newParent->sceneObject().scene();
        std::vector<SceneObject*> tree;
        std::function<void(Transform&)> collect = [&](Transform& t) {
            tree.push_back(&t.sceneObject());
            for (Transform* c : t._children) collect(*c);
        };
        collect(*this);
        for (SceneObject* o : tree) to.Adopt(from.Release(*o));
    }
    AttachTo(newParent, -1);

    if (worldPositionStays && newParent) {
        _localPosition = newParent->InverseTransformPoint(worldPos);
        _localRotation = (newParent->rotation().Inverse() * worldRot).Normalized();
        Vector3 ps = newParent->lossyScale();
        // Undoes the parent's scale per axis: world scale 6 under a parent scale of 2 gives local
        // 3. Where the parent's scale is practically zero, the world value is kept to avoid
        // dividing by it.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    } else if (worldPositionStays) {
        _localPosition = worldPos;
        _localRotation = worldRot;
        _localScale = worldScale;
    }
    // Needed even when the local pose is kept, since the same local values under another parent
    // give another world pose.
    MarkDirty();

    // Parent change notices reach this object and everything below it.
    std::function<void(Transform&)> notify = [&](Transform& t) {
        SceneObject& o = t.sceneObject();
        // The size is read again at each step and the child list is copied below, so a handler may
        // add components or reorder children during the walk. One that throws is logged and the
        // rest still get their notice.
        for (std::size_t i = 0; i < o._components.size(); ++i) {
            Component* c = o._components[i].get();
            if (!c->isCreated()) continue;
            try {
                c->OnTransformParentChanged();
            } catch (...) {
                detail::LogHandlerException("OnTransformParentChanged");
            }
        }
        for (Transform* c : std::vector<Transform*>(t._children)) notify(*c);
    };
    notify(*this);
    self.RefreshActive();
}

// Leaves the old transform without parent, children or pose source, so only this one is linked in
// the tree.
void Transform::TakeOver(Transform& old) {
    _localPosition = old._localPosition;
    _localRotation = old._localRotation;
    _localScale = old._localScale;
    _parent = old._parent;
    _renderPose = old._renderPose;
    old._renderPose = nullptr;
    _children = std::move(old._children);
    old._children.clear();
    for (Transform* c : _children) c->_parent = this;
    if (auto* sceneOwner = old._sceneObject) {
        auto& list = old._parent ? old._parent->_children : sceneOwner->scene()._roots;
        // Swapping the pointer in place keeps the sibling index. The list is chosen through
        // old._parent, so that is cleared only afterwards.
        std::replace(list.begin(), list.end(), &old, this);
    }
    old._parent = nullptr;
    MarkDirty();
}

}  // namespace engine
