#pragma once

// Automatic invoice emission: the finalised orders still without invoice, the two lists the
// billing desk works with (found orders, orders to invoice), moving an order from one to the
// other with its checks, and the run that calls GeraNFPedidoVenda once per order.
//
// Without branch segregation an order is reserved for a run in PV_PEDIDO (USUARIO_GERACAONF,
// DT_HR_GERACAONF) by one conditional update, so two workstations never take the same order;
// a search clears only the user's own reservations and those older than the company's
// MIN_RESERVA_GERACAONF. Whatever the reservation says, each invoice is made in a transaction
// that locks the order row while it is still 'F' (one conditional update) and checks again
// that the order has no invoice.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// A found order (the upper list).
struct PedidoEncontradoNF {
    std::optional<int> seq; // delivery sequence in its batch
    int codPed = 0;
    int codCli = 0;
    QString nomeFantasia;
    QDateTime data;
    double vlrPedido = 0;
    int codEmp = 0;
    int filial = 0; // the order's branch
    int codPagto = 0;
    QString cidade;
    QString estado;
    int tipoMovto = 0;
    double percDescTotal = 0;
    int filialNF = 0; // the branch that is to issue the invoice
    int codVend = 0;
    QString atendInterno;
    int tipoPercDescTotal = 0;
};

// An order to invoice (the lower list): the found row with the decisions of moving it in.
struct PedidoGerarNF {
    PedidoEncontradoNF pedido; // filial is the order's own branch (FilialPedido)
    int filialNF = 0;          // Filial: the issuing branch
    int tipoInt = 0;           // 0 the order's invoice ("Total"), 1 a copy
    int codTratFisc = 0;
    QString desconto = QStringLiteral("N"); // "S": a discount order, absorbed by another
};

// The invoice parameters the emission reads (NF_PARAMETROS of the company).
struct ParametrosEmissaoNF {
    QString segregaPedFilial = QStringLiteral("N");
    QString origemCfopNf;
    QString indDiretaNfFecLote;
    QString infFatSldNeg;
    bool mostraAlterarVolumes = false; // CALC_QTDVOLUME_PED and QTDVOLUME_PED_PERMITE_ALT 'S'
    int minutosReserva = 60;           // MIN_RESERVA_GERACAONF; a reservation older is stale

    bool segrega() const { return segregaPedFilial != QStringLiteral("N"); }
    static ParametrosEmissaoNF le(db::Database &db, int company);
};

// SP_ERP_CONSPEDIDOSPARANFPORPERIODO (PFILIAL 0 for all) and SP_ERP_CONSPEDIDOSPARANFPORROMCARGA
// (one order) take PCOD_EMP, the session's company when not given, and give the company's
// finalised orders without invoice; segregated (PSEGREGA other than "N"), one row per branch of
// the items' stock sectors (FILIAL_NF 0 for items whose sector has no branch), else one per
// order with its own branch.
struct SP_ERP_CONSPEDIDOSPARANFPORPERIODO_Args {
    QDateTime PDATAINI;
    QDateTime PDATAFIM;
    int PFILIAL = 0;
    QString PSEGREGA;
    std::optional<int> PCOD_EMP;
};
db::RowSet SP_ERP_CONSPEDIDOSPARANFPORPERIODO(db::Database &db,
                                              const SP_ERP_CONSPEDIDOSPARANFPORPERIODO_Args &a);
db::RowSet SP_ERP_CONSPEDIDOSPARANFPORROMCARGA(db::Database &db, int PCOD_PED,
                                               const QString &PSEGREGA,
                                               std::optional<int> PCOD_EMP = std::nullopt);

// The found list of a period search (rows with FILIAL_NF 0 or below left out; FILIAL 0 takes
// `filialCombo`). Without segregation it releases the reservations of the listed orders that
// are the user's own or stale.
std::vector<PedidoEncontradoNF> PesquisaPedidosPeriodo(db::Database &db, int company,
                                                       const ParametrosEmissaoNF &par,
                                                       const QDate &inicio, const QDate &fim,
                                                       int filialCombo, const QString &usuario);

// The found rows of an open batch query (PV_PEDIDO columns with NOME_FANTASIA and UF).
std::vector<PedidoEncontradoNF> CarregaPedidosLote(db::Database &db, int company,
                                                   const ParametrosEmissaoNF &par,
                                                   const db::RowSet &pedidos);

// True when the order has an invoice not cancelled (of that issuing branch when segregated).
bool PedidoPossuiNF(db::Database &db, int company, const ParametrosEmissaoNF &par, int codPed,
                    int filialNF);

