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

#include "framework/db/row_set.h"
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
ConsultaFonteEFD ConsultaDocumentosEFD(db::Database &db, FonteDocumentosEFD fonte,
                                       const PeriodoRotinaEFD &p, const QString &tipoEntSai);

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

// The period's documents of each source over the branch list PCOD_DIV ("(3, 12)"), as
// ConsultaDocumentosEFD reads them: the company's own invoices and its voided numbers
// (PTIPO_ENTSAI "0", "1", "2"), the suppliers' and the customers' fiscal notes, the consumer
// documents.
struct SP_ERP_CONS_SAIDAS_SPED_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PTIPO_ENTSAI;
};
using PRC_ERP_CONS_SAIDAS_INU_SPED_Args = SP_ERP_CONS_SAIDAS_SPED_Args;
db::RowSet SP_ERP_CONS_SAIDAS_SPED(db::Database &db, const SP_ERP_CONS_SAIDAS_SPED_Args &args);
db::RowSet PRC_ERP_CONS_SAIDAS_INU_SPED(db::Database &db,
                                        const PRC_ERP_CONS_SAIDAS_INU_SPED_Args &args);
db::RowSet SP_ERP_CONS_ENTRADAS_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                     const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_CONS_ENTRADAS_CLI_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                          const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet SP_ERP_CONS_ECF_SPED(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                const QDate &PDT_INI, const QDate &PDT_FIM);
// The bills (models 06, 28, 29, 66) entered in the period at the branches, with the branch
// they were entered at; the transport documents (models 07 to 11, 26, 27, 57, 63, 67) the
// branches took in the period from a third party.
db::RowSet SP_ERP_PROCESSA_REGC500(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                   const QDate &PDT_INI, const QDate &PDT_FIM);
db::RowSet PRC_ERP_PROCESSA_REGD100(db::Database &db, int PCOD_EMP, const QString &PCOD_DIV,
                                    const QDate &PDT_INI, const QDate &PDT_FIM);
// The items of one document in item order. PSELECAO 0: an invoice of NF_LANC (its COD_LANC,
// by company alone: a virtual branch's invoice is stored under the head office, so PCOD_DIV
// narrows nothing), 1: a stock movement of CE_MOVIM (LANC), 2: the sale of an NFC-e (COD_PED).
db::RowSet SP_ERP_CONS_NFLANCITEM_CEMOVIMITEM_PVPEDITEM_NFC170(db::Database &db, int PCOD_EMP,
                                                               int PCOD_DIV, qint64 PID_RELACAO,
                                                               int PSELECAO);

} // namespace tarvo::taxbooks
