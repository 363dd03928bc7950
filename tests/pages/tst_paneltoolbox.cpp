// The panel toolbox: its window, the catalogue's categories as tabs of tiles, the
// open-count limits it hands to every panel, and panels created on the target page
// of the custom workspace.

#include "core/LayoutDocuments.h"
#include "core/ViewTemplateStore.h"
#include "PageFixture.h"
#include "pages/CustomTabStyle.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/GridToolBoxItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/PanelToolBox.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "support/TextFit.h"

#include <Skin.h>

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

using namespace PageFixture;

namespace {

// Builds one catalogue entry. The icon, label and tip are inserted after the extra keys, so they
// replace keys of the same name in extra; the label "b1" gives the tip "b1 tip".
QJsonObject tileItem(int viewType, const QString &label, const QJsonObject &extra = QJsonObject())
{
    QJsonObject item = quotePanel(viewType, extra);
    item.insert(QStringLiteral("icon"), QStringLiteral("Trend"));
    item.insert(QStringLiteral("label"), label);
    item.insert(QStringLiteral("tip"), label + QStringLiteral(" tip"));
    return item;
}

// Null when the tab index is out of range or the tab holds something other than a grid. Tests that
// use the result unchecked rely on loadPanels() having made that tab.
CGridWidget *gridOf(CPanelToolBox &box, int tab)
{
    return qobject_cast<CGridWidget *>(box.tabWidget()->widget(tab));
}

// Whether some spot of that size lies wholly within area and covers none of taken, tried
// at every point.
bool hasRoom(const QRect &area, const QList<QRect> &taken, const QSize &size)
{
    // The limits are counted from top and height because QRect::bottom() is one less than their
    // sum. In an area 590 high from 0, a spot 200 high is last tried at y 390. A size larger than
    // the area never enters the loops and so finds no room.
    for (int y = area.top(); y + size.height() <= area.top() + area.height(); ++y) {
        for (int x = area.left(); x + size.width() <= area.left() + area.width(); ++x) {
            const QRect spot(QPoint(x, y), size);
            // Rectangles that merely touch do not intersect. After a hit the scan goes on from the
            // covering panel's right(), which the loop then steps past: a panel at x 0 of width
            // 390 has right() 389, so the next column tried is 390. As the panel covers the spot,
            // right() is never left of x and the scan always moves forward.
            const auto covering = std::find_if(taken.cbegin(), taken.cend(),
                                               [&spot](const QRect &r) { return r.intersects(spot); });
            if (covering == taken.cend())
                return true;
            // Past the panel in the way at once.
            x = covering->right();
        }
    }
    return false;
}

// An index past the last tile gives null, as does a tab that is no grid, so a test can check the
// pointer before it clicks.
CGridToolBoxItem *tileOf(CPanelToolBox &box, int tab, int index)
{
    CGridWidget *grid = gridOf(box, tab);
    return grid ? qobject_cast<CGridToolBoxItem *>(grid->items().value(index)) : nullptr;
}

} // namespace

// Drives the toolbox as a user does: a catalogue is loaded into the program's layouts, a box
// builds its tiles from it, and clicks on the tiles add panels to the target page, where their
// number, place and description are read back. The catalogue, folders, skins and prompts belong to
// the whole process and outlast a test, so each test that depends on a catalogue loads its own
// before the box or view that reads it.
class TestPanelToolBox : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    // Holds one paneltoolbox.json, rewritten for each catalogue a test makes up.
    QTemporaryDir m_catalogueDir;
    // Collects the warnings that would otherwise go to the user. The program's context keeps a
    // pointer to it between initTestCase() and cleanupTestCase().
    RecordingPrompts m_prompts;

    // The core reads the catalogue from the system folder; the panels then build from the program's.
    void useCatalogue(const QByteArray &text)
    {
        QFile file(m_catalogueDir.filePath(QStringLiteral("paneltoolbox.json")));
        // Truncating matters because the file is reused: a shorter catalogue would otherwise keep
        // the tail of the longer one before it and no longer parse.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        // The order counts: the folder is switched and the configuration reread before the
        // catalogue is loaded, and the usual folders return only afterwards. Boxes made later
        // still find the catalogue, since it has been loaded into the layouts by then.
        Quillon::CSystemConfig::setSystemConfigDir(m_catalogueDir.path());
        Quillon::CSystemConfig::reload();
        QVERIFY(CHostContext::instance().layouts().loadPanelToolBox());
        useFolders(m_userDir);
    }

    // Goes through JSON text and the file, so that a made-up catalogue takes the same way in as a
    // shipped one.
    void useCatalogue(const QJsonObject &catalogue) { useCatalogue(QJsonDocument(catalogue).toJson()); }

