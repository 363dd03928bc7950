// Numbers from layout and page descriptions on their way to Qt: out of range they are
// moved to the nearest bound with a warning, and a splitter state from a file reaches
// QSplitter only with its sizes and handle width bounded.

#include "support/TestSupport.h"

#include "core/LayoutBounds.h"

#include <QDataStream>
#include <QMargins>
#include <QRegularExpression>
#include <QSplitter>

#include <climits>

namespace {

// A splitter state as QSplitter writes it (version 1), with any numbers.
QByteArray splitterState(const QList<int> &sizes, qint32 handle, qint32 orientation = Qt::Horizontal)
{
    // QDataStream writes these fields untagged and big-endian, so their order and widths are the
    // format: marker in bytes 0 to 3, version in 4 to 7, then the list as a count and four bytes a
    // size. The refusal rows below cut and patch the state at these offsets.
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << qint32(0xff) << qint32(1) << sizes << true << handle << false << orientation << false;
    return state;
}

} // namespace

// QTest::addColumn and QFETCH carry their values through the meta-type system, so QMargins has to
// be declared to it. The macro specializes a Qt template and must therefore stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(QMargins)

class TestLayoutBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    // QtTest runs this after every data row, not once per test function, so a warning is accounted
    // for in the row that caused it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void bounded_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("inside") << 300 << 300 << false;
        // Both bounds belong to the range: a value equal to one passes without a warning.
        QTest::newRow("lower bound") << 0 << 0 << false;
        QTest::newRow("upper bound") << LayoutBounds::MaxSize << LayoutBounds::MaxSize << false;
        QTest::newRow("above") << INT_MAX << LayoutBounds::MaxSize << true;
        QTest::newRow("below") << INT_MIN << 0 << true;
    }

    void bounded()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        QFETCH(bool, warned);
        // The expectation has to be registered before the call, because the warning is emitted
        // while size() runs. The "w" passed below is the name that appears in its text.
        if (warned)
            TestSupport::WarningGuard::expect(QStringLiteral("layout: w = %1 out of range [0, %2], %3 used")
                                                  .arg(value)
                                                  .arg(LayoutBounds::MaxSize)
                                                  .arg(expected));
        QCOMPARE(LayoutBounds::size(value, "w"), expected);
    }

    // Every side of a margin on its own in [0, MaxSpacing]: a side at a size a widget may
    // have is still far beyond any margin.
    void marginsEachSideBounded_data()
    {
        QTest::addColumn<QMargins>("value");
        QTest::addColumn<QMargins>("expected");
        QTest::addColumn<int>("warnings");
        const int most = LayoutBounds::MaxSpacing;
        QTest::newRow("inside") << QMargins(1, 2, 3, 4) << QMargins(1, 2, 3, 4) << 0;
        QTest::newRow("at the bounds") << QMargins(0, most, 0, most) << QMargins(0, most, 0, most) << 0;
        QTest::newRow("left too wide") << QMargins(most + 1, 0, 0, 0) << QMargins(most, 0, 0, 0) << 1;
        QTest::newRow("top too wide") << QMargins(0, LayoutBounds::MaxSize, 0, 0) << QMargins(0, most, 0, 0) << 1;
        QTest::newRow("right too wide") << QMargins(0, 0, LayoutBounds::MaxSize, 0) << QMargins(0, 0, most, 0) << 1;
        QTest::newRow("bottom too wide") << QMargins(0, 0, 0, LayoutBounds::MaxSize) << QMargins(0, 0, 0, most) << 1;
        // Each side warns for itself, so four negative sides give four warnings. INT_MIN shows
        // that the lower bound holds at the end of the int range too.
        QTest::newRow("negative sides") << QMargins(-1, -5, INT_MIN, -1) << QMargins(0, 0, 0, 0) << 4;
    }

    void marginsEachSideBounded()
    {
        QFETCH(QMargins, value);
        QFETCH(QMargins, expected);
        QFETCH(int, warnings);
        // One pattern stands for the warnings of all sides, with the number to come; a row without
        // warnings registers nothing.
        if (warnings)
            TestSupport::WarningGuard::expect(QRegularExpression(QStringLiteral("^layout: margin = ")), warnings);
        QCOMPARE(LayoutBounds::margins(value, "margin"), expected);
    }

    void splitterStateOfQtPassesUnchanged()
    {
        QSplitter splitter;
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        splitter.setHandleWidth(3);
        splitter.setOrientation(Qt::Vertical);
        splitter.setSizes({120, 80});
        // The reference comes from QSplitter itself, so this also checks that the bounded copy is
        // written in Qt's own format, byte for byte, and not only in that of the helper above.
        const QByteArray state = splitter.saveState();
        QCOMPARE(LayoutBounds::splitterState(state), state);
    }

    void splitterStateNumbersBounded()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("layout: splitter_state size = 2147483647"));
        TestSupport::WarningGuard::expect(QStringLiteral("layout: splitter_state size = -4"));
        TestSupport::WarningGuard::expect(QStringLiteral("layout: splitter_state handle = 2147483647"));
        // Of the three sizes two are out of range and 10 is kept. The orientation 77 is no
        // Qt::Orientation: it becomes Qt::Horizontal, the helper's default in the expected state,
        // and no warning is expected for it.
        const QByteArray bounded = LayoutBounds::splitterState(splitterState({INT_MAX, -4, 10}, INT_MAX, 77));
        QCOMPARE(bounded, splitterState({LayoutBounds::MaxSize, 0, 10}, LayoutBounds::MaxSpacing));

        // What QSplitter makes of it.
        QSplitter splitter;
        // Two widgets meet a state with three sizes: QSplitter ignores the sizes it has no widget
        // for, so restoreState() still accepts it.
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        QVERIFY(splitter.restoreState(bounded));
        QCOMPARE(splitter.handleWidth(), LayoutBounds::MaxSpacing);
        QCOMPARE(splitter.orientation(), Qt::Horizontal);
    }

    void splitterStateRefusals_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a state") << QByteArray("%%%");
        QByteArray marker;
        QDataStream(&marker, QIODevice::WriteOnly) << qint32(0xfe) << qint32(1);
        // mid(8) drops the good marker and version, so this row differs from a valid state in its
        // marker alone.
        QTest::newRow("another marker") << marker + splitterState({1}, 2).mid(8);
        QByteArray newer = splitterState({1}, 2);
        // Byte 7 is the low byte of the big-endian version, which turns 1 into 2 and leaves the
        // rest valid.
        newer[7] = 2;
        QTest::newRow("newer version") << newer;
        // Marker, version, count and two sizes take 4 + 4 + 4 + 8 = 20 bytes, so the list is
        // complete and the fields after it are missing.
        QTest::newRow("cut short") << splitterState({1, 2}, 2).left(20);
        // Qt would reserve room for four billion sizes before reading any.
        QByteArray claims;
        // The count is followed by a single number, so the state is only 16 bytes long whatever it
        // claims.
        QDataStream(&claims, QIODevice::WriteOnly) << qint32(0xff) << qint32(1) << quint32(0xffffffff) << qint32(5);
        QTest::newRow("claims four billion sizes") << claims;
    }

    void splitterStateRefusals()
    {
        QFETCH(QByteArray, state);
        // A refusal is an empty array and comes without a warning, as none is expected here.
        QVERIFY(LayoutBounds::splitterState(state).isEmpty());
    }

    // A name reaches a widget whole up to the bound and as its first characters and "…"
    // beyond it, never with half of a character outside the BMP.
    void shownName_data()
    {
        const int most = LayoutBounds::MaxNameLength;
        const QString ellipsis(QChar(0x2026));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x88"); // two UTF-16 units
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short") << QStringLiteral("工作") << QStringLiteral("工作");
        QTest::newRow("at the bound") << QString(most, QChar(0x9875)) << QString(most, QChar(0x9875));
        // The ellipsis counts towards the bound: most - 1 characters and "…" make exactly most.
        QTest::newRow("one past") << QString(most + 1, QLatin1Char('a'))
                                  << QString(most - 1, QLatin1Char('a')) + ellipsis;
        QTest::newRow("1 MB") << QString(1024 * 1024, QChar(0x9875)) << QString(most - 1, QChar(0x9875)) + ellipsis;
        // The cut would fall between the two halves of the last character kept.
        const QString pairAtCut = QString(most - 2, QLatin1Char('a')) + emoji + QStringLiteral("bc");
        // Keeping most - 1 units would end on the first half of the emoji, so that half goes too
        // and the result is one unit shorter than the bound.
        QTest::newRow("pair at the cut") << pairAtCut << QString(most - 2, QLatin1Char('a')) + ellipsis;
        const QString pairBefore = QString(most - 3, QLatin1Char('a')) + emoji + QStringLiteral("bcd");
        // Here the emoji takes the units most - 3 and most - 2, so the ordinary cut at most - 1
        // falls just behind it and keeps it whole.
        QTest::newRow("pair before the cut") << pairBefore << pairBefore.left(most - 1) + ellipsis;
        QTest::newRow("pairs at the bound") << QString(emoji).repeated(most / 2) << QString(emoji).repeated(most / 2);
        // A page's and its copies' numbers stay visible past the cut.
        QTest::newRow("a copy's number") << QString(most, QChar(0x9875)) + QStringLiteral("(1)")
                                         << QString(most - 4, QChar(0x9875)) + ellipsis + QStringLiteral("(1)");
        // Ten digits are the longest number kept: with its brackets it takes 12 characters, so
        // most - 13 remain before the ellipsis. One digit more, in the next row, and the ending is
        // cut like any text.
        QTest::newRow("ten digits") << QString(most, QLatin1Char('a')) + QStringLiteral("(1234567890)")
                                    << QString(most - 13, QLatin1Char('a')) + ellipsis + QStringLiteral("(1234567890)");
        QTest::newRow("eleven digits are text") << QString(most, QLatin1Char('a')) + QStringLiteral("(12345678901)")
                                                << QString(most - 1, QLatin1Char('a')) + ellipsis;
        QTest::newRow("no number in the brackets") << QString(most, QLatin1Char('a')) + QStringLiteral("(x1)")
                                                   << QString(most - 1, QLatin1Char('a')) + ellipsis;
        QTest::newRow("empty brackets") << QString(most, QLatin1Char('a')) + QStringLiteral("()")
                                        << QString(most - 1, QLatin1Char('a')) + ellipsis;
        // QChar::isDigit() is true for U+FF11, so the check for a number has to accept ASCII
        // digits only.
        QTest::newRow("full-width digits are text") << QString(most, QLatin1Char('a')) + QStringLiteral("(\uFF11)")
                                                    << QString(most - 1, QLatin1Char('a')) + ellipsis;
        // With "…" and "(2)" set aside, most - 4 units remain for the text, and the last of them
        // would be half of the emoji. It is dropped, which leaves most - 5.
        const QString pairBeforeNumber = QString(most - 5, QLatin1Char('a')) + emoji + QStringLiteral("bcdef(2)");
        QTest::newRow("pair at the cut before a number")
            << pairBeforeNumber << QString(most - 5, QLatin1Char('a')) + ellipsis + QStringLiteral("(2)");
    }

    void shownName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(LayoutBounds::shownName(name), shown);
        QVERIFY(LayoutBounds::shownName(name).size() <= LayoutBounds::MaxNameLength);
        // Without a context name shownName() cuts silently. This has to be checked before the
        // expectation below is registered, or that one would still be open here.
        HOST_VERIFY_NO_WARNINGS();
        // Named, the cut is logged with the whole length; a name that fits never is.
        if (shown != name)
            TestSupport::WarningGuard::expect(
                QStringLiteral("page title shown cut to %1 characters: \"%2\" (%3 characters)")
                    .arg(LayoutBounds::MaxNameLength)
                    .arg(shown)
                    .arg(name.size()));
        QCOMPARE(LayoutBounds::shownName(name, "page title"), shown);
    }

    // One warning for all the long names of a file, naming it, the first and their number.
    void reportLongNames_data()
    {
        const int most = LayoutBounds::MaxNameLength;
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QStringList() << 0;
        // A name of exactly most characters is shown whole and so is not counted.
        QTest::newRow("at the bound") << QStringList{QString(most, QLatin1Char('a')), QStringLiteral("b")} << 0;
        QTest::newRow("one past") << QStringList{QStringLiteral("b"), QString(most + 1, QLatin1Char('a'))} << 1;
        // The short name between the long ones is skipped: the count is 3, and the first reported
        // is the one of most + 1 characters.
        QTest::newRow("three past") << QStringList{QString(most + 1, QLatin1Char('a')),
                                                   QString(most + 2, QLatin1Char('c')), QStringLiteral("b"),
                                                   QString(1024 * 1024, QLatin1Char('d'))}
                                    << 3;
    }

    void reportLongNames()
    {
        QFETCH(QStringList, names);
        QFETCH(int, count);
        if (count > 0) {
            // The first long name need not be the first of the list: in the row "one past" it is
            // the second.
            QString first;
            for (const QString &name : qAsConst(names)) {
                if (name.size() > LayoutBounds::MaxNameLength) {
                    first = name;
                    break;
                }
            }
            // The text quotes the name as cut but gives its whole length. The cut is made here
            // without a context name, so that building the expectation logs nothing itself.
            TestSupport::WarningGuard::expect(
                QStringLiteral(
                    "/u/scheme.json: %1 scheme names longer than %2 characters, shown cut; the first: \"%3\" (%4 characters)")
                    .arg(count)
                    .arg(LayoutBounds::MaxNameLength)
                    .arg(LayoutBounds::shownName(first))
                    .arg(first.size()));
        }
        // The return value is the number of long names, 0 when all fit; the path serves only to
        // name the file in the warning.
        QCOMPARE(LayoutBounds::reportLongNames(names, "scheme names", QStringLiteral("/u/scheme.json")), count);
        HOST_VERIFY_NO_WARNINGS();
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here,
// after the class.
HOST_TEST_MAIN(TestLayoutBounds)
#include "tst_layoutbounds.moc"
