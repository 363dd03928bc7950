// The clock window: its labels, the alarm with its timer and sound, placement and
// the colour of the painted time.

#include "ToolBoxTestSupport.h"

#include "../widgets/PaintRecorder.h"
#include "core/HostResources.h"
#include "ToolBox/ClockWidget.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <Quillon/QuillonFunctions.h>
#include <Skin.h>

#include <QScreen>

// Exercises the clock window through its public accessors, with the real skin loaded and the
// framework's settings pointed at a temporary user folder. That shared setup happens once, while
// each test builds its own clock, so alarm state and position do not carry over. Things that
// change with time are awaited in a running event loop, and the colour of the time is read from
// recorded paint operations rather than from pixels.
class TestClockWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    // Colour of the painted time text.
    static QColor timeColour(CClockWidget &clock)
    {
        const QString time = clock.shownTime().toString(QStringLiteral("hh:mm:ss"));
        for (const PaintOp &op : PaintRecorder::record(&clock)) {
            if (op.kind == PaintOp::Text && op.text == time)
                return op.color;
        }
        // An invalid colour differs from every valid one, so a time that was not painted fails the
        // comparison instead of passing by chance.
        return QColor();
    }

private slots:
    void initTestCase()
    {
        // Installed before the rest of the setup, so that the steps below already run under it.
        TestSupport::WarningGuard::install();
        // Test machines run no sound server; the sound effects say so once per effect.
        TestSupport::WarningGuard::allow(QRegularExpression(QStringLiteral("^PulseAudioService: ")));
        initHostResources();
        QVERIFY(m_userDir.isValid());
        ToolBoxTest::useFolders(m_userDir);
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
    }

    // Qt Test runs this after each test function and each data row, which ties a warning to the
    // case that caused it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        // The temporary folder goes away with the test object, so the static settings must not
        // keep pointing at it.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
    }

    void window()
    {
        CClockWidget clock;
        QCOMPARE(clock.windowTitle(), QStringLiteral("小时钟"));
        const Qt::WindowFlags flags = clock.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        // Equal minimum and maximum sizes fix the window at 251 by 171; the position checks in
        // popUp and followsTheMainWindow rely on that width.
        QCOMPARE(clock.minimumSize(), QSize(251, 171));
        QCOMPARE(clock.maximumSize(), QSize(251, 171));
        QVERIFY(clock.form()->caption->logoButton());
        QCOMPARE(clock.form()->caption->logoButton()->currentFrame().image, QStringLiteral("Clock"));
        QCOMPARE(clock.form()->caption->moveMode(), 3);

        const int date = Quillon::GetHQServerDate();
        QCOMPARE(clock.form()->label_TimeZone->text(), QStringLiteral("北京(CN)"));
        // Expected texts come from the widget's own helpers, since the date varies; dateTexts
        // checks those helpers against fixed values.
        QCOMPARE(clock.form()->label_Date->text(), CClockWidget::dateText(date));
        QCOMPARE(clock.form()->label_Week->text(), CClockWidget::weekText(date));
        QVERIFY(clock.shownTime().isValid());
        QVERIFY(!clock.alarm());
    }

    void dateTexts_data()
    {
        QTest::addColumn<int>("date");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("weekText");
        // Dates are integers of the form yyyymmdd. Plain literals fit the QString columns because
        // Qt Test converts them.
        QTest::newRow("Monday") << 20250915 << "2025-09-15" << QStringLiteral("星期一");
        QTest::newRow("Wednesday") << 20250917 << "2025-09-17" << QStringLiteral("星期三");
        QTest::newRow("Sunday") << 20250921 << "2025-09-21" << QStringLiteral("星期日");
        QTest::newRow("leap day") << 20240229 << "2024-02-29" << QStringLiteral("星期四");
        // February has no 30th day, so the date text is empty and the weekday is "--", the same
        // result as for 0.
        QTest::newRow("impossible day") << 20250230 << ""
                                        << "--";
        QTest::newRow("no date") << 0 << ""
                                 << "--";
    }

    void dateTexts()
    {
        QFETCH(int, date);
        QFETCH(QString, dateText);
        QFETCH(QString, weekText);
        QCOMPARE(CClockWidget::dateText(date), dateText);
        QCOMPARE(CClockWidget::weekText(date), weekText);
    }

    void timeFollowsTheServer()
    {
        CClockWidget clock;
        const QDateTime first = clock.shownTime();
        // Waits with the event loop running, which lets the clock update itself. It is never shown
        // here, so the time has to advance in a hidden window too.
        QTRY_VERIFY(clock.shownTime() != first);
    }

    void alarm()
    {
        CClockWidget clock;
        QVERIFY(!clock.alarmTimer()->isActive());
        clock.setAlarm(false); // no change, nothing starts
        QVERIFY(!clock.alarmTimer()->isActive());

        const QColor white = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("WHITE"));
        const QColor up = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("UP"));
        // If both colours were equal, the checks below could not tell a ringing clock from a quiet
        // one.
        QVERIFY(white != up);
        QCOMPARE(timeColour(clock), white);

        clock.setAlarm(true);
        QVERIFY(clock.alarm());
        QVERIFY(clock.alarmTimer()->isActive());
        QVERIFY(clock.alarmTimer()->isSingleShot());
        // In milliseconds, so the alarm lasts ten seconds unless the timer is restarted.
        QCOMPARE(clock.alarmTimer()->interval(), 10000);
        QCOMPARE(timeColour(clock), up);

        // When the timer runs out the alarm ends.
        clock.alarmTimer()->start(0);
        // Starting with 0 replaced the ten-second interval, so the timeout arrives as soon as this
        // wait runs the event loop.
        QTRY_VERIFY(!clock.alarm());
        QCOMPARE(timeColour(clock), white);
    }

    void sound()
    {
        CClockWidget clock;
        QCOMPARE(clock.sound().source(), QUrl(QStringLiteral("qrc:///ClockWarning.wav")));
        QCOMPARE(clock.sound().volume(), 1.0);
        // Infinite repeats the sound until it is stopped, so the length of the file does not limit
        // the ringing.
        QCOMPARE(clock.sound().loopCount(), int(QSoundEffect::Infinite));
        // Our own sound, a PCM wave file among the program's resources.
        QFile wav(QStringLiteral(":/ClockWarning.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray head = wav.read(16);
        QVERIFY(head.startsWith("RIFF"));
        // Bytes 4 to 7 hold the file's size and are left out, because they change with the sound;
        // the format names start at byte 8.
        QCOMPARE(head.mid(8, 8), QByteArray("WAVEfmt "));
    }

    void popUp()
    {
        CClockWidget clock;
        clock.popUp();
        QVERIFY(clock.isVisible());
        const QRect available = clock.screen()->availableGeometry();
        // QRect::right() is left plus width minus 1. On an available area of 1920 by 1040 at the
        // origin, the clock lands at 1919 - 251 - 1 = 1667 and 1039 - 171 = 868.
        QCOMPARE(clock.pos(), QPoint(available.right() - 251 - 1, available.bottom() - 171));
        clock.move(20, 30);
        // A second call on a clock that is already visible must leave it where it was moved.
        clock.popUp();
        QCOMPARE(clock.pos(), QPoint(20, 30));
    }

    void followsTheMainWindow()
    {
        // Created before the clock, so it is registered when following starts and is destroyed
        // after the clock.
        ToolBoxTest::FakeMainWindow primary(QByteArrayLiteral("{primary}"));
        primary.window.setGeometry(100, 100, 800, 600);
        primary.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&primary.window));
        CClockWidget clock;
        clock.followPrimaryWindow();
        clock.show();
        primary.window.move(300, 200);
        // A platform may apply a move later, so the expected corner is computed only once the
        // window reports its new place.
        QTRY_COMPARE(primary.window.pos(), QPoint(300, 200));
        const QRect frame = primary.window.geometry();
        // With the window at 300, 200 and 800 by 600 in size, right is 1099 and bottom 799, which
        // puts the clock at 847, 605. Subtracting 194 rather than the height of 171 places it 23
        // pixels higher than the popUp rule would.
        QCOMPARE(clock.pos(), QPoint(frame.right() - 251 - 1, frame.bottom() - 194));
    }
};

HOST_TEST_MAIN(TestClockWidget)
#include "tst_clockwidget.moc"
