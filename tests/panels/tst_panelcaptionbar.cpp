// Panel caption bar: titles and their shortcuts, the stock and its market filter,
// caption widgets, the group button, painting, double-click and dragging.

#include "PanelFixture.h"
#include "panels/PanelCaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/PaintRecorder.h"

#include <Quillon/TabBarEX.h>
#include <Skin.h>

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>

using PanelFixture::drag;
using PanelFixture::sendMouse;

namespace {

// Looks an item of the bar up by object name, at any depth. findChild gives null when there is no
// such child or when it is not a T, so the same call serves to fetch an item and to prove that it
// has not been made yet.
template <typename T = QWidget>
T *part(const QWidget *bar, const char *name)
{
    return bar->findChild<T *>(QLatin1String(name));
}

// Turns a market number and a code into the record that setStock takes; GetStock writes into its
// third argument. The tests use 0 for SZ, 1 for SH and 2 for HK, as the row names of
// marketFilter_data show.
Quillon::tagCodeWithName stockOf(int market, const char *code)
{
    Quillon::tagCodeWithName stock;
    Quillon::GetStock(short(market), code, stock);
    return stock;
}

// A floating dialog as far as a bar heading it sees one: it snaps what it is dragged to.
class TestDialog : public QWidget
{
public:
    // Keeps the frame it is asked about and answers with that frame's own corner, so nothing is
    // really snapped. A test can then read how often the bar asked and what it proposed, and the
    // dialog still lands exactly where the drag put it.
    QPoint snapToNeighbours(const QRect &frame)
    {
        asked.append(frame);
        return frame.topLeft();
    }
    // Heads the dialog with bar, as the floating dialog does with its panel's.
    void headWith(CPanelCaptionBar *bar)
    {
        // The lambda holds a bare pointer to the dialog, so the bar must not be dragged once the
        // dialog is gone. In the tests below the bar lives inside the dialog, as its child or its
        // panel's.
        bar->setDragTarget(this, [this](const QRect &frame) { return snapToNeighbours(frame); });
    }
    // Frames in the order they were asked about; the size of the list is the number of times the
    // bar asked.
    QList<QRect> asked;
};

// Collects the painted strings in paint order. The default colour is an invalid QColor, which
// turns the filter off; with a valid one only text of that colour counts, which is how a title in
// the watch list colour is told from an ordinary one.
QStringList texts(const QVector<PaintOp> &ops, const QColor &color = QColor())
{
    QStringList out;
    for (const PaintOp &op : ops) {
        if (op.kind == PaintOp::Text && (!color.isValid() || op.color == color))
            out << op.text;
    }
    return out;
}

} // namespace

// Qt Test calls initTestCase first and cleanupTestCase last, and runs a slot once for each row of
// the slot with the same name plus _data. The tests build their own parent and bar, but the skin
// and the watch list belong to the whole process, so a test that changes one of them puts it back.
class TestPanelCaptionBar : public QObject
{
    Q_OBJECT

private:
    // Folder for the user files of this run. As a member it lasts through the tests, and
    // QTemporaryDir removes it together with the test object.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        // Installed before the rest of the set-up so that warnings raised there count too;
        // cleanupTestCase ends with the matching check.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        PanelFixture::useFolders(m_userDir);
        // A failed check in initTestCase stops the whole run, so the tests below can rely on a
        // loaded skin when they look colours up by name.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    // With a single title the text and its key are joined, "盘口" and "F1" giving "盘口F1", and the
    // key also becomes a real shortcut. A title added later takes the place of the one before
    // instead of joining it.
    void singleTitleWithShortcut()
    {
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        bar->addTitle(QStringLiteral("盘口"), QStringLiteral("F1"));
        QCOMPARE(bar->title(), QStringLiteral("盘口F1"));
        const QList<QShortcut *> keys = parent.findChildren<QShortcut *>();
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys[0]->key(), QKeySequence(Qt::Key_F1));
        // Window context lets the key work while the focus is elsewhere in the same window, not
        // just in the bar.
        QCOMPARE(keys[0]->context(), Qt::WindowShortcut);

        bar->addTitle(QStringLiteral("分笔"), QString());
        QCOMPARE(bar->title(), QStringLiteral("分笔"));
        // The second title has no key of its own, and the F1 shortcut made for the first is still
        // there: replacing a title does not remove it.
        QCOMPARE(parent.findChildren<QShortcut *>().size(), 1);

