#include "sales/pedidos_complementares.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/numeracao_pedido.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::sales {

namespace {

// Item columns a follow-up order takes over as they stand.
const QStringList &copiedItemColumns()
{
    static const QStringList columns{QStringLiteral("COD_PROD"),
                                     QStringLiteral("UNID"),
                                     QStringLiteral("VR_UNIT"),
                                     QStringLiteral("DESCONTO"),
                                     QStringLiteral("VR_CUSTO"),
                                     QStringLiteral("VR_VENDA_ORIG"),
                                     QStringLiteral("COMISSAO"),
                                     QStringLiteral("COMISSAODIFVDRPRD"),
                                     QStringLiteral("COMISSAODIFVDRDESC"),
                                     QStringLiteral("PERC_ICMS"),
                                     QStringLiteral("SIT_TRIB"),
                                     QStringLiteral("COD_LSTPRC"),
                                     QStringLiteral("FATOR_QTD"),
                                     QStringLiteral("FATOR_UND"),
                                     QStringLiteral("PE_QTD"),
                                     QStringLiteral("PE_UND"),
                                     QStringLiteral("TIPO_OPER"),
                                     QStringLiteral("COD_FIL_EST_FISICO"),
                                     QStringLiteral("COD_SET")};
    return columns;
}

// Header columns a follow-up order takes over from its source unless the routine sets them.
const QStringList &copiedHeaderColumns()
{
    static const QStringList columns{
        QStringLiteral("COD_DIV"),     QStringLiteral("COD_CLI"),      QStringLiteral("COD_VEND"),
        QStringLiteral("COD_FORMA"),   QStringLiteral("COD_PAGTO"),    QStringLiteral("COD_FPG"),
        QStringLiteral("DT_ENTREGA"),  QStringLiteral("FLAG"),         QStringLiteral("TIPO_MOVTO"),
        QStringLiteral("AUTORIZACAO"), QStringLiteral("COD_ENDERECO"), QStringLiteral("FLAG_EC"),
        QStringLiteral("ESPECIE")};
    return columns;
}

struct FollowUpItem {
    QVariantList copied; // copiedItemColumns(), in order
    double quantity = 0;
};

struct Totals {
    double value = 0;
    double discount = 0;
};

int positiveParam(int value, const QString &missing)
{
    if (value <= 0)
        throw Error(missing);
    return value;
}

// The company and the order's number, for the order's row: never analysed, PostgreSQL may take
// the company's orders through a shallower index led by the company.
QString byOrderNumber(const db::Database &db)
{
    return db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
           QStringLiteral(" = ? AND COD_PED = ?");
}

// The follow-up orders of `source`, with their values. Never analysed, PostgreSQL costs every
// index led by the company alike for them and takes the shallowest, bounded by the company
// alone: given twice as a list, the company makes each of those searched twice, and the index
// that also bounds the source is the cheapest. SQLite takes the plain company.
std::pair<QString, QVariantList> byOrigin(const db::Database &db, int company, int source)
{
    if (db.engine() != db::Engine::Postgres)
        return {QStringLiteral("COD_EMP = ? AND COD_PED_ORIGEM = ?"), {company, source}};
    return {QStringLiteral("COD_EMP = ANY (ARRAY[CAST(? AS INTEGER), CAST(? AS INTEGER)]) AND "
                           "COD_PED_ORIGEM = ?"),
            {company, company, source}};
}

// Locks the source order for the rest of the transaction, so two workstations cannot make its
// follow-up order twice; refuses an order missing from the company.
void lockOrder(db::Database &db, int company, int order)
{
    QSqlQuery q =
        db::lockRows(db, QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE ") + byOrderNumber(db),
                     {company, order});
    if (!q.next())
        throw Error(QStringLiteral("Pedido %1 não encontrado.").arg(order));
}

// The source's items with the quantity `quantityOf` gives each (rows given 0 or less are left
// out). The row passed holds QTD, QTD_SOLIC, QTDCONF_FAT and CANCELADO first.
template <class QuantityOf>
QList<FollowUpItem> sourceItems(db::Database &db, int company, int order, QuantityOf quantityOf)
{
    const QStringList &columns = copiedItemColumns();
    QSqlQuery q = db.exec(QStringLiteral("SELECT QTD, QTD_SOLIC, QTDCONF_FAT, "
                                         "COALESCE(CANCELADO, 'N'), %1 FROM PV_PED_ITEM "
                                         "WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM")
                              .arg(columns.join(QStringLiteral(", "))),
                          {company, order});
    QList<FollowUpItem> items;
    while (q.next()) {
        const double quantity = ArredondaValor(quantityOf(q), 3);
        if (quantity <= 0)
            continue;
        FollowUpItem item;
        item.quantity = quantity;
        for (int i = 0; i < columns.size(); ++i)
            item.copied << q.value(4 + i);
        items << item;
    }
    return items;
}

Totals writeItems(db::Database &db, int company, int order, const QList<FollowUpItem> &items)
{
    const QStringList &columns = copiedItemColumns();
    const int unitAt = int(columns.indexOf(QStringLiteral("VR_UNIT")));
    const int discountAt = int(columns.indexOf(QStringLiteral("DESCONTO")));
    QString marks;
    for (int i = 0; i < columns.size(); ++i)
        marks += QStringLiteral(", ?");
    const QString sql = QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, QTD, "
                                       "QTD_SOLIC, VR_TOTAL, CANCELADO, CORTE, %1) "
                                       "VALUES (?, ?, ?, ?, ?, ?, 'N', 'N'%2)")
                            .arg(columns.join(QStringLiteral(", ")), marks);
    Totals totals;
    int number = 0;
    for (const FollowUpItem &item : items) {
        const double unit = item.copied.at(unitAt).toDouble();
        const double discount = item.copied.at(discountAt).toDouble();
        const double gross = ArredondaValor(unit * item.quantity, 2);
        totals.value += ArredondaValor((unit - discount) * item.quantity, 2);
        totals.discount += ArredondaValor(discount * item.quantity, 2);
        db.exec(sql, QVariantList{company, order, ++number, item.quantity, item.quantity, gross} +
                         item.copied);
    }
    db.exec(QStringLiteral("UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_DESC = ? WHERE ") +
                byOrderNumber(db),
            {ArredondaValor(totals.value, 2), ArredondaValor(totals.discount, 2), company, order});
    return totals;
}

