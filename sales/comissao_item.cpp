#include "sales/comissao_item.h"

#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_db_tools.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"
#include "invoicing/comissao_lista_preco.h"
#include "sales/order_entry_services.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace tarvo::sales {

using db::originalMessage;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A percentage that reached us as a variant: numbers as they are; texts with a comma or a
// point as the decimal separator, so the workstation's locale never decides.
std::optional<double> percentOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        double parsed = 0;
        if (!parseDecimal(value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')),
                          parsed))
            throw ConversionError(text("Percentual de desconto inválido: ") + value.toString());
        return parsed;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw ConversionError(text("Percentual de desconto inválido: ") + value.toString());
    return number;
}

} // namespace

db::RowSet PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO(db::Database &db, std::optional<int> PCOD_EMP,
                                                  int PCOD_VEND, int PCOD_CLI,
                                                  std::optional<double> PMARGEM_LUCRO)
{
    const int company = PCOD_EMP ? *PCOD_EMP : db::currentCompany();
    db::RowSet result;
    result.columns << text("PERC_COMISSAO");
    if (!PMARGEM_LUCRO)
        return result;
    const double margin = ArredondaValor(*PMARGEM_LUCRO, 4);
    // Validity counts whole days: a rule set ending today is still in force.
    const QDate today = db::DataServidor(db).date();
    const QVariant ruleSet = db.scalar(
        text("SELECT CODIGO FROM VD_COMISSAO_MARGEMLUCRO WHERE COD_EMP = ? AND COD_VEND = ? AND"
             " ATIVO = 'S' AND DT_INI_VIG < ? AND DT_FIM_VIG >= ?"
             " ORDER BY DT_INI_VIG DESC, CODIGO DESC LIMIT 1"),
        {company, PCOD_VEND, QDateTime(today.addDays(1), QTime(0, 0)),
         QDateTime(today, QTime(0, 0))});
    if (ruleSet.isNull())
        return result;
    const QString customerClass =
        db.scalar(text("SELECT COD_CLASS FROM TCLIENTES WHERE ") + db::customerByKey(db),
                  {company, PCOD_CLI})
            .toString()
            .trimmed();
    QSqlQuery q = db.exec(text("SELECT CLASSIF_CLIENTE, PERC_INICIAL, PERC_FINAL, PERC_COMISSAO"
                               " FROM VD_COMISSAO_MARGEMLUCRO_FAIXAS WHERE COD_EMP = ? AND"
                               " CODIGO = ? ORDER BY PERC_INICIAL"),
                          {company, ruleSet});
    std::optional<double> ofClass, ofAll;
    while (q.next()) {
        const double from = ArredondaValor(q.value(1).toDouble(), 4);
        const double to = ArredondaValor(q.value(2).toDouble(), 4);
        if (margin < from || margin > to)
            continue;
        const QString rangeClass = q.value(0).toString().trimmed();
        const double commission = ArredondaValor(q.value(3).toDouble(), 2);
        if (!customerClass.isEmpty() && rangeClass == customerClass && !ofClass)
            ofClass = commission;
        else if (rangeClass == QLatin1String("TODAS") && !ofAll)
            ofAll = commission;
    }
    if (ofClass || ofAll)
        result.rows << QVariantList{ofClass ? *ofClass : *ofAll};
    return result;
}

double ConsultaComissaoFaixaValor(db::Database &db, int company, int product,
                                  const QString &priceList, double unitPrice)
{
    const db::RowSet rows = invoicing::PRC_ERP_CONS_COMISSAO_FAIXA_VALOR(
        db, company, product, priceList, ArredondaValor(unitPrice, 4));
    return rows.isEmpty() ? 0.0 : rows.value(0, text("COMISSAO")).toDouble();
}

double RetornaValorCompraProduto(db::Database &db, int product)
{
    return RetornaValoresCompraProdutos(db, db::currentCompany(), {product}).value(product, 0.0);
}

