#pragma once
// Password line edit with an eye button at its right end: holding the button down
// shows the typed text, releasing it hides the text again. Text and placeholder keep
// clear of the button, and the edit asks for room for its whole placeholder.

#include <QLineEdit>
#include <QSize>
#include <QString>

class CImageButton;

class KyrPasswordEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KyrPasswordEdit(QWidget *parent = nullptr);
    ~KyrPasswordEdit() override;

    CImageButton *eyeButton() const { return m_eyeBtn; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    CImageButton *m_eyeBtn;
};

// Puts a filter for `pattern` (case-sensitive regular expression) on the edit; an
// empty pattern leaves the edit as it is.
void setLineEditValidator(QLineEdit *edit, const QString &pattern);

// Characters a trade password may hold: ASCII letters, digits and - * / + . ~ ! @ # $ % ^ & ( ).
// No length limit: lengths are checked where the password is used.
const QString &tradePasswordPattern();
