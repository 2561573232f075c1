#include "app/qt/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "app/base/contrast_colour.h"
#include "app/base/failure_text.h"
#include "app/lifecycle.h"
#include "app/base/qt/app_resources.h"
#include "app/qt/desktop_notifier.h"
#include "app/qt/help_page.h"
#include "app/qt/message_box.h"
#include "app/base/qt/outer_size.h"
#include "app/base/qt/qt_colour.h"
#include "app/qt/pinged_box.h"
#include "app/base/qtcore/single_instance.h"
#include "app/qt/task_list_name.h"
#include "app/qt/window_activation.h"
#include "app/base/qt/window_system.h"
#include "app/qt/tray_menu_request.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"
#include "app/commands_offered.h"
#include "app/start_at_login.h"
#include "app/tray_status.h"
#include "remarks/qt/system_menu_qt.h"
#include "remarks/system_menu.h"

namespace kolt {

namespace {

// The controls reach 8175 twips right and 3135 down (Start, Exit and the
// name box); below them the window keeps the gap that separates them from
// the message box.
constexpr int kControlsRightTwips = 8175;
constexpr int kControlsBottomTwips = 3135 + 105;

void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    // Fusion fills a check box's label with the button colour; set it there
    // only, or every button below the window would take the colour too.
    if (qobject_cast<QCheckBox*>(w) != nullptr) p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

Form1::Form1(AppState& state, Services& services, Form1Hooks hooks, QWidget* parent)
    : QMainWindow(parent), ctx_{state, *this, services}, hooks_(std::move(hooks)) {
    EnsureResourcesLoaded();
    // One icon for the window and the tray: each icon holds every size decoded.
    const QIcon icon = ApplicationIcon();
    setWindowIcon(icon);
    setWindowIconText(QtText(kAppTitle));
    // Task lists name the program's windows "Kolt Ruduzo", not after its file.
    NameWindowsForTaskLists(QtText(kAppTitle));
    setFont(FontOf(kMainWindowLayout.font));
    BuildControls();
    BuildMenus();
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setToolTip(QtText(kTrayTip));
    tray_->setContextMenu(popup_);
    AnswerTrayMenuRequests(*tray_, *popup_,
                           hooks_.canPopUpWithoutWindow ? hooks_.canPopUpWithoutWindow : CanPopUpWithoutWindow,
                           [this] { mnupoprestore_Click(); });
    for (const TrayState state :
         {TrayState::Pinging, TrayState::Checking, TrayState::Answered, TrayState::Unanswered})
        trayIcons_[static_cast<std::size_t>(state)] = TrayStateIcon(state);
    notifier_ = hooks_.makeNotifier ? hooks_.makeNotifier(tray_) : MakeDesktopNotifier(tray_);
    startAtLogin_ = hooks_.makeStartAtLogin
                        ? hooks_.makeStartAtLogin()
                        : MakeStartAtLogin(QCoreApplication::applicationFilePath().toStdString());
    RefreshStartAtLoginMark();
    RefreshCaption();
    new OuterSizeKeeper(this, [this] {
        SetOuterSize(TwipsToPixels(kMainWidthTwips), TwipsToPixels(kMainHeightTwips));
        placement_.Settle();
    });
}

Form1::~Form1() {
    // The secondary windows go with this one: their ends must not reach a
    // window half taken apart.
    for (const QPointer<QDialog>& dialog : {about_, status_}) {
        if (dialog) dialog->disconnect(this);
    }
    delete history_.data();  // it has no parent to take it along
}

void Form1::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->setAutoFillBackground(true);
    const layout::Window& table = kMainWindowLayout;
    const auto caption = [](form1::Ctl control) { return QtText(layout::ControlOf(control).caption); };

    ctlPinged_ = new PingedBox(central);
    btnStart_ = new QPushButton(caption(form1::Ctl::btnStart), central);
    connect(btnStart_, &QPushButton::clicked, this, &Form1::btnStart_Click);
    btnExit_ = new QPushButton(caption(form1::Ctl::btnExit), central);
    connect(btnExit_, &QPushButton::clicked, this, &Form1::btnExit_Click);
    ctlLoggingYN_ = new QCheckBox(caption(form1::Ctl::ctlLoggingYN), central);
    lblHumanName_ = new QLabel(caption(form1::Ctl::lblHumanName), central);
    ctlHumanName_ = new QLineEdit(caption(form1::Ctl::ctlHumanName), central);

