#include "receipt/entrada/estorno_nproc.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString originalMessage(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *err = dynamic_cast<const Error *>(&e))
        return err->message();
    return QString::fromLocal8Bit(e.what());
}

struct StepFailure {
    QString message;
};

template <typename Body> auto step(const char *message, Body &&body)
{
    try {
        return body();
    } catch (const StepFailure &) {
        throw;
    } catch (const std::exception &e) {
        throw StepFailure{S(message) + originalMessage(e)};
    }
}

struct Link {
    int order = 0;
    int line = 0;
    int balanceOrder = 0;
};

// Whether a receipt other than the removed one still links the order.
bool linkedElsewhere(db::Database &db, int company, int order)
{
    const QVariantList key{company, order};
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO_NPROC WHERE"
                                    " COD_EMP = ? AND COD_PED_CC = ?"),
                     key)
                   .toInt() > 0 ||
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO WHERE COD_EMP = ?"
                                    " AND COD_PED_CC = ?"),
                     key)
                   .toInt() > 0;
}

// The balance orders of `order` this receipt's save created.
QList<int> balanceOrders(db::Database &db, int company, int order, const QList<Link> &links)
{
    QList<int> found;
    for (const Link &l : links)
        if (l.order == order && l.balanceOrder > 0 && !found.contains(l.balanceOrder))
            found << l.balanceOrder;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = ? AND"
                                         " COD_PED_ORIGEM = ? AND SITUACAO = 'N' ORDER BY"
                                         " COD_PED"),
                          {company, order});
    while (q.next())
        if (!found.contains(q.value(0).toInt()))
            found << q.value(0).toInt();
    q.finish();
    QList<int> free;
    for (const int balance : found)
        if (!linkedElsewhere(db, company, balance))
            free << balance;
    return free;
}

void restoreOrder(db::Database &db, int company, int order, const QList<Link> &links,
                  const QString &situation)
{
    step("Erro ao atualizar pedidos de compra relacionados ao lançamento! Msg.Original: ", [&] {
        db::lockRows(db,
                     QStringLiteral("SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED"
                                    " = ?"),
                     {company, order})
            .finish();
    });
    const QList<int> balances = step(
        "Erro ao pesquisar pedidos de compra parciais relacionados ao lançamento! Msg.Original: ",
        [&] { return balanceOrders(db, company, order, links); });
    step("Erro ao atualizar itens dos pedidos de compra relacionados ao lançamento! "
         "Msg.Original: ",
         [&] {
             for (const Link &l : links)
                 if (l.order == order)
                     db.exec(QStringLiteral("UPDATE CC_PED_ITEM SET SITUACAO = 'ABE',"
                                            " COD_PED_CC_NOVO = NULL, IT_COD_PED_CC_NOVO = NULL"
                                            " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"),
                             {company, order, l.line});
             // Lines the document did not bring, whose balance went to a deleted order.
             for (const int balance : balances)
                 db.exec(QStringLiteral("UPDATE CC_PED_ITEM SET SITUACAO = 'ABE',"
                                        " COD_PED_CC_NOVO = NULL, IT_COD_PED_CC_NOVO = NULL"
                                        " WHERE COD_EMP = ? AND COD_PED = ? AND COD_PED_CC_NOVO"
                                        " = ?"),
                         {company, order, balance});
         });
    step("Erro ao atualizar pedidos de compra relacionados ao lançamento! Msg.Original: ", [&] {
        if (!linkedElsewhere(db, company, order))
            db.exec(QStringLiteral("UPDATE CC_PEDIDO SET SITUACAO = ? WHERE COD_EMP = ? AND"
                                   " COD_PED = ?"),
                    {situation, company, order});
    });
    for (const int balance : balances) {
        step("Erro ao excluir pedidos de compra parciais relacionados ao lançamento! "
             "Msg.Original: ",
             [&] {
                 db.exec(QStringLiteral("DELETE FROM CC_PED_ITEM WHERE COD_EMP = ? AND COD_PED ="
                                        " ?"),
                         {company, balance});
                 db.exec(QStringLiteral("DELETE FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
                         {company, balance});
             });
        step("Erro ao excluir financeiro dos pedidos de compra parciais relacionados ao "
             "lançamento! Msg.Original: ",
             [&] {
                 db.exec(QStringLiteral("DELETE FROM CC_PARCELAS WHERE COD_EMP = ? AND"
                                        " COD_TITULO = ?"),
                         {company, balance});
             });
    }
}

void removeEntry(db::Database &db, int company, int lanc, const QString &situation)
{
    const QVariantList key{company, lanc};
    step("Erro ao remover o lançamento! Msg.Original: ", [&] {
        QSqlQuery q = db::lockRows(db,
                                   QStringLiteral("SELECT DOC, FLAG FROM CE_MOVIM_NPROC"
                                                  " WHERE COD_EMP = ? AND LANC = ?"),
                                   key);
        if (!q.next())
            throw Error(QStringLiteral("Lançamento %1 não encontrado.").arg(lanc));
        const QString flag = q.value(1).toString().trimmed();
        // A processed entry is in stock: removing its record would leave the stock behind.
        if (flag != QLatin1String("0") && flag != QLatin1String("2"))
            throw Error(QStringLiteral("Documento %1 já processado!").arg(q.value(0).toString()));
        q.finish();
    });
    QList<Link> links;
    step("Erro ao pesquisar pedidos de compra relacionados ao lançamento! Msg.Original: ", [&] {
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PED_CC, IT_COD_PED_CC, COD_PED_CC_NOVO"
                                             " FROM CC_PEDCOMP_RECEBTO_NPROC WHERE COD_EMP = ? AND"
                                             " COD_LANC_CE = ? ORDER BY COD_PED_CC,"
                                             " IT_COD_PED_CC"),
                              key);
        while (q.next())
            links.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    });
    step("Erro ao remover o lançamento! Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM CE_LOTEVALIDADE_NPROC WHERE COD_EMP = ? AND LANC = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ? AND LANC = ?"),
                key);
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?"), key);
    });
    // The title is the entry's by its number alone: a supplier changed since the save still
    // leaves none behind.
    step("Erro ao remover o título! Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND TITULO = ?"),
                key);
    });
    step("Erro ao remover as parcelas! Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM NF_PARCELAS_NPROC WHERE COD_EMPR = ? AND COD_TITULO ="
                               " ?"),
                key);
    });
    step("Erro ao remover vínculo com Pedido de Compra! Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM CC_PEDCOMP_RECEBTO_NPROC WHERE COD_EMP = ? AND"
                               " COD_LANC_CE = ?"),
                key);
    });
    QList<int> orders;
    for (const Link &l : links)
        if (!orders.contains(l.order))
            orders << l.order;
    for (const int order : orders)
        restoreOrder(db, company, order, links, situation);
}

} // namespace

