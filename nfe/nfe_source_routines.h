#pragma once

// Server routines that feed NF-e generation: the source rows of the documents, the pending
// list, the pre-validation, and the invoice's instalments, fiscal texts, seller and references.
// Each takes the company (PCOD_EMP) and branch (PCOD_DIV) first. The column map of
// SP_NFE_CONSNFPARAXML is written in nfe_source_columns.md.

#include "framework/db/row_set.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

// Registers the SQL function fn_nfe_retiraracentos.
void registerNfeSourceFunctions();

struct SP_NFE_CONSNFPARAXML_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    std::optional<qint64> PCOD_LANC_APOS; // none: from the first key
    std::optional<int> PQTD_NOTAS;        // none: every pending invoice
    bool PPRE_VALIDACAO = false;
};

// The source rows of the branch's pending invoices, one per item. Without PQTD_NOTAS, every
// pending invoice; with it, one page of them (keys after PCOD_LANC_APOS); a page with
// PPRE_VALIDACAO true has only the pre-validation's columns.
db::RowSet SP_NFE_CONSNFPARAXML(db::Database &db, const SP_NFE_CONSNFPARAXML_Args &args);

// The branch's invoices pending generation as the generation window lists them.
db::RowSet SP_NFE_CONSNOTASPARAXML(db::Database &db, int PCOD_EMP, int PCOD_DIV);

// Throws Error with the text that refuses the invoice PCOD_LANC (number PNF) for generation
// ("NF n não pode ser gerada. Falta informar: …"); returns when it passes.
void SP_NFE_VALIDACAONFEPARAGERACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC,
                                    int PNF);

// The invoice's instalments.
db::RowSet SP_NFE_CONSINFORMACOES_FATURA(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC);
// The invoice's fiscal texts of base reductions.
db::RowSet SP_NFE_CONSTEXTOREDUCOES(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);
// The seller of the invoiced order (the link rows of discount orders are left out).
db::RowSet SP_NFE_CONSVENDNFE(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PCOD_LANC);
// The fiscal coupons the invoice refers to.
db::RowSet PRC_NFE_CONS_CUPOM_FISCAL_REF(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                         int PCOD_LANC);
// The NF-e an export invoice's lines received their goods under (indirect export), each key
// once.
db::RowSet PRC_NFE_CONS_CHAVE_REF_EXPORTACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             int PCOD_LANC);

struct SP_ERP_CONS_DEVOLUCAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PNF = 0;
    QString PSERIE;
};

// The documents a return invoice returns.
db::RowSet SP_ERP_CONS_DEVOLUCAO(db::Database &db, const SP_ERP_CONS_DEVOLUCAO_Args &args);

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

// The condition of a statement over a page's invoices, up to the open list of their keys
// ("COD_LANC IN (" left open), binding the company, the branch, then the keys.
QString NotasDaPaginaNFe(db::Database &db);

// The rows of a read for these invoices (COD_LANC), by invoice, in a few statements over the
// keys; an invoice without rows has an empty set with the columns.
QHash<qint64, db::RowSet> LeNotasPorChave(db::Database &db, LeituraNotas leitura,
                                          const QVariant &company, const QVariant &branch,
                                          const QList<qint64> &lancs);

// LeituraNotas::ReferenciasCFe and LeituraNotas::ObservacoesPedido of the same invoices, as
// LeNotasPorChave gives each, with the invoices' orders and those orders' rows read once.
struct PedidosDasNotasNFe {
    QHash<qint64, db::RowSet> referenciasCFe;
    QHash<qint64, db::RowSet> observacoes;
};
PedidosDasNotasNFe LePedidosDasNotas(db::Database &db, const QVariant &company,
                                     const QVariant &branch, const QList<qint64> &lancs);

} // namespace tarvo::nfe
