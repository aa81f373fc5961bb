#include "sales/integradores_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"
#include "invoicing/sale_fiscal_treatment.h"
#include "invoicing/tributos_pedido.h"
#include "sales/escritores_pedido.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/numeracao_pedido.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

const QString kRetorno = QStringLiteral("@RETORNO_OUTPUT");
const QString kCodVenda = QStringLiteral("@COD_VENDA_OUTPUT");
const QString kCodRetorno = QStringLiteral("@COD_RETORNO_OUTPUT");

void recusa(db::RoutineContext &call, const QString &motivo)
{
    call.setOutput(kRetorno, motivo);
    call.setOutput(kCodVenda, 0);
    call.setOutput(kCodRetorno, 0);
}

int inteiro(const db::RoutineContext &call, const char *nome)
{
    return call.param(QString::fromLatin1(nome)).toInt();
}

double valor(const db::RoutineContext &call, const char *nome)
{
    return call.param(QString::fromLatin1(nome)).toDouble();
}

QString texto(const db::RoutineContext &call, const char *nome)
{
    return call.param(QString::fromLatin1(nome)).toString().trimmed();
}

void proximoNumeroWebPedido(db::RoutineContext &call)
{
    bool ok = false;
    const int company = call.param(QStringLiteral("@PEMPCOD")).toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Informe a empresa."));
    call.setOutput(QStringLiteral("@PPEDNUM"), ProximoNumeroPedidoVenda(call.db(), company));
    call.setReturnValue(0);
}

void registraItem(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = inteiro(call, "@PCOD_EMP");
    const int order = inteiro(call, "@PCOD_PED");
    const int product = inteiro(call, "@PCOD_PROD");
    const QString unit = texto(call, "@PUNID");
    const double qtd = ArredondaValor(valor(call, "@PQTD"), 3);
    if (order <= 0)
        return recusa(call, QStringLiteral("Número do pedido não informado."));
    if (product <= 0 ||
        db.scalar(QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                 "COD_PROD = ?"),
                  {company, product})
            .isNull())
        return recusa(call, QStringLiteral("Produto não cadastrado no sistema."));
    if (unit.isEmpty())
        return recusa(call, QStringLiteral("Unidade do produto não informada."));
    if (qtd <= 0)
        return recusa(call, QStringLiteral("Quantidade do produto deve ser maior que zero."));
    const QVariantList key{company, order, inteiro(call, "@PITEM")};
    db.exec(QStringLiteral("DELETE FROM INTEGRADORES_PEDIDO_ITEM WHERE COD_EMP = ? AND "
                           "COD_PED = ? AND ITEM = ?"),
            key);
    db.exec(QStringLiteral("INSERT INTO INTEGRADORES_PEDIDO_ITEM (COD_EMP, COD_PED, ITEM, COD_DIV,"
                           " COD_ORIGEM, COD_PROD, UNID, QTD, VR_UNIT, COD_LSTPRC, FATOR_QTD,"
                           " FATOR_UND, PE_QTD, PE_UND, PESO_BRUTO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            key + QVariantList{inteiro(call, "@PCOD_DIV"), inteiro(call, "@PCOD_ORIGEM"), product,
                               unit, qtd, ArredondaValor(valor(call, "@PVR_UNIT"), 2),
                               call.param(QStringLiteral("@PCOD_LSTPRC")),
                               valor(call, "@PFATOR_QTD"), texto(call, "@PFATOR_UND"),
                               valor(call, "@PPE_QTD"), texto(call, "@PPE_UND"),
                               valor(call, "@PPESO_BRUTO")});
    call.setOutput(kRetorno, QString());
    call.setOutput(kCodVenda, 0);
    call.setOutput(kCodRetorno, 1);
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

