#pragma once
// The window title of a layout engine's host, made afresh from the engine's state:
// the view type decides, with the view name, the command's group, the current stock
// and the engine's panels. The texts keep the engine's translation context.

#include <QString>

class CLayoutImplement;

namespace ViewTitle {

QString of(const CLayoutImplement &engine);

} // namespace ViewTitle
