// The tab style: tab sizes, tabs and base painted from skin keys chosen by the tab
// bar's properties, and nothing painted for anything else; and the three tab bars that
// install it getting its sizes and paint under the skin's application style sheet.

#include "../widgets/PaintRecorder.h"
#include "PageFixture.h"
#include "pages/CustomTabStyle.h"
#include "pages/CustomWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/PanelToolBox.h"
#include "support/TestSupport.h"

#include <Skin.h>

#include <QApplication>
#include <QPainter>
#include <QRegion>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Looks the colour up in the skin singleton by key, so the expected values come from the skin that
// initTestCase loads and not from literals. It must therefore run after that load.
QColor colorOf(const char *key)
{
    return QuillonSkin::CSkin::Instance().GetColor(QLatin1String(key));
}

// A widget that paints only what the test asks of the style, carrying the tab bar's properties.
class Canvas : public QWidget
{
public:
    // Called from paintEvent with a painter already open on this widget. Lambdas that capture the
    // style or an option by reference need both to outlive the recording.
    std::function<void(QPainter *, const QWidget *)> paint;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Calling an empty std::function throws, so a canvas without a callback has to be caught
        // here; it then paints nothing.
        if (paint)
            paint(&painter, this);
    }
};

// Fields not set here keep the QStyleOptionTab defaults, so the tab has no icon and no button
// sizes unless a test adds them, as buttonsKeepTheTextClear does.
QStyleOptionTab tabOption(const QRect &rect, const QString &text, bool selected,
                          QTabBar::Shape shape = QTabBar::RoundedNorth)
{
    QStyleOptionTab option;
    option.rect = rect;
    option.text = text;
    option.shape = shape;
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    return option;
}

// The three owners of tab bars with the style, built as the program builds them.
struct StyledBars
{
    // Declared before workspace, which is given its address. Members are built in this order and
    // destroyed in reverse, so the container exists for as long as the workspace does.
    PanelFixture::FakeContainer container;
    CCustomWidget gallery{nullptr};
    CPanelToolBox toolBox;
    CLayoutEditView workspace{&container, nullptr};

    StyledBars()
    {
        for (const char *category : {"行情", "交易工具", "资讯"})
            toolBox.tabWidget()->addTab(new QWidget, QString::fromUtf8(category));
        QJsonArray pages;
        // Labels of 2, 8 and 2 characters, so the workspace's bar has tabs on both sides of the
        // 5-character step in growth().
        for (const char *label : {"看盘", "自定义页面一二三", "ab"})
            pages.append(QJsonObject{{"label", QString::fromUtf8(label)}, {"items", QJsonArray()}});
        workspace.loadPages(QJsonObject{{"panels", pages}});
        gallery.resize(900, 500);
        toolBox.resize(500, 400);
        workspace.resize(1200, 600);
        // The casts give the braced list one element type; three different pointer types would not
        // deduce.
        for (QWidget *owner :
             {static_cast<QWidget *>(&gallery), static_cast<QWidget *>(&toolBox), static_cast<QWidget *>(&workspace)})
            owner->show();
    }

    QList<QTabBar *> bars()
    {
        // The order matters to styledBarsKeepTheirSizesUnderTheSkinSheet: it pairs the bars of two
        // instances by index and takes the first as the gallery's. findChild returns null when
        // there is no tab bar, so the caller checks each pointer.
        return {gallery.findChild<QTabBar *>(), toolBox.tabWidget()->findChild<QTabBar *>(), workspace.tabBar()};
    }
};

// A tab bar without the style, whose tab sizes the test may ask.
class PlainBar : public QTabBar
{
public:
    using QTabBar::tabSizeHint;
};

// The widths of plain tabs with the same texts, buttons, font and mode as the bar's.
QList<int> plainTabWidths(const QTabBar *bar)
{
    // This bar is never shown. It serves to be asked for tabSizeHint, which is protected in
    // QTabBar and made public by PlainBar.
    PlainBar plain;
    plain.setFont(bar->font());
    plain.setDocumentMode(bar->documentMode());
    plain.setTabsClosable(false);
    QList<int> widths;
    for (int i = 0; i < bar->count(); ++i) {
        plain.addTab(bar->tabText(i));
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
            if (QWidget *button = bar->tabButton(i, side)) {
                // A stand-in of the button's size: the bar makes room for what it is given.
                auto *standIn = new QWidget;
                standIn->setFixedSize(button->size());
                plain.setTabButton(i, side, standIn);
            }
        }
        // Asked after the tab's buttons are in place, because the size hint includes their room.
        widths << plain.tabSizeHint(i).width();
    }
    return widths;
}

