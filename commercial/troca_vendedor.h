#pragma once

// The mass change of seller in the customer register: the customers listed for a current
// seller, cities and seller slots, and the change of the chosen ones to a new seller in one
// write, with the server routine that moves the slots.

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

enum class SituacaoClientes { Ativos, Inativos, Ambos };

struct FiltroTrocaVendedor {
    int empresa = 0;
    std::optional<int> vendedorAtual;
    std::optional<QList<int>> cidades;                    // none: every city
    QList<int> tipos;                                     // seller slots 1 to 3
    SituacaoClientes situacao = SituacaoClientes::Ativos; // only with a current seller
};

struct ClienteTroca {
    int codCli = 0;
    QString nomeFantasia;
    QString cidade;
    QString vendedor1;
    QString vendedor2;
    QString vendedor3;
};

// The slot numbers of a "(1,3)" text: each 1, 2 or 3, at least one; throws Error otherwise.
QList<int> LeTiposVendedor(const QString &text);
// "(1,3)" for slots 1 and 3.
QString MontaTiposVendedor(const QList<int> &tipos);

// The company's customers with a first seller and a city, of the cities given; with a current
// seller, those holding him in one of the slots and of the chosen situation (an empty ATIVO
// counts as active). Ordered by trade name and code.
QList<ClienteTroca> ClientesTrocaVendedor(db::Database &db, const FiltroTrocaVendedor &filtro);

// Moves the listed customers of the company to the new seller in the slots of `tiposVend`
// ("(1,3)") that hold the current seller (any seller without one) through
// PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE, and stamps each listed customer with the nickname and the
// server's time. One transaction of its own, or a savepoint inside the caller's (committed by
// the caller). Throws Error with the step's message followed by the cause.
void TrocaVendedorClientes(db::Database &db, int empresa, std::optional<int> vendedorAtual,
                           int vendedorNovo, const QString &tiposVend, const QList<int> &clientes,
                           const QString &apelido);

// PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE: the company PCOD_EMP, the current seller PVENDATUAL
// (none: any), the new seller PVENDNOVO (required), the slots PTIPOVEND "(1,3)" and the customer
// codes PCLIENTES "1,2,3" (the selection travels with the call instead of through a shared work
// table).
struct PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Args {
    int PCOD_EMP = 0;
    std::optional<int> PVENDATUAL;
    std::optional<int> PVENDNOVO;
    QString PTIPOVEND;
    QString PCLIENTES;
};
// The return value is the number of seller slots changed.
struct PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Result {
    int returnValue = 0;
};
// Moves the customers' seller slots; runs in the caller's transaction or one of its own.
PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Result
PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE(db::Database &db,
                                   const PRC_ERP_ALTERA_VENDEDOR_CADCLIENTE_Args &args);

} // namespace tarvo::commercial
