#include "DemoDataFixture.h"
#include "FakeServices.h"

#include "foundation/database/AbilityTable.h"
#include "foundation/database/Database.h"
#include "foundation/database/StateTable.h"
#include "foundation/database/ToolTable.h"
#include "foundation/database/UnitPicture.h"
#include "foundation/database/UnitPictureTable.h"
#include "foundation/values/StateFlags.h"
#include "foundation/values/TermTable.h"
#include "picture/model/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <utility>

namespace {

using DemoDataTest = DemoDataFixture;

TEST_F(DemoDataTest, EveryTableLoads)
{
    const Database& database = *Database::instance();
    EXPECT_GT(database.states().count(), 0);
    EXPECT_LE(database.states().count(), StateFlags::kCount);
    EXPECT_GT(database.abilities().count(), 0);
    // Whether every tool's icon is among the GUI icon pictures is
    // data-check's to find, with the real pictures (DataCheckTest).
    EXPECT_GT(database.tools().count(), 0);
}

TEST_F(DemoDataTest, TheBattleFindsEveryStateItKnowsById)
{
    const int32_t ids[] = {101, 102, 103, 104, 105, 106, 107, 201, 202, 203, 204, 205, 206, 301, 302};
    const Database::StateTable& states = Database::instance()->states();
    for (int32_t id : ids) {
        const int32_t index = states.indexOf(id, -1);
        EXPECT_EQ(states.at(index)->ID, id);
    }
}

// An instance is released once its model has finished, and the battle plays
// each motion on the unit's own instance: a motion that ends (a delay with
// no next model) would take the unit off the field for good.
TEST_F(DemoDataTest, NoUnitMotionEnds)
{
    using Motion = Picture::Model* (Database::UnitPicture::*)() const;
    const std::pair<const char*, Motion> motions[] = {
        {"stand", &Database::UnitPicture::standMotion},     {"walk", &Database::UnitPicture::walkMotion},
        {"scramble", &Database::UnitPicture::scrambleMotion}, {"damage", &Database::UnitPicture::damageMotion},
        {"pinch", &Database::UnitPicture::pinchMotion},     {"down", &Database::UnitPicture::downMotion},
        {"attack", &Database::UnitPicture::attackMotion},   {"magic", &Database::UnitPicture::magicMotion},
        {"swing", &Database::UnitPicture::swingMotion},     {"appear", &Database::UnitPicture::appearMotion},
    };
    const Database::UnitPictureTable& pictures = Database::instance()->unitPictures();
    ASSERT_GT(pictures.count(), 0);
    std::string ended;
    for (int32_t i = 0; i < pictures.count(); ++i) {
        const Database::UnitPicture& picture = *pictures.at(i);
        picture.load();
        for (const auto& [name, motion] : motions) {
            const Picture::Model* model = (picture.*motion)();
            if (model && model->isFinished(100000.0f) != 0) {
                ended += std::string(picture.file.text()) + " " + name + "\n";
            }
        }
        picture.release();
    }
    EXPECT_EQ(ended, "");
}

} // namespace
