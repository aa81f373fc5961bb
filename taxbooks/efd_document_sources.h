#pragma once

// The sources of the EFD PIS/COFINS processing: the period's documents (issued, voided numbers,
// supplier entries, customer entries, consumer documents), their items, the energy and utility
// bills and the transport documents, as the work tables take them.
//
// Codes shared by every tax record written from these tables, so that block 0 lists exactly
// the participants and items the other blocks name:
// - COD_PART: "CLI" + the customer's code (TCLIENTES.COD_CLI), "FOR" + the supplier's code
//   (TFORNECEDOR.COD_FORN). Record 1601's "F" + institution and "I" + intermediary codes are a
//   letter and digits only, so they never meet one of these.
// - COD_ITEM: the product's key CE_PRODUTOS.COD_PROD as decimal text; an item whose product
//   the register no longer has keeps the code as it was keyed.
// - COD_SIT: "00" regular, "02" cancelled (FLAG 'C' or NFE_STATUS '1', the rule of
//   invoicing/situacao_nota.h), "04" denied (NFE_STATUS '2' or NFE_SITUACAO '8'), "05" voided
//   number (model 55, no key), "06" complementary (NFE_FINALIDADE_EMISSAO '2', or an entry with
//   NF_COMPLEMENTAR 'S').

#include "taxbooks/efd_routine_support.h"

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// One source's statement in parts, so that the processing can write its rows by set:
// "SELECT <colunas> <corpo> ORDER BY <ordem>" with `valores` bound in order.
struct ConsultaFonteEFD {
    QString colunas; // "<expression> AS <column>, …"
    QString corpo;   // "FROM … WHERE …"
    QString ordem;   // the rows' order, in the source's own names
    QVariantList valores;
    QString sql() const;
};

enum class FonteDocumentosEFD { Emitidas, Inutilizadas, Fornecedores, Clientes, Consumidor };

// The period's documents of a source; `tipoEntSai` ("0", "1", "2") for the company's own.
ConsultaFonteEFD ConsultaDocumentosEFD(FonteDocumentosEFD fonte, const PeriodoRotinaEFD &p,
                                       const QString &tipoEntSai);

// Every item of the work table's documents of the period and type (NF_C100 by tax date), in
// the item columns of SP_ERP_CONS_NFLANCITEM_CEMOVIMITEM_PVPEDITEM_NFC170 and with the
// document's DOC_ID_C100 and DOC_COD_DIV; ordered by document and item.
ConsultaFonteEFD ConsultaItensEFD(db::Database &db, const PeriodoRotinaEFD &p, int tipo);

// The numbers of the voided ranges the authority confirmed (NF_INUTILIZACAO_DADOS I, those
// `condicaoFaixa` selects) that no NF_LANC_INU row carries, one row each: a derived table of
// COD_EMP, COD_DIV, SERIE, NF and DT_INUTILIZACAO (the authority's grant).
QString NumerosFaixasInutilizadas(const QString &condicaoFaixa);

// "NOT EXISTS …": the invoice's number (columns after `prefixo`) lies in no confirmed voided
// range; one that does is declared a voided number, never a live document.
QString CondicaoForaDeFaixaInutilizada(const QString &prefixo);

// Registers SP_ERP_CONS_SAIDAS_SPED, PRC_ERP_CONS_SAIDAS_INU_SPED, SP_ERP_CONS_ENTRADAS_SPED,
// PRC_ERP_CONS_ENTRADAS_CLI_SPED, SP_ERP_CONS_ECF_SPED, SP_ERP_PROCESSA_REGC500,
// PRC_ERP_PROCESSA_REGD100 and SP_ERP_CONS_NFLANCITEM_CEMOVIMITEM_PVPEDITEM_NFC170.
void registerEfdSourceRoutines();

} // namespace tarvo::taxbooks
