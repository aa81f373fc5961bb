#include "purchasing/requisicao_compra.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "purchasing/numeracao_compras.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QVariant textoOuNulo(const QString &texto)
{
    return texto.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(texto);
}

const char *const kColunasItem =
    "ITEM, COD_PROD, UNID, QTD, DIAS_P_ENTREGA, SUJ_CONTROL_QUALIDADE, PRIORIDADE, FINALIDADE, "
    "ID_CENTRO_CUSTO, COTACAO, CANCELADO, MOTIVO_CANCELAMENTO, DATA_CANCELAMENTO, "
    "USUARIO_CANCELAMENTO, COD_USER_CANC, OBS";

void insereItem(db::Database &db, const Requisicao &r, const ItemRequisicao &i)
{
    db.exec(S("INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, %1, STATUS_COTACAO) VALUES (?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                .arg(QLatin1String(kColunasItem)),
            {r.empresa, r.codReq, i.item, i.codProd, i.unid, i.qtd, i.diasEntrega, i.qualidade,
             i.prioridade, i.finalidade, i.centroCusto, i.cotacao, i.cancelado,
             textoOuNulo(i.motivoCancelamento), i.dataCancelamento,
             textoOuNulo(i.usuarioCancelamento), i.codUserCanc, i.obs.toUpper()});
}

// The cost centres the lines charge, locked so that the centre cannot be deleted meanwhile;
// the first line whose centre the company does not have.
int itemSemCentroCusto(db::Database &db, int empresa, const QList<ItemRequisicao> &itens)
{
    for (const ItemRequisicao &i : itens) {
        QSqlQuery q = db::lockRows(db,
                                   S("SELECT ID_CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE "
                                     "COD_EMP = ? AND ID_CENTRO_CUSTO = ?"),
                                   {empresa, i.centroCusto});
        if (!q.next())
            return i.item;
    }
    return 0;
}

} // namespace

