#pragma once

// The billing centre's stock page and complementary-order page. The stock run checks, order by
// order in the priority the desk chose, whether the branch's stock covers each item, counting
// what earlier orders of the same run already took (cdsItensEstoque) and adding back what the
// listed orders themselves reserve (cdsItensEmpenho). With complementary orders allowed an item
// short of stock does not block: the complementary run cuts it down to what stock serves and
// makes a new order for the rest. Stock is read once per item per run; the finalisation does
// not check it again.
//
#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

class CentralFaturamento;
enum class PaginaCentralFaturamento;

inline constexpr const char *TextoNecessarioPedidoComplementar =
    "NECESSÁRIO GERAÇÃO PEDIDO COMPLEMENTAR";

// What the two runs read, once per run. Missing rows read as empty.
struct ParametrosEstoqueCentral {
    // CE_PARAMETRO
    QString HAB_EMPENHO;
    QString EMPENHO_EMPROCESSO;
    QString EMPENHO_ABERTO;
    QString EMPENHO_PARASEPARACAO;
    // VD_PARAMETRO
    QString PROD_ATI_INA_PED_VEN;
    QString HAB_GER_AUTO_PED_COMPL;
    // The current user's NOME (TUSUARIOS)
    QString NOME;

    static ParametrosEstoqueCentral le(db::Database &db, int company, int user);
    // HAB_GER_AUTO_PED_COMPL, trimmed, is 'S'.
    bool pedidoComplementar() const;
};

// What the two runs work on: the window's lists and a few of its operations. cdsItens is the
// detail of cdsPedidos (the current order's items). Unset operations are skipped.
struct ContextoEstoqueCentral {
    db::Database &db;
    db::Dataset &cdsPedidos;
    db::Dataset &cdsItens;
    db::Dataset &cdsItensEstoque;
    db::Dataset &cdsItensEmpenho;
    ParametrosEstoqueCentral param;

    // The wait line: shown with the text, or hidden.
    std::function<void(bool exibe, const QString &texto)> ExibeAguarde;
    // The page's radio group to "Todos" and its view rebuilt.
    std::function<void()> ExibeTodos;
    // The page's progress bar: maximum, then the position after each order; false from
    // Progresso when the user cancelled (the run stops before the next order).
    std::function<void(int maximo)> IniciaProgresso;
    std::function<bool(int posicao)> Progresso;
    // End of a run: the stock page's Next enabled and its radio group enabled and focused; the
    // complementary page's button disabled and its Next enabled.
    std::function<void()> ConcluiValidacao;
};

// The context on the centre's lists, its wait line and its progress on `pagina` (the stock or
// the complementary page), with the parameters read now. ExibeTodos and ConcluiValidacao are
// left for the window.
ContextoEstoqueCentral ContextoEstoqueDaCentral(CentralFaturamento &central,
                                                PaginaCentralFaturamento pagina);

// --- Stock page
// "VALIDAR" (cxbtnValidarSaldoEstoqueClick). False when the view was empty, the reservations
// could not be read or the run was cancelled; true when every order of the view was checked.
bool cxbtnValidarSaldoEstoqueClick(ContextoEstoqueCentral &ctx);

// The reservations of the listed orders into cdsItensEmpenho.
bool ReservaEmpenhoPedidos(ContextoEstoqueCentral &ctx, QString &mensagem);

// The check of the current order of cdsPedidos over its items (each item's results written
// into cdsItens). `liberacao` 'S' when a supervisor may release it; `complementar` when an item
// needs a complementary order.
bool ValidaSaldoEstoquePedido(ContextoEstoqueCentral &ctx, QString &liberacao, QString &mensagem,
                              bool &complementar);

// ValidaSaldoEstoquePedido with its result stored in the current order's row as the run does
// (VALIDACAO_SALDO_ESTOQUE, HAB_DESBQ_SALDO_ESTOQUE, VALIDACAO_PEDIDO_COMPLEMENTAR,
// VALIDACAO_PEDIDO). Returns whether the order passed.
bool ValidaSaldoEstoquePedidoAtual(ContextoEstoqueCentral &ctx);

// One item. `servida` and `faltante` are 0 unless a complementary order takes the shortfall.
bool ValidaEstoqueItem(ContextoEstoqueCentral &ctx, int company, int branch, int product,
                       double quantidade, bool cancelado, const QString &incIcm,
                       QString &mensagem, QString &complementar, double &servida,
                       double &faltante);

// cxbtnCimaClick / cxbtnBaixoClick: swap ORDEM with the order above / below; the moved order
// stays current. False when there is nothing to move.
bool cxbtnCimaClick(db::Dataset &cdsPedidos);
bool cxbtnBaixoClick(db::Dataset &cdsPedidos);

// --- Complementary page
// Entering it: the item list filtered to the items with a shortfall (QTD_PEDIDO > 0).
void FiltraItensPedidoComplementar(db::Dataset &cdsItens);

// "GERAR PEDIDO COMPLEMENTAR" (cxbtnValidarPedidoComplementarClick): per order of the view, in
// one transaction, the short items cut to what stock serves, the header brought up to date and
// the complementary order made. False when the view was empty, an order failed (it is rolled
// back; earlier orders stay) or the run was cancelled.
bool GeraPedidosComplementares(ContextoEstoqueCentral &ctx);

// PRC_ERP_ATUALIZA_ITENS_PEDIDO: the order's live item of product PCOD_PROD (the item PITEM when
// given) takes the quantity PQTD; what was asked stays in QTD_SOLIC (filled from QTD when
// empty), a counted quantity above the new one is lowered to it, the total is
// (VR_UNIT − DESCONTO) × QTD to the cent, and the cut is recorded: CORTE 'S', USUARIO_CORTE
// (PUSUARIO), DATA_HORA_CORTE (server time) and the origin PORIGEM in MOTIVO_DIVERGENCIA.
// Refused for a company or order not above 0, a negative quantity, when the order has no such
// live item, or several and no PITEM. Runs in the caller's transaction.
struct PRC_ERP_ATUALIZA_ITENS_PEDIDO_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    QString PCOD_PROD;
    double PQTD = 0;
    QString PUSUARIO;
    QString PORIGEM;
    std::optional<int> PITEM;
};
void PRC_ERP_ATUALIZA_ITENS_PEDIDO(db::Database &db, const PRC_ERP_ATUALIZA_ITENS_PEDIDO_Args &args);

// PRC_ERP_ATUALIZA_MESTRE_PEDIDO: the order's VR_PEDIDO and VR_DESC again from its live items
// (per item to the cent), USUARIO_ALTERACAO (PUSUARIO) and DATA_ALTERACAO stamped. Refused for a
// company or order not above 0 and for an order missing from the company. PORIGEM is not read.
void PRC_ERP_ATUALIZA_MESTRE_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                    const QString &PUSUARIO, const QString &PORIGEM);

} // namespace tarvo::sales
