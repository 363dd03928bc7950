#pragma once
// The skin's shared state behind CSkin, handed to web pages as a counted handle.

#include <QColor>
#include <QObject>
#include <QString>

namespace QuillonSkin {

class CSkinImplement : public QObject
{
    Q_OBJECT
public:
    // Takes a handle on the one implementation (GUI thread); give it back with ReleaseIt.
    static CSkinImplement *GetIt();
    // Gives a handle back; both spellings do the same. A null handle is ignored.
    static void ReleaseIt(CSkinImplement *handle);
    void ReleaseIt();

    // Handles taken and not yet given back.
    int handleCount() const;

    // Same lookup as CSkin::GetColor.
    QColor GetColor(const QString &key) const;

signals:
    // The current skin or style changed: colours, fonts and images may all differ.
    void skinChanged();

private:
    friend class CSkin;
    CSkinImplement();
    ~CSkinImplement() override;

    int m_handles = 0;
};

} // namespace QuillonSkin
