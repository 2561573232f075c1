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

#include "about/about_texts.h"
#include "about/qt/link_label.h"
#include "about/sys_info.h"
#include "app/base/app_state.h"
#include "app/base/config.h"
#include "app/base/qt/app_resources.h"
#include "app/base/qt/twips_layout.h"
#include "app/base/twips.h"

namespace kolt {

namespace {

const QColor kLinkBlue(0, 0, 255);
const QColor kPressedRed(255, 0, 0);
const QColor kReleasedBlue(0, 128, 255);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    return label;
}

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
    if (!actions.showMessage) {
        actions.showMessage = [](const std::string& text, const std::string& caption) {
            QMessageBox::information(nullptr, QString::fromStdString(caption), QString::fromStdString(text),
                                     QMessageBox::Ok);
        };
    }
    return actions;
}

}  // namespace

FrmAbout::FrmAbout(AboutActions actions, RandomSource& random, QWidget* parent)
    : QDialog(parent), actions_(WithDefaults(std::move(actions))), random_(random) {
    EnsureResourcesLoaded();
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kAboutCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icons/koltpinger-32.png")));
    setFixedSize(TwipsToPixels(5130), TwipsToPixels(5865));

    // Created in tab order: the OK button comes first.
    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setFont(ArialFont(9.75));
    cmdOK_->setDefault(true);
    PlaceTwips(cmdOK_, 2685, 5385, 1260, 345);

    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setFont(ArialFont(8.25));
    // Enter belongs to OK wherever the focus is.
    cmdSysInfo->setAutoDefault(false);
    PlaceTwips(cmdSysInfo, 1080, 5400, 1245, 345);

    auto* picIcon = new LinkLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(picIcon, 0, 0, 945, 855);

    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);

    QLabel* lblTitle = MakeLabel(this, "lblTitle", QString::fromUtf8(kAboutTitle), ArialFont(9.75));
    lblTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTitle->setPalette(black);
    PlaceTwips(lblTitle, 90, 240, 5085, 480);

    QLabel* lblVersion = MakeLabel(this, "lblVersion", QString::fromUtf8(kAboutVersion), ArialFont(9.75));
    lblVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PlaceTwips(lblVersion, 120, 960, 4965, 945);

    lblURLs01_ = new LinkLabel(this);
    lblURLs01_->setObjectName(QStringLiteral("lblURLs01"));
    lblURLs01_->setText(QString::fromUtf8(kMakerSite));
    lblURLs01_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PlaceTwips(lblURLs01_, 360, 1920, 2055, 255);

    lblURLs02_ = new LinkLabel(this);
    lblURLs02_->setObjectName(QStringLiteral("lblURLs02"));
    lblURLs02_->setText(QString::fromUtf8(kMakerSecondSite));
    lblURLs02_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTwips(lblURLs02_, 2760, 1920, 1935, 255);

    for (LinkLabel* link : {lblURLs01_, lblURLs02_}) {
        link->setFont(ArialFont(8.25, {.underline = true}));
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

    PlaceTwips(MakeLabel(this, "Label1", QStringLiteral("Description:"), ArialFont(8.25, {.underline = true})), 120, 2280, 1455, 255);

    QLabel* lblDescription = MakeLabel(this, "lblDescription", ForDisplay(CommandSummary()), ArialFont(8.25));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setPalette(black);
    PlaceTwips(lblDescription, 240, 2640, 4605, 1050);

    PlaceTwips(MakeLabel(this, "lblDiscl", QStringLiteral("Disclaimer:"), ArialFont(8.25, {.underline = true})), 120, 3840, 975, 255);

    lblDisclaimer_ = new QPlainTextEdit(this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setReadOnly(true);
    lblDisclaimer_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblDisclaimer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblDisclaimer_->setPlainText(ForDisplay(DisclaimerText()));
    PlaceTwips(lblDisclaimer_, 120, 4080, 4815, 1125);

    setTabOrder(cmdOK_, cmdSysInfo);
    setTabOrder(cmdSysInfo, lblDisclaimer_);

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmAbout::StartSysInfo);

    // A window-wide shortcut, so F1 works whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (actions_.openHelp) actions_.openHelp();
    });

    cmdOK_->setFocus();
}

void FrmAbout::StartSysInfo() {
    if (!actions_.launchSysInfo()) actions_.showMessage(kSysInfoUnavailable, kAppTitle);
}

void FrmAbout::FollowLink(const std::string& host) {
    // The connection test may close this box before it answers, and the
    // box then deletes itself: keep what the rest of the steps need.
    const AboutActions actions = actions_;
    const std::string target = host;

    bool opened = false;
    {
        // Restored however the test ends, even by an exception ending the run.
        struct Hourglass {
            Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
            ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
        } hourglass;
        opened = actions.tryOpenUrl && actions.tryOpenUrl("http://", target);
    }

    if (opened) {
        actions.openInBrowser(target);
    } else {
        actions.showMessage(kCheckConnection, kCheckConnectionCaption);
    }
}

void FrmAbout::ColourOnMove(LinkLabel* link) {
    const int red = DrawWhole(random_, 255);
    const int green = DrawWhole(random_, 255);
    link->SetTextColour(QColor(red, green, 0));
}

}  // namespace kolt