        bar->setTitle(QStringLiteral("新"));
        QCOMPARE(bar->title(), QStringLiteral("新"));
    }

    void multiTitleShortcutsSelectTheirTab()
    {
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        bar->setMultiTitleMode(true);
        // The parent is never shown, so isVisible would be false for every item. isVisibleTo asks
        // instead whether the item would show if the bar did.
        QVERIFY(!part(bar, "title")->isVisibleTo(bar));
        QVERIFY(part(bar, "multi_title")->isVisibleTo(bar));
        bar->addTitle(QStringLiteral("A"), QStringLiteral("F2"));
        bar->addTitle(QStringLiteral("B"), QString());
        bar->addTitle(QStringLiteral("C"), QStringLiteral("F4"));
        auto *tabs = part<Quillon::CTabBarEX>(bar, "multi_title");
        QCOMPARE(tabs->Count(), 3);
        QCOMPARE(tabs->TabText(0), QStringLiteral("AF2"));
        QCOMPARE(tabs->CurrentIndex(), 0);

        // Made after the tabs were added, so whatever adding them emits is not counted.
        QSignalSpy changed(bar, &CPanelCaptionBar::multiTitleChanged);
        const QList<QShortcut *> keys = parent.findChildren<QShortcut *>();
        // A and C have keys; the empty text given for B makes no shortcut.
        QCOMPARE(keys.size(), 2);
        // Emitting activated stands in for a key press, which would need an active window. F4 is
        // the second shortcut but belongs to the third tab, so a handler that counted shortcuts
        // instead of tabs would choose 1 and not the expected 2.
        for (QShortcut *key : keys) {
            if (key->key() == QKeySequence(Qt::Key_F4))
                emit key->activated();
        }
        QCOMPARE(tabs->CurrentIndex(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);

        // Three tabs have the indexes 0 to 2. The first bad index is just past the end and the
        // next well past it; both leave the choice at 2.
        bar->setCurrentTitle(3);
        bar->setCurrentTitle(10);
        QCOMPARE(tabs->CurrentIndex(), 2);
        bar->setCurrentTitle(1);
        QCOMPARE(tabs->CurrentIndex(), 1);
    }

    // The items hidden at start are made when first shown; made, each is what the form had
    // (name, tooltip, size, image) and reports its click.
    void itemsHiddenAtStartAreMadeWhenShown_data()
    {
        // The last two columns matter only for a CImageButton: image is expected while the pointer
        // is elsewhere and hoverImage while it is over the button. The expansion row leaves both
        // empty.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("hoverImage");
        QTest::newRow("help") << "help"
                              << "说明" << QSize(14, 14) << "panel/PanelHelp"
                              << "panel/PanelHelp";
        QTest::newRow("refresh") << "refresh"
                                 << "刷新" << QSize(14, 14) << "Refresh"
                                 << "RefreshSel";
        QTest::newRow("expansion") << "expansion"
                                   << "设置" << QSize(45, 24) << QString() << QString();
    }

    void itemsHiddenAtStartAreMadeWhenShown()
    {
        QFETCH(QString, name);
        QFETCH(QString, toolTip);
        QFETCH(QSize, size);
        QFETCH(QString, image);
        QFETCH(QString, hoverImage);
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        // part() must give null here, which shows that the items do not exist yet, rather than
        // that they are hidden.
        for (const char *hidden : {"multi_title", "help", "refresh", "setting", "expansion"})
            QVERIFY2(!part(bar, hidden), hidden);
        QVERIFY(!bar->titleTabs());
        // Hiding what was never shown makes nothing.
        bar->setHelpVisible(false);
        bar->setRefreshVisible(false);
        bar->hideWindowButtons();
        QVERIFY(!part(bar, "help") && !part(bar, "refresh") && !part(bar, "setting"));

        QSignalSpy help(bar, &CPanelCaptionBar::clickHelp);
        QSignalSpy refresh(bar, &CPanelCaptionBar::clickRefresh);
        QSignalSpy maxMin(bar, &CPanelCaptionBar::clickMaxMin);
        // Shows or hides the item of the current row. The expansion has a call to show it but none
        // to hide it, so show(false) does nothing in that row, and the hide check at the end
        // leaves it out.
        const auto show = [&](bool on) {
            if (name == "help")
                bar->setHelpVisible(on);
            else if (name == "refresh")
                bar->setRefreshVisible(on);
            else if (on)
                bar->showExpansion();
        };
        show(true);
        // The name column is the object name as well, so one lookup serves all the rows.
        auto *button = part<QPushButton>(bar, name.toLatin1().constData());
        QVERIFY(button);
        QVERIFY(button->isVisibleTo(bar));
        QCOMPARE(button->toolTip(), toolTip);
        QCOMPARE(button->minimumSize(), size);
        // Equal minimum and maximum sizes fix the item, so the row layout cannot stretch it.
        QCOMPARE(button->maximumSize(), size);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->isFlat());
        // The real pointer may happen to lie over the button while the test runs, so the expected
        // image follows the button's own hover state.
        if (auto *imageButton = qobject_cast<CImageButton *>(button))
            QCOMPARE(imageButton->currentFrame().image, imageButton->isHovered() ? hoverImage : image);
        button->click();
        // The expansion item reports through clickMaxMin; help and refresh each have a signal
        // named after them.
        QSignalSpy &expected = name == "help" ? help : name == "refresh" ? refresh : maxMin;
        QCOMPARE(expected.count(), 1);
        // The right spy holds one click, and the sum over the three is also one, so the click
        // raised neither of the other two signals.
        QCOMPARE(help.count() + refresh.count() + maxMin.count(), 1);

        // Shown again, it is the same one.
        show(false);
        show(true);
        // A second show that built a new button instead of using the first would make this 2.
        QCOMPARE(bar->findChildren<QPushButton *>(name).size(), 1);
        if (name != "expansion") {
            show(false);
            QVERIFY(!button->isVisibleTo(bar));
        }
    }

    // Made in any order, the items take their places of the form: title, title tabs, help,
    // spacer, refresh, caption widgets, group, expansion, then the window buttons; a layout
    // of the owner stays right after the titles, and leading widgets before everything.
    void itemsMadeLaterTakeTheirPlaces()
    {
        // Lent to the bar, which gives them back as it goes: they outlive it.
        QLabel lentWidget(QStringLiteral("w"));
        QLabel lentLeading(QStringLiteral("l"));
        QLabel *widget = &lentWidget;
        QLabel *leading = &lentLeading;
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        auto *row = qobject_cast<QBoxLayout *>(bar->layout());
        QVERIFY(row);
        // The layout becomes an item of the bar's row, as the check of the order shows, and goes
        // with that row. The labels differ: they are lent, and live on the stack.
        auto *own = new QHBoxLayout;
        // The calls run against the order of the row on purpose: expansion before refresh, refresh
        // before help, and the title tabs after the layout they must stand in front of. An item
        // simply appended when it is made would end up in the wrong place.
        bar->insertLayoutAfterTitles(own, 1);
        bar->insertCaptionWidget(widget);
        bar->showExpansion();
        bar->setRefreshVisible(true);
        bar->setHelpVisible(true);
        bar->setMultiTitleMode(true);
        bar->insertLeadingWidget(leading);

        QStringList order;
        // Writes the row down as one word per item. The lent labels have no object name, so they
        // are matched by pointer before the bar's own items are named by objectName.
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem *item = row->itemAt(i);
            if (item->spacerItem())
                order << "spacer";
            else if (item->layout() == own)
                order << "own";
            else if (item->widget() == widget)
                order << "widget";
            else if (item->widget() == leading)
                order << "leading";
            else if (item->widget())
                order << item->widget()->objectName();
        }
        QCOMPARE(order, (QStringList{"leading", "title", "multi_title", "own", "help", "spacer", "refresh", "widget",
                                     "group", "expansion", "minimize", "maximize", "close"}));
        // The title tabs and help share the row's room, as in the form.
        QCOMPARE(row->stretch(order.indexOf("multi_title")), 1);
        QCOMPARE(row->stretch(order.indexOf("help")), 1);
        // This stretch is the 1 passed to insertLayoutAfterTitles. The list just compared has one
        // entry per layout item, so an index in it is also an index in the row.
        QCOMPARE(row->stretch(order.indexOf("own")), 1);

        // Multi-title mode off and on again: the same tabs, hidden and shown.
        Quillon::CTabBarEX *tabs = bar->titleTabs();
        bar->setMultiTitleMode(false);
        QVERIFY(!tabs->isVisibleTo(bar));
        QVERIFY(part(bar, "title")->isVisibleTo(bar));
        bar->setMultiTitleMode(true);
        QCOMPARE(bar->titleTabs(), tabs);
        QVERIFY(tabs->isVisibleTo(bar));
        QCOMPARE(tabs->property("drawSelectLine").toBool(), true);
    }

    // A tab chosen before there are tabs changes nothing; the tabs made later work as before.
    void titleCallsBeforeTheTabsExist()
    {
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        bar->setCurrentTitle(0);
        bar->setCurrentTitle(2);
        bar->addTitle(QStringLiteral("单"), QString());
        QVERIFY(!bar->titleTabs());
        QCOMPARE(bar->title(), QStringLiteral("单"));
        bar->setMultiTitleMode(true);
        bar->addTitle(QStringLiteral("A"), QString());
        bar->addTitle(QStringLiteral("B"), QString());
        QSignalSpy changed(bar, &CPanelCaptionBar::multiTitleChanged);
        // The first tab is current after A and B are added, so index 1 is a real change and gives
        // one signal. The earlier calls, made with no tabs there, are not kept and replayed.
        bar->setCurrentTitle(1);
        QCOMPARE(bar->titleTabs()->CurrentIndex(), 1);
        QCOMPARE(changed.count(), 1);
    }

    // The taken column tells whether a bar with this filter accepts a stock of this market. Filter
    // 1 takes SZ and SH but refuses HK, filter 2 takes HK and refuses the other two, and 7, a
    // value without a rule of its own, lets HK through just as 0 does.
    void marketFilter_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("market");
        QTest::addColumn<bool>("taken");
        QTest::newRow("none, SZ") << 0 << 0 << true;
        QTest::newRow("none, HK") << 0 << 2 << true;
        QTest::newRow("1, SZ") << 1 << 0 << true;
        QTest::newRow("1, SH") << 1 << 1 << true;
        QTest::newRow("1, HK") << 1 << 2 << false;
        QTest::newRow("2, HK") << 2 << 2 << true;
        QTest::newRow("2, SZ") << 2 << 0 << false;
        QTest::newRow("2, SH") << 2 << 1 << false;
        QTest::newRow("other value, HK") << 7 << 2 << true;
    }

    void marketFilter()
    {
        QFETCH(int, filter);
        QFETCH(int, market);
        QFETCH(bool, taken);
        // Indexed by the market column, so the entries must stay in the order 0, 1, 2.
        const Quillon::tagCodeWithName codes[] = {stockOf(0, "000001"), stockOf(1, "600000"), stockOf(2, "00700")};
        QWidget parent;
        CPanelCaptionBar bar(&parent);
        bar.setMarketFilter(filter);
        // A stock every filter takes first, so that a refused one leaves it in place.
        const Quillon::tagCodeWithName first = filter == 2 ? stockOf(2, "00005") : stockOf(1, "600036");
        bar.setStock(first);
        // Makes sure the first stock went in; otherwise a refusal below would look the same as a
        // bar that takes nothing.
        QCOMPARE(bar.stock().key, first.key);
        bar.setStock(codes[market]);
        // With filter 2 and market 1 the bar starts on 00005, refuses 600000 and still holds
        // 00005. With filter 1 and market 1 it goes from 600036 to 600000.
        QCOMPARE(bar.stock().key, taken ? codes[market].key : first.key);
    }

    // The empty stock clears the bar when the filter is 0. Under filter 1 or 2 it is refused like
    // a stock of the wrong market, so the bar goes on holding the last one it took.
    void emptyStockClearsOnlyWithoutFilter()
    {
        QWidget parent;
        const Quillon::tagCodeWithName empty = CHostContext::instance().emptyStock();
        for (int filter : {0, 1, 2}) {
            CPanelCaptionBar bar(&parent);
            bar.setMarketFilter(filter);
            // The stock to be kept must itself pass the filter, or there would be nothing to keep:
            // an HK one for filter 2, an SH one for 0 and 1.
            const Quillon::tagCodeWithName shown = filter == 2 ? stockOf(2, "00700") : stockOf(1, "600000");
            bar.setStock(shown);
            bar.setStock(empty);
            QCOMPARE(bar.stock().key, filter == 0 ? empty.key : shown.key);
        }
    }

    // Follows lent widgets through the bar: while inserted they are its children, and removing
    // one, clearing them all or destroying the bar each gives them back without a parent, for the
    // caller to delete.
    void captionWidgets()
    {
        QWidget parent;
        // A QPointer turns null when its object is deleted, so the checks after the block can tell
        // a label given back from one destroyed with the bar.
        QPointer<QLabel> kept = new QLabel(QStringLiteral("kept"));
        {
            // The bar lives in this inner block so that its destructor has run before kept is
            // looked at.
            CPanelCaptionBar bar(&parent);
            auto *row = qobject_cast<QBoxLayout *>(bar.layout());
            QVERIFY(row);
            auto *one = new QLabel(QStringLiteral("one"));
            auto *lead = new QLabel(QStringLiteral("lead"));
            bar.setGroupVisible(false);
            bar.insertCaptionWidget(one);
            // Inserted twice on purpose; the list compared below holds it once.
            bar.insertCaptionWidget(one);
            bar.insertLeadingWidget(lead);
            // The list follows the order of insertion, not that of the row: lead stands first in
            // the row and yet comes last here.
            QCOMPARE(bar.captionWidgets(), (QList<QWidget *>{one, lead}));
            QCOMPARE(one->parentWidget(), &bar);
            // Hidden or not, the group button keeps its place in the row, and a caption widget
            // goes right in front of it.
            QCOMPARE(row->indexOf(one), row->indexOf(bar.groupButton()) - 1);
            QCOMPARE(row->indexOf(lead), 0);

            bar.setCaptionWidgetsEnabled(false);
            QVERIFY(!one->isEnabled() && !lead->isEnabled());
            bar.setCaptionWidgetsEnabled(true);
            QVERIFY(one->isEnabled());

            bar.removeCaptionWidget(one);
            // Without a parent, and out of the row, the label belongs to the test again, which is
            // why the test deletes it.
            QVERIFY(!one->parent());
            QCOMPARE(row->indexOf(one), -1);
            delete one;
            bar.clearCaptionWidgets();
            QVERIFY(!lead->parent());
            delete lead;

            bar.insertCaptionWidget(kept);
        }
        // The bar never deletes what the content lent it.
        QVERIFY(!kept.isNull());
        QVERIFY(!kept->parent());
        delete kept;
    }

    // The button shows either the group's name or the group image: setting a name blanks the
    // image, and an empty name brings the image back.
    void groupName()
    {
        QWidget parent;
        CPanelCaptionBar bar(&parent);
        auto *button = qobject_cast<CImageButton *>(bar.groupButton());
        QVERIFY(button);
        QCOMPARE(button->currentFrame().image, QStringLiteral("panel/PanelGroup"));
        bar.setGroupName(QStringLiteral("A"));
        QCOMPARE(button->text(), QStringLiteral("A"));
        QVERIFY(button->currentFrame().image.isEmpty());
        bar.setGroupName(QString());
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->currentFrame().image, QStringLiteral("panel/PanelGroup"));
    }

    // With a group the button shows its character on the group background, so that
    // panels of different groups look different, in either skin.
    void groupButtonShowsItsCharacter_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("dark") << QStringLiteral("黑色");
        QTest::newRow("light") << QStringLiteral("白色");
    }

    void groupButtonShowsItsCharacter()
    {
        QFETCH(QString, skin);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        const QString before = skins.skinName();
        QVERIFY(skins.ChangeSkin(skin));
        // The skin is shared by the whole process. The guard changes it back even when a failed
        // check leaves the test early, so later tests compare colours in the skin they expect.
        const auto restore = qScopeGuard([&] { skins.ChangeSkin(before); });
        QWidget parent;
        CPanelCaptionBar bar(&parent);
        auto *button = qobject_cast<CImageButton *>(bar.groupButton());
        QVERIFY(button);
        // The bar is never shown here, so the button gets its size by hand before it is recorded
        // and grabbed.
        button->resize(14, 14);

        bar.setGroupName(QStringLiteral("1"));
        const QVector<PaintOp> ops = PaintRecorder::record(button);
        QCOMPARE(texts(ops, skins.GetColor(QStringLiteral("PanelText"))), QStringList{"1"});
        const QColor back = skins.GetColor(QStringLiteral("PanelGroupBack"));
        // Which shape carries the background is left open: one operation in that colour which is
        // not text is enough.
        QVERIFY(std::any_of(ops.begin(), ops.end(),
                            [&back](const PaintOp &op) { return op.kind != PaintOp::Text && op.color == back; }));
        // The grabbed images back up the recorded operations: two groups must differ in their
        // pixels, not just in the text stored in the button.
        const QImage one = button->grab().toImage();
        bar.setGroupName(QStringLiteral("2"));
        const QImage two = button->grab().toImage();
        QVERIFY(one != two);
        // The same button without its character: what every group looked like.
        button->setText(QString());
        QVERIFY(button->grab().toImage() != one);
    }

    // The signal carries the button's bottom left corner in the bar's coordinates, because
    // frameGeometry is relative to the parent widget. A receiver that wants to open something
    // there has to map the point to the screen itself.
    void groupButtonReportsItsCorner()
    {
        QWidget parent;
        parent.resize(500, 40);
        auto *bar = new CPanelCaptionBar(&parent);
        bar->resize(500, 30);
        parent.show();
        // Showing the window runs the layout that gives the button its place, and the expected
        // corner is read only after that.
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QSignalSpy spy(bar, &CPanelCaptionBar::clickGroup);
        QTest::mouseClick(bar->groupButton(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toPoint(), bar->groupButton()->frameGeometry().bottomLeft());
    }

    // The same double-click gives no signal while the maximise button has not been asked for, and
    // exactly one after setMaximumVisible(true).
    void doubleClickMaximisesOnlyWhenAsked()
    {
        QWidget parent;
        auto *bar = new CPanelCaptionBar(&parent);
        QSignalSpy spy(bar, &CPanelCaptionBar::clickMaximize);
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(spy.count(), 0);
        bar->setMaximumVisible(true);
        QVERIFY(part(bar, "maximize")->isVisibleTo(bar));
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(spy.count(), 1);
        bar->setMaximumVisible(false);
        QVERIFY(!part(bar, "maximize")->isVisibleTo(bar));
    }

    void paintsBackgroundAndStockTitle()
    {
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        QWidget parent;
        CPanelCaptionBar bar(&parent);
        bar.resize(300, 30);
        QVector<PaintOp> ops = PaintRecorder::record(&bar);
        QVERIFY(!ops.isEmpty());
        // The background has to be the first operation, since a later fill would cover what was
        // already painted.
        QCOMPARE(ops[0].kind, PaintOp::Fill);
        QCOMPARE(ops[0].color, skin.GetColor(QStringLiteral("PanelCaption")));
        QVERIFY(texts(ops).isEmpty());

        const Quillon::tagCodeWithName stock = stockOf(1, "600000");
        // The colour of the title depends on the watch list, so the stock is taken off first in
        // case it is already there.
        if (Quillon::IsInZXG(stock.key))
            Quillon::DeleteZxg(stock.key);
        bar.setStock(stock);
        bar.setBackgroundColorName(QStringLiteral("PanelClient"));
        ops = PaintRecorder::record(&bar);
        QCOMPARE(ops[0].color, skin.GetColor(QStringLiteral("PanelClient")));
        QCOMPARE(texts(ops, skin.GetColor(QStringLiteral("PanelTitle"))), QStringList{QStringLiteral("SH.600000")});

        Quillon::AddZxg(stock, 1);
        // Nothing is called on the bar between AddZxg and this recording; the title takes the
        // watch list colour without being set again.
        QCOMPARE(texts(PaintRecorder::record(&bar), skin.GetColor(QStringLiteral("ZxgTxt"))),
                 QStringList{QStringLiteral("SH.600000")});
        // The watch list outlasts this test, so the stock is taken off again.
        Quillon::DeleteZxg(stock.key);

        bar.setStockTitleVisible(false);
        QVERIFY(texts(PaintRecorder::record(&bar)).isEmpty());
    }

    // A bar signs up with the window that is there when the bar is made. The orphan is older than
    // its window and so is missing from the watchers, while the second bar, made after its window,
    // is the one entry in the list.
    void watchListNoticeComesFromThePrimaryWindow()
    {
        QWidget parent;
        {
            CPanelCaptionBar orphan(&parent);
            PanelFixture::FakeWindow window;
            window.watchListChanged();
            QVERIFY(window.watchers.isEmpty());
        }
        PanelFixture::FakeWindow window;
        auto *bar = new CPanelCaptionBar(&parent);
        QCOMPARE(window.watchers.size(), 1);
        QCOMPARE(window.watchers[0].first.data(), bar);
        window.watchListChanged();
        delete bar;
        // The bar is gone by now; this second notice must pass without reaching for it.
        window.watchListChanged();
    }

    void dragMovesAPanel()
    {
        PanelFixture::TestPage page;
        page.show();
        auto *panel = new CPanelEditor(&page, &page);
        panel->setGeometry(50, 60, 300, 200);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CPanelCaptionBar *bar = panel->captionBar();

        // A move of (5, 3) is too short to count as a drag. The next one, (30, 12), is long enough
        // and moves the panel by its full length, from (50, 60) to (80, 72), so nothing is lost to
        // the threshold.
        drag(bar, QPoint(20, 10), QPoint(5, 3));
        QCOMPARE(panel->pos(), QPoint(50, 60));
        drag(bar, QPoint(20, 10), QPoint(30, 12));
        QCOMPARE(panel->pos(), QPoint(80, 72));

        bar->setDraggable(false);
        drag(bar, QPoint(20, 10), QPoint(30, 12));
        QCOMPARE(panel->pos(), QPoint(80, 72));
        // Switched on again, so that the last gesture fails because of where it starts and not
        // because dragging is off.
        bar->setDraggable(true);

        // A press at the panel's own corner leaves no press offset, so nothing moves.
        const QPoint corner = panel->mapToGlobal(QPoint(0, 0));
        sendMouse(bar, QEvent::MouseButtonPress, corner);
        sendMouse(bar, QEvent::MouseMove, corner + QPoint(40, 40));
        sendMouse(bar, QEvent::MouseButtonRelease, corner + QPoint(40, 40));
        QCOMPARE(panel->pos(), QPoint(80, 72));
    }

    // Being inside a window is not enough for the bar to move it: the plain widget stays at (100,
    // 100), while the dialog, set as the drag target by headWith, follows.
    void dragMovesAHostDialogOnly()
    {
        QWidget plain;
        plain.setGeometry(100, 100, 300, 200);
        auto *plainBar = new CPanelCaptionBar(&plain);
        plainBar->setGeometry(0, 0, 300, 30);
        drag(plainBar, QPoint(20, 10), QPoint(40, 0));
        QCOMPARE(plain.pos(), QPoint(100, 100));

        TestDialog dialog;
        dialog.setGeometry(100, 100, 300, 200);
        auto *bar = new CPanelCaptionBar(&dialog);
        bar->setGeometry(0, 0, 300, 30);
        dialog.headWith(bar);
        drag(bar, QPoint(20, 10), QPoint(40, 5));
        QCOMPARE(dialog.asked.size(), 1);
        // TestDialog answers with the corner it was asked about, so the proposed frame and the
        // frame after the move are the same: (100, 100) plus (40, 5) gives (140, 105).
        QCOMPARE(dialog.asked[0], dialog.frameGeometry());
        QCOMPARE(dialog.pos(), QPoint(140, 105));
    }

    // A floating dialog is headed by its panel's own bar: dragging the bar moves the
    // dialog, and the panel stays where the dialog's layout put it.
    void dragOfAPanelInAHostDialogMovesTheDialog()
    {
        TestDialog dialog;
        dialog.setGeometry(100, 100, 320, 240);
        auto *column = new QVBoxLayout(&dialog);
        column->setContentsMargins(0, 0, 0, 0);
        auto *panel = new CPanelEditor(nullptr, &dialog);
        column->addWidget(panel);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Both positions are read after the window is up: by then the layout has placed the panel,
        // and the window system may have put the dialog somewhere other than asked.
        const QPoint panelAt = panel->pos();
        const QPoint dialogAt = dialog.pos();
        CPanelCaptionBar *bar = panel->captionBar();
        // The bar is a child of the panel and not of the dialog. It is the drag target set next
        // that makes the dialog move in the panel's place.
        QCOMPARE(bar->parentWidget(), static_cast<QWidget *>(panel));
        dialog.headWith(bar);

        drag(bar, QPoint(20, 10), QPoint(40, 5));
        QCOMPARE(dialog.asked.size(), 1);
        QCOMPARE(dialog.pos(), dialogAt + QPoint(40, 5));
        QCOMPARE(panel->pos(), panelAt);

        // Switching dragging off counts for a drag target too: neither the dialog nor the panel
        // moves.
        bar->setDraggable(false);
        drag(bar, QPoint(20, 10), QPoint(40, 5));
        QCOMPARE(dialog.pos(), dialogAt + QPoint(40, 5));
        QCOMPARE(panel->pos(), panelAt);
    }

    void cleanupTestCase()
    {
        // The folder setting is static and would outlast m_userDir, so it is reset while that
        // folder still exists.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPanelCaptionBar)
#include "tst_panelcaptionbar.moc"
