#include "support/ModalHold.h"

#include "support/TestSupport.h"

#include <QString>
#include <QTest>

namespace TestSupport {

namespace {

int s_holds = 0;

} // namespace

ModalHold::ModalHold(const char *what)
    : m_function(currentFunctionAndRow())
{
    if (m_function.isEmpty())
        return;
    m_release = QByteArray(what) + " #" + QByteArray::number(++s_holds) + " let go before its test function ended";
    QTest::ignoreMessage(QtInfoMsg, m_release.constData());
}

ModalHold::~ModalHold()
{
    // Past every category filter, straight to the handlers: QTest's takes it off its list.
    if (!m_release.isEmpty())
        qt_message_output(QtInfoMsg, QMessageLogContext(), QString::fromLatin1(m_release));
}

bool ModalHold::ofThisFunction() const
{
    return m_function.isEmpty() || m_function == currentFunctionAndRow();
}

} // namespace TestSupport
