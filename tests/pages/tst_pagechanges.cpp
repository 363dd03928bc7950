// What a change of a custom page asks of the screen scheme. The description a page keeps for
// the scheme saves is made again after every kind of change, so that a save never writes an
// old one; and only the user's changes mark the arrangement changed, so that a page restored,
// shown and laid out (or following its window) leads to no save.

#include "core/HostIds.h"
#include "core/JsonConvert.h"
#include "core/SchemeStore.h"
#include "PageFixture.h"
#include "pages/PageTemplateActions.h"
#include "panels/PanelCaptionBar.h"
#include "panels/SelectGroupDlg.h"
#include "support/ScriptedPrompts.h"

#include <OlmTrade/TradeWidget.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>

using namespace PageFixture;

namespace {

// Free panels of every content kind the description writes back, and one following its window.
QJsonObject freePageOfEveryKind()
{
    QJsonArray items = panelsOfEveryKind(quotePanel(1), 0);
    items.append(placed(quotePanel(5, QJsonObject{{"HorizontalMove", 50}}), 320, 220));
    return freePage(items);
}

QJsonObject splitPage()
{
    QJsonObject left = quotePanel(1);
    left.insert("target", "panel_editor");
    left.insert("layout_attribute", QJsonObject{{"index", 0}, {"stretch", 1}});
    QJsonObject right = quotePanel(2);
    right.insert("target", "panel_editor");
    right.insert("layout_attribute", QJsonObject{{"index", 1}, {"stretch", 1}});
    return adaptingPage(QJsonArray{
        QJsonObject{{"target", "horizontal_splitter"}, {"stretch", 1}, {"content", QJsonArray{left, right}}}});
}

void send(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The value of the attribute key in the first attribute list under value that holds it;
// undefined when none does.
QJsonValue savedAttribute(const QJsonValue &value, int key)
{
    QJsonArray children;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonValue attributes = object.value(QStringLiteral("attributes"));
        if (attributes.isArray()) {
            const PanelAttributes read = jsonToPanelAttributes(attributes.toArray());
            if (read.contains(Quillon::PanelAttibute(key)))
                return read.value(Quillon::PanelAttibute(key));
        }
        for (const QJsonValue &child : object)
            children.append(child);
    } else if (value.isArray()) {
        children = value.toArray();
    }
    for (const QJsonValue &child : qAsConst(children)) {
        const QJsonValue found = savedAttribute(child, key);
        if (!found.isUndefined())
            return found;
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

class TestPageChanges : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    static CSchemeStore &schemes() { return CHostContext::instance().schemes(); }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
        // The shipped "save at once" setting: an edit schedules a save.
        QVERIFY(CHostContext::instance().systemConfig().getSaveSchemeConfig());
    }

    void init()
    {
        // A run that has edited nothing yet.
        schemes().clear();
        schemes().setAutoSaveSchemeFlag(true);
    }

    void cleanupTestCase()
    {
        schemes().clear();
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void change_data()
    {
        QTest::addColumn<bool>("adapting");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("edited");

        QTest::newRow("panel added") << false << "add" << true;
        QTest::newRow("panel closed") << false << "close" << true;
        QTest::newRow("panel moved") << false << "move" << true;
        QTest::newRow("panel resized") << false << "resize" << true;
        QTest::newRow("link group chosen") << false << "group" << true;
        QTest::newRow("stock from the keyboard wizard") << false << "stock" << true;
        QTest::newRow("page of a panel switched") << false << "stacked" << true;
        QTest::newRow("tab of a panel chosen") << false << "tab" << true;
        QTest::newRow("page renamed") << false << "rename" << true;
        // The page takes its template's new picture name: the scheme names it too.
        QTest::newRow("saved as a template, its picture named anew") << false << "template" << true;
        QTest::newRow("blank page chosen") << false << "blank" << true;
        QTest::newRow("splitter dragged") << true << "splitter" << true;
        // Changes nobody reports: the framework's and the trade library's own.
        QTest::newRow("quote attribute set by the framework") << false << "attribute" << false;
        QTest::newRow("trade side chosen in the trade panel") << false << "trade" << false;
        // Changes that follow the window, not the user.
        QTest::newRow("free panel following the canvas") << false << "canvas" << false;
        QTest::newRow("page resized with its window") << true << "page resize" << false;
    }

    // The description kept for the scheme is the page as it stands after the change; the
    // user's changes, and only those, mark the arrangement changed.
    void change()
    {
        QFETCH(bool, adapting);
        QFETCH(QString, change);
        QFETCH(bool, edited);

        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.resize(1200, 800);
        if (change == "blank")
            page.showTemplateChooser();
        else
            page.setConfigure(adapting ? splitPage() : freePageOfEveryKind());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        settle();
        // Restored, shown and laid out: nothing for the scheme.
        QVERIFY(!schemes().hasScheduledSave());

        const QJsonObject before = withoutDate(page.schemeConfigure());
        QCOMPARE(withoutDate(page.schemeConfigure()), before);
        CPanelEditor *first = panelOfType(page, 1);
        QVERIFY(change == "blank" || first);

        if (change == "add") {
            QVERIFY(page.createPanel(&page, quotePanel(9), true, false));
        } else if (change == "close") {
            first->onClickClose();
        } else if (change == "move") {
            first->move(first->pos() + QPoint(30, 20));
        } else if (change == "resize") {
            first->resize(first->size() + QSize(40, 10));
        } else if (change == "group") {
            first->showGroupPopup(QPoint());
            CSelectGroupDlg *picker = first->groupDialog();
            QVERIFY(picker);
            QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->cellRect(5).center());
            QVERIFY(first->group() != before.value("items").toArray().at(0).toObject().value("group").toString());
        } else if (change == "stock") {
            first->keyguyFinished(QJsonObject{
                {"content_type", KeyGuyContentType::Stock}, {"setcode", 1}, {"code", QStringLiteral("600000")}});
        } else if (change == "stacked") {
            panelOfType(page, 2)->captionBar()->setCurrentTitle(1);
        } else if (change == "tab") {
            auto *tabs = panelOfType(page, 3)->findChild<QTabWidget *>();
            QVERIFY(tabs);
            tabs->setCurrentIndex(1);
        } else if (change == "rename") {
            TestSupport::ScriptedPrompts prompts({QStringLiteral("新名")});
            QString name;
            QVERIFY(CPageTemplateActions(page).renameTab(page.label(), {page.label()}, name));
        } else if (change == "template") {
            TestSupport::ScriptedPrompts prompts;
            QVERIFY(page.icon().isEmpty());
            QVERIFY(CPageTemplateActions(page).saveAsUserTemplate());
            QVERIFY(!page.icon().isEmpty());
        } else if (change == "blank") {
            page.onBlankPageClicked();
        } else if (change == "splitter") {
            auto *splitter = page.findChild<QSplitter *>();
            QVERIFY(splitter);
            QSplitterHandle *handle = splitter->handle(1);
            const QPoint middle = handle->rect().center();
            send(handle, QEvent::MouseButtonPress, middle, Qt::LeftButton);
            send(handle, QEvent::MouseMove, middle + QPoint(60, 0), Qt::LeftButton);
            send(handle, QEvent::MouseButtonRelease, middle + QPoint(60, 0), Qt::NoButton);
        } else if (change == "attribute") {
            first->quoteWidgets().first()->setPanelAttribute(Quillon::PanelAttibute(4008), 9);
        } else if (change == "trade") {
            QPushButton *sell = nullptr;
            for (QPushButton *button : panelOfType(page, 201)->findChildren<QPushButton *>()) {
                if (button->property("side") == QLatin1String("sell"))
                    sell = button;
            }
            QVERIFY(sell);
            sell->click();
        } else if (change == "canvas") {
            emit page.LayoutEditWidgetResize(1000, 2000);
        } else if (change == "page resize") {
            page.resize(1600, 900);
            QTRY_COMPARE(page.size(), QSize(1600, 900));
        }
        settle();

        const QJsonObject kept = withoutDate(page.schemeConfigure());
        // A splitter keeps the sizes the user gave it, whatever its window does.
        if (change != "page resize")
            QVERIFY2(kept != before, "the change did not reach the description");
        QCOMPARE(kept, withoutDate(page.configure()));
        QCOMPARE(schemes().hasScheduledSave(), edited);
    }

    // A chart's lines are kept by the framework, not by the page's widgets: lines drawn,
    // changed or taken away there reach the next saved scheme, though nothing on the page
    // itself changed.
    void chartLinesReachTheSavedScheme_data()
    {
        QTest::addColumn<int>("attribute");
        QTest::newRow("drawing lines") << int(Quillon::PanelAttrDrawLines);
        QTest::newRow("trade lines") << int(Quillon::PanelAttrTradeDrawLines);
    }

    void chartLinesReachTheSavedScheme()
    {
        QFETCH(int, attribute);
        Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(freePage(QJsonArray{placed(
            QJsonObject{{"viewtype", 1}, {"content", quote(Quillon::PanelTypeChart, QStringLiteral("K线"))}}, 10, 10)}));
        CPanelEditor *chart = panelOfType(page, 1);
        QVERIFY(chart);
        const QString key = QString::fromLatin1(chart->innerUuid());
        const auto setLines = [&config, attribute, &key](const QList<QJsonObject> &lines) {
            if (attribute == Quillon::PanelAttrDrawLines)
                config.setDrawLineData(key, lines);
            else
                config.setTradeDrawLineData(key, lines);
        };
        FakeWindow window;
        window.scheme = [&page] { return QJsonObject{{"page", page.schemeConfigure()}}; };
        const QString name = QStringLiteral("线");
        schemes().setSchemeName(name);
        const auto savedLines = [&name, attribute] {
            schemes().markSchemeModified();
            if (!schemes().saveCurrentScheme())
                return QJsonValue(QStringLiteral("not saved"));
            return savedAttribute(schemes().scheme(name), attribute);
        };

        setLines({});
        QVERIFY(savedLines().isUndefined());
        const QJsonObject line{{"kind", "line"}, {"x1", 3}};
        const QJsonObject other{{"kind", "price"}, {"y", 12.5}};
        for (const QList<QJsonObject> &lines : {QList<QJsonObject>{line}, QList<QJsonObject>{line, other}}) {
            setLines(lines);
            QJsonArray expected;
            for (const QJsonObject &drawn : lines)
                expected.append(drawn);
            QCOMPARE(savedLines(), QJsonValue(expected));
        }
        setLines({});
        QVERIFY(savedLines().isUndefined());
        schemes().setSchemeName(QString());
    }
};

HOST_TEST_MAIN(TestPageChanges)
#include "tst_pagechanges.moc"