// A new open order headed like the source; `set` gives the columns the routine decides.
void insertHeader(db::Database &db, int company, int source, int order,
                  const QList<std::pair<QString, QVariant>> &set)
{
    QStringList columns{QStringLiteral("COD_EMP"), QStringLiteral("COD_PED")};
    QStringList values{QStringLiteral("COD_EMP"), QStringLiteral("?")};
    QVariantList params{order};
    QStringList decided;
    for (const auto &[column, value] : set) {
        decided << column;
        columns << column;
        values << QStringLiteral("?");
        params << value;
    }
    for (const QString &column : copiedHeaderColumns()) {
        if (decided.contains(column))
            continue;
        columns << column;
        values << column;
    }
    params << company << source;
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (%1) SELECT %2 FROM PV_PEDIDO WHERE ")
                    .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))) +
                byOrderNumber(db),
            params);
}

void copyAddress(db::Database &db, int company, int source, int order)
{
    db.exec(QStringLiteral("DELETE FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = ? AND COD_PED = ?"),
            {company, order});
    db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, "
                           "COMPLEMENTO, BAIRRO, CIDADE, CEP, UF, LATITUDE, LONGITUDE, "
                           "ENDERECO_GPS) SELECT COD_EMP, ?, ENDERECO, NUMERO, COMPLEMENTO, "
                           "BAIRRO, CIDADE, CEP, UF, LATITUDE, LONGITUDE, ENDERECO_GPS "
                           "FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = ? AND COD_PED = ?"),
            {order, company, source});
}

QString userText(const QString &user, int width)
{
    return user.left(width);
}

// The internal note of a complementary order: where it came from and why.
QString observacaoComplementar(int source, const QString &origin)
{
    return QStringLiteral("PEDIDO COMPLEMENTAR DO PEDIDO %1 - %2")
        .arg(source)
        .arg(origin.trimmed())
        .left(200);
}

} // namespace

SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR_Result
SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                     const QString &PUSUARIO, const QString &PORIGEM)
{
    db::Transaction tx(db);
    SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR_Result result;
    const int company = positiveParam(PCOD_EMP, QStringLiteral("Informe a empresa."));
    const int source = positiveParam(PCOD_PED, QStringLiteral("Informe o pedido."));
    lockOrder(db, company, source);
    const auto [fromSource, sourceValues] = byOrigin(db, company, source);
    const QVariant earlier =
        db.scalar(QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE ") + fromSource +
                      QStringLiteral(" AND SP_PED_CPLT = 'S' AND "
                                     "COALESCE(SITUACAO, '') <> 'C'"),
                  sourceValues);
    if (!earlier.isNull())
        throw Error(QStringLiteral("O pedido %1 já tem o pedido complementar %2.")
                        .arg(source)
                        .arg(earlier.toInt()));
    const QList<FollowUpItem> items = sourceItems(db, company, source, [](const QSqlQuery &q) {
        const double sold = q.value(0).toDouble();
        const double requested =
            q.value(1).isNull() || q.value(1).toDouble() <= 0 ? sold : q.value(1).toDouble();
        double served = q.value(2).isNull() ? sold : q.value(2).toDouble();
        if (q.value(3).toString().trimmed() == QLatin1String("S"))
            served = 0;
        return requested - served;
    });
    result.returnValue = 0;
    if (items.isEmpty()) {
        tx.commit();
        return result;
    }
    const int order = ProximoNumeroPedidoVenda(db, company);
    const QDateTime now = db::DataHoraServidor(db);
    const QString origin = PORIGEM.trimmed();
    insertHeader(db, company, source, order,
                 {{QStringLiteral("DATA"), now},
                  {QStringLiteral("SITUACAO"), QStringLiteral("A")},
                  {QStringLiteral("STATUS_PED"), QStringLiteral("D")},
                  {QStringLiteral("USUARIO_CADASTRO"), userText(PUSUARIO, 60)},
                  {QStringLiteral("DATA_HORA_CADASTRO"), now},
                  {QStringLiteral("SP_PED_CPLT"), QStringLiteral("S")},
                  {QStringLiteral("COD_PED_ORIGEM"), source},
                  {QStringLiteral("OBS_INTERNA"), observacaoComplementar(source, origin)}});
    copyAddress(db, company, source, order);
    writeItems(db, company, order, items);
    result.PCOD_PED_NOVO = order;
    tx.commit();
    return result;
}

namespace {

// "SEMGERVDA" when the movement type generates no sale.
QVariant authorisationOf(db::Database &db, int company, int movementType)
{
    const QString sale = db.scalar(QStringLiteral("SELECT COALESCE(HAB_VENDA, '') FROM "
                                                  "VD_TIPOMOVTO WHERE COD_EMP = ? AND "
                                                  "COD_TIPO_OP = ?"),
                                   {company, movementType})
                             .toString()
                             .trimmed();
    return sale == QLatin1String("N") ? QVariant(QStringLiteral("SEMGERVDA")) : QVariant();
}

} // namespace

SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Result
SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO(db::Database &db,
                                    const SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Args &args)
{
    db::Transaction tx(db);
    SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Result result;
    const int company = positiveParam(args.PCOD_EMP, QStringLiteral("Informe a empresa."));
    const int source = positiveParam(args.PCOD_PED, QStringLiteral("Informe o pedido."));
    const int movementType =
        positiveParam(args.PCOD_MOVTO, QStringLiteral("Informe o tipo de movimento."));
    const QDate delivery = args.PDATA_ENTREGA;
    if (!delivery.isValid())
        throw Error(QStringLiteral("Informe a data de entrega."));
    lockOrder(db, company, source);
    const QList<FollowUpItem> items = sourceItems(db, company, source, [](const QSqlQuery &q) {
        return q.value(3).toString().trimmed() == QLatin1String("S") ? 0.0 : q.value(0).toDouble();
    });
    if (items.isEmpty())
        throw Error(QStringLiteral("O pedido %1 não tem itens a retornar.").arg(source));

    const QDateTime now = db::DataHoraServidor(db);
    const QDateTime deliveryAt(delivery, QTime(0, 0));
    const QString &user = args.PUSUARIO;
    // Sorted by the number as an expression: sorted by the key itself, both engines walk the
    // key backwards over all the company's orders.
    const auto [fromSource, sourceValues] = byOrigin(db, company, source);
    QSqlQuery earlier = db.exec(QStringLiteral("SELECT COD_PED, COALESCE(SITUACAO, '') FROM "
                                               "PV_PEDIDO WHERE ") +
                                    fromSource +
                                    QStringLiteral(" AND COALESCE(SP_PED_CPLT, 'N') <> 'S' AND "
                                                   "COALESCE(SITUACAO, '') <> 'C' "
                                                   "ORDER BY COD_PED + 0 DESC"),
                                sourceValues);
    int order = 0;
    if (earlier.next()) {
        order = earlier.value(0).toInt();
        if (earlier.value(1).toString().trimmed() != QLatin1String("A"))
            throw Error(QStringLiteral("O pedido de retorno %1 não está mais aberto.").arg(order));
        db.exec(QStringLiteral("UPDATE PV_PEDIDO SET DT_ENTREGA = ?, TIPO_MOVTO = ?, "
                               "AUTORIZACAO = ?, DATA_ALTERACAO = ?, USUARIO_ALTERACAO = ? "
                               "WHERE ") +
                    byOrderNumber(db),
                {deliveryAt, movementType, authorisationOf(db, company, movementType), now,
                 userText(user, 30), company, order});
        db.exec(QStringLiteral("DELETE FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"),
                {company, order});
        result.PEDIDO_EXISTENTE = 1;
    } else {
        order = ProximoNumeroPedidoVenda(db, company);
        insertHeader(db, company, source, order,
                     {{QStringLiteral("DATA"), now},
                      {QStringLiteral("SITUACAO"), QStringLiteral("A")},
                      {QStringLiteral("STATUS_PED"), QStringLiteral("D")},
                      {QStringLiteral("USUARIO_CADASTRO"), userText(user, 60)},
                      {QStringLiteral("DATA_HORA_CADASTRO"), now},
                      {QStringLiteral("COD_PED_ORIGEM"), source},
                      {QStringLiteral("DT_ENTREGA"), deliveryAt},
                      {QStringLiteral("TIPO_MOVTO"), movementType},
                      {QStringLiteral("AUTORIZACAO"), authorisationOf(db, company, movementType)}});
        result.PEDIDO_EXISTENTE = 0;
    }
    copyAddress(db, company, source, order);
    writeItems(db, company, order, items);
    result.PCOD_PED_NOVO = order;
    result.returnValue = 0;
    tx.commit();
    return result;
}

