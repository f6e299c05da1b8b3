// What a unit shows of itself in the battle: the state icons over its model,
// its result messages one at a time, the markers of command and target
// choice, the effects placed where it stands, and its member's face.

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/LazyPicture.h"
#include "flow/Sequence.h"
#include "interface/gui/GuiPictures.h"
#include "interface/talk/Face.h"
#include "member/Member.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Manager.h"
#include "picture/model/Model.h"

using Tarvik::Math::Vector3;

namespace {

// The icons over a unit, drawn in this order, each while its test holds.
struct StateIcon {
    const char* word;
    bool (*shows)(const Unit& unit);
};

const StateIcon kStateIcons[] = {
    {"チャージ", [](const Unit& u) { return u.isCharging(); }},
    {"反動", [](const Unit& u) { return u.recoilTurns > 0; }},
    {"ケルノム", [](const Unit& u) { return u.states.has104(); }},
    {"麻痺", [](const Unit& u) { return u.states.has102(); }},
    {"暗闇", [](const Unit& u) { return u.states.has105(); }},
    {"毒", [](const Unit& u) { return u.states.level101() > 0; }},
    {"発狂", [](const Unit& u) { return u.states.level103() > 0; }},
    {"呪い", [](const Unit& u) { return u.states.has106(); }},
    {"ザフィル", [](const Unit& u) { return u.states.has205(); }},
    {"ポルカネ", [](const Unit& u) { return u.states.level203() > 0; }},
};

// The icons turn on the interface's clock, so every unit's icon of one
// state stands in the same phase.
float sequenceTime()
{
    const Sequence* sequence = Sequence::instance();
    return sequence ? static_cast<float>(sequence->frameCounter()) : 0.0f;
}

// A model of the 2-D or 3-D scene where the unit stands, at the scale of
// its picture.
Picture::DrawState stateAt(const Vector3& position, float scale)
{
    Picture::Transform transform;
    transform.scale.set(scale, scale, scale);
    transform.position = position;
    Picture::DrawState state;
    state.setTransform(transform);
    return state;
}

} // namespace

void Unit::update()
{
    const Picture::DrawState iconState = stateAt(position(), scale());
    const float time = sequenceTime();
    Database::BattlePictures& pictures = Database::instance()->battlePictures();
    for (const StateIcon& icon : kStateIcons) {
        if (!icon.shows(*this)) {
            continue;
        }
        Database::LazyPicture* picture = pictures.find(icon.word);
        picture->load();
        if (const Picture::Model* main = picture->model("main")) {
            main->draw(iconState, time);
        }
    }

    instance->baseState.negative = states.level302() != 0;

    ResultMessage* waiting = messages.first();
    if (!waiting) {
        return;
    }
    if (waiting->frames == ResultMessage::kFrames) {
        waiting->show(*this, bottomPoint());
    }
    if (--waiting->frames <= 0) {
        messages.removeAt(0);
    }
}

void Unit::drawTargetMarker() const
{
    if (const Picture::Model* spot = GuiPictures::instance()->spotModel()) {
        spot->draw(stateAt(position(), scale()), instance->time());
    }
}

void Unit::drawActorMarker() const
{
    if (const Picture::Model* arrow = GuiPictures::instance()->arrowModel()) {
        arrow->draw(stateAt(topPoint(), 1.0f), instance->time());
    }
}

Picture::Instance* Unit::spawnAt(Picture::Model* model) const
{
    Picture::Instance* spawned = battle->pool.create(model, 0);
    spawned->position.setValue(position());
    Vector3 turn;
    instance->rotation.value(turn);
    spawned->rotation.setValue(turn);
    spawned->scale.setValueAll(scale());
    return spawned;
}

void Unit::drawFace() const
{
    Face::draw(member->face(), 1, Picture::DrawState());
}
