#pragma once

// The fiscal average-cost closing of one branch and month: every product of the company with
// an inventory account (CE_PRODUTOS.COD_CTCONT_INVENTARIO filled), in code order, through
// SP_ERP_PROCESSACUSTOMEDIOPRODUTOS, as one transaction run as a job (progress by product,
// cancel between products). The month is replaced whole or not at all, and a second
// workstation closing the same branch and month meanwhile is refused.

#include "framework/app/job_runner.h"
#include "framework/db/row_set.h"
#include "stock/stock_balance_routines.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The window's checks, in its order: "Filial deve ser informada!", "Mês deve ser informado!",
// "Ano deve ser informado!", "Ano deve possuir 4 dígitos!", and a month outside 1 to 12
// "Mês deve estar entre 1 e 12!". Empty when the inputs are good; `campo` names the control.
struct RecusaFechamento {
    QString mensagem;
    QString campo; // "dblckFilial", "edtMes", "edtAno"
};
RecusaFechamento VerificaEntradaFechamento(bool temFilial, const QString &mes,
                                           const QString &ano);

// The keys and dates of a month: the month closed and the one before as "mm/yyyy" (two-digit
// month: "1" and "01" are the same month), its first and last day.
struct PeriodoCustoMedio {
    QString mesAno;
    QString mesAnoAnterior;
    QDate inicial;
    QDate final_;
};
PeriodoCustoMedio PeriodoCustoMedioDoMes(int mes, int ano);

// The company's products with an inventory account, by code.
QList<int> ProdutosComContaInventario(db::Database &db, int empresa);

// The company's products without one, for the listing: COD_PROD, DESCRICAO, UNID, TIPO_ITEM
// (its label, "00-Mercadoria para Revenda" …) and SITUACAO ("ATIVOS" / "INATIVOS"), active
// first, then by item type and description.
db::RowSet ProdutosSemContaInventario(db::Database &db, int empresa);
QString RotuloTipoItem(const QString &tipoItem);

struct ResultadoFechamentoCustoMedio {
    jobs::JobOutcome desfecho;
    int produtos = 0;     // processed (0 unless the closing completed)
    QString mensagem;     // what the window shows: success, refusal or failure
    bool informacao = false; // true for the success and the empty product list
};

// The closing of one product as the job runs it, returning the routine's PMSG_ERRO; unset, the
// stock routine SP_ERP_PROCESSACUSTOMEDIOPRODUTOS. Tests pass one that watches the run.
using FechamentoProdutoCustoMedio =
    std::function<QString(db::Database &, const stock::SP_ERP_PROCESSACUSTOMEDIOPRODUTOS_Args &)>;

// The job of the closing (for a caller that runs it with an observer of its own).
jobs::Job JobFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                  const PeriodoCustoMedio &periodo, const QString &usuario,
                                  int *processados = nullptr,
                                  FechamentoProdutoCustoMedio fechaProduto = {});

// Runs the closing through jobs::runJob and turns its outcome into the window's message.
ResultadoFechamentoCustoMedio FechaCustoMedioFiscal(db::Database &db, int empresa, int filial,
                                                    int mes, int ano, const QString &usuario,
                                                    FechamentoProdutoCustoMedio fechaProduto = {});

// The message of a closing refused because another session runs it.
QString FechamentoEmAndamento();

} // namespace tarvo::invoicing
