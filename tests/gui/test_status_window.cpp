// The status window over a real grid, without a display.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "app/base/twips.h"
#include "status/qt/frm_status.h"

using namespace kolt;

namespace {

// The tally text for hosts that answered; the grid shows this kind under its own row title,
// "Number of real IPs pinged", not under this text.
constexpr const char* kAnswered = "A real live computer!";
constexpr const char* kNobody = "No one at that IP";

// Builds an AppState whose tally holds the given kinds in the given order, starting at slot 0.
// tallyTotal is the sum of their counts and tallyKinds is how many were given. Callers pass no
// more kinds than resultTally has slots.
AppState TallyOf(const std::vector<std::pair<std::string, std::int32_t>>& kinds) {
    AppState state;
    // Every slot starts as a placeholder with count 0, so slots past tallyKinds are never taken
    // for real kinds.
    for (auto& slot : state.resultTally) slot = TallySlot{-1, "XXX", 0};
    int i = 0;
    for (const auto& [text, count] : kinds) {
        state.resultTally[i++] = TallySlot{-1, text, count};
        state.tallyTotal += count;
    }
    state.tallyKinds = i;
    return state;
}

QColor Colour(int r, int g, int b) { return QColor(r, g, b); }

}  // namespace

// QTest runs each private slot as a test. A slot named with _data feeds rows to the slot of the
// same name, which reads them with QFETCH.
class StatusWindowTest : public QObject {
    Q_OBJECT

private slots:
    void gridShowsKindsBiggestFirst_data();
    void gridShowsKindsBiggestFirst();
    void emptyTallyShowsOnlyNoPingsYet();
    void longKindIsCutInTheGridOnly();
    void startTimeIsEmptyBeforeAnyRun();
    void startTimeIsTheGeneralDateWithYearAndSeconds_data();
    void startTimeIsTheGeneralDateWithYearAndSeconds();
    void backClosesAndDropsTheWindow();
    void insideSizeIsThePlansForAnyFrame_data();
    void insideSizeIsThePlansForAnyFrame();
    void modalWindowClosedFromOutsideEndsItsLoop();
};

// The two rows swap which kind is larger. Shares are count over total, so 9 of 12 gives "75.00%".
// answeredRow is where the larger kind must land once sorted.
void StatusWindowTest::gridShowsKindsBiggestFirst_data() {
    QTest::addColumn<int>("answeredCount");
    QTest::addColumn<int>("nobodyCount");
    QTest::addColumn<int>("answeredRow");
    QTest::addColumn<QString>("answeredShare");
    QTest::addColumn<QString>("nobodyShare");
    QTest::newRow("answered 9, nobody 3") << 9 << 3 << 0 << "75.00%" << "25.00%";
    QTest::newRow("answered 3, nobody 9") << 3 << 9 << 1 << "25.00%" << "75.00%";
}

