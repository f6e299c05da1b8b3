// shape-dump DOC [BATCH]
//
// Builds the batch of that name (the first batch when none is named) of the
// picture document at DOC, as the game builds it, and writes its mesh to
// standard output as Wavefront OBJ, so that a shape can be looked at in any
// viewer and compared across changes. The vertex and index counts go to
// standard error. A document that does not parse, a batch it lacks and a
// shape too large for a batch are errors (exit status 1).

#include "ObjWriter.h"
#include "ToolCommand.h"
#include "ToolFiles.h"

#include "picture/shape/ShapeBuilder.h"

#include "foundation/Nml/Document.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/FileSizes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kUsage =
    "usage: shape-dump DOC [BATCH]\n"
    "Builds the batch named BATCH (the first batch without one) of the picture\n"
    "document DOC as the game builds it and writes its mesh as Wavefront OBJ, with\n"
    "the vertex and index counts on standard error.\n"
    "exit: 0 written; 1 DOC refused, a batch it lacks or a shape too large (named on\n"
    "standard error); 2 usage; 3 fatal end\n";

int dump(const char* path, const char* batchName)
{
    std::string bytes;
    if (!ToolFiles::readGameFile("shape-dump", path, Tarvik::FileIO::largestFileOf(path), &bytes)) {
        return 1;
    }
    // Read leniently, so that a broken document is reported here rather than
    // stopping the program as a broken data document stops the game.
    Nml::Document document;
    document.setSourceName(path);
    if (!document.parse(bytes.c_str(), false)) {
        std::fprintf(stderr, "%s: the document does not parse (nml-tool check names the problem)\n", path);
        return 1;
    }
    const Nml::Element* batch = ShapeDump::findBatch(document.root(), batchName);
    if (!batch) {
        if (batchName) {
            std::fprintf(stderr, "%s: no batch named %s\n", path, batchName);
        } else {
            std::fprintf(stderr, "%s: no batch\n", path);
        }
        return 1;
    }
    Picture::ShapeBuilder builder(Picture::ShapeBuilder::kDocumentCapacity, Picture::ShapeBuilder::kDocumentCapacity);
    if (!builder.read(*batch, path)) {
        return 1;
    }
    const Nml::Attribute* name = batch->findAttribute("name");
    const std::string title = std::string(path) + " " + (name ? name->valueString(-1).text() : "(unnamed batch)");
    const std::string obj = ShapeDump::toObj(builder, title.c_str());
    std::fwrite(obj.data(), 1, obj.size(), stdout);
    std::fprintf(stderr, "%d vertices, %d indices\n", builder.vertexCount(), builder.indexCount());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = ToolCommand::screen(argc, argv, kUsage); code != ToolCommand::kGoOn) {
        return code;
    }
    if (argc != 2 && argc != 3) {
        return ToolCommand::usageError(kUsage);
    }
    gDebugStream.create();
    ToolCommand::refuseDataAsInput("shape-dump");
    const int result = dump(argv[1], argc == 3 ? argv[2] : nullptr);
    gDebugStream.destroy();
    return result;
}
