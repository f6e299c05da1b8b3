// The member's small 2-D displays in the battle and the camp, drawn with
// the picture manager's text writer in font 1 over the GUI window frames.

#include "member/Member.h"

#include "database/UnitPicture.h"
#include "database/values/ElementValues.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Transform.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"
#include "picture/model/Model.h"

namespace {

constexpr uint32_t kFocusColor = 0x88ffffffu;
constexpr int32_t kPanelWidth = 160;
constexpr int32_t kPanelHeight = 64;

// The text writer belongs to the manager and is shared, so the font is set again on each request.
// Colour and position stay as the last user left them, which is why the callers set both before
// printing.
Picture::TextWriter& writer()
{
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setFont(ScreenLayout::kFont);
    return text;
}

} // namespace

void Member::drawEP(int32_t x, int32_t y) const
{
    Picture::TextWriter& text = writer();
    text.setColor(Palette::kLabel);
    text.setPosition(x, y);
    text.print("EP");
    // The quarter is an integer division: with a maximum of 10 the limit is 2, so 1 EP shows the
    // warning colour and 2 EP does not. A maximum below 4 gives a limit of 0, which EP never falls
    // under.
    text.setColor(mEP < status.EP / 4 ? Palette::kWarning : Palette::kText);
    text.setPosition(x + 32, y);
    text.printRatio(mEP, status.EP, 3);
}

void Member::drawDefense(int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 96.0f, 200.0f, Palette::kWhite, false);
    ElementValues elements;
    // Passives are not shown in this box, so null is passed for them; the call fills the element
    // values that are drawn at the end.
    const int32_t total = armourDefense(elements, nullptr);
    Picture::TextWriter& text = writer();
    text.setColor(Palette::kLabel);
    text.setPosition(x, y);
    text.print("防御");
    text.setColor(Palette::kText);
    text.setPosition(x + 64, y);
    text.printNumber(total, 2, false);
    // Screen y grows upward, so subtracting 40 puts the elements below the sum.
    elements.draw(x, y - 40);
}

void Member::drawModel(int32_t x, int32_t y) const
{
    const Database::UnitPicture* picture = unitPicture();
    // A member without a unit picture, or a picture without a stand motion, is left undrawn while
    // the rest of the panel still appears.
    const Picture::Model* stand = picture ? picture->standMotion() : nullptr;
    if (!stand) {
        return;
    }
    Picture::Transform transform;
    transform.rotation = Tarvik::Math::Vector3(-45.0f, 0.0f, 180.0f);
    transform.position = Tarvik::Math::Vector3(float(x), float(y), 0.0f);
    Picture::DrawState state;
    state.setTransform(transform);
    state.frontEnd = true;
    stand->draw(state, 0.0f);
}

void Member::drawPanel(int32_t x, int32_t y, bool withFrame, bool focused) const
{
    if (withFrame) {
        Gui::drawFrame(float(x), float(y), float(kPanelWidth), float(kPanelHeight), Palette::kWhite, false);
    }
    if (focused) {
        // Drawn after the frame but before the model and text, so the translucent box tints the
        // frame and leaves the contents clear.
        Gui::drawRect(float(x), float(y), float(kPanelWidth), float(kPanelHeight), kFocusColor);
    }
    // (32, -32) is the centre of the panel's left 64 x 64 square; the text takes the space from x
    // + 64 on.
    drawModel(x + 32, y - 32);
    Picture::TextWriter& text = writer();
    text.setColor(Palette::kText);
    text.setPosition(x + 64, y);
    text.print(name().text());
    text.setColor(Palette::kLabel);
    text.print("HP");
    text.setColor(Palette::kText);
    text.setPosition(x + 96, y - 20);
    text.printNumber(status.HP, 3, false);
    drawEP(x + 64, y - 40);
}
