/*
 * Tracks the enabled cameras of the current engine and builds the matrices for drawing from one of
 * them. Enabling appends a camera to the list and disabling erases it, so the front is the main
 * camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/RunState.h"
#include "platform/core/GameObject.h"

namespace Nuvra::Platform {
namespace {

// Enabled cameras of the current engine, in enable order.
struct EnabledCameraList {
    std::vector<Camera*> cameras;
};

std::vector<Camera*>& EnabledCameras() { return RunState<EnabledCameraList>().cameras; }

}  // namespace

Camera* Camera::Main() {
    const std::vector<Camera*>& cameras = EnabledCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    std::vector<Camera*>& cameras = EnabledCameras();
    // Erasing keeps the order of the others, so the next earliest camera takes over. Once enabled
    // again, this one goes to the back.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const glm::mat3 inverseRotation = glm::transpose(glm::mat3_cast(transform.Rotation()));
    glm::mat4 view(inverseRotation);
    // Moves the camera's position to the origin after rotating: unrotated at z = -10, it sees the
    // world origin at z = +10, in front of it.
    view[3] = glm::vec4(-(inverseRotation * transform.Position()), 1.0f);
    return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // Left-handed: the camera looks along +Z, as its transform's forward does.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
}

}  // namespace Nuvra::Platform
