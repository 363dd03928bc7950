// Multi-column tree: layout and sizes, check states up and down, mouse signals, and
// ownership (deleting, moving and refused self-parenting leave no dangling pointer).

#include "PaintRecorder.h"
#include "support/TestSupport.h"
#include "widgets/MultiTreeItem.h"
#include "widgets/MultiTreeViewWidget.h"

#include <Skin.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

// Drives a multi-column tree through its public calls and synthetic mouse events, then compares
// exact pixels, states, signals and item lists. Tests build their own view, by hand or as a
// SmallTree, so they share no items; what they share is the skin loaded once at the start. The
// expected positions rest on a margin of 20 pixels, columns of 140, rows of 26 and an indent of
// 20. A test asks an item for one of its rectangles and sends the event to the view at its centre,
// so the layout must be current before a click. Taking an item out of the view hands it to the
// caller, who then has to delete it.
Q_DECLARE_METATYPE(const CMultiTreeItem *)

namespace {
// Delivers one left-button event straight to the widget. sendEvent() returns after the handlers
// have run, so a test can check the result on its next line, without an event loop or a visible
// window. The position is in the widget's own coordinates, the same ones the item rectangles use.
void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos)
{
    // Qt reports the buttons still down after the event, so a release names the left button as its
    // cause but holds none, while a press or double click holds it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(QWidget *w, const QPoint &pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos);
    sendMouse(w, QEvent::MouseButtonRelease, pos);
}

// Qt's own order for a double click: press, release, double click, release.
void doubleClick(QWidget *w, const QPoint &pos)
{
    // The first press and release are a full click, so a double click also runs the single-click
    // path. On an arrow or check box that would change state before the double click arrives,
    // which is why the tests aim at the text.
    click(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, pos);
    sendMouse(w, QEvent::MouseButtonRelease, pos);
}

// One column "root" with two checkable leaves, expanded so the leaves can be hit.
struct SmallTree
{
    // With the default sizes the root row starts at (20, 20), leaf a at (40, 46) and leaf b at
    // (40, 72). The tests below quote these numbers.
    CMultiTreeViewWidget view;
    CMultiTreeItem *root;
    CMultiTreeItem *a;
    CMultiTreeItem *b;
    SmallTree()
    {
        root = new CMultiTreeItem(&view, "root");
        a = new CMultiTreeItem(&view, "leaf a");
        b = new CMultiTreeItem(&view, "leaf b");
        a->setCheckable(true);
        b->setCheckable(true);
        root->addChild(a);
        root->addChild(b);
        root->setExpanded(true);
        // The subtree is complete and expanded before it joins the view, and no updateLayout()
        // follows: adding the column has to lay out the whole subtree, or the first click would
        // miss.
        view.addTopLevelItem(root);
    }
};
} // namespace

class TestMultiTreeViewWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // QSignalSpy keeps signal arguments as QVariants, so the item pointer type must be known
        // to the meta-type system before a spy in mouseSignals() can hand the clicked item back.
        qRegisterMetaType<const CMultiTreeItem *>();
        // Icons and colours are looked up by name in this skin. If loading fails here, Qt Test
        // skips the test functions instead of running them without a skin.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + "/skin"));
    }

    // Qt Test runs this after each test function and each data row, so a stray warning is reported
    // against the case that raised it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void sizesFollowTheColumns()
    {
        CMultiTreeViewWidget view;
        view.updateLayout();
        // An empty tree measures 39 by 39, not twice the margin of 20; the same size must come
        // back once the last column is taken out.
        QCOMPARE(view.size(), QSize(39, 39));

        auto *first = new CMultiTreeItem(&view, "first");
        auto *second = new CMultiTreeItem(&view, "second");
        view.addTopLevelItem(first);
        view.addTopLevelItem(second);
        // The first column starts at the margin and the second one column width further on: 20 +
        // 140 = 160. No updateLayout() call comes between, so adding a column must lay out by
        // itself.
        QCOMPARE(first->pos(), QPoint(20, 20));
        QCOMPARE(second->pos(), QPoint(160, 20));
        // The last column counts with its own hint width instead of 140, so a long text there is
        // not cut off. The 40 is the margin on both sides.
        QCOMPARE(view.size(), QSize(140 + second->sizeHint().width() + 40, 26 + 40));

        delete view.takeTopLevelItem(1);
        delete view.takeTopLevelItem(0);
        QCOMPARE(view.size(), QSize(39, 39));
    }

    void cellsOfARow()
    {
        CMultiTreeViewWidget view;
        auto *plain = new CMultiTreeItem(&view, "text");
        view.addTopLevelItem(plain);
        // No arrow, no check box, no icon: each empty cell starts one pixel left of the last.
        QCOMPARE(plain->arrowRect().width(), 0);
        // A QRect of width 0 has its right edge at left - 1, and a cell starts at the right edge
        // of the one before it. Three empty cells therefore pull the text 3 pixels to the left.
        QCOMPARE(plain->textRect().left(), plain->rowRect().left() - 3);
        QCOMPARE(plain->textRect().right(), plain->rowRect().right());
        const int textOnly = plain->rowWidth();

        plain->setCheckable(true);
        plain->setIcon("Search");
        plain->addChild(new CMultiTreeItem(&view, "child"));
        // The arrow and the check box add 22 pixels each and the icon 26. The arrow's share is due
        // to the new child, as the item had no arrow before it.
        QCOMPARE(plain->rowWidth(), textOnly + 22 + 22 + 26);
        QCOMPARE(plain->arrowRect(), QRect(20, 20, 22, 26));
        // right() is the last pixel inside a QRect, so the arrow, 22 wide from x 20, ends at 41
        // and the check box starts on that same pixel. Hit tests use the cell centres, which keeps
        // them clear of the shared column.
        QCOMPARE(plain->checkRect().left(), plain->arrowRect().right());
        QCOMPARE(plain->checkRect().width(), 22);
        QCOMPARE(plain->iconRect().width(), 26);
        const QPoint inText = plain->textRect().center();
        QCOMPARE(plain->partAt(plain->arrowRect().center()), int(CMultiTreeItem::ArrowPart));
        QCOMPARE(plain->partAt(plain->checkRect().center()), int(CMultiTreeItem::CheckPart));
        QCOMPARE(plain->partAt(plain->iconRect().center()), int(CMultiTreeItem::IconPart));
        QCOMPARE(plain->partAt(inText), int(CMultiTreeItem::TextPart));
        // The point (0, 0) lies in the margin, outside the row that starts at (20, 20), so it
        // belongs to no part.
        QCOMPARE(plain->partAt(QPoint(0, 0)), int(CMultiTreeItem::NoPart));

        plain->setChildIndicatorPolicy(CMultiTreeItem::DontShowIndicator);
        // The policy wins over the facts: the item still has its child but gives up the arrow
        // cell.
        QCOMPARE(plain->arrowRect().width(), 0);
    }

    void expandingGrowsAndCollapsingShrinks()
    {
        CMultiTreeViewWidget view;
        auto *root = new CMultiTreeItem(&view, "root");
        for (int i = 0; i < 3; ++i)
            root->addChild(new CMultiTreeItem(&view, QString("child %1").arg(i)));
        view.addTopLevelItem(root);
        const int collapsed = view.height();
        QCOMPARE(collapsed, 26 + 40);
        // A child of a collapsed item must not be found even at the rectangle it reports itself.
        QVERIFY(!view.itemAt(root->child(2)->rowRect().center()));

        root->setExpanded(true);
        // Three rows are added to the 66 pixels of the collapsed tree, 66 + 78 = 144. The first
        // child sits one indent in and one row down, (40, 46), and the third two rows below that,
        // at y 98.
        QCOMPARE(view.height(), collapsed + 3 * 26);
        QCOMPARE(root->child(0)->pos(), QPoint(40, 46));
        QCOMPARE(root->child(2)->pos(), QPoint(40, 98));
        QCOMPARE(view.itemAt(root->child(2)->rowRect().center()), root->child(2));

        root->child(0)->addChild(new CMultiTreeItem(&view, "grandchild"));
        root->child(0)->setExpanded(true);
        QCOMPARE(view.height(), collapsed + 4 * 26);
        // The open grandchild pushes the next sibling down by one more row: 46 is the first child,
        // 72 the grandchild, 98 the second child.
        QCOMPARE(root->child(1)->pos().y(), 46 + 2 * 26);

        view.collapseAll();
        QCOMPARE(view.height(), collapsed);
        view.expandAll();
        QCOMPARE(view.height(), collapsed + 4 * 26);
        // Depth 1 opens the top level alone. Everything was expanded just before, so the call also
        // has to collapse what lies deeper, which brings the height back to three child rows.
        view.expandToDepth(1);
        QVERIFY(root->isExpanded());
        QVERIFY(!root->child(0)->isExpanded());
        QCOMPARE(view.height(), collapsed + 3 * 26);
    }

    void setItemHeightChangesTheColumnsOnly()
    {
        SmallTree t;
        // The height applies to the top-level row and leaves the children at 26. The leaves still
        // move, since the first one starts below the taller row: 20 + 40 = 60.
        t.view.setItemHeight(40);
        QCOMPARE(t.root->rowRect().height(), 40);
        QCOMPARE(t.a->rowRect().height(), 26);
        QCOMPARE(t.a->pos(), QPoint(40, 60));
        t.view.resetItemHeight();
        QCOMPARE(t.root->rowRect().height(), 26);

        t.view.setIndentation(40);
        // The indent is added to the margin, 20 + 40 = 60, while y stays at 46 because the item
        // height was reset above.
        QCOMPARE(t.a->pos(), QPoint(60, 46));
        t.view.resetIndentation();
        QCOMPARE(t.b->pos(), QPoint(40, 72));
        t.view.setColumnWidth(200);
        auto *second = new CMultiTreeItem(&t.view, "second");
        t.view.addTopLevelItem(second);
        QCOMPARE(second->pos(), QPoint(220, 20));
        // The set width of 200 counts for the first column, and the last one again takes its hint
        // width.
        QCOMPARE(t.view.width(), 200 + second->sizeHint().width() + 40);
    }

    void checkStatesClimbFromLeaves()
    {
        SmallTree t;
        QVERIFY(!t.root->isCheckable());
        click(&t.view, t.a->checkRect().center());
        QCOMPARE(t.a->checkState(), int(Qt::Checked));
        // One of two leaves is checked, so the parent is partial. It was not checkable before the
        // click; the state climbing up from the leaf turns its check box on.
        QCOMPARE(t.root->checkState(), int(Qt::PartiallyChecked));
        QVERIFY(t.root->isCheckable());

        click(&t.view, t.b->checkRect().center());
        QCOMPARE(t.root->checkState(), int(Qt::Checked));

        click(&t.view, t.a->checkRect().center());
        QCOMPARE(t.root->checkState(), int(Qt::PartiallyChecked));
        click(&t.view, t.b->checkRect().center());
        QCOMPARE(t.root->checkState(), int(Qt::Unchecked));
    }

    void checkStatesClimbThroughLevels()
    {
        CMultiTreeViewWidget view;
        auto *top = new CMultiTreeItem(&view, "top");
        auto *mid = new CMultiTreeItem(&view, "mid");
        auto *other = new CMultiTreeItem(&view, "other");
        auto *leaf1 = new CMultiTreeItem(&view, "leaf1");
        auto *leaf2 = new CMultiTreeItem(&view, "leaf2");
        mid->addChildren({leaf1, leaf2});
        top->addChildren({mid, other});
        view.addTopLevelItem(top);
        for (CMultiTreeItem *item : {top, mid, other, leaf1, leaf2})
            item->setCheckable(true);

        // The change climbs past the direct parent. With leaf1 checked, mid is partial, and a
        // partial child makes top partial too. When leaf2 follows, mid becomes checked, but top
        // stays partial until other is checked as well.
        leaf1->setCheckState(Qt::Checked);
        QCOMPARE(mid->checkState(), int(Qt::PartiallyChecked));
        QCOMPARE(top->checkState(), int(Qt::PartiallyChecked));
        leaf2->setCheckState(Qt::Checked);
        QCOMPARE(mid->checkState(), int(Qt::Checked));
        QCOMPARE(top->checkState(), int(Qt::PartiallyChecked));
        other->setCheckState(Qt::Checked);
        QCOMPARE(top->checkState(), int(Qt::Checked));
        // The list runs depth first, a parent before its children, so mid's leaves come before
        // mid's sibling. Parents that became checked through their children are included.
        QCOMPARE(view.checkedItems(), (QList<CMultiTreeItem *>{top, mid, leaf1, leaf2, other}));

        // A child that is not checkable counts as unchecked.
        other->setCheckable(false);
        // The parent's state is recomputed by an explicit call here. It finds mid checked and
        // other counted as unchecked, which gives a partial state.
        top->updateCheckState();
        QCOMPARE(top->checkState(), int(Qt::PartiallyChecked));
    }

    void parentCheckBoxReachesDownToLeaves()
    {
        SmallTree t;
        t.root->setCheckable(true);
        t.a->setCheckState(Qt::Checked);
        QCOMPARE(t.root->checkState(), int(Qt::PartiallyChecked));

        // Clicking a partial parent checks everything below it, it does not clear it: b joins a,
        // and the parent's state then agrees with its leaves. From the checked state the next
        // click clears all three.
        click(&t.view, t.root->checkRect().center());
        QCOMPARE(t.a->checkState(), int(Qt::Checked));
        QCOMPARE(t.b->checkState(), int(Qt::Checked));
        QCOMPARE(t.root->checkState(), int(Qt::Checked));

        click(&t.view, t.root->checkRect().center());
        QCOMPARE(t.a->checkState(), int(Qt::Unchecked));
        QCOMPARE(t.b->checkState(), int(Qt::Unchecked));
        QCOMPARE(t.root->checkState(), int(Qt::Unchecked));

        t.view.checkAll();
        QCOMPARE(t.view.checkedItems(), (QList<CMultiTreeItem *>{t.root, t.a, t.b}));
        t.view.uncheckAll();
        QVERIFY(t.view.checkedItems().isEmpty());
    }

    // The rows give the state before and after one click. Two-state boxes swap between unchecked
    // and checked; tristate ones go from unchecked to partial, then checked, then back to
    // unchecked.
    void leafCheckBoxCycle_data()
    {
        QTest::addColumn<bool>("tristate");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("two-state unchecked") << false << int(Qt::Unchecked) << int(Qt::Checked);
        QTest::newRow("two-state checked") << false << int(Qt::Checked) << int(Qt::Unchecked);
        QTest::newRow("tristate unchecked") << true << int(Qt::Unchecked) << int(Qt::PartiallyChecked);
        QTest::newRow("tristate partial") << true << int(Qt::PartiallyChecked) << int(Qt::Checked);
        QTest::newRow("tristate checked") << true << int(Qt::Checked) << int(Qt::Unchecked);
    }

    void leafCheckBoxCycle()
    {
        QFETCH(bool, tristate);
        QFETCH(int, from);
        QFETCH(int, to);
        CMultiTreeViewWidget view;
        auto *leaf = new CMultiTreeItem(&view, "leaf");
        view.addTopLevelItem(leaf);
        leaf->setTristate(tristate);
        // Nothing here calls setCheckable(), so the test relies on these setters to give the leaf
        // a check box for the click to hit.
        leaf->setCheckState(from);
        click(&view, leaf->checkRect().center());
        QCOMPARE(leaf->checkState(), to);
    }

    void tristateOffAndCheckableOffReset()
    {
        CMultiTreeViewWidget view;
        auto *leaf = new CMultiTreeItem(&view, "leaf");
        view.addTopLevelItem(leaf);
        QCOMPARE(leaf->checkState(), int(Qt::Unchecked));
        leaf->setTristate(true);
        leaf->setCheckState(Qt::PartiallyChecked);
        // A partial state has no meaning in a two-state box, so turning tristate off drops it to
        // unchecked instead of rounding it up to checked.
        leaf->setTristate(false);
        QCOMPARE(leaf->checkState(), int(Qt::Unchecked));
        leaf->setCheckState(Qt::Checked);
        leaf->setCheckable(false);
        QCOMPARE(leaf->checkState(), int(Qt::Unchecked));
        // Turning the check box off discards the checked state for good; turning it on again does
        // not bring it back.
        leaf->setCheckable(true);
        QCOMPARE(leaf->checkState(), int(Qt::Unchecked));
    }

    void mouseSignals()
    {
        SmallTree t;
        QSignalSpy pressed(&t.view, &CMultiTreeViewWidget::pressed);
        QSignalSpy released(&t.view, &CMultiTreeViewWidget::released);
        QSignalSpy clicked(&t.view, &CMultiTreeViewWidget::clicked);

        click(&t.view, t.a->textRect().center());
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<const CMultiTreeItem *>(), t.a);
        // The release must forget the pressed item, or a later release could be matched with this
        // old press.
        QVERIFY(!t.view.pressedItem());

        // Press on one item, release on another: no click.
        sendMouse(&t.view, QEvent::MouseButtonPress, t.a->textRect().center());
        sendMouse(&t.view, QEvent::MouseButtonRelease, t.b->textRect().center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(released.count(), 2);

        // The arrow flips expansion and counts as a click, but not as press or release.
        click(&t.view, t.root->arrowRect().center());
        // The mismatched press and release above raised both counts to 2. The arrow click leaves
        // those two alone and adds one to clicked, and the leaves below the collapsed root can no
        // longer be hit.
        QVERIFY(!t.root->isExpanded());
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(released.count(), 2);
        QCOMPARE(clicked.count(), 2);
        QVERIFY(!t.view.itemAt(t.a->rowRect().center()));
    }

    void doubleClickExpands_data()
    {
        QTest::addColumn<bool>("expands");
        QTest::newRow("expands") << true;
        QTest::newRow("signal only") << false;
    }

    void doubleClickExpands()
    {
        QFETCH(bool, expands);
        SmallTree t;
        t.root->setExpanded(false);
        t.view.setExpandsOnDoubleClick(expands);
        QSignalSpy doubleClicked(&t.view, &CMultiTreeViewWidget::doubleClicked);
        doubleClick(&t.view, t.root->textRect().center());
        // The two releases and the first press of the sequence do not count as double clicks, so
        // the signal comes exactly once.
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(t.root->isExpanded(), expands);
        // Never collapses.
        doubleClick(&t.view, t.root->textRect().center());
        QCOMPARE(t.root->isExpanded(), expands);
    }

    void selection()
    {
        SmallTree t;
        t.b->setSelected(true);
        QCOMPARE(t.view.selectedItems(), QList<CMultiTreeItem *>{t.b});
        t.view.selectAll();
        // Selected items are listed in tree order, root first and then its leaves, whatever the
        // order of selection.
        QCOMPARE(t.view.selectedItems(), (QList<CMultiTreeItem *>{t.root, t.a, t.b}));
        t.view.clearSelection();
        QVERIFY(t.view.selectedItems().isEmpty());
    }

    void movingAnItemDetachesItFirst()
    {
        CMultiTreeViewWidget view;
        auto *left = new CMultiTreeItem(&view, "left");
        auto *right = new CMultiTreeItem(&view, "right");
        auto *item = new CMultiTreeItem(&view, "moving");
        view.addTopLevelItem(left);
        view.addTopLevelItem(right);
        left->addChild(item);

        // An item has one place in the tree. Adding it elsewhere takes it out of the old parent's
        // list first, so it is never in two lists and cannot be deleted twice.
        right->addChild(item);
        QCOMPARE(left->childCount(), 0);
        QCOMPARE(right->children(), QList<CMultiTreeItem *>{item});
        QCOMPARE(item->parent(), right);

        // Re-adding under the same parent moves it within the list.
        auto *second = new CMultiTreeItem(&view, "second");
        right->addChild(second);
        // The index is checked against the list as it is before the move. With [item, second], 2
        // means the end; once the item is detached one entry is left, so it lands at position 1.
        right->insertChild(2, item);
        QCOMPARE(right->children(), (QList<CMultiTreeItem *>{second, item}));

        // From a parent to the columns and back.
        view.insertTopLevelItem(0, item);
        QCOMPARE(right->children(), QList<CMultiTreeItem *>{second});
        QVERIFY(!item->parent());
        QCOMPARE(view.topLevelItems(), (QList<CMultiTreeItem *>{item, left, right}));
        view.addTopLevelItem(item);
        QCOMPARE(view.topLevelItems(), (QList<CMultiTreeItem *>{left, right, item}));
        left->addChild(item);
        QCOMPARE(view.topLevelItems(), (QList<CMultiTreeItem *>{left, right}));
        QCOMPARE(item->parent(), left);

        // Out-of-range inserts change nothing.
        right->insertChild(5, item);
        view.insertTopLevelItem(-1, item);
        QCOMPARE(item->parent(), left);
        QCOMPARE(view.topLevelItemCount(), 2);
    }

    void selfParentingIsRefused()
    {
        CMultiTreeViewWidget view;
        auto *root = new CMultiTreeItem(&view, "root");
        auto *child = new CMultiTreeItem(&view, "child");
        auto *grandchild = new CMultiTreeItem(&view, "grandchild");
        view.addTopLevelItem(root);
        root->addChild(child);
        child->addChild(grandchild);

        // Three calls below would each close a loop: an item under itself, the root under its
        // grandchild, and a child under its own child through the list form. One warning is
        // expected for each.
        TestSupport::WarningGuard::expect("refused to add item", 3);
        root->addChild(root);
        grandchild->addChild(root);
        grandchild->insertChildren(0, {child});
        HOST_VERIFY_NO_WARNINGS();

        QCOMPARE(view.topLevelItems(), QList<CMultiTreeItem *>{root});
        QVERIFY(!root->parent());
        QCOMPARE(root->children(), QList<CMultiTreeItem *>{child});
        QCOMPARE(child->children(), QList<CMultiTreeItem *>{grandchild});
        QCOMPARE(grandchild->childCount(), 0);
        // A null child is ignored and adds no empty entry.
        root->addChild(nullptr);
        QCOMPARE(root->childCount(), 1);
    }

    void deletingAnItemUnlinksIt()
    {
        SmallTree t;
        delete t.a;
        QCOMPARE(t.root->children(), QList<CMultiTreeItem *>{t.b});
        // Deleting an item directly is allowed. Its destructor has to unlink it and lay out again,
        // so b moves up from y 72 to 46 and the height falls to two rows and the margins, 92.
        QCOMPARE(t.b->pos(), QPoint(40, 46));
        QCOMPARE(t.view.height(), 26 * 2 + 40);

        auto *second = new CMultiTreeItem(&t.view, "second column");
        t.view.addTopLevelItem(second);
        delete t.root;
        QCOMPARE(t.view.topLevelItems(), QList<CMultiTreeItem *>{second});
        // With the first column gone, the second moves from x 160 to 20. The point tested last,
        // (25, 51), lies below its single row, which ends at y 45, so a hit there could come from
        // nothing but the deleted column.
        QCOMPARE(second->pos(), QPoint(20, 20));
        QCOMPARE(t.view.itemAt(second->rowRect().center()), second);
        QVERIFY(!t.view.itemAt(QPoint(25, 25 + 26)));
    }

    void takenColumnIsNeverHitAgain()
    {
        CMultiTreeViewWidget view;
        QList<CMultiTreeItem *> columns;
        for (int i = 0; i < 3; ++i) {
            columns << new CMultiTreeItem(&view, QString("column %1").arg(i));
            view.addTopLevelItem(columns.last());
        }
        // Kept before the column is taken, because the layout changes at once and the same point
        // then has to find the third column.
        const QPoint middleAt = columns[1]->rowRect().center();
        // The view no longer owns a taken column. The smart pointer is declared after the view, so
        // the column is deleted before the view is.
        std::unique_ptr<CMultiTreeItem> taken(view.takeTopLevelItem(1));
        QCOMPARE(taken.get(), columns[1]);
        QVERIFY(!view.takeTopLevelItem(7));
        QCOMPARE(view.itemAt(columns[0]->rowRect().center()), columns[0]);
        // The last column moved into the freed place.
        QCOMPARE(view.itemAt(middleAt), columns[2]);
        QCOMPARE(view.itemAt(columns[2]->rowRect().center()), columns[2]);
        for (CMultiTreeItem *column : view.topLevelItems())
            QVERIFY(column != taken.get());
    }

    void pressedItemRemovedBeforeRelease()
    {
        SmallTree t;
        QSignalSpy clicked(&t.view, &CMultiTreeViewWidget::clicked);
        const QPoint at = t.a->textRect().center();
        sendMouse(&t.view, QEvent::MouseButtonPress, at);
        QCOMPARE(t.view.pressedItem(), t.a);
        t.root->removeChild(t.a);
        // Taking the pressed item out clears the view's pointer to it, so the release that follows
        // finds no matching press and no click is sent.
        QVERIFY(!t.view.pressedItem());
        sendMouse(&t.view, QEvent::MouseButtonRelease, at);
        QCOMPARE(clicked.count(), 0);

        // A column taken out while its child is pressed.
        sendMouse(&t.view, QEvent::MouseButtonPress, t.b->textRect().center());
        QCOMPARE(t.view.pressedItem(), t.b);
        std::unique_ptr<CMultiTreeItem> root(t.view.takeTopLevelItem(0));
        // The pressed item is a child of the column being taken, so the check must cover the whole
        // subtree and not just its top item.
        QVERIFY(!t.view.pressedItem());

        // A handler that deletes the released item.
        auto *fresh = new CMultiTreeItem(&t.view, "fresh");
        t.view.addTopLevelItem(fresh);
        connect(&t.view, &CMultiTreeViewWidget::released, &t.view, [](const CMultiTreeItem *item) { delete item; });
        // The item is gone when released() returns to the view. The view must notice this before
        // it goes on to the click, which would otherwise carry a dangling pointer; the click count
        // stays at 0.
        click(&t.view, fresh->textRect().center());
        QCOMPARE(t.view.topLevelItemCount(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    void takenItemsOutliveTheirView()
    {
        std::unique_ptr<CMultiTreeItem> taken;
        {
            CMultiTreeViewWidget view;
            auto *root = new CMultiTreeItem(&view, "root");
            root->addChild(new CMultiTreeItem(&view, "child"));
            view.addTopLevelItem(root);
            taken.reset(view.takeTopLevelItem(0));
        }
        // The view is destroyed at the end of the block above. Taking the column must have cut its
        // link to the view, since the calls that follow would otherwise ask a dead view for a new
        // layout.
        QVERIFY(!taken->view());
        taken->setExpanded(true);
        taken->addChild(new CMultiTreeItem(nullptr, "late"));
        QCOMPARE(taken->childCount(), 2);
        taken->deleteChildren();
        QCOMPARE(taken->childCount(), 0);
    }

    void takeAllAndClear()
    {
        SmallTree t;
        // Taking the children passes them to the caller, hence qDeleteAll() below. The parent also
        // loses its arrow, as nothing is left to expand.
        const QList<CMultiTreeItem *> children = t.root->takeChildren();
        QCOMPARE(children, (QList<CMultiTreeItem *>{t.a, t.b}));
        QVERIFY(!t.a->parent());
        QCOMPARE(t.root->childCount(), 0);
        QVERIFY(!t.root->hasChildIndicator());
        qDeleteAll(children);

        auto *second = new CMultiTreeItem(&t.view, "second");
        t.view.addTopLevelItem(second);
        const QList<CMultiTreeItem *> columns = t.view.takeTopLevelItems();
        QCOMPARE(t.view.topLevelItemCount(), 0);
        QCOMPARE(t.view.size(), QSize(39, 39));
        t.view.addTopLevelItem(columns.at(0));
        t.view.addTopLevelItem(columns.at(1));
        t.view.clear();
        QCOMPARE(t.view.topLevelItemCount(), 0);
    }

    void paintsThroughTheSkin()
    {
        SmallTree t;
        t.b->setSelected(true);
        QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
        const QVector<PaintOp> ops = PaintRecorder::record(&t.view);
        QVERIFY(!ops.isEmpty());
        QCOMPARE(ops.first().kind, PaintOp::Fill);
        QCOMPARE(ops.first().color, skin.GetColor("PopupClient"));
        // The background comes first and covers the whole widget; drawn later, it would hide the
        // rows.
        QCOMPARE(ops.first().rect, QRectF(t.view.rect()));

        bool selectedFill = false;
        QStringList texts;
        QMap<QString, QColor> textColours;
        for (const PaintOp &op : ops) {
            // A later fill of the same rectangle overwrites this result, so the colour that ends
            // up on top decides.
            if (op.kind == PaintOp::Fill && op.rect == QRectF(t.b->textRect()))
                selectedFill = op.color == skin.GetColor("MultiTreeViewSelectBackground");
            if (op.kind == PaintOp::Text) {
                texts << op.text;
                textColours[op.text] = op.color;
            }
        }
        QVERIFY(selectedFill);
        // Spaces are removed on both sides, so the comparison depends on the order of the texts
        // and not on spacing. The colour lookups below do need the full text: a missing key yields
        // an invalid colour.
        QCOMPARE(texts.join("|").remove(' '), QString("root|leafa|leafb").remove(' '));
        QCOMPARE(textColours.value("leaf b"), skin.GetColor("MultiTreeViewSelectForeground"));
        QCOMPARE(textColours.value("leaf a"), skin.GetColor("MultiTreeViewForeground"));
        // Collapsed: children are not drawn.
        t.root->setExpanded(false);
        int textCount = 0;
        for (const PaintOp &op : PaintRecorder::record(&t.view))
            textCount += op.kind == PaintOp::Text ? 1 : 0;
        QVERIFY(textCount >= 1 && textCount < texts.size());
    }

    void scrollsItsScrollArea()
    {
        QScrollArea area;
        area.resize(200, 120);
        auto *view = new CMultiTreeViewWidget;
        auto *root = new CMultiTreeItem(view, "root");
        for (int i = 0; i < 20; ++i)
            root->addChild(new CMultiTreeItem(view, QString("child %1").arg(i)));
        root->setExpanded(true);
        view->addTopLevelItem(root);
        area.setWidget(view);
        area.show();
        // The tree is 21 rows and two margins high, 586 pixels in an area of 120. The scroll bar
        // gets its range when the area is laid out, so the test waits for the window before it
        // scrolls.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        view->scrollToBottom();
        QVERIFY(area.verticalScrollBar()->value() > 0);
        view->scrollToTop();
        QCOMPARE(area.verticalScrollBar()->value(), 0);
    }
};

HOST_TEST_MAIN(TestMultiTreeViewWidget)
#include "tst_multitreeviewwidget.moc"
