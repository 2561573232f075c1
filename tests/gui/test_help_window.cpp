// The help window: the page in a read-only view of the program's own,
// anchors followed inside, every outside address handed to the desktop.
#include <QDesktopServices>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "app/command_line.h"
#include "app/main_window_layout.h"
#include "app/qt/help_page.h"

using namespace kolt;

// Records each URL it is handed instead of opening it. It is registered below as the desktop's
// handler for the link schemes, so the test can see exactly what the window passed on.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Filled in call order, so the list comparison also checks the order in which links were
    // handed over.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The page lies beside the program, as in the build tree; always the
        // sources' page, which the tests below hold to the menus and options.
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/PingerReadMe.html");
        // QFile::copy does not overwrite an existing file, so without this removal a page left by
        // an earlier run would stay in place.
        QFile::remove(beside);
        QVERIFY(QFile::copy(QFINDTESTDATA("../../resources/PingerReadMe.html"), beside));
    }

    void theProgramsPageShowsReadOnly() {
        const QString path = HelpPagePath();
        QVERIFY2(!path.isEmpty(), "PingerReadMe.html is not beside the build's program");
        // QPointer lets the test notice when the window deletes itself after being closed.
        QPointer<HelpWindow> window = ShowHelpWindow(nullptr);
        QVERIFY(window && window->isVisible());
        QTextBrowser* view = window->browser();
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->source(), QUrl::fromLocalFile(path));
        QVERIFY(view->toPlainText().contains(QStringLiteral("Getting started")));
        // Asked again, the same window comes to the front.
        QCOMPARE(ShowHelpWindow(nullptr), window.data());
        window->close();
        // QTRY waits because the deletion happens later, from the event loop, not inside close().
        QTRY_VERIFY(window.isNull());
    }

    // Whatever the program offers, the page explains: every menu item (menu
    // bar and tray), the main window's controls, and every option --help
    // lists. A new item or option without a word on the page fails here.
    void thePageNamesEveryMenuItemControlAndOption() {
        HelpWindow window(HelpPagePath());
        const QString page = window.browser()->toPlainText();
        const auto named = [&page](std::string_view text) {
            return page.contains(QString::fromStdString(std::string(text)), Qt::CaseInsensitive);
        };
        // The tray popup plus every menu of the menu bar, the same set the main window test walks
        // for tooltips.
        std::vector<const Menu*> menus{&kTrayPopUp};
        for (const Menu& menu : kMainMenuBar) menus.push_back(&menu);
        int items = 0;
        for (const Menu* menu : menus) {
            for (const MenuItem& item : menu->items) {
                if (item.command == MenuCommand::Separator) continue;
                const std::string caption = layout::PlainCaption(item.caption);
                QVERIFY2(named(caption), ("the help page does not name the menu item " + caption).c_str());
                ++items;
            }
        }
        // Separators are not counted, so 12 is the number of captioned items across these menus;
        // adding an item means raising this count.
        QCOMPARE(items, 12);
        for (const layout::Control& control : kMainWindowLayout.controls) {
            const std::string caption = layout::PlainCaption(control.caption);
            if (caption.empty() || control.kind == layout::Kind::TextBox) continue;  // the name box holds a name
            // Only the text before the first ':' or '?' must appear; for example, "Your Name:" is
            // searched as "Your Name" and "Log Events?" as "Log Events".
            QVERIFY2(named(caption.substr(0, caption.find_first_of(":?"))),
                     ("the help page does not name the control " + caption).c_str());
        }
        // Matches two dashes and a lowercase letter, then letters and dashes, but not when a word
        // character or a dash comes just before; so "a--b" and a third dash of "---" don't count.
        const QRegularExpression optionPattern(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
        QStringList options;
        for (const auto& match : optionPattern.globalMatch(QString::fromStdString(UsageText()))) options << match.captured();
        // The usage text can name an option more than once; duplicates are dropped keeping the
        // first-seen order, which the exact list comparison below relies on.
        options.removeDuplicates();
        QCOMPARE(options, (QStringList{"--web-host", "--targets", "--start", "--headless", "--log", "--name",
                                       "--history", "--csv", "--days", "--help", "--version"}));
        for (const QString& option : options)
            QVERIFY2(page.contains(option), qPrintable("the help page does not explain " + option));
        // And what came with the two File-menu options.
        for (const char* topic : {"tray icon", "badge", "notice", "Connection lost", "Connection back", "F1"})
            QVERIFY2(named(topic), topic);
    }

    void aMissingPageSaysWhereItWasLookedFor() {
        HelpWindow window(QString{});
        // With an empty path, the window's text must name the file it looked for.
        QVERIFY(window.browser()->toPlainText().contains(QStringLiteral("PingerReadMe.html was not found")));
    }

    void anchorsStayInsideAndOutsideLinksGoToTheDesktop() {
        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        QByteArray html = "<html><body><p><a href=\"#end\">down</a> <a href=\"http://www.orvenna.example.com/\">site</a>"
                          " <a href=\"mailto:help@orvenna.example.com\">mail</a></p>";
        // 200 filler paragraphs make the page taller than the view, so following "#end" has to
        // move the scroll bar.
        for (int i = 0; i < 200; ++i) html += "<p>filler line</p>";
        html += "<p><a name=\"end\">the end</a></p></body></html>";
        page.write(html);
        page.close();

        UrlCatcher catcher;
        // Handlers are set before the window opens so no real browser or mail client starts; they
        // are process-wide, hence the unset at the end.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        HelpWindow window(page.fileName());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextBrowser* view = window.browser();
        const QUrl source = view->source();

        // Emitting anchorClicked acts as a click without needing mouse coordinates.
        emit view->anchorClicked(QUrl(QStringLiteral("#end")));
        // Same source but scrolled down means the anchor was followed inside the page, not loaded
        // as a new one.
        QCOMPARE(view->source(), source);
        QVERIFY(view->verticalScrollBar()->value() > 0);
        emit view->anchorClicked(QUrl(QStringLiteral("http://www.orvenna.example.com/")));
        emit view->anchorClicked(QUrl(QStringLiteral("mailto:help@orvenna.example.com")));
        QCOMPARE(catcher.urls, (QList<QUrl>{QUrl(QStringLiteral("http://www.orvenna.example.com/")),
                                            QUrl(QStringLiteral("mailto:help@orvenna.example.com"))}));
        // Handing outside links to the desktop leaves the view on its own page.
        QCOMPARE(view->source(), source);
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
