#pragma once

namespace engine {

class DrawList;

// Something drawn over the cameras in screen space, ordered by sortOrder
// (a screen-space UI canvas, a full-screen effect). Register with the
// renderer while enabled.
class ScreenLayer {
public:
    virtual ~ScreenLayer() = default;
    virtual int screenSortOrder() const = 0;
    virtual void DrawScreen(DrawList& out) = 0;
    // In place of DrawScreen when the backend draws nothing: what the layer
    // works out for a frame besides its drawing (a canvas's layout) still happens.
    virtual void PrepareScreen() {}
};

}  // namespace engine
