// Fixed views built from the sample layout file inside a view container: what they
// hold, their titles, wheel and key paging, keyboard-wizard results; layout dialogs
// and the history dialog.

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "LayoutFixture.h"
#include "panels/PanelCaptionBar.h"
#include "support/TestSupport.h"
#include "views/HisDlg.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "widgets/CaptionBar.h"
#include "widgets/KeyGuyDialog.h"

#include <Quillon/Quillon.h>

#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QSplitter>
#include <QStackedLayout>
#include <QWheelEvent>

using namespace LayoutFixture;
using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;
using Quillon::ViewCommand;

namespace {

// Unnamed parameters are zero, so a command built here can be compared whole with one held by the
// container.
ViewCommand command(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
{
    ViewCommand cmd;
    cmd.type = type;
    cmd.param1 = p1;
    cmd.param2 = p2;
    cmd.param3 = p3;
    cmd.param4 = p4;
    return cmd;
}

// The delta goes in the vertical angle, where 120 is one notch and a negative value pages forward
// in the tests below; the pixel delta stays null. sendEvent delivers at once, so the result can be
// checked on the next line.
void sendWheel(QWidget *view, int delta)
{
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
}

// A null item is skipped, so a gap in the bar shows up as a list that is too short instead of a
// crash.
QStringList switchLabels(CSwitchEx *bar)
{
    QStringList labels;
    for (int i = 0; i < bar->count(); ++i) {
        if (auto *item = bar->itemAt(i))
            labels << item->text();
    }
    return labels;
}

} // namespace

// The layout elements are shared by the tests, while each test makes a container of its own, so
// views opened in one test cannot affect the next.
class TestLayoutView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    SampleLayout m_sample;
    // Owned here because the container's lookup hands out a bare pointer to it. The containers are
    // local to the tests and are gone before this element is freed.
    std::unique_ptr<TiXmlElement> m_view29;

    // Builds a container that finds its layouts through the two lookups instead of a file of its
    // own. Both lambdas capture this and return pointers into members, so a container must not
    // outlive the test object.
    std::unique_ptr<CViewContainer> newContainer()
    {
        std::unique_ptr<CViewContainer> container(new CViewContainer);
        container->setScreenGroup(QByteArrayLiteral("{view-test-frame}"));
        CViewContainer::Lookups lookups;
        // Type 29 is answered from the element made in initTestCase; other types go to the sample
        // file.
        lookups.viewElement = [this](int type) -> TiXmlElement * {
            return type == 29 ? m_view29.get() : m_sample.view(type);
        };
        lookups.dialogElement = [this](int type) { return m_sample.dialog(type); };
        container->setLookups(lookups);
        return container;
    }

