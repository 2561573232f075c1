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

private:
    // The lines are kept here; the text document follows them only while
    // the box can be seen. A hidden text view lays out every line it is
    // given, which for a full box costs tens of megabytes during a run that
    // spends its days in the tray.
    bool Live() const { return isVisible(); }
    void DropLastBlock();
    void ShowAll();

    MessageLines lines_;
    bool documentStale_ = false;
};

}  // namespace kolt
