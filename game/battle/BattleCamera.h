#pragma once

// The battle's views on the picture manager's camera: each sets a target
// that the camera reaches over 30 frames.
namespace BattleCamera {

// Field-of-view scale 1.3 x.
void setFovScale(float x);
void setRoll(float x);
// Azimuth x - 90: 0 looks along the line between the two sides.
void setYaw(float x);
// Elevation x.
void setPitch(float x);
// Perspective 50 / x: 2 brings the eye twice as near.
void setZoom(float x);
// The neutral view over the middle of the field: target (0, 0, 0), yaw 0,
// pitch 30, roll 0, zoom 1, field-of-view scale 1.
void reset();

} // namespace BattleCamera
