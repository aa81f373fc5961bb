#pragma once

// Where a laid-out label goes: the window passes the printer path (a printer by name, or
// empty for the default printer); tests pass a recorder. Throws on a failure.

#include "framework/report/page_model.h"

#include <QString>

#include <functional>

namespace tarvo::sales {

using SaidaEtiqueta =
    std::function<void(const report::Document &etiqueta, const QString &impressora)>;

} // namespace tarvo::sales
