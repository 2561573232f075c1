#include "app/qt/pinged_box.h"

#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

namespace kolt {

namespace {
QStringList SplitLines(const std::string& text) {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.split(QLatin1Char('\n'));
}

QString Joined(const std::deque<QString>& lines, const QString& separator) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += separator;
        text += lines[i];
    }
    return text;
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
    const QStringList pieces = SplitLines(text);
    if (Live()) {
        setPlainText(pieces.mid(0, kCapacityLines).join(QLatin1Char('\n')));
    } else {
        lines_.assign(pieces.begin(), pieces.end());
        TrimLines();
    }
}

void PingedBox::AppendText(const std::string& text) {
    const QStringList pieces = SplitLines(text);
    if (Live()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(pieces.join(QLatin1Char('\n')));
        while (document()->blockCount() > kCapacityLines) DropLastBlock();
    } else {
        lines_.back() += pieces.front();
        lines_.insert(lines_.end(), pieces.begin() + 1, pieces.end());
        TrimLines();
    }
}

void PingedBox::PrependLine(const std::string& line) {
    const QStringList pieces = SplitLines(line);
    if (Live()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(pieces.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        while (document()->blockCount() > kCapacityLines) DropLastBlock();
        verticalScrollBar()->setValue(0);  // keep the newest line in view
    } else {
        lines_.insert(lines_.begin(), pieces.begin(), pieces.end());
        TrimLines();
    }
}

std::string PingedBox::Text() const {
    if (!Live()) return Joined(lines_, QStringLiteral("\r\n")).toStdString();
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void PingedBox::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        setPlainText(Joined(lines_, QStringLiteral("\n")));
        std::deque<QString>().swap(lines_);  // the document holds the text now
    }
    QPlainTextEdit::showEvent(event);
}

void PingedBox::hideEvent(QHideEvent* event) {
    QPlainTextEdit::hideEvent(event);
    if (shown_) {
        const QStringList pieces = toPlainText().split(QLatin1Char('\n'));
        lines_.assign(pieces.begin(), pieces.end());
        shown_ = false;
        clear();  // nothing is laid out while nobody can see it
    }
}

void PingedBox::TrimLines() {
    while (lines_.size() > static_cast<std::size_t>(kCapacityLines)) lines_.pop_back();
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
