#pragma once

// Block D of the SPED Fiscal (EFD ICMS/IPI) file, layouts 13 and 14: the transport documents of
// the processed work table NF_D100 (D100) with their analytical record (D190). The work table
// keeps one tax situation, CFOP and rate per document, so each document's D190 comes from its
// own row: two carriers' documents of one number and date never share one.

#include "framework/db/row_set.h"
#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QVariantList>

namespace tarvo::taxbooks::efd {

// D100's 24 fields of the document at `linha` of PRC_ERP_CONS_EFD_REGD100's rows.
QVariantList camposD100(const db::RowSet &documentos, qsizetype linha);
// Its D190's 8 fields.
QVariantList camposD190(const db::RowSet &documentos, qsizetype linha);

// Whether the run writes the documents: a complete run of kind "Todos" or "Entradas".
bool escreveDocumentosD(const TParamGeracao &p);

// D001 (with "0" exactly when a D100 follows) and the documents; the closer is the caller's.
void escreveBlocoD(const TParamGeracao &p, const db::RowSet &documentos,
                   const EscreveSped &registro);

} // namespace tarvo::taxbooks::efd
