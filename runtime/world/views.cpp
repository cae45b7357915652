// Cameras and views: the part of the room the screen shows, and the pointer in room coordinates.
#include "draw/draw.h"
#include "input/input.h"
#include "world/world_internal.h"

namespace rt {
namespace {

// Null means an origin of 0, 0. The pointer goes into the cameras vector, so a later
// camera_create_view may leave it dangling; fetch it anew instead of keeping it.
const Camera* current_camera() {
    World& w = world();
    if (w.current < 0) return nullptr;
    const RoomViews& rv = w.views[std::size_t(w.current)];
    int cam = rv.views[0].camera;
    if (!rv.enabled || cam < 0 || cam >= int(w.cameras.size())) return nullptr;
    return &w.cameras[std::size_t(cam)];
}

} // namespace

int camera_create_view(double x, double y, double w, double h, double, int, double, double, double, double) {
    world().cameras.push_back({x, y, w, h});
    // View 0 may already hold this index from before the camera existed, so the origin can change
    // here.
    views_sync();
    return int(world().cameras.size()) - 1;
}
void room_set_view_enabled(int r, bool on) {
    if (room_exists(r)) world().views[std::size_t(r)].enabled = on;
    views_sync();
}
void room_set_viewport(int r, int view, bool visible, int x, int y, int w, int h) {
    if (!room_exists(r) || view < 0 || view >= 8) return;
    auto& v = world().views[std::size_t(r)].views[view];
    v.visible = visible;
    // No views_sync: neither visibility nor this rectangle enters into the origin.
    v.x = x, v.y = y, v.w = w, v.h = h;
}
void room_set_camera(int r, int view, int camera) {
    if (!room_exists(r) || view < 0 || view >= 8) return;
    // The id is stored unchecked; current_camera treats one out of range as no camera.
    world().views[std::size_t(r)].views[view].camera = camera;
    views_sync();
}
double view_x() { return current_camera() ? current_camera()->x : 0; }
double view_y() { return current_camera() ? current_camera()->y : 0; }

void views_sync() { draw_set_view_origin(view_x(), view_y()); }

// Only shifted, never scaled by the camera's size: pointer 100 with the view at 300 gives 400.
double mouse_x() { return input_mouse_x() + view_x(); }
double mouse_y() { return input_mouse_y() + view_y(); }

} // namespace rt
