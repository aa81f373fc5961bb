#include "sales/rascunho_afv.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "sales/atendimento_cliente_lista.h"
#include "sales/trava_pedido.h"

#include <QSqlQuery>

#include <memory>
#include <optional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString sqlRascunhoAberto =
    u" FROM PV_PEDIDO P INNER JOIN VD_TIPOMOVTO M ON (M.COD_EMP = P.COD_EMP AND"
    " M.COD_TIPO_OP = P.TIPO_MOVTO) WHERE P.COD_EMP = ? AND P.COD_PED = ? AND P.SITUACAO = 'A'"
    " AND M.APELIDO = ?"_s;

} // namespace

void PRC_ERP_INSERE_PVPEDIDORASCUNHOAFV(db::Database &db, int PCOD_EMP, int PCOD_PED, int,
                                        const QString &PUSUARIO_CADASTRO)
{
    db::Transaction tx(db);
    const int empresa = PCOD_EMP;
    const int pedido = PCOD_PED;
    if (!db.exec(u"SELECT 1"_s + sqlRascunhoAberto, {empresa, pedido, ApelidoRascunhoAfv()})
             .next())
        throw Error(u"Pedido %1 não é um Rascunho AFV em aberto."_s.arg(pedido));
    db.exec(u"UPDATE PV_PEDIDO SET USUARIO_ALTERACAO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
            {PUSUARIO_CADASTRO.left(30), empresa, pedido});
    tx.commit();
}

void ExecutaRascunhoAfv(db::Database &db, int company, int order, int user,
                        const QString &userName, const ProcessaRascunhoAfv &processa)
{
    // Nested: a savepoint, so that a failure here leaves the caller's transaction open.
    std::optional<db::Transaction> tx;
    std::optional<db::Savepoint> sp;
    if (db.inTransaction())
        sp.emplace(db);
    else
        tx.emplace(db);
    // The order's row is held until the end, unless another desk or billing holds it.
    if (!SeguraPedidoNaTransacao(db, company, order))
        throw Error(u"Pedido de Venda já está sendo utilizado por outro usuário."_s);
    processa(db, company, order, user, userName.trimmed().left(30));
    const int linhas =
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_EMP = ? AND COD_PED = ? AND"
                " SITUACAO = 'A'"_s,
                {company, order})
            .numRowsAffected();
    if (linhas != 1)
        throw Error(u"Pedido %1 não é um Rascunho AFV em aberto."_s.arg(order));
    if (sp)
        sp->release();
    else
        tx->commit();
}

} // namespace tarvo::sales
