#pragma once

// The routines of the fiscal report family and the delivery-receipt stub list. They
// change nothing. Invoices are the company's numbered ones (NF > 0) of the branch (0: every
// branch), dated by PTIPO_DATA (none: the branch's own date type) as the books date them
// (invoicing/livros_fiscais.h): 0 issue, 1 exit; the cancelled list also takes 2, its cancellation
// date.
//
// - SP_ERP_CONSULTA_FATURAMENTO: every invoice that is neither cancelled (FLAG 'C') nor denied
//   (NFE_STATUS '2'); EST "E" for an entry CFOP (1, 2, 3), "S" otherwise; by number.
// - SP_ERP_CONSULTA_CANCELADAS: the cancelled invoices, with who cancelled them, when and why.
// - SP_ERP_CONS_NF_INUTILIZADAS: the voided numbers (NF_LANC_INU).
// - SP_ERP_CONSULTA_DENEGADAS: the denied invoices; PTIPO 0 those whose denial is not reversed
//   yet (DENEGADA_ESTORNO other than 'S'), 1 the reversed ones.
// - SP_ERP_CONSULTA_PRODUTOS_EMITIDOS: the valid exits' quantity and accounting value per
//   product (and per branch for branch 0), by description.
// - SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS: the valid exits' accounting value, ICMS base, ICMS and
//   exempt per invoice, ICMS rate and base reduction, by date and number;
//   SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS the same per rate and reduction.
// - SP_ERP_LISTAGEMANALITICA_SAIDAS / _ENTRADAS: the book lines item by item (the entries by
//   their entry date).
// - SP_ERP_CONSPISCOFINS: PIS and COFINS per kind of document ("SAÍDAS", "ENTRADAS"), CFOP and
//   the items' CST and rates; PTIPO 0 both kinds, 1 exits, 2 entries, 3 the fiscal coupons
//   (whose rows no book here holds: none). VR_DEBCRED_* is the period's net: the entries' tax
//   (credit) less the exits' (debit), above zero a credit.
// - SP_ERP_CONSMOVIM_FISCAL_*_ULTFECHTO: the fiscal twin of the physical movement routines
//   (stock/movements_since_closing.h).
// - SP_ERP_CONSULTACUSTOMEDIOPRODUTOS (PMESANO "MM/yyyy"): the month's
//   average-cost closing of the company's branch (NF_FECHTO_ESTOQUE), by product.

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The invoice lists and the item reports of one period.
struct SP_ERP_CONSULTA_FATURAMENTO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_CONSULTA_FATURAMENTO(db::Database &db,
                                       const SP_ERP_CONSULTA_FATURAMENTO_Args &args);
using SP_ERP_CONS_NF_INUTILIZADAS_Args = SP_ERP_CONSULTA_FATURAMENTO_Args;
db::RowSet SP_ERP_CONS_NF_INUTILIZADAS(db::Database &db,
                                       const SP_ERP_CONS_NF_INUTILIZADAS_Args &args);
struct SP_ERP_CONSULTA_CANCELADAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    std::optional<int> PTIPO_DATA; // 2: the cancellation date
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
};
db::RowSet SP_ERP_CONSULTA_CANCELADAS(db::Database &db,
                                      const SP_ERP_CONSULTA_CANCELADAS_Args &args);
struct SP_ERP_CONSULTA_DENEGADAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INICIAL;
    QDate PDT_FINAL;
    int PTIPO = 0;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_CONSULTA_DENEGADAS(db::Database &db, const SP_ERP_CONSULTA_DENEGADAS_Args &args);
db::RowSet SP_ERP_CONSULTACUSTOMEDIOPRODUTOS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QString &PMESANO);

using SP_ERP_CONSULTA_PRODUTOS_EMITIDOS_Args = SP_ERP_CONSULTA_FATURAMENTO_Args;
db::RowSet SP_ERP_CONSULTA_PRODUTOS_EMITIDOS(db::Database &db,
                                             const SP_ERP_CONSULTA_PRODUTOS_EMITIDOS_Args &args);
using SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS_Args = SP_ERP_CONSULTA_FATURAMENTO_Args;
db::RowSet SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS(db::Database &db,
                                           const SP_ERP_CONSULTA_NOTAS_ALIQ_ICMS_Args &args);
using SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS_Args = SP_ERP_CONSULTA_FATURAMENTO_Args;
db::RowSet
SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS(db::Database &db,
                                       const SP_ERP_CONSULTA_TOTAIS_NOTAS_ALIQ_ICMS_Args &args);
struct SP_ERP_LISTAGEMANALITICA_SAIDAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_LISTAGEMANALITICA_SAIDAS(db::Database &db,
                                           const SP_ERP_LISTAGEMANALITICA_SAIDAS_Args &args);
db::RowSet SP_ERP_LISTAGEMANALITICA_ENTRADAS(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                             const QDate &PDT_INI, const QDate &PDT_FIM);
struct SP_ERP_CONSPISCOFINS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    int PTIPO = 0; // 0 both kinds, 1 exits, 2 entries, 3 coupons
    std::optional<int> PTIPO_DATA;
};
db::RowSet SP_ERP_CONSPISCOFINS(db::Database &db, const SP_ERP_CONSPISCOFINS_Args &args);

// --- The delivery-receipt stub list ----------------------------------------------------------

struct FiltroCanhotos {
    int empresa = 0;
    int filial = 0; // 0: every branch
    int cidade = 0; // 0: every city
    QString serie;  // compared as a number when filled
    QString notaInicial, notaFinal;
    QString listaLivre; // "1,5,9"
    QDate inicio, fim;
    enum class Ordem { Filial, Cidade, DataEmissao, Intervalo } ordem = Ordem::Filial;
};

// The refusal of the filters, in the order the window checks them, with the control that takes
// the focus ("edtIntervalo1", "edtIntervalo2", "dtpInicial", "edtIntLivNF"); empty when they may
// run. An empty element between two commas is refused as the edges are.
struct RecusaCanhotos {
    QString mensagem;
    QString tipo; // "I" information, "E" error
    QString controle;
    bool vazia() const { return mensagem.isEmpty(); }
};
RecusaCanhotos VerificaFiltroCanhotos(const FiltroCanhotos &filtro);

// The invoices of the exit book (VW_ERP_LIVRO_SAIDA) with their branch, addressee (the customer,
// or the supplier on payment term 99) and its city:
// CODIGO, COD_DIV, RAZAO_SOCIAL, NF, SERIE, CIDADE, DT_EMISSAO, COD_CID, COD_EMP, MSG,
// CLIENTE. Every value bound; the free list as one bound number each. Throws Error for filters
// VerificaFiltroCanhotos refuses.
db::RowSet ConsultaCanhotos(db::Database &db, const FiltroCanhotos &filtro);

// The highest series of the branch's invoice configuration, three digits; empty for none.
QString SerieCanhotos(db::Database &db, int company, int branch);

} // namespace tarvo::invoicing
