// The main window's message box: newest line on top, a bounded history.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <deque>
#include <string>

namespace kolt {

class PingedBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The newest lines kept; older ones fall off the bottom. A run of days
    // writes one line every few seconds, so without a bound the box would
    // grow without end.
    static constexpr int kCapacityLines = 5000;

    explicit PingedBox(QWidget* parent = nullptr);

    // Texts arrive with CR LF between lines, as the program writes them.
    void SetText(const std::string& text);
    void AppendText(const std::string& text);
    // Costs the same however much the box already holds.
    void PrependLine(const std::string& line);
    // The text with CR LF between lines.
    std::string Text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The text lives in one place at a time. While the box can be seen it
    // is the text document's alone; while it is hidden it is kept in
    // `lines_` and the document is emptied: a hidden text view would lay
    // out every line it is given (tens of megabytes over a run that spends
    // its days in the tray), and a shown one holding a second copy of 5,000
    // lines would carry it for nothing.
    bool Live() const { return shown_; }
    void TrimLines();
    void DropLastBlock();

    std::deque<QString> lines_{QString()};
    bool shown_ = false;
};

}  // namespace kolt
