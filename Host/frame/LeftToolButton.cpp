/*
 * Paints a tool button from skin keys, with a text its base class is never given. setText() also
 * resets the font key, both background keys and the secondary text, so custom values must be set
 * after it. paintEvent() lets the base draw first, then paints over it, choosing the keys by the
 * checked state.
 */
#include "frame/LeftToolButton.h"

#include <Skin.h>

#include <QPainter>

namespace {
// The shortest length that is cut: "ABCDE" stays whole, "ABCDEF" becomes "ABCD...".
const int kShownWhole = 6;
const int kShownCut = 4;
} // namespace

CLeftToolButton::CLeftToolButton()
    : QToolButton(nullptr)
{
}

void CLeftToolButton::setText(const QString &text)
{
    QToolButton::setText(QString());
    m_text = text;
    m_fontKey = QStringLiteral("LeftToolButtonFont");
    m_secondaryText.clear();
    m_backgroundKey = QStringLiteral("LeftToolButtonBgColor");
    m_selectedBackgroundKey = QStringLiteral("LeftToolButtonBgSelColor");
    update();
}

void CLeftToolButton::setBackgroundKeys(const QString &normal, const QString &selected)
{
    m_backgroundKey = normal;
    m_selectedBackgroundKey = selected;
}

QString CLeftToolButton::shownText(const QString &text)
{
    if (text.size() < kShownWhole)
        return text;
    return text.left(kShownCut) + QStringLiteral("...");
}

void CLeftToolButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const bool checked = isChecked();
    skin.fillRect(&painter, QRectF(rect()), checked ? m_selectedBackgroundKey : m_backgroundKey);
    skin.drawText(&painter, QRectF(rect()), Qt::AlignHCenter | Qt::AlignVCenter,
                  checked ? QStringLiteral("LeftToolButtonSelText") : QStringLiteral("LeftToolButtonText"), m_fontKey,
                  shownText(m_text));
}
