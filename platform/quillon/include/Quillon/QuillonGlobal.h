#pragma once
// Symbol visibility of the framework library.

#include <QtCore/qglobal.h>

#if defined(QUILLON_LIBRARY)
#define QUILLON_EXPORT Q_DECL_EXPORT
#else
#define QUILLON_EXPORT Q_DECL_IMPORT
#endif
