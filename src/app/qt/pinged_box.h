// The main window's message box: newest line on top, a bounded history.
#pragma once

#include <QPlainTextEdit>
#include <string>

#include "app/message_lines.h"

namespace kolt {

class PingedBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The newest lines kept; older ones fall off the bottom.
    static constexpr int kCapacityLines = static_cast<int>(MessageLines::kCapacity);

    explicit PingedBox(QWidget* parent = nullptr);

    // Texts arrive with CR LF between lines, as the program writes them.
    void SetText(const std::string& text);
    void AppendText(const std::string& text);
    // Costs the same however much the box already holds.
    void PrependLine(const std::string& line);
    void ReplaceLastLine(const std::string& line);
    // The text with CR LF between lines.
    std::string Text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The text lives in one place at a time. While the box can be seen the
    // text document holds it, bounded as `MessageLines` bounds it; while it
    // is hidden `lines_` holds it and the document is emptied: a hidden text
    // view lays out every line it is given (tens of megabytes over a run
    // that spends its days in the tray), and a shown one beside a second
    // copy of 5,000 lines would carry that copy for nothing.
    bool Live() const { return shown_; }
    void DropLinesOverCapacity();
    void DropLastBlock();

    MessageLines lines_;
    bool shown_ = false;
};

}  // namespace kolt