    ApplyControl(ctlPinged_, layout::ControlOf(form1::Ctl::ctlPinged));
    ApplyControl(btnStart_, layout::ControlOf(form1::Ctl::btnStart));
    ApplyControl(btnExit_, layout::ControlOf(form1::Ctl::btnExit));
    ApplyControl(ctlLoggingYN_, layout::ControlOf(form1::Ctl::ctlLoggingYN));
    ApplyControl(lblHumanName_, layout::ControlOf(form1::Ctl::lblHumanName));
    ApplyControl(ctlHumanName_, layout::ControlOf(form1::Ctl::ctlHumanName));
    ApplyTabOrder(this, table);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &Form1::OpenHelp);
}

void Form1::AddMenuItems(QMenu* menu, const Menu& source) {
    for (const MenuItem& item : source.items) {
        QAction* action = nullptr;
        switch (item.command) {
            case MenuCommand::Start:
                action = menu->addAction(QtText(item.caption), this, &Form1::btnStart_Click);
                mnustart_ = action;  // follows the Start button's enabled state
                break;
            case MenuCommand::Exit: action = menu->addAction(QtText(item.caption), this, &Form1::btnExit_Click); break;
            case MenuCommand::StatusModal:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnuStatus_Click);
                break;
            case MenuCommand::Help: action = menu->addAction(QtText(item.caption), this, &Form1::OpenHelp); break;
            case MenuCommand::About: action = menu->addAction(QtText(item.caption), this, &Form1::mnuabout_Click); break;
            case MenuCommand::StatusModeless:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnupopstatus_Click);
                break;
            case MenuCommand::Restore:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnupoprestore_Click);
                break;
            case MenuCommand::EndNow:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnupopend_Click);
                break;
            case MenuCommand::Separator: action = menu->addSeparator(); break;
            case MenuCommand::StartAtLogin:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnuStartAtLogin_Click);
                mnuStartAtLogin_ = action;
                // The entry may be added or removed outside the program: look each time.
                connect(menu, &QMenu::aboutToShow, this, &Form1::RefreshStartAtLoginMark);
                break;
            case MenuCommand::History:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnuHistory_Click);
                break;
            case MenuCommand::ResumeWhenBack:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnuResumeWhenBack_Click);
                mnuResumeWhenBack_ = action;
                break;
        }
        action->setCheckable(item.checkable);
        action->setObjectName(QtText(item.name));
        commands_.emplace_back(action, item.command);
        if (!item.hint.empty()) {
            action->setToolTip(QtText(item.hint));
            action->setStatusTip(QtText(item.hint));
        }
    }
}

void Form1::BuildMenus() {
    for (const Menu& source : kMainMenuBar) {
        QMenu* menu = menuBar()->addMenu(QtText(source.caption));
        menu->setObjectName(QtText(source.name));
        // The window has no status bar: the hints show as tooltips.
        menu->setToolTipsVisible(true);
        AddMenuItems(menu, source);
        connect(menu, &QMenu::aboutToShow, this, &Form1::RefreshOffered);
    }
    popup_ = new QMenu(QtText(kTrayPopUp.caption), this);
    popup_->setObjectName(QtText(kTrayPopUp.name));
    popup_->setToolTipsVisible(true);
    AddMenuItems(popup_, kTrayPopUp);
    connect(popup_, &QMenu::aboutToShow, this, &Form1::RefreshOffered);
}

void Form1::RefreshOffered() {
    for (const auto& [action, command] : commands_) action->setEnabled(CommandOffered(ctx_.state, command));
}

void Form1::Form_Load() {
    TrimSystemMenu(this, kMainWindowTrim);
    const auto failure = LoadMainWindow(ctx_, [this] {
        mnuResumeWhenBack_->setChecked(ctx_.state.resumeWhenBack);
        SetOuterSize(TwipsToPixels(kMainWidthTwips), TwipsToPixels(kMainHeightTwips));
        // Placed by the frame's size, which is larger than designed where the
        // frame leaves too little room inside, and known once it is on screen.
        placement_.PlaceAtLoad();
    });
    if (failure) ShowNotice(*failure, mb::kOk);
}

