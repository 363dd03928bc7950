// The sub-menu popup: group layout and popup height, which cell a point hits,
// pressing and releasing to run an item's command, and hiding on deactivation.

#include "FrameFixture.h"

#include "frame/AISubMenuBar.h"
#include "frame/AISubMenuGroup.h"
#include "frame/SubMenuBar.h"
#include "frame/SubMenuGroup.h"

#include <Quillon/QuillonTypes.h>

#include <memory>
#include <vector>

namespace {

// Menu nodes built by hand; the test owns them.
class MenuBuilder
{
public:
    // Links the node both ways: it points to its parent and, when there is one, joins the end of
    // the parent's children. The order of the calls is therefore the order of the groups and of
    // the items within them.
    Quillon::MenuItemConfig *add(Quillon::MenuItemConfig *parent, const std::string &name, const std::string &command)
    {
        // Each node has its own allocation, so the raw pointers held by parents and children stay
        // valid when the vector grows.
        m_nodes.push_back(std::make_unique<Quillon::MenuItemConfig>());
        Quillon::MenuItemConfig *node = m_nodes.back().get();
        node->name = name;
        node->command = command;
        node->parent = parent;
        if (parent)
            parent->children.push_back(node);
        return node;
    }
    // An entry with one group per count, group g holding counts[g] items "g.k".
    Quillon::MenuItemConfig *entry(const QList<int> &counts)
    {
        // With {2, 3} the root gets "group0" holding "0.0" and "0.1", and "group1" holding "1.0"
        // to "1.2". Each command is "cmd:" plus the node's name, so a recorded command tells which
        // node ran.
        Quillon::MenuItemConfig *root = add(nullptr, "entry", "");
        for (int g = 0; g < counts.size(); ++g) {
            Quillon::MenuItemConfig *group = add(root, "group" + std::to_string(g), "cmd:group" + std::to_string(g));
            for (int k = 0; k < counts.at(g); ++k) {
                const std::string name = std::to_string(g) + "." + std::to_string(k);
                add(group, name, "cmd:" + name);
            }
        }
        return root;
    }

private:
    // The popups work on raw pointers into these nodes, so the tests declare the builder before
    // the bar: locals go in reverse order, and the bar is gone before its menu.
    std::vector<std::unique_ptr<Quillon::MenuItemConfig>> m_nodes;
};

// Records a command in place of running it, and reports success, so a click opens no view in the
// frame.
class RecordingFrame : public FrameFixture::TestFrame
{
public:
    QList<QPair<QString, QString>> commands;
    bool executeCommand(QString cmd, QString title) override
    {
        commands.append({cmd, title});
        return true;
    }
};

// Takes press and release as separate points, in the widget's own coordinates, so that a test can
// let go over another cell than the one it pressed.
void click(QWidget *widget, const QPoint &press, const QPoint &release)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, release);
}

} // namespace

// The expected numbers share one geometry. The popup is 420 wide and a group 396, from x = 12. A
// cell of 90 x 24 with gaps of 8 gives a column step of 98 and a row step of 32.
class TestSubMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void layout_data();
    void layout();
    void layout_noGroupsKeepsHeight();
    void layout_cellSizes();
    void itemAt_data();
    void itemAt();
    void click_runsItemAndCloses();
    void click_pressAndReleaseMustMatch();
    void click_withoutFrameOnlyCloses();
    void deactivationHides();
    void imageVariant();

private:
    QTemporaryDir m_userDir;
};

void TestSubMenuBar::initTestCase()
{
    TestSupport::WarningGuard::install();
    // Frames built without the layout lookups show an empty default scheme.
    TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
    QVERIFY(m_userDir.isValid());
    FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
    // Closing the last visible window would otherwise make the application quit while later tests
    // still need its event loop.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Qt Test calls this after every data row too, so a stray warning is charged to the row that
// caused it.
void TestSubMenuBar::cleanup()
{
    HOST_VERIFY_NO_WARNINGS();
}

void TestSubMenuBar::layout_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("popupHeight");
    // Rows of 32 (24 + 8), one of them the title; 13 pixels around and between groups.
    QTest::newRow("six items, two rows") << QList<int>{6} << QList<int>{6} << QList<int>{96} << 109;
    QTest::newRow("four items fill one row") << QList<int>{4} << QList<int>{6} << QList<int>{64} << 77;
    QTest::newRow("five items need two") << QList<int>{5} << QList<int>{6} << QList<int>{96} << 109;
    QTest::newRow("group without items") << QList<int>{0} << QList<int>{6} << QList<int>{32} << 45;
    // Each top is the one before plus its group's height plus 13: 6 + 64 + 13 = 83, then 83 + 96 +
    // 13 = 192. The popup is 64 + 96 + 32 and 13 for each group, 231.
    QTest::newRow("three groups") << QList<int>{1, 8, 0} << QList<int>{6, 83, 192} << QList<int>{64, 96, 32} << 231;
}

