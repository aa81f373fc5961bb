#pragma once

// The cash flow: what the company expects to receive and pay in up to seven future periods
// (forecast) and what it received and paid in up to seven past ones (realised, by payment date
// or by due date), per event and expense account, with the holders' available balance.
//
// The period routines below say which rows count; the computation reads every period of a kind
// with one statement per source (a CASE over the periods' dates), so a run costs the same
// handful of statements whatever the number of periods and expense accounts. Rows are matched by
// their whole key (the event's full text and operation, or the expense account's code and
// operation); the window may cut what it shows, never what it matches.

#include "treasury/tdm_tesouraria.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::treasury {

// "Regime - Realizado": by payment date, or by due date.
enum class RegimeFluxoCaixa { Caixa = 0, Competencia = 1 };

// One row a period routine returns; `valor` empty on section heads.
struct EventoFluxoCaixa {
    QString evento;
    QString operacao;
    std::optional<double> valor;
    QString sinal; // "+" inflow, "-" outflow, empty on heads
};

// Section texts the window recognises.
inline constexpr char16_t kFluxoDisponivel[] = u"DISPONÍVEL";
inline constexpr char16_t kFluxoSaldoDisponivel[] = u"(=)Saldo Disponível";
inline constexpr char16_t kFluxoEntradas[] = u"ENTRADAS";
inline constexpr char16_t kFluxoSaidas[] = u"SAÍDAS";
inline constexpr char16_t kFluxoLiquido[] = u"ENTRADA (-) SAÍDAS";
inline constexpr char16_t kFluxoSaldoAcumulado[] = u"SALDO ACUMULADO";
QString TextoTotalEntradas(TipoFluxoCaixa tipo); // "Totais Entradas" / "Total Entradas"
QString TextoTotalSaidas(TipoFluxoCaixa tipo);   // "Totais Saídas" / "Total Saídas"

// Available section: "DISPONÍVEL", "Saldo de Caixa e Bancos" (the holders' balance given, 0 on
// "N") and "(=)Saldo Disponível" with the same value. PDT_INI is the first forecast period's
// start; the holders' balance is taken by the caller as it stands.
struct SP_ERP_CONS_FLXCX_DISPONIVEL_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    double PSALDO_ATUAL = 0;
    QDate PDT_INI;
    QString PCONS_SLD_INI = QStringLiteral("S");
};
QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_DISPONIVEL(db::Database &db,
                                                     const SP_ERP_CONS_FLXCX_DISPONIVEL_Args &a);

// Forecast inflow of [PDT_INI, PDT_FIM], branch PCOD_FIL (0 all): "ENTRADAS"; "Títulos a
// Receber" (R), the unpaid receivable instalments by due date; "Cheques a Depositar" (C), the
// company's received cheques still in hand (status 0) by their good-for date; with PCONS_PEDABE
// "S" "Pedidos de Vendas em Aberto" (V), the sales orders open, for separation or in process, by
// delivery date (the order date when none); "Totais Entradas".
struct SP_ERP_CONS_FLXCX_PERIODO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCONS_PEDABE = QStringLiteral("N");
};
QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO(db::Database &db,
                                                           const SP_ERP_CONS_FLXCX_PERIODO_Args &a);
// Forecast outflow: "SAÍDAS"; "Títulos a Pagar - Fornecedores" (F), the unpaid instalments of
// supplier titles (not expense ones) by due date; with PCONS_PEDABE "S" "Pedidos de Compras em
// Aberto" (O), purchase orders open or approved, by expected delivery (the order date when none).
QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_SAIDAS_PERIODO(db::Database &db,
                                                         const SP_ERP_CONS_FLXCX_PERIODO_Args &a);
// Forecast of one expense account (PCOD_FORN its code): the unpaid instalments of its expense
// titles by due date, as "E" (actual titles) and "P" (forecast titles), under PDESCRICAO.
struct SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_FORN = 0;
    QString PDESCRICAO;
};
QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO(db::Database &db,
                                        const SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_Args &a);

// Realised inflow: "ENTRADAS"; "Títulos Recebidos" (R), the paid receivable instalments' paid
// value, by payment date ("Caixa") or due date ("Competência"); "Outras Entradas - Caixa e
// Bancos" (X), keyed credit entries that are no settlement, transfer or mirror, by date; "Total
// Entradas".
struct SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0; // the branch (PCOD_DIV of the outflow routine), 0 all
    QDate PDT_INI;
    QDate PDT_FIM;
    int PREGIME = 0;
};
QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_ENTRADAS_PERIODO_REALIZADO(db::Database &db,
                                             const SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args &a);
// Realised outflow: "SAÍDAS"; "Títulos Pagos - Fornecedores" (F), paid supplier instalments;
// "Outras Saídas - Caixa e Bancos" (X), keyed debit entries as above.
QList<EventoFluxoCaixa>
SP_ERP_CONS_FLXCX_SAIDAS_PERIODO_REALIZADO(db::Database &db,
                                           const SP_ERP_CONS_FLXCX_PERIODO_REALIZADO_Args &a);
// Realised of one expense account: its paid expense instalments as "E".
struct SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_FORN = 0;
    QString PDESCRICAO;
    int PREGIME = 0;
};
QList<EventoFluxoCaixa> SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO(
    db::Database &db, const SP_ERP_CONS_FLXCX_CTDESP_SAIDAS_PERIODO_REALIZADO_Args &a);