QRect Form1::ScreenRect() const {
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    return s != nullptr ? s->geometry() : QRect(0, 0, 1024, 768);
}

void Form1::SetOuterSize(int widthPx, int heightPx) {
    // The sizes are those of the whole window, frame and title included.
    const QSize content(TwipsToPixels(kControlsRightTwips),
                        menuBar()->sizeHint().height() + TwipsToPixels(kControlsBottomTwips));
    const QSize inside = InsideSizeFor(*this, QSize(widthPx, heightPx), content);
    if (minimumSize() != inside || maximumSize() != inside) setFixedSize(inside);
}

void Form1::RefreshCaption() {
    caption_ = CaptionText(ctx_.svc.random);
    FitCaptionToFrame(true);
}

void Form1::FitCaptionToFrame(bool captionChanged) {
    const FrameDrawer frame = DrawsOwnFrame(windowHandle()) ? FrameDrawer::Program : FrameDrawer::WindowManager;
    if (frame == captionFrame_ && !captionChanged) return;
    captionFrame_ = frame;
    setWindowTitle(QString::fromStdString(CaptionForFrame(caption_, frame)));
}

// --- MainView -------------------------------------------------------------

void Form1::SetStatusColour(Rgb colour) {
    statusColour_ = colour;
    const QColor c = ToQColor(colour);
    SetBackground(centralWidget(), c);
    SetBackground(ctlLoggingYN_, c);
    SetBackground(lblHumanName_, c);
    // Their text reads on every status colour; the style's disabled grey
    // would not on yellow or navy.
    for (QWidget* w : {static_cast<QWidget*>(ctlLoggingYN_), static_cast<QWidget*>(lblHumanName_)}) {
        QPalette p = w->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::WindowText, ToQColor(TextOn(colour)));
        }
        p.setColor(QPalette::Disabled, QPalette::WindowText, ToQColor(DisabledTextOn(colour)));
        w->setPalette(p);
    }
}

void Form1::SetMessageText(const std::string& text) { ctlPinged_->SetText(text); }
void Form1::AppendMessageText(const std::string& text) { ctlPinged_->AppendText(text); }
void Form1::PrependMessageLine(const std::string& line) { ctlPinged_->PrependLine(line); }
void Form1::ReplaceLastMessageLine(const std::string& line) { ctlPinged_->ReplaceLastLine(line); }
std::string Form1::MessageText() const { return ctlPinged_->Text(); }

void Form1::SetMessageBackground(std::optional<Rgb> colour) {
    QPalette p = ctlPinged_->palette();
    p.setColor(QPalette::Base, colour ? ToQColor(*colour) : QApplication::palette(ctlPinged_).color(QPalette::Base));
    ctlPinged_->setPalette(p);
}

bool Form1::MessageBackgroundIsSystem() const {
    return ctlPinged_->palette().color(QPalette::Base) == QApplication::palette(ctlPinged_).color(QPalette::Base);
}

std::string Form1::NameText() const { return ctlHumanName_->text().toStdString(); }
void Form1::SetNameText(const std::string& text) { ctlHumanName_->setText(QString::fromStdString(text)); }

void Form1::HideNameControls() {
    lblHumanName_->hide();
    ctlHumanName_->hide();
}

bool Form1::LoggingChecked() const { return ctlLoggingYN_->checkState() != Qt::Unchecked; }

void Form1::LockLoggingChecked() {
    ctlLoggingYN_->setChecked(true);
    ctlLoggingYN_->setEnabled(false);
}

void Form1::SetStartEnabled(bool enabled) {
    // The menu's Start is the same command: offered exactly when the button is.
    btnStart_->setEnabled(enabled);
    mnustart_->setEnabled(enabled);
}

void Form1::FormActivate() {
    RefreshCaption();
    RemoveTrayIcon();
    SetOuterSize(TwipsToPixels(kMainWidthTwips), TwipsToPixels(kMainHeightTwips));
    placement_.Activate();
}

void Form1::ShowMain() {
    show();
    Unminimize();
}

void Form1::Unminimize() {
    if (!CompositorOwnsWindows()) {
        if (isMinimized()) showNormal();
        return;
    }
    if (!isMinimized() && !minimizeAsked_) return;
    minimizeAsked_ = false;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
    show();
}

