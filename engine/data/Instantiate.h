#pragma once
#include "engine/core/Math.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class SceneObject;
class ObjectWorld;

// A new copy of the template named "<name>(Clone)": a child of `parent` keeping the
// template's local placement, or a root object of the active scene. Null when the
// template is missing or its data is faulty (the faults are logged), when the parent is
// dying or dead, or when the copy's own Awakes destroyed it. Without a parent,
// the copy joins the active world; a component at hand names its own.
SceneObject* Instantiate(const TemplateRef& t, SceneObject* parent = nullptr);
SceneObject* Instantiate(ObjectWorld& world, const TemplateRef& t);
SceneObject* Instantiate(const TemplateRef& t, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);

} // namespace engine
