/*
 * Turns requisition lines picked by a user, plus loose items, into one purchase order.
 * MarcaItemPedido reserves or frees a line, SqlItensRequisicao builds the query that lists free or
 * reserved ones, LiberaItensMarcados drops the user's remaining reservations, and
 * ProcessaPedidoCompra writes the order in one transaction. The shared state is in CC_REQ_ITEM:
 * PD_COMPRA_FLAG and PD_COMPRA_USER hold the reservation and PD_COMPRA_COD the order that took the
 * line. ProcessaPedidoCompra does not call the validation functions, so its caller has to run them
 * first.
 */
#include "purchasing/processa_pedido_compra.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "purchasing/credencial_senha.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// The step is "04" while the order header is inserted and "05" from the first line to the total,
// so the message shows how far the work got.
QString comPasso(const char *passo, const QString &texto)
{
    return u"Erro ao processar escolha do fornecedor! tente novamente. ("_s +
           QString::fromLatin1(passo) + u")\rMsg. Orig.: "_s + texto;
}

struct LinhaLida {
    QString unid;
    double qtd = 0;
    QString descricao;
    double vrCompra = 0; // 0 when the product is missing
};

// The line, locked, when it is still this user's pick and in no order, with its product's
// description and last purchase price.
std::optional<LinhaLida> linhaDoUsuario(db::Database &db, int empresa, const LinhaRequisicao &l,
                                        int codUser)
{
    // The lock lasts until the transaction ends, so nobody can release or take the line between
    // this check and the update that stores the order number. Call it inside a transaction.
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT PD_COMPRA_FLAG, PD_COMPRA_USER, PD_COMPRA_COD, UNID, QTD FROM CC_REQ_ITEM "
        "WHERE COD_EMP = ? AND COD_REQ = ? AND ITEM = ? AND COD_PROD = ?"_s,
        {empresa, l.codReq, l.item, l.codProd});
    if (!q.next() || q.value(0).toString() != u"S"_s || q.value(1).toInt() != codUser ||
        q.value(2).toInt() != 0)
        return std::nullopt;
    LinhaLida r{q.value(3).toString(), q.value(4).toDouble(), {}, 0};
    QSqlQuery p = db.exec(u"SELECT DESCRICAO, VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                          "COD_PROD = ?"_s,
                          {empresa, l.codProd});
    if (p.next()) {
        r.descricao = p.value(0).toString();
        r.vrCompra = p.value(1).toDouble();
    }
    return r;
}

} // namespace

// Test and change are one UPDATE, and the affected row count is the answer. If two users mark the
// same line, the second finds the flag already 'S' and gets false, as does a repeated mark by the
// same user.
bool MarcaItemPedido(db::Database &db, int empresa, const LinhaRequisicao &l, bool marca,
                     int codUser)
{
    const QString condicao =
        marca ? u" AND COALESCE(PD_COMPRA_FLAG, 'N') <> 'S' AND CANCELADO = 'N' AND "
                "COALESCE(STATUS_COTACAO, 0) = 0"_s
              : u" AND PD_COMPRA_FLAG = 'S' AND PD_COMPRA_USER = ?"_s;
    // The placeholders are positional: two SET values, four keys, then the user that only the
    // freeing condition asks for, at the very end of the text.
    QVariantList valores{marca ? u"S"_s : u"N"_s, marca ? QVariant(codUser) : QVariant(),
                         empresa, l.codReq, l.item, l.codProd};
    if (!marca)
        valores << codUser;
    QSqlQuery q = db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_FLAG = ?, PD_COMPRA_USER = ? WHERE "
                          "COD_EMP = ? AND COD_REQ = ? AND ITEM = ? AND COD_PROD = ? AND "
                          "COALESCE(PD_COMPRA_COD, 0) = 0"_s +
                              condicao,
                          valores);
    return q.numRowsAffected() == 1;
}

