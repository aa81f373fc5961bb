#include "sales/kits_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/tdm_venda.h"

namespace tarvo::sales {

using db::FieldKind;
using db::FieldType;

using db::originalMessage;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The structure the two tables need, completed while they are closed (the data module
// declares their keys; the columns shown with a composition are added at the first load).
void ensureField(db::Dataset &d, const char *name, FieldType type, int size = 0, int scale = -1,
                 const char *format = nullptr)
{
    if (d.FindField(text(name)))
        return;
    db::Field &f = d.addField(text(name), type, FieldKind::Data, size, scale);
    if (format)
        f.SetDisplayFormat(text(format));
}

void ensureStructure(Tdm_venda &dm)
{
    const char *money = "#,##0.00";
    const char *weight = "#,##0.000";
    db::Dataset &kits = dm.cdsComposicoesPed;
    if (!kits.Active()) {
        ensureField(kits, "EX", FieldType::String, 2);
        ensureField(kits, "NUM_COMP", FieldType::Integer);
        ensureField(kits, "DESCRICAO_COMP", FieldType::String, 30);
        ensureField(kits, "QTD_COMP", FieldType::Integer);
        for (const char *name : {"VR_COMP", "VR_COMP_TOTAL", "VR_ORIG", "VR_ORIG_TOTAL"})
            ensureField(kits, name, FieldType::Numeric, 0, 4, money);
        for (const char *name : {"PESO_COMP", "PESO_TOTAL"})
            ensureField(kits, name, FieldType::Numeric, 0, 3, weight);
        ensureField(kits, "QTD_ITENS", FieldType::Integer);
    }
    db::Dataset &items = dm.cdsItensComposicoesPed;
    if (!items.Active()) {
        ensureField(items, "NUM_COMP", FieldType::Integer);
        ensureField(items, "ITEM", FieldType::Integer);
        ensureField(items, "COD_PROD", FieldType::Integer);
        ensureField(items, "DESCRICAO_PROD", FieldType::String, 60);
        ensureField(items, "UNID", FieldType::String, 5);
        for (const char *name : {"QTD_PROD", "QTD_TOTAL"})
            ensureField(items, name, FieldType::Numeric, 0, 3, weight);
        for (const char *name : {"VR_VENDA", "VR_TOTAL_COMP", "VR_TOTAL", "VR_VENDA_ORIG",
                                 "VR_TOTAL_ORIG_COMP", "VR_TOTAL_ORIG"})
            ensureField(items, name, FieldType::Numeric, 0, 4, money);
        for (const char *name : {"PESO_BRUTO", "PESO_TOTAL_COMP", "PESO_TOTAL", "FATOR"})
            ensureField(items, name, FieldType::Numeric, 0, 3, weight);
        ensureField(items, "FATORUN", FieldType::String, 5);
        ensureField(items, "FAT_OBRGMULTUNDSAUX", FieldType::String, 1);
        ensureField(items, "PERC_TOLERANCIA_FC", FieldType::Numeric, 0, 2);
        ensureField(items, "PE_QTD", FieldType::Numeric, 0, 2);
        ensureField(items, "PE_UNID", FieldType::String, 5);
        ensureField(items, "EMB", FieldType::String, 1);
        ensureField(items, "PROD_MESTRE", FieldType::Integer);
        ensureField(items, "SALDO_ESTOQUE", FieldType::Numeric, 0, 3, weight);
    }
}

QVariant trimmedText(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toString().trimmed());
}

QVariant rounded(const QVariant &value, int decimals)
{
    return value.isNull() ? QVariant() : QVariant(ArredondaValor(value.toDouble(), decimals));
}

template <class T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

db::RowSet PRC_ERP_PESQUISA_PED_KIT(db::Database &db, std::optional<int> PCOD_EMP, int PCOD_DIV,
                                    int PCOD_PED)
{
    const int company = PCOD_EMP ? *PCOD_EMP : db::currentCompany();
    QSqlQuery q = db.exec(
        text("SELECT K.NUM_COMP, K.QTD_COMP, K.DESCRICAO_COMP, I.COD_PROD, P.DESCRICAO, P.UNID,"
             " I.QTD_PROD, I.VR_VENDA, I.VR_VENDA_ORIG, P.PESO_BRUTO, P.FATOR, P.FATORUN,"
             " P.FAT_OBRGMULTUNDSAUX, P.PERC_TOLERANCIA_FC, P.PE_QTD, P.PE_UNID, I.ITEM, I.EMB,"
             " E.ESTOQUE FROM PV_PED_KIT K INNER JOIN PV_PED_KIT_ITEM I ON (I.COD_EMP ="
             " K.COD_EMP AND I.COD_PED = K.COD_PED AND I.NUM_COMP = K.NUM_COMP) LEFT JOIN"
             " CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD) LEFT JOIN"
             " CE_ESTOQUEFILIAL E ON (E.COD_EMP = I.COD_EMP AND E.COD_FIL = ? AND E.COD_PROD ="
             " I.COD_PROD) WHERE K.COD_EMP = ? AND K.COD_PED = ? ORDER BY K.NUM_COMP, I.ITEM"),
        {PCOD_DIV, company, PCOD_PED});
    db::RowSet rows;
    for (const char *name : {"EX",
                             "NUM_COMP",
                             "QTD_COMP",
                             "DESCRICAO_COMP",
                             "COD_PROD",
                             "DESCRICAO_PROD",
                             "UNID",
                             "QTD_PROD",
                             "QTD_TOTAL",
                             "VR_VENDA",
                             "VR_TOTAL",
                             "VR_VENDA_ORIG",
                             "VR_TOTAL_ORIG",
                             "PESO_BRUTO",
                             "PESO_TOTAL",
                             "FATOR",
                             "FATORUN",
                             "FAT_OBRGMULTUNDSAUX",
                             "PERC_TOLERANCIA_FC",
                             "PE_QTD",
                             "PE_UNID",
                             "ITEM",
                             "EMB",
                             "SALDO_ESTOQUE"})
        rows.columns << text(name);
    while (q.next()) {
        const int kits = q.value(1).toInt();
        const double quantity = ArredondaValor(q.value(6).toDouble(), 3);
        const double price = ArredondaValor(q.value(7).toDouble(), 2);
        const double listPrice = ArredondaValor(q.value(8).toDouble(), 2);
        const double weight = ArredondaValor(q.value(9).toDouble(), 3);
        rows.rows << QVariantList{
            QString(),
            q.value(0).toInt(),
            kits,
            trimmedText(q.value(2)),
            q.value(3),
            trimmedText(q.value(4)),
            trimmedText(q.value(5)),
            quantity,
            ArredondaValor(quantity * kits, 3),
            price,
            ArredondaValor(quantity * price, 4),
            listPrice,
            ArredondaValor(quantity * listPrice, 4),
            weight,
            ArredondaValor(quantity * weight, 3),
            rounded(q.value(10), 3),
            trimmedText(q.value(11)),
            trimmedText(q.value(12)),
            rounded(q.value(13), 2),
            rounded(q.value(14), 2),
            trimmedText(q.value(15)),
            q.value(16).toInt(),
            trimmedText(q.value(17)),
            ArredondaValor(q.value(18).toDouble(), 3),
        };
    }
    return rows;
}

void PRC_ERP_INSERE_PV_PED_KIT(db::Database &db, const PRC_ERP_INSERE_PV_PED_KIT_Args &args)
{
    db::Transaction tx(db);
    db.exec(text("INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP, QTD_COMP,"
                 " DESCRICAO_COMP) VALUES (?, ?, ?, ?, ?)"),
            {args.PCOD_EMP, args.PCOD_PED, args.PNUM_COMP, args.PQTD_COMP,
             trimmedText(orNull(args.PDESCRICAO_COMP))});
    tx.commit();
}

void PRC_ERP_INSERE_PV_PED_KIT_ITEM(db::Database &db,
                                    const PRC_ERP_INSERE_PV_PED_KIT_ITEM_Args &args)
{
    db::Transaction tx(db);
    db.exec(
        text("INSERT INTO PV_PED_KIT_ITEM (COD_EMP, COD_PED, NUM_COMP, ITEM, COD_PROD,"
             " QTD_PROD, VR_VENDA, VR_VENDA_ORIG, EMB) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
             " ?)"),
        {args.PCOD_EMP, args.PCOD_PED, args.PNUM_COMP, args.PITEM, args.PCOD_PROD,
         rounded(orNull(args.PQTD_PROD), 3), rounded(orNull(args.PVR_VENDA), 2),
         rounded(orNull(args.PVR_VENDA_ORIG), 2), trimmedText(orNull(args.PEMB))});
    tx.commit();
}

db::RowSet PesquisaComposicoesKitPedido(Tdm_venda &dm, int order, int branch)
{
    return PRC_ERP_PESQUISA_PED_KIT(dm.Connection(), db::currentCompany(), branch, order);
}

void MontaComposicoesKitPedido(Tdm_venda &dm, const db::RowSet &rows)
{
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &items = dm.cdsItensComposicoesPed;
    double value = 0, listValue = 0, weight = 0;
    int counter = 0;
    const auto field = [](db::Dataset &d, const char *name) -> db::Field & {
        return d.FieldByName(text(name));
    };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const auto row = [&rows, r](const char *name) { return rows.value(r, text(name)); };
        const int number = row("NUM_COMP").toInt();
        if (kits.IsEmpty() || field(kits, "NUM_COMP").AsInteger() != number) {
            kits.Append();
            field(kits, "NUM_COMP").SetValue(number);
            field(kits, "DESCRICAO_COMP").SetValue(row("DESCRICAO_COMP"));
            field(kits, "QTD_COMP").SetValue(row("QTD_COMP"));
            kits.Post();
            value = listValue = weight = 0;
            counter = 0;
        }
        const double times = field(kits, "QTD_COMP").AsFloat();
        const double kitValue = row("VR_TOTAL").toDouble();
        const double kitListValue = row("VR_TOTAL_ORIG").toDouble();
        const double kitWeight = row("PESO_TOTAL").toDouble();

        kits.Edit();
        value = ArredondaValor(value + kitValue, 4);
        field(kits, "VR_COMP").SetValue(value);
        field(kits, "VR_COMP_TOTAL").SetValue(ArredondaValor(times * value, 4));
        listValue = ArredondaValor(listValue + kitListValue, 4);
        field(kits, "VR_ORIG").SetValue(listValue);
        field(kits, "VR_ORIG_TOTAL").SetValue(ArredondaValor(times * listValue, 4));
        weight = ArredondaValor(weight + kitWeight, 3);
        field(kits, "PESO_COMP").SetValue(weight);
        field(kits, "PESO_TOTAL").SetValue(ArredondaValor(times * weight, 3));
        field(kits, "QTD_ITENS").SetValue(++counter);
        kits.Post();

        items.Append();
        for (const char *name :
             {"NUM_COMP", "COD_PROD", "DESCRICAO_PROD", "UNID", "QTD_PROD", "QTD_TOTAL", "VR_VENDA",
              "VR_VENDA_ORIG", "PESO_BRUTO", "FATOR", "FATORUN", "FAT_OBRGMULTUNDSAUX",
              "PERC_TOLERANCIA_FC", "PE_QTD", "PE_UNID", "ITEM", "SALDO_ESTOQUE", "EMB"})
            field(items, name).SetValue(row(name));
        field(items, "VR_TOTAL_COMP").SetValue(kitValue);
        field(items, "VR_TOTAL").SetValue(ArredondaValor(kitValue * times, 4));
        field(items, "VR_TOTAL_ORIG_COMP").SetValue(kitListValue);
        field(items, "VR_TOTAL_ORIG").SetValue(ArredondaValor(kitListValue * times, 4));
        field(items, "PESO_TOTAL_COMP").SetValue(kitWeight);
        field(items, "PESO_TOTAL").SetValue(ArredondaValor(kitWeight * times, 3));
        items.Post();
    }
}

