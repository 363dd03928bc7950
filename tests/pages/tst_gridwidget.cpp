// The tile grid and its tiles: the layout pass with its gaps, margins and overflow,
// finding and removing tiles by label, and the gallery and toolbox tiles' texts,
// signals, hover strip and painting.

#include "../widgets/PaintRecorder.h"
#include "PageFixture.h"
#include "pages/GridItem.h"
#include "pages/GridToolBoxItem.h"
#include "pages/GridWidget.h"
#include "pages/TemplateCaption.h"
#include "widgets/ImageButton.h"

#include <Skin.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPair>
#include <QPointer>
#include <QSignalSpy>

using namespace PageFixture;

namespace {

// Builds a gallery tile without a parent, so the caller must give it an owner: the grid through
// addItem(), a window through setParent(), or a scoped pointer. Only the label and the editable
// flag vary between tests.
CGridItem *galleryTile(const QString &label, bool editable = false)
{
    // The last two flags stay false: galleryTileForm sets the first of them for a picture from the
    // user folder and the second for the blank page tile with its fixed text.
    return new CGridItem(QStringLiteral("Trend"), label, QStringLiteral("说明"), QStringLiteral("提示"), editable,
                         false, false);
}

// Rectangles come in the order of items() and are relative to the grid's content widget, so an
// expected list must name the tiles in the order they were added.
QList<QRect> geometries(const CGridWidget &grid)
{
    QList<QRect> out;
    for (QWidget *item : grid.items())
        out << item->geometry();
    return out;
}

// Carries out pending deleteLater() calls for all objects. A test function does not return to an
// event loop between its steps, so without this a QPointer to a removed tile would still be set
// when it is checked.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs each private slot as a test, initTestCase first and cleanupTestCase last, and calls
// layoutCases once per row of layoutCases_data. Every test builds its own grid or tiles; what they
// share is the user folder and the loaded skin, both set up before the first test.
class TestGridWidget : public QObject
{
    Q_OBJECT

private:
    // A member rather than a local, because the folder is deleted with this object and must last
    // through all the tests.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        // Installed before anything else, so that the folder and skin setup is covered too;
        // cleanupTestCase makes the matching check at the end.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        // The skin is a singleton that stays loaded for the whole run; toolBoxTileFormAndPaint
        // later asks the same instance for its background colour.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    void cleanupTestCase()
    {
        // The folder setting is static and would outlive m_userDir, so it is replaced before the
        // temporary folder goes away.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    // --- Layout pass --------------------------------------------------------------------------

    void galleryExample()
    {
        CGridWidget grid;
        grid.resize(900, 600);
        grid.setTopMargin(20);
        grid.setRowSpacing(30);
        grid.setItemSize(QSize(420, 301));
        for (int i = 0; i < 3; ++i)
            grid.addItem(galleryTile(QString::number(i)));
        // Two tiles of 420 fit into 900, leaving 60 for three gaps of 20: x is 20, then 20 + 420 +
        // 20 = 460. The third tile wraps to y = 20 + 301 + 30 = 351. The grid is still hidden
        // here, so placing must not wait for show().
        QCOMPARE(geometries(grid),
                 (QList<QRect>{QRect(20, 20, 420, 301), QRect(460, 20, 420, 301), QRect(20, 351, 420, 301)}));
        // The height ends at the last row, 351 + 301 = 652, with no margin below. That is more
        // than the grid's 600, yet both scroll bars stay off.
        QCOMPARE(grid.content()->size(), QSize(900, 652));
        QVERIFY(grid.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
        QVERIFY(grid.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid.frameShape(), QFrame::NoFrame);

        // Taller than its rows: the content keeps the grid's height.
        grid.show();
        // Resized only after show(), because Qt holds back the resize event of a hidden widget
        // until it is shown.
        grid.resize(900, 800);
        QCOMPARE(grid.content()->size(), QSize(900, 800));
    }

    void layoutCases_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("leftMargin");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRect>>("expected");

        // Equal to the minimum size of a toolbox tile, so the tile's own limit does not interfere
        // with the size the grid sets.
        const QSize s(116, 78);
        // 416 wide: 3 columns, gap (416 - 348) / 4 = 17.
        QTest::newRow("even gap") << 416 << 0 << 4
                                  << QList<QRect>{QRect(QPoint(17, 10), s), QRect(QPoint(150, 10), s),
                                                  QRect(QPoint(283, 10), s), QRect(QPoint(17, 98), s)};
        // The margin replaces the first gap only. The gap is still worked out from the full width,
        // (416 - 348) / 4 = 17, so x runs 1, 1 + 116 + 17 = 134, 267.
        QTest::newRow("left margin shifts the columns")
            << 416 << 1 << 3
            << QList<QRect>{QRect(QPoint(1, 10), s), QRect(QPoint(134, 10), s), QRect(QPoint(267, 10), s)};
        // Narrower than one item: one column, centred and cut off on both sides.
        QTest::newRow("narrower than an item")
            << 100 << 0 << 2 << QList<QRect>{QRect(QPoint(-8, 10), s), QRect(QPoint(-8, 98), s)};
        // With a margin set, the single column starts at the margin instead of being centred at
        // (100 - 116) / 2 = -8.
        QTest::newRow("narrow, left margin") << 100 << 1 << 1 << QList<QRect>{QRect(QPoint(1, 10), s)};
    }

    void layoutCases()
    {
        QFETCH(int, width);
        QFETCH(int, leftMargin);
        QFETCH(int, count);
        QFETCH(QList<QRect>, expected);
        CGridWidget grid;
        grid.resize(width, 50);
        grid.setTopMargin(10);
        grid.setRowSpacing(10);
        grid.setLeftMargin(leftMargin);
        grid.setItemSize(QSize(116, 78));
        for (int i = 0; i < count; ++i)
            grid.addItem(new CGridToolBoxItem(QStringLiteral("Trend"), QString::number(i), QString()));
        QCOMPARE(geometries(grid), expected);
        // One row takes 78 + 10 = 88, and the top margin of 10 is lost in the integer division: y
        // = 10 gives row 1, y = 98 gives row 2.
        const int rows = expected.last().y() / 88 + 1;
        // One row gives a height of 88 and two give 176, both above the grid's 50, so the rows
        // decide the height. The width stays the grid's own, even at 100 where a tile is wider.
        QCOMPARE(grid.content()->size(), QSize(width, 10 + rows * 78 + (rows - 1) * 10));
    }

    // Covers the two cases with nothing to lay out: a tile but no item size, then an item size but
    // no tile. In both the content still fills the grid.
    void nothingPlacedWithoutSizeOrItems()
    {
        CGridWidget grid;
        grid.resize(300, 200);
        auto *tile = galleryTile(QStringLiteral("a"));
        // An odd position that no layout would produce, so finding it unchanged shows that the
        // tile was left alone.
        tile->move(7, 9);
        grid.addItem(tile);
        QCOMPARE(tile->pos(), QPoint(7, 9));
        QCOMPARE(grid.content()->size(), QSize(300, 200));

        CGridWidget empty;
        empty.setItemSize(QSize(50, 50));
        empty.show();
        empty.resize(120, 90);
        QCOMPARE(empty.content()->size(), QSize(120, 90));
    }

    void itemsByLabel()
    {
        CGridWidget grid;
        grid.resize(600, 400);
        grid.setItemSize(QSize(177, 107));
        CGridItem *first = galleryTile(QStringLiteral("同名"));
        CGridItem *second = galleryTile(QStringLiteral("同名"));
        auto *toolTile = new CGridToolBoxItem(QStringLiteral("Trend"), QStringLiteral("工具"), QString());
        grid.addItem(first);
        grid.addItem(second);
        grid.addItem(toolTile);
        grid.addItem(first); // twice: ignored
        QCOMPARE(grid.items().size(), 3);
        QCOMPARE(first->parentWidget(), grid.content());

        // Labels need not be unique. Of two tiles with the same label the one added last is found,
        // and once that one is renamed the search falls back to the earlier one.
        QCOMPARE(grid.findItem(QStringLiteral("同名")), second);
        QVERIFY(!grid.findItem(QStringLiteral("工具"))); // not a gallery tile
        grid.setItemText(QStringLiteral("同名"), QStringLiteral("新名"));
        QCOMPARE(second->label(), QStringLiteral("新名"));
        QCOMPARE(grid.findItem(QStringLiteral("同名")), first);
        // An unknown label is ignored here, as it is by removeItemByName() below.
        grid.setItemText(QStringLiteral("无"), QStringLiteral("x"));

        QPointer<CGridItem> removed = first;
        grid.removeItemByName(QStringLiteral("同名"));
        grid.removeItemByName(QStringLiteral("无"));
        QCOMPARE(grid.items().size(), 2);
        // Removal has two stages: the tile leaves the list and loses its parent at once, but the
        // object lives until the deferred delete runs. Code holding a pointer to it must allow for
        // both.
        QVERIFY(!removed->parentWidget());
        flushDeletes();
        QVERIFY(!removed);
        QCOMPARE(second->geometry().topLeft(), geometries(grid).first().topLeft());

        // A widget the grid never received: the list stays as it was, and the test remains the
        // owner and deletes it.
        auto *stranger = new QWidget;
        grid.removeItem(stranger);
        QCOMPARE(grid.items().size(), 2);
        delete stranger;

        QPointer<QWidget> tool = toolTile;
        // Clearing follows the same pattern as removal, with an empty list at once and the tiles
        // destroyed later. It covers toolbox tiles as well, though findItem() passes them over.
        grid.clear();
        QVERIFY(grid.items().isEmpty());
        flushDeletes();
        QVERIFY(!tool);
    }

    // --- Gallery tile -------------------------------------------------------------------------

    void galleryTileForm()
    {
        CGridItem tile(QStringLiteral("Trend"), QStringLiteral("名"), QString(), QStringLiteral("提示"), false, false,
                       false);
        QCOMPARE(tile.objectName(), QStringLiteral("CGridItem"));
        QCOMPARE(tile.size(), QSize(177, 107));
        QVERIFY(tile.property("Grid_Item").toBool());
        QVERIFY(tile.textLabel()->property("GridItem").toBool());
        QVERIFY(tile.lineEdit()->property("GridItemLine").toBool());
        QCOMPARE(tile.textLabel()->text(), QStringLiteral("名"));
        // No description: the default one.
        QCOMPARE(tile.text(), QStringLiteral("介绍介绍内容"));
        QCOMPARE(tile.lineEdit()->text(), tile.text());
        QVERIFY(tile.lineEdit()->isReadOnly());
        QVERIFY(!tile.caption());
        QCOMPARE(tile.toolTip(), QStringLiteral("提示"));
        // The first constructor argument selects the picture: Trend becomes panel/Trend.
        QCOMPARE(tile.iconButton()->currentFrame().image, QStringLiteral("panel/Trend"));

        CGridItem empty(QStringLiteral("EmptyView"), QStringLiteral("空白"), QStringLiteral("说明"), QString(), true,
                        false, true);
        // The blank page tile shows its fixed text even though a description was passed in.
        QCOMPARE(empty.text(), QStringLiteral("添加后展示为空白页面，可自定义编辑模板内容"));
        QVERIFY(!empty.lineEdit()->isReadOnly());
        // isHidden() is asked because the tile itself is never shown, so isVisible() would be
        // false for any child.
        QVERIFY(empty.lineEdit()->isHidden());

        // A user template's picture is a file of the user folder, under a name the program gave it;
        // any other name shows none.
        const QString picture = QStringLiteral("{0f8e1c2d-3b4a-4596-a7b8-c9d0e1f2a3b4}");
        CGridItem user(picture, QStringLiteral("我的"), QStringLiteral("说明"), QString(), true, true, false);
        QCOMPARE(user.iconButton()->imageMode(), int(CImageButton::SeparateImages));
        QCOMPARE(user.iconButton()->currentFrame().image,
                 CHostContext::instance().systemConfig().userConfigPath().absoluteFilePath(picture));
        // Same flags as the tile before; only the form of the name differs, and that alone decides
        // whether a picture is used.
        CGridItem other(QStringLiteral("mine.png"), QStringLiteral("我的"), QStringLiteral("说明"), QString(), true,
                        true, false);
        QCOMPARE(other.iconButton()->imageMode(), int(CImageButton::NoImage));
    }

    void galleryTileTexts()
    {
        // Editable, since a read-only line would ignore the typing further down.
        CGridItem *tile = galleryTile(QStringLiteral("名"), true);
        QScopedPointer<CGridItem> owner(tile);
        QSignalSpy changed(tile, &CGridItem::textChanged);
        tile->setText(QStringLiteral("说明")); // what the line shows already
        QCOMPARE(changed.count(), 0);
        tile->setText(QStringLiteral("新说明"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("新说明"));
        QCOMPARE(changed.at(0).at(1).value<QWidget *>(), tile);
        // Typing must take the same path as setText(): text() follows the line edit, and the one
        // keystroke raises the count from 1 to 2.
        QTest::keyClicks(tile->lineEdit(), QStringLiteral("!"));
        QCOMPARE(tile->text(), QStringLiteral("新说明!"));
        QCOMPARE(changed.count(), 2);
    }

    // An editable tile's hover strip: made when the pointer first comes over a tile tall
    // enough for it (a gallery of 100 tiles is hovered over a few), or when asked for.
    void galleryTileCaption()
    {
        QWidget window;
        window.resize(500, 400);
        CGridItem *tall = galleryTile(QStringLiteral("名"), true);
        tall->setParent(&window);
        tall->setGeometry(0, 0, 420, 301);
        auto *flat = new CGridItem(QStringLiteral("Trend"), QStringLiteral("扁"), QString(), QString(), true, false,
                                   false, &window);
        flat->setGeometry(0, 310, 177, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Looked up with findChild(), because caption() would create the strip and spoil the check
        // that none exists yet.
        QVERIFY(!tall->findChild<CTemplateCaption *>());
        QVERIFY(!flat->findChild<CTemplateCaption *>());
        QEvent enterFirst(QEvent::Enter);
        QApplication::sendEvent(tall, &enterFirst);
        QVERIFY(tall->findChild<CTemplateCaption *>());
        QVERIFY(tall->findChild<CTemplateCaption *>()->isVisible());
        QEvent leaveFirst(QEvent::Leave);
        QApplication::sendEvent(tall, &leaveFirst);

        // Must return the strip that hovering already made, not a second one.
        CTemplateCaption *caption = tall->caption();
        QCOMPARE(caption, tall->findChild<CTemplateCaption *>());
        QVERIFY(caption);
        QVERIFY(caption->isHidden());
        // Inset by 10 at the left, top and right: 420 - 2 * 10 = 400 wide.
        QCOMPARE(caption->geometry(), QRect(10, 10, 400, 40));
        QCOMPARE(caption->deleteButton()->toolTip(), QStringLiteral("删除"));
        QCOMPARE(caption->exportButton()->toolTip(), QStringLiteral("导出"));
        QCOMPARE(caption->editButton()->toolTip(), QStringLiteral("编辑"));
        QCOMPARE(caption->editButton()->size(), QSize(30, 30));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(tall, &enter);
        QVERIFY(caption->isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tall, &leave);
        QVERIFY(caption->isHidden());
        QApplication::sendEvent(flat, &enter);
        // Asking creates the strip even on a tile 80 high, but there it stays hidden although the
        // pointer has entered.
        QVERIFY(flat->caption()->isHidden());

        // The buttons report the label the tile has when clicked.
        QSignalSpy deleted(tall, &CGridItem::onDeleteClicked);
        QSignalSpy edited(tall, &CGridItem::onEditClicked);
        QSignalSpy exported(tall, &CGridItem::onExportClicked);
        // Renamed after the strip was made, so a label stored at that time would show up as the
        // old name in the signals.
        tall->setLabel(QStringLiteral("改名"));
        caption->deleteButton()->click();
        caption->editButton()->click();
        caption->exportButton()->click();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("改名"));
        QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("改名"));
        QCOMPARE(exported.at(0).at(1).value<QWidget *>(), tall);
    }

    void tilesClick()
    {
        QWidget window;
        window.resize(500, 300);
        CGridItem *gallery = galleryTile(QStringLiteral("名"));
        gallery->setParent(&window);
        gallery->setGeometry(0, 0, 177, 107);
        auto *tool =
            new CGridToolBoxItem(QStringLiteral("Trend"), QStringLiteral("工具"), QStringLiteral("提示"), &window);
        tool->setGeometry(200, 0, 177, 78);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QSignalSpy galleryClicks(gallery, &CGridItem::clicked);
        QSignalSpy toolClicks(tool, &CGridToolBoxItem::clicked);
        // Both tile types go through the same steps, which rely on their children being named
        // "text" and "icon".
        const QList<QPair<QWidget *, QSignalSpy *>> tiles{{gallery, &galleryClicks}, {tool, &toolClicks}};
        for (const auto &entry : tiles) {
            QWidget *tile = entry.first;
            QSignalSpy &clicked = *entry.second;
            // Pressed on the name, released far outside: still a click.
            QLabel *name = tile->findChild<QLabel *>(QStringLiteral("text"));
            const QPoint onName = name->mapToGlobal(name->rect().center());
            sendMouse(name, QEvent::MouseButtonPress, onName);
            sendMouse(name, QEvent::MouseButtonRelease, onName + QPoint(900, 900));
            QCOMPARE(clicked.count(), 1);
            // The icon is a button of its own and takes its own clicks, so the tile has to pass
            // them on as clicked.
            tile->findChild<QPushButton *>(QStringLiteral("icon"))->click();
            QCOMPARE(clicked.count(), 2);
            // A release without a press on the tile is no click.
            sendMouse(tile, QEvent::MouseButtonRelease, tile->mapToGlobal(QPoint(2, 2)));
            QCOMPARE(clicked.count(), 2);
        }
    }

    void toolBoxTileFormAndPaint()
    {
        CGridToolBoxItem tile(QStringLiteral("KLine"), QStringLiteral("K线图"), QStringLiteral("日K线"));
        QCOMPARE(tile.objectName(), QStringLiteral("CGridToolBoxItem"));
        QCOMPARE(tile.size(), QSize(177, 78));
        QCOMPARE(tile.minimumSize(), QSize(116, 78));
        QVERIFY(tile.property("Grid_ToolBox_Item").toBool());
        QVERIFY(tile.textLabel()->property("GridToolBoxItem").toBool());
        QCOMPARE(tile.textLabel()->alignment(), Qt::AlignCenter);
        QCOMPARE(tile.label(), QStringLiteral("K线图"));
        QCOMPARE(tile.toolTip(), QStringLiteral("日K线"));
        QCOMPARE(tile.iconButton()->maximumSize(), QSize(30, 30));
        QCOMPARE(tile.iconButton()->currentFrame().image, QStringLiteral("panel/KLine"));

        // The narrowest size the tile allows, which fixes the numbers of the rectangle below.
        tile.resize(116, 78);
        const QColor background = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PanelToolBoxItemBg"));
        const QVector<PaintOp> ops = PaintRecorder::record(&tile);
        // The background is centred in 116 x 78: 18 + 80 + 18 across and 1 + 76 + 1 down. One
        // matching fill is enough; other paint steps and their order are left open.
        const bool filled = std::any_of(ops.cbegin(), ops.cend(), [&](const PaintOp &op) {
            return op.kind == PaintOp::Fill && op.rect == QRectF(18, 1, 80, 76) && op.color == background;
        });
        QVERIFY(filled);
    }
};

HOST_TEST_MAIN(TestGridWidget)
#include "tst_gridwidget.moc"
