// The settings dialog as a main window's view container opens it: one per
// container, forgotten when it finishes, and adding a price notice through the
// framework's layout dialog.

#include "../ToolBox/ToolBoxTestSupport.h"
#include "LayoutFixture.h"

#include "core/HostIds.h"
#include "ToolBox/ToolboxSet.h"
#include "views/ViewContainer.h"
#include "widgets/ImageButton.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Builds a bare CViewContainer for a frame id and drives the settings dialog it hands out, looking
// both at the dialog and at the container's own list. The containers read their dialog elements
// from m_layout, so initTestCase has to load the sample layout before a case runs.
class TestViewContainerSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    LayoutFixture::SampleLayout m_layout;

    static QJsonObject settings() { return QJsonObject{{QStringLiteral("viewtype"), ToolBoxDialogId::Settings}}; }

    // The frame id given here comes back as the dialog's frameId(). The lookup captures this and
    // reads m_layout when called, so the container must not outlive the test object.
    std::unique_ptr<CViewContainer> container(const QByteArray &frameId)
    {
        std::unique_ptr<CViewContainer> c(new CViewContainer);
        c->setScreenGroup(frameId);
        CViewContainer::Lookups lookups;
        lookups.dialogElement = [this](int id) { return m_layout.dialog(id); };
        c->setLookups(lookups);
        return c;
    }

private slots:
    void initTestCase()
    {
        LayoutFixture::startTestCase(m_userDir);
        QVERIFY(m_layout.loaded());
    }

    // Qt Test runs this after each test function, so a stray warning fails the case that caused
    // it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
    }

    void onePerContainer()
    {
        auto first = container(QByteArrayLiteral("{frame-1}"));
        auto second = container(QByteArrayLiteral("{frame-2}"));

        // A QPointer turns null when its object is destroyed, which is how the deletion is
        // observed further down.
        QPointer<QDialog> dialog = first->openToolBoxDialog(settings());
        auto *set = qobject_cast<ToolboxSet *>(dialog.data());
        QVERIFY(set);
        QCOMPARE(set->frameId(), QByteArrayLiteral("{frame-1}"));
        // Without a parent no other widget deletes the dialog. Closing does it through
        // WA_DeleteOnClose, and a caller that never shows it has to delete it.
        QVERIFY(!set->parent());
        QVERIFY(!set->isVisible());
        QVERIFY(set->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(first->toolBoxDialogs(), QList<QWidget *>{set});

        // Asked again, the same dialog; another main window has its own.
        QCOMPARE(first->openToolBoxDialog(settings()), dialog.data());
        QCOMPARE(first->toolBoxDialogs().size(), 1);
        QPointer<QDialog> other = second->openToolBoxDialog(settings());
        QVERIFY(other && other != dialog);
        QCOMPARE(qobject_cast<ToolboxSet *>(other.data())->frameId(), QByteArrayLiteral("{frame-2}"));

        // Closed: forgotten and gone, and the next request builds a new one.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        set->form()->caption->closeButton()->click();
        // The list must be empty as soon as the click returns, while the object itself goes later
        // through the event loop, hence the retrying check after this one.
        QVERIFY(first->toolBoxDialogs().isEmpty());
        QTRY_VERIFY(!dialog);
        QDialog *again = first->openToolBoxDialog(settings());
        QVERIFY(qobject_cast<ToolboxSet *>(again));
        // Deleted without ever being shown or closed, the dialog must still leave the list, or the
        // container would keep a dangling pointer.
        delete again;
        QVERIFY(first->toolBoxDialogs().isEmpty());
        delete other.data();
    }

    void addPriceNoticeThroughTheLayoutDialog()
    {
        auto c = container(QByteArrayLiteral("{primary}"));
        QWidget mainWidget;
        c->setViewParent(&mainWidget);
        // Declared after the container it points to and before the dialog's owner, so the dialog
        // is destroyed first and the container last.
        ToolBoxTest::FakeMainWindow primary(QByteArrayLiteral("{primary}"), c.get());
        std::unique_ptr<QDialog> owner(c->openToolBoxDialog(settings()));
        auto *set = qobject_cast<ToolboxSet *>(owner.get());
        QVERIFY(set);
        QCOMPARE(set->form()->tableWidget_PriceNotice->rowCount(), 0);

        ToolBoxTest::ModalWatcher watcher;
        QString formClass;
        // Must be set before the button is clicked: the form is filled in and accepted while that
        // click is still running, so the checks can follow it directly.
        watcher.onDialog = [&formClass](QDialog *form) {
            formClass = QString::fromLatin1(form->metaObject()->className());
            auto *market = form->findChild<QComboBox *>();
            // Chosen by item data, not by position. Market 1 with code 600519 gives the 600519.SH
            // expected in the table.
            market->setCurrentIndex(market->findData(1));
            form->findChild<QLineEdit *>()->setText(QStringLiteral("600519"));
            form->findChild<QDoubleSpinBox *>()->setValue(1888.5);
            form->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        };
        set->form()->pushButton_AddPriceNotice->click();

        QCOMPARE(formClass, QStringLiteral("Quillon::CAddPriceNoticeDlg"));
        QTableWidget *table = set->form()->tableWidget_PriceNotice;
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("600519.SH"));
        // The price is written with two decimals, so 1888.5 reads 1888.50.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("价格上涨到1888.50元"));
        // The first column's user data ties the row to its stored notice; the one just added is
        // the last in the configuration.
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toString(),
                 QString::fromUtf8(CHostContext::instance().systemConfig().getPriceNotice().last().uID));
        // The layout dialog is gone and forgotten once it has run.
        QTRY_VERIFY(!c->layoutDialog(LayoutDialogType::AddPriceNotice));
    }
};

HOST_TEST_MAIN(TestViewContainerSettings)
#include "tst_viewcontainer_settings.moc"
