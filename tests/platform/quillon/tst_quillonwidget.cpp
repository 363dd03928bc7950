// The framework panel keeps what it is given, refuses empty panel types, draws every kind
// from the simulated market and is repainted by its tick while it is shown.

#include "support/TestSupport.h"

#include "SimulatedQuotes.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonWidget.h>
#include <Skin.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using Quillon::CQuillonWidget;
using Quillon::PanelAttibute;

namespace {

// Notes the paints of the panels it filters, by name, while it records: at each it posts a
// note of the next turn of the event loop.
class PaintTurns : public QObject
{
public:
    QStringList notes;
    // When each paint noted came, in milliseconds of clock.
    QList<qint64> paintedAt;
    QElapsedTimer clock;
    bool recording = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (recording && event->type() == QEvent::Paint) {
            notes << watched->objectName();
            paintedAt << clock.elapsed();
            QMetaObject::invokeMethod(
                this, [this] { notes << QStringLiteral("turn"); }, Qt::QueuedConnection);
        }
        return false;
    }
};

PanelAttibute attr(int id)
{
    return static_cast<PanelAttibute>(id);
}

QJsonObject stock(int market, const char *code)
{
    return QJsonObject{{"setcode", market}, {"code", QString::fromLatin1(code)}};
}

CQuillonWidget::Attributes sampleAttributes()
{
    CQuillonWidget::Attributes attrs;
    attrs.insert(attr(3005), true);
    attrs.insert(attr(4008), 6);
    attrs.insert(attr(4004), 3);
    attrs.insert(attr(5001), QStringLiteral("文本"));
    attrs.insert(attr(6001), stock(1, "600000"));
    attrs.insert(attr(6003), QJsonArray{stock(1, "600000"), stock(0, "000001")});
    attrs.insert(attr(6022), QJsonArray{QJsonObject{{"type", 1}, {"points", QJsonArray{1, 2}}}});
    // Values the panel does not understand travel unchanged too.
    attrs.insert(attr(4039), QJsonValue());
    return attrs;
}

} // namespace