QHash<int, double> RetornaValoresCompraProdutos(db::Database &db, int company,
                                                const QList<int> &products)
{
    // The margin is recomputed at each item save over every item: one statement per batch of
    // products, not one per item.
    QList<int> distinct;
    for (int p : products)
        if (p > 0 && !distinct.contains(p))
            distinct << p;
    QHash<int, double> costs;
    constexpr qsizetype batch = 500;
    for (qsizetype i = 0; i < distinct.size(); i += batch) {
        const QList<int> part = distinct.mid(i, batch);
        QVariantList params{company};
        QStringList marks;
        for (int p : part) {
            params << p;
            marks << text("?");
        }
        QSqlQuery q = db.exec(text("SELECT COD_PROD, VR_COMPRA FROM CE_PRODUTOS WHERE COD_EMP = ? "
                                   "AND COD_PROD IN (") +
                                  marks.join(text(", ")) + text(")"),
                              params);
        while (q.next())
            costs.insert(q.value(0).toInt(),
                         q.value(1).isNull() ? 0.0 : ArredondaValor(q.value(1).toDouble(), 4));
    }
    return costs;
}

void ConsultaComissaoFaixaMargem(db::Database &db, int company, int seller, int customer,
                                 const QVariant &margin, QVariant &commission)
{
    commission = 0;
    const db::RowSet rows = PRC_ERP_GET_COMISSAO_FAIXA_MARGEMLUCRO(
        db, company, seller, customer,
        margin.isNull() ? std::nullopt : std::optional<double>(margin.toDouble()));
    if (!rows.isEmpty())
        commission = rows.value(0, text("PERC_COMISSAO"));
}

double CalculaComissaoMargemLucro(Tdm_venda &dm, int seller, int customer, double orderValue)
{
    db::Database &db = dm.Connection();
    if (ParametrosVenda::le(db).HAB_NEGOCCMS_VDRMRGLUCRO != QLatin1String("S"))
        return 0.0;

    double cost = 0.0;
    db::Dataset &items = dm.tbPed_item;
    if (items.Active()) {
        // Tag 10 tells the item events that the copy, not the user, is reading the rows.
        items.SetTag(10);
        std::unique_ptr<db::Dataset> copy;
        try {
            copy = db::TRyDbTools::CloneToClientDataSet(items, true);
        } catch (...) {
            items.SetTag(0);
            throw;
        }
        items.SetTag(0);
        if (!copy)
            throw Error(text("Não foi possível copiar os itens do pedido."));
        const db::Field &product = copy->FieldByName(text("COD_PROD"));
        const db::Field &quantity = copy->FieldByName(text("QTD"));
        QList<int> codes;
        for (copy->First(); !copy->Eof(); copy->Next())
            codes << product.AsString().trimmed().toInt(); // not a number: no product
        const QHash<int, double> costs =
            RetornaValoresCompraProdutos(db, db::currentCompany(), codes);
        qsizetype row = 0;
        for (copy->First(); !copy->Eof(); copy->Next(), ++row)
            cost = ArredondaValor(cost + costs.value(codes.at(row), 0.0) * quantity.AsFloat(), 4);
    }

    const double margin = ArredondaValor(CalculaMargemLucro(orderValue, cost), 4);
    QVariant commission;
    ConsultaComissaoFaixaMargem(db, db::currentCompany(), seller, customer, margin, commission);
    return commission.toDouble();
}

