// The logic's message boxes (mb:: flags in, answer:: codes out) shown as
// Qt message boxes. One place for the translation, so every window shows
// the same buttons and icons for the same flags.
#pragma once

#include <QList>
#include <QMessageBox>
#include <functional>
#include <string>

#include "app/base/pending.h"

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

// The box for these flags, not yet shown.
QMessageBox* MakeQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags);

// Opens the box modal to its window and returns at once; `done` gets the
// answer from the event loop. Dropping the returned Pending closes the box
// unanswered.
PendingPtr AskQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags,
                           std::function<void(int)> done);

}  // namespace kolt
