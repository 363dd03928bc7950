#pragma once
// Reading the skin folder: the index, and per skin its colours, fonts, images and style sheet.

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

namespace QuillonSkin {
namespace detail {

struct FontSpec
{
    QString family;
    double pixelSize = 12;
    bool bold = false;
};

struct SkinEntry
{
    QString name;   // shown to the user
    QString folder; // below the skin folder
};

struct StyleEntry
{
    QString name;
    double fontScale = 1.0;
    double rowScale = 1.0;
};

struct SkinIndex
{
    QVector<SkinEntry> skins;
    QVector<StyleEntry> styles;
    int defaultSkin = 0;
    int defaultStyle = 0;
};

QString normalizeKey(const QString &key);

// Keys looked up as written first, then ignoring case: "Close" and "close.png" are two
// different images, while "stock" still finds "Stock".
template <typename T>
class KeyMap
{
public:
    void insert(const QString &key, const T &value)
    {
        const QString exact = normalizeKey(key);
        m_exact.insert(exact, value);
        const QString folded = exact.toLower();
        const auto it = m_folded.constFind(folded);
        if (it == m_folded.constEnd() || exact < it.value())
            m_folded.insert(folded, exact);
    }
    const T *find(const QString &key) const
    {
        const QString exact = normalizeKey(key);
        auto it = m_exact.constFind(exact);
        if (it == m_exact.constEnd()) {
            const auto folded = m_folded.constFind(exact.toLower());
            if (folded == m_folded.constEnd())
                return nullptr;
            it = m_exact.constFind(folded.value());
        }
        return &it.value();
    }
    bool contains(const QString &key) const { return find(key) != nullptr; }

private:
    QHash<QString, T> m_exact;
    QHash<QString, QString> m_folded; // lower case -> exact key
};

// Everything one skin defines.
struct SkinTheme
{
    KeyMap<QColor> colors;
    KeyMap<FontSpec> fonts;
    KeyMap<QString> images; // key -> file
    QString styleSheet;
};

// False with a reason when the index is missing or broken.
bool readIndex(const QString &root, SkinIndex *index, QString *error);
// False with a reason when a file of the skin is missing or broken.
bool readTheme(const QString &root, const SkinEntry &skin, SkinTheme *theme, QString *error);

} // namespace detail
} // namespace QuillonSkin