private slots:
    void initTestCase()
    {
        // Installed before the folders and the trade library are set up, so that warnings from
        // those steps are caught too.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(m_catalogueDir.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
        CHostContext::instance().setPrompts(&m_prompts);
    }

    // Qt Test runs this before every test function and every data row, so the warnings of one row
    // are not counted in the next.
    void init() { m_prompts.clear(); }

    void cleanupTestCase()
    {
        CHostContext::instance().layouts().clear();
        // The context outlives this object, so it must let go of m_prompts before that member is
        // destroyed.
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
        // Comes last so that warnings raised by the clearing above count as well.
        HOST_VERIFY_NO_WARNINGS();
    }

    // No catalogue is read into this box, so what is checked is the state its constructor leaves,
    // including the limits 20 and 200 that hold where a catalogue names none.
    void windowAndTabBar()
    {
        CPanelToolBox box;
        QCOMPARE(box.objectName(), QStringLiteral("CPanelToolBox"));
        QCOMPARE(box.windowTitle(), QStringLiteral("工具箱"));
        QCOMPARE(box.minimumSize(), QSize(416, 445));
        QVERIFY(box.property("PanelToolBox").toBool());
        QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The window types share bits, so testing for the Qt::Tool flag would also accept
        // Qt::SplashScreen, which contains all of its bits. Comparing the whole masked type tells
        // them apart.
        QCOMPARE(box.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(box.testAttribute(Qt::WA_AlwaysStackOnTop));
        auto *caption = box.findChild<CCaptionBar *>(QStringLiteral("caption"));
        QVERIFY(caption);
        QVERIFY(caption->closeButton());
        QCOMPARE(caption->minimumHeight(), 30);
        QVERIFY(box.tabWidget()->documentMode());
        QTabBar *bar = box.tabWidget()->tabBar();
        QVERIFY(bar->drawBase());
        QVERIFY(bar->property("customWidegt").toBool());
        QCOMPARE(bar->property("roundCorner"), QVariant(2));
        QVERIFY(bar->property("ClientTabBarStyle").toBool());
        // The custom style belongs to the tab bar alone; the next check makes sure that the tab
        // widget around it has not been given it too.
        QVERIFY(qobject_cast<CustomTabStyle *>(bar->style()));
        QVERIFY(!qobject_cast<CustomTabStyle *>(box.tabWidget()->style()));
        QCOMPARE(box.oneWidgetOpenNum(), 20);
        QCOMPARE(box.allFrameOpenNum(), 200);
        QVERIFY(!box.layoutEditWidget());
    }

    void theProgramCatalogueGivesItsTabs()
    {
        // Rereads the configuration from the folders set in initTestCase(), so that the catalogue
        // loaded next is the program's own.
        Quillon::CSystemConfig::reload();
        QVERIFY(CHostContext::instance().layouts().loadPanelToolBox());
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        QCOMPARE(box.tabWidget()->count(), 2);
        QCOMPARE(box.tabWidget()->tabText(0), QStringLiteral("行情"));
        QCOMPARE(box.tabWidget()->tabText(1), QStringLiteral("交易"));
        QCOMPARE(box.tabWidget()->currentIndex(), 0);
        // The catalogue's own limits, 20 and 10, have replaced the 200 and 20 a box starts with.
        QCOMPARE(box.allFrameOpenNum(), 20);
        QCOMPARE(box.oneWidgetOpenNum(), 10);
        CGridWidget *grid = gridOf(box, 0);
        QVERIFY(grid);
        QVERIFY(grid->property("Grid").toBool());
        QCOMPARE(grid->itemSize(), QSize(116, 78));
        QCOMPARE(grid->items().size(), 8);
        QCOMPARE(gridOf(box, 1)->items().size(), 3);
        CGridToolBoxItem *first = tileOf(box, 0, 0);
        QVERIFY(first);
        QCOMPARE(first->label(), QStringLiteral("分时走势"));
        QCOMPARE(first->toolTip(), QStringLiteral("当日分时走势图"));
        QCOMPARE(first->iconButton()->currentFrame().image, QStringLiteral("panel/Trend"));
    }

    // Every panel of the catalogue shipped with the program opens on the page at least as
    // large as its content needs, all of it inside the panel, in each skin and style.
    void shippedPanelsOpenWhole_data()
    {
        QTest::addColumn<QJsonObject>("item");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("style");
        // Read straight from the source tree, as the rows are made from the items themselves and
        // not from a box.
        QFile file(TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system/paneltoolbox.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
        int items = 0;
        for (const QJsonValue &category : catalogue.value("categories").toArray()) {
            // Each category names the key of its own array. Every item in it gives four rows, two
            // skins times two styles, so 11 items make 44 rows.
            for (const QJsonValue &value : catalogue.value(category.toString()).toArray()) {
                ++items;
                for (const char *skin : {"黑色", "白色"}) {
                    for (const char *style : {"标准", "紧凑"}) {
                        QTest::addRow("%s, %s %s", qPrintable(value.toObject().value("label").toString()), skin,
                                      style)
                            << value.toObject() << QString::fromUtf8(skin) << QString::fromUtf8(style);
                    }
                }
            }
        }
        // A catalogue that failed to parse reads as an empty object and would give no rows at all.
        // The 11 are the 8 quote and 3 trade tiles counted in the test above.
        QVERIFY(items >= 11);
    }

    void shippedPanelsOpenWhole()
    {
        QFETCH(QJsonObject, item);
        QFETCH(QString, skin);
        QFETCH(QString, style);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        // The skins have to be loaded before one of them and a style can be chosen. All this comes
        // before the page is built, so that the panel is measured in the skin and style of its
        // row.
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        QVERIFY(skins.ChangeSkin(skin) && skins.ChangeStyle(style));
        TestSupport::useProgramFont();
        // The shipped folders: the chart pages of "分时/K线" come from their copy table.
        useFolders(m_userDir);
        QVERIFY(CHostContext::instance().templates().loadViews());
        FakeContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // As the toolbox's tile adds it.
        CPanelEditor *panel = page.createPanel(&page, item, true, false);
        QVERIFY(panel && panel->isVisible());
        // Lets pending layout and resize events run first, so that the sizes read below are the
        // settled ones.
        QCoreApplication::processEvents();

        // The least size the content asks for in this skin and style. The panel is then expected
        // at the larger of the two in each direction: a catalogue size of 300 x 200 with a need of
        // 350 x 150 gives 350 x 200.
        const QSize needed = panel->minimumSizeHint();
        QVERIFY2(panel->width() >= needed.width() && panel->height() >= needed.height(),
                 qPrintable(QStringLiteral("%1 x %2 for content needing %3 x %4")
                                .arg(panel->width())
                                .arg(panel->height())
                                .arg(needed.width())
                                .arg(needed.height())));
        // No bigger than the catalogue asks where the content needs no more.
        QCOMPARE(panel->size(), QSize(item.value("iniw").toInt(), item.value("inih").toInt()).expandedTo(needed));
        // The search is recursive, so widgets nested at any depth are checked and not just the
        // panel's direct children.
        for (QWidget *child : panel->findChildren<QWidget *>()) {
            // Hidden widgets may hold a geometry that was never laid out, and windows of their own
            // are not placed inside the panel, so neither says whether the content fits.
            if (!child->isVisibleTo(panel) || child->isWindow())
                continue;
            // A child's position is relative to its own parent, which may lie deep inside the
            // panel, so it has to be mapped before it is compared with the panel's rectangle.
            const QRect inPanel(child->mapTo(panel, QPoint(0, 0)), child->size());
            QVERIFY2(panel->rect().contains(inPanel),
                     qPrintable(child->objectName() + QLatin1Char(' ') + child->metaObject()->className()));
        }
        skins.Cleanup();
    }

    void catalogueEdgeCases()
    {
        // No categories: no tabs, still loaded.
        useCatalogue(QJsonObject{{"A", QJsonArray{tileItem(1, "x")}}, {"OneWidgetOpenNum", 3}});
        // The key "A" holds an item but no category list names it, so it makes no tab. The limit
        // is still taken over.
        CPanelToolBox none;
        QVERIFY(none.loadPanels());
        QCOMPARE(none.tabWidget()->count(), 0);
        QCOMPARE(none.oneWidgetOpenNum(), 3);

        // A category without items gives an empty tab; arrays of other keys and
        // entries that are not objects are left out; a limit that is no number reads 0.
        useCatalogue(QJsonObject{{"categories", QJsonArray{"空", "B"}},
                                 {"B", QJsonArray{tileItem(1, "b1"), 7, tileItem(2, "b2")}},
                                 {"Other", QJsonArray{tileItem(3, "o")}},
                                 {"AllFrameOpenNum", "many"}});
        // A new box, so the limit of 3 read by the first one does not carry over. The tabs follow
        // the order of the category list: "空", which has no array, is tab 0 and "B" is tab 1.
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        QCOMPARE(box.tabWidget()->count(), 2);
        QCOMPARE(box.tabWidget()->tabText(0), QStringLiteral("空"));
        QVERIFY(gridOf(box, 0)->items().isEmpty());
        QCOMPARE(gridOf(box, 1)->items().size(), 2);
        // The number 7 between the two items leaves no gap in the grid, so "b2" is tile 1 and not
        // 2.
        QCOMPARE(tileOf(box, 1, 1)->label(), QStringLiteral("b2"));
        // A key that is present but no number reads 0, while the absent key checked next keeps the
        // 20 a box starts with.
        QCOMPARE(box.allFrameOpenNum(), 0);
        QCOMPARE(box.oneWidgetOpenNum(), 20);
    }

    // Three limits meet here: the item's own OpenNum of 2, the catalogue's 5 for a page, and 200
    // for all frames, which this catalogue leaves at its starting value.
    void tilesCreatePanelsWithTheLimits()
    {
        useCatalogue(QJsonObject{
            {"categories", QJsonArray{"A"}},
            {"OneWidgetOpenNum", 5},
            {"A", QJsonArray{tileItem(101, "分时", QJsonObject{{"AllFrameOpenNum", 999}, {"OpenNum", 2}})}}});
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        CGridToolBoxItem *tile = tileOf(box, 0, 0);
        QVERIFY(tile);

        // Without a target a click does nothing.
        tile->iconButton()->click();

        FakeContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        page.resize(1200, 800);
        box.setLayoutEditWidget(&page);
        tile->iconButton()->click();
        QCOMPARE(panelsOf(page).size(), 1);
        // The toolbox writes its limits into the description it hands over. The 999 that the item
        // carried is therefore replaced by the box's 200, and the 5 comes from the catalogue.
        const QJsonObject description = panelsOf(page).first()->configure();
        QCOMPARE(description.value("OneWidgetOpenNum").toInt(), 5);
        QCOMPARE(description.value("AllFrameOpenNum").toInt(), 200);
        QCOMPARE(description.value("label").toString(), QStringLiteral("分时"));

        // Every click creates one more until the page's limit refuses.
        tile->iconButton()->click();
        QCOMPARE(panelsOf(page).size(), 2);
        QVERIFY(m_prompts.warnings.isEmpty());
        // Two panels of this tool are open and its own limit is 2, so the third click is refused
        // although the page would take 5. The message names the tool by its label.
        tile->iconButton()->click();
        QCOMPARE(panelsOf(page).size(), 2);
        QCOMPARE(m_prompts.warnings, QStringList{QStringLiteral("当前页签只允许打开2个分时！")});
        QVERIFY(box.isHidden());
    }

    // The two tiles are different tools, so neither repeats. It is the total of 1 for the page
    // that refuses the second, and the message speaks of tools in general instead of a label.
    void thePageLimitOfTheToolboxRefuses()
    {
        useCatalogue(QJsonObject{{"categories", QJsonArray{"A"}},
                                 {"OneWidgetOpenNum", 1},
                                 {"A", QJsonArray{tileItem(101, "分时"), tileItem(102, "K线")}}});
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        FakeContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        box.setLayoutEditWidget(&page);
        tileOf(box, 0, 0)->iconButton()->click();
        tileOf(box, 0, 1)->iconButton()->click();
        QCOMPARE(panelsOf(page).size(), 1);
        QCOMPARE(m_prompts.warnings, QStringList{QStringLiteral("当前页签只允许打开1个工具！")});
    }

    // A tile's panel goes into free room of the page as the user sees it: against the other
    // panels' edges at the size it wants, else into any free spot, else shrunk towards its
    // minimum into the roomiest one. Placeholders of panels that could not be built take no room.
    void tilesPlacePanelsInFreeRoom_data()
    {
        QTest::addColumn<QList<QRect>>("existing");
        QTest::addColumn<bool>("placeholder");
        QTest::addColumn<QSize>("wanted");
        // In canvas coordinates. In the first row the panel beside ends at 390 + 400 = 790,
        // exactly on the limit, so it keeps its size.
        QTest::addColumn<QRect>("expected");
        // The page shows 800 x 600: a panel placed within 790 x 590 leaves the canvas's
        // margin in view, and no scroll bar comes.
        QTest::newRow("beside, up to the right edge")
            << QList<QRect>{{0, 0, 390, 200}} << false << QSize(400, 200) << QRect(390, 0, 400, 200);
        // The placeholder is put at the very corner where the new panel is expected, so counting
        // it as taken would push the panel elsewhere.
        QTest::newRow("a placeholder takes no room") << QList<QRect>{} << true << QSize(300, 200) << QRect(0, 0, 300, 200);
        // Directly beside the first panel, at 300,0, the new one would cover the second; below the
        // second, at 400,100, it would reach 890; below the first it would reach a height of 800.
        // What fits is the right edge of one combined with the lower edge of the other, 300,100,
        // ending at 790 and 500.
        QTest::newRow("free room at no panel's side")
            << QList<QRect>{{0, 0, 300, 400}, {400, 0, 390, 100}} << false << QSize(490, 400)
            << QRect(300, 100, 490, 400);
        // Below the panel 590 - 300 = 290 of height is left, so the height shrinks from 400 to 290
        // while the width of 600 fits and stays.
        QTest::newRow("shrunk into the room left")
            << QList<QRect>{{0, 0, 790, 300}} << false << QSize(600, 400) << QRect(0, 300, 600, 290);
        // The full 500 x 300 fits nowhere. Below the first panel, at 0,250, just 200 of width is
        // free, which gives 200 x 300. At 0,350 the whole width is free with 240 of height, and
        // the 500 x 240 there is the larger.
        QTest::newRow("the roomiest spot, not the first")
            << QList<QRect>{{0, 0, 200, 250}, {200, 0, 590, 350}} << false << QSize(500, 300)
            << QRect(0, 350, 500, 240);
    }

    void tilesPlacePanelsInFreeRoom()
    {
        QFETCH(QList<QRect>, existing);
        QFETCH(bool, placeholder);
        QFETCH(QSize, wanted);
        QFETCH(QRect, expected);
        useCatalogue(QJsonObject{
            {"categories", QJsonArray{"A"}},
            {"A", QJsonArray{tileItem(101, "分时", QJsonObject{{"iniw", wanted.width()}, {"inih", wanted.height()}})}}});
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        FakeContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        QJsonArray items;
        if (placeholder) {
            // Both warnings belong to the one broken panel and must be announced before
            // setConfigure() builds it.
            TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"), 1);
            TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 1);
            QJsonObject broken = brokenPanel(7);
            broken.insert(QStringLiteral("x"), 0);
            broken.insert(QStringLiteral("y"), 0);
            items.append(broken);
        }
        for (const QRect &r : existing)
            items.append(sizedPanel(1, r.x(), r.y(), r.width(), r.height()));
        page.setConfigure(freePage(items));
        // Checked right after loading, so that a warning found here comes from the page's
        // description and not from the click below.
        HOST_VERIFY_NO_WARNINGS();
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QList<CPanelEditor *> before = panelsOf(page);
        // The placeholder is counted among the page's panels although it is hidden.
        QCOMPARE(before.size(), existing.size() + (placeholder ? 1 : 0));
        if (placeholder)
            QVERIFY(before.first()->isHidden());

        box.setLayoutEditWidget(&page);
        tileOf(box, 0, 0)->iconButton()->click();
        QVERIFY(m_prompts.warnings.isEmpty());
        const QList<CPanelEditor *> after = panelsOf(page);
        QCOMPARE(after.size(), before.size() + 1);
        // A panel just added becomes the page's current one; not being among the earlier panels
        // proves that it is new.
        CPanelEditor *added = page.currentPanel();
        QVERIFY(added && !before.contains(added));
        // The rows expect panels as low as 240, which holds only while the tool's own minimum
        // stays below that. If the minimum grows, this fails with its size instead of leaving a
        // puzzling geometry.
        QVERIFY2(added->minimumSizeHint().width() <= 300 && added->minimumSizeHint().height() <= 200,
                 qPrintable(QStringLiteral("minimum %1 x %2")
                                .arg(added->minimumSizeHint().width())
                                .arg(added->minimumSizeHint().height())));
        QCOMPARE(added->geometry(), expected);
        const QScrollArea *area = page.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // The viewport keeps the page's full size, so no scroll bar has taken a strip of it. It is
        // waited for because a scroll bar may come with a later layout pass.
        QTRY_COMPARE(area->viewport()->size(), QSize(800, 600));
    }

    // On a page scrolled away from its corner, a tile's panel goes where the user looks: into
    // the part of the canvas in view, not to the canvas's corner out of sight.
    void tilesPlacePanelsInTheScrolledView()
    {
        useCatalogue(QJsonObject{{"categories", QJsonArray{"A"}},
                                 {"A", QJsonArray{tileItem(101, "分时", QJsonObject{{"iniw", 300}, {"inih", 200}})}}});
        CPanelToolBox box;
        QVERIFY(box.loadPanels());
        FakeContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        // One panel near the canvas's corner and one far out: the canvas scrolls both ways.
        page.setConfigure(freePage({sizedPanel(1, 0, 0, 300, 200), sizedPanel(1, 1600, 1200, 300, 200)}));
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *area = page.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        QVERIFY(area);
        page.adjustContentSize();
        // The far panel ends at 1900,1400, so in a view of 800 x 600 the canvas scrolls by at
        // least 1100 and 800. The wait is needed because a scroll bar cuts a value down to its
        // current maximum, and the positions set next would fall short.
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() >= 700 && area->verticalScrollBar()->maximum() >= 500);
        // The view now starts at 700,500 of the canvas. One panel ends at 300,200 and the other
        // begins at 1600,1200, so neither reaches into it and the new panel can keep its full 300
        // x 200.
        area->horizontalScrollBar()->setValue(700);
        area->verticalScrollBar()->setValue(500);

        box.setLayoutEditWidget(&page);
        tileOf(box, 0, 0)->iconButton()->click();
        QVERIFY(m_prompts.warnings.isEmpty());
        CPanelEditor *added = page.currentPanel();
        QVERIFY(added && panelsOf(page).size() == 3);
        // The panel's own position is on the canvas, so it is mapped to the viewport: a panel at
        // 700,500 of the canvas stands at 0,0 of the view.
        const QRect inView(added->mapTo(area->viewport(), QPoint(0, 0)), added->size());
        QVERIFY2(area->viewport()->rect().contains(inView),
                 qPrintable(QStringLiteral("placed at %1,%2 of the canvas, %3,%4 of the view")
                                .arg(added->x())
                                .arg(added->y())
                                .arg(inView.x())
                                .arg(inView.y())));
        QCOMPARE(added->size(), QSize(300, 200));
    }

    // The shipped quote tools added one after another to a blank page of a workspace in the
    // window a user has: each goes where it covers no other panel, while a spot is left for
    // it at its minimum; only then on the cascade.
    void theShippedToolsFillABlankPage_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("default window") << QSize(1066, 768);
        QTest::newRow("wide window") << QSize(1600, 880);
    }

    void theShippedToolsFillABlankPage()
    {
        QFETCH(QSize, window);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        // Runs even when a check ends the test early. As it is declared before the view, it is
        // destroyed after it, so the widgets are gone before the skin is unloaded.
        const auto unload = qScopeGuard([&skins] { skins.Cleanup(); });
        QVERIFY(skins.ChangeSkin(QStringLiteral("黑色")) && skins.ChangeStyle(QStringLiteral("标准")));
        TestSupport::useProgramFont();
        useFolders(m_userDir);
        QVERIFY(CHostContext::instance().templates().loadViews());
        // Loads the shipped catalogue again, since the tests before leave their made-up one in the
        // layouts. The view below takes its toolbox from what is loaded here.
        QVERIFY(CHostContext::instance().layouts().loadPanelToolBox());

        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject());
        view.resize(window);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CLayoutEditWidget *page = view.currentPage();
        CCustomWidget *gallery = view.templateGallery();
        // The gallery gets its page with a delay. A click on its tile before that would not act on
        // this page.
        QTRY_COMPARE(gallery->page(), page);
        tileOf(gallery->allTab(), QStringLiteral("新建空白页面"), false)->iconButton()->click();
        QVERIFY(page->isTemplateChooserClosed());
        CPanelToolBox *box = view.toolBox();
        QVERIFY(box->isVisible());
        const QScrollArea *area = page->findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // Measured before the first panel is added, as the size to place within and to compare
        // with at the end.
        const QSize view0 = area->viewport()->size();

        const int tools = gridOf(*box, 0)->items().size();
        QCOMPARE(tools, 8);
        QList<QRect> taken;
        int cascaded = 0;
        for (int i = 0; i < tools; ++i) {
            tileOf(*box, 0, i)->iconButton()->click();
            // The eight tools stay under the shipped limit of 10 for a page, so a refusal would be
            // an error here.
            QVERIFY(m_prompts.warnings.isEmpty());
            CPanelEditor *added = page->currentPanel();
            QVERIFY(added);
            const QRect placed = added->geometry();
            const QSize minimum = added->minimumSizeHint();
            // Compared with all panels placed so far, including those that went on the cascade.
            const bool overlaps = std::any_of(taken.cbegin(), taken.cend(),
                                              [&placed](const QRect &r) { return r.intersects(placed); });
            // The view as it was: what the user sees, less the canvas's margin of 10.
            const QRect free(QPoint(0, 0), view0 - QSize(10, 10));
            // A panel that covers another or leaves the free part counts as cascaded. That is
            // accepted only if a search of every point finds no spot even for its minimum, a check
            // that does not lean on the placement's own way of looking for room.
            if (overlaps || !free.contains(placed)) {
                ++cascaded;
                QVERIFY2(!hasRoom(free, taken, minimum),
                         qPrintable(QStringLiteral("tool %1 of %2 x %3 went to %4,%5 with room left")
                                        .arg(i + 1)
                                        .arg(minimum.width())
                                        .arg(minimum.height())
                                        .arg(placed.x())
                                        .arg(placed.y())));
            } else {
                QVERIFY(placed.width() >= minimum.width() && placed.height() >= minimum.height());
            }
            taken << placed;
        }
        // Some tools are left over in the smaller window: the page is full by then.
        QVERIFY(cascaded < tools);
        // Nothing placed beside the others brought a scroll bar.
        QCOMPARE(area->viewport()->size(), view0);
    }

    void theWorkspaceTargetsItsCurrentPage()
    {
        useCatalogue(QJsonObject{{"categories", QJsonArray{"A"}}, {"A", QJsonArray{tileItem(101, "分时")}}});
        FakeContainer container;
        // The view fills its toolbox while it is being built, as the tab is there without a call
        // to loadPanels(). The catalogue must therefore be loaded first.
        CLayoutEditView view(&container, nullptr);
        CPanelToolBox *box = view.toolBox();
        QVERIFY(box);
        QCOMPARE(box->tabWidget()->count(), 1);
        QVERIFY(box->isHidden());
        // The current page is counted from 0, so 2 is the last of the three.
        view.loadPages(QJsonObject{{"panels", QJsonArray{freePage({}), freePage({}), freePage({})}}, {"current", 2}});
        QCOMPARE(box->layoutEditWidget(), view.page(2));

        tileOf(*box, 0, 0)->iconButton()->click();
        QCOMPARE(panelsOf(*view.page(2)).size(), 1);
        QVERIFY(panelsOf(*view.page(0)).isEmpty());

        // Closes the very page the toolbox points at. It has to move on to the page that becomes
        // current, or the next click would go to a page that is closed.
        view.closePage(2);
        QCOMPARE(box->layoutEditWidget(), view.currentPage());
        // Needed beside the comparison, which would also hold if both were null.
        QVERIFY(box->layoutEditWidget());

        // The box shows only when both arguments are true; the calls that follow try both and then
        // the other one alone.
        view.showToolBox(true, false);
        QVERIFY(box->isHidden());
        view.showToolBox(true, true);
        QVERIFY(box->isVisible());
        view.showToolBox(false, true);
        QVERIFY(box->isHidden());
    }
};

HOST_TEST_MAIN(TestPanelToolBox)
#include "tst_paneltoolbox.moc"
