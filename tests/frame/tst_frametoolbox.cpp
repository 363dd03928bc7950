// The main window's toolbox as a user meets it: the caption button opens the palette,
// a tool opens as a floating dialog built from its definition, the dialog's tool
// buttons hand their stock on, keys reach the dialog's panel, and the dialogs come
// back after a restart from "toolboxLayoutDlg.json", and locked trading reaches the
// trade panels of the dialogs.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "frame/FloatingDialogs.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"
#include "panels/TradeLockedEffect.h"
#include "support/BusSpy.h"
#include "support/ConfigFolders.h"
#include "support/TextFit.h"
#include "support/TradeLockScope.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "widgets/IconButton.h"
#include "widgets/KeyGuyDialog.h"

#include <OlmTrade/TradeWidget.h>

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <Skin.h>

#include <algorithm>
#include <memory>

using FrameFixture::floatingDialogs;
using FrameFixture::paletteButton;
using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

QPushButton *toolButton(QWidget *dialog, const QString &title)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>(QStringLiteral("ToolBoxBtn"))) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

int viewTypeOf(const CToolBoxLayoutDlg *dialog)
{
    const CPanelEditor *panel = dialog->findChild<CPanelEditor *>();
    return panel ? panel->configure().value(QStringLiteral("viewtype")).toInt() : -1;
}

// Whether the dialog's trade content is locked as a user meets it: the trade widgets
// disabled under the padlock effect, the search edit of its wizard disabled, and the
// panel's caption, which heads the dialog, left out of the effect.
bool tradeLocked(const CToolBoxLayoutDlg *dialog)
{
    const auto *panel = dialog->findChild<CPanelEditor *>();
    const QList<OlmTrade::CTradeWidget *> trades = dialog->findChildren<OlmTrade::CTradeWidget *>();
    if (!panel || trades.isEmpty())
        return false;
    const QWidget *blurred = panel->lockedArea();
    const bool effect = qobject_cast<CTradeLockedEffect *>(blurred->graphicsEffect()) != nullptr;
    const bool captionClear = blurred != panel && !blurred->isAncestorOf(panel->captionBar());
    const bool search = dialog->searchEdit() && !dialog->searchEdit()->isEnabled();
    return panel->isLocked() && effect && captionClear && search
           && std::all_of(trades.begin(), trades.end(), [blurred](const QWidget *w) {
                  return !w->isEnabled() && (w == blurred || blurred->isAncestorOf(w));
              });
}

bool tradeUnlocked(const CToolBoxLayoutDlg *dialog)
{
    const auto *panel = dialog->findChild<CPanelEditor *>();
    const QList<OlmTrade::CTradeWidget *> trades = dialog->findChildren<OlmTrade::CTradeWidget *>();
    if (!panel || trades.isEmpty())
        return false;
    return !panel->isLocked() && !panel->graphicsEffect() && !panel->lockedArea()->graphicsEffect()
           && dialog->searchEdit() && dialog->searchEdit()->isEnabled()
           && std::all_of(trades.begin(), trades.end(), [](const QWidget *w) { return w->isEnabled(); });
}

QPoint centreIn(const QWidget *window, const QWidget *widget)
{
    return widget->mapTo(window, widget->rect().center());
}

