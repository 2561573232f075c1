#include "about/qt/frm_about.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <utility>

#include "about/about_box_layout.h"
#include "about/about_texts.h"
#include "about/qt/link_label.h"
#include "about/sys_info.h"
#include "app/base/app_state.h"
#include "app/base/config.h"
#include "app/base/qt/app_resources.h"
#include "app/base/qt/outer_size.h"
#include "app/base/qt/png_icon_engine.h"
#include "app/base/qt/qt_colour.h"
#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"

namespace kolt {

namespace {

const QColor kLinkBlue = ToQColor(frm_about::kLinkBlue);
const QColor kPressedRed = ToQColor(frm_about::kPressedRed);
const QColor kReleasedBlue = ToQColor(frm_about::kReleasedBlue);

// The stored texts break lines the old way; Qt wants LF.
QString ForDisplay(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

AboutActions WithDefaults(AboutActions actions) {
    if (!actions.openInBrowser) {
        actions.openInBrowser = [](const std::string& host) {
            QDesktopServices::openUrl(QUrl(QString::fromStdString("http://" + host)));
        };
    }
    if (!actions.launchSysInfo) actions.launchSysInfo = [] { return LaunchSysInfoTool(); };
    return actions;
}

}  // namespace

FrmAbout::FrmAbout(AboutActions actions, RandomSource& random, QWidget* parent)
    : QDialog(parent), actions_(WithDefaults(std::move(actions))), random_(random) {
    EnsureResourcesLoaded();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const layout::Window& table = kAboutBoxLayout;
    setWindowTitle(QtText(table.caption));
    setWindowIcon(QIcon(QStringLiteral(":/icons/koltpinger-32.png")));
    setFixedSize(TwipsToPixels(table.width), TwipsToPixels(table.height));

    // Created in tab order: the OK button comes first.
    cmdOK_ = new QPushButton(QtText(layout::ControlOf(frm_about::Ctl::cmdOK).caption), this);
    ApplyControl(cmdOK_, layout::ControlOf(frm_about::Ctl::cmdOK));
    cmdOK_->setDefault(layout::ControlOf(frm_about::Ctl::cmdOK).isDefault);

    auto* cmdSysInfo = new QPushButton(QtText(layout::ControlOf(frm_about::Ctl::cmdSysInfo).caption), this);
    ApplyControl(cmdSysInfo, layout::ControlOf(frm_about::Ctl::cmdSysInfo));
    // Enter belongs to OK wherever the focus is.
    cmdSysInfo->setAutoDefault(false);

    auto* picIcon = new LinkLabel(this);
    ApplyControl(picIcon, layout::ControlOf(frm_about::Ctl::picIcon));
    picIcon->setPixmap(QPixmap::fromImage(ReadPng(QStringLiteral(":/images/logo.png"))));

    const auto label = [this](frm_about::Ctl control) {
        auto* made = new QLabel(QtText(layout::ControlOf(control).caption), this);
        ApplyControl(made, layout::ControlOf(control));
        return made;
    };
    // The title's box lies over most of the logo; clicks go through it, so
    // the whole logo answers them.
    label(frm_about::Ctl::lblTitle)->setAttribute(Qt::WA_TransparentForMouseEvents);
    label(frm_about::Ctl::lblVersion);
    label(frm_about::Ctl::Label1);
    label(frm_about::Ctl::lblDescription)->setText(ForDisplay(CommandSummary()));
    label(frm_about::Ctl::lblDiscl);

    lblURLs01_ = new LinkLabel(this);
    lblURLs01_->setText(QString::fromUtf8(kMakerSite));
    ApplyControl(lblURLs01_, layout::ControlOf(frm_about::Ctl::lblURLs01));
    lblURLs02_ = new LinkLabel(this);
    lblURLs02_->setText(QString::fromUtf8(kMakerSecondSite));
    ApplyControl(lblURLs02_, layout::ControlOf(frm_about::Ctl::lblURLs02));

    for (LinkLabel* link : {lblURLs01_, lblURLs02_}) {
        link->SetTextColour(kLinkBlue);
        link->setCursor(Qt::PointingHandCursor);
        connect(link, &LinkLabel::pressed, this, [link] { link->SetTextColour(kPressedRed); });
        connect(link, &LinkLabel::released, this, [link] { link->SetTextColour(kReleasedBlue); });
        connect(link, &LinkLabel::moved, this, [this, link] { ColourOnMove(link); });
    }
    connect(lblURLs01_, &LinkLabel::clicked, this, [this] { FollowLink(kMakerSite); });
    connect(lblURLs02_, &LinkLabel::clicked, this, [this] { FollowLink(kMakerSecondSite); });
    // The logo is a second way to the second site.
    connect(picIcon, &LinkLabel::clicked, this, [this] { FollowLink(kMakerSecondSite); });

    lblDisclaimer_ = new QPlainTextEdit(this);
    ApplyControl(lblDisclaimer_, layout::ControlOf(frm_about::Ctl::lblDisclaimer));
    lblDisclaimer_->setReadOnly(true);
    lblDisclaimer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblDisclaimer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblDisclaimer_->setPlainText(ForDisplay(DisclaimerText()));

    ApplyTabOrder(this, table);

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::StartSysInfo);

