// A view keeps its saved scheme until something the scheme is made of changes, so that a
// save describes only the views that changed. Every change below must reach the next
// saved scheme: a kept scheme that missed one would be a change lost from the file.

#include "LayoutFixture.h"

#include "core/HostContext.h"

#include <Quillon/Quillon.h>

#include <QJsonArray>

using LayoutFixture::Built;

// Builds a fresh view for each data row, saves its scheme, applies the one change the row names
// and saves again. The second scheme must differ from the first and agree with what
// describeScheme() gives at that moment.
class TestKeptScheme : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

private slots:
    void initTestCase() { LayoutFixture::startTestCase(m_userDir); }

    // The temporary folder is removed along with the test object, so the configuration, which
    // outlives it, must stop pointing there.
    void cleanupTestCase() { Quillon::CSystemConfig::setUserConfigDir(QString()); }

    // Each string is both the row's name and the key compared in the test below, so the two must
    // match letter for letter. A row without its branch changes nothing and fails as a change that
    // was missed.
    void everyChangeReachesTheSavedScheme_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change :
             {"attribute set on a panel itself", "attribute set through the view", "panel rebuilt as another kind",
              "current stock", "page step", "command parameters", "dynamic property added", "dynamic property changed",
              "dynamic property removed", "switch bar choice", "chart lines", "trade chart lines", "a panel goes"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void everyChangeReachesTheSavedScheme()
    {
        QFETCH(QString, change);
        Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
        const QString chartGroup = QStringLiteral("view_type_chart");
        // The chart lines live in the configuration all rows share. A failed check returns before
        // the clearing at the end, so they are cleared here too.
        config.setDrawLineData(chartGroup, {});
        config.setTradeDrawLineData(chartGroup, {});

        // View 5: six chart panels and a switch bar.
        LayoutFixture::SampleLayout sample;
        QVERIFY(sample.loaded());
        Built view;
        QVERIFY(view.engine->loadXml(5, sample.view(5), view.host.get()));
        CLayoutImplement &engine = *view.engine;
        // Set before the first save, so that the rows that change or remove "zoom" have a property
        // to work on; "theme" stays unset for the row that adds one.
        view.host->setProperty("zoom", 1);
        const QList<Quillon::CQuillonWidget *> panels = engine.panels();
        QCOMPARE(panels.size(), 6);
        auto *bar = view.child<Quillon::CSwitchEx>("periodModes");
        QVERIFY(bar);

        // Saving again with nothing changed must give the same scheme, or a difference after the
        // change would prove nothing.
        const QJsonObject before = engine.saveScheme();
        QCOMPARE(before, engine.describeScheme());
        QCOMPARE(engine.saveScheme(), before);

        // The changes arrive by different ways: through the engine, on a panel, the switch bar or
        // the host widget directly, or in the shared configuration. An invalid QVariant removes
        // the dynamic property.
        if (change == "attribute set on a panel itself")
            panels.at(1)->setPanelAttribute(Quillon::PanelAttrGroup, 9);
        else if (change == "attribute set through the view")
            engine.setPanelAttribute(Quillon::PanelAttrGroup, 11);
        else if (change == "panel rebuilt as another kind")
            panels.at(2)->createPanel(7, 1, Quillon::CQuillonWidget::Attributes());
        else if (change == "current stock")
            engine.setCurrentStock(LayoutFixture::stock(1, "600519"));
        else if (change == "page step")
            engine.setPageStep(4);
        else if (change == "command parameters")
            engine.onCmdChanged(4, 5, 6, 7);
        else if (change == "dynamic property added")
            view.host->setProperty("theme", QStringLiteral("dark"));
        else if (change == "dynamic property changed")
            view.host->setProperty("zoom", 2);
        else if (change == "dynamic property removed")
            view.host->setProperty("zoom", QVariant());
        else if (change == "switch bar choice")
            bar->SetCurSel(1, true);
        else if (change == "chart lines")
            config.setDrawLineData(chartGroup, {QJsonObject{{"kind", "line"}, {"x1", 3}}});
        else if (change == "trade chart lines")
            config.setTradeDrawLineData(chartGroup, {QJsonObject{{"kind", "price"}, {"y", 12.5}}});
        else if (change == "a panel goes")
            delete panels.last();

        const QJsonObject after = engine.saveScheme();
        QVERIFY2(after != before, "the change left the saved scheme as it was");
        // Being different is not enough: a scheme brought up to date in part would pass the check
        // above and fail here.
        QCOMPARE(after, engine.describeScheme());
        // Clears the lines again so that the next row's first scheme starts without them.
        config.setDrawLineData(chartGroup, {});
        config.setTradeDrawLineData(chartGroup, {});
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestKeptScheme)
#include "tst_keptscheme.moc"
