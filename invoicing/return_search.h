#pragma once

// The return wizard's search of the documents a return may refer to, and the preview of a
// document's items, over the server routines SP_ERP_BUSCA_NOTAS_DEVOLUCAO and
// SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO.
//
// What qualifies: issued invoices (NF_LANC) with a number, not cancelled (FLAG 'C'), emitted in
// the period; supplier entries (CE_MOVIM of a supplier, fiscal notes) emitted in the period;
// coupons (orders with a coupon number, not cancelled) of the chosen emission type, by the
// order's date. A document whose items were all returned already, by returns not cancelled that
// refer to it, is left out. The period runs from the first day's start to the last day's end;
// with no dates (the wizard requires them unless a number is typed) no period applies.

#include "invoicing/return_draft.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The documents a return may refer to. A filter left out (nullopt, null text or date) does
// not apply: PCOD_DIV the branch (any of the company's), PNUM_DOC the number, PCOD_CLI the
// partner, PSERIE the series (a coupon's register), PPROD a product the document carries,
// PDT_INI and PDT_FIM the period's first and last days. PTIPO_EMI: 0 issued invoices, 1 supplier
// entries, 2 coupons of the emission kind PFLAG_CUPOM ('E' ECF, 'S' SAT, 'N' NFC-e).
struct SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_DIV;
    std::optional<int> PNUM_DOC;
    std::optional<int> PCOD_CLI;
    QString PSERIE;
    std::optional<int> PPROD;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_EMI = 0;
    QString PFLAG_CUPOM;
};
db::RowSet SP_ERP_BUSCA_NOTAS_DEVOLUCAO(db::Database &db,
                                        const SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args &a);

// A found document's items with their product's packing. PTIPO_DOC: 0 an issued invoice
// (PNUM_DOC its COD_LANC in branch PCOD_DIV), 1 an entry (PNUM_DOC its LANC), 2 and up a coupon
// (read by its order PCOD_PED).
struct SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PNUM_DOC = 0;
    int PTIPO_DOC = 0;
    int PCOD_PED = 0;
    QString PCOD_CAIXA;
};
db::RowSet SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO(db::Database &db,
                                               const SP_ERP_RETORNA_ITENS_NOTA_DEVOLUCAO_Args &a);

// The search page's filters as typed. A date is null when its picker is empty.
struct FiltroBuscaDevolucao {
    int filial = 0; // 0: any branch of the company
    QString codigoParceiro, nomeParceiro, numero, serie, produto;
    QDate dataInicial, dataFinal;
};

enum class FalhaFiltroDevolucao {
    Nenhuma,
    DataObrigatoria,  // "Filtro de data é obrigatório!": both dates become today
    PeriodoInvertido, // "Data Inicial não pode ser maior que a data Final!"
};
FalhaFiltroDevolucao ValidaFiltroBuscaDevolucao(const FiltroBuscaDevolucao &filtro);
QString MensagemFiltroDevolucao(FalhaFiltroDevolucao falha);

// The search's arguments for the filters; throws Error when a number, series, partner or
// product code is not an integer.
SP_ERP_BUSCA_NOTAS_DEVOLUCAO_Args ParametrosBuscaDevolucao(int company, TipoNotaDevolucao tipo,
                                                           TipoCupomDevolucao tipoCupom,
                                                           const FiltroBuscaDevolucao &filtro);

// Runs the search and replaces the draft's documents with what it found (none ticked). Returns
// the kind's not-found message when nothing qualifies, or its failure message with the cause
// (kind "E", the previous documents kept).
std::optional<AvisoDevolucao> BuscaDocumentosDevolucao(db::Database &db, int company,
                                                       DevolucaoRascunho &draft,
                                                       const FiltroBuscaDevolucao &filtro);

// The preview of a found document's items (COD_PROD, DESCRICAO, UNID, VR_UNIT, FATOR, FATORUN,
// PE_QTD, PE_UNID).
db::RowSet ItensDocumentoDevolucao(db::Database &db, const DevolucaoRascunho &draft,
                                   const DocumentoDevolucao &documento);

// The products of the company by code, one statement: COD_PROD, DESCRICAO, UNID, FATOR,
// FATORUN, PE_QTD, PE_UNID, PESO_BRUTO, PESO_LIQ.
QHash<int, QVariantMap> ProdutosDevolucao(db::Database &db, int company, const QSet<int> &codigos);

// The partner's name for the code typed on the search page (the supplier's FANTASIA for entries,
// the customer's NOME_FANTASIA otherwise), in the current company; none when it is not there.
std::optional<QString> NomeParceiroDevolucao(db::Database &db, int company,
                                             TipoNotaDevolucao tipo, int codigo);
QString MensagemParceiroNaoEncontrado(TipoNotaDevolucao tipo);

} // namespace tarvo::invoicing