// The rows of SP_ERP_CONS_DESP_GRAFICO_FXCAIXA.
struct DespesaGraficoFluxo {
    QString descricao;
    std::optional<double> total;
};

// The outflow over [PDT_INI, PDT_FIM] by destination, largest first: each expense account of the
// company (its description), "FORNECEDORES" (supplier instalments), with PCONS_PEDABE 0
// "PEDIDOS DE COMPRAS" on the forecast (PTIPO 0) and "OUTRAS SAÍDAS CAIXA" (keyed debits) on the
// realised (PTIPO 1, by PREGIME). Rows with nothing are left out.
struct SP_ERP_CONS_DESP_GRAFICO_FXCAIXA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PTIPO = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PREGIME = 1;
    int PCONS_PEDABE = 0;
};
QList<DespesaGraficoFluxo>
SP_ERP_CONS_DESP_GRAFICO_FXCAIXA(db::Database &db, const SP_ERP_CONS_DESP_GRAFICO_FXCAIXA_Args &a);

// A row of a result table. `evento` is the whole text; `codigo` the expense account's.
struct LinhaFluxoCaixa {
    QString evento;
    QString operacao;
    std::array<std::optional<double>, kPeriodosFluxoCaixa> periodos{};
    std::optional<double> total;
    std::optional<int> codigo;

    bool cabecalho() const; // one of the three section heads
    bool separador() const { return evento.isEmpty(); }
    bool vazia() const; // no period value
};

enum class FormatoValoresFluxo { Reais = 0, ReaisSemCentavos = 1 };

struct OpcoesFluxoCaixa {
    int codFil = 0; // 0: every branch
    bool consideraSaldoDisponivel = true;
    bool consideraPedidosVenda = false;
    bool consideraPedidosCompra = false;
    RegimeFluxoCaixa regime = RegimeFluxoCaixa::Caixa;
    FormatoValoresFluxo formato = FormatoValoresFluxo::Reais;
};

struct ResultadoFluxoCaixa {
    QList<LinhaFluxoCaixa> previsto;
    QList<LinhaFluxoCaixa> realizado;
    double saldoPortadores = 0;
};

// The window's progress bar counts rows and periods handled up to this.
inline constexpr int kMaximoBarraFluxo = 300;

// The pauses a run makes so that the eye can follow it, in milliseconds: after each row of the
// available, inflow and outflow sections, after each row of the analytic lists (and each step
// of their bar to its end), and at the end of a run before its status goes.
struct PausasFluxoCaixa {
    int linhaMs = 100;
    int linhaAnaliticoMs = 10;
    int finalMs = 2000;
};
// The workstation's setting, under the program's key + "\FluxoCaixa" ("PausaLinha",
// "PausaLinhaAnalitico", "PausaFinal"); a value missing or not a whole number from 0 takes its
// default.
PausasFluxoCaixa LePausasFluxoCaixa();

// The rows a run shows at the eye's pace, as the status of each, in the order the run handles
// them: the forecast's available rows ("Processando Disponível..."), the inflow rows of the
// forecast then the realised ("Processando Entradas..."), the outflow event rows of both
// ("Processando Saídas..."). Expense-account and total rows added later are not paced.
QStringList PassosVisiveisFluxoCaixa(const ResultadoFluxoCaixa &r);

// The available balance of the branch's holders (every branch of the company for 0): the
// current balance of each holder that was ever initialised, whatever its opening balance.
double SaldoPortadoresFluxo(db::Database &db, int company, int codFil);

// Both result tables over the given periods (PERIODO order; a period without both dates takes
// no part but keeps its column). Reads only; `control` sees one step per source and may cancel.
ResultadoFluxoCaixa CalculaFluxoCaixa(db::Database &db, int company,
                                      const QList<PeriodoFluxoCaixa> &previstos,
                                      const QList<PeriodoFluxoCaixa> &realizados,
                                      const OpcoesFluxoCaixa &opcoes,
                                      jobs::JobControl *control = nullptr);

// A run as the window makes it: in one transaction, the company's period rows of both kinds
// locked; when no period of a kind is used its period 1 becomes `hoje` to `hoje`; then the
// computation over the stored periods. Two workstations running one company take turns.
ResultadoFluxoCaixa ProcessaFluxoCaixa(db::Database &db, int company, const QDate &hoje,
                                       const OpcoesFluxoCaixa &opcoes,
                                       jobs::JobControl *control = nullptr);

// Inside the caller's transaction: the company's period rows of both kinds locked and read
// (forecast first); a kind with no period set gets `hoje` to `hoje` as its period 1.
std::array<QList<PeriodoFluxoCaixa>, 2> TravaPeriodosFluxoCaixa(db::Database &db, int company,
                                                                const QDate &hoje);

// The checked holders' balance at the end of `ate` (each initialised holder's, whatever it
// opened with), for the analytic lists' opening balance.
double SomaSaldosPortadoresSelecionados(db::Database &db, int company, int codFil,
                                        const QList<int> &portadores, const QDate &ate);

// The periods' dates of a kind cleared for the company (the window's clearing at opening).
void LimpaPeriodosFluxoCaixa(db::Database &db, int company, TipoFluxoCaixa tipo);

} // namespace tarvo::treasury