// Each condition appends its text and its values together, because the placeholders are
// positional. Values are added to the list as received, so it should arrive empty.
QString SqlItensRequisicao(const FiltroItensRequisicao &f, QVariantList &valores)
{
    // The product's company is no constant of its (+ 0): bound to the line's, PostgreSQL on a
    // database never analysed reads the company's products again for each line; so each line
    // looks its product up by code.
    QString sql =
        u"SELECT I.COD_REQ, I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD, I.DIAS_P_ENTREGA, "
        "I.OBS FROM CC_REQ_ITEM I JOIN CC_REQUISICAO R ON R.COD_EMP = I.COD_EMP AND "
        "R.COD_REQ = I.COD_REQ LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP + 0 AND "
        "P.COD_PROD = I.COD_PROD WHERE I.COD_EMP = ? AND R.COD_DIV = ? AND I.COTACAO = 'N' "
        "AND R.STATUS = 4 AND I.CANCELADO = 'N' AND COALESCE(I.STATUS_COTACAO, 0) = 0 AND "
        "COALESCE(I.PD_COMPRA_COD, 0) = 0"_s;
    valores << f.empresa << f.filial;
    // A line reserved by another user appears in neither list: the first wants this user's code,
    // the second an unset flag.
    if (f.marcados) {
        sql += u" AND I.PD_COMPRA_FLAG = 'S' AND I.PD_COMPRA_USER = ?"_s;
        valores << f.codUser;
    } else {
        sql += u" AND COALESCE(I.PD_COMPRA_FLAG, 'N') = 'N'"_s;
    }
    if (f.centroCusto > 0) {
        sql += u" AND I.ID_CENTRO_CUSTO = ?"_s;
        valores << f.centroCusto;
    }
    // PRIORIDADE and FINALIDADE hold the combo's position as one character.
    if (f.prioridade > 0) {
        sql += u" AND I.PRIORIDADE = ?"_s;
        valores << QString::number(f.prioridade);
    }
    if (f.finalidade > 0) {
        sql += u" AND I.FINALIDADE = ?"_s;
        valores << QString::number(f.finalidade);
    }
    // Both dates are needed; one alone does not filter. The upper bound is the midnight after the
    // last day: 1 to 31 March becomes from 1 March 00:00 to before 1 April 00:00, which keeps a
    // requisition of 31 March at 18:30.
    if (f.dataInicial.isValid() && f.dataFinal.isValid()) {
        sql += u" AND R.DATA >= ? AND R.DATA < ?"_s;
        valores << QDateTime(f.dataInicial, QTime(0, 0))
                << QDateTime(f.dataFinal.addDays(1), QTime(0, 0));
    }
    return sql + u" ORDER BY I.COD_REQ, I.ITEM"_s;
}

// Covers the user's marks in the whole company, not one requisition. Lines already on an order, or
// with a nonzero STATUS_COTACAO or COD_LOTE_COTA, keep their mark.
void LiberaItensMarcados(db::Database &db, int empresa, int codUser)
{
    db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_FLAG = 'N', PD_COMPRA_USER = NULL WHERE "
            "COD_EMP = ? AND CANCELADO = 'N' AND COALESCE(STATUS_COTACAO, 0) = 0 AND "
            "COALESCE(COD_LOTE_COTA, 0) = 0 AND PD_COMPRA_FLAG = 'S' AND "
            "COALESCE(PD_COMPRA_COD, 0) = 0 AND PD_COMPRA_USER = ?"_s,
            {empresa, codUser});
}

QString msgProcessamentoSemItens()
{
    return u"Não é permitido processamento de pedido de compra\rsem itens. Operação "
           "cancelada!"_s;
}

// Stops at the first failure and names its field. The password comes last, so it is compared only
// once the rest is complete.
FalhaProcessamento ValidaProcessamento(const ProcessamentoPedido &d, bool autorizador,
                                       const QString &senha, const QString &credencial)
{
    using C = CampoProcessamento;
    const PedidoGerado &p = d.pedido;
    if (p.filial <= 0)
        return {u"Informe a filial do pedido!"_s, C::Filial};
    if (p.fornecedor <= 0)
        return {u"Informe o fornecedor do pedido!"_s, C::Fornecedor};
    // Loose items alone do not make an order: at least one requisition line is required.
    if (d.linhas.isEmpty())
        return {msgProcessamentoSemItens(), C::Itens};
    if (!p.previsaoEntrega.isValid())
        return {u"Informe a data de previsão de entrega!"_s, C::Entrega};
    if (p.cpg <= 0)
        return {u"Informe a condição de pagamento!"_s, C::CondPagto};
    if (autorizador && p.comprador <= 0)
        return {u"Informe o comprador!"_s, C::Comprador};
    if (!ConfereSenha(senha, credencial))
        return {u"Senha incorreta!"_s, C::Senha, u"E"_s};
    return {};
}

// Continues from the last number rather than the count: after removing 2 from 1, 2, 3 the next is
// 4, where the count would repeat 3. The list must be ascending.
int ProximoItemAvulso(const QList<int> &itens)
{
    return itens.isEmpty() ? 1 : itens.last() + 1;
}