bool ConsultaComissaoDescontoItem(Tdm_venda &dm, db::Dataset &order, db::Dataset & /*item*/,
                                  const QVariant &discount, QVariant &commission, QString &error)
{
    error.clear();
    db::Dataset &q = dm.adoqrySelect;
    try {
        const std::optional<double> percent = percentOf(discount);
        const bool internal =
            order.FieldByName(text("FLAG")).AsString().trimmed() == QLatin1String("S");
        const QDate date = order.FieldByName(text("DATA")).AsDate();
        // The band's commission, less the company's DESC_COMISSAO on an internal order.
        const QString column =
            internal ? text("CASE WHEN COALESCE(IT.PERC_COM, 0) - COALESCE(P.DESC_COMISSAO, 0) > 0"
                            " THEN COALESCE(IT.PERC_COM, 0) - COALESCE(P.DESC_COMISSAO, 0)"
                            " ELSE 0.0 END")
                     : text("IT.PERC_COM");
        // A lost race runs the read again, or goes up to the transaction that must start over.
        db::runWithRetries(dm.Connection(), [&] {
            db::emSavepoint(dm.Connection(), [&] {
                q.Close();
                q.setSql(
                    text("SELECT ") + column +
                    text(" AS PERC_COM FROM VD_COMISSAO_VENDDESC VD INNER JOIN"
                         " VD_COMISSAO_VENDDESC_ITEM IT ON (VD.COD_EMP = IT.COD_EMP AND"
                         " VD.COD_COM = IT.COD_COM AND VD.COD_VEND = IT.COD_VEND) INNER JOIN"
                         " TPARAMETROS P ON (VD.COD_EMP = P.COD_EMP) WHERE VD.COD_EMP = ? AND"
                         " VD.COD_VEND = ? AND VD.DT_VIG_INI <= ? AND VD.DT_VIG_FIM >= ? AND"
                         " IT.VR_INI <= ? AND IT.VR_FIM >= ? ORDER BY VD.COD_COM, IT.COD_COM_IT"));
                const QVariant day =
                    date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
                const QVariant value = percent ? QVariant(*percent) : QVariant();
                q.setParams({order.FieldByName(text("COD_EMP")).Value(),
                             order.FieldByName(text("COD_VEND")).Value(), day, day, value, value});
                q.Open();
            });
        });
        if (!q.IsEmpty()) {
            q.First();
            const db::Field &perc = q.FieldByName(text("PERC_COM"));
            commission = perc.IsNull() ? QVariant() : QVariant(ArredondaValor(perc.AsFloat(), 2));
        }
        q.Close();
        return true;
    } catch (const std::exception &e) {
        q.Close();
        if (db::isTransientConflict(e))
            throw;
        error = text("ERRO ao pesquisar comissão por desconto no item! Msg.Original: ") +
                originalMessage(e);
        return false;
    }
}

bool RetornaPedidoBonificadoVinculado(Tdm_venda &dm, int company, int order, int product,
                                      int &bonusOrder, QString &error)
{
    dm.adoqrySelect.Close();
    return RetornaPedidoBonificadoVinculado(dm.Connection(), company, order, product, bonusOrder,
                                            error);
}

bool RetornaPedidoBonificadoVinculado(db::Database &db, int company, int order, int product,
                                      int &bonusOrder, QString &error)
{
    error.clear();
    bonusOrder = 0;
    db::Dataset q(db);
    try {
        QString sql = text("SELECT B.COD_PED_BON FROM PV_PEDIDO P INNER JOIN PV_PEDIDO_BONIF B"
                           " ON (B.COD_EMP = P.COD_EMP AND B.COD_PED_ORIG = P.COD_PED)");
        QVariantList params{company, order};
        if (product > 0)
            sql += text(" INNER JOIN PV_PED_ITEM_BONIF I ON (I.COD_EMP = B.COD_EMP AND"
                        " B.COD_PED_BON = I.COD_PED)");
        sql += text(" WHERE P.COD_EMP = ? AND P.COD_PED = ?");
        if (product > 0) {
            sql += text(" AND I.COD_PROD = ?");
            params << product;
        }
        sql += text(" ORDER BY B.COD_PED_BON");
        db::runWithRetries(db, [&] {
            db::emSavepoint(db, [&] {
                q.Close();
                q.setSql(sql);
                q.setParams(params);
                q.Open();
            });
        });
        if (!q.IsEmpty()) {
            q.First();
            bonusOrder = q.FieldByName(text("COD_PED_BON")).AsInteger();
        }
        q.Close();
        return true;
    } catch (const std::exception &e) {
        q.Close();
        if (db::isTransientConflict(e))
            throw;
        error = text("ERRO ao consultar pedido bonificado vinculado ao pedido de venda de nº") +
                QString::number(order) + text(". Msg.Original: ") + originalMessage(e);
        return false;
    }
}

} // namespace tarvo::sales
