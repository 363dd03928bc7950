// Styling on first show: a widget hidden behind others is not styled at the next turn of the
// loop, but before it shows and whenever it is measured.

#include "support/TestSupport.h"
#include "widgets/PolishWhenShown.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

class PolishCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int polished = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            ++polished;
        return QWidget::event(event);
    }
};

// A window of a stack of pages, as a window of views or a workspace of tabs, shown with its
// first page; a second page with a widget in it comes behind the first afterwards, as a
// restore builds them into a window already styled. (Showing a window styles all it holds
// at that moment, hidden or not.)
struct StackedWindow
{
    QWidget window;
    QStackedWidget *stack = new QStackedWidget(&window);
    PolishCounter *front = new PolishCounter;
    PolishCounter *back = new PolishCounter;
    PolishCounter *inBack = new PolishCounter(back);

    StackedWindow()
    {
        (new QVBoxLayout(&window))->addWidget(stack);
        stack->addWidget(front);
        window.show();
        stack->addWidget(back);
        // Every posted request handled now, whatever the load: no timer involved.
        QCoreApplication::sendPostedEvents();
    }
};

// Installed for one test, removed when it ends however it ends.
class Installed
{
public:
    explicit Installed(bool install)
    {
        if (install)
            qApp->installEventFilter(&m_filter);
    }
    ~Installed() { qApp->removeEventFilter(&m_filter); }

private:
    CPolishWhenShown m_filter;
};

} // namespace

class TestPolishWhenShown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void aHiddenWidgetIsStyledWhenItShows_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("styledWhileHidden");
        // Qt's own way, for contrast: the request styles the hidden page at once.
        QTest::newRow("without") << false << 1;
        QTest::newRow("installed") << true << 0;
    }
    void aHiddenWidgetIsStyledWhenItShows()
    {
        QFETCH(bool, installed);
        QFETCH(int, styledWhileHidden);
        const Installed filter(installed);
        StackedWindow shown;
        QCOMPARE(shown.front->polished, 1);
        QCOMPARE(shown.back->polished, styledWhileHidden);
        QCOMPARE(shown.inBack->polished, styledWhileHidden);

        shown.stack->setCurrentWidget(shown.back);
        QVERIFY(shown.inBack->isVisible());
        QCOMPARE(shown.back->polished, 1);
        QCOMPARE(shown.inBack->polished, 1);
    }

    void aHiddenWidgetMeasuresAsItShows()
    {
        const Installed filter(true);
        const QString sheet = qApp->styleSheet();
        qApp->setStyleSheet(QStringLiteral("QPushButton { padding: 30px; font-size: 40px; }"));
        StackedWindow shown;
        auto *button = new QPushButton(QStringLiteral("买入"), shown.back);
        QCoreApplication::sendPostedEvents();
        const QSize hidden = button->sizeHint();
        shown.stack->setCurrentWidget(shown.back);
        button->show();
        QCOMPARE(hidden, button->sizeHint());
        QVERIFY(hidden.height() > 60);
        qApp->setStyleSheet(sheet);
    }

    void aWindowAndWhatIsShownInItAreStyled()
    {
        const Installed filter(true);
        QPointer<PolishCounter> window = new PolishCounter;
        auto *child = new PolishCounter(window);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(window->polished, 0);
        window->show();
        QCOMPARE(window->polished, 1);
        QCOMPARE(child->polished, 1);
        // Made in a window already shown and shown itself later, as a panel added to a page.
        auto *later = new PolishCounter(window);
        QCoreApplication::sendPostedEvents();
        later->show();
        QCOMPARE(later->polished, 1);
        delete window;
    }
};

HOST_TEST_MAIN(TestPolishWhenShown)
#include "tst_polishwhenshown.moc"
