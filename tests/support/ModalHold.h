#pragma once
// QTest checks at the end of every test function (and data row) that the messages announced
// with ignoreMessage() came. A hold announces its release when it is made and sends it when it
// goes: one still alive when its function returns fails that function, whatever became of it
// (a timer, a heap object). The guard counts a hold only in the function that made it.

#include <QByteArray>

namespace TestSupport {

// Ties a guard object (an ExpectModal, an answer) to the test function that made it.
class ModalHold
{
public:
    explicit ModalHold(const char *what);
    ~ModalHold();
    ModalHold(const ModalHold &) = delete;
    ModalHold &operator=(const ModalHold &) = delete;

    // Made in the test function (and data row) that runs now, or outside any.
    bool ofThisFunction() const;

private:
    QByteArray m_function;
    QByteArray m_release;
};

} // namespace TestSupport
