#include "app/qt/message_box.h"

#include "app/base/main_view.h"

namespace kolt {

MessageBoxLook MessageBoxLookFor(int flags) {
    MessageBoxLook look;
    // The icon sits in the second hex digit of the flags, the buttons in
    // the first; the default-button and modality bits lie above both.
    switch (flags & 0xF0) {
        case mb::kIconHand: look.icon = QMessageBox::Critical; break;
        case mb::kIconQuestion: look.icon = QMessageBox::Question; break;
        case mb::kIconExclamation: look.icon = QMessageBox::Warning; break;
        case mb::kIconInformation: look.icon = QMessageBox::Information; break;
        default: look.icon = QMessageBox::NoIcon; break;
    }
    switch (flags & 0x0F) {
        case mb::kOkCancel: look.buttons = {QMessageBox::Ok, QMessageBox::Cancel}; break;
        case mb::kYesNoCancel: look.buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
        case mb::kYesNo: look.buttons = {QMessageBox::Yes, QMessageBox::No}; break;
        default: look.buttons = {QMessageBox::Ok}; break;
    }
    look.defaultIndex = (flags & mb::kDefButton2) != 0 && look.buttons.size() > 1 ? 1 : 0;
    return look;
}

int AnswerFor(int pressedButton) {
    switch (pressedButton) {
        case QMessageBox::Cancel: return answer::kCancel;
        case QMessageBox::Yes: return answer::kYes;
        case QMessageBox::No: return answer::kNo;
        default: return answer::kOk;
    }
}

int ShowQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags) {
    const MessageBoxLook look = MessageBoxLookFor(flags);
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    box.setIcon(look.icon);
    for (auto b : look.buttons) box.addButton(b);
    box.setDefaultButton(look.buttons[look.defaultIndex]);
    box.setWindowModality(Qt::ApplicationModal);
    return AnswerFor(box.exec());
}

}  // namespace kolt
