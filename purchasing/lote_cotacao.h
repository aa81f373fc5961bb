#pragma once

// Quotation batches without their windows: the lines a batch can take (approved requisitions of
// one branch, not cancelled, not picked into or bought by an order without quotation), their
// moves in and out of the batch being built (each written from the expected state only), the
// creation of a batch in one transaction, and the three server routines behind it.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// The filters of the batch window; 0 / invalid dates mean "any".
struct FiltroLote {
    int empresa = 0;
    int filial = 0;
    int centroCusto = 0;
    int prioridade = 0;
    int finalidade = 0;
    QDate inicio;
    QDate fim;
};

// The WHERE of the lines at quotation state `estado` (0 pending, 1 in the batch being built)
// over CC_REQ_ITEM I joined to CC_REQUISICAO R, with its values in order.
QString CondicaoItensLote(const FiltroLote &filtro, int estado, QVariantList &valores);
// The SELECT of those lines with the product's display code and description, by requisition
// and line.
QString SqlItensLote(const FiltroLote &filtro, int estado, QVariantList &valores);

struct ChaveItem {
    int codReq = 0;
    int item = 0;
    bool operator==(const ChaveItem &) const = default;
};

// Moves lines between pending (0) and the batch being built (1); a line no longer in state
// `de` (or whose requisition is no longer approved, for a move into the batch) is skipped.
// One transaction. Returns how many moved.
int MarcaItensLote(db::Database &db, int empresa, const QList<ChaveItem> &itens, int de, int para);

struct NovoLote {
    int empresa = 0;
    int filial = 0;
    int prioridade = 1;
    int comprador = 0;
    int codUser = 0;
    QString usuario;
};

struct ResultadoLote {
    int lote = 0;               // 0: nothing created
    QList<ChaveItem> ignorados; // lines another workstation batched first
    QString erro;               // the step's message when it failed (rolled back)
};

// Creates the batch of the lines given (the new-batch list as loaded) in one transaction: the
// header through SP_ERP_INSERE_MESTRE_LOTE_COTA, the batch number on each line still at 1 and in
// no batch, the items through SP_ERP_INSERE_ITENS_LOTE_COTA. A failing step rolls everything
// back and names itself; when no line is left to batch nothing is created.
ResultadoLote CriaLoteCotacao(db::Database &db, const NovoLote &lote,
                              const QList<ChaveItem> &itens);

// The batches the quotation request can print: the buyer's batches of the branch at 0 or 1, of
// one priority unless 0, with DATA in the period when both dates are given.
QString SqlLotesSolicitacao(int empresa, int filial, int comprador, int prioridade,
                            const QDate &inicio, const QDate &fim, QVariantList &valores);

// The picker's search over the buyer's batches of the company: `situacao` 1 lists batches at 1
// only, anything else at 0 or 1; the option's filter; for every option but the branch, a user
// with HABVISFIL 'S' sees only the batches of the branches of TUSUARIOS_VISFILIAL.
enum class OpcaoConsultaLote { Numero, Periodo, Filial, Prioridade };
struct FiltroConsultaLote {
    int empresa = 0;
    int comprador = 0;
    int usuario = 0;
    int situacao = 0;
    OpcaoConsultaLote opcao = OpcaoConsultaLote::Numero;
    QString texto;
    bool semelhanca = true;
    QDate inicio;
    QDate fim;
    int filial = 0;
    int prioridade = 0;
};
QString SqlConsultaLotes(const FiltroConsultaLote &filtro, QVariantList &valores);

// STATUS of the company's batch, written at once.
void AtualizaStatusLoteCotacao(db::Database &db, int empresa, int lote, int status);

struct SP_ERP_INSERE_MESTRE_LOTE_COTA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDateTime PDATA;
    int PSTATUS = 0;
    int PPRIORIDADE = 0;
    int PCOD_COMPRADOR = 0;
    QDateTime PDATA_CADASTRO;
    int PCOD_USER_CADASTRO = 0;
    QString PUSUARIO_CADASTRO;
};
struct SP_ERP_INSERE_MESTRE_LOTE_COTA_Result {
    int PCOD_LOTE_COTA = 0;
};
// A batch header numbered from the company's own sequence.
SP_ERP_INSERE_MESTRE_LOTE_COTA_Result
SP_ERP_INSERE_MESTRE_LOTE_COTA(db::Database &db, const SP_ERP_INSERE_MESTRE_LOTE_COTA_Args &args);

// One item per product and unit of the batch's lines at 1, their quantities summed, ITEM 1 to n
// by product and unit; the lines then move to 2.
void SP_ERP_INSERE_ITENS_LOTE_COTA(db::Database &db, int PCOD_EMP, int PCOD_LOTE_COTA);

struct SP_ERP_CONS_LOTE_COTA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI; // invalid: no period
    QDate PDT_FIM;
    int PPRIORIDADE = 0; // 0: any
    int PCOD_COMPRADOR = 0;
};
// A buyer's batches of a branch awaiting quotation or quoted, of one priority unless 0, with
// DATA in the period when one is given, for the request print.
db::RowSet SP_ERP_CONS_LOTE_COTA(db::Database &db, const SP_ERP_CONS_LOTE_COTA_Args &args);

} // namespace tarvo::purchasing