namespace {

QString currentUserName()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// Runs the procedure in a savepoint of the caller's transaction (or a transaction of its own),
// so its failure undoes only its own writes.
template <class Routine> auto runFollowUp(db::Database &db, Routine &&routine)
{
    std::optional<db::Savepoint> savepoint;
    if (db.inTransaction())
        savepoint.emplace(db);
    auto result = routine();
    if (savepoint)
        savepoint->release();
    return result;
}

} // namespace

bool GeraPedidoComplementar(db::Database &db, int sourceOrder, int company, const QString &origin,
                            QString &newOrder, QString *error)
{
    newOrder.clear();
    try {
        const SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR_Result result = runFollowUp(db, [&] {
            return SP_ERP_INSERE_PV_PEDIDO_COMPLEMENTAR(db, company, sourceOrder, currentUserName(),
                                                        origin);
        });
        if (result.PCOD_PED_NOVO)
            newOrder = QString::number(*result.PCOD_PED_NOVO);
        return true;
    } catch (const std::exception &e) {
        const QString text =
            QStringLiteral("Não foi possível finalizar a geração do pedido complementar!\n") +
            errorMessage(e);
        if (error)
            *error = text;
        else
            MensagemSistema(text, QStringLiteral("E"));
        return false;
    }
}

std::optional<int> PedidoComplementarDaOrigem(db::Database &db, int company, int sourceOrder,
                                              const QString &origin)
{
    auto [fromSource, values] = byOrigin(db, company, sourceOrder);
    values << observacaoComplementar(sourceOrder, origin);
    const QVariant earlier =
        db.scalar(QStringLiteral("SELECT COD_PED FROM PV_PEDIDO WHERE ") + fromSource +
                      QStringLiteral(" AND SP_PED_CPLT = 'S' AND "
                                     "COALESCE(SITUACAO, '') <> 'C' AND "
                                     "OBS_INTERNA = ?"),
                  values);
    if (earlier.isNull())
        return std::nullopt;
    return earlier.toInt();
}

bool GeraPedidoConsignacao(db::Database &db, int order, int company, int movementType,
                           QString &returnOrder, const QDate &deliveryDate, int &existed,
                           QString &failure)
{
    returnOrder.clear();
    failure.clear();
    try {
        const SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO_Result result = runFollowUp(db, [&] {
            return SP_ERP_INSERE_PV_PEDIDO_CONSIGNACAO(db, {.PCOD_EMP = company,
                                                            .PCOD_PED = order,
                                                            .PUSUARIO = currentUserName(),
                                                            .PDATA_ENTREGA = deliveryDate,
                                                            .PCOD_MOVTO = movementType});
        });
        if (result.PCOD_PED_NOVO) {
            returnOrder = QString::number(*result.PCOD_PED_NOVO);
            existed = result.PEDIDO_EXISTENTE;
        }
        return true;
    } catch (const std::exception &e) {
        failure = QStringLiteral("Não foi possível finalizar a geração do pedido!\n") +
                  errorMessage(e);
        return false;
    }
}

} // namespace tarvo::sales