// Checks that the texts are filled in, not that they are numbers.
FalhaItemAvulso ValidaItemAvulso(int codProd, const QString &unid, const QString &textoQtd,
                                 const QString &textoVrUnit)
{
    using C = CampoAvulso;
    if (codProd <= 0)
        return {u"Informe o código do produto"_s, C::Produto};
    if (unid.trimmed().isEmpty())
        return {u"Informe a unidade do produto"_s, C::Unidade};
    if (textoQtd.trimmed().isEmpty())
        return {u"Informe a quantidade do produto"_s, C::Quantidade};
    if (textoVrUnit.trimmed().isEmpty())
        return {u"Informe o valor unitário do produto"_s, C::VrUnitario};
    return {};
}

// Compares product codes alone, over both sources; a different unit or quantity still counts as a
// repeat.
bool ItemRepetido(int codProd, const QList<LinhaRequisicao> &picados,
                  const QList<ItemAvulso> &avulsos)
{
    return std::any_of(picados.begin(), picados.end(),
                       [&](const LinhaRequisicao &l) { return l.codProd == codProd; }) ||
           std::any_of(avulsos.begin(), avulsos.end(),
                       [&](const ItemAvulso &a) { return a.codProd == codProd; });
}

ResultadoEscolha ProcessaPedidoCompra(db::Database &db, const ProcessamentoPedido &d)
{
    ResultadoEscolha r;
    if (d.linhas.isEmpty()) {
        r.erro = msgProcessamentoSemItens();
        return r;
    }
    const int empresa = d.pedido.empresa;
    // Declared outside the try so that it is still open for the commit below, while a failure to
    // start gets its own message.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        r.erro = u"Erro ao iniciar transação do lote. Tente novamente!\r\rMsg. Orig.: "_s +
                 errorMessage(e);
        return r;
    }
    const char *passo = "04";
    try {
        PedidoGerado cabecalho = d.pedido;
        // Zero for now; the total is written from the stored items once they are inserted.
        cabecalho.valor = 0;
        const int pedido = InserePedidoGerado(db, cabecalho);
        passo = "05";
        int item = 0;
        for (const LinhaRequisicao &l : d.linhas) {
            const auto produto = linhaDoUsuario(db, empresa, l, d.codUser);
            if (!produto) {
                r.erro = u"O item %1 da requisição %2 não está mais separado para este pedido "
                         "(outro usuário o liberou ou já o incluiu em pedido). Operação "
                         "cancelada!"_s.arg(l.item)
                             .arg(l.codReq);
                // Leaves without committing, so one lost reservation gives up the whole order, not
                // just its line.
                return r;
            }
            // Items are numbered from 1 and the loose ones continue the count: two lines and one
            // loose item become 1, 2 and 3. The line total is rounded to cents: 3 at 2.333 gives
            // 7.00.
            InsereItemPedidoGerado(db, empresa, pedido,
                                   {++item, QString::number(l.codProd), produto->descricao,
                                    produto->unid, produto->qtd, produto->vrCompra,
                                    ArredondaValor(produto->vrCompra * produto->qtd, 2)});
            // With PD_COMPRA_COD filled, the line drops out of the selection list and can no
            // longer be marked or freed.
            db.exec(u"UPDATE CC_REQ_ITEM SET PD_COMPRA_COD = ?, STATUS_COTACAO = 5 WHERE "
                    "COD_EMP = ? AND COD_REQ = ? AND ITEM = ? AND COD_PROD = ?"_s,
                    {pedido, empresa, l.codReq, l.item, l.codProd});
        }
        for (const ItemAvulso &a : d.avulsos)
            InsereItemPedidoGerado(db, empresa, pedido,
                                   {++item, QString::number(a.codProd), a.descricao, a.unid, a.qtd,
                                    a.vrUnit, a.vrTotal});
        // The items' sum by the order's key bound: correlated with the row updated, PostgreSQL
        // on a database never analysed reads the company's items for it.
        db.exec(u"UPDATE CC_PEDIDO SET VALOR = (SELECT COALESCE(SUM(I.VR_TOTAL), 0) FROM "
                "CC_PED_ITEM I WHERE I.COD_EMP = ? AND I.COD_PED = ?) WHERE COD_EMP = ? AND "
                "COD_PED = ?"_s,
                {empresa, pedido, empresa, pedido});
        r.pedido = pedido;
    } catch (const std::exception &e) {
        r.pedido = 0;
        r.erro = comPasso(passo, errorMessage(e));
        return r;
    }
    try {
        tx->commit();
    } catch (const std::exception &e) {
        // The number was set before the commit, so it is cleared here; otherwise the caller would
        // receive an order that was not saved.
        r.pedido = 0;
        r.erro = u"Erro ao realizar COMMIT dos processos. Tente novamente!\r\rMsg. Orig.: "_s +
                 errorMessage(e);
    }
    return r;
}

} // namespace tarvo::purchasing
