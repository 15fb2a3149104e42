#pragma once

#include "Core/Widget/Button.h"
#include "Src/ostrel/Screens/CorvaneDialog.h"

class BoardPort;
class CorvaneButton;

// The one-button message that tells the player the window does not fit the
// screen. It has no dialog name, so no effects: it appears and goes at once,
// and its OK button closes and deletes it.
class TMessageBox : public CorvaneDialog, public widget::ButtonListener
{
public:
    // Where the OK button and its label stand.
    static constexpr float kButtonX = 516.0f;
    static constexpr float kButtonY = 535.0f;

    // The fonts come from the board.
    explicit TMessageBox(BoardPort& board);
    ~TMessageBox() override;

    // The layout "ostrel/data/mm": backdrop, message, OK button and label.
    PvResultEnum Init() override;
    PvResultEnum OnButtonClick(widget::Button* button) override;

    CorvaneButton* getOkButton() const { return mOk; }

private:
    BoardPort& mBoard;
    CorvaneButton* mOk = nullptr;
};
