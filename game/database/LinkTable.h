#pragma once

#include "database/Container.h"
#include "database/Database.h"
#include "database/Link.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/List.h"
#include "foundation/text/String.h"

namespace Nml {
class Element;
}

// The links and containers of one map file.
class Database::MapPoint {
public:
    MapPoint() = default;
    MapPoint(const MapPoint&) = delete;
    MapPoint& operator=(const MapPoint&) = delete;

    // The folder, a slash and the file name.
    String path;
    LinkList links;
    Array2D<Container> containers;
};

// The map points: links between maps, then the containers of "src/data/map/container.txt".
class Database::LinkTable {
public:
    static constexpr const char* kPath = "src/data/map/link.txt";
    static constexpr const char* kContainerPath = "src/data/map/container.txt";

    // Reads the links, then the containers; a link's site is looked up in
    // the sites, which load first.
    void load(const SiteTable& sites);

    // The point of the path, created empty when there is none.
    MapPoint& point(const char* path);
    // Null when no link or container names the path.
    const MapPoint* find(const char* path) const;
    const LinkList* linksOf(const char* path) const;

    int32_t count() const { return mPoints.count(); }
    const MapPoint* pointAt(int32_t i) const { return mPoints.get(i); }

private:
    void readLinks(const Nml::Element& site, const SiteTable& sites);
    void readJump(const Nml::Element& jump, const SiteTable& sites);
    void readContainers(const Nml::Element& site);
    // Stops the program, naming both, when two chests would share the flag
    // that remembers them opened.
    void checkContainerFlags() const;

    List<MapPoint> mPoints;
};