void Form1::HideToTray() {
    goingToTray_ = true;
    placement_.KeepTopForReturn();
    if (hooks_.useTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
        minimizeAsked_ = false;  // shown again, it is a new window
        tray_->show();
    } else if (!CompositorOwnsWindows()) {
        // No tray to hide in: a minimized window stays in reach of the
        // desktop's task list instead of vanishing.
        showMinimized();
    }
    // On Wayland without a tray the window stays on screen: a compositor
    // may ignore a minimize (sway) or keep a window it minimized out of the
    // program's reach (weston), and some have no task list to find it in.
    goingToTray_ = false;
}

void Form1::RemoveTrayIcon() { tray_->hide(); }

void Form1::CloseSecondaryWindows() {
    for (QPointer<QDialog>* slot : {&about_, &status_}) {
        if (*slot) {
            QDialog* dialog = *slot;
            *slot = nullptr;
            dialog->close();
            dialog->deleteLater();
        }
    }
}

int Form1::ShowMessageBox(const std::string& text, const std::string& caption, int flags) {
    // Those who ask here only inform (a trapped failure), and may ask in the
    // middle of a run: the box opens and the event loop goes on, rather
    // than a loop of the box's own running the program underneath it.
    auto* box = MakeQtMessageBox(this, text, caption, flags);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return answer::kOk;
}

PendingPtr Form1::AskMessageBox(const std::string& text, const std::string& caption, int flags,
                                std::function<void(int)> done) {
    return AskQtMessageBox(this, text, caption, flags, std::move(done));
}

void Form1::ShowNotice(const std::string& text, int flags) {
    notice_ = AskQtMessageBox(this, text, kAppTitle, flags, [](int) {});
}

void Form1::EndProcess() {
    ended_ = true;
    notice_.reset();
    if (history_) history_->close();
    hide();
    tray_->hide();
    if (hooks_.endProcess) {
        hooks_.endProcess();
    } else {
        QCoreApplication::exit(0);
    }
}

void Form1::ShowTrayStatus(const TrayStatus& status) {
    // Each change costs the tray host a round trip and a repaint: only what
    // differs from what is shown is sent. The icon changes with the state,
    // the tooltip with every ping.
    if (status.state != shownTrayState_) {
        tray_->setIcon(trayIcons_[static_cast<std::size_t>(status.state)]);
        shownTrayState_ = status.state;
    }
    const QString tip = QString::fromStdString(TrayTooltip(status, kTrayTooltipChars));
    if (tip != tray_->toolTip()) tray_->setToolTip(tip);
}

bool Form1::MainWindowInFront() const { return isVisible() && !isMinimized() && isActiveWindow(); }

void Form1::ShowDesktopNotification(const std::string& summary, const std::string& body) {
    if (notifier_) notifier_->Notify(QString::fromStdString(summary), QString::fromStdString(body));
}

void Form1::RefreshStartAtLoginMark() {
    if (startAtLogin_) mnuStartAtLogin_->setChecked(startAtLogin_->IsOn());
}

void Form1::mnuStartAtLogin_Click(bool checked) {
    if (startAtLogin_) {
        if (const auto failure = ChangeStartAtLogin(*startAtLogin_, checked))
            ShowNotice(*failure, mb::kOk | mb::kIconExclamation);
    }
    RefreshStartAtLoginMark();  // the mark shows what is there, not what was asked
}

void Form1::mnuResumeWhenBack_Click(bool checked) { SetResumeWhenBack(ctx_, checked); }

void Form1::setVisible(bool visible) {
    if (visible && ended_) return;
    QMainWindow::setVisible(visible);
}

void Form1::BringToFront(const LaunchTokens& launch) {
    if (ended_) return;
    Unminimize();
    show();
    raise();
    ActivateForLaunch(*this, launch);
}

// --- Commands -------------------------------------------------------------

void Form1::btnStart_Click() { kolt::btnStart_Click(ctx_); }

void Form1::btnExit_Click() { kolt::btnExit_Click(ctx_); }

