#include "app/qt/message_box.h"

#include <QPointer>
#include <memory>
#include <utility>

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

QMessageBox* MakeQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags) {
    const MessageBoxLook look = MessageBoxLookFor(flags);
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QString::fromStdString(caption));
    box->setText(QString::fromStdString(text));
    box->setIcon(look.icon);
    for (auto b : look.buttons) box->addButton(b);
    box->setDefaultButton(look.buttons[look.defaultIndex]);
    return box;
}

namespace {

// The box on its way to an answer. Closing it unanswered (the program
// ending, the run dropped) tells nobody.
class PendingBox final : public Pending {
public:
    explicit PendingBox(QMessageBox* box) : box_(box) {}
    ~PendingBox() override {
        if (!box_) return;
        box_->disconnect();
        box_->close();
        box_->deleteLater();
    }

private:
    QPointer<QMessageBox> box_;
};

}  // namespace

PendingPtr AskQtMessageBox(QWidget* parent, const std::string& text, const std::string& caption, int flags,
                           std::function<void(int)> done) {
    QMessageBox* box = MakeQtMessageBox(parent, text, caption, flags);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A box of standard buttons finishes with the button pressed, as its
    // exec() would have returned it.
    QObject::connect(box, &QMessageBox::finished, box, [done = std::move(done)](int pressed) {
        const std::function<void(int)> report = done;
        report(AnswerFor(pressed));  // may drop the Pending: nothing of it is touched after
    });
    box->open();
    return std::make_unique<PendingBox>(box);
}

}  // namespace kolt