void TestSubMenuBar::layout()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heights);
    QFETCH(int, popupHeight);

    MenuBuilder menu;
    CSubMenuBar bar(menu.entry(counts), nullptr);
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(bar.width(), 420);
    QCOMPARE(bar.groups().size(), counts.size());
    for (int i = 0; i < counts.size(); ++i)
        QCOMPARE(bar.groups().at(i)->rect(), QRect(12, tops.at(i), 396, heights.at(i)));
    QCOMPARE(bar.height(), popupHeight);
    // Equal minimum and maximum mean that the height is fixed, not just the present size.
    QCOMPARE(bar.minimumHeight(), popupHeight);
    QCOMPARE(bar.maximumHeight(), popupHeight);
    // No pixel is compared. Painting is run so that a crash shows here and a warning in cleanup().
    QImage image(bar.size(), QImage::Format_ARGB32);
    bar.render(&image);
}

// Without groups no height is fixed: the limits stay at Qt's defaults, 0 and QWIDGETSIZE_MAX.
// Clearing a filled popup drops its groups but leaves the height they gave it.
void TestSubMenuBar::layout_noGroupsKeepsHeight()
{
    MenuBuilder menu;
    CSubMenuBar empty(menu.entry({}), nullptr);
    QVERIFY(empty.groups().isEmpty());
    QCOMPARE(empty.minimumHeight(), 0);
    QCOMPARE(empty.maximumHeight(), QWIDGETSIZE_MAX);

    CSubMenuBar bar(menu.entry({6}), nullptr);
    bar.clear();
    QVERIFY(bar.groups().isEmpty());
    QCOMPARE(bar.height(), 109);
}

void TestSubMenuBar::layout_cellSizes()
{
    MenuBuilder menu;
    CSubMenuBar bar(menu.entry({6}), nullptr);
    // Four column steps of 98 take 392 of the 396 pixels.
    QCOMPARE(bar.groups().at(0)->columnCount(396), 4);
    // Wider than the group: one column, one item per row.
    bar.setCellSize(QSize(500, 24));
    QCOMPARE(bar.groups().at(0)->columnCount(396), 1);
    QCOMPARE(bar.groups().at(0)->rect().height(), 32 * 7);
    QCOMPARE(bar.height(), 32 * 7 + 13);
    // Steps are now 48 across and 18 down. Eight columns take 384 pixels, so the six items fit in
    // one row below the title: 2 * 18 + 13 = 49.
    bar.setCellSize(QSize(40, 10));
    QCOMPARE(bar.groups().at(0)->columnCount(396), 8);
    QCOMPARE(bar.height(), 18 * 2 + 13);
    bar.resetCellSize();
    QCOMPARE(bar.cellSize(), QSize(90, 24));
    QCOMPARE(bar.height(), 109);
}

// The title answers within its bare cell, x 12 to 101 and y 6 to 29. An item also owns the gap to
// its right and below it: the first one covers x 12 to 109 and y 38 to 69.
void TestSubMenuBar::itemAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("name"); // empty: nothing
    // The group sits at (12, 6), 396 wide; cells are 90 x 24 with 8-pixel gaps.
    QTest::newRow("title cell") << QPoint(12, 6) << "group0";
    QTest::newRow("title cell's last pixel") << QPoint(101, 29) << "group0";
    QTest::newRow("right of the title cell") << QPoint(102, 10) << "";
    QTest::newRow("first item") << QPoint(12, 38) << "0.0";
    QTest::newRow("gap right of the first item") << QPoint(109, 40) << "0.0";
    QTest::newRow("gap below the first item") << QPoint(20, 69) << "0.0";
    QTest::newRow("second column") << QPoint(110, 40) << "0.1";
    // The column starts at 12 + 3 * 98 = 306, and x = 403 is the last pixel of its step.
    QTest::newRow("fourth column's far gap") << QPoint(12 + 3 * 98 + 97, 40) << "0.3";
    QTest::newRow("second row") << QPoint(12 + 98, 70) << "0.5";
    // This place would belong to a seventh item, and the group has six.
    QTest::newRow("second row past the items") << QPoint(12 + 2 * 98, 70) << "";
    QTest::newRow("left of the group") << QPoint(11, 40) << "";
    QTest::newRow("below the group") << QPoint(20, 102) << "";
}

