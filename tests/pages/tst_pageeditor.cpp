// The custom page as an object: its title and groups, what it tells its container
// when it goes, selecting panels by press, the trade lock handed to its panels, the
// unlock request from a padlock press, and its keyboard wizard.

#include "core/HostIds.h"
#include "PageFixture.h"
#include "pages/LayoutEditView.h"
#include "support/BusSpy.h"
#include "support/TradeLockScope.h"
#include "widgets/KeyGuyDialog.h"

#include <Quillon/QuillonWidget.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>

using namespace PageFixture;

namespace {

// A container with a tabbed page view, so that new pages number themselves after its tabs.
class TabbedContainer : public FakeContainer
{
public:
    using FakeContainer::FakeContainer;
    // Reads the field on each call, so a test can build the container first, pass it to the view's
    // constructor and attach the view afterwards.
    QWidget *customView() const override { return tabs; }
    // Not owned: points at a view local to the test, and is null until the test sets it.
    CLayoutEditView *tabs = nullptr;
};

// Hands the page a left-button mouse event directly, without Qt's own delivery. The watched object
// is the one the event was headed for, and the result is true when the page consumes it.
bool route(CLayoutEditWidget &page, QObject *watched, QEvent::Type type, const QPoint &global)
{
    // Qt reports no causing button for a move. Since the held buttons below derive from this
    // value, a routed move is plain hovering and not a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The held buttons describe the state after the event, so a release reports none while a press
    // reports the left button.
    QMouseEvent event(type, page.mapFromGlobal(global), global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    return page.routeMouseEvent(watched, &event);
}

// Builds a wizard result. The extra keys go in last, so an extra content_type would replace the
// one given by the first argument.
QJsonObject content(int type, const QJsonObject &extra = QJsonObject())
{
    QJsonObject object{{QStringLiteral("content_type"), type}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Builds an expected command for comparison. Omitted parameters are zero: command(16, 7) means
// type 16 with parameters 7, 0, 0, 0.
Quillon::ViewCommand command(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
{
    Quillon::ViewCommand cmd;
    cmd.type = type;
    cmd.param1 = p1;
    cmd.param2 = p2;
    cmd.param3 = p3;
    cmd.param4 = p4;
    return cmd;
}

} // namespace

// Qt Test runs the private slots in declaration order, between initTestCase and cleanupTestCase.
// The cases build their own pages; the prompts, the user folder and the loaded trade library are
// shared by all of them.
class TestPageEditor : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    // The host context is given this object's address, so cleanupTestCase has to withdraw it
    // before the member is destroyed.
    RecordingPrompts m_prompts;

private slots:
    void initTestCase()
    {
        // Goes first so that the rest of the setup already runs under the guard.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        // The lock and padlock cases need real trade panels. A failure here makes Qt Test skip the
        // cases altogether.
        QVERIFY(loadTradeLibrary());
        CHostContext::instance().setPrompts(&m_prompts);
    }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void titleFollowsTheTabsOfTheContainer()
    {
        FakeContainer plain;
        CLayoutEditWidget lone(QByteArrayLiteral("screen"), &plain);
        QCOMPARE(lone.windowTitle(), QStringLiteral("自定义"));
        QCOMPARE(lone.label(), lone.windowTitle());

        TabbedContainer container;
        CLayoutEditView view(&container, nullptr);
        container.tabs = &view;
        // Three tabs: the page at index 1 carries the number 2.
        for (int i = 0; i < 3; ++i)
            view.addPage(QJsonObject());
        QCOMPARE(view.page(1)->windowTitle(), QStringLiteral("自定义(2)"));
        // Two tabs remain, yet the next page is expected to be number 2 and not 3: the number set
        // free is taken again, rather than one past the tab count.
        view.closePage(1);
        // Never added to the view; knowing the container is enough for the page to number itself.
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);
        QCOMPARE(page.windowTitle(), QStringLiteral("自定义(2)"));
        QCOMPARE(page.label(), QStringLiteral("自定义(2)"));
        // The locals go in reverse order: page, view, container. Clearing the pointer first keeps
        // their destructors from finding the view through the container while it is being torn
        // down.
        container.tabs = nullptr;
    }

    void groupsAndFarewell()
    {
        FakeContainer container;
        QByteArray firstGroup;
        {
            // The inner scope destroys both pages while the container still lives, so their
            // farewells can be counted after it.
            CLayoutEditWidget first(QByteArrayLiteral("frame-1"), &container);
            CLayoutEditWidget second(QByteArrayLiteral("frame-1"), &container);
            QCOMPARE(first.screenGroup(), QByteArray("frame-1"));
            QCOMPARE(first.messageGroup().size(), 38);
            // Pages of one frame share the screen group, but each has a message group of its own.
            QVERIFY(first.messageGroup() != second.messageGroup());
            QCOMPARE(first.viewContainer(), &container);
            QVERIFY(!first.isModified());
            // A chooser that was never opened counts as closed.
            QVERIFY(first.isTemplateChooserClosed());
        }
        // Each page tells its container that it goes.
        QCOMPARE(container.removed.size(), 2);

        // A page outliving its container does not reach for it.
        auto *gone = new FakeContainer;
        // Both are on the heap because locals would be destroyed the other way round, the page
        // before its container.
        auto *page = new CLayoutEditWidget(QByteArrayLiteral("frame-2"), gone);
        delete gone;
        QVERIFY(!page->viewContainer());
        delete page;
    }

    void pressSelectsAndIsNeverConsumed()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The panels cover x from 10 to 310 and from 400 to 700, down to y 210, which leaves the
        // point (850, 650) used below on the bare page.
        CPanelEditor *first = page.createPanel(&page, sizedPanel(1, 10, 10, 300, 200), false, false);
        CPanelEditor *second = page.createPanel(&page, sizedPanel(2, 400, 10, 300, 200), false, false);
        QVERIFY(first && second);
        // Creating a panel selects it, so the last one created is current.
        QCOMPARE(page.currentPanel(), second);

        // A press on a panel's caption selects and raises it and still reaches its target.
        const QPoint onFirst = first->mapToGlobal(QPoint(first->width() / 2, 5));
        QVERIFY(!route(page, first, QEvent::MouseButtonPress, onFirst));
        QCOMPARE(page.currentPanel(), first);
        // Qt keeps sibling widgets in stacking order and raising moves one to the end of the list,
        // so the last direct child is the topmost panel.
        QCOMPARE(first->parentWidget()->findChildren<CPanelEditor *>(QString(), Qt::FindDirectChildrenOnly).last(),
                 first);
        // focusWidget() tells which child was last given focus inside the page, so the check does
        // not depend on the window being active.
        QCOMPARE(page.focusWidget(), first);

        // A press on the empty page clears the selection.
        QVERIFY(!route(page, &page, QEvent::MouseButtonPress, page.mapToGlobal(QPoint(850, 650))));
        QVERIFY(!page.currentPanel());

        // Moves and releases that no panel takes are left alone; so is anything outside the page.
        QVERIFY(!route(page, &page, QEvent::MouseMove, onFirst));
        // The point lies over the first panel, but with no press begun there the release must
        // neither be consumed nor select it.
        QVERIFY(!route(page, &page, QEvent::MouseButtonRelease, onFirst));
        QVERIFY(!route(page, &page, QEvent::MouseButtonPress, page.mapToGlobal(QPoint(-20, -20))));
        QVERIFY(!page.currentPanel());

        // The selection follows a panel that goes away.
        page.setCurrentPanel(second);
        // Deleted outright instead of closed, so the page has to notice the destruction itself or
        // it would keep a dangling selection.
        delete second;
        QVERIFY(!page.currentPanel());
    }

    void lockAndUnlockReachEveryTradePanel()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CPanelEditor *trade = page.createPanel(&page, tradePanel(), false, false);
        CPanelEditor *quoted = page.createPanel(&page, quotePanel(1), false, false);
        QVERIFY(trade && quoted);
        QVERIFY(!trade->isLocked());

        // The page is never shown and no event loop runs before the checks, so the lock has to
        // reach even hidden panels, and at once.
        TradeLockScope lock(true);
        QVERIFY(trade->isLocked());
        QVERIFY(!quoted->isLocked());
        lock.unlock();
        QVERIFY(!trade->isLocked());

        // A trade panel created while the terminal is locked comes locked.
        lock.lock();
        // No lock change follows this creation, so the new panel must pick up the current state
        // while it is being created.
        CPanelEditor *late = page.createPanel(&page, tradePanel(), true, false);
        QVERIFY(late && late->isLocked());
        lock.unlock();
        QVERIFY(!late->isLocked());
    }

