#pragma once

// The IBPT tax-burden table window's rules (NF_IBPTAX): the list of the company's rows of the
// states its branches are in, the checks of a save, and who may change a row's validity.

#include "invoicing/trat_fisc_register.h"

#include <QDate>

namespace tarvo::invoicing {

// The user the IBPT update writes on the rows it loads: their validity is the table's own.
QString UsuarioInclusaoAutomaticaIBPT(); // "INCLUSAO AUT."

enum class OpcaoPesquisaIBPTAX { NCM, AliqNacional, AliqImportados, UF };

// The list's query. The NCM and the state are matched as text (containing it with "Por
// Semelhança"); a rate is read as the number typed ("4,5" is 4.5) and compared as one, and an
// empty text filters nothing.
ConsultaRegistro PesquisaIBPTAX(int company, OpcaoPesquisaIBPTAX opcao, const QString &texto,
                                bool semelhanca);

// The checks of ValidaIBPTAX, in order; empty when the row may be saved.
RecusaRegistro ValidaIBPTAX(const QVariantMap &linha);

// Whether the validity dates of the row may be edited: not on rows the update loaded.
bool VigenciaIBPTAXEditavel(const QVariantMap &linha);

} // namespace tarvo::invoicing
