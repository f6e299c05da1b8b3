#include "PictureFuzzTarget.h"

#include "FakeDocuments.h"
#include "FuzzRefusal.h"

#include "picture/container/Container.h"

#include <string>

bool pictureFuzzOneInput(const uint8_t* data, size_t size)
{
    constexpr const char* kPath = "src/picture/fuzz/a.txt";
    // Documents are text up to their first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    FakeDocuments::install();
    FakeDocuments::set(kPath, text.c_str());
    // An include of the document itself, or of its folder's other name.
    FakeDocuments::set("src/picture/fuzz/b.txt", text.c_str());
    {
        Picture::Container container;
        FuzzRefusal::refusable([&] {
            container.load(kPath);
            // Everything the container holds is reachable by position.
            for (int32_t i = 0; i < container.modelCount(); ++i) {
                (void)container.model(i);
            }
            for (int32_t i = 0; i < container.batchCount(); ++i) {
                (void)container.batch(i);
            }
        });
    }
    FakeDocuments::uninstall();
    return true;
}
