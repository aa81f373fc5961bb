#pragma once

// The A4 print of the cancellation window's log: margins of 6.35 mm, a fixed-width bold face of
// 9 points, the header ":: MorvicZUdEreziz ::" and "Cancelamento de NF-e" with "Emissão:" and
// "Página :", and the log's lines below it, page after page.

#include "framework/report/page_model.h"

#include <QDateTime>
#include <QStringList>

namespace tarvo::nfe {

report::Document RelatorioLogCancelamento(const QStringList &linhas, const QDateTime &emissao);

} // namespace tarvo::nfe