QString SituacaoPedidoEstornado(db::Database &db, int company)
{
    return db.scalar(QStringLiteral("SELECT EXIBE_ESTOQUE_CD FROM CC_PARAMETROS WHERE COD_EMP = ?"),
                     {company})
                       .toString()
                       .trimmed() == QLatin1String("S")
               ? QStringLiteral("A")
               : QStringLiteral("P");
}

ResultadoEstorno RemoveLancamentoNProc(db::Database &db, int company, int lanc,
                                       const QString &situacaoPedido, OrigemProcessamento origem)
{
    ResultadoEstorno r;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        app::exigeDireito(db, company, user.userCode, QStringLiteral("Estoques"), 2,
                          ItemMenuProcessamento(origem), app::Direito::Excluir);
    } catch (const Error &e) {
        r.erro = e.message();
        return r;
    }
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        r.erro = S("Não foi possível iniciar a transação para remoção do lançamento! "
                   "Msg.Original: ") +
                 originalMessage(e);
        return r;
    }
    std::optional<db::Savepoint> joined;
    if (!tx->ownsTransaction())
        joined.emplace(db);
    try {
        removeEntry(db, company, lanc, situacaoPedido);
    } catch (const StepFailure &f) {
        r.erro = f.message;
        if (joined)
            joined->rollback();
        tx->rollback();
        return r;
    }
    try {
        if (joined)
            joined->release();
        tx->commit();
    } catch (const std::exception &e) {
        r.erro = S("Erro ao efetivar dados no banco de dados! Msg.Original: ") + originalMessage(e);
        return r;
    }
    r.removido = true;
    return r;
}

FimEstorno EstornaNaoProcessadas(db::Database &db, const QList<LancamentoNaoProcessado> &lista,
                                 const ConfirmaEstorno &confirma, QList<AvisoEstorno> &avisos)
{
    if (lista.isEmpty()) {
        avisos << AvisoEstorno{S("Não há lançamentos não processados a serem estornados!"),
                               QStringLiteral("I")};
        return FimEstorno::ListaVazia;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    bool algumMarcado = false;
    for (const LancamentoNaoProcessado &l : lista) {
        if (!l.selecionado)
            continue;
        algumMarcado = true;
        if (!confirma(user.name + S(", deseja realmente remover o documento nº ") +
                      QString::number(l.DOC) +
                      S("? Se removido, o mesmo deverá ser lançado novamente via EDI ou "
                        "manualmente.")))
            continue;
        QString recusa;
        if (!LiberadoWMS(db, l, recusa)) {
            avisos << AvisoEstorno{recusa, QStringLiteral("I")};
            continue;
        }
        const ResultadoEstorno r =
            RemoveLancamentoNProc(db, l.COD_EMP, l.LANC, SituacaoPedidoEstornado(db, l.COD_EMP));
        if (!r.removido) {
            avisos << AvisoEstorno{r.erro, QStringLiteral("E")};
            return FimEstorno::Falha;
        }
    }
    if (!algumMarcado) {
        avisos << AvisoEstorno{S("Selecione o(s) documento(s) que deseja remover!"),
                               QStringLiteral("I")};
        return FimEstorno::NenhumMarcado;
    }
    avisos << AvisoEstorno{S("Documento(s) removido(s) com sucesso!"), QStringLiteral("I")};
    return FimEstorno::Concluido;
}

} // namespace tarvo::receipt
