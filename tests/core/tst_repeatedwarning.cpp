#include "support/TestSupport.h"

#include "core/RepeatedWarning.h"

#include <QRegularExpression>

#include <memory>

namespace {

struct Logged
{
    int line;
    QString category;
    QString text;
};

QList<Logged> *s_logged = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_logged && type == QtWarningMsg)
        s_logged->append({context.line, QString::fromLatin1(context.category), message});
}

// Two places of warnings ('A' and 'B'), as two call sites of the program would be.
void warnFrom(CRepeatedWarning &warnings, char place, const QString &text)
{
    if (place == 'A')
        HOST_REPEATED_WARNING(warnings, text);
    else
        HOST_REPEATED_WARNING(warnings, text);
}

// A warning at a time (milliseconds of the owner's clock) from a place; at 'E' the owner
// ends its runs, at 'X' it goes.
struct Event
{
    qint64 at;
    char place;
};

} // namespace

Q_DECLARE_METATYPE(QList<Event>)

class TestRepeatedWarning : public QObject
{
    Q_OBJECT

    QList<Logged> m_logged;
    QtMessageHandler m_previous = nullptr;

    // What was logged, as "A:<text>" for a warning and "A+<n>" for a run's count, each by
    // the place it was logged from; a count from a place no warning came from is "?+<n>".
    QStringList written() const
    {
        static const QRegularExpression count(QStringLiteral("^test: the warning from here came (\\d+) more times"));
        QMap<int, QChar> places;
        QStringList lines;
        for (const Logged &entry : m_logged) {
            const QRegularExpressionMatch match = count.match(entry.text);
            if (match.hasMatch()) {
                lines << QStringLiteral("%1+%2").arg(places.value(entry.line, QLatin1Char('?')), match.captured(1));
            } else {
                places.insert(entry.line, entry.text.at(0));
                lines << QStringLiteral("%1:%2").arg(entry.text.at(0)).arg(entry.text.mid(1));
            }
        }
        return lines;
    }

private slots:
    void init()
    {
        m_logged.clear();
        s_logged = &m_logged;
        m_previous = qInstallMessageHandler(record);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        s_logged = nullptr;
    }

    // Each warning's text is its place and the event's number: a line shows which of a
    // run's warnings was logged.
    void runs_data()
    {
        QTest::addColumn<QList<Event>>("events");
        QTest::addColumn<QStringList>("expected");

        QList<Event> flood;
        for (int i = 0; i < 1000; ++i)
            flood.append({i, 'A'});
        flood.append({1000, 'E'});
        QTest::newRow("a flood is one line and its count") << flood << QStringList{"A:0", "A+999"};

        QList<Event> turns;
        for (int i = 0; i < 600; ++i)
            turns.append({i, i % 2 ? 'B' : 'A'});
        turns.append({600, 'E'});
        QTest::newRow("two places taking turns keep a run each")
            << turns << QStringList{"A:0", "B:1", "A+299", "B+299"};

        QTest::newRow("a single warning leaves no count") << QList<Event>{{0, 'A'}, {10, 'E'}} << QStringList{"A:0"};

        const qint64 quiet = qint64(CRepeatedWarning::QuietSeconds) * 1000;
        QTest::newRow("a quiet interval ends the run")
            << QList<Event>{{0, 'A'}, {1000, 'A'}, {1000 + quiet, 'A'}, {1000 + quiet + 5, 'E'}}
            << QStringList{"A:0", "A+1", "A:2"};
        QTest::newRow("just under the quiet interval it goes on")
            << QList<Event>{{0, 'A'}, {quiet - 1, 'A'}, {2 * quiet - 2, 'A'}, {2 * quiet, 'E'}}
            << QStringList{"A:0", "A+2"};
        QTest::newRow("a quiet run ends at another place's warning")
            << QList<Event>{{0, 'A'}, {5, 'A'}, {5 + quiet, 'B'}, {6 + quiet, 'A'}}
            << QStringList{"A:0", "A+1", "B:2", "A:3"};

        // A warning every 30 s: never quiet, and still told every LongestRunSeconds.
        QList<Event> steady;
        const qint64 longest = qint64(CRepeatedWarning::LongestRunSeconds) * 1000;
        const qint64 step = 30000;
        for (qint64 at = 0; at <= longest + 2 * step; at += step)
            steady.append({at, 'A'});
        steady.append({longest + 2 * step, 'E'});
        const int firstRun = int(longest / step);
        QTest::newRow("a run that never goes quiet is told each interval")
            << steady
            << QStringList{"A:0", QStringLiteral("A+%1").arg(firstRun - 1), QStringLiteral("A:%1").arg(firstRun),
                           "A+2"};

        QTest::newRow("the owner's end gives the counts")
            << QList<Event>{{0, 'A'}, {1, 'B'}, {2, 'A'}, {3, 'B'}, {4, 'B'}, {5, 'X'}}
            << QStringList{"A:0", "B:1", "A+1", "B+2"};
        QTest::newRow("after the end a repeat is news again")
            << QList<Event>{{0, 'A'}, {1, 'A'}, {2, 'E'}, {3, 'A'}, {4, 'E'}} << QStringList{"A:0", "A+1", "A:3"};
    }

