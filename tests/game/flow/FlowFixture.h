#pragma once

#include "DatabaseFixture.h"

#include "database/ShellTable.h"
#include "database/ToolTable.h"
#include "foundation/Nml/Document.h"
#include "foundation/text/String.h"
#include "member/Member.h"

#include <string>

namespace FlowFixture {

// Six characters, one more than the party's slots; two wear the helmet.
inline constexpr const char* kShells = R"(
shell{ name アルト; fullName 剣士アルト; status{ status{ HP 900; EP 80; } } startingStatus{ status{ HP 60; EP 10; } }
	equip{ slot 0; name 鉄の剣; } equip{ slot 3; name 兜; } }
shell{ name マリカ; fullName 術師マリカ; status{ status{ HP 500; EP 50; } } startingStatus{ status{ HP 40; EP 5; } }
	equip{ slot 3; name 兜; } }
shell{ name セイラ; status{ status{ HP 10; } } startingStatus{ status{ HP 10; } } }
shell{ name ボルト; status{ status{ HP 10; } } startingStatus{ status{ HP 10; } } }
shell{ name リン; status{ status{ HP 10; } } startingStatus{ status{ HP 10; } } }
shell{ name ゴウ; status{ status{ HP 10; } } startingStatus{ status{ HP 10; } } }
)";

// The sword's full name differs from its short name: saves use the full one.
inline constexpr const char* kTools = R"(
tool{ name 薬草; icon 草; price 8; }
tool{ name 剣; fullName 鉄の剣; icon 剣; price 40; attack 8; }
tool{ name 毒消し; icon 薬; price 12; }
tool{ name 兜; icon 兜; price 30; slot あたま; passive{ ability{ name 構え; level 2; } } }
)";

} // namespace FlowFixture

class FlowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        FakeDocuments::set("src/data/shell.txt", FlowFixture::kShells);
        load(Fixture::kStates, Fixture::kAbilities, FlowFixture::kTools);
    }

    static const Database::Tool* tool(const char* fullName) { return Database::instance()->tools().find(fullName); }

    // The compact text of what the object saves into an element of that name.
    template <class Saved>
    static std::string saved(const Saved& object, const char* name)
    {
        Nml::Document document;
        object.save(*document.addChild(name));
        String text;
        document.toText(text, false);
        return text.text();
    }
};
