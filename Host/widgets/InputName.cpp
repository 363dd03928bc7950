#include "widgets/InputName.h"

#include "ui_InputName.h"

#include <Skin.h>

#include <QPainter>

#include <algorithm>

CInputName::CInputName(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_CInputName)
{
    // The caption bar reads the flags while the form is built, so it still sees
    // an ordinary dialog (logo, title, close) before the frame goes away.
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);

    m_typingLimit = ui->lineEdit->maxLength();
    connect(ui->pushButton_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CInputName::~CInputName()
{
    delete ui;
}

void CInputName::setInfo(QString title, QString prompt, QString text)
{
    setWindowTitle(title);
    if (prompt.size() < 6) {
        ui->label->setText(prompt);
        ui->label_2->hide();
    } else {
        ui->label_2->setText(prompt);
    }
    // QLineEdit's limit cuts what it is given as well as what is typed.
    ui->lineEdit->setMaxLength(std::max(m_typingLimit, int(text.size())));
    ui->lineEdit->setText(text);
}

void CInputName::setTypingLimit(int length)
{
    m_typingLimit = length;
    ui->lineEdit->setMaxLength(length);
}

QString CInputName::text() const
{
    return ui->lineEdit->text();
}

void CInputName::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().drawRect(&painter, QRectF(rect()), QStringLiteral("PopupBorder"), Qt::SolidLine,
                                            1.0);
}
