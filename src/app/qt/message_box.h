// The logic's message boxes (mb:: flags in, answer:: codes out) shown as
// Qt message boxes. One place for the translation, so every window shows
// the same buttons and icons for the same flags.
#pragma once

#include <QList>
#include <QMessageBox>
#include <string>

class QWidget;

namespace kolt {

// What a set of mb:: flags looks like: icon, buttons in order, and which
// of them is the default.
struct MessageBoxLook {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    int defaultIndex = 0;
};
MessageBoxLook MessageBoxLookFor(int flags);

// The answer:: code of the button pressed.
int AnswerFor(int pressedButton);

// Shows the box modal to the whole application and returns the answer.
int ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags);

}  // namespace kolt