bool CarregaComposicoesKitPedido(Tdm_venda &dm, int order, int branch)
{
    dm.cdsItensComposicoesPed.Close();
    dm.cdsComposicoesPed.Close();
    db::RowSet rows;
    try {
        rows = PesquisaComposicoesKitPedido(dm, order, branch);
    } catch (const std::exception &e) {
        MensagemSistema(text("ERRO ao Pesquisar Composição de Kits!\nMsg.Original: ") +
                            originalMessage(e),
                        text("E"));
        return false;
    }
    if (rows.isEmpty())
        return true;
    CriaComposicoesKitPedido(dm);
    MontaComposicoesKitPedido(dm, rows);
    return true;
}

bool RemoveComposicoesKitPedido(Tdm_venda &dm, int order, QString &error)
{
    try {
        db::Database &db = dm.Connection();
        const QVariantList key{db::currentCompany(), order};
        db.exec(text("DELETE FROM PV_PED_KIT_ITEM WHERE COD_EMP = ? AND COD_PED = ?"), key);
        db.exec(text("DELETE FROM PV_PED_KIT WHERE COD_EMP = ? AND COD_PED = ?"), key);
        return true;
    } catch (const std::exception &e) {
        error = text("Não foi possível remover Composição de Kit!\n") + originalMessage(e);
        return false;
    }
}

