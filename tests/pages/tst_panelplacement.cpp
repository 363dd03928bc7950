// Where a panel added to a free page goes, on its own: the room CPanelPlacement finds in the
// part of the page in view, at its edges, for a minimum as large as that part, and on a page
// with no room left.

#include "pages/PanelPlacement.h"
#include "support/TestSupport.h"

#include <QList>
#include <QRect>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// The part of a page of 800 x 600 in view, unscrolled and scrolled.
const QRect kView(0, 0, 800, 600);
const QRect kScrolled(400, 300, 800, 600);

} // namespace

class TestPanelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void findRoom_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<std::optional<QRect>>("expected");
        const std::optional<QRect> none;
        const QSize small(100, 100);

        QTest::newRow("an empty view: its corner")
            << kView << QList<QRect>{} << QSize(300, 200) << small << std::optional<QRect>(QRect(0, 0, 300, 200));
        QTest::newRow("a scrolled view: the corner of what is in view")
            << kScrolled << QList<QRect>{} << QSize(300, 200) << small
            << std::optional<QRect>(QRect(400, 300, 300, 200));
        QTest::newRow("a scrolled view: panels scrolled out leave its corner free")
            << kScrolled << QList<QRect>{{0, 0, 400, 300}, {0, 300, 400, 600}} << QSize(300, 200) << small
            << std::optional<QRect>(QRect(400, 300, 300, 200));
        // The row of the lower panel, ending at the bottom edge, before the spot below the upper one.
        QTest::newRow("a row start ending at the bottom edge")
            << kView << QList<QRect>{{0, 0, 800, 200}, {500, 400, 300, 200}} << QSize(300, 200) << small
            << std::optional<QRect>(QRect(0, 400, 300, 200));
        QTest::newRow("a scrolled view: a row start ending at its bottom edge")
            << kScrolled << QList<QRect>{{400, 300, 800, 200}, {900, 700, 300, 200}} << QSize(300, 200) << small
            << std::optional<QRect>(QRect(400, 700, 300, 200));
        QTest::newRow("beside, ending at the right edge") << kView << QList<QRect>{{0, 0, 500, 600}} << QSize(300, 200)
                                                          << small << std::optional<QRect>(QRect(500, 0, 300, 200));
        QTest::newRow("beside, one past the right edge: shrunk into the room left")
            << kView << QList<QRect>{{0, 0, 501, 600}} << QSize(300, 200) << small
            << std::optional<QRect>(QRect(501, 0, 299, 200));
        // A panel moved past the page's edge takes none of the view: the view is the room.
        QTest::newRow("a minimum the view's size") << kView << QList<QRect>{{900, 0, 100, 100}} << QSize(1000, 700)
                                                   << kView.size() << std::optional<QRect>(kView);
        QTest::newRow("a minimum one taller than the view")
            << kView << QList<QRect>{{900, 0, 100, 100}} << QSize(1000, 700) << QSize(800, 601) << none;
        QTest::newRow("a minimum one wider than the view")
            << kView << QList<QRect>{{900, 0, 100, 100}} << QSize(1000, 700) << QSize(801, 600) << none;
        QTest::newRow("a scrolled view: a minimum its size")
            << kScrolled << QList<QRect>{{0, 0, 100, 100}} << QSize(1000, 700) << kScrolled.size()
            << std::optional<QRect>(kScrolled);
        QTest::newRow("shrunk to exactly its minimum")
            << kView << QList<QRect>{{0, 0, 800, 400}} << QSize(300, 300) << QSize(300, 200)
            << std::optional<QRect>(QRect(0, 400, 300, 200));
        QTest::newRow("room one short of the minimum")
            << kView << QList<QRect>{{0, 0, 800, 401}} << QSize(300, 300) << QSize(300, 200) << none;
        QTest::newRow("a full page") << kView << QList<QRect>{kView} << QSize(300, 200) << QSize(1, 1) << none;
        QTest::newRow("a page full of panels side by side")
            << kView << QList<QRect>{{0, 0, 400, 300}, {400, 0, 400, 300}, {0, 300, 400, 300}, {400, 300, 400, 300}}
            << QSize(100, 100) << QSize(1, 1) << none;
    }

    void findRoom()
    {
        QFETCH(QRect, area);
        QFETCH(QList<QRect>, others);
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(std::optional<QRect>, expected);
        const std::optional<QRect> room = CPanelPlacement::findRoom(area, others, wanted, minimum);
        QCOMPARE(room.has_value(), expected.has_value());
        if (!room)
            return;
        QCOMPARE(*room, *expected);
        // What it finds lies in the view and covers no other panel.
        QVERIFY(area.contains(*room));
        for (const QRect &other : qAsConst(others))
            QVERIFY(!room->intersects(other));
    }

    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_GUILESS_MAIN(TestPanelPlacement)
#include "tst_panelplacement.moc"