// Takes the order for `usuario`'s run; false when another run (or an earlier one) holds it.
bool ReservaPedidoGeracaoNF(db::Database &db, int company, int codPed, const QString &usuario);
// Clears the order's reservation when it is `usuario`'s own or older than `minutos`.
void LiberaReservaPedidoGeracaoNF(db::Database &db, int company, int codPed,
                                  const QString &usuario, int minutos);
// The same for many orders: one statement per slice of orders.
void LiberaReservasPedidosGeracaoNF(db::Database &db, int company, const std::vector<int> &codPeds,
                                    const QString &usuario, int minutos);

// "Hora Saída": blank, or hours up to 23, ":" and minutes up to 59.
bool HoraSaidaValida(const QString &hora);

// A message the checks and the run leave for the window to show: kind "I" information, "E"
// error.
struct MensagemEmissaoNF {
    QString texto;
    QString tipo;
    explicit operator bool() const { return !texto.isEmpty(); }
    bool operator==(const MensagemEmissaoNF &) const = default;
};

// The window's answer to a question of the checks (true Yes). The checks only read, so the
// window asks it while they wait.
using ConfirmaEmissaoNF = std::function<bool(const QString &pergunta)>;

// Moving one found order in, with every check; false when refused, with the refusal in
// `recusa` for the window to show (empty when the user declined one of `confirma`'s
// questions). The issuing branch picked in the window (`filialCombo`, 0 blank) and the
// treatment in the lookup (`tratamento`, 0 none; set to the movement type's when the treatment
// follows it) come in. `liberacaoNegada` is set when the supervisor refused the release of a
// short item: the caller's "Inclui Todos" ends there. `jaEmitida`, when given, tells a refusal
// because the order's invoice already exists (the window then searches again).
bool IncluiPedidoGeracaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                           const PedidoEncontradoNF &pedido, int filialCombo, int &tratamento,
                           PedidoGerarNF &incluido, bool &liberacaoNegada,
                           const ConfirmaEmissaoNF &confirma, MensagemEmissaoNF &recusa,
                           bool *jaEmitida = nullptr);
// The found row an order to invoice goes back as.
PedidoEncontradoNF RetiraPedidoGeracaoNF(const PedidoGerarNF &p);

// The values every invoice of a run shares.
struct DadosEmissaoNF {
    QDate dataSaida;
    QString horaSaida;          // empty: none
    bool semFrete = false;      // carrier -1 and an empty freight mode
    QString modalidadeFrete;    // "0".."4", "9"
    int codTransp = 0;
    QString especie;
    double quantidade = 0;
    QString observacoes;
    bool alterarVolumes = false;
    int filialCombo = 0;        // "Filial para Geração da NF", 0 blank
    int tratamento = 0;         // the lookup's treatment when the user picks it
    QString usuario;
};

// Checks before the run: the first failing one's message, empty when the run may go.
MensagemEmissaoNF ValidaEmissaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                                  const std::vector<PedidoGerarNF> &lista,
                                  const DadosEmissaoNF &dados);

// What a run did, order by order.
struct ResultadoEmissaoNF {
    std::vector<int> geradas;     // COD_LANC of each invoice made
    std::vector<int> ignorados;   // orders skipped (reserved, discount row, already invoiced)
    std::vector<int> recusados;   // orders the invoice routine refused (its text shown)
    // Orders left without invoice and named in one message after the run: no longer
    // finalised when their turn came (cancelled or reopened since the list was read), or none
    // of whose items the issuing branch holds (left for the branch that holds them).
    std::vector<int> naoFinalizados;
    std::vector<int> semItens;
    bool cancelado = false;       // the caller stopped between two orders
    // "Pedido 12: why", one line for each order this run left without its invoice (a discount
    // order absorbed by another is no such order).
    QStringList motivos;
    // For the window to show once the run is over, in order: each refusal of the invoice
    // routine (kind "E"), then one message for the orders no longer finalised and one for
    // those without items at the issuing branch (kind "I").
    QList<MensagemEmissaoNF> mensagens;
};

// The run over the list in its order. `progresso(i, codPed)` is called before each order and
// stops the run when it answers false. A refused order joins `mensagens` and the run goes on.
ResultadoEmissaoNF ExecutaEmissaoNF(db::Database &db, int company, const ParametrosEmissaoNF &par,
                                    const std::vector<PedidoGerarNF> &lista,
                                    const DadosEmissaoNF &dados,
                                    const std::function<bool(int, int)> &progresso = {});

} // namespace tarvo::invoicing
