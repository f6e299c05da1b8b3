#pragma once

#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "terrain/MapCell.h"
#include "terrain/MapTerrain.h"

#include <cmath>
#include <string>
#include <vector>

// The solid figures (people and beasts) that stand just before a cell the
// party can step onto, seen along the field camera's look as it is now:
// nearer to the camera by less than a cell and a half and within a figure's
// half width of the line of sight. Such a figure is drawn in the very place
// the heroine is drawn on that cell, the two bodies in one another. Each is
// named "<symbol> before x,y".
inline std::vector<std::string> figuresBeforeTheParty(const FieldSite& field)
{
    std::vector<std::string> found;
    // The camera's look along the ground, in the map's axes.
    const Picture::Camera& camera = Picture::Manager::instance()->camera();
    float fx = camera.lookAt().x - camera.eye().x;
    float fy = camera.lookAt().y - camera.eye().y;
    const float length = std::sqrt(fx * fx + fy * fy);
    if (length <= 0.0f || !field.player()) {
        return {"no camera or no party"};
    }
    fx /= length;
    fy /= length;
    const MapTerrain& terrain = field.terrain();
    for (int32_t y = 0; y < terrain.height(); ++y) {
        for (int32_t x = 0; x < terrain.width(); ++x) {
            // A cell of her own footing, whatever the height she comes from:
            // a jump's walkability, which leaves the heights out.
            const FieldSymbol* standing = field.symbolAt(x, y);
            if (!field.canEnter(*field.player(), x, y, true) || (standing && standing != field.player())) {
                continue;
            }
            const MapCell* cell = terrain.cell(x, y);
            for (List<FieldSymbol>::Iterator i(field.symbols()); !i.atEnd(); i.next()) {
                const FieldSymbol* other = i.current();
                const MapCell* at = terrain.cell(other->x(), other->y());
                if (other == field.player() || !at || !other->isSolid()) {
                    continue;
                }
                const float dx = at->centre().x - cell->centre().x;
                const float dy = at->centre().y - cell->centre().y;
                const float nearer = -(dx * fx + dy * fy);
                const float aside = dx * fy - dy * fx;
                if (nearer > 0.0f && nearer < 72.0f && std::fabs(aside) < 20.0f) {
                    found.push_back(std::string(other->name().text()) + " before " + std::to_string(x) + "," +
                                    std::to_string(y));
                }
            }
        }
    }
    return found;
}
