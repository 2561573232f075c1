#include "app/qt/pinged_box.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace kolt {

namespace {
// What the document shows: the same lines, LF between them.
QString ForDocument(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}
}  // namespace

PingedBox::PingedBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
    // A remark longer than the box is read on the next lines, as in any
    // multi-line box with only a vertical scroll bar. The plain-text layout
    // wraps each line on its own, so adding one stays as cheap as before.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void PingedBox::SetText(const std::string& text) {
    if (Live()) {
        setPlainText(ForDocument(text));
        DropLinesOverCapacity();
    } else {
        lines_.Set(text);
    }
}

void PingedBox::AppendText(const std::string& text) {
    if (Live()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ForDocument(text));
        DropLinesOverCapacity();
    } else {
        lines_.Append(text);
    }
}

void PingedBox::PrependLine(const std::string& line) {
    if (Live()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(ForDocument(line) + QLatin1Char('\n'));
        DropLinesOverCapacity();
        verticalScrollBar()->setValue(0);  // keep the newest line in view
    } else {
        lines_.Prepend(line);
    }
}

void PingedBox::ReplaceLastLine(const std::string& line) {
    if (Live()) {
        QTextCursor cursor(document()->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(ForDocument(line));
        DropLinesOverCapacity();
    } else {
        lines_.ReplaceLast(line);
    }
}

std::string PingedBox::Text() const {
    if (!Live()) return lines_.Joined();
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void PingedBox::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        setPlainText(QString::fromStdString(lines_.Joined("\n")));
        lines_ = MessageLines();  // the document holds the text now
    }
    QPlainTextEdit::showEvent(event);
}

void PingedBox::hideEvent(QHideEvent* event) {
    QPlainTextEdit::hideEvent(event);
    if (shown_) {
        lines_.Set(toPlainText().toStdString());
        shown_ = false;
        clear();  // nothing is laid out while nobody can see it
    }
}

void PingedBox::DropLinesOverCapacity() {
    while (document()->blockCount() > kCapacityLines) DropLastBlock();
}

void PingedBox::DropLastBlock() {
    // The last block goes together with the line break before it.
    QTextCursor cursor(document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

}  // namespace kolt
