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

void registerReturnRoutines();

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

// The routine's parameters for the filters; throws Error when a number, series, partner or
// product code is not an integer.
QVariantMap ParametrosBuscaDevolucao(int company, TipoNotaDevolucao tipo,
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
