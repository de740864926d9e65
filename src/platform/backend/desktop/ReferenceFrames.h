#pragma once
// Frames that set a floor for the render benchmark: what the machine needs to
// clear and present, and to fill every pixel once with the cheapest shader
// there is (one flat colour). The game's frames are measured against these.

namespace Nuvra::Platform::Desktop {

/// What a reference frame draws after the clear.
enum class ReferenceFrame { ClearOnly, FlatQuad };

class ReferenceFrames {
public:
    ReferenceFrames() = default;
    ~ReferenceFrames() = default;
    ReferenceFrames(const ReferenceFrames&) = delete;
    ReferenceFrames& operator=(const ReferenceFrames&) = delete;

    /// Draws `kind` into the window's framebuffer of `width` x `height` pixels, building
    /// the flat program on first use. False (logged) when it cannot be built.
    bool Draw(ReferenceFrame kind, int width, int height);
    /// Frees the GL objects; the context must still be current.
    void Shutdown();

private:
    unsigned program_ = 0;
    unsigned vao_ = 0;
    int color_ = -1;
};

}  // namespace Nuvra::Platform::Desktop