    void padlockPressAsksForTheUnlock_data()
    {
        // The request must go out on the very group the page was built with, whatever form its
        // name has.
        QTest::addColumn<QByteArray>("group");
        QTest::newRow("page of a main window") << QByteArray("{frame-of-test}");
        QTest::newRow("page of a floating dialog") << QByteArray("toolBoxGroup");
    }

    void padlockPressAsksForTheUnlock()
    {
        QFETCH(QByteArray, group);
        CLayoutEditWidget page(group, nullptr);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CPanelEditor *panel = page.createPanel(&page, tradePanel(), false, false);
        QVERIFY(panel);
        panel->resize(400, 360);
        TradeLockScope lock(true);

        BusSpy spy;
        // Listening starts before the press, otherwise the request could pass unheard.
        QVERIFY(spy.listen(group, QByteArrayLiteral("Trade")));
        // Asking for the unlock does not consume the press, and it selects the panel like any
        // other press.
        QVERIFY(!route(page, panel, QEvent::MouseButtonPress, panel->mapToGlobal(panel->lockRect().center())));
        QVERIFY(spy.waitForCount(1));
        // Compared byte for byte, so the payload must stay compact JSON without spaces.
        QCOMPARE(spy.last().payload, QByteArray(R"({"cmd":"UnlockTrade"})"));
        QCOMPARE(page.currentPanel(), panel);
        // The page only asks; the trade module unlocks.
        QVERIFY(panel->isLocked());
    }

