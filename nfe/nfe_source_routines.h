#pragma once

// Server routines that feed NF-e generation: the source rows of the documents, the pending
// list, the pre-validation, and the invoice's instalments, fiscal texts, seller and references.
// Each takes @PCOD_EMP and @PCOD_DIV first. The column map of SP_NFE_CONSNFPARAXML is written
// in nfe_source_columns.md.

#include "framework/db/row_set.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// Registers SP_NFE_CONSNFPARAXML, SP_NFE_CONSNOTASPARAXML, SP_NFE_VALIDACAONFEPARAGERACAO,
// SP_NFE_CONSINFORMACOES_FATURA, SP_NFE_CONSTEXTOREDUCOES, SP_NFE_CONSVENDNFE,
// PRC_NFE_CONS_CUPOM_FISCAL_REF, PRC_NFE_CONS_CHAVE_REF_EXPORTACAO, SP_ERP_CONS_DEVOLUCAO and
// the SQL function fn_nfe_retiraracentos.
void registerNfeSourceRoutines();

// The text with the accents of Portuguese letters removed ("Ação" → "Acao"); every other
// character kept. The SQL function fn_nfe_retiraracentos gives the same on both engines.
QString RetiraAcentosTexto(const QString &text);

// The rows of one invoice (one per item, in item order) with the columns of
// SP_NFE_CONSNFPARAXML, whatever the invoice's NF-e situation.
db::RowSet LinhasFonteNota(db::Database &db, const QVariant &company, const QVariant &branch,
                           const QVariant &codLanc);

// What the documents of several invoices of one branch read besides their source rows, each
// invoice's rows as its routine gives them (SP_NFE_CONSINFORMACOES_FATURA,
// SP_NFE_CONSTEXTOREDUCOES, PRC_NFE_CONS_CUPOM_FISCAL_REF, SP_ERP_CONS_DEVOLUCAO), and the CF-e
// keys of its point-of-sale orders (CHV_CFE), its orders' notes (OBS), both in order keys'
// order, and its items' medicine batches (ITEM, LOTE, QTD, DT_FABRIC, DT_VALIDADE, VR_PMC).
enum class LeituraNotas {
    Parcelas,
    TextosReducoes,
    Cupons,
    Devolucoes,
    ReferenciasCFe,
    ObservacoesPedido,
    LotesMedicamento,
};

// What SP_NFE_VALIDACAONFEPARAGERACAO says of each of these invoices (COD_LANC → its number),
// in a few statements: the text it refuses the invoice with, empty when the invoice passes.
QHash<qint64, QString> RecusasParaGeracao(db::Database &db, const QVariant &company,
                                          const QVariant &branch,
                                          const QHash<qint64, QString> &numeros);

// Invoice keys bound by the next statement of a page, `faltam` still to go: 1, 8 or 32 (at
// most `maximo`), so a few statement texts serve every page, the last list padded with its
// first key. Beyond a few dozen keys PostgreSQL, without statistics, takes the list for most
// of the table and reads the company's rows whole.
int ChavesNoComando(qsizetype faltam, int maximo = 32);

// The rows of a read for these invoices (COD_LANC), by invoice, in a few statements over the
// keys; an invoice without rows has an empty set with the columns.
QHash<qint64, db::RowSet> LeNotasPorChave(db::Database &db, LeituraNotas leitura,
                                          const QVariant &company, const QVariant &branch,
                                          const QList<qint64> &lancs);

} // namespace tarvo::nfe
