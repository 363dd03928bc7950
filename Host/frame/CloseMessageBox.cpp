#include "frame/CloseMessageBox.h"

#include "core/HostContext.h"
#include "widgets/CaptionBar.h"

#include <QBoxLayout>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

CloseMessageBox::CloseMessageBox(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    // The caption bar was built with the dialog's usual buttons; the window itself
    // shows no frame. The dialog type stays: without it a box with a parent would
    // be laid into the parent as a child widget instead of a window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    connect(m_switchAccount, &QPushButton::clicked, this, [this] { done(QMessageBox::Reset); });
    connect(m_exit, &QPushButton::clicked, this, [this] { done(QMessageBox::Yes); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QMessageBox::No); });
}

int CloseMessageBox::ask(QWidget *parent)
{
    CloseMessageBox box(parent);
    return CHostContext::instance().modalWaits().exec(box);
}

void CloseMessageBox::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CloseMessageBox"));
    resize(440, 193);
    // Wider than the dialog: its right end is cut off by the dialog's edge. It lies over
    // the layout's top margin, outside the layout.
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setGeometry(QRect(0, 0, 460, 30));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    font.setPointSize(14);
    m_label->setFont(font);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("label_2"));
    m_icon->setFixedSize(20, 20);
    m_switchAccount = new QPushButton(this);
    m_switchAccount->setObjectName(QStringLiteral("pushButton"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("pushButton_2"));
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("pushButton_3"));
    // Buttons as wide as their texts need, never narrower than the short Chinese ones were.
    for (QPushButton *button : {m_switchAccount, m_cancel, m_exit}) {
        button->setMinimumSize(50, 26);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    m_switchAccount->setMinimumWidth(76);

    auto *question = new QHBoxLayout;
    question->setSpacing(33);
    question->addWidget(m_icon);
    question->addWidget(m_label, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(17);
    buttons->addWidget(m_switchAccount);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(51, 70, 51, 30);
    layout->setSpacing(29);
    layout->addLayout(question);
    layout->addLayout(buttons);

    setWindowTitle(tr("退出"));
    m_label->setText(tr("你确定退出本系统？"));
    m_icon->setText(QString());
    m_switchAccount->setText(tr("切换账号"));
    m_cancel->setText(tr("取消"));
    m_exit->setText(tr("退出"));
}
