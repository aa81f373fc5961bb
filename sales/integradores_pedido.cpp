#include "sales/integradores_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "invoicing/sale_fiscal_treatment.h"
#include "invoicing/tributos_pedido.h"
#include "sales/escritores_pedido.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/numeracao_pedido.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

template <class Result> Result recusa(const QString &motivo)
{
    return {.RETORNO_OUTPUT = motivo, .COD_VENDA_OUTPUT = 0, .COD_RETORNO_OUTPUT = 0};
}

struct ItemPreparado {
    int item = 0, product = 0;
    QString unit, fatorUnd, peUnd;
    double qtd = 0, vrUnit = 0, fatorQtd = 0, peQtd = 0;
    QVariant lista;
};

QList<ItemPreparado> itensPreparados(db::Database &db, int company, int order)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ITEM, COD_PROD, UNID, QTD, VR_UNIT, COD_LSTPRC, FATOR_QTD,"
                               " FATOR_UND, PE_QTD, PE_UND FROM INTEGRADORES_PEDIDO_ITEM"
                               " WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"),
                {company, order});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    QList<ItemPreparado> itens;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        ItemPreparado i;
        i.item = rows.value(r, QStringLiteral("ITEM")).toInt();
        i.product = rows.value(r, QStringLiteral("COD_PROD")).toInt();
        i.unit = rows.value(r, QStringLiteral("UNID")).toString();
        i.qtd = rows.value(r, QStringLiteral("QTD")).toDouble();
        i.vrUnit = rows.value(r, QStringLiteral("VR_UNIT")).toDouble();
        i.lista = rows.value(r, QStringLiteral("COD_LSTPRC"));
        i.fatorQtd = rows.value(r, QStringLiteral("FATOR_QTD")).toDouble();
        i.fatorUnd = rows.value(r, QStringLiteral("FATOR_UND")).toString();
        i.peQtd = rows.value(r, QStringLiteral("PE_QTD")).toDouble();
        i.peUnd = rows.value(r, QStringLiteral("PE_UND")).toString();
        itens.append(i);
    }
    return itens;
}

void gravaTributos(db::Database &db, const PRC_INTEGRADORES_GET_PEDIDO_Args &args, int order,
                   const QList<ItemPreparado> &itens)
{
    const int company = args.PCOD_EMP;
    if (!ParametrosFinalizacaoItens::le(db, company).tributos)
        return;
    const int customer = args.PCOD_CLI;
    const int branch = args.PCOD_DIV;
    const int movementType = args.PTIPO_MOVTO;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT UF, EPP_ME FROM TCLIENTES WHERE ") + db::customerByKey(db),
                {company, customer});
    QString uf, eppMe;
    if (q.next()) {
        uf = q.value(0).toString().trimmed();
        eppMe = q.value(1).toString().trimmed();
    }
    QString mensagem;
    const int tratamento = invoicing::RetornaTratamentoFiscalVenda(db, company, customer, branch,
                                                                   movementType, uf, mensagem);
    QList<int> produtos;
    for (const ItemPreparado &i : itens)
        produtos.append(i.product);
    invoicing::ContextoTributosPedido contexto = invoicing::ContextoTributosPedido::le(
        db, company, branch, customer, uf, tratamento, produtos);
    contexto.leItensGravados(db, order);
    for (const ItemPreparado &i : itens) {
        if (!invoicing::GravaInfoFiscalItemPedido(db, contexto, tratamento, i.product, uf, i.item,
                                                  order, eppMe, movementType, mensagem))
            throw Error(mensagem);
    }
}

} // namespace

SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO_Result
SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO(db::Database &db, int PEMPCOD, int)
{
    return {.PPEDNUM = ProximoNumeroPedidoVenda(db, PEMPCOD)};
}

PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result
PRC_INTEGRADORES_GET_PEDIDO_ITEM(db::Database &db, const PRC_INTEGRADORES_GET_PEDIDO_ITEM_Args &args)
{
    using Result = PRC_INTEGRADORES_GET_PEDIDO_ITEM_Result;
    const int company = args.PCOD_EMP;
    const int order = args.PCOD_PED;
    const int product = args.PCOD_PROD;
    const QString unit = args.PUNID.trimmed();
    const double qtd = ArredondaValor(args.PQTD, 3);
    if (order <= 0)
        return recusa<Result>(QStringLiteral("Número do pedido não informado."));
    if (product <= 0 ||
        db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                 "COD_PROD = ?"),
                  {company, product})
            .isNull())
        return recusa<Result>(QStringLiteral("Produto não cadastrado no sistema."));
    if (unit.isEmpty())
        return recusa<Result>(QStringLiteral("Unidade do produto não informada."));
    if (qtd <= 0)
        return recusa<Result>(QStringLiteral("Quantidade do produto deve ser maior que zero."));
    db::Transaction tx(db);
    const QVariantList key{company, order, args.PITEM};
    db.exec(QStringLiteral("DELETE FROM INTEGRADORES_PEDIDO_ITEM WHERE COD_EMP = ? AND "
                           "COD_PED = ? AND ITEM = ?"),
            key);
    db.exec(QStringLiteral("INSERT INTO INTEGRADORES_PEDIDO_ITEM (COD_EMP, COD_PED, ITEM, COD_DIV,"
                           " COD_ORIGEM, COD_PROD, UNID, QTD, VR_UNIT, COD_LSTPRC, FATOR_QTD,"
                           " FATOR_UND, PE_QTD, PE_UND, PESO_BRUTO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            key + QVariantList{args.PCOD_DIV, args.PCOD_ORIGEM, product, unit, qtd,
                               ArredondaValor(args.PVR_UNIT, 2), args.PCOD_LSTPRC,
                               args.PFATOR_QTD, args.PFATOR_UND.trimmed(), args.PPE_QTD,
                               args.PPE_UND.trimmed(), args.PPESO_BRUTO});
    tx.commit();
    return {.RETORNO_OUTPUT = QString(), .COD_VENDA_OUTPUT = 0, .COD_RETORNO_OUTPUT = 1};
}

PRC_INTEGRADORES_GET_PEDIDO_Result PRC_INTEGRADORES_GET_PEDIDO(db::Database &db,
                                                               const PRC_INTEGRADORES_GET_PEDIDO_Args &args)
{
    using Result = PRC_INTEGRADORES_GET_PEDIDO_Result;
    const int company = args.PCOD_EMP;
    const int order = args.PCOD_PED;
    const int customer = args.PCOD_CLI;
    const QList<ItemPreparado> itens = itensPreparados(db, company, order);
    if (order <= 0 || itens.isEmpty())
        return recusa<Result>(QStringLiteral("Pedido sem itens."));
    if (db.scalar(QStringLiteral("SELECT COD_CLI FROM TCLIENTES WHERE ") + db::customerByKey(db),
                  {company, customer})
            .isNull())
        return recusa<Result>(QStringLiteral("Cliente não cadastrado no sistema."));
    if (!db.scalar(
               QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
               {company, order})
             .isNull())
        return recusa<Result>(QStringLiteral("Número de pedido já utilizado."));

    db::Transaction tx(db);
    double total = 0, custo = 0;
    for (const ItemPreparado &i : itens) {
        const double vrTotal = ArredondaValor(i.qtd * i.vrUnit, 2);
        total += vrTotal;
        custo += i.qtd * i.vrUnit;
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID,"
                               " QTD, QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO,"
                               " SIT_TRIB, COD_LSTPRC, FATOR_QTD, FATOR_UND, PE_QTD, PE_UND,"
                               " TIPO_OPER, COD_FIL_EST_FISICO)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 'N', '00', ?, ?, ?, ?, ?,"
                               " 'VDA', ?)"),
                {company, order, i.item, QString::number(i.product), i.unit, i.qtd, i.qtd, i.vrUnit,
                 vrTotal, i.vrUnit, i.lista, i.fatorQtd, i.fatorUnd, i.peQtd, i.peUnd,
                 args.PCOD_DIV});
    }
    const QDateTime agora = db.serverDateTime();
    const std::optional<QDateTime> &entrega = args.PDT_ENTREGA;
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                           " COD_PAGTO, DATA, DT_ENTREGA, SITUACAO, FLAG, OBS, USUARIO,"
                           " USUARIO_CADASTRO, DATA_HORA_CADASTRO, VR_PEDIDO, VR_CUSTO, VR_DESC,"
                           " TIPO_MOVTO, ORIGEM_PED)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', 'N', ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {company, order, args.PCOD_DIV, customer, args.PCOD_VEND,
             args.PCOD_PAGTO, QDateTime(agora.date(), QTime(0, 0)),
             entrega ? *entrega : QDateTime(agora.date(), QTime(0, 0)),
             args.POBS.trimmed(), args.PUSUARIO.trimmed(), args.PUSUARIO.trimmed(),
             agora, ArredondaValor(total, 2), ArredondaValor(custo, 2),
             args.PTIPO_MOVTO, QString::number(args.PORIGEMPEDIDO)});
    gravaTributos(db, args, order, itens);
    db.exec(
        QStringLiteral("DELETE FROM INTEGRADORES_PEDIDO_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
        {company, order});
    tx.commit();
    return {.RETORNO_OUTPUT = QString(), .COD_VENDA_OUTPUT = order, .COD_RETORNO_OUTPUT = 1};
}


} // namespace tarvo::sales
