#pragma once
// Turns the designers' model records into object trees: one object per node,
// with a mesh renderer where the node has a mesh.

#include <functional>
#include <memory>

#include "definitions/ModelDef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Nuvra::Games::Rolvex {

/// The engine's mesh for a designer shape.
Nuvra::Platform::MeshShape ToEngineMesh(MeshShape shape);

/// An engine material with the record's name, colours and numbers.
std::shared_ptr<Nuvra::Platform::Material> MakeMaterial(const MaterialDef& definition);

/// Builds `model` as a new object under `parent` (or at the root of the active
/// scene) and returns its root. Nodes of one colour share a material.
Nuvra::Platform::GameObject* BuildModel(const ModelDef& model, Nuvra::Platform::Transform* parent = nullptr);

/// A template named after the model that builds a fresh tree per instantiation,
/// then runs `extra` on the root (to attach behaviours). Every instance shares
/// the template's materials; tint one instance through renderer overrides.
Nuvra::Platform::Template MakeTemplate(const ModelDef& model,
                                       std::function<void(Nuvra::Platform::GameObject&)> extra = {});

}  // namespace Nuvra::Games::Rolvex
