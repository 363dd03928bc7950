#pragma once
// Dialog 945 of the layout description: enters a new price notice and adds
// it to the configuration's list.

#include <Quillon/QuillonTypes.h>

#include <QByteArray>
#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace Quillon {

class CAddPriceNoticeDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE CAddPriceNoticeDlg(QByteArray screenGroup, QByteArray messageGroup, QWidget *mainWindow);

    // The stock the entered market and code name; the empty stock when unknown.
    tagCodeWithName enteredStock() const;

    void accept() override;

private:
    void updateStock();
    // Tells why the notice was not added; the dialog stays open for another try.
    void refuse(const QString &text);

    QByteArray m_screenGroup;
    QByteArray m_messageGroup;
    QComboBox *m_market = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_name = nullptr;
    QComboBox *m_condition = nullptr;
    QDoubleSpinBox *m_price = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace Quillon
