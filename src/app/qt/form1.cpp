#include "app/qt/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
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

#include "app/base/failure_text.h"
#include "app/lifecycle.h"
#include "app/base/qt/app_resources.h"
#include "app/qt/desktop_notifier.h"
#include "app/qt/help_page.h"
#include "app/qt/message_box.h"
#include "app/base/qt/outer_size.h"
#include "app/qt/pinged_box.h"
#include "app/resume.h"
#include "app/run_loop.h"
#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"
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

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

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
    setFont(FontOf(kMainWindowLayout.font));
    BuildControls();
    BuildMenus();
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setToolTip(QtText(kTrayTip));
    tray_->setContextMenu(popup_);
    for (const TrayState state :
         {TrayState::Pinging, TrayState::Checking, TrayState::Answered, TrayState::Unanswered})
        trayIcons_[static_cast<std::size_t>(state)] = TrayStateIcon(state);
    notifier_ = hooks_.makeNotifier ? hooks_.makeNotifier(tray_) : MakeDesktopNotifier(tray_);
    startAtLogin_ = hooks_.makeStartAtLogin
                        ? hooks_.makeStartAtLogin()
                        : MakeStartAtLogin(QCoreApplication::applicationFilePath().toStdString());
    // Waiting for the next check is a timer: no processor time until it fires.
    resumeTimer_ = new QTimer(this);
    resumeTimer_->setSingleShot(true);
    connect(resumeTimer_, &QTimer::timeout, this, &Form1::ResumeTimerFired);
    RefreshStartAtLoginMark();
    RefreshCaption();
    new OuterSizeKeeper(this, [this] {
        SetOuterSize(TwipsToPixels(kMainWidthTwips), TwipsToPixels(kMainHeightTwips));
    });
}

Form1::~Form1() = default;

void Form1::BuildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    central->setAutoFillBackground(true);
    const layout::Window& table = kMainWindowLayout;
    const auto caption = [&table](std::string_view name) { return QtText(ControlNamed(table, name).caption); };

    ctlPinged_ = new PingedBox(central);
    btnStart_ = new QPushButton(caption("btnStart"), central);
    connect(btnStart_, &QPushButton::clicked, this, &Form1::btnStart_Click);
    btnExit_ = new QPushButton(caption("btnExit"), central);
    connect(btnExit_, &QPushButton::clicked, this, &Form1::btnExit_Click);
    ctlLoggingYN_ = new QCheckBox(caption("ctlLoggingYN"), central);
    lblHumanName_ = new QLabel(caption("lblHumanName"), central);
    ctlHumanName_ = new QLineEdit(caption("ctlHumanName"), central);

    ApplyControl(ctlPinged_, ControlNamed(table, "ctlPinged"));
    ApplyControl(btnStart_, ControlNamed(table, "btnStart"));
    ApplyControl(btnExit_, ControlNamed(table, "btnExit"));
    ApplyControl(ctlLoggingYN_, ControlNamed(table, "ctlLoggingYN"));
    ApplyControl(lblHumanName_, ControlNamed(table, "lblHumanName"));
    ApplyControl(ctlHumanName_, ControlNamed(table, "ctlHumanName"));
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
            case MenuCommand::ResumeWhenBack:
                action = menu->addAction(QtText(item.caption), this, &Form1::mnuResumeWhenBack_Click);
                mnuResumeWhenBack_ = action;
                break;
        }
        action->setCheckable(item.checkable);
        action->setObjectName(QtText(item.name));
    }
}

void Form1::BuildMenus() {
    for (const Menu& source : kMainMenuBar) {
        QMenu* menu = menuBar()->addMenu(QtText(source.caption));
        menu->setObjectName(QtText(source.name));
        AddMenuItems(menu, source);
    }
    popup_ = new QMenu(QtText(kTrayPopUp.caption), this);
    popup_->setObjectName(QtText(kTrayPopUp.name));
    AddMenuItems(popup_, kTrayPopUp);
}

void Form1::Form_Load() {
    ctx_.state.windowNormal = true;
    try {
        TrimSystemMenu(this, kMainWindowTrim);
        FormLoad(ctx_);
        mnuResumeWhenBack_->setChecked(ctx_.state.resumeWhenBack);
        SetOuterSize(TwipsToPixels(kMainWidthTwips), TwipsToPixels(kMainHeightTwips));
        const QRect screen = ScreenRect();
        // Placed by the size it has, which is larger than designed only where
        // the frame leaves too little room inside.
        const QSize outer = frameGeometry().size();
        const Placement at = LoadPlacement(screen.width() * kTwipsPerPixel, screen.height() * kTwipsPerPixel,
                                           outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
        move(screen.left() + TwipsToPixels(at.left), screen.top() + TwipsToPixels(at.top));
    } catch (const std::exception& e) {
        ShowMessageBox(FailureText("INIT error: ", e), kAppTitle, mb::kOk);
    }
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
    setWindowTitle(QString::fromStdString(CaptionText(ctx_.svc.random)));
}

// --- MainView -------------------------------------------------------------

void Form1::SetStatusColour(Rgb colour) {
    statusColour_ = colour;
    const QColor c = ToQColor(colour);
    SetBackground(centralWidget(), c);
    SetBackground(ctlLoggingYN_, c);
    SetBackground(lblHumanName_, c);
}

void Form1::SetMessageText(const std::string& text) { ctlPinged_->SetText(text); }
void Form1::AppendMessageText(const std::string& text) { ctlPinged_->AppendText(text); }
void Form1::PrependMessageLine(const std::string& line) { ctlPinged_->PrependLine(line); }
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
    const QRect screen = ScreenRect();
    const int left = ActivationLeft(screen.width() * kTwipsPerPixel, frameGeometry().width() * kTwipsPerPixel);
    move(screen.left() + TwipsToPixels(left), frameGeometry().top());
}

