#include "support/TestSupport.h"

class TestWarningGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void announcedWarningPasses()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("disk is full"));
        qWarning("saving failed: disk is full");
        HOST_VERIFY_NO_WARNINGS();
    }

    void unannouncedWarningIsCaught()
    {
        qWarning("something odd");
        QCOMPARE(TestSupport::WarningGuard::takeUnexpected(), QStringList{QStringLiteral("something odd")});
    }
};

HOST_TEST_MAIN(TestWarningGuard)
#include "tst_warningguard.moc"
