#pragma once
// The view the scene is drawn from. The camera looks along its transform's
// forward (+Z) with +Y up; matrices are in OpenGL clip conventions.

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Nuvra::Platform {

enum class CameraClear {
    Sky,         // the sky material of RenderSettings, or the clear colour when there is none
    SolidColor,  // always the clear colour
};

class Camera : public Behaviour {
public:
    /// The camera enabled earliest among those active and enabled now, or null.
    static Camera* Main();

    /// Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return near_; }
    void SetNearClip(float distance) { near_ = distance; }
    float FarClip() const { return far_; }
    void SetFarClip(float distance) { far_ = distance; }

    Color ClearColor() const { return clearColor_; }
    void SetClearColor(const Color& color) { clearColor_ = color; }
    CameraClear ClearMode() const { return clearMode_; }
    void SetClearMode(CameraClear mode) { clearMode_ = mode; }

    /// World to camera space, from the transform's position and rotation (scale ignored).
    glm::mat4 ViewMatrix() const;
    /// Camera to clip space for a viewport of `aspect` = width / height.
    glm::mat4 ProjectionMatrix(float aspect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color clearColor_{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearMode_ = CameraClear::Sky;
};

}  // namespace Nuvra::Platform