void typeInto(QWidget *window, const QString &digits)
{
    for (const QChar digit : digits)
        QTest::keyClick(window->windowHandle(), Qt::Key(Qt::Key_0 + digit.digitValue()), Qt::NoModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
}

// The trade module's lock and unlock, sent to the frame as the module sends them.
void sendLock(BusSpy &bus, CMainFrame *frame, bool locked)
{
    const QString cmd = locked ? QStringLiteral("MainLocked") : QStringLiteral("MainUnLocked");
    QVERIFY(bus.send(frame->frameId(), QByteArrayLiteral("Quillon"), QJsonObject{{QStringLiteral("cmd"), cmd}}));
    QTRY_COMPARE(CHostContext::instance().tradeLockedFlag(), locked);
}

QPair<int, QString> stockOf(const CToolBoxLayoutDlg *dialog)
{
    int market = 0;
    QString code;
    dialog->currentStock(market, code);
    return {market, code};
}

// Where the dialog's stock does not reach as the user sees it: its search edit, its panel's
// caption, the panel's quote panels, and the code, market and name of its order forms.
// Empty when the dialog shows the stock everywhere.
QStringList whereTheStockIsMissing(const CToolBoxLayoutDlg *dialog, int market, const QString &code)
{
    QStringList missing;
    if (stockOf(dialog) != qMakePair(market, code))
        missing << QStringLiteral("the dialog's stock");
    if (dialog->searchEdit() && dialog->searchEdit()->text() != code)
        missing << QStringLiteral("the search edit: ") + dialog->searchEdit()->text();
    const CPanelEditor *panel = dialog->panel();
    if (!panel)
        return missing << QStringLiteral("no panel");
    const Quillon::tagCodeWithName caption = panel->captionBar()->stock();
    if (caption.setcode != market || QString::fromUtf8(caption.code) != code)
        missing << QStringLiteral("the caption: ") + QString::fromUtf8(caption.code);
    for (const Quillon::CQuillonWidget *quote : panel->quoteWidgets()) {
        const QJsonObject held = quote->panelAttribute(Quillon::PanelAttrStock).toObject();
        if (held.value(QStringLiteral("setcode")).toInt(-1) != market || held.value(QStringLiteral("code")) != code)
            missing << QStringLiteral("a quote panel: ") + QJsonDocument(held).toJson(QJsonDocument::Compact);
    }
    Quillon::tagCodeWithName stock;
    Quillon::GetStock(short(market), code.toUtf8().constData(), stock);
    for (const OlmTrade::CTradeWidget *trade : dialog->findChildren<OlmTrade::CTradeWidget *>()) {
        const auto *codeEdit = trade->findChild<QLineEdit *>(QStringLiteral("code"));
        if (!codeEdit)
            continue; // no order form
        const auto *marketBox = trade->findChild<QComboBox *>(QStringLiteral("market"));
        const auto *name = trade->findChild<QLineEdit *>(QStringLiteral("name"));
        if (codeEdit->text() != code || !marketBox || marketBox->currentData().toInt() != market || !name
            || name->text() != QString::fromUtf8(stock.name))
            missing << QStringLiteral("an order form: %1 %2 %3")
                           .arg(codeEdit->text(), marketBox ? marketBox->currentText() : QString(),
                                name ? name->text() : QString());
    }
    return missing;
}

// The stock a tool's definition names, or the one a tool without its own opens with.
QPair<int, QString> stockOfDefinition(const QJsonObject &definition)
{
    if (definition.contains(QStringLiteral("code")) && definition.contains(QStringLiteral("setcode")))
        return {definition.value(QStringLiteral("setcode")).toInt(), definition.value(QStringLiteral("code")).toString()};
    return {2, QStringLiteral("00001")};
}

} // namespace

