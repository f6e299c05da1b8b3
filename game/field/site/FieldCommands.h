#pragma once

#include "database/Container.h"
#include "database/Database.h"
#include "field/site/FieldSite.h"
#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "script/Script.h"

#include <cstdint>

class FieldSite;
class FieldSymbol;

namespace Nml {
class Element;
}

// The script commands that act on the field: the site and its camera, the
// symbols on the map and the map itself. None of them waits: a move only
// queues motion commands, a map change only asks for its faded change. Names
// of sites, maps and tools are looked up when the script loads, and one the
// game lacks is reported there. Run while no field site exists (a script
// from the camp menu or a battle), or naming a symbol that is not on the
// map, a command does nothing and logs it the first time.

// Registers the makers of these commands with the scripts' command factory.
void registerFieldCommands();

// The base of the commands below: the field site behind the scripts' play
// state, logged once per command when there is none.
class FieldCommand : public Script::Command {
protected:
    explicit FieldCommand(const char* keyword) : mKeyword(keyword) {}

    // Null, logged the first time, while no field site exists.
    FieldSite* site(ScriptHost::PlayState& state);
    // The first symbol of the name, or null, logged the first time.
    FieldSymbol* symbol(FieldSite& site, const char* name);
    // A line of this command's, once.
    void logOnce(const char* problem, const char* name);

private:
    const char* mKeyword;
    bool mLogged = false;
};

// A command on the symbol its "name" attribute names.
class FieldSymbolCommand : public FieldCommand {
protected:
    FieldSymbolCommand(const char* keyword, const Nml::Element& element);

    // Null when the element had no name.
    const char* name() const { return mName.text(); }
    // The symbol of the name on the site behind the play state, or null,
    // logged the first time.
    FieldSymbol* namedSymbol(ScriptHost::PlayState& state);

private:
    String mName;
};

// The site of the name: entered by a faded change (or at once when none is
// loaded yet). Without a name the destination choice opens after the fade. A
// name that no site bears is reported when the script loads and opens
// nothing: the destination choice has no way back.
class Script::ChangeScene : public FieldCommand {
public:
    explicit ChangeScene(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    const Database::Site* mSite;
    bool mChoose;
};

// The field's current site keeps the enemy level of the story's progress
// now: its ".レベル" integer takes "progress", its ".固定" integer becomes 1.
class Script::FixSceneLevel : public FieldCommand {
public:
    explicit FixSceneLevel(const Nml::Element&) : FieldCommand("fixSceneLevel") {}
    int32_t execute(ScriptHost::PlayState& state) override;
};

// The camera's direction in steps of 30 degrees.
class Script::SetAngle : public FieldCommand {
public:
    explicit SetAngle(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    int32_t mValue = 0;
};

// The camera's pitch in degrees, until the player moves or a map loads.
class Script::SetVerticalAngle : public FieldCommand {
public:
    explicit SetVerticalAngle(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    int32_t mValue = 0;
};

// While on, the camera rotation buttons do nothing.
class Script::FixAngle : public FieldCommand {
public:
    explicit FixAngle(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    bool mValue = false;
};

// A new symbol of a symbol type (by default the name) on the cell carrying
// the number, turned by quarter turns, standing.
class Script::CreateSymbol : public FieldSymbolCommand {
public:
    explicit CreateSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mType;
    int32_t mPosition = 0;
    int32_t mAngle = 0;
};

class Script::DestroySymbol : public FieldSymbolCommand {
public:
    explicit DestroySymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

};

// Queues motion commands on a symbol, each step as many times as its
// number; the symbol walks them over the following frames.
class Script::Move : public FieldSymbolCommand {
public:
    class Step {
    public:
        static constexpr int32_t kParameters = 4;
        // A larger "number" is cut to this when the script loads.
        static constexpr int32_t kMaxRepetitions = 1024;

        String name;
        // The first four values; those not given are 0.
        int32_t parameters[kParameters] = {0, 0, 0, 0};
        int32_t time = 0;
        int32_t number = 1;
    };

    explicit Move(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

    const Step& step(int32_t i) const { return *mSteps.element(i); }

private:
    Array2D<Step> mSteps;
};

// A chest of the container description unless its condition is 0 or it was
// opened before.
class Script::CreateContainer : public FieldCommand {
public:
    explicit CreateContainer(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    Database::Container mContainer;
    bool mComplete = false;
};

// A door named "door" and its cell number, "扉大" when "big" is given, else
// "扉", opened by its key (none for an empty name).
class Script::CreateDoor : public FieldCommand {
public:
    static constexpr const char* kType = FieldSite::kDoorType;
    static constexpr const char* kBigType = FieldSite::kBigDoorType;

    explicit CreateDoor(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    int32_t mAngle = 0;
    int32_t mPosition = 0;
    const Database::Tool* mKey = nullptr;
    bool mBig = false;
};

// Opens a chest or a door as the player's touch would.
class Script::OpenSymbol : public FieldSymbolCommand {
public:
    explicit OpenSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

};

// The symbol's model becomes the type's, standing.
class Script::ChangeSymbol : public FieldSymbolCommand {
public:
    explicit ChangeSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mType;
};

// The symbol turns about the vertical axis toward the target symbol.
class Script::AimSymbol : public FieldSymbolCommand {
public:
    explicit AimSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mTarget;
};

// The symbol's yaw in degrees.
class Script::RotateSymbol : public FieldSymbolCommand {
public:
    explicit RotateSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    float mValue = 0.0f;
};

// The camera follows the symbol (the player when none bears the name) while
// the script keeps the player still.
class Script::TargetSymbol : public FieldSymbolCommand {
public:
    explicit TargetSymbol(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

};

// A faded change to another map file of the current site, the player placed
// on the cell carrying the number. A file the game does not know is
// reported when the script loads and changes nothing: loading it would end
// the game.
class Script::ChangeMap : public FieldCommand {
public:
    explicit ChangeMap(const Nml::Element& element);
    int32_t execute(ScriptHost::PlayState& state) override;

private:
    String mFile;
    int32_t mPosition = 0;
    bool mKnown = false;
};