UnidadesProduto LeUnidadesProduto(db::Database &db, int empresa, int codProd)
{
    UnidadesProduto p;
    QSqlQuery q = db.exec(S("SELECT UNID, FATORUN, FATOR, PE_UNID, PE_QTD FROM CE_PRODUTOS "
                            "WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {empresa, codProd});
    if (q.next()) {
        p.unid = q.value(0).toString();
        p.fatorUn = q.value(1).toString();
        p.fator = q.value(2).toDouble();
        p.peUnid = q.value(3).toString();
        p.peQtd = q.value(4).toDouble();
    }
    return p;
}

void ConverteUnidadeItem(const UnidadesProduto &produto, QString &unid, double &qtd)
{
    if (unid == produto.unid)
        return;
    if (unid.trimmed() == produto.fatorUn.trimmed() && produto.fator > 0) {
        unid = produto.unid;
        qtd = ArredondaValor(qtd * produto.fator, 3);
    }
    if (unid.trimmed() == produto.peUnid.trimmed() && produto.peQtd > 0) {
        unid = produto.unid;
        qtd = ArredondaValor(qtd * produto.peQtd, 3);
    }
}

RecusaRequisicao ValidaItemRequisicao(const ItemRequisicao &item)
{
    if (item.codProd <= 0)
        return {S("Informe o produto!"), CampoItem::Produto};
    if (item.unid.trimmed().isEmpty())
        return {S("Informe a unidade do produto!"), CampoItem::Unidade};
    if (item.qtd.isNull())
        return {S("Quantidade deve ser informada!"), CampoItem::Quantidade};
    if (item.qtd.toDouble() <= 0)
        return {S("Quantidade deve ser maior que 0!"), CampoItem::Quantidade};
    if (item.centroCusto <= 0)
        return {S("Informe o centro de custo!"), CampoItem::CentroCusto};
    if (item.diasEntrega.isNull())
        return {S("Informe Dias p/ Entrega!"), CampoItem::Dias};
    if (item.cancelado == QLatin1String("S") && item.motivoCancelamento.trimmed().isEmpty())
        return {S("Informe o motivo do cancelamento!"), CampoItem::Motivo};
    return {};
}

void CarimbaCancelamentoItem(ItemRequisicao &item, int codUser, const QString &usuario,
                             const QDateTime &agora)
{
    if (item.cancelado == QLatin1String("S")) {
        item.codUserCanc = codUser;
        item.usuarioCancelamento = usuario;
        item.dataCancelamento = agora;
    } else {
        item.codUserCanc = QVariant(QMetaType(QMetaType::Int));
        item.usuarioCancelamento.clear();
        item.dataCancelamento = QVariant(QMetaType(QMetaType::QDateTime));
    }
}

QString VerificaStatusRequisicao(db::Database &db, int empresa, int codReq)
{
    const int status =
        db.scalar(S("SELECT STATUS FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_REQ = ?"),
                  {empresa, codReq})
            .toInt();
    if (status == AguardandoAprovacao)
        return QString();
    const QString atual =
        QStringList{QString(),     S("Em Aprovação"),    S("Em Não Aprovação"), S("Não Aprovada"),
                    S("Aprovada"), S("Em Cancelamento"), S("Cancelada")}
            .value(status);
    return S("Requisição possui status que não permite alteração!\nStatus Atual: ") + atual;
}

RecusaRequisicao GravaRequisicao(db::Database &db, Requisicao &r, QList<ItemRequisicao> &itens)
{
    if (r.filial <= 0)
        return {S("Informe a filial!")};
    if (itens.isEmpty())
        return {S("Não é possível salvar requisição sem itens!"), CampoItem::Produto};
    for (const ItemRequisicao &i : itens)
        if (RecusaRequisicao recusa = ValidaItemRequisicao(i))
            return recusa;
    const int numeroAntes = r.codReq;
    try {
        db::Transaction tx(db);
        if (r.codReq == 0) {
            r.codReq = ProximoCodigoRequisicao(db);
            const QDateTime agora = db.serverDateTime();
            db.exec(S("INSERT INTO CC_REQUISICAO (COD_EMP, COD_REQ, COD_DIV, AUTO_MANUAL, DATA, "
                      "DATA_CADASTRO, STATUS, COD_USER_CADASTRO, USUARIO_CADASTRO, OBS) VALUES "
                      "(?, ?, ?, 'M', ?, ?, 0, ?, ?, ?)"),
                    {r.empresa, r.codReq, r.filial, QDateTime(agora.date(), QTime(0, 0)), agora,
                     r.codUser, r.usuario, r.obs.toUpper()});
        } else {
            // An authoriser may have moved it since it was loaded.
            QSqlQuery q = db::lockRows(
                db, S("SELECT STATUS FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_REQ = ?"),
                {r.empresa, r.codReq});
            if (!q.next() || q.value(0).toInt() != AguardandoAprovacao)
                return {VerificaStatusRequisicao(db, r.empresa, r.codReq)};
            db.exec(S("UPDATE CC_REQUISICAO SET OBS = ? WHERE COD_EMP = ? AND COD_REQ = ?"),
                    {r.obs.toUpper(), r.empresa, r.codReq});
            // At 0 no line is in a batch or an order yet: the typed lines replace the stored.
            db.exec(S("DELETE FROM CC_REQ_ITEM WHERE COD_EMP = ? AND COD_REQ = ?"),
                    {r.empresa, r.codReq});
        }
        if (const int item = itemSemCentroCusto(db, r.empresa, itens))
            throw RecusaRequisicao{S("Centro de custo do item %1 não cadastrado!").arg(item),
                                   CampoItem::CentroCusto};
        for (const ItemRequisicao &i : itens)
            insereItem(db, r, i);
        tx.commit();
    } catch (const RecusaRequisicao &recusa) {
        r.codReq = numeroAntes;
        return recusa;
    } catch (...) {
        r.codReq = numeroAntes;
        throw;
    }
    return {};
}

QString ExcluiRequisicao(db::Database &db, int empresa, int codReq)
{
    db::Transaction tx(db);
    QSqlQuery q =
        db::lockRows(db, S("SELECT STATUS FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_REQ = ?"),
                     {empresa, codReq});
    if (!q.next() || q.value(0).toInt() != AguardandoAprovacao)
        return S("Só é permitida exclusão para requisição com status \"Aguardando Aprovação\"");
    db.exec(S("DELETE FROM CC_REQ_ITEM WHERE COD_EMP = ? AND COD_REQ = ?"), {empresa, codReq});
    db.exec(S("DELETE FROM CC_REQUISICAO WHERE COD_EMP = ? AND COD_REQ = ?"), {empresa, codReq});
    tx.commit();
    return QString();
}

QList<ItemRequisicao> LeItensRequisicao(db::Database &db, int empresa, int codReq)
{
    QList<ItemRequisicao> itens;
    QSqlQuery q = db.exec(S("SELECT %1 FROM CC_REQ_ITEM WHERE COD_EMP = ? AND COD_REQ = ? "
                            "ORDER BY ITEM")
                              .arg(QLatin1String(kColunasItem)),
                          {empresa, codReq});
    while (q.next()) {
        ItemRequisicao i;
        i.item = q.value(0).toInt();
        i.codProd = q.value(1).toInt();
        i.unid = q.value(2).toString();
        i.qtd = q.value(3);
        i.diasEntrega = q.value(4);
        i.qualidade = q.value(5).toString();
        i.prioridade = q.value(6).toString();
        i.finalidade = q.value(7).toString();
        i.centroCusto = q.value(8).toInt();
        i.cotacao = q.value(9).toString();
        i.cancelado = q.value(10).toString();
        i.motivoCancelamento = q.value(11).toString();
        i.dataCancelamento = q.value(12);
        i.usuarioCancelamento = q.value(13).toString();
        i.codUserCanc = q.value(14);
        i.obs = q.value(15).toString();
        itens << i;
    }
    return itens;
}

} // namespace tarvo::purchasing