class TestQuillonWidget : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        qputenv("KORVEX_SYSTEM_CONFIG_DIR",
                QFile::encodeName(TestSupport::sourceDir() + "/sample/program/quillon/system"));
        qputenv("KORVEX_USER_CONFIG_DIR", QFile::encodeName(m_userDir.path()));
    }

    void attributesRoundTrip()
    {
        CQuillonWidget panel(nullptr, nullptr);
        const CQuillonWidget::Attributes attrs = sampleAttributes();
        QVERIFY(panel.createPanel(1, 2, attrs));
        QCOMPARE(panel.panelType(), 1);
        QCOMPARE(panel.panelStyle(), 2);
        QCOMPARE(panel.panelAttributes(), attrs);
        for (auto it = attrs.cbegin(); it != attrs.cend(); ++it)
            QCOMPARE(panel.panelAttribute(it.key()), it.value());
        QVERIFY(panel.panelAttribute(attr(4001)).isUndefined());

        // Single sets add or replace one value; an empty set changes nothing.
        panel.setPanelAttribute(attr(4024), 0);
        panel.setPanelAttribute(attr(4008), 1);
        panel.setPanelAttributes({});
        CQuillonWidget::Attributes expected = attrs;
        expected.insert(attr(4024), 0);
        expected.insert(attr(4008), 1);
        QCOMPARE(panel.panelAttributes(), expected);

        // A set merges into what is there.
        CQuillonWidget::Attributes more;
        more.insert(attr(6001), stock(0, "000858"));
        more.insert(attr(3009), true);
        panel.setPanelAttributes(more);
        expected.insert(attr(6001), stock(0, "000858"));
        expected.insert(attr(3009), true);
        QCOMPARE(panel.panelAttributes(), expected);

        // Re-creating replaces type, style and the whole set (the view switches panel kinds this way).
        CQuillonWidget::Attributes chart;
        chart.insert(attr(4004), 0);
        chart.insert(attr(6001), stock(1, "600519"));
        QVERIFY(panel.createPanel(8, 2, &chart));
        QCOMPARE(panel.panelType(), 8);
        QCOMPARE(panel.panelAttributes(), chart);
        QVERIFY(panel.createPanel(7, 10, nullptr));
        QCOMPARE(panel.panelStyle(), 10);
        QVERIFY(panel.panelAttributes().isEmpty());
    }

    void createPanelRefusesEmptyTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
    }

    void createPanelRefusesEmptyTypes()
    {
        QFETCH(int, type);
        CQuillonWidget fresh;
        QSignalSpy support(&fresh, &CQuillonWidget::Support);
        QVERIFY(!fresh.createPanel(type, 2, sampleAttributes()));
        QCOMPARE(fresh.panelType(), 0);
        QVERIFY(fresh.panelAttributes().isEmpty());
        QCOMPARE(support.count(), 0);

        // A refused re-create leaves the existing panel as it was.
        CQuillonWidget panel;
        QVERIFY(panel.createPanel(3, 2, sampleAttributes()));
        QVERIFY(!panel.createPanel(type, 10, {}));
        QCOMPARE(panel.panelType(), 3);
        QCOMPARE(panel.panelStyle(), 2);
        QCOMPARE(panel.panelAttributes(), sampleAttributes());
    }

    void groupsAreKept()
    {
        CQuillonWidget panel;
        panel.setScreenGroup("{frame}");
        panel.setMessageGroup("msg");
        panel.setInnerGroup("view_type_chart");
        panel.setOuterGroup("A");
        QCOMPARE(panel.screenGroup(), QByteArray("{frame}"));
        QCOMPARE(panel.messageGroup(), QByteArray("msg"));
        QCOMPARE(panel.innerGroup(), QByteArray("view_type_chart"));
        QCOMPARE(panel.outerGroup(), QByteArray("A"));
        panel.setOuterGroup(QByteArray());
        QVERIFY(panel.outerGroup().isEmpty());
    }

    void preEventTakesOnlyKeysThePanelUses()
    {
        CQuillonWidget list;
        QVERIFY(list.createPanel(1, 2, {}));
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(list.preEvent(&down));
        // Letters and digits open the keyboard wizard; the panel leaves them alone.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QVERIFY(!list.preEvent(&letter));
        QKeyEvent digit(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QVERIFY(!list.preEvent(&digit));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(!list.preEvent(&release));
        QEvent other(QEvent::LanguageChange);
        QVERIFY(!list.preEvent(&other));
        QVERIFY(!list.preEvent(nullptr));

        CQuillonWidget placeholder;
        QVERIFY(placeholder.createPanel(24, 0, {}));
        QVERIFY(!placeholder.preEvent(&down));
        CQuillonWidget empty;
        QVERIFY(!empty.preEvent(&down));
    }

    // A host offers the focused panel its keys and may let a press it used go on to the panel:
    // that press moves the list once. A press the host kept for itself (its key released since)
    // holds back no later press, even one at the same address.
    void offeredKeyActsOnce()
    {
        QJsonArray stocks;
        for (const char *code : {"600000", "600036", "600519", "600887", "601318", "601398"})
            stocks.append(stock(1, code));
        CQuillonWidget list;
        CQuillonWidget::Attributes attrs;
        attrs.insert(Quillon::PanelAttrStockList, stocks);
        attrs.insert(Quillon::PanelAttrStock, stocks.at(0));
        QVERIFY(list.createPanel(1, 2, attrs));
        // Opening the selected row tells which row it is.
        auto openedCode = [&list] {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&list, &enter);
            return QString::fromLatin1(Quillon::CurrentVisitStock().code);
        };

        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(list.preEvent(&down));
        QApplication::sendEvent(&list, &down);
        QVERIFY(down.isAccepted());
        QCOMPARE(openedCode(), QStringLiteral("600036"));

        QKeyEvent alone(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&list, &alone);
        QCOMPARE(openedCode(), QStringLiteral("600519"));

        QVERIFY(list.preEvent(&down));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&list, &release);
        QApplication::sendEvent(&list, &down);
        QCOMPARE(openedCode(), QStringLiteral("601318"));
    }

    void everyKindDrawsSomething_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {1, 3, 5, 6, 7, 8, 10, 24, 42})
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    void everyKindDrawsSomething()
    {
        QFETCH(int, type);
        CQuillonWidget::Attributes attrs;
        attrs.insert(attr(6001), stock(1, "600000"));
        CQuillonWidget panel;
        panel.resize(520, 360);
        QVERIFY(panel.createPanel(type, 2, attrs));
        const QImage image = panel.grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        }
        // Text, grid and figures in several colours, not an empty box.
        QVERIFY2(colours.size() > 12, qPrintable(QString::number(colours.size())));
    }

    void simulatedPricesAreDeterministic()
    {
        CQuillonWidget::Attributes attrs;
        attrs.insert(attr(6001), stock(0, "000858"));
        CQuillonWidget first, second;
        first.resize(400, 300);
        second.resize(400, 300);
        QVERIFY(first.createPanel(7, 2, attrs));
        QVERIFY(second.createPanel(7, 2, attrs));
        QCOMPARE(first.grab().toImage(), second.grab().toImage());

        CQuillonWidget other;
        other.resize(400, 300);
        CQuillonWidget::Attributes otherAttrs;
        otherAttrs.insert(attr(6001), stock(1, "600519"));
        QVERIFY(other.createPanel(7, 2, otherAttrs));
        QVERIFY(first.grab().toImage() != other.grab().toImage());
    }

    // A tick repaints every panel shown with live prices once, one per turn of the event
    // loop, so that what waits meanwhile (input, other paints) is handled between them, and
    // the turns spread over 1.2 s of the tick's 1.5 s; the panels not shown (those of views not
    // in front) are no followers of the tick at all.
    void tickRepaintsWhatIsShownOnePerTurn()
    {
        Quillon::CSimulatedQuotes &quotes = Quillon::CSimulatedQuotes::instance();
        const int before = quotes.followers();
        CQuillonWidget::Attributes attrs;
        attrs.insert(attr(6001), stock(1, "600000"));
        QWidget window;
        window.resize(960, 300);
        auto *row = new QHBoxLayout(&window);
        PaintTurns turns;
        turns.clock.start();
        for (int i = 0; i < 3; ++i) {
            auto *panel = new CQuillonWidget(&window, &window);
            panel->setObjectName(QStringLiteral("shown%1").arg(i));
            QVERIFY(panel->createPanel(7, 2, attrs));
            panel->installEventFilter(&turns);
            row->addWidget(panel);
        }
        // Shown but outside what the window shows: followers that take no turn, nor a share
        // of the spread.
        for (int i = 0; i < 3; ++i) {
            auto *away = new CQuillonWidget(&window, &window);
            QVERIFY(away->createPanel(7, 2, attrs));
            away->setGeometry(2000 + i * 500, 0, 400, 300);
            away->installEventFilter(&turns);
        }
        QWidget notInFront;
        notInFront.resize(960, 300);
        for (int i = 0; i < 50; ++i)
            QVERIFY((new CQuillonWidget(&notInFront, &notInFront))->createPanel(7, 2, attrs));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(quotes.followers(), before + 6);

        // The paints of the next tick's round; the tick is told once its repaints are due.
        int ticks = 0;
        const QMetaObject::Connection tick =
            connect(&quotes, &Quillon::CSimulatedQuotes::ticked, this, [&] { turns.recording = ++ticks == 1; });
        // Gone with the function, also one that fails: the handler holds its locals.
        const auto untick = qScopeGuard([tick] { QObject::disconnect(tick); });
        const QStringList expected{"shown0", "turn", "shown1", "turn", "shown2", "turn"};
        QTRY_COMPARE_WITH_TIMEOUT(turns.notes.mid(0, expected.size()), expected, 10000);
        disconnect(tick);
        turns.recording = false;
        // Three panels share 1.2 s: 400 ms apart, less what a timer may come early. A load
        // only delays a timer, never brings it forward.
        const int minimumGapMs = 350;
        for (int i = 1; i < 3; ++i)
            QVERIFY2(turns.paintedAt.at(i) - turns.paintedAt.at(i - 1) >= minimumGapMs,
                     qPrintable(QStringLiteral("paint %1 came %2 ms after the one before")
                                    .arg(i)
                                    .arg(turns.paintedAt.at(i) - turns.paintedAt.at(i - 1))));

        window.hide();
        QCOMPARE(quotes.followers(), before);
    }

    // A panel of which only a part is in sight, the rest covered by a sibling or scrolled out
    // of its window, shows live prices too: a tick repaints it.
    void panelsPartlyInSightTakeTheTick()
    {
        Quillon::CSimulatedQuotes &quotes = Quillon::CSimulatedQuotes::instance();
        CQuillonWidget::Attributes attrs;
        attrs.insert(attr(6001), stock(1, "600000"));
        QWidget window;
        window.resize(960, 300);
        PaintTurns turns;
        turns.clock.start();
        auto *covered = new CQuillonWidget(&window, &window);
        covered->setObjectName(QStringLiteral("covered"));
        covered->setGeometry(0, 0, 400, 300);
        auto *cover = new QWidget(&window);
        cover->setGeometry(200, 0, 200, 300);
        cover->setAutoFillBackground(true);
        auto *cut = new CQuillonWidget(&window, &window);
        cut->setObjectName(QStringLiteral("cut"));
        cut->setGeometry(760, 0, 400, 300);
        for (CQuillonWidget *panel : {covered, cut}) {
            QVERIFY(panel->createPanel(7, 2, attrs));
            panel->installEventFilter(&turns);
        }
        cover->raise();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!covered->visibleRegion().isEmpty() && covered->visibleRegion() != QRegion(covered->rect()));
        QVERIFY(!cut->visibleRegion().isEmpty() && cut->visibleRegion() != QRegion(cut->rect()));

        int ticks = 0;
        const QMetaObject::Connection tick =
            connect(&quotes, &Quillon::CSimulatedQuotes::ticked, this, [&] { turns.recording = ++ticks == 1; });
        // Gone with the function, also one that fails: the handler holds its locals.
        const auto untick = qScopeGuard([tick] { QObject::disconnect(tick); });
        const auto bothPainted = [&turns] {
            return turns.notes.contains(QStringLiteral("covered")) && turns.notes.contains(QStringLiteral("cut"));
        };
        const auto painted = [&turns] {
            const QStringList panels = turns.notes.filter(QRegularExpression(QStringLiteral("^(covered|cut)$")));
            return QStringLiteral("painted after a tick: ")
                   + (panels.isEmpty() ? QStringLiteral("none") : panels.join(' '));
        };
        HOST_TRY_VERIFY2_WITH_TIMEOUT(bothPainted(), qPrintable(painted()), 10000);
        disconnect(tick);
        turns.recording = false;
    }

    // A tick that comes while panels are still due from the one before (the GUI thread was held
    // past it) repaints each of them once in its round, not once for each tick.
    void aPanelStillDueIsRepaintedOncePerRound()
    {
        Quillon::CSimulatedQuotes &quotes = Quillon::CSimulatedQuotes::instance();
        CQuillonWidget::Attributes attrs;
        attrs.insert(attr(6001), stock(1, "600000"));
        QWidget window;
        window.resize(960, 300);
        auto *row = new QHBoxLayout(&window);
        // The paints of each panel, and the ticks, in the order they came.
        QStringList notes;
        PaintTurns paints;
        for (const char *name : {"A", "B", "C"}) {
            auto *panel = new CQuillonWidget(&window, &window);
            panel->setObjectName(QLatin1String(name));
            QVERIFY(panel->createPanel(7, 2, attrs));
            panel->installEventFilter(&paints);
            row->addWidget(panel);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int ticks = 0;
        const QMetaObject::Connection tick = connect(&quotes, &Quillon::CSimulatedQuotes::ticked, this, [&] {
            paints.recording = true;
            paints.notes << QStringLiteral("tick");
            // The first tick's round has begun: held past the next tick's time, the GUI
            // thread finds the next tick due with two panels of this round still to repaint.
            if (++ticks == 1)
                QThread::msleep(1700);
        });
        // Gone with the function, also one that fails: the handler holds its locals.
        const auto untick = qScopeGuard([tick] { QObject::disconnect(tick); });
        HOST_TRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 15000);
        disconnect(tick);
        paints.recording = false;
        for (const QString &note : qAsConst(paints.notes)) {
            if (note != QLatin1String("turn"))
                notes << note;
        }
        // The round of the second tick: what came between it and the third.
        const int second = int(notes.indexOf(QStringLiteral("tick"), notes.indexOf(QStringLiteral("tick")) + 1));
        const int third = int(notes.indexOf(QStringLiteral("tick"), second + 1));
        QVERIFY2(second > 0 && third > second, qPrintable(notes.join(QLatin1Char(' '))));
        const QStringList round = notes.mid(second + 1, third - second - 1);
        for (const char *name : {"B", "C"})
            QVERIFY2(round.count(QLatin1String(name)) == 1,
                     qPrintable(QStringLiteral("%1, due at the second tick, painted %2 times in its round: %3")
                                    .arg(QLatin1String(name))
                                    .arg(round.count(QLatin1String(name)))
                                    .arg(notes.join(QLatin1Char(' ')))));
    }

    // The compact style shows visibly more rows of a quote list in the same space.
    void compactStyleShowsMoreRows()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        QVERIFY(skin.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        // Row bands: colour changes down the left edge, beside the row numbers.
        auto bands = [](const QString &style) {
            QuillonSkin::CSkin::Instance().ChangeStyle(style);
            CQuillonWidget panel;
            panel.resize(400, 250);
            panel.createPanel(1, 2, CQuillonWidget::Attributes());
            const QImage image = panel.grab().toImage();
            int changes = 0;
            for (int y = 1; y < image.height(); ++y)
                changes += image.pixel(3, y) != image.pixel(3, y - 1);
            return changes;
        };
        const QStringList styles = skin.SupportSkinStyles();
        const int standard = bands(styles.at(0));
        const int compact = bands(styles.at(1));
        skin.Cleanup();
        QVERIFY2(standard >= 6, qPrintable(QString::number(standard)));
        QVERIFY2(compact * 4 >= standard * 5, qPrintable(QStringLiteral("%1 / %2").arg(compact).arg(standard)));
    }
};

HOST_TEST_MAIN(TestQuillonWidget)
#include "tst_quillonwidget.moc"