    void keyboardWizardOpensOnTypedText()
    {
        CLayoutEditWidget plain(QByteArrayLiteral("screen"), nullptr);
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The same key event opens the wizard of the configured page further down; here it is
        // refused because this page has no wizard.
        QVERIFY(!CLayoutEditWidget::keyguyEventFilter(&plain, &letter));
        QVERIFY(!CLayoutEditWidget::keyguyEventFilter(nullptr, &letter));

        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(QJsonObject{{"label", "带精灵"}, {"keyguy", true}});
        QVERIFY(page.keyGuy());
        // Without this attribute Qt would not deliver input method events to the page, and
        // composed text could never open the wizard.
        QVERIFY(page.testAttribute(Qt::WA_InputMethodEnabled));
        page.show();

        // Carries neither committed nor preedit text, so there is nothing to hand to the wizard.
        QInputMethodEvent empty;
        QVERIFY(!CLayoutEditWidget::keyguyEventFilter(&page, &empty));
        QVERIFY(!page.keyGuy()->isVisible());
        // A key press without text, which must stay available to others.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!CLayoutEditWidget::keyguyEventFilter(&page, &escape));

        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("600"));
        QVERIFY(CLayoutEditWidget::keyguyEventFilter(&page, &typed));
        QVERIFY(page.keyGuy()->isVisible());
        // Hidden again so that the next visibility check proves the letter opened it, not the
        // committed text before.
        page.keyGuy()->hide();
        QVERIFY(CLayoutEditWidget::keyguyEventFilter(&page, &letter));
        QVERIFY(page.keyGuy()->isVisible());
        page.keyGuy()->hide();

