#pragma once

#include "database/Database.h"
#include "script/ScriptHost.h"

#include <cstdint>

class PlayState;
class String;
namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// The four modes the play state runs, one per frame: what it needs of the
// battle, the camp menu, the destination choice and the field site. Each of
// those classes derives from its interface here, in a layer above this one;
// a program that links without that layer (a test of the lower layers) never
// holds one. Every update returns 0 while the mode
// goes on and non-zero once it is done; the play state then deletes it.
namespace PlayModes {

class Battle : public ScriptHost::Battle {
public:
    virtual int32_t update() = 0;
};

class CampMenu {
public:
    virtual ~CampMenu() = default;
    virtual int32_t update() = 0;
};

// Puts the site it leads to into the play state before its update reports
// the end.
class DestinationChoice {
public:
    virtual ~DestinationChoice() = default;
    virtual int32_t update() = 0;
};

class FieldSite : public ScriptHost::FieldSite {
public:
    virtual int32_t update() = 0;
    // The site record the field is in; null before a site was entered.
    virtual const Database::Site* siteRecord() const = 0;
    // A site of the database's site table, with its start script.
    virtual void enterSite(const Database::Site& site) = 0;
    // After a battle and after a load: fade in, camera, music, EP.
    virtual void resume() = 0;
    // The battle scene of the encounter table in force; empty without one.
    virtual const char* encounterScene() const = 0;
    // Takes the battle over, plays the encounter transition and then makes
    // it the play state's battle.
    virtual void beginEncounter(Battle* battle) = 0;
    // The save element "field" and its reading; a damaged element is
    // refused with the reason in problem.
    virtual void save(Nml::Element& element) const = 0;
    virtual bool load(const Nml::Element& element, String& problem) = 0;
};

// Makes the field sites of a play state. The field layer registers its own;
// while none is registered a game has no site.
using FieldSiteMaker = FieldSite* (*)(PlayState& state);
void setFieldSiteMaker(FieldSiteMaker maker);
FieldSiteMaker fieldSiteMaker();

// Reads every number of a saved "field" through the check, against the
// bounds the field's load keeps, without loading its map: the save dialog
// lists a save beyond them as damaged. The field layer registers its own.
using FieldSaveCheck = void (*)(const Nml::Element& field, Nml::NumberCheck& check);
void setFieldSaveCheck(FieldSaveCheck check);

} // namespace PlayModes
