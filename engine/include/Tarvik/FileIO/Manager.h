#pragma once

namespace Tarvik {
namespace FileIO {

// The file manager: one load thread on the worker pool reads and writes whole
// files in the background; callers poll InFile and OutFile handles.
class Manager {
public:
    // Sources in search order: load mode 0 the archives then the plain files,
    // 1 the plain files then the archives, any other mode the archives alone.
    // The worker pool must be running.
    static void create(const char* const* archiveNames, int archiveNumber, int loadMode);
    // Every InFile and OutFile must be gone; queued writes without a handle
    // are dropped.
    static void destroy();
    // Whether the manager exists (between create and destroy).
    static bool isCreated();
    // Queues a write nobody waits for (screenshots); a failure is only logged.
    static void write(const char* path, const void* data, int size);
    // Whether a load of the path would find it in one of the sources (a
    // regular plain file, or an entry of an archive's table), without
    // reading it; false when the manager does not exist.
    static bool exists(const char* path);
    // Files requested, still held by a caller and not yet finished, the one
    // the load thread is reading included; 0 when the manager does not
    // exist. Safe on any thread: a caller that must see every file it asked
    // for in place (a screenshot) waits until it is 0.
    static int pendingLoads();

    // A failed load ends the program (missing data is fatal to the game). The
    // tools that look into data turn that off: the file then finishes with
    // InFile::isError set. Applies from the next load on.
    static void setLoadFailureFatal(bool fatal);
};

} // namespace FileIO
} // namespace Tarvik