void Form1::ShowMain() {
    show();
    if (isMinimized()) showNormal();
}

void Form1::HideToTray() {
    goingToTray_ = true;
    if (hooks_.useTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        hide();
        tray_->show();
    } else {
        // No tray to hide in: a minimized window stays in reach of the
        // desktop's task list instead of vanishing.
        showMinimized();
    }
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
    return ShowQtMessageBox(this, text, caption, flags);
}

void Form1::ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Form1::WaitUntil(Seconds deadline) {
    if (hooks_.waitUntil) {
        hooks_.waitUntil(deadline);
        return;
    }
    // Sleep in the event loop until the whole-second clock reaches the
    // deadline; a timer may fire a little early, so look again.
    while (!ctx_.state.unloading) {
        const std::int64_t remaining = deadline * 1000 - ctx_.svc.clock.nowMs();
        if (remaining <= 0) break;
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(remaining), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        if (loop.exec() != 0) break;  // the application is quitting
    }
}

void Form1::EndProcess() {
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

void Form1::ShowDesktopNotice(const std::string& summary, const std::string& body) {
    if (notifier_) notifier_->Notify(QString::fromStdString(summary), QString::fromStdString(body));
}

void Form1::ScheduleResumeCheck(Seconds at) {
    const std::int64_t ms = at * 1000 - ctx_.svc.clock.nowMs();
    resumeTimer_->start(static_cast<int>(std::clamp<std::int64_t>(ms, 0, 24 * 3600 * 1000)));
}

void Form1::CancelResumeCheck() { resumeTimer_->stop(); }

bool Form1::ResumeCheckScheduled() const { return resumeTimer_->isActive(); }

void Form1::ResumeTimerFired() {
    // A modal window (a message box, the About box, the status window) is
    // waiting for the user; a run started under it would go on inside its
    // event loop. Look again a little later.
    if (QApplication::activeModalWidget() != nullptr) {
        resumeTimer_->start(5000);
        return;
    }
    ResumeCheckDue(ctx_);
}

void Form1::RefreshStartAtLoginMark() {
    if (startAtLogin_) mnuStartAtLogin_->setChecked(startAtLogin_->IsOn());
}

void Form1::mnuStartAtLogin_Click(bool checked) {
    if (startAtLogin_ && !startAtLogin_->Set(checked)) {
        ShowMessageBox(checked ? "Kolt Ruduzo could not be set to start at login."
                               : "Kolt Ruduzo could not be kept from starting at login.",
                       kAppTitle, mb::kOk | mb::kIconExclamation);
    }
    RefreshStartAtLoginMark();  // the mark shows what is there, not what was asked
}

void Form1::mnuResumeWhenBack_Click(bool checked) { SetResumeWhenBack(ctx_, checked); }

void Form1::BringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

// --- Commands -------------------------------------------------------------

void Form1::btnStart_Click() { kolt::btnStart_Click(ctx_); }

void Form1::btnExit_Click() { kolt::btnExit_Click(ctx_); }

void Form1::ShowSecondary(QPointer<QDialog>& slot, const std::function<QDialog*(QWidget*)>& make, bool modal) {
    if (!make) return;
    if (!slot) slot = make(this);
    if (!slot) return;
    if (modal) {
        // A window the tray left open without modality becomes modal here:
        // the run waits behind it until it is closed. Modality only takes
        // on a hidden window.
        if (slot->isVisible() && !slot->isModal()) slot->hide();
        slot->exec();
    } else {
        slot->show();
        slot->raise();
        slot->activateWindow();
    }
}

void Form1::mnuStatus_Click() { ShowSecondary(status_, hooks_.makeStatusWindow, true); }

void Form1::mnupopstatus_Click() { ShowSecondary(status_, hooks_.makeStatusWindow, false); }

void Form1::mnupoprestore_Click() {
    RemoveTrayIcon();
    ShowMain();
    // A status window opened from the tray belongs to this window; window
    // managers minimize or hide such windows along with the main one when
    // it comes back, so bring it back on top of it.
    if (status_) {
        QPointer<QDialog> status = status_;
        const auto showStatus = [status] {
            if (!status) return;
            status->showNormal();
            status->raise();
            status->activateWindow();
        };
        showStatus();
    }
}

void Form1::mnupopend_Click() { Form_Unload(ctx_); }

void Form1::mnuabout_Click() { ShowSecondary(about_, hooks_.makeAboutBox, true); }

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
    if (e->type() == QEvent::WindowActivate && isVisible()) FormActivate();
    return QMainWindow::event(e);
}

void Form1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || goingToTray_) return;
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0) Form_Resize();
}

void Form1::Form_Resize() {
    if (ResizeGoesToTray(ctx_.state)) {
        MinimizeToTray(ctx_);
        return;
    }
    RefreshCaption();
    // Snap back once the window system has finished its own change.
    QTimer::singleShot(0, this, [this] {
        if (ResizeGoesToTray(ctx_.state) || ctx_.state.unloading) return;
        setWindowState(Qt::WindowNoState);
        show();
    });
    ctx_.state.windowNormal = true;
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