    // Gives null when the container opens nothing or opens a widget of another class, so callers
    // verify the result before using it.
    CLayoutView *open(CViewContainer &container, const ViewCommand &cmd)
    {
        return qobject_cast<CLayoutView *>(container.openView(cmd));
    }

private slots:
    // The guard goes in first so that it is in place while the folders and layouts are set up. If
    // a check fails here, QtTest skips the tests of this class, so they can rely on the sample
    // being loaded.
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        QVERIFY(m_sample.loaded());
        m_view29 = element("<View type='0' name='二九'><panel object='p29' type='7' style='2'/></View>");
    }

    // View 16: a splitter holding the stacked market board and the side column, the
    // switch bar below paging the board.
    void sampleMarketBoard()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(16));
        QVERIFY(view);
        QCOMPARE(view->viewType(), 16);
        QCOMPARE(view->panels().size(), 7);
        QCOMPARE(view->panels(1).size(), 5);

        auto *splitter = view->findChild<QSplitter *>(QStringLiteral("boardSplitter"));
        QVERIFY(splitter);
        QCOMPARE(splitter->count(), 2);
        QCOMPARE(splitter->widget(0)->objectName(), QStringLiteral("boardArea"));
        QCOMPARE(splitter->widget(1)->objectName(), QStringLiteral("boardSide"));
        QVERIFY(!splitter->childrenCollapsible());

        auto *caption = view->findChild<CPanelCaptionBar *>(QStringLiteral("boardSideCaption"));
        QVERIFY(caption);
        QCOMPARE(caption->title(), QStringLiteral("个股盘口"));

        auto *bar = view->findChild<CSwitchEx *>(QStringLiteral("boardPages"));
        QVERIFY(bar);
        QCOMPARE(switchLabels(bar), QStringList({"沪深A股", "上证A股", "深证A股", "创业板", "沪深指数"}));
        QCOMPARE(bar->GetCurSel(), 0);
        QCOMPARE(view->windowTitle(), QStringLiteral("沪深A股"));

        auto *stacked = qobject_cast<QStackedLayout *>(splitter->widget(0)->layout());
        QVERIFY(stacked);
        // Index 3 is the fourth label, 创业板. One selection has to move the page, the window title
        // and the keyboard focus together; JSON pages, by contrast, leave the focus alone.
        bar->SetCurSel(3, true);
        QCOMPARE(stacked->currentWidget()->objectName(), QStringLiteral("创业板"));
        QCOMPARE(view->windowTitle(), QStringLiteral("创业板"));
        QCOMPARE(stacked->currentWidget(), view->focusWidget());
        QCOMPARE(view->findPanel(1, 2)->panelAttribute(Quillon::PanelAttrGroup).toInt(), 6);
    }

    // View 2: the intraday main panel beside a side column with the order book and
    // the paged trade details.
    void sampleStockView()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        QVERIFY(view);
        QCOMPARE(view->panels().size(), 6);
        CQuillonWidget *main = view->panelByStyle(2);
        QVERIFY(main);
        QCOMPARE(main->objectName(), QStringLiteral("mainChart"));
        // A chart view from XML uses this fixed group, whereas a JSON view gets a fresh one
        // beginning with a brace.
        QCOMPARE(main->innerGroup(), QByteArrayLiteral("view_type_chart"));

        auto *splitter = view->findChild<QSplitter *>(QStringLiteral("stockSplitter"));
        QVERIFY(splitter);
        QCOMPARE(splitter->count(), 2);
        auto *bar = view->findChild<CSwitchEx *>(QStringLiteral("detailPages"));
        QVERIFY(bar);
        QCOMPARE(switchLabels(bar), QStringList({"分笔", "分价", "明细", "资料"}));
        QVERIFY(view->findChild<CPanelCaptionBar *>(QStringLiteral("orderBookCaption")));

        // The stock a new view starts with is not set by this test, so the expected label is
        // worked out from the engine. After the next call the stock is known and the title can be
        // written out in full.
        const QString label = CLayoutImplement::stockLabel(view->layoutImplement()->currentStock());
        QCOMPARE(view->windowTitle(), QStringLiteral("分时走势-") + label);
        view->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(stock(0, "399001")));
        QCOMPARE(view->windowTitle(), QStringLiteral("分时走势-399001(深证成指)"));
        // Setting the stock on the view must pass it on to the panels, so each of the six is
        // asked, not just the main chart.
        for (CQuillonWidget *panel : view->panels())
            QCOMPARE(panel->panelAttribute(Quillon::PanelAttrStock).toObject().value(QStringLiteral("code")).toString(),
                     QStringLiteral("399001"));
    }

    // Ten stocks and a page step of 4, starting at index 0. One notch down leads to index 4. Half
    // a notch up moves nothing, and the second half completes the notch and leads back to 0.
    void wheelPages()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        QVERIFY(view);
        CLayoutImplement *engine = view->layoutImplement();
        const QVector<Quillon::tagCodeWithName> list = Quillon::FilterStockCode(stock(1, "000001")).mid(0, 10);
        engine->setStockList(list);
        // The position is set explicitly so that the indexes below count from 0.
        engine->setCurrentStock(list.at(0));
        engine->setPageStep(4);

        sendWheel(view, -120);
        QVERIFY(engine->currentStock() == list.at(4));
        sendWheel(view, 60);
        QVERIFY(engine->currentStock() == list.at(4));
        sendWheel(view, 60);
        QVERIFY(engine->currentStock() == list.at(0));
        // A half notch one way does not eat a whole notch the other way.
        sendWheel(view, 60);
        // The pending 60 has to be dropped when the direction turns. Added up, 60 and -120 would
        // leave -60, less than a notch, and the stock would stay at index 0 instead of moving to
        // 4.
        sendWheel(view, -120);
        QVERIFY(engine->currentStock() == list.at(4));
        // Two notches in one event make two pages: 4 plus 8 is 12, which wraps round the ten
        // stocks to index 2.
        sendWheel(view, -240);
        QVERIFY(engine->currentStock() == list.at(2));
    }

    void wheelWithoutPagingDoesNothing()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(1)); // quote list main panel: no paging bit
        QVERIFY(view);
        // Taken before the list is set, so the last check also shows that setting a list does not
        // change the current stock. The list is there so that a missing one cannot be the reason
        // why the wheel does nothing.
        const Quillon::tagCodeWithName before = view->layoutImplement()->currentStock();
        view->layoutImplement()->setStockList(Quillon::FilterStockCode(stock(1, "000001")));
        sendWheel(view, -120);
        QVERIFY(view->layoutImplement()->currentStock() == before);
    }

    // View 18 has a page step of 6, and its panels show consecutive stocks from the current one
    // on. With the current stock at index 1, the panel at index 5 therefore shows index 6. Page
    // Down then goes from 1 to 7 and Page Up back to 1.
    void pageKeysThroughFilter()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(18));
        QVERIFY(view);
        CLayoutImplement *engine = view->layoutImplement();
        QCOMPARE(engine->pageStep(), 6);
        const QVector<Quillon::tagCodeWithName> list = Quillon::FilterStockCode(stock(1, "000001")).mid(0, 9);
        engine->setStockList(list);
        engine->setCurrentStock(list.at(1));
        QCOMPARE(view->panels().at(5)->panelAttribute(Quillon::PanelAttrStock).toObject().value("code").toString(),
                 code(list.at(6)));

        // The events are passed straight to the filter, so the test needs neither a shown window
        // nor keyboard focus. The return value tells whether the view took the key; F5 must be
        // left to others.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QVERIFY(view->filterEvent(&down));
        QVERIFY(engine->currentStock() == list.at(7));
        QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QVERIFY(view->filterEvent(&up));
        QVERIFY(engine->currentStock() == list.at(1));
        QKeyEvent other(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QVERIFY(!view->filterEvent(&other));
    }

    // Follows the wizard from the first key to its reuse, through both filterEvent and
    // keyguyEvent.
    void typingStartsWizard()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        QVERIFY(view);
        // The wizard is made by the first typing, not by opening the view or by other keys.
        QVERIFY(!view->findChild<QDialog *>());
        // This event carries the text "6" as well, so it is the Ctrl modifier that must keep it
        // from counting as typing.
        QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier, QStringLiteral("6"));
        QVERIFY(!view->keyguyEvent(&ctrl));
        QVERIFY(!view->keyGuyDialog());
        QKeyEvent six(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QVERIFY(view->filterEvent(&six));
        auto *wizard = view->findChild<QDialog *>();
        QVERIFY(wizard);
        // Finding it among the children shows that the view is its parent, which
        // destroyedViewLeavesContainer relies on.
        QCOMPARE(wizard, view->keyGuyDialog());
        QVERIFY(wizard->isVisible());
        // The key that opens the wizard must not be lost: it becomes the first character of the
        // input.
        QCOMPARE(view->keyGuyDialog()->edit->text(), QStringLiteral("6"));
        wizard->hide();
        // Asked again now that a wizard exists, since an existing one must not make Ctrl+6 count
        // as typing.
        QVERIFY(!view->keyguyEvent(&ctrl));
        // Later typing reuses it.
        QKeyEvent seven(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QVERIFY(view->keyguyEvent(&seven));
        QCOMPARE(view->findChildren<QDialog *>().size(), 1);
    }

    // Text committed by an input method starts the wizard as typed keys do; an event that
    // is no typing passes the filter untaken.
    void inputMethodTextStartsWizard()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        QVERIFY(view);
        QEvent shown(QEvent::Show);
        QVERIFY(!view->filterEvent(&shown));
        QVERIFY(!view->keyGuyDialog());
        QInputMethodEvent typed;
        // Both characters arrive in a single commit and must reach the edit whole, not just the
        // first one.
        typed.setCommitString(QStringLiteral("平安"));
        QVERIFY(view->filterEvent(&typed));
        QVERIFY(view->keyGuyDialog());
        QCOMPARE(view->keyGuyDialog()->edit->text(), QStringLiteral("平安"));
    }

    // Content type 1 carries a view command. Of its four parameters the first two are kept and the
    // others come out as zero, so 5, 7, 9, 11 opens the view with 5, 7, 0, 0.
    void wizardCommandOpensView()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        QVERIFY(view);
        QJsonObject content = viewCommandToJson(command(16, 5, 7, 9, 11));
        content.insert(QStringLiteral("content_type"), 1);
        view->onKeyguyFinished(content);
        bool found = false;
        // The container also holds the view opened first, so the entries are searched rather than
        // relying on their order.
        for (const ViewEntry &entry : container->viewEntries())
            found = found || entry.cmd == command(16, 5, 7, 0, 0);
        QVERIFY(found);
    }

    // Content type 3 carries a stock, and view 29 treats it by market. 399001 of market 0 is shown
    // in place and opens no further view. 000300 of market 1 leaves this view as it was and goes
    // to a view of type 2.
    void wizardStockOnType29()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(29));
        QVERIFY(view);
        QCOMPARE(view->viewType(), 29);

        QJsonObject market0 = stockToJson(stock(0, "399001"));
        market0.insert(QStringLiteral("content_type"), 3);
        view->onKeyguyFinished(market0);
        QVERIFY(view->layoutImplement()->currentStock() == stock(0, "399001"));
        QCOMPARE(container->viewEntries().size(), 1);

        QJsonObject market1 = stockToJson(stock(1, "000300"));
        market1.insert(QStringLiteral("content_type"), 3);
        view->onKeyguyFinished(market1);
        QVERIFY(view->layoutImplement()->currentStock() == stock(0, "399001"));
        CLayoutView *chart = nullptr;
        for (const ViewEntry &entry : container->viewEntries()) {
            if (entry.cmd.type == 2)
                chart = entry.view;
        }
        QVERIFY(chart);
        // Opening the chart is not enough; the chosen stock has to be handed on to it.
        QVERIFY(chart->layoutImplement()->currentStock() == stock(1, "000300"));
    }

    // Content type 4 names a view by number instead of carrying a command. Here whichType 3 must
    // turn into view type 1 with the parameters 3, 14, 2 and 0.
    void wizardViewType()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(2));
        view->onKeyguyFinished(QJsonObject{{"content_type", 4}, {"whichType", 3}});
        bool found = false;
        for (const ViewEntry &entry : container->viewEntries())
            found = found || entry.cmd == command(1, 3, 14, 2, 0);
        QVERIFY(found);
        view->onKeyguyFinished(QJsonObject{{"content_type", 9}}); // nothing
    }

    void routeKeys()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(5));
        QVERIFY(view);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QVERIFY(!view->routeKeyEvent(&key)); // type 5 has no routed panel
        // Made directly rather than through openView, so no layout has been loaded into it. Its
        // queries must answer false instead of reaching for panels that do not exist.
        CLayoutView empty(container.get());
        QVERIFY(!empty.routeKeyEvent(&key));
        QVERIFY(!empty.isType42PanelVisible());
    }

    // Deleting a view directly, not through the container, must still remove its entry. The key is
    // typed first so that a wizard exists and can be seen to go with the view.
    void destroyedViewLeavesContainer()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(5));
        QVERIFY(view);
        QCOMPARE(container->viewEntries().size(), 1);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QVERIFY(view->keyguyEvent(&typed));
        // QPointer turns null when its object is destroyed, which makes the check after the delete
        // possible.
        QPointer<QDialog> wizard = view->keyGuyDialog();
        QVERIFY(wizard);
        delete view;
        QVERIFY(container->viewEntries().isEmpty());
        QVERIFY(!wizard);
    }

    // The panel's signal is emitted by hand to stand for a change made inside the panel. Its first
    // argument must arrive both in the view's own command and in the entry the container keeps for
    // that view.
    void commandChangesReachContainer()
    {
        auto container = newContainer();
        CLayoutView *view = open(*container, command(16));
        QVERIFY(view);
        emit view->panels().first()->CmdChangedSignal(3, 0, 0, 0);
        QCOMPARE(view->viewCommand().param1, 3);
        QCOMPARE(container->viewEntries().first().cmd.param1, 3);
    }

    // --- Dialogs ---------------------------------------------------------------------

    void dialogFromFrameworkClass()
    {
        auto container = newContainer();
        auto *engine = new CLayoutImplement(container.get());
        QPointer<CLayoutImplement> guard(engine);
        QWidget *dialog = engine->loadDialog(945, m_sample.dialog(945));
        QVERIFY(qobject_cast<QDialog *>(dialog));
        QCOMPARE(QByteArray(dialog->metaObject()->className()), QByteArrayLiteral("Quillon::CAddPriceNoticeDlg"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("新增到价提醒"));
        QCOMPARE(engine->host(), dialog);
        QVERIFY(engine->panels().isEmpty());
        delete dialog;
        QVERIFY(!guard); // the engine went with its dialog
    }

    // An unknown class name is not an error: the engine builds a dialog from the element's own
    // content instead. The w and h values become both minimum and maximum, which fixes the size at
    // 600 by 400. The window has no frame, so a caption bar is added to it.
    void dialogFallsBackToXml()
    {
        auto container = newContainer();
        auto e =
            element("<Dialog class='NoSuchDialog' type='0' w='600' h='400'><panel object='inside' type='1'/></Dialog>");
        auto *engine = new CLayoutImplement(container.get());
        std::unique_ptr<QWidget> dialog(engine->loadDialog(942, e.get()));
        QVERIFY(qobject_cast<QDialog *>(dialog.get()));
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog->minimumSize(), QSize(600, 400));
        QCOMPARE(dialog->maximumSize(), QSize(600, 400));
        QCOMPARE(dialog->layout()->contentsMargins(), QMargins());
        QWidget *caption = dialog->findChild<QWidget *>(QStringLiteral("caption"));
        QVERIFY(caption);
        // The dialog is not shown, so its layout may not have given the caption a height yet; a
        // minimum of 30 is accepted in place of the height.
        QCOMPARE(caption->height() == 30 || caption->minimumHeight() == 30, true);
        QCOMPARE(caption->maximumHeight(), 30);
        QVERIFY(dialog->findChild<CQuillonWidget *>(QStringLiteral("inside")));
        QCOMPARE(engine->viewType(), 942);
    }

    void sampleDialogLimits()
    {
        auto container = newContainer();
        auto *engine = new CLayoutImplement(container.get());
        std::unique_ptr<QWidget> dialog(engine->loadDialog(942, m_sample.dialog(942)));
        QVERIFY(dialog);
        QCOMPARE(dialog->minimumSize(), QSize(640, 400));
        // An empty set of attributes is enough to have the title worked out, here with the ending
        // for closed.
        engine->setPanelAttributes({});
        QCOMPARE(dialog->windowTitle(), QStringLiteral("条件预警[已关闭]"));
    }

    // Each refusal must return null: no element, an unusable element and an unknown class.
    void dialogFailures()
    {
        CLayoutImplement engine(nullptr);
        QVERIFY(!engine.loadDialog(942, nullptr));
        auto bad = element("<Dialog><panel/></Dialog>");
        QVERIFY(!engine.loadDialog(942, bad.get()));
        QVERIFY(!engine.createDialogByClass("Quillon::Nothing"));
        // The engine lives on the stack, so a failed load must not leave it with a parent that
        // would delete it a second time.
        QVERIFY(!engine.parent());
    }

    // A dialog may outlive the container whose engine built it.
    void dialogOutlivesContainer()
    {
        auto container = newContainer();
        auto *engine = new CLayoutImplement(container.get());
        std::unique_ptr<QWidget> dialog(engine->loadDialog(943, m_sample.dialog(943)));
        QVERIFY(dialog);
        QCOMPARE(dialog->size(), QSize(520, 360));
        // The container goes first on purpose. The engine lives on with the dialog and must then
        // report no container and an empty screen group instead of using the deleted object.
        container.reset();
        QVERIFY(!engine->container());
        QVERIFY(engine->screenGroup().isEmpty());
        // Destroyed explicitly so that the engine's own clean-up also runs without a container.
        dialog.reset();
    }

    // Dialog 32 comes as a CHisDlg, whose panels sit in a content widget apart from the caption
    // bar. The panel's attribute 20240305 is what the title shows as 2024年03月05日.
    void historyDialog()
    {
        auto e = element("<Dialog type='0' name='历史'><panel object='h' type='27' style='2'>"
                         "<attr key='4001' value='20240305'/></panel></Dialog>");
        auto *engine = new CLayoutImplement(nullptr);
        std::unique_ptr<QWidget> widget(engine->loadDialog(32, e.get()));
        auto *dialog = qobject_cast<CHisDlg *>(widget.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->layoutImplement(), engine);
        QCOMPARE(dialog->findChild<CQuillonWidget *>(QStringLiteral("h"))->parentWidget(), dialog->contentWidget());
        QCOMPARE(dialog->captionBar()->maximumHeight(), 30);

        // The title is set to a known text before each key, so that an update and the lack of one
        // can be told apart: Page Down rewrites it, Left does not.
        dialog->setWindowTitle(QStringLiteral("before"));
        QTest::keyClick(dialog, Qt::Key_PageDown);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("-2024年03月05日 PageUp/Down:前后日"));
        dialog->setWindowTitle(QStringLiteral("before"));
        QTest::keyClick(dialog, Qt::Key_Left);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("before"));

        // From here on the dialog has to be shown, since the checks are about staying open. Return
        // must not close it, and Escape closes it with Accepted, where a plain QDialog would
        // report Rejected.
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    // QtTest calls this once after the last test.
    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestLayoutView)
#include "tst_layoutview.moc"
