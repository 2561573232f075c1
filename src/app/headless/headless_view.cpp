#include "app/headless/headless_view.h"

#include <utility>

#include "app/base/text.h"
#include "app/headless/headless_text.h"
#include "app/message_lines.h"

namespace kolt {

namespace {

// The answer of a box whose user takes the default button.
int DefaultAnswer(int flags) {
    switch (flags & 0xF) {
        case mb::kYesNo:
        case mb::kYesNoCancel:
            return (flags & mb::kDefButton2) != 0 ? answer::kNo : answer::kYes;
        default:
            return answer::kOk;
    }
}

bool HasLineBreak(const std::string& text) { return text.find('\n') != std::string::npos; }

}  // namespace

HeadlessView::HeadlessView(EventLoop& loop, LineOut out, LineOut err, bool logging, std::function<void()> endProcess)
    : loop_(loop), out_(std::move(out)), err_(std::move(err)), logging_(logging), endProcess_(std::move(endProcess)) {}

HeadlessView::~HeadlessView() { Flush(); }

void HeadlessView::SetMessageText(const std::string& text) {
    // What the box showed before is written before it is replaced.
    Flush();
    held_ = text;
    setAlone_ = !HasLineBreak(text);
    Changed();
}

void HeadlessView::AppendMessageText(const std::string& text) {
    held_ += text;
    setAlone_ = false;
    Changed();
}

void HeadlessView::PrependMessageLine(const std::string& line) {
    Flush();
    for (const std::string& piece : MessageLines::Split(line)) Put(piece);
}

int HeadlessView::ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
    lastBoxText_ = OneLine(text);
    WriteError(NoticeLine(caption, text));
    return DefaultAnswer(flags);
}

PendingPtr HeadlessView::AskMessageBox(const std::string& text, const std::string& caption, int flags,
                                       std::function<void(int)> done) {
    const int answer = ShowMessageBox(text, caption, flags);
    return loop_.After(0, [done = std::move(done), answer] { done(answer); });
}

void HeadlessView::EndProcess() {
    Flush();
    if (endProcess_) endProcess_();
}

void HeadlessView::ShowTrouble(const std::string& text) {
    const std::string line = OneLine(text);
    if (line == lastBoxText_) return;
    WriteError(line);
}

void HeadlessView::ShowDesktopNotification(const std::string& summary, const std::string& body) {
    WriteError(NoticeLine(summary, body));
}

void HeadlessView::WriteLine(const std::string& line) {
    Flush();
    Put(line);
}

void HeadlessView::WriteError(const std::string& line) {
    // What the box holds came first.
    Flush();
    err_(WithoutControlChars(line));
}

void HeadlessView::Changed() {
    if (flushSoon_) return;
    flushSoon_ = loop_.After(0, [this] {
        flushSoon_.reset();
        StepOver();
    });
}

void HeadlessView::SetStatusColour(Rgb colour) {
    checking_ = colour == colours::checking;
    // A question held for its answer goes once the check is over.
    if (!checking_ && !held_.empty()) Changed();
}

void HeadlessView::StepOver() {
    if (!(setAlone_ && checking_)) Flush();
}

void HeadlessView::Flush() {
    flushSoon_.reset();
    const std::string block = std::exchange(held_, std::string());
    setAlone_ = false;
    if (block.empty()) return;
    for (const std::string& piece : MessageLines::Split(block)) Put(piece);
}

void HeadlessView::Put(const std::string& line) {
    // A terminal obeys what it is sent: whatever a line carries from outside
    // (a stored name, a path) goes out as the event log keeps it.
    const std::string shown = WithoutControlChars(line);
    // The box's blank spacer lines say nothing in a journal.
    if (shown.find_first_not_of(' ') == std::string::npos) return;
    out_(shown);
}

}  // namespace kolt