bool InsereComposicaoKitPedido(Tdm_venda &dm, int order, QString &error)
{
    try {
        const db::Dataset &kits = dm.cdsComposicoesPed;
        const QVariant descricao = kits.FieldByName(text("DESCRICAO_COMP")).Value();
        PRC_ERP_INSERE_PV_PED_KIT_Args args;
        args.PCOD_EMP = db::currentCompany();
        args.PCOD_PED = order;
        args.PNUM_COMP = kits.FieldByName(text("NUM_COMP")).AsInteger();
        args.PQTD_COMP = kits.FieldByName(text("QTD_COMP")).AsInteger();
        if (!descricao.isNull())
            args.PDESCRICAO_COMP = descricao.toString();
        PRC_ERP_INSERE_PV_PED_KIT(dm.Connection(), args);
        return true;
    } catch (const std::exception &e) {
        error =
            text("Não foi possível inserir Mestre da Composição de Kit!\n") + originalMessage(e);
        return false;
    }
}

bool InsereItemComposicaoKitPedido(Tdm_venda &dm, int order, QString &error)
{
    try {
        const db::Dataset &items = dm.cdsItensComposicoesPed;
        const auto value = [&items](const char *name) {
            return items.FieldByName(text(name)).Value();
        };
        const auto number = [&value](const char *name) -> std::optional<double> {
            const QVariant v = value(name);
            return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
        };
        const QVariant emb = value("EMB");
        PRC_ERP_INSERE_PV_PED_KIT_ITEM_Args args;
        args.PCOD_EMP = db::currentCompany();
        args.PCOD_PED = order;
        args.PNUM_COMP = value("NUM_COMP").toInt();
        args.PITEM = value("ITEM").toInt();
        args.PCOD_PROD = items.FieldByName(text("COD_PROD")).AsInteger();
        args.PQTD_PROD = number("QTD_PROD");
        args.PVR_VENDA = number("VR_VENDA");
        args.PVR_VENDA_ORIG = number("VR_VENDA_ORIG");
        if (!emb.isNull())
            args.PEMB = emb.toString();
        PRC_ERP_INSERE_PV_PED_KIT_ITEM(dm.Connection(), args);
        return true;
    } catch (const std::exception &e) {
        error = text("Nã foi possível inserir Itens da Composição de Kit!\n") + originalMessage(e);
        return false;
    }
}

bool GravaComposicoesKitPedido(Tdm_venda &dm, int order, QString &error)
{
    error.clear();
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &items = dm.cdsItensComposicoesPed;
    try {
        db::Transaction tx(dm.Connection());
        if (kits.Active())
            kits.First();
        if (!RemoveComposicoesKitPedido(dm, order, error))
            return false;
        if (kits.Active() && items.Active()) {
            for (kits.First(); !kits.Eof(); kits.Next()) {
                if (!InsereComposicaoKitPedido(dm, order, error))
                    return false;
                // The detail shows this composition's items only.
                for (items.First(); !items.Eof(); items.Next()) {
                    if (!InsereItemComposicaoKitPedido(dm, order, error))
                        return false;
                }
            }
        }
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        if (error.isEmpty())
            error = errorMessage(e);
        return false;
    }
}

void CriaComposicoesKitPedido(Tdm_venda &dm)
{
    ensureStructure(dm);
    if (!dm.cdsComposicoesPed.Active())
        dm.cdsComposicoesPed.CreateDataSet();
    if (!dm.cdsItensComposicoesPed.Active())
        dm.cdsItensComposicoesPed.CreateDataSet();
}

} // namespace tarvo::sales
