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
#include <optional>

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

// The closing record (NF_FECHTO_CUSTOMEDIO) that a complete run saves together with its run
// row. Inserting refuses a record that exists meanwhile; editing refuses one that was made
// "Fechado" meanwhile (the update is conditional on the status).
struct RegistroFechamentoCustoMedio {
    bool inclusao = true;
    QString status = QStringLiteral("Aberto");
    QString st = QStringLiteral("S"), ipi = QStringLiteral("S"), piscof = QStringLiteral("S"),
            icms = QStringLiteral("S");
    int tipoDataEmitidas = 0;
};

// What a run closes and who runs it. `usuario` is the user's name (the routine's PUSUARIO),
// `apelido` the nickname stamped on the record and its run row. Without `registro` the run
// takes the month's stored settings (or the defaults) and writes only its run row.
struct PedidoFechamentoCustoMedio {
    int empresa = 0;
    int filial = 0;
    int mes = 0;
    int ano = 0;
    QString usuario;
    QString apelido;
    std::optional<RegistroFechamentoCustoMedio> registro;
    // The user whose right to insert or alter closings ("Nota Fiscal" 5/2) is checked again
    // before a run with a record; 0 checks nothing.
    int codUsuario = 0;
};

// The job of the closing (for a caller that runs it with an observer of its own). In its one
// transaction: the month's product rows deleted, every product closed, the closing record
// saved and the run row appended (NF_FECHTO_EXECUCOES, REG_EXECUCAO from a counter per branch
// and year, counts of products with and without an inventory account by the selection's own
// test, the settings used). A PMSG_ERRO, a failure or a cancel rolls all of it back.
jobs::Job JobFechamentoCustoMedio(db::Database &db, const PedidoFechamentoCustoMedio &pedido,
                                  int *processados = nullptr,
                                  FechamentoProdutoCustoMedio fechaProduto = {});
jobs::Job JobFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                  const PeriodoCustoMedio &periodo, const QString &usuario,
                                  int *processados = nullptr,
                                  FechamentoProdutoCustoMedio fechaProduto = {});

// Runs the closing through jobs::runJob and turns its outcome into the window's message.
ResultadoFechamentoCustoMedio FechaCustoMedioFiscal(db::Database &db, int empresa, int filial,
                                                    int mes, int ano, const QString &usuario,
                                                    FechamentoProdutoCustoMedio fechaProduto = {});

// Runs the closing of the request through jobs::runJob (the empty product list refused first).
ResultadoFechamentoCustoMedio ProcessaFechamentoCustoMedio(
    db::Database &db, const PedidoFechamentoCustoMedio &pedido,
    FechamentoProdutoCustoMedio fechaProduto = {});

// The message of a closing refused because another session runs it.
QString FechamentoEmAndamento();

// --- The closing register's checks, each reading the current company only.

// Processar's data checks, in order: branch, month, year, status blank; a year of fewer than
// four digits; a month outside 1 to 12. The texts follow the user's nickname (", informe a
// filial …"); empty when the data are good. `campo` names the control to focus.
RecusaFechamento ValidaDadosFechamento(bool temFilial, const QString &mes, const QString &ano,
                                       const QString &status);

// The checks of a new closing against the stored ones, in order: the same branch and month
// ("Inclusão não permitida, duplicidade de registro." …, the insert cancelled), the month after
// the branch's newest closing ("Validar mês e ano anteriores que não foram processados!" …; a
// branch without closings accepts any month), no open closing of the branch (three lines, the
// insert cancelled).
struct RecusaInclusaoFechamento {
    QString mensagem;
    bool cancelaInclusao = false;
};
RecusaInclusaoFechamento VerificaInclusaoFechamento(db::Database &db, int empresa, int filial,
                                                    int mes, int ano);

// Whether the stored closing of the key is "Fechado" (Alterar refused).
bool FechamentoEstaFechado(db::Database &db, int empresa, int filial, int mes, int ano);
// Alterar's refusal of a closed closing, after the nickname.
QString AlteracaoNaoPermitida();

// The settings of the company and branch's newest closing (by year and month), if any.
std::optional<RegistroFechamentoCustoMedio> ConfiguracaoUltimoFechamento(db::Database &db,
                                                                          int empresa,
                                                                          int filial);
// TIPO_DATA_EMITIDAS of the branch's newest "Fechado" closing, 0 when none.
int TipoDataUltimoFechado(db::Database &db, int empresa, int filial);

// The formula's three lines: "( Vlr. Produto + ICMS ST + IPI )", "    -" when a debit term is
// checked, "( PIS + COFINS + ICMS)" (each term only when checked; line 3 empty for none).
QStringList MontaFormulaCalculo(bool st, bool ipi, bool piscof, bool icms);
// "Sim", "Não" or "Sem dados" for a stored flag; "Emissão" / "Saída" for the date kind.
QString DescricaoFlagCalculo(const QVariant &flag);
QString DescricaoTipoDataEmitidas(const QVariant &tipo);

} // namespace tarvo::invoicing
