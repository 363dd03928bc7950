#pragma once
// Tool button of the common-menu strip: keeps its own text (the base text stays empty
// so the style draws none) and paints background and text through the skin.

#include <QString>
#include <QToolButton>

class CLeftToolButton : public QToolButton
{
    Q_OBJECT
public:
    CLeftToolButton();

    // Also resets the keys and the secondary text to the strip's defaults.
    void setText(const QString &text);
    QString text() const { return m_text; }
    void setSecondaryText(const QString &text) { m_secondaryText = text; }
    QString secondaryText() const { return m_secondaryText.isEmpty() ? m_text : m_secondaryText; }
    void setFontKey(const QString &key) { m_fontKey = key; }
    QString fontKey() const { return m_fontKey; }
    void setBackgroundKeys(const QString &normal, const QString &selected);
    QString backgroundKey() const { return m_backgroundKey; }
    QString selectedBackgroundKey() const { return m_selectedBackgroundKey; }

    // What the button shows of a text: long texts are cut to four characters and "...".
    static QString shownText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QString m_fontKey;
    QString m_secondaryText;
    QString m_backgroundKey;
    QString m_selectedBackgroundKey;
};