void StatusWindowTest::gridShowsKindsBiggestFirst() {
    QFETCH(int, answeredCount);
    QFETCH(int, nobodyCount);
    QFETCH(int, answeredRow);
    QFETCH(QString, answeredShare);
    QFETCH(QString, nobodyShare);

    // The smaller kind comes first in the tally, so the window has to sort.
    AppState state = answeredCount < nobodyCount ? TallyOf({{kAnswered, answeredCount}, {kNobody, nobodyCount}})
                                                 : TallyOf({{kNobody, nobodyCount}, {kAnswered, answeredCount}});
    // QPointer goes null when the window is deleted, so later checks can tell whether the window
    // still exists.
    QPointer<FrmStatus> window = new FrmStatus(state);
    window->show();
    // Geometry and visibility are only settled once the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    auto* grid = window->findChild<QTableWidget*>("ctlGrid");
    QVERIFY(grid && grid->isVisible());
    // Three rows: one for each kind, plus the black hairline row.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 3);
    // There are only two kind rows, so the other kind sits in the remaining one. With answeredRow
    // 1, nobodyRow is 0.
    const int nobodyRow = 1 - answeredRow;

    QCOMPARE(grid->item(answeredRow, 0)->text(), QString("Number of real IPs pinged"));
    QCOMPARE(grid->item(answeredRow, 1)->text(), QString::number(answeredCount));
    QCOMPARE(grid->item(answeredRow, 2)->text(), answeredShare);
    QCOMPARE(grid->item(nobodyRow, 0)->text(), QString(kNobody));
    QCOMPARE(grid->item(nobodyRow, 1)->text(), QString::number(nobodyCount));
    QCOMPARE(grid->item(nobodyRow, 2)->text(), nobodyShare);
    for (int col = 0; col < 3; ++col) {
        // Answered rows are green and bold. Other kinds are blue, aligned right and top, and
        // cannot be selected. Every cell of a row is checked, not only the first.
        QCOMPARE(grid->item(answeredRow, col)->background().color(), Colour(0, 250, 0));
        QVERIFY(grid->item(answeredRow, col)->font().bold());
        QCOMPARE(grid->item(nobodyRow, col)->background().color(), Colour(55, 155, 200));
        QVERIFY(!grid->item(nobodyRow, col)->font().bold());
        QCOMPARE(grid->item(nobodyRow, col)->textAlignment(), int(Qt::AlignRight | Qt::AlignTop));
        QVERIFY(!(grid->item(nobodyRow, col)->flags() & Qt::ItemIsSelectable));
    }
    // The hairline closing the rows.
    QCOMPARE(grid->item(2, 0)->background().color(), Colour(0, 0, 0));
    // The hairline is one pixel high, whatever the twips-to-pixel scale.
    QCOMPARE(grid->rowHeight(2), 1);

    // 1900 twips high with the designed title and frame: 1550 inside.
    QCOMPARE(window->height(), TwipsToPixels(1550));
    QCOMPARE(grid->x(), TwipsToPixels(215));
    QCOMPARE(grid->width(), TwipsToPixels(4400));
    QVERIFY2(!grid->verticalScrollBar()->isVisible(), "two rows and the hairline fit without scrolling");
    // What is drawn: the rows reach the grid's right edge, and the hairline
    // is the grid's last pixel row, with no white below it.
    const QImage drawn = grid->grab().toImage();
    // The grabbed image is exactly two 250-twip rows plus the one-pixel hairline. The grid has no
    // extra space and no header or frame rows.
    QCOMPARE(drawn.height(), 2 * TwipsToPixels(250) + 1);
    // A pixel at the far right of row 0 must carry that row's colour. That is green when the
    // answered kind sorted first, otherwise blue.
    QCOMPARE(drawn.pixelColor(drawn.width() - 1, 2), answeredRow == 0 ? Colour(0, 250, 0) : Colour(55, 155, 200));
    QCOMPARE(drawn.pixelColor(1, drawn.height() - 1), Colour(0, 0, 0));
    auto* back = window->findChild<QPushButton*>("btnExit");
    // The button sits 1100 twips down and its bottom edge still falls inside the window.
    QCOMPARE(back->y(), TwipsToPixels(1100));
    QVERIFY(back->geometry().bottom() < window->height());

    // The tally stays sorted after the window has gone.
    window->close();
    // The check expects the sort to have been applied to the caller's AppState. Slot 0 must then
    // hold the larger kind, for example the count 9.
    QCOMPARE(QString::fromStdString(state.resultTally[0].text), QString(answeredRow == 0 ? kAnswered : kNobody));
    QCOMPARE(state.resultTally[0].count, std::max(answeredCount, nobodyCount));
}

void StatusWindowTest::insideSizeIsThePlansForAnyFrame_data() {
    // The same figures as the Windows program's test: both take the inside
    // from the shared plan, never from their own frame.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Both the 2- and 8-row cases are 4770 wide; height grows 250 twips a row, so 1550 + 6 × 250 =
    // 3050. The 0-row case uses the smaller no-pings layout.
    QTest::newRow("0 rows") << 0 << 2710 << 1150;
    QTest::newRow("2 rows") << 2 << 4770 << 1550;
    QTest::newRow("8 rows") << 8 << 4770 << 3050;
}

void StatusWindowTest::insideSizeIsThePlansForAnyFrame() {
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, height);
    std::vector<std::pair<std::string, std::int32_t>> kinds;
    // Counts 1, 2, 3, and so on, so each kind is distinct and the sort order is well defined.
    for (int i = 0; i < rows; ++i) kinds.push_back({"kind " + std::to_string(i), i + 1});
    AppState state = TallyOf(kinds);
    QPointer<FrmStatus> window = new FrmStatus(state);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(TwipsToPixels(width), TwipsToPixels(height)));
    auto* back = window->findChild<QPushButton*>("btnExit");
    // For every row count, the back button must lie wholly inside the window.
    QVERIFY(window->rect().contains(back->geometry()));
    window->close();
}