    void runs()
    {
        QFETCH(QList<Event>, events);
        QFETCH(QStringList, expected);
        qint64 now = 0;
        auto warnings = std::make_unique<CRepeatedWarning>(QStringLiteral("test"), [&now] { return now; });
        for (int i = 0; i < events.size(); ++i) {
            now = events.at(i).at;
            switch (events.at(i).place) {
            case 'E': warnings->endRuns(); break;
            case 'X': warnings.reset(); break;
            default: warnFrom(*warnings, events.at(i).place, QStringLiteral("%1%2").arg(events.at(i).place).arg(i));
            }
        }
        QCOMPARE(written(), expected);
    }

    // The count says how long the run lasted, from its first warning to its last.
    void countSaysTheRunsLength()
    {
        qint64 now = 0;
        CRepeatedWarning warnings(QStringLiteral("test"), [&now] { return now; });
        warnFrom(warnings, 'A', QStringLiteral("A"));
        now = 34500;
        warnFrom(warnings, 'A', QStringLiteral("A"));
        QCOMPARE(warnings.pendingRepeats(), qint64(1));
        now = 50000;
        warnings.endRuns();
        QCOMPARE(warnings.pendingRepeats(), qint64(0));
        QCOMPARE(m_logged.size(), 2);
        QCOMPARE(m_logged.at(1).text, QStringLiteral("test: the warning from here came 1 more times within 35 s"));
    }

    // What one source repeats hides nothing of another's, though they warn from one place.
    void sourcesKeepTheirOwnRuns()
    {
        CRepeatedWarning first(QStringLiteral("test"));
        CRepeatedWarning second(QStringLiteral("test"));
        for (int i = 0; i < 100; ++i)
            warnFrom(first, 'A', QStringLiteral("A-first"));
        warnFrom(second, 'A', QStringLiteral("A-second"));
        QCOMPARE(written(), (QStringList{"A:-first", "A:-second"}));
    }

    // The log's last lines: every source's waiting count is told, and nothing more of it.
    void endEveryRunTellsEverySource()
    {
        CRepeatedWarning first(QStringLiteral("test"));
        CRepeatedWarning second(QStringLiteral("test"));
        for (int i = 0; i < 3; ++i) {
            warnFrom(first, 'A', QStringLiteral("A-first"));
            warnFrom(second, 'B', QStringLiteral("B-second"));
        }
        CRepeatedWarning::endEveryRun();
        QCOMPARE(written(), (QStringList{"A:-first", "B:-second", "A+2", "B+2"}));
        QCOMPARE(first.pendingRepeats() + second.pendingRepeats(), qint64(0));
    }

    // Keys beyond those a bookkeeping follows are logged every time, never hidden.
    void keysBeyondTheFollowedAreAlwaysNews()
    {
        CRepeatRuns runs;
        QVector<CRepeatRuns::Ended> ended;
        for (int key = 0; key < CRepeatRuns::MaxRuns; ++key) {
            QVERIFY(runs.occur(QByteArray::number(key), 0, ended));
            QVERIFY(!runs.occur(QByteArray::number(key), 1, ended));
        }
        QVERIFY(runs.occur("one more", 2, ended));
        QVERIFY(runs.occur("one more", 3, ended));
        QVERIFY(ended.isEmpty());
        runs.endAll(ended);
        QCOMPARE(ended.size(), CRepeatRuns::MaxRuns);
    }

    // A warning and its count go out in the category of their place.
    void categoryOfThePlace()
    {
        {
            CRepeatedWarning warnings(QStringLiteral("test"));
            for (int i = 0; i < 3; ++i)
                warnings.warn(CRepeatedWarning::Place{__FILE__, __LINE__, Q_FUNC_INFO, "js"}, QStringLiteral("A"));
        }
        QCOMPARE(m_logged.size(), 2);
        QCOMPARE(m_logged.at(0).category, QStringLiteral("js"));
        QCOMPARE(m_logged.at(1).category, QStringLiteral("js"));
    }
};

HOST_TEST_GUILESS_MAIN(TestRepeatedWarning)
#include "tst_repeatedwarning.moc"
