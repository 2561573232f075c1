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
    lines_.Set(text);
    if (Live()) {
        ShowAll();
    } else {
        documentStale_ = true;
    }
}

void PingedBox::AppendText(const std::string& text) {
    lines_.Append(text);
    if (Live() && !documentStale_) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(ForDocument(text));
        while (document()->blockCount() > kCapacityLines) DropLastBlock();
    } else {
        documentStale_ = true;
    }
}

void PingedBox::PrependLine(const std::string& line) {
    lines_.Prepend(line);
    if (Live() && !documentStale_) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(ForDocument(line) + QLatin1Char('\n'));
        while (document()->blockCount() > kCapacityLines) DropLastBlock();
        verticalScrollBar()->setValue(0);  // keep the newest line in view
    } else {
        documentStale_ = true;
    }
}

void PingedBox::ReplaceLastLine(const std::string& line) {
    lines_.ReplaceLast(line);
    if (Live() && !documentStale_) {
        QTextCursor cursor(document()->lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(ForDocument(line));
        while (document()->blockCount() > kCapacityLines) DropLastBlock();
    } else {
        documentStale_ = true;
    }
}

std::string PingedBox::Text() const { return lines_.Joined(); }

void PingedBox::showEvent(QShowEvent* event) {
    if (documentStale_) {
        documentStale_ = false;
        ShowAll();
    }
    QPlainTextEdit::showEvent(event);
}

void PingedBox::ShowAll() { setPlainText(QString::fromStdString(lines_.Joined("\n"))); }

void PingedBox::DropLastBlock() {
    // The last block goes together with the line break before it.
    QTextCursor cursor(document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

}  // namespace kolt