    // A window-wide shortcut, so F1 works whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (actions_.openHelp) actions_.openHelp();
    });

    cmdOK_->setFocus();
    // Centred on the main window low in the corner, the box would reach
    // below the screen's edge.
    new OuterSizeKeeper(this, [this] { KeepOnScreen(this); });
}

void FrmAbout::ShowMessage(const AboutActions& actions, QWidget* owner, const std::string& text,
                           const std::string& caption) {
    if (actions.showMessage) {
        actions.showMessage(text, caption);
        return;
    }
    // The box's own message: centred on it, under the program's icon, and
    // with no symbol, as its plain OK style has it. Modal to its window,
    // with no loop of its own; it goes when answered, or with its owner.
    auto* box = new QMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowIcon(ApplicationIcon());
    box->setWindowTitle(QString::fromStdString(caption));
    box->setText(QString::fromStdString(text));
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

void FrmAbout::StartSysInfo() {
    if (!actions_.launchSysInfo()) ShowMessage(actions_, this, kSysInfoUnavailable, kAppTitle);
}

FrmAbout::~FrmAbout() { EndHourglass(); }

void FrmAbout::FollowLink(const std::string& host) {
    // One test at a time; the hourglass says one is under way.
    if (linkCheck_ && !linkCheck_->Finished()) return;
    linkCheck_.reset();
    if (!actions_.startLinkCheck) {
        ShowMessage(actions_, this, kCheckConnection, kCheckConnectionCaption);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    hourglass_ = true;
    // The test may close this box before it answers, and the box then
    // deletes itself: keep what the rest of the steps need.
    const AboutActions actions = actions_;
    const QPointer<FrmAbout> self(this);
    const QPointer<QWidget> owner(parentWidget());
    linkCheck_ = actions_.startLinkCheck("http://", host, [actions, self, owner, host](bool opened) {
        if (self) self->EndHourglass();
        if (opened) {
            actions.openInBrowser(host);
            return;
        }
        // When the failed test has closed the box, its owner takes the message.
        QWidget* shownOn = self && self->isVisible() ? static_cast<QWidget*>(self.data()) : owner.data();
        ShowMessage(actions, shownOn, kCheckConnection, kCheckConnectionCaption);
    });
}

void FrmAbout::EndHourglass() {
    if (!hourglass_) return;
    hourglass_ = false;
    QGuiApplication::restoreOverrideCursor();
}

void FrmAbout::ColourOnMove(LinkLabel* link) { link->SetTextColour(ToQColor(LinkHoverColour(random_))); }

}  // namespace kolt
