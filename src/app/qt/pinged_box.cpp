#include "app/qt/pinged_box.h"

#include <QTextBlock>
#include <QScrollBar>
#include <QTextCursor>

namespace kolt {

namespace {
QString FromCrLf(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}
}  // namespace

PingedBox::PingedBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PingedBox::SetText(const std::string& text) {
    setPlainText(FromCrLf(text));
    DropOldestBeyondCapacity();
}

void PingedBox::AppendText(const std::string& text) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(FromCrLf(text));
    DropOldestBeyondCapacity();
}

void PingedBox::PrependLine(const std::string& line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(FromCrLf(line) + QLatin1Char('\n'));
    DropOldestBeyondCapacity();
    // Keep the newest line in view.
    verticalScrollBar()->setValue(0);
}

std::string PingedBox::Text() const {
    QString s = toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toStdString();
}

void PingedBox::DropOldestBeyondCapacity() {
    QTextDocument* doc = document();
    // One block more than the capacity: while the box fills, the line break
    // after the oldest line leaves an empty block below it.
    while (doc->blockCount() > kCapacityLines + 1) {
        // Remove the last block together with the line break before it.
        QTextCursor cursor(doc->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

}  // namespace kolt