QList<int> tabWidths(const QTabBar *bar)
{
    // Takes the rectangles as laid out, not the size hints, so a bar that squeezed or stretched
    // its tabs would show up in the comparison.
    QList<int> widths;
    for (int i = 0; i < bar->count(); ++i)
        widths << bar->tabRect(i).width();
    return widths;
}

// What the style adds to a tab of that text: 15 per started group of 5 characters.
int growth(const QString &text)
{
    // Integer division rounds up to whole groups: an empty text gives 0, 1 to 5 characters give
    // 15, 6 give 30 and 11 give 45. This matches the widths in tabSizes_data, where 11 characters
    // turn 50 into 95.
    return 15 * ((text.size() + 4) / 5);
}

QVector<PaintOp> ofKinds(const QVector<PaintOp> &ops, QList<PaintOp::Kind> kinds)
{
    // Keeps the recorded order, which callers rely on when they take the first text or compare a
    // sequence.
    QVector<PaintOp> out;
    for (const PaintOp &op : ops) {
        if (kinds.contains(op.kind))
            out << op;
    }
    return out;
}

// Fills (plain or rounded) of that rectangle, in painting order, as (kind, colour).
QList<QPair<PaintOp::Kind, QColor>> fillsOf(const QVector<PaintOp> &ops, const QRect &rect)
{
    QList<QPair<PaintOp::Kind, QColor>> out;
    for (const PaintOp &op : ops) {
        // The rectangle must equal the given one, so a fill that merely overlaps it, or is inset
        // differently, is left out. An expected list thus checks the place, the order and the
        // number of fills together.
        if ((op.kind == PaintOp::Fill || op.kind == PaintOp::Path) && op.rect == QRectF(rect))
            out << qMakePair(op.kind, op.color);
    }
    return out;
}

} // namespace

