#include "login/KyrPasswordEdit.h"

#include "widgets/ImageButton.h"

#include <QHBoxLayout>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
const int kEyeRightGap = 7;
// The hyphen is escaped so that the class holds exactly the listed characters.
const QString kTradePasswordPattern = QStringLiteral("^[a-zA-Z0-9\\-*/+.~!@#$%^&*()]+$");
} // namespace

KyrPasswordEdit::KyrPasswordEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_eyeBtn(new CImageButton(this))
{
    setObjectName(QStringLiteral("m_lineEdit"));
    setFixedHeight(23);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setEchoMode(QLineEdit::Password);
    setContentsMargins(0, 0, 0, 0);

    m_eyeBtn->setObjectName(QStringLiteral("m_eyeBtn"));
    m_eyeBtn->setImages(QStringLiteral("pw"), QStringLiteral("pw"), QStringLiteral("pwClick"), QString());
    m_eyeBtn->setContentsMargins(0, 0, 0, 0);
    m_eyeBtn->setMinimumSize(18, 11);
    m_eyeBtn->setMaximumSize(18, 11);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_eyeBtn);
    row->addSpacing(kEyeRightGap);
    // Typed text and placeholder end before the eye button instead of running under it.
    setTextMargins(0, 0, m_eyeBtn->maximumWidth() + kEyeRightGap, 0);

    connect(m_eyeBtn, &QPushButton::pressed, this, [this] { setEchoMode(QLineEdit::Normal); });
    connect(m_eyeBtn, &QPushButton::released, this, [this] { setEchoMode(QLineEdit::Password); });
}

KyrPasswordEdit::~KyrPasswordEdit() = default;

QSize KyrPasswordEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    if (placeholderText().isEmpty())
        return size;
    // The placeholder beside the eye button, with the edit's own margin of 2 on each side and
    // a character to spare: eliding sums fractional advances that the whole-text width rounds.
    const QMargins margins = textMargins();
    const int textWidth = fontMetrics().horizontalAdvance(placeholderText()) + fontMetrics().averageCharWidth() + 4
                          + margins.left() + margins.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize needed =
        style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(textWidth, fontMetrics().height()), this);
    size.setWidth(qMax(size.width(), needed.width()));
    return size;
}

QSize KyrPasswordEdit::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

void setLineEditValidator(QLineEdit *edit, const QString &pattern)
{
    if (!edit || pattern.isEmpty())
        return;
    edit->setValidator(new QRegExpValidator(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), edit));
}

const QString &tradePasswordPattern()
{
    return kTradePasswordPattern;
}
