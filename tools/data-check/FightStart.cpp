#include "FightStart.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "script/Expression.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

#include "Tarvik/FileIO/Manager.h"

#include <algorithm>
#include <set>

namespace DataCheck {

namespace {

// A fight as it stands at its first check: every side has someone standing,
// nobody has a name the expressions could find, and no turn has passed.
class StandingFight : public ScriptHost::Battle {
public:
    explicit StandingFight(int32_t partyCount) : mPartyCount(partyCount) {}

    int32_t currentTurn() const override { return 0; }
    int32_t livingUnitCount(int32_t side) const override
    {
        // With a party of 4, side 0 gives 4, side 1 gives 1 and side 2 gives 0.
        return side == 0 ? mPartyCount : side == 1 ? 1 : 0;
    }
    const Unit* findUnit(const char*) const override { return nullptr; }
    int32_t unitHp(const Unit&) const override { return 0; }
    float unitHpRatio(const Unit&) const override { return 0.0f; }
    void aimCameraAt(const char*) override {}

private:
    int32_t mPartyCount;
};

// The new game's play state with the standing fight in it.
class FightView : public ScriptHost::PlayState {
public:
    explicit FightView(ScriptHost::PlayState& game)
        : mGame(game), mFight(std::max<int32_t>(1, game.party().memberCount()))
    {
    }

    // The host's own store and not a copy: a write through it would outlast the search.
    VariableStore& variables() override { return mGame.variables(); }
    ScriptHost::SceneSet& sceneSet() override { return mGame.sceneSet(); }
    ScriptHost::TalkWindow& talkWindow() override { return mGame.talkWindow(); }
    bool updateMessages() override { return true; }
    int32_t toolCount(const Database::Tool& tool) const override { return mGame.toolCount(tool); }
    int32_t totalToolCount(const Database::Tool& tool) const override { return mGame.totalToolCount(tool); }
    const ScriptHost::Party& party() const override { return mGame.party(); }
    const ScriptHost::FieldSite* fieldSite() const override { return nullptr; }
    ScriptHost::Battle* battle() override { return &mFight; }

private:
    ScriptHost::PlayState& mGame;
    StandingFight mFight;
};

// Puts the view in place of the current sequence while it lives, and gives the outer one back on
// every way out. The view must outlive it.
class FightSequence : public ScriptHost::Sequence {
public:
    explicit FightSequence(FightView& view) : mView(view), mOuter(ScriptHost::sequence())
    {
        ScriptHost::setSequence(this);
    }
    ~FightSequence() override { ScriptHost::setSequence(mOuter); }

    ScriptHost::PlayState* playState() override { return &mView; }
    int32_t count() const override { return 0; }
    void requestTitle() override {}

private:
    FightView& mView;
    ScriptHost::Sequence* mOuter;
};

// Reads whichever sequence is set at the time, so it is called only while a FightSequence lives.
bool holds(const char* condition)
{
    Expression expression;
    expression.compile(condition ? condition : "", '\0');
    return expression.evaluate() != 0;
}

// The first "over" the block reaches, a branch of an "if" only when its
// condition holds; a file is followed once.
std::string firstOver(const Nml::Element& block, std::set<std::string>& seen);

std::string firstOverInFile(const std::string& path, std::set<std::string>& seen)
{
    // Marking the path before the walk ends a file that runs itself, directly or through another.
    // A second visit would find nothing new, as the first one's find would have ended the search.
    // A missing file counts as holding no "over".
    if (!seen.insert(path).second || !Tarvik::FileIO::Manager::exists(path.c_str())) {
        return std::string();
    }
    // The document lives only for this call, so the find is passed back as text and not as an
    // element.
    Nml::Document document;
    document.load(path.c_str());
    ScriptLoad::DocumentScope scope(path.c_str());
    return firstOver(document.root(), seen);
}

std::string firstOver(const Nml::Element& block, std::set<std::string>& seen)
{
    for (PoolList<Nml::Element>::Iterator i(block.children()); !i.atEnd(); i.next()) {
        const Nml::Element& child = *i.current();
        std::string found;
        if (child.name() == "over") {
            found = ScriptLoad::describe(child);
        } else if (child.name() == "run") {
            const Nml::Attribute* file = child.attribute(0);
            if (file && file->nameText()) {
                found = firstOverInFile(file->nameText(), seen);
            }
        } else if (child.name() == "if" && child.attributeCount() == 1) {
            // The condition is either the value of an attribute named "expression" or, failing
            // that, the name text of the single attribute itself.
            const Nml::Attribute& condition = *child.attribute(0);
            const Nml::Attribute* expression = condition.name() == "expression" ? &condition : nullptr;
            if (holds(expression ? expression->value(0) : condition.nameText())) {
                found = firstOver(child, seen);
            }
        } else if (child.name() == "if") {
            // The first branch whose condition holds is the one taken.
            for (PoolList<Nml::Element>::Iterator b(child.children()); !b.atEnd(); b.next()) {
                const Nml::Element& branch = *b.current();
                // A branch's own name is its condition. The break comes even when the taken branch
                // holds no "over", so later branches are not searched.
                if (branch.name() == "else" || holds(branch.nameText())) {
                    found = firstOver(branch, seen);
                    break;
                }
            }
        } else {
            // Other elements are entered without a condition, so an "over" nested in one counts as
            // reached.
            found = firstOver(child, seen);
        }
        if (!found.empty()) {
            return found;
        }
    }
    return std::string();
}

} // namespace

std::string firstOverAtTheStart(const char* path, ScriptHost::PlayState& host)
{
    FightView view(host);
    // Declared after the view it refers to, so it is destroyed first and the outer sequence is
    // back before the view goes.
    FightSequence sequence(view);
    std::set<std::string> seen;
    const std::string over = firstOverInFile(path, seen);
    if (over.empty()) {
        return over;
    }
    return over + " ends every fight before its first turn: its conditions hold while the party and the enemies "
                  "all stand";
}

} // namespace DataCheck