        // The wizard goes back into the description, and only when there is one.
        QCOMPARE(page.configure().value("keyguy"), QJsonValue(true));
        // The key is left out entirely, not written as false.
        QVERIFY(!plain.configure().contains("keyguy"));
    }

    void wizardChoicesOpenViews()
    {
        ViewsContainer container;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), &container);

        // Type 6 ends up in the container's f10 list and opens no view, so it is missing from the
        // expected commands.
        page.keyguyFinished(content(KeyGuyContentType::Command, {{"type", 6}}));
        // Only param1 is passed on for type 16: the 3 is dropped and command(16, 7) is expected.
        // Type 5 on the next line keeps both of its parameters.
        page.keyguyFinished(content(KeyGuyContentType::Command, {{"type", 16}, {"param1", 7}, {"param2", 3}}));
        page.keyguyFinished(content(KeyGuyContentType::Command, {{"type", 5}, {"param1", 1}, {"param2", 2}}));
        // Type 0 opens a dialog instead of a view, with param1 as its number and 0 as its
        // attribute.
        page.keyguyFinished(content(KeyGuyContentType::Command, {{"type", 0}, {"param1", 942}}));
        // Without whichType the view type falls back to 0, giving command(1, 0, 14, 2); the 9 on
        // the next line takes that same place.
        page.keyguyFinished(content(KeyGuyContentType::ViewType));
        page.keyguyFinished(content(KeyGuyContentType::ViewType, {{"whichType", 9}}));
        // An unknown content type and an empty object are ignored; a view opened by either would
        // break the size check below.
        page.keyguyFinished(content(99));
        page.keyguyFinished(QJsonObject());

        QCOMPARE(container.f10, QList<bool>{true});
        QCOMPARE(container.dialogs, QList<int>{942});
        QCOMPARE(container.dialogAttributes, QList<int>{0});
        const QList<Quillon::ViewCommand> expected{command(16, 7), command(5, 1, 2), command(1, 0, 14, 2),
                                                   command(1, 9, 14, 2)};
        // Sizes are compared first so that the indexed loop stays in range; a mismatch then
        // reports its index.
        QCOMPARE(container.views.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(container.views.at(i) == expected.at(i), qPrintable(QString::number(i)));

        // A stock opens the chart view and is handed to it whole.
        const QJsonObject stock = content(KeyGuyContentType::Stock, {{"setcode", 1}, {"code", "600000"}});
        page.keyguyFinished(stock);
        QVERIFY(container.views.last() == command(2));
        QCOMPARE(container.viewAttributes.size(), 1);
        // The attribute goes to the view the container holds for the opened command, not to the
        // page's own panels.
        QCOMPARE(container.viewAttributes.first().first, &container.view);
        QCOMPARE(container.viewAttributes.first().second.first, int(Quillon::PanelAttrStock));
        QCOMPARE(container.viewAttributes.first().second.second, QJsonValue(stock));
    }

    void freeContentReachesIntradayAndChartWidgets()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        CPanelEditor *intraday =
            page.createPanel(&page, QJsonObject{{"content", quote(Quillon::PanelTypeIntraday)}}, false, false);
        CPanelEditor *other = page.createPanel(&page, QJsonObject{{"content", quote(1)}}, false, false);
        QVERIFY(intraday && other);
        const QJsonObject free = content(KeyGuyContentType::FreeContent, {{"set", 1}, {"code", "BK0001"}});
        page.keyguyFinished(free);
        QCOMPARE(intraday->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrContent), QJsonValue(free));
        // Undefined means the attribute was never set, which differs from one set to null.
        QVERIFY(other->quoteWidgets().first()->panelAttribute(Quillon::PanelAttrContent).isUndefined());

        // Without a container every view choice is a no-op.
        page.keyguyFinished(content(KeyGuyContentType::Stock, {{"setcode", 1}, {"code", "600000"}}));
        // Nothing is left to compare: the case passes if these calls return without reaching for
        // the absent container.
        page.keyguyFinished(content(KeyGuyContentType::Command, {{"type", 6}}));
    }

    void parentsAreFoundFromInside()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.addPage(QJsonObject());
        CLayoutEditWidget *page = view.page(0);
        CPanelEditor *panel = page->createPanel(page, quotePanel(1), false, false);
        QVERIFY(panel);
        QWidget *inner = panel->content();
        QVERIFY(inner);
        // The search starts at the widget itself and goes outwards, so a panel finds itself, while
        // a page inside no panel, or a null widget, gives null.
        QCOMPARE(CLayoutEditWidget::findParentPanelEditor(inner), panel);
        QCOMPARE(CLayoutEditWidget::findParentPanelEditor(panel), panel);
        QVERIFY(!CLayoutEditWidget::findParentPanelEditor(page));
        QVERIFY(!CLayoutEditWidget::findParentPanelEditor(nullptr));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, after the definition.
HOST_TEST_MAIN(TestPageEditor)
#include "tst_pageeditor.moc"
