#pragma once

// Printing several orders at once from the order list: every order of a number range, of a
// delivery load or shown in the list, each through the order print dispatcher; and the picking
// lists' print choices.

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

enum class TipoImpressaoPedidos { Intervalo = 0, Romaneio = 1, TodosDaTela = 2 };

// The refusal of the typed numbers, or empty: an end below the start "Intervalo Inválido!",
// numbers not above 0 "Valor inválido para Nº de Pedido Inicial ou Final!", a load not above 0
// "Nº de Romaneio de Carga inválido". An empty field counts as 0.
QString ValidaIntervaloPedidos(TipoImpressaoPedidos tipo, const QString &inicio,
                               const QString &fim, const QString &romaneio);

// The company's orders numbered from `inicio` to `fim`, by number; only finalised ones when
// VD_PARAMETRO.IMP_APENAS_PEDIDO_FINALIZ is 'S'.
QList<int> PedidosDoIntervalo(db::Database &db, int company, int inicio, int fim);

// Prints each order in the company's layout for the user; an order that is no longer there is
// skipped. `grafico` is the graphic print of codes "04" and "18". Returns how many were printed.
int ImprimePedidosVenda(db::Database &db, int company, int user, const QList<int> &pedidos,
                        const std::function<void(int pedido, const QString &codigo)> &grafico);

// How the picking lists and the lot prints are to print, as the choice dialog leaves it.
struct SelecaoSeparacao {
    int TipoImpSeparacao = 3;       // 0 by order, 1 by product, 2 both; 3 not confirmed
    int OrdemPedidosSeparacao = 0;  // 0 by order number, 1 by city
    QString SituacaoSeparacao;      // 'S' for picking, 'P' in process; empty not confirmed
    QString QuebraPaginaSeparacao = QStringLiteral("N");
    QString AgrupamentoSeparacao;   // '0' sector then class, '1' class then sector
    QString OrdemSeqEntrega = QStringLiteral("0"); // '0' delivery sequence, '1' loading
    bool Cancelada() const { return SituacaoSeparacao.isEmpty() || TipoImpSeparacao == 3; }
};

} // namespace tarvo::sales
