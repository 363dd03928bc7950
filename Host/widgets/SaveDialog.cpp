#include "widgets/SaveDialog.h"

#include "widgets/CaptionBar.h"

SaveDialog::SaveDialog(QWidget *parent)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    m_ui.label->setAlignment(Qt::AlignCenter);
    // The caption bar reads the flags once, so they are final before it exists.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // Outside the form's layout: it lies over the upper part of the text area.
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName("caption");
    m_caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption->setFixedSize(396, 30);
    m_caption->move(0, 0);

    connect(m_ui.close_btn, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui.set_btn, &QPushButton::clicked, this, &QWidget::hide);
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void SaveDialog::setText(const QString &text)
{
    m_ui.label->setText(text);
}