void Form1::ShowSecondary(QPointer<QDialog>& slot, const std::function<QDialog*(QWidget*)>& make, bool modal) {
    if (!make || ended_ || ctx_.state.leaving) return;
    if (!slot) slot = make(this);
    if (!slot) return;
    if (modal) {
        if (slot->isVisible() && slot->isModal()) {
            slot->raise();
            slot->activateWindow();
            return;
        }
        // A window the tray left open without modality becomes modal here:
        // the run waits behind it until it is closed. Modality only takes
        // on a hidden window. No loop of its own: the event loop goes on.
        if (slot->isVisible()) slot->hide();
        HoldRunWhileOpen(slot);
        slot->open();
    } else {
        slot->show();
        slot->raise();
        slot->activateWindow();
    }
}

void Form1::HoldRunWhileOpen(QDialog* dialog) {
    HoldRun(ctx_);
    // Whichever comes first: the window's end, or its going away unfinished.
    auto released = std::make_shared<bool>(false);
    const auto release = [this, released] {
        if (*released) return;
        *released = true;
        ReleaseRunSoon(ctx_, alive_);
    };
    connect(dialog, &QDialog::finished, this, release);
    connect(dialog, &QObject::destroyed, this, release);
}

void Form1::mnuStatus_Click() { ShowSecondary(status_, hooks_.makeStatusWindow, true); }

void Form1::mnupopstatus_Click() { ShowSecondary(status_, hooks_.makeStatusWindow, false); }

void Form1::mnupoprestore_Click() {
    RemoveTrayIcon();
    ShowMain();
    // A status window opened from the tray belongs to this window; window
    // managers minimize or hide such windows along with the main one when
    // it comes back, and map the main window above it: bring it back on top
    // once the main window is in front.
    if (status_) {
        status_->showNormal();
        statusAfterRestore_ = true;
    }
}

void Form1::RaiseStatusOnceActive() {
    if (!statusAfterRestore_) return;
    statusAfterRestore_ = false;
    if (!status_ || !isVisible()) return;
    QDialog* status = status_;
    if (CompositorOwnsWindows()) {
        // Only a window shown afresh comes up above the others unasked.
        status->hide();
        status->show();
        return;
    }
    status->showNormal();
    status->raise();
    status->activateWindow();
}

void Form1::mnupopend_Click() { Form_Unload(ctx_); }

void Form1::mnuabout_Click() { ShowSecondary(about_, hooks_.makeAboutBox, true); }

void Form1::mnuHistory_Click() { ShowSecondary(history_, hooks_.makeHistoryWindow, false); }

void Form1::OpenHelp() {
    if (hooks_.openHelp) {
        hooks_.openHelp();
        return;
    }
    ShowHelpWindow(this);
}

// --- Window events --------------------------------------------------------

bool Form1::event(QEvent* e) {
    // The window manager may deliver an activation after the window has
    // already gone to the tray (--start hides it moments after showing it);
    // acting on it would take the tray icon away from a hidden window.
    if (e->type() == QEvent::WindowActivate && isVisible()) {
        FormActivate();
        // Later, so the window manager has finished putting this one in front.
        if (statusAfterRestore_) QTimer::singleShot(0, this, &Form1::RaiseStatusOnceActive);
    }
    // Whether Qt draws the frame is known once the window is shown, and may
    // change later; either way a repaint follows, before which the caption
    // is set to suit it.
    if (e->type() == QEvent::UpdateRequest) FitCaptionToFrame();
    return QMainWindow::event(e);
}

void Form1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) != 0 &&
        CompositorOwnsWindows())
        minimizeAsked_ = true;
    if (e->type() != QEvent::WindowStateChange || goingToTray_) return;
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0) Form_Resize();
}

void Form1::Form_Resize() {
    if (!MainWindowResized(ctx_)) return;
    RefreshCaption();
    // Snap back once the window system has finished its own change.
    QTimer::singleShot(0, this, [this] {
        if (ResizeGoesToTray(ctx_.state) || ctx_.state.unloading) return;
        Unminimize();
        setWindowState(Qt::WindowNoState);
        show();
    });
}

void Form1::paintEvent(QPaintEvent* e) {
    ctx_.state.windowNormal = windowState() == Qt::WindowNoState;
    QMainWindow::paintEvent(e);
}

void Form1::closeEvent(QCloseEvent* e) {
    // The frame offers no Close; a close that comes anyway (the session
    // ending, a window manager command) ends the program like the tray's Exit.
    e->ignore();
    Form_Unload(ctx_);
}

}  // namespace kolt