void TestSubMenuBar::itemAt()
{
    QFETCH(QPoint, point);
    QFETCH(QString, name);
    MenuBuilder menu;
    CSubMenuBar bar(menu.entry({6}), nullptr);
    // The point is in the popup's coordinates, not relative to the group. No hit is a null item,
    // which the next line turns into the empty name of the data rows.
    const Quillon::MenuItemConfig *item = bar.groups().at(0)->itemAt(point);
    QCOMPARE(item ? QString::fromStdString(item->name) : QString(), name);
}

void TestSubMenuBar::click_runsItemAndCloses()
{
    MenuBuilder menu;
    RecordingFrame frame;
    CSubMenuBar bar(menu.entry({2, 3}), &frame);
    bar.show();
    // Second group starts at 6 + 64 + 13 = 83; its first item row at 115.
    click(&bar, QPoint(110, 120), QPoint(115, 125));
    QCOMPARE(frame.commands, (QList<QPair<QString, QString>>{{"cmd:1.1", "1.1"}}));
    QVERIFY(!bar.isVisible());

    // A popup closed by a click can be shown and used again. This time the title cell is clicked,
    // which runs the group's own command.
    bar.show();
    click(&bar, QPoint(20, 10), QPoint(20, 10));
    QCOMPARE(frame.commands.last(), qMakePair(QStringLiteral("cmd:group0"), QStringLiteral("group0")));
    QVERIFY(!bar.isVisible());
}

void TestSubMenuBar::click_pressAndReleaseMustMatch()
{
    MenuBuilder menu;
    RecordingFrame frame;
    CSubMenuBar bar(menu.entry({6}), &frame);
    bar.show();
    // Three clicks that must run nothing: from item "0.0" to "0.1", on the empty space right of
    // the title, and from "0.0" to the place behind the last item of the second row.
    click(&bar, QPoint(20, 40), QPoint(110, 40));
    click(&bar, QPoint(102, 10), QPoint(102, 10));
    click(&bar, QPoint(20, 40), QPoint(300, 100));
    QVERIFY(frame.commands.isEmpty());
    QVERIFY(bar.isVisible());
    // The pressed item of a release elsewhere stays the popup's pressed item.
    QCOMPARE(QString::fromStdString(bar.pressedItem()->name), QStringLiteral("0.0"));
}

// A popup without a frame has nobody to run the command, yet the click on an item must still close
// it.
void TestSubMenuBar::click_withoutFrameOnlyCloses()
{
    MenuBuilder menu;
    CSubMenuBar bar(menu.entry({6}), nullptr);
    bar.show();
    click(&bar, QPoint(20, 40), QPoint(20, 40));
    QVERIFY(!bar.isVisible());
}

void TestSubMenuBar::deactivationHides()
{
    MenuBuilder menu;
    CSubMenuBar bar(menu.entry({6}), nullptr);
    bar.show();
    bar.activateWindow();
    // Activation arrives later, through the window system. Without this wait the other window
    // could take over before the popup was ever active, and there would be no deactivation to
    // react to.
    QTRY_VERIFY(bar.isActiveWindow());
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!bar.isVisible());
}

void TestSubMenuBar::imageVariant()
{
    MenuBuilder menu;
    RecordingFrame frame;
    Quillon::MenuItemConfig *entry = menu.entry({6, 2});
    // The icon is set before the popup is built from the entry, and on one group only, so the
    // rendering below covers a group with an icon and one without.
    entry->children.at(1)->icon = "menu/Quote";
    AISubMenuBar bar(entry, &frame);
    QCOMPARE(bar.groups().size(), 2);
    for (CSubMenuGroup *group : bar.groups())
        QVERIFY(dynamic_cast<AISubMenuGroup *>(group));
    // Groups of 96 and 64 and twice 13: the same heights as in the plain popup, so the click below
    // finds item "0.0" at the same point.
    QCOMPARE(bar.height(), 96 + 64 + 26);
    QImage image(bar.size(), QImage::Format_ARGB32);
    bar.render(&image);
    bar.show();
    click(&bar, QPoint(20, 40), QPoint(20, 40));
    QCOMPARE(frame.commands, (QList<QPair<QString, QString>>{{"cmd:0.0", "0.0"}}));
}

HOST_TEST_MAIN(TestSubMenuBar)

#include "tst_submenubar.moc"