// Qt Test runs the slots in the order declared, between initTestCase and cleanupTestCase. They
// share the loaded skin and an empty application style sheet; the last test sets a sheet and must
// clear it again.
class TestCustomTabStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Installed before the skin is loaded, so that loading comes under the warning check in
        // cleanupTestCase too. If the load then fails, Qt Test runs none of the test functions.
        TestSupport::WarningGuard::install();
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
        // The skin's style sheet would paint these widgets itself; only the style is under test.
        qApp->setStyleSheet(QString());
    }

    void cleanupTestCase()
    {
        // Repeated here because a failed check in the last test returns before that test clears
        // its sheet.
        qApp->setStyleSheet(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    // Horizontal tabs take the bar's height, 36, and add the growth to the width of the contents.
    // The vertical tab takes the bar's width, 300, and its height becomes 20 + 15 = 35, although
    // the same 11 characters add 45 to a horizontal tab.
    void tabSizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("expected");

        // Contents 50 x 20 on a bar of 300 x 36.
        QTest::newRow("empty") << QString() << int(QTabBar::RoundedNorth) << QSize(50, 36);
        QTest::newRow("2 characters") << QStringLiteral("全部") << int(QTabBar::RoundedNorth) << QSize(65, 36);
        QTest::newRow("4 characters") << QStringLiteral("最近浏览") << int(QTabBar::RoundedSouth) << QSize(65, 36);
        QTest::newRow("5 characters") << QStringLiteral("abcde") << int(QTabBar::TriangularNorth) << QSize(65, 36);
        QTest::newRow("6 characters") << QStringLiteral("自定义页面一") << int(QTabBar::RoundedNorth) << QSize(80, 36);
        QTest::newRow("11 characters") << QStringLiteral("abcdefghijk") << int(QTabBar::RoundedNorth) << QSize(95, 36);
        QTest::newRow("vertical") << QStringLiteral("abcdefghijk") << int(QTabBar::RoundedWest) << QSize(300, 35);
    }

    void tabSizes()
    {
        QFETCH(QString, text);
        QFETCH(int, shape);
        QFETCH(QSize, expected);
        CustomTabStyle style;
        QTabBar bar;
        bar.resize(300, 36);
        // The option's rectangle is left null, so the 36 or 300 in the expected size can come only
        // from the bar passed as the widget.
        const QStyleOptionTab option = tabOption(QRect(), text, false, QTabBar::Shape(shape));
        QCOMPARE(style.sizeFromContents(QStyle::CT_TabBarTab, &option, QSize(50, 20), &bar), expected);
    }

    void otherSizesAndPaintsAreLeftAlone()
    {
        CustomTabStyle style;
        QStyleOptionButton button;
        button.rect = QRect(0, 0, 80, 24);
        button.text = QStringLiteral("按钮");
        // The size comes back as given, with no button margins added, and a null widget is
        // accepted for it.
        QCOMPARE(style.sizeFromContents(QStyle::CT_PushButton, &button, QSize(40, 12), nullptr), QSize(40, 12));

        Canvas canvas;
        canvas.resize(200, 100);
        // These properties make a tab bar's background and border appear in pageViewBar. With them
        // set, an empty recording shows that the kind of element decides, and not a missing
        // property.
        canvas.setProperty("hasBackground", true);
        canvas.setProperty("hasBorder", true);
        canvas.paint = [&style, &button](QPainter *painter, const QWidget *widget) {
            style.drawControl(QStyle::CE_PushButton, &button, painter, widget);
            QStyleOptionFocusRect focus;
            focus.rect = QRect(0, 0, 50, 20);
            style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
            // A plain QStyleOption instead of a QStyleOptionTabBarBase: the element is the tab
            // bar's base, but the option is not of the type that belongs to it, and nothing may be
            // painted.
            QStyleOption plain;
            plain.rect = QRect(0, 0, 50, 20);
            style.drawPrimitive(QStyle::PE_FrameTabBarBase, &plain, painter, widget);
            QStyleOptionSlider slider;
            slider.rect = QRect(0, 0, 16, 100);
            style.drawComplexControl(QStyle::CC_ScrollBar, &slider, painter, widget);
        };
        QVERIFY(PaintRecorder::record(&canvas).isEmpty());
    }

    void galleryAndToolboxBar()
    {
        // Declared before the bar, so it is destroyed after it. QWidget::setStyle does not take
        // ownership, and the bar uses the style until its own end.
        CustomTabStyle style;
        QTabBar bar;
        bar.setProperty("customWidegt", true);
        bar.setProperty("roundCorner", 2);
        bar.setProperty("ClientTabBarStyle", true);
        bar.setDrawBase(true);
        bar.setDocumentMode(true);
        bar.setStyle(&style);
        bar.addTab(QStringLiteral("全部"));
        bar.addTab(QStringLiteral("最近浏览"));
        bar.addTab(QStringLiteral("我的"));
        bar.setCurrentIndex(1);
        bar.resize(400, 36);
        const QVector<PaintOp> ops = PaintRecorder::record(&bar);

        // Painted tabs are inset 4 pixels at top and bottom and 2 at the sides, except that the
        // first tab keeps its left edge. In a bar 36 high, each is 28 high.
        const QRect first = bar.tabRect(0).adjusted(0, 4, -2, -4);
        const QRect current = bar.tabRect(1).adjusted(2, 4, -2, -4);
        // Confirms what the rectangles above assume: the first tab begins at the bar's left edge
        // and tabs fill its height.
        QCOMPARE(bar.tabRect(0).x(), 0);
        QCOMPARE(bar.tabRect(0).height(), 36);
        using Fill = QPair<PaintOp::Kind, QColor>;
        QCOMPARE(fillsOf(ops, first), (QList<Fill>{{PaintOp::Path, colorOf("QTabBarCustomTabBack")}}));
        // The selected tab gets the ordinary back first and the selected colour over it, so the
        // order of the two fills decides what is seen.
        QCOMPARE(fillsOf(ops, current), (QList<Fill>{{PaintOp::Path, colorOf("QTabBarCustomTabBack")},
                                                     {PaintOp::Path, colorOf("QTabBarCustomSelectBack")}}));
        // Tabs and their texts only: no base, no outlines.
        QCOMPARE(ofKinds(ops, {PaintOp::Fill, PaintOp::Outline}).size(), 0);
        // Three ordinary backs and one selected back, all rounded.
        QCOMPARE(ofKinds(ops, {PaintOp::Path}).size(), 4);
        // A text may be recorded in several pieces, so the pieces in the selected colour are
        // collected and joined before they are compared.
        QStringList selectedTexts;
        for (const PaintOp &op : ofKinds(ops, {PaintOp::Text})) {
            if (op.color == colorOf("QTabBarCustomSelectText"))
                selectedTexts << op.text;
            else
                QCOMPARE(op.color, colorOf("QTabBarCustomText"));
        }
        QCOMPARE(selectedTexts.join(QString()), QStringLiteral("最近浏览"));
    }

    void pageViewBar()
    {
        CustomTabStyle style;
        QTabBar bar;
        for (const char *name : {"hasBorder", "drawSelectBack", "hasBackground", "Layout_Widget", "QTabBarTabBack"})
            bar.setProperty(name, true);
        bar.setDrawBase(true);
        bar.setDocumentMode(true);
        bar.setStyle(&style);
        bar.addTab(QStringLiteral("自定义(1)"));
        bar.addTab(QStringLiteral("自定义(2)"));
        bar.setCurrentIndex(0);
        bar.resize(400, 30);
        const QVector<PaintOp> ops = PaintRecorder::record(&bar);
        // Checked first because the lines below index the first three operations, and QVector::at
        // requires a valid index.
        QVERIFY(ops.size() >= 3);
        const QRectF whole(bar.rect());
        // The base comes before the tabs: its fill, then its border over the same rectangle.
        // Painted later, the fill would cover the tabs.
        QCOMPARE(ops.at(0).kind, PaintOp::Fill);
        QCOMPARE(ops.at(0).rect, whole);
        QCOMPARE(ops.at(0).color, colorOf("QTabBarBack"));
        QCOMPARE(ops.at(1).kind, PaintOp::Outline);
        QCOMPARE(ops.at(1).rect, whole);
        QCOMPARE(ops.at(1).color, colorOf("QTabBarBorder"));
        QCOMPARE(ops.at(2).kind, PaintOp::Outline);
        QCOMPARE(ops.at(2).color, colorOf("QTabBarCustomBack"));

        // Without the rounded gallery look, tabs are inset by 1 pixel on every side.
        const QRect current = bar.tabRect(0).adjusted(1, 1, -1, -1);
        const QRect other = bar.tabRect(1).adjusted(1, 1, -1, -1);
        using Fill = QPair<PaintOp::Kind, QColor>;
        QCOMPARE(fillsOf(ops, current), (QList<Fill>{{PaintOp::Fill, colorOf("QTabBarTabBack")},
                                                     {PaintOp::Fill, colorOf("QTabBarSelectBack")}}));
        QCOMPARE(fillsOf(ops, other), (QList<Fill>{{PaintOp::Fill, colorOf("QTabBarTabBack")}}));
        // Counts the outlines that lie on either inset tab. Two are expected, one for each tab,
        // whether selected or not; the base's outline covers the whole bar and does not count.
        int outlines = 0;
        for (const PaintOp &op : ofKinds(ops, {PaintOp::Outline}))
            outlines += op.rect == QRectF(current) || op.rect == QRectF(other) ? 1 : 0;
        QCOMPARE(outlines, 2);
    }

    // An invalid QVariant stands for a bar on which the property is not set at all. Zero and
    // negative values must look the same as that, and any positive value in the rows rounds the
    // tab.
    void roundCornerAndSelectionBar_data()
    {
        QTest::addColumn<QVariant>("roundCorner");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("negative") << QVariant(-3) << false;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("2") << QVariant(2) << true;
    }

    void roundCornerAndSelectionBar()
    {
        QFETCH(QVariant, roundCorner);
        QFETCH(bool, rounded);
        CustomTabStyle style;
        Canvas canvas;
        canvas.resize(200, 40);
        canvas.setProperty("QTabBarTabBack", true);
        canvas.setProperty("drawSelectLine", true);
        if (roundCorner.isValid())
            canvas.setProperty("roundCorner", roundCorner);
        const QStyleOptionTab option = tabOption(QRect(10, 0, 100, 40), QStringLiteral("页"), true);
        canvas.paint = [&style, &option](QPainter *painter, const QWidget *widget) {
            style.drawControl(QStyle::CE_TabBarTab, &option, painter, widget);
        };
        const QVector<PaintOp> ops = PaintRecorder::record(&canvas);
        // The option's rectangle (10, 0, 100 x 40) inset by 1 on each side. Its bottom edge is at
        // 1 + 38 = 39, so the 3-pixel selection bar begins at y = 36.
        const QRect r(11, 1, 98, 38);
        using Fill = QPair<PaintOp::Kind, QColor>;
        // One fill even though the tab is selected: drawSelectBack is not set, so the selection
        // shows in the bar and the text colour instead.
        QCOMPARE(fillsOf(ops, r), (QList<Fill>{{rounded ? PaintOp::Path : PaintOp::Fill, colorOf("QTabBarTabBack")}}));
        // The selection bar: 3 pixels at the bottom, never rounded.
        QCOMPARE(fillsOf(ops, QRect(11, 36, 98, 3)), (QList<Fill>{{PaintOp::Fill, colorOf("QTabBarSelectLine")}}));
        const QVector<PaintOp> texts = ofKinds(ops, {PaintOp::Text});
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first().color, colorOf("QTabBarSelectText"));
    }

    void buttonsKeepTheTextClear()
    {
        CustomTabStyle style;
        Canvas canvas;
        canvas.resize(220, 30);
        // Returns the left edge of the first recorded text, or -1 when no text was painted; the
        // check that plain is above 0 rules that out for the tab without buttons.
        const auto textX = [&](const QSize &left, const QSize &right) {
            QStyleOptionTab option = tabOption(QRect(0, 0, 200, 30), QStringLiteral("ab"), false);
            option.leftButtonSize = left;
            option.rightButtonSize = right;
            // The option is captured by value because it is local to this lambda, while the canvas
            // keeps the callback after the lambda returns.
            canvas.paint = [&style, option](QPainter *painter, const QWidget *widget) {
                style.drawControl(QStyle::CE_TabBarTab, &option, painter, widget);
            };
            const QVector<PaintOp> texts = ofKinds(PaintRecorder::record(&canvas), {PaintOp::Text});
            return texts.isEmpty() ? -1.0 : texts.first().rect.x();
        };
        const double plain = textX(QSize(), QSize());
        QVERIFY(plain > 0);
        // The text is centred in the room the buttons leave, so it moves by half a button's width:
        // a right button of 20 moves it 10 to the left, a left button of 24 moves it 12 to the
        // right.
        QCOMPARE(textX(QSize(), QSize(20, 16)), plain - 10);
        QCOMPARE(textX(QSize(24, 16), QSize()), plain + 12);
    }

    void verticalTabsPaintTheirText()
    {
        CustomTabStyle style;
        Canvas canvas;
        canvas.resize(40, 200);
        canvas.setProperty("hasBorder", true);
        // A tab 40 wide and 120 high, so its text runs along the longer side and the painter has
        // to be turned. An outline left unturned would be about 120 wide and fail the containment
        // check below, which allows one extra pixel each way.
        const QStyleOptionTab option =
            tabOption(QRect(0, 0, 40, 120), QStringLiteral("竖"), true, QTabBar::RoundedWest);
        canvas.paint = [&style, &option](QPainter *painter, const QWidget *widget) {
            style.drawControl(QStyle::CE_TabBarTab, &option, painter, widget);
        };
        const QVector<PaintOp> ops = PaintRecorder::record(&canvas);
        QCOMPARE(ofKinds(ops, {PaintOp::Text}).size(), 1);
        const QVector<PaintOp> outlines = ofKinds(ops, {PaintOp::Outline});
        QCOMPARE(outlines.size(), 1);
        // Turned back into the canvas, the outline covers the inset tab.
        QVERIFY(QRectF(0, 0, 41, 121).contains(outlines.first().rect));
    }

    // A bar asking for its scroll buttons at its start has them there side by side, the one
    // back to the first tabs first, in either direction; a bar that does not has them where the
    // application style puts them. Clicked where they show, each scrolls its way until the first
    // or the last tab lies whole in sight, and the tab it scrolls to lies whole beside the
    // buttons: none left half under them. (Buttons at the end leave the start to the sliver of
    // a tab Qt keeps for a tear indicator, which this style does not paint.)
    void scrollButtonsAtTheStartOrTheEnd_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("at the start, left to right") << true << Qt::LeftToRight;
        QTest::newRow("at the start, right to left") << true << Qt::RightToLeft;
        QTest::newRow("at the end, left to right") << false << Qt::LeftToRight;
        QTest::newRow("at the end, right to left") << false << Qt::RightToLeft;
    }

    void scrollButtonsAtTheStartOrTheEnd()
    {
        QFETCH(bool, atStart);
        QFETCH(Qt::LayoutDirection, direction);
        CustomTabStyle style;
        QTabBar bar;
        if (atStart)
            bar.setProperty("scrollButtonsAtStart", true);
        bar.setLayoutDirection(direction);
        bar.setStyle(&style);
        bar.setUsesScrollButtons(true);
        // Without eliding, the tabs keep their full width; twelve of them overflow the 400 pixels,
        // and the bar has to show its scroll buttons.
        bar.setElideMode(Qt::ElideNone);
        constexpr int kTabs = 12;
        for (int i = 1; i <= kTabs; ++i)
            bar.addTab(QStringLiteral("页签%1").arg(i));
        bar.resize(400, 30);
        bar.show();
        // The clicks below go through the window handle, and the button positions are read from
        // the shown bar, so the window must be up first.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        const bool leftToRight = direction == Qt::LeftToRight;
        QToolButton *toFirst = nullptr;
        QToolButton *toLast = nullptr;
        // The buttons are told apart by their arrows. From right to left the first tab lies at the
        // right, so the arrow back to it points right.
        for (QToolButton *button : bar.findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (button->arrowType() == (leftToRight ? Qt::LeftArrow : Qt::RightArrow))
                toFirst = button;
            else if (button->arrowType() == (leftToRight ? Qt::RightArrow : Qt::LeftArrow))
                toLast = button;
        }
        QVERIFY(toFirst && toFirst->isVisible() && toLast && toLast->isVisible());
        if (atStart) {
            // The rectangles are written for left to right and mirrored by visualRect. With
            // buttons 16 wide, the first lies at x = 0, or at x = 384 in a bar of 400 running
            // right to left.
            const int width = toFirst->width();
            QCOMPARE(toFirst->geometry(), QStyle::visualRect(direction, bar.rect(), QRect(0, 0, width, bar.height())));
            QCOMPARE(toLast->geometry(),
                     QStyle::visualRect(direction, bar.rect(), QRect(width, 0, toLast->width(), bar.height())));
        } else {
            QStyleOption option;
            option.initFrom(&bar);
            QStyle *application = QApplication::style();
            // Compares centres, so the buttons may differ in size from the application style's
            // rectangles but not in place.
            QCOMPARE(toFirst->geometry().center(),
                     application->subElementRect(QStyle::SE_TabBarScrollLeftButton, &option, &bar).center());
            QCOMPARE(toLast->geometry().center(),
                     application->subElementRect(QStyle::SE_TabBarScrollRightButton, &option, &bar).center());
        }

        // The part of the bar where a tab can be seen: its area less the two buttons, which lie
        // over it.
        QRegion shown(bar.rect());
        shown -= toFirst->geometry();
        shown -= toLast->geometry();
        // A tab is whole when nothing of it falls outside the visible part, and partly shown when
        // it shares at least some area with it.
        const auto whole = [&](int index) { return (QRegion(bar.tabRect(index)) - shown).isEmpty(); };
        const auto partly = [&](int index) { return !(QRegion(bar.tabRect(index)) & shown).isEmpty(); };
        // The tab nearest the first (or the last) that shows at all shows whole.
        const auto nearestWhole = [&](bool fromFirst) {
            // Walks inwards from the chosen end and judges the first tab that shows at all; tabs
            // scrolled out of sight are passed over. If none shows, the answer is false.
            for (int step = 0; step < kTabs; ++step) {
                const int index = fromFirst ? step : kTabs - 1 - step;
                if (partly(index))
                    return whole(index);
            }
            return false;
        };
        const auto click = [&bar](QToolButton *button) {
            // Sent to the window at the button's position and not to the button itself, so the
            // click reaches whatever lies there. The bar is its own window, so the button's
            // geometry is already in window coordinates.
            QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, button->geometry().center());
        };

        QVERIFY(whole(0));
        int clicks = 0;
        // Ends once the last tab is whole; the limit of one click per tab keeps a bar that does
        // not get there from looping forever.
        for (; clicks < kTabs && !whole(kTabs - 1); ++clicks) {
            const QRect before = bar.tabRect(0);
            click(toLast);
            // Tab rectangles move with the scroll offset, so an unchanged first tab means that the
            // click did nothing.
            QVERIFY2(bar.tabRect(0) != before, qPrintable(QStringLiteral("click %1 scrolled nothing").arg(clicks)));
            QVERIFY2(nearestWhole(false), qPrintable(QStringLiteral("after click %1 towards the last").arg(clicks)));
        }
        // More than one click must have been needed; a single jump to the end would leave the
        // stops in between untested.
        QVERIFY(clicks > 1);
        QVERIFY(whole(kTabs - 1));
        QVERIFY(!toLast->isEnabled());
        clicks = 0;
        for (; clicks < kTabs && !whole(0); ++clicks) {
            const QRect before = bar.tabRect(0);
            click(toFirst);
            QVERIFY2(bar.tabRect(0) != before, qPrintable(QStringLiteral("click %1 scrolled nothing").arg(clicks)));
            if (atStart)
                QVERIFY2(nearestWhole(true),
                         qPrintable(QStringLiteral("after click %1 towards the first").arg(clicks)));
        }
        QVERIFY(clicks > 1);
        QVERIFY(whole(0));
        QVERIFY(!toFirst->isEnabled());
    }

    // The program applies the skin's style sheet, whose rule for plain tab bars pads and
    // borders every tab. The gallery's, the toolbox's and the workspace's bars still get the
    // style's sizes: each tab as wide as a plain tab of the same text and buttons without any
    // sheet, plus the style's growth; and the style paints them.
    void styledBarsKeepTheirSizesUnderTheSkinSheet()
    {
        QList<QList<int>> plain;
        {
            // Lives in its own block, so these widgets are gone before the application gets the
            // sheet and the reference widths are untouched by it.
            StyledBars withoutSheet;
            for (QTabBar *bar : withoutSheet.bars()) {
                QVERIFY(bar && bar->count() >= 3);
                plain << plainTabWidths(bar);
            }
        }

        const QString sheet = QuillonSkin::CSkin::Instance().styleSheet();
        // Without a rule for plain tab bars in the sheet, the comparison below would pass without
        // showing anything.
        QVERIFY(sheet.contains(QStringLiteral(".QTabBar::tab")));
        // Set before the widgets are built, so they are created and shown under the sheet, as in
        // the program.
        qApp->setStyleSheet(sheet);
        {
            StyledBars program;
            const QList<QTabBar *> bars = program.bars();
            for (int b = 0; b < bars.size(); ++b) {
                QTabBar *bar = bars.at(b);
                QVERIFY(QTest::qWaitForWindowExposed(bar->window()));
                QList<int> expected;
                for (int i = 0; i < bar->count(); ++i) {
                    // The same bar and tab of the first run, by index. A text of 8 characters
                    // whose plain tab is 100 wide must give 130 here; padding from the sheet would
                    // make it differ.
                    expected << plain.at(b).at(i) + growth(bar->tabText(i));
                    // An empty text would add nothing and could not tell the style's size from a
                    // plain one.
                    QVERIFY(growth(bar->tabText(i)) > 0);
                }
                QCOMPARE(tabWidths(bar), expected);
            }

            // The gallery's tabs are painted by the style from its skin keys.
            const QVector<PaintOp> ops = PaintRecorder::record(bars.first());
            int customFills = 0;
            // Each tab gets this back once, the selected one included, as galleryAndToolboxBar
            // shows, so the count equals the number of tabs.
            for (const PaintOp &op : ofKinds(ops, {PaintOp::Path}))
                customFills += op.color == colorOf("QTabBarCustomTabBack") ? 1 : 0;
            QCOMPARE(customFills, bars.first()->count());
        }
        qApp->setStyleSheet(QString());
    }
};

// The test class is declared in this source file, so its moc output is included after it; the
// slots are found through that meta-object.
HOST_TEST_MAIN(TestCustomTabStyle)
#include "tst_customtabstyle.moc"