class TestFrameToolBox : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    std::unique_ptr<QTemporaryDir> m_userDir;

    QString userFile(const QString &name) const { return QDir(m_userDir->path()).absoluteFilePath(name); }

    // "toolboxLayoutDlg.json" holding the palette's tool of that id saved at geometry, read
    // as a start reads it.
    void saveDialog(int viewType, const QString &geometry)
    {
        QJsonObject definition;
        {
            TestFrame *frame = showPrimaryFrame();
            definition = frame->floatingDialogs().palette()->definition(viewType);
            closeAll();
        }
        definition.insert("class", "CToolBoxLayoutDlg");
        definition.insert("geometry", geometry);
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(QJsonArray{definition}).toJson());
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
    }

    static void closeAll() { FrameFixture::deleteFramesAndDialogs(); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(FrameFixture::useSystemDirWithoutMarkedSaves(m_systemDir));
        QVERIFY(FrameFixture::usePaletteOfTheProgram());
    }

    void init()
    {
        m_userDir.reset(new QTemporaryDir);
        QVERIFY(m_userDir->isValid());
        Quillon::CSystemConfig::setUserConfigDir(m_userDir->path());
        Quillon::CSystemConfig::reload();
        // A missing file keeps what the store read before: start each test with none.
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
    }

    void cleanup()
    {
        closeAll();
        HOST_VERIFY_NO_WARNINGS();
    }

    void captionButtonShowsPalette()
    {
        TestFrame *frame = showPrimaryFrame();
        QPushButton *button = nullptr;
        for (QPushButton *candidate : frame->findChildren<QPushButton *>(QStringLiteral("ToolBoxBtn"))) {
            if (candidate->text() == QStringLiteral("工具箱"))
                button = candidate;
        }
        QVERIFY(button);
        button->click();
        CToolBoxDlg *palette = frame->findChild<CToolBoxDlg *>();
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->size(), QSize(420, 446));
        QCOMPARE(palette->tabWidget()->count(), 2);
        // On the screen, whole.
        QVERIFY(frame->screen()->availableGeometry().contains(palette->frameGeometry()));
        // A second click keeps the one palette.
        button->click();
        QCOMPARE(frame->findChildren<CToolBoxDlg *>().size(), 1);
    }

    // The tool opens with its definition's title, size limits, stock and tool buttons;
    // a tool button opens the next dialog with the stock, beside the first.
    void toolOpensFloatingDialog()
    {
        TestFrame *frame = showPrimaryFrame();
        QWidget *opened = frame->showToolBoxDialog(901);
        auto *trend = qobject_cast<CToolBoxLayoutDlg *>(opened);
        QVERIFY(trend);
        QVERIFY(trend->isVisible());
        QCOMPARE(trend->windowTitle(), QStringLiteral("分时走势"));
        QCOMPARE(trend->minimumSize(), QSize(320, 240));
        QCOMPARE(trend->size(), QSize(480, 320));
        QCOMPARE(trend->pos(), QPoint(0, 0));
        QCOMPARE(stockOf(trend), qMakePair(1, QStringLiteral("600519")));
        QVERIFY(trend->findChild<CPanelEditor *>());
        QVERIFY(toolButton(trend, QStringLiteral("自选")));
        QCOMPARE(floatingDialogs(frame), QList<CToolBoxLayoutDlg *>{trend});

        // Market 1: the order tool for markets other than 2 opens, with this stock, beside it
        // (the test screen is small: leave it room).
        trend->resize(trend->minimumSize());
        toolButton(trend, QStringLiteral("下单"))->click();
        QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 2);
        CToolBoxLayoutDlg *order = dialogs.at(1);
        QCOMPARE(viewTypeOf(order), 1104);
        QCOMPARE(stockOf(order), qMakePair(1, QStringLiteral("600519")));
        QVERIFY(order->isVisible());
        QVERIFY(!order->frameGeometry().intersects(trend->frameGeometry()));

        // Market 2: the plain order tool, with the keyboard wizard's search edit, holding the
        // stock handed on rather than the one it opens with.
        trend->setStock(2, QStringLiteral("00700"));
        toolButton(trend, QStringLiteral("下单"))->click();
        dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 3);
        QCOMPARE(viewTypeOf(dialogs.at(2)), 900);
        QVERIFY(dialogs.at(2)->searchEdit() && dialogs.at(2)->searchEdit()->isVisible());
        const QStringList missing = whereTheStockIsMissing(dialogs.at(2), 2, QStringLiteral("00700"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY(!dialogs.at(2)->property("__active_state__").toBool());
    }

    void toolButtonHandsStockOn()
    {
        TestFrame *frame = showPrimaryFrame();
        auto *trend = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(901));
        QVERIFY(trend);
        trend->setStock(0, QStringLiteral("000001"));
        trend->addToolButtons(QJsonArray{QJsonObject{{"title", "again"}, {"viewid", 901}}});
        toolButton(trend, QStringLiteral("again"))->click();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(stockOf(dialogs.at(1)), qMakePair(0, QStringLiteral("000001")));
    }

    // Every tool of the toolbox opens holding its stock in its panels, as its search shows it;
    // after a stock chosen in the dialog and a restart, it comes back holding that one.
    void dialogsOpenAndComeBackHoldingTheirStock_data()
    {
        QTest::addColumn<QJsonObject>("definition");
        QFile file(TestSupport::sourceDir() + QStringLiteral("/sample/program/config/toolbox.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray definitions = QJsonDocument::fromJson(file.readAll()).object().value("Layout").toArray();
        for (const QJsonValue &value : definitions) {
            const QJsonObject definition = value.toObject();
            const int viewType = definition.value("viewtype").toInt();
            if (viewType == ToolBoxDialogId::Settings)
                continue; // no panel, no stock
            QTest::addRow("%d %s", viewType, qPrintable(definition.value("label").toString())) << definition;
        }
    }

    void dialogsOpenAndComeBackHoldingTheirStock()
    {
        QFETCH(QJsonObject, definition);
        TestFrame *frame = showPrimaryFrame(QMessageBox::Save);
        auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(
            frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
        QVERIFY(dialog);
        const QPair<int, QString> opened = stockOfDefinition(definition);
        QStringList missing = whereTheStockIsMissing(dialog, opened.first, opened.second);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));

        // Chosen as the search's wizard hands it over.
        dialog->OnKeyGuyFinished(QJsonObject{{"setcode", 1}, {"code", "600036"}, {"content_type", 3}});
        missing = whereTheStockIsMissing(dialog, 1, QStringLiteral("600036"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QVERIFY(frame->close());
        closeAll();

        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        const QList<CToolBoxLayoutDlg *> restored = floatingDialogs(showPrimaryFrame());
        QCOMPARE(restored.size(), 1);
        missing = whereTheStockIsMissing(restored.first(), 1, QStringLiteral("600036"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    // 工具箱 → 闪电下单, 600036 typed into its search, 保存 on closing, a new start: the order
    // form holds 600036 and buys it.
    void orderToolBuysTheStockItCameBackWith()
    {
        TestFrame *frame = showPrimaryFrame(QMessageBox::Save);
        CIconButton *tool = paletteButton(frame, QStringLiteral("闪电下单"));
        QVERIFY(tool);
        tool->click();
        QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        CToolBoxLayoutDlg *order = dialogs.first();
        QVERIFY(QTest::qWaitForWindowExposed(order));
        order->activateWindow();
        QApplication::setActiveWindow(order);
        QTRY_VERIFY(order->isActiveWindow());
        QLineEdit *search = order->searchEdit();
        QVERIFY(search && search->isVisible());
        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(order, search));
        QTRY_COMPARE(order->focusWidget(), search);
        search->clear();
        typeInto(order, QStringLiteral("600036"));
        QCOMPARE(stockOf(order), qMakePair(1, QStringLiteral("600036")));
        QVERIFY(frame->close());
        QCOMPARE(frame->asked, 1);
        closeAll();

        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        dialogs = floatingDialogs(showPrimaryFrame());
        QCOMPARE(dialogs.size(), 1);
        order = dialogs.first();
        const QStringList missing = whereTheStockIsMissing(order, 1, QStringLiteral("600036"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        auto *buy = order->findChild<QPushButton *>(QStringLiteral("submitBuy"));
        auto *status = order->findChild<QLabel *>(QStringLiteral("status"));
        QVERIFY(buy && status);
        buy->click();
        QCOMPARE(status->text(), QStringLiteral("委托已成交"));
    }

    // Each sized definition of the sample installation opens at its size and minimum, and
    // both show the dialog's whole content (order button included) in either skin and style.
    void sampleDialogsShowTheirWholeContent_data()
    {
        QTest::addColumn<QJsonObject>("definition");
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("style");
        QFile file(TestSupport::sourceDir() + QStringLiteral("/sample/program/config/toolbox.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray definitions = QJsonDocument::fromJson(file.readAll()).object().value("Layout").toArray();
        int sized = 0;
        for (const QJsonValue &value : definitions) {
            const QJsonObject definition = value.toObject();
            if (!definition.contains(QStringLiteral("toolBoxIniW")))
                continue;
            ++sized;
            for (const char *skin : {"黑色", "白色"}) {
                for (const char *style : {"标准", "紧凑"}) {
                    QTest::addRow("%d %s, %s %s", definition.value("viewtype").toInt(),
                                  qPrintable(definition.value("label").toString()), skin, style)
                        << definition << QString::fromUtf8(skin) << QString::fromUtf8(style);
                }
            }
        }
        QVERIFY(sized >= 4);
    }

    void sampleDialogsShowTheirWholeContent()
    {
        QFETCH(QJsonObject, definition);
        QFETCH(QString, skin);
        QFETCH(QString, style);
        QuillonSkin::CSkin &skins = QuillonSkin::CSkin::Instance();
        QVERIFY(skins.Load(TestSupport::programDir() + QStringLiteral("/skin")));
        QVERIFY(skins.ChangeSkin(skin) && skins.ChangeStyle(style));
        TestSupport::useProgramFont();
        TestFrame *frame = showPrimaryFrame();
        auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(
            frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();

        const QSize initial(definition.value("toolBoxIniW").toInt(), definition.value("toolBoxIniH").toInt());
        const QSize minimum(definition.value("toolBoxMinW").toInt(), definition.value("toolBoxMinH").toInt());
        QCOMPARE(dialog->size(), initial);
        QCOMPARE(dialog->minimumSize(), minimum);
        const QSize needed = dialog->layout()->minimumSize();
        QVERIFY2(needed.width() <= minimum.width() && needed.height() <= minimum.height(),
                 qPrintable(QStringLiteral("the content needs %1 x %2").arg(needed.width()).arg(needed.height())));
        // At the minimum too, nothing of the content lies beyond the dialog's edges.
        for (const QSize size : {initial, minimum}) {
            dialog->resize(size);
            QCoreApplication::processEvents();
            for (QWidget *child : dialog->findChildren<QWidget *>()) {
                if (!child->isVisibleTo(dialog) || child->isWindow())
                    continue;
                const QRect inDialog(child->mapTo(dialog, QPoint(0, 0)), child->size());
                QVERIFY2(dialog->rect().contains(inDialog),
                         qPrintable(child->objectName() + QLatin1Char(' ') + child->metaObject()->className()));
            }
            const QStringList clipped = TestSupport::clippedTexts(dialog);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        }
        skins.Cleanup();
    }

    // A title read from a definition (a saved dialog's entry is one) is shown cut to
    // MaxNameLength: the window's and its tool buttons'.
    void longTitlesAreShownCut_data()
    {
        const int most = LayoutBounds::MaxNameLength;
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::newRow("at the bound") << QString(most, QChar(0x9875)) << QString(most, QChar(0x9875));
        QTest::newRow("one past") << QString(most + 1, QLatin1Char('d'))
                                  << QString(most - 1, QLatin1Char('d')) + QChar(0x2026);
        QTest::newRow("1 MB") << QString(1024 * 1024, QLatin1Char('d'))
                              << QString(most - 1, QLatin1Char('d')) + QChar(0x2026);
    }

    void longTitlesAreShownCut()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        TestFrame *frame = showPrimaryFrame();
        QJsonObject definition = frame->floatingDialogs().palette()->definition(901);
        definition.insert(QStringLiteral("label"), label);
        definition.insert(QStringLiteral("toolBtns"),
                          QJsonArray{QJsonObject{{"icon", "Trend"}, {"title", label}, {"viewid", 901}}});
        if (title != label)
            TestSupport::WarningGuard::expect(
                QStringLiteral("floating dialog title shown cut to %1 characters").arg(LayoutBounds::MaxNameLength));
        auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(
            frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
        QVERIFY(dialog);
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(dialog->windowTitle(), title);
        auto *button = dialog->findChild<QPushButton *>(QStringLiteral("ToolBoxBtn"));
        QVERIFY(button);
        QCOMPARE(button->text(), title);
    }

    // Dialogs of one module request share a new link group.
    void configOpensInOneNewGroup()
    {
        TestFrame *frame = showPrimaryFrame();
        auto *first = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(901));
        QVERIFY(first);
        const QJsonObject definition = frame->floatingDialogs().palette()->definition(901);
        frame->floatingDialogs().openConfig(QJsonObject{{"unique_id", "{8d3a1f3e-1111-4c1e-9a0b-000000000001}"},
                                                        {"dialogs", QJsonArray{definition, definition}}});
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 3);
        const QMap<QWidget *, QString> groups = CHostContext::instance().toolBoxDialogGroups();
        QCOMPARE(groups.value(dialogs.at(1)), QStringLiteral("1"));
        QCOMPARE(groups.value(dialogs.at(2)), QStringLiteral("1"));
        QVERIFY(groups.value(first).isEmpty());
    }

    // While the dialog is the active window, a typed letter goes to its panel's wizard.
    void keysReachThePanel()
    {
        TestFrame *frame = showPrimaryFrame();
        QJsonObject definition = frame->floatingDialogs().palette()->definition(901);
        definition.insert(QStringLiteral("keyguy"), true);
        auto *trend = qobject_cast<CToolBoxLayoutDlg *>(
            frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
        QVERIFY(trend);
        trend->activateWindow();
        QApplication::setActiveWindow(trend);
        QTRY_VERIFY(trend->isActiveWindow());
        QVERIFY(!frame->isActiveWindow());

        auto *panel = trend->findChild<CPanelEditor *>();
        QVERIFY(panel);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        // Through the application, so that the main window's filter hands it to the dialog.
        QApplication::sendEvent(trend, &key);
        auto *wizard = panel->findChild<CKeyGuyDialog *>();
        QVERIFY(wizard);
        QVERIFY(wizard->isVisible());

        // With a text input focused, keys stay with it.
        wizard->hide();
        auto *edit = new QLineEdit(trend);
        edit->show();
        edit->setFocus();
        QTRY_COMPARE(trend->focusWidget(), edit);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QVERIFY(!trend->preEvent(&again));
        QVERIFY(!wizard->isVisible());
    }

    // 闪电下单 floating beside the window locks and unlocks with trading, like panels on pages.
    void tradeLock_reachesFloatingDialogs()
    {
        TradeLockScope unlockAtEnd;
        BusSpy bus;
        TestFrame *frame = showPrimaryFrame();
        auto *order = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyTool));
        QVERIFY(order);
        QVERIFY(tradeUnlocked(order));

        sendLock(bus, frame, true);
        QVERIFY(tradeLocked(order));

        // Opened while locked: locked from the start, the other order tool too.
        auto *late = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyTool));
        QVERIFY(late && late != order);
        QVERIFY(tradeLocked(late));
        auto *other =
            qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyToolOtherMarket));
        QVERIFY(other);
        QVERIFY(other->findChild<CPanelEditor *>()->isLocked());

        sendLock(bus, frame, false);
        QVERIFY(tradeUnlocked(order));
        QVERIFY(tradeUnlocked(late));
        QVERIFY(!other->findChild<CPanelEditor *>()->isLocked());
    }

    // While locked, typing in the active dialog reaches neither the trade widgets nor the wizard.
    void lockedDialog_takesNoTyping()
    {
        TradeLockScope unlockAtEnd;
        TestFrame *frame = showPrimaryFrame();
        QJsonObject definition = frame->floatingDialogs().palette()->definition(ToolBoxDialogId::KeyGuyTool);
        definition.insert(QStringLiteral("keyguy"), true);
        auto *order = qobject_cast<CToolBoxLayoutDlg *>(
            frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
        QVERIFY(order);
        order->activateWindow();
        QApplication::setActiveWindow(order);
        QTRY_VERIFY(order->isActiveWindow());
        auto *panel = order->findChild<CPanelEditor *>();
        QVERIFY(panel && panel->keyGuy());

        unlockAtEnd.lock();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QApplication::sendEvent(order, &key);
        QVERIFY(!panel->keyGuy()->isVisible());
        QVERIFY(!order->searchEdit()->isEnabled());

        unlockAtEnd.unlock();
        QKeyEvent again(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QApplication::sendEvent(order, &again);
        QVERIFY(panel->keyGuy()->isVisible());
        panel->keyGuy()->hide();
    }

    // Under the padlock the dialog's own caption stays as it was and works: it moves,
    // minimises and closes the dialog; only the trade content below it is blurred.
    void lockedDialog_keepsItsCaption()
    {
        TradeLockScope unlockAtEnd;
        TestFrame *frame = showPrimaryFrame();
        QPointer<CToolBoxLayoutDlg> order =
            qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyTool));
        QVERIFY(order);
        QVERIFY(QTest::qWaitForWindowExposed(order));
        auto *panel = order->findChild<CPanelEditor *>();
        CPanelCaptionBar *caption = panel->captionBar();
        const QRect captionArea(caption->mapTo(order, QPoint(0, 0)), caption->size());
        const QRect contentArea(panel->content()->mapTo(order, QPoint(0, 0)), panel->content()->size());
        const QImage before = order->grab().toImage();
        unlockAtEnd.lock();
        const QImage locked = order->grab().toImage();
        QCOMPARE(locked.copy(captionArea), before.copy(captionArea));
        QVERIFY(locked.copy(contentArea) != before.copy(contentArea));
        QVERIFY(tradeLocked(order));

        const QPoint start = order->pos();
        const QPoint grip = caption->mapTo(order, QPoint(40, caption->height() / 2));
        const QPoint target = order->mapToGlobal(grip) + QPoint(60, 40);
        QTest::mousePress(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(order->windowHandle(), grip + QPoint(60, 40));
        // Released where the pointer is, over the dialog that followed it.
        QTest::mouseRelease(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, order->mapFromGlobal(target));
        QCOMPARE(order->pos(), start + QPoint(60, 40));

        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          centreIn(order, caption->findChild<QWidget *>(QStringLiteral("minimize"))));
        QVERIFY(order->isMinimized());
        order->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(order));
        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          centreIn(order, caption->findChild<QWidget *>(QStringLiteral("close"))));
        QTRY_VERIFY(!order || !order->isVisible());
    }

    // Digits typed into a locked dialog, its search edit focused before the lock, change
    // neither its stock nor what it saves; unlocked, the same typing does.
    void lockedDialog_keepsItsStock()
    {
        TradeLockScope unlockAtEnd;
        TestFrame *frame = showPrimaryFrame();
        auto *order = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyTool));
        QVERIFY(order);
        QVERIFY(QTest::qWaitForWindowExposed(order));
        order->activateWindow();
        QApplication::setActiveWindow(order);
        QTRY_VERIFY(order->isActiveWindow());
        QLineEdit *search = order->searchEdit();
        QVERIFY(search && search->isVisible());
        // The user has emptied the search, ready to type a code.
        search->setFocus();
        QTRY_COMPARE(order->focusWidget(), search);
        search->clear();
        const QPair<int, QString> stock = stockOf(order);
        const QJsonObject saved = order->saveState();

        unlockAtEnd.lock();
        typeInto(order, QStringLiteral("600036"));
        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(order, search));
        typeInto(order, QStringLiteral("600036"));
        QCOMPARE(stockOf(order), stock);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(order->saveState(), saved);

        unlockAtEnd.unlock();
        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, centreIn(order, search));
        QTRY_COMPARE(order->focusWidget(), search);
        search->clear();
        typeInto(order, QStringLiteral("600036"));
        QCOMPARE(stockOf(order).second, QStringLiteral("600036"));
    }

    // A click on the padlock of a locked dialog asks the trade module for the unlock,
    // on the channel of floating dialogs; elsewhere on the panel it asks nothing.
    void padlockClick_asksForTheUnlock()
    {
        TradeLockScope unlockAtEnd;
        TestFrame *frame = showPrimaryFrame();
        auto *order = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(ToolBoxDialogId::KeyGuyTool));
        QVERIFY(order);
        QVERIFY(QTest::qWaitForWindowExposed(order));
        auto *panel = order->findChild<CPanelEditor *>();
        BusSpy bus;
        QVERIFY(bus.listen(QByteArrayLiteral("toolBoxGroup"), QByteArrayLiteral("Trade")));
        const QPoint padlock = panel->mapTo(order, panel->lockRect().center());
        const QPoint beside = panel->mapTo(order, panel->lockRect().bottomRight() + QPoint(20, 20));
        QVERIFY(panel->rect().contains(panel->lockRect().bottomRight() + QPoint(20, 20)));

        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, padlock);
        unlockAtEnd.lock();
        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, beside);
        QVERIFY(BusSpy::settle());
        QCOMPARE(bus.count(), 0);

        QTest::mouseClick(order->windowHandle(), Qt::LeftButton, Qt::NoModifier, padlock);
        QVERIFY(bus.waitForCount(1));
        QCOMPARE(bus.last().payload, QByteArray(R"({"cmd":"UnlockTrade"})"));
        QVERIFY(BusSpy::settle());
        QCOMPARE(bus.count(), 1);
        // Only the trade module unlocks.
        QVERIFY(tradeLocked(order));
    }

    // Dialogs that come back at start while trading is locked come back locked.
    void dialogsRestoredWhileLocked_startLocked()
    {
        saveDialog(ToolBoxDialogId::KeyGuyTool, "40,50,420,360");
        TradeLockScope lock(true);
        TestFrame *frame = showPrimaryFrame();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(tradeLocked(dialogs.first()));
    }

    // Closing the primary window stores the dialogs; the next start reopens them as they were.
    void restartBringsDialogsBack()
    {
        TestFrame *frame = showPrimaryFrame();
        auto *trend = qobject_cast<CToolBoxLayoutDlg *>(frame->showToolBoxDialog(901));
        QVERIFY(trend);
        trend->setGeometry(40, 50, 500, 330);
        trend->setStock(0, QStringLiteral("000001"));
        QVERIFY(frame->close());

        const QJsonArray saved = QJsonDocument::fromJson(readFile(userFile("toolboxLayoutDlg.json"))).array();
        QCOMPARE(saved.size(), 1);
        const QJsonObject entry = saved.first().toObject();
        QCOMPARE(entry.value("class").toString(), QStringLiteral("CToolBoxLayoutDlg"));
        QCOMPARE(entry.value("viewtype").toInt(), 901);
        QCOMPARE(entry.value("geometry").toString(), QStringLiteral("40,50,500,330"));
        QCOMPARE(entry.value("setcode").toInt(), 0);
        QCOMPARE(entry.value("code").toString(), QStringLiteral("000001"));
        QCOMPARE(entry.value("toolBtns").toArray().size(), 2);
        closeAll();

        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        TestFrame *restarted = showPrimaryFrame();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(restarted);
        QCOMPARE(dialogs.size(), 1);
        CToolBoxLayoutDlg *back = dialogs.first();
        QTRY_VERIFY(back->isVisible());
        QCOMPARE(back->geometry(), QRect(40, 50, 500, 330));
        QCOMPARE(stockOf(back), qMakePair(0, QStringLiteral("000001")));
        QCOMPARE(back->windowTitle(), QStringLiteral("分时走势"));
        QVERIFY(toolButton(back, QStringLiteral("自选")));
    }

    // A saved "geometry" (here above every tool's minimum size) is applied only when it holds
    // four whole numbers; otherwise the dialog keeps the geometry it is built with. The
    // keyboard-wizard and data-manager tools come back marked active, other tools do not.
    void restoredGeometryAndActiveState_data()
    {
        QTest::addColumn<int>("viewType");
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("active");
        QTest::newRow("data manager, four numbers") << 901 << "30,40,500,520" << true << true;
        QTest::newRow("keyboard wizard, four numbers") << 900 << "30,40,500,520" << true << true;
        QTest::newRow("other tool") << 1104 << "30,40,500,520" << true << false;
        QTest::newRow("two numbers") << 901 << "30,40" << false << true;
        QTest::newRow("three numbers") << 901 << "30,40,500" << false << true;
        QTest::newRow("a word among them") << 901 << "30,40,wide,330" << false << true;
        QTest::newRow("empty") << 901 << "" << false << true;
    }

    void restoredGeometryAndActiveState()
    {
        QFETCH(int, viewType);
        QFETCH(QString, geometry);
        QFETCH(bool, applied);
        QFETCH(bool, active);
        QJsonObject definition;
        QRect built;
        {
            TestFrame *frame = showPrimaryFrame();
            definition = frame->floatingDialogs().palette()->definition(viewType);
            auto *opened = qobject_cast<CToolBoxLayoutDlg *>(
                frame->floatingDialogs().palette()->openDefinitionInGroup(definition, QString()));
            QVERIFY(opened);
            built = opened->geometry();
            closeAll();
        }
        QVERIFY(!definition.isEmpty());
        definition.insert("class", "CToolBoxLayoutDlg");
        definition.insert("geometry", geometry);
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(QJsonArray{definition}).toJson());
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        TestFrame *frame = showPrimaryFrame();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        // Where a new dialog goes depends on the dialogs before it; its size does not.
        if (applied)
            QCOMPARE(dialogs.first()->geometry(), QRect(30, 40, 500, 520));
        else
            QCOMPARE(dialogs.first()->size(), built.size());
        QCOMPARE(dialogs.first()->property("__active_state__").toBool(), active);
    }

    // 工具箱 → 分时走势, then the window closes with 保存 while the dialog is open. The
    // dialog's panel keeps its own caption bar, so the dialog's end does not take the
    // bar from under the panel (AddressSanitizer saw the panel clear a freed bar).
    void closingWithADialogOpen()
    {
        // No dialogs of an earlier run.
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        TestFrame *frame = showPrimaryFrame(QMessageBox::Save);
        for (QPushButton *button : frame->findChildren<QPushButton *>(QStringLiteral("ToolBoxBtn"))) {
            if (button->text() == QStringLiteral("工具箱"))
                button->click();
        }
        QVERIFY(frame->floatingDialogs().palette());
        CIconButton *trendTool = paletteButton(frame, QStringLiteral("分时走势"));
        QVERIFY(trendTool);
        trendTool->click();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        QPointer<CToolBoxLayoutDlg> trend = dialogs.first();
        QVERIFY(trend->isVisible());
        auto *panel = trend->findChild<CPanelEditor *>();
        QVERIFY(panel);
        QCOMPARE(panel->captionBar()->parentWidget(), panel);
        QVERIFY(panel->captionBar()->isVisible());

        QVERIFY(frame->close());
        QCOMPARE(frame->asked, 1);
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("toolboxLayoutDlg.json"))).array().size(), 1);
        closeAll();
        QVERIFY(!trend);
    }

    // A dialog saved on a screen that is gone reopens on its main window's screen, and says so.
    void dialogOfAGoneScreenComesBackOnTheWindowsScreen()
    {
        saveDialog(901, "90000,90000,400,300");
        TestSupport::WarningGuard::expect(
            QStringLiteral("dialog \"分时走势\" (viewtype 901): geometry 90000,90000,400,300 "));
        TestFrame *frame = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(frame->screen()->availableGeometry().intersects(dialogs.first()->geometry()));
        QCOMPARE(dialogs.first()->size(), QSize(400, 300));
    }

    // A damaged "toolboxLayoutDlg.json" (valid JSON, so never set aside) with numbers no
    // screen shows, or an entry whose own minimum or fixed size is larger than the screen:
    // the window starts, and the dialog comes back inside the screen's free area, no
    // smaller than the dialog's minimum where that fits, with one warning.
    void damagedGeometryStillOpensOnTheScreen_data()
    {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QJsonObject>("sizes"); // the entry's own size keys
        const QJsonObject least{{"toolBoxMinW", 8192}, {"toolBoxMinH", 8192}};
        QTest::newRow("huge") << "0,0,60000,60000" << QJsonObject();
        QTest::newRow("overflowing") << "2147483000,2147483000,100000,100000" << QJsonObject();
        QTest::newRow("negative") << "-2147483648,-5,-400,-2147483648" << QJsonObject();
        QTest::newRow("zero") << "0,0,0,0" << QJsonObject();
        QTest::newRow("one pixel on screen") << "-499,-399,500,400" << QJsonObject();
        QTest::newRow("an 8192 minimum") << "10,20,500,400" << least;
        QTest::newRow("an 8192 minimum far off the screen") << "-5000,-5000,500,400" << least;
        QTest::newRow("an 8192 fixed size")
            << "10,20,500,400"
            << QJsonObject{{"toolBoxW", 8192}, {"toolBoxH", 8192}, {"toolBoxMinW", 8192}, {"toolBoxMinH", 8192}};
    }

    void damagedGeometryStillOpensOnTheScreen()
    {
        QFETCH(QString, geometry);
        QFETCH(QJsonObject, sizes);
        saveDialog(901, geometry);
        QJsonArray entries = QJsonDocument::fromJson(readFile(userFile("toolboxLayoutDlg.json"))).array();
        QJsonObject entry = entries.first().toObject();
        for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
            entry.insert(it.key(), it.value());
        entries = QJsonArray{entry};
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(entries).toJson());
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        const QString warning =
            QStringLiteral("dialog \"分时走势\" (viewtype 901): geometry ") + geometry
            + (sizes.isEmpty() ? QStringLiteral(" out of") : QStringLiteral(" with minimum 8192x8192"));
        TestSupport::WarningGuard::expect(warning);
        TestFrame *frame = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        const QList<CToolBoxLayoutDlg *> dialogs = floatingDialogs(frame);
        QCOMPARE(dialogs.size(), 1);
        CToolBoxLayoutDlg *dialog = dialogs.first();
        QTRY_VERIFY(dialog->isVisible());
        const QRect area = frame->screen()->availableGeometry();
        QVERIFY(area.contains(dialog->frameGeometry()));
        const QSize minimum = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
        QVERIFY(!minimum.isEmpty());
        QCOMPARE(dialog->size(), dialog->size().expandedTo(minimum.boundedTo(area.size())));
        QVERIFY(dialog->minimumWidth() <= area.width() && dialog->minimumHeight() <= area.height());
        // The caption's close button is on the screen and closes the dialog.
        QPointer<CToolBoxLayoutDlg> guarded(dialog);
        auto *close = dialog->panel()->captionBar()->findChild<QAbstractButton *>(QStringLiteral("close"));
        QVERIFY(close);
        QVERIFY(close->isVisible());
        QVERIFY(area.contains(QRect(close->mapToGlobal(QPoint(0, 0)), close->size())));
        close->click();
        QTRY_VERIFY(!guarded);
    }
};

HOST_TEST_MAIN(TestFrameToolBox)
#include "tst_frametoolbox.moc"
