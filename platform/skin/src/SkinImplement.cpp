#include "SkinImplement.h"

#include "Skin.h"

namespace QuillonSkin {

CSkinImplement::CSkinImplement() = default;
CSkinImplement::~CSkinImplement() = default;

CSkinImplement *CSkinImplement::GetIt()
{
    // Lives as long as the skin itself; the count only tracks the handles given out.
    CSkinImplement *self = CSkin::Instance().implement();
    ++self->m_handles;
    return self;
}

void CSkinImplement::ReleaseIt(CSkinImplement *handle)
{
    if (handle)
        handle->ReleaseIt();
}

void CSkinImplement::ReleaseIt()
{
    if (m_handles > 0)
        --m_handles;
}

int CSkinImplement::handleCount() const
{
    return m_handles;
}

QColor CSkinImplement::GetColor(const QString &key) const
{
    return CSkin::Instance().GetColor(key);
}

} // namespace QuillonSkin