void gravaTributos(db::Database &db, const db::RoutineContext &call, int order,
                   const QList<ItemPreparado> &itens)
{
    const int company = inteiro(call, "@PCOD_EMP");
    if (!ParametrosFinalizacaoItens::le(db, company).tributos)
        return;
    const int customer = inteiro(call, "@PCOD_CLI");
    const int branch = inteiro(call, "@PCOD_DIV");
    const int movementType = inteiro(call, "@PTIPO_MOVTO");
    QSqlQuery q = db.exec(QStringLiteral("SELECT UF, EPP_ME FROM TCLIENTES WHERE COD_EMP = ? AND "
                                         "COD_CLI = ?"),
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
    const invoicing::ContextoTributosPedido contexto = invoicing::ContextoTributosPedido::le(
        db, company, branch, customer, uf, tratamento, produtos);
    for (const ItemPreparado &i : itens) {
        if (!invoicing::GravaInfoFiscalItemPedido(db, contexto, tratamento, i.product, uf, i.item,
                                                  order, eppMe, movementType, mensagem))
            throw Error(mensagem);
    }
}

void criaPedido(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = inteiro(call, "@PCOD_EMP");
    const int order = inteiro(call, "@PCOD_PED");
    const int customer = inteiro(call, "@PCOD_CLI");
    const QList<ItemPreparado> itens = itensPreparados(db, company, order);
    if (order <= 0 || itens.isEmpty())
        return recusa(call, QStringLiteral("Pedido sem itens."));
    if (db.scalar(QStringLiteral("SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                  {company, customer})
            .isNull())
        return recusa(call, QStringLiteral("Cliente não cadastrado no sistema."));
    if (!db.scalar(
               QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"),
               {company, order})
             .isNull())
        return recusa(call, QStringLiteral("Número de pedido já utilizado."));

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
                 inteiro(call, "@PCOD_DIV")});
    }
    const QDateTime agora = db.serverDateTime();
    const QVariant entrega = call.param(QStringLiteral("@PDT_ENTREGA"));
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND,"
                           " COD_PAGTO, DATA, DT_ENTREGA, SITUACAO, FLAG, OBS, USUARIO,"
                           " USUARIO_CADASTRO, DATA_HORA_CADASTRO, VR_PEDIDO, VR_CUSTO, VR_DESC,"
                           " TIPO_MOVTO, ORIGEM_PED)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A', 'N', ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {company, order, inteiro(call, "@PCOD_DIV"), customer, inteiro(call, "@PCOD_VEND"),
             inteiro(call, "@PCOD_PAGTO"), QDateTime(agora.date(), QTime(0, 0)),
             entrega.isNull() ? QVariant(QDateTime(agora.date(), QTime(0, 0))) : entrega,
             texto(call, "@POBS"), texto(call, "@PUSUARIO").left(20), texto(call, "@PUSUARIO"),
             agora, ArredondaValor(total, 2), ArredondaValor(custo, 2),
             inteiro(call, "@PTIPO_MOVTO"), QString::number(inteiro(call, "@PORIGEMPEDIDO"))});
    gravaTributos(db, call, order, itens);
    db.exec(
        QStringLiteral("DELETE FROM INTEGRADORES_PEDIDO_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
        {company, order});
    call.setOutput(kRetorno, QString());
    call.setOutput(kCodVenda, order);
    call.setOutput(kCodRetorno, 1);
}

db::RoutineParameter in(const char *name, QMetaType::Type type = QMetaType::QVariant)
{
    return {QString::fromLatin1(name), type};
}

db::RoutineParameter out(const char *name)
{
    return {QString::fromLatin1(name), QMetaType::QVariant, true};
}

} // namespace

void registerIntegradoresPedidoRoutines()
{
    db::registerRoutine({QStringLiteral("SP_ERP_GETPROXNUMPEDVENDA_WEBPEDIDO"),
                         {in("@PEMPCOD", QMetaType::Int),
                          in("@PCOD_ORIGEM", QMetaType::Int),
                          {QStringLiteral("@PPEDNUM"), QMetaType::Int, true}},
                         proximoNumeroWebPedido});
    db::registerRoutine(
        {QStringLiteral("PRC_INTEGRADORES_GET_PEDIDO_ITEM"),
         {in("@PCOD_EMP"), in("@PCOD_PED"), in("@PCOD_DIV"), in("@PITEM"), in("@PCOD_PROD"),
          in("@PUNID"), in("@PQTD"), in("@PVR_UNIT"), in("@PVR_TOTAL"), in("@PCOD_LSTPRC"),
          in("@PFATOR_QTD"), in("@PFATOR_UND"), in("@PPE_QTD"), in("@PPE_UND"), in("@PPESO_BRUTO"),
          out("@RETORNO_OUTPUT"), out("@COD_VENDA_OUTPUT"), out("@COD_RETORNO_OUTPUT"),
          in("@PCOD_ORIGEM")},
         registraItem});
    db::registerRoutine(
        {QStringLiteral("PRC_INTEGRADORES_GET_PEDIDO"),
         {in("@PCOD_EMP"), in("@PCOD_DIV"), in("@PCOD_PED"), in("@PORIGEMPEDIDO"), in("@PCOD_CLI"),
          in("@PCOD_LSTPRC"), in("@PCOD_PAGTO"), in("@PCOD_ENDERECO"), in("@PDT_ENTREGA"),
          in("@PVR_PEDIDO"), in("@PVLR_FRETE"), in("@PCOD_VEND"), in("@POBS"), in("@PTIPO_MOVTO"),
          in("@PUSUARIO"), out("@RETORNO_OUTPUT"), out("@COD_VENDA_OUTPUT"),
          out("@COD_RETORNO_OUTPUT")},
         criaPedido});
}

} // namespace tarvo::sales