void StatusWindowTest::emptyTallyShowsOnlyNoPingsYet() {
    AppState state = TallyOf({});
    // A start time is set so the test shows that an empty tally still hides the start field.
    state.startTime = 1'000'000'000;
    QPointer<FrmStatus> window = new FrmStatus(state);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QCOMPARE(window->windowTitle(), QString("Ruduzo Status"));
    // 2800 x 1500 twips with the designed title and frame.
    QCOMPARE(window->size(), QSize(TwipsToPixels(2710), TwipsToPixels(1150)));
    auto* label = window->findChild<QLabel*>("lblStarted");
    QCOMPARE(label->text(), QString("No Pings Yet"));
    QVERIFY(label->isVisible());
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!window->findChild<QLineEdit*>("ctlStarted")->isVisible());
    QVERIFY(!window->findChild<QTableWidget*>("ctlGrid")->isVisible());
    auto* back = window->findChild<QPushButton*>("btnExit");
    QVERIFY(back->isVisible());
    QCOMPARE(back->text(), QString("&BACK"));
    // The button sits 720 twips from the left and from the top in this layout.
    QCOMPARE(back->geometry().topLeft(), QPoint(TwipsToPixels(720), TwipsToPixels(720)));
    QVERIFY(window->rect().contains(back->geometry()));
    window->close();
}

void StatusWindowTest::longKindIsCutInTheGridOnly() {
    // The text is longer than 35 characters, so the grid shows only its first 35. The share is
    // "100.00%" because this kind is the only one, with count 1 of 1.
    const std::string longKind = "The router said: destination host unreachable, twice over";
    AppState state = TallyOf({{longKind, 1}});
    QPointer<FrmStatus> window = new FrmStatus(state);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* grid = window->findChild<QTableWidget*>("ctlGrid");
    QVERIFY2(!grid->verticalScrollBar()->isVisible(), "one row and the hairline fit without scrolling");
    QCOMPARE(grid->item(0, 0)->text(), QString::fromStdString(longKind.substr(0, 35)));
    QCOMPARE(grid->item(0, 2)->text(), QString("100.00%"));
    // The cut is made only in the grid; the tally keeps the full text.
    QCOMPARE(state.resultTally[0].text, longKind);
    window->close();
}

void StatusWindowTest::startTimeIsEmptyBeforeAnyRun() {
    AppState never = TallyOf({{kNobody, 1}});
    // These windows are never shown; their fields are filled at construction. With the default
    // startTime the start field is left empty.
    QPointer<FrmStatus> a = new FrmStatus(never);
    QVERIFY(a->findChild<QLineEdit*>("ctlStarted")->text().isEmpty());
    // Two rows: the one kind plus the hairline.
    QVERIFY(a->findChild<QTableWidget*>("ctlGrid")->rowCount() == 2);

    AppState started = TallyOf({{kNobody, 1}});
    started.startTime = 1'000'000'000;
    QPointer<FrmStatus> b = new FrmStatus(started);
    QVERIFY(!b->findChild<QLineEdit*>("ctlStarted")->text().isEmpty());
    a->close();
    b->close();
}

void StatusWindowTest::startTimeIsTheGeneralDateWithYearAndSeconds_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    // 2001-12-05 14:03:07 local time.
    QTest::newRow("en_US") << "en_US" << "12/5/2001 2:03:07 PM";
    QTest::newRow("de_DE") << "de_DE" << "05.12.2001 14:03:07";
    QTest::newRow("en_GB") << "en_GB" << "05/12/2001 14:03:07";
}

void StatusWindowTest::startTimeIsTheGeneralDateWithYearAndSeconds() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // A local date and time, formatted per locale with GeneralDateFormat. The year appears in
    // full, seconds are shown, and each locale keeps its own 12- or 24-hour clock.
    const QDateTime when(QDate(2001, 12, 5), QTime(14, 3, 7));
    const QLocale l(locale);
    QString shown = l.toString(when, GeneralDateFormat(l));
    // Some locales separate time parts with no-break or narrow no-break spaces. These are mapped
    // to plain spaces so the expected strings can be written normally.
    shown.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));  // locales' own blanks
    QCOMPARE(shown, expected);
}

void StatusWindowTest::backClosesAndDropsTheWindow() {
    AppState state = TallyOf({{kNobody, 2}});
    QPointer<FrmStatus> window = new FrmStatus(state);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The test expects that a click on BACK both closes and deletes the window. QTRY_VERIFY polls
    // the event loop until the QPointer is null.
    QTest::mouseClick(window->findChild<QPushButton*>("btnExit"), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());
}

void StatusWindowTest::modalWindowClosedFromOutsideEndsItsLoop() {
    // As when the main window goes to the tray while the window is open.
    AppState state = TallyOf({{kNobody, 2}});
    QPointer<FrmStatus> window = new FrmStatus(state);
    // The zero-delay timer fires only once exec's own event loop runs. The guard skips closing if
    // the window is already gone.
    QTimer::singleShot(0, [&window] {
        if (window) window->close();
    });
    // exec blocks until its loop ends, so this returns only if an outside close ends the modal
    // loop.
    window->exec();
    QTRY_VERIFY(window.isNull());
}

// QTEST_MAIN creates the application object that widgets need, then runs every test slot in order.
QTEST_MAIN(StatusWindowTest)
#include "test_status_window.moc"
