#include "stock/devolucao_venda.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "stock/tdm_est.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

using db::FieldType;

struct Campo {
    const char *nome;
    FieldType tipo;
    int tamanho;
    const char *rotulo;
    const char *formato;
};

void estrutura(db::Dataset &d, std::initializer_list<Campo> campos)
{
    if (d.Active())
        return;
    if (d.FieldDefs().isEmpty())
        for (const Campo &c : campos)
            d.addFieldDef(QString::fromUtf8(c.nome), c.tipo, c.tamanho);
    d.CreateDataSet();
    for (const Campo &c : campos) {
        db::Field &f = d.FieldByName(QString::fromUtf8(c.nome));
        if (c.rotulo)
            f.SetDisplayLabel(QString::fromUtf8(c.rotulo));
        if (c.formato)
            f.SetDisplayFormat(QString::fromUtf8(c.formato));
    }
}

const char *const kQtd = "#,##0.000";
const char *const kValor = "#,##0.00";

void esvazia(db::Dataset &d)
{
    if (d.State() != db::DatasetState::Browse)
        d.Cancel();
    d.SetFiltered(false);
    d.EmptyDataSet();
}

QString S(const char *t)
{
    return QString::fromUtf8(t);
}

// One return row from the values of an order item.
void incluiDevolucao(db::Dataset &devol, const QVariantList &v, int filial)
{
    // v: Cod_Emp, Cod_Ped, Item, Cod_Prod, Qtd, Vr_Unit, Vr_Venda_Orig, Vr_Total, Descricao
    devol.Append();
    const char *const nomes[] = {"Cod_Emp", "Cod_Ped",       "Item",     "Cod_Prod", "Qtd",
                                 "Vr_Unit", "Vr_Venda_Orig", "Vr_Total", "Descricao"};
    for (int i = 0; i < 9; ++i)
        devol.FieldByName(S(nomes[i])).SetValue(v.value(i));
    devol.FieldByName(S("Cod_Fil")).SetValue(filial);
    devol.Post();
}

QVariantList valoresItem(const db::Dataset &d)
{
    QVariantList v;
    for (const char *n : {"Cod_Emp", "Cod_Ped", "Item", "Cod_Prod", "Qtd", "Vr_Unit",
                          "Vr_Venda_Orig", "Vr_Total", "Descricao"})
        v << d.FieldByName(S(n)).Value();
    return v;
}

ItemDevolvido itemDe(const db::Dataset &d, bool qtdDevolvida)
{
    ItemDevolvido i;
    i.codEmp = d.FieldByName(S("Cod_Emp")).AsInteger();
    i.codFil = d.FieldByName(S("Cod_Fil")).AsInteger();
    i.codPed = d.FieldByName(S("Cod_Ped")).AsInteger();
    i.item = d.FieldByName(S("Item")).AsInteger();
    i.codProd = d.FieldByName(S("Cod_Prod")).AsInteger();
    i.descricao = d.FieldByName(S("Descricao")).AsString();
    i.qtd = d.FieldByName(S(qtdDevolvida ? "QtdDevol" : "Qtd")).AsFloat();
    i.vrUnit = d.FieldByName(S("Vr_Unit")).AsFloat();
    i.vrTotal = d.FieldByName(S("Vr_Total")).AsFloat();
    i.vrVendaOrig = d.FieldByName(S("Vr_Venda_Orig")).AsFloat();
    return i;
}

// The items of the company's orders, with their products, by order and item; `produto` not
// blank: only that product's. No order: a query that finds nothing.
QSqlQuery consultaItens(db::Database &db, int empresa, const QList<int> &pedidos,
                        const QString &produto)
{
    QVariantList binds{empresa};
    QStringList marcas;
    for (int n : pedidos) {
        marcas << S("?");
        binds << n;
    }
    if (marcas.isEmpty()) {
        marcas << S("?");
        binds << QVariant(QMetaType(QMetaType::Int));
    }
    QString sql = S("SELECT I.COD_EMP, I.COD_PED, I.ITEM, I.COD_PROD, I.QTD, I.VR_UNIT,"
                    " I.VR_VENDA_ORIG, I.VR_TOTAL, PR.DESCRICAO FROM PV_PED_ITEM I JOIN"
                    " CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = ") +
                  db.dialect().integerCode(S("TRIM(I.COD_PROD)")) +
                  S(" WHERE I.COD_EMP = ? AND I.COD_PED IN (") + marcas.join(S(", ")) + S(")");
    if (!produto.isEmpty()) {
        sql += S(" AND I.COD_PROD = ?");
        binds << produto;
    }
    return db.exec(sql + S(" ORDER BY I.COD_PED, I.ITEM"), binds);
}

} // namespace

void PreparaDatasetsDevolucao(Tdm_est &est)
{
    estrutura(est.cdsPedido, {{"Cod_Emp", FieldType::Integer, 0, nullptr, nullptr},
                              {"Cod_Fil", FieldType::Integer, 0, nullptr, nullptr},
                              {"Cod_Ped", FieldType::Integer, 0, "Pedido", nullptr},
                              {"NF", FieldType::Integer, 0, "NF", nullptr},
                              {"Data", FieldType::DateTime, 0, "Data", "dd/MM/yyyy"},
                              {"NomeFantasia", FieldType::String, 60, "Nome Fantasia", nullptr},
                              {"Cod_PedExpand", FieldType::Integer, 0, nullptr, nullptr}});
    estrutura(est.cdsItens, {{"Cod_Emp", FieldType::Integer, 0, nullptr, nullptr},
                             {"Cod_Ped", FieldType::Integer, 0, nullptr, nullptr},
                             {"Item", FieldType::Integer, 0, "Item", nullptr},
                             {"Cod_Prod", FieldType::Integer, 0, "Cód. Prod.", nullptr},
                             {"Qtd", FieldType::Float, 0, "Qtd", kQtd},
                             {"Vr_Unit", FieldType::Float, 0, "Vr. Unit", kValor},
                             {"Vr_Venda_Orig", FieldType::Float, 0, "Vr. Venda Orig.", kValor},
                             {"Vr_Total", FieldType::Float, 0, "Vr. Total", kValor},
                             {"Descricao", FieldType::String, 60, "Descrição", nullptr}});
    if (!est.cdsItens.MasterSource()) {
        est.cdsItens.SetMasterSource(&est.cdsPedido, S("Cod_Emp;Cod_Ped"));
        est.cdsItens.SetIndexFieldNames(S("Cod_Ped;Item"));
    }
    estrutura(est.cdsItensDevol,
              {{"Item", FieldType::Integer, 0, "Item", nullptr},
               {"Cod_Prod", FieldType::Integer, 0, "Cód. Prod.", nullptr},
               {"Descricao", FieldType::String, 60, "Descrição", nullptr},
               {"Qtd", FieldType::Float, 0, "Qtd", kQtd},
               {"Vr_Unit", FieldType::Float, 0, "Vr.Un.Prat.", kValor},
               {"Vr_Total", FieldType::Float, 0, "Vr.Total", kValor},
               {"Vr_Venda_Orig", FieldType::Float, 0, "Vr.Un.Orig", kValor},
               {"QtdDevol", FieldType::Float, 0, "Qtd. Devolvida", kQtd},
               {"Cod_Ped", FieldType::Integer, 0, "Cód. Ped", nullptr},
               {"Cod_Fil", FieldType::Integer, 0, nullptr, nullptr},
               {"Cod_Emp", FieldType::Integer, 0, nullptr, nullptr}});
    esvazia(est.cdsPedido);
    esvazia(est.cdsItens);
    esvazia(est.cdsItensDevol);
}

int ConsultaPedidosDevolucao(Tdm_est &est, const FiltroPedidosDevolucao &f)
{
    PreparaDatasetsDevolucao(est);
    db::Database &db = est.Connection();
    // The period's last day counts whole: DATA keeps the time of the order.
    const QVariantList binds{f.empresa, f.filial, f.inicial, f.final.addDays(1), f.cliente};
    QSqlQuery p = db.exec(S("SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.NF, P.DATA, C.NOME_FANTASIA"
                            " FROM PV_PEDIDO P JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND"
                            " C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND"
                            " P.DATA >= ? AND P.DATA < ? AND P.COD_CLI = ? AND P.SITUACAO = 'F'"
                            " ORDER BY P.COD_PED"),
                          binds);
    db::Dataset &ped = est.cdsPedido;
    ped.DisableControls();
    QList<int> numeros;
    while (p.next()) {
        ped.Append();
        for (int i = 0; i < 6; ++i)
            ped.Fields(i).SetValue(p.value(i));
        ped.Post();
        numeros << p.value(2).toInt();
    }
    QSqlQuery i = consultaItens(db, f.empresa, numeros, QString());
    db::Dataset &itens = est.cdsItens;
    itens.DisableControls();
    // Every order's items go in at once: the detail shows the current order's.
    itens.SetMasterSource(nullptr, QString());
    while (i.next()) {
        itens.Append();
        for (int c = 0; c < 9; ++c)
            itens.Fields(c).SetValue(c == 3 ? QVariant(i.value(c).toString().trimmed().toInt())
                                            : i.value(c));
        itens.Post();
    }
    itens.SetMasterSource(&ped, S("Cod_Emp;Cod_Ped"));
    ped.First();
    ped.EnableControls();
    itens.EnableControls();
    return int(numeros.size());
}

int ConsultaItensDocumento(Tdm_est &est, const FiltroDocumentoDevolucao &f)
{
    PreparaDatasetsDevolucao(est);
    db::Database &db = est.Connection();
    // The orders first, then their items by key: read the other way round, the items of the
    // whole company would be walked to find the order's.
    QSqlQuery p = db.exec(f.porNF ? S("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                      " NF = ? AND COD_DIV = ? AND SITUACAO = 'F'")
                                  : S("SELECT COD_PED FROM PV_PEDIDO WHERE COD_EMP = ? AND"
                                      " COD_PED = ? AND COD_DIV = ? AND SITUACAO = 'F'"),
                          {f.empresa, f.numero, f.filial});
    QList<int> numeros;
    while (p.next())
        numeros << p.value(0).toInt();
    QSqlQuery q = consultaItens(db, f.empresa, numeros, f.produto.trimmed());
    db::Dataset &devol = est.cdsItensDevol;
    int linhas = 0;
    while (q.next()) {
        QVariantList v;
        for (int c = 0; c < 9; ++c)
            v << (c == 3 ? QVariant(q.value(c).toString().trimmed().toInt()) : q.value(c));
        incluiDevolucao(devol, v, f.filial);
        ++linhas;
    }
    devol.First();
    return linhas;
}

void MoveParaDevolucao(Tdm_est &est, int filial, bool soItemAtual)
{
    db::Dataset &ped = est.cdsPedido;
    db::Dataset &itens = est.cdsItens;
    if (!ped.Active() || ped.IsEmpty() || itens.IsEmpty())
        return;
    if (soItemAtual) {
        if (itens.FieldByName(S("Cod_Ped")).IsNull())
            return;
        incluiDevolucao(est.cdsItensDevol, valoresItem(itens), filial);
        itens.Delete();
        return;
    }
    while (!itens.IsEmpty()) {
        itens.First();
        incluiDevolucao(est.cdsItensDevol, valoresItem(itens), filial);
        itens.Delete();
    }
}

void RetornaItemPedido(Tdm_est &est)
{
    db::Dataset &devol = est.cdsItensDevol;
    if (!devol.Active() || devol.IsEmpty())
        return;
    if (devol.State() != db::DatasetState::Browse)
        devol.Cancel();
    QVariantList v = valoresItem(devol);
    v[7] = ArredondaValor(v[4].toDouble() * v[5].toDouble(), 2);
    db::Dataset &itens = est.cdsItens;
    // Back under its own order, which the detail may not be showing.
    itens.SetMasterSource(nullptr, QString());
    itens.Append();
    for (int c = 0; c < 9; ++c)
        itens.Fields(c).SetValue(v[c]);
    itens.Post();
    itens.SetMasterSource(&est.cdsPedido, S("Cod_Emp;Cod_Ped"));
    devol.Delete();
}

ResultadoDevolucao DevolucaoPorPeriodo(Tdm_est &est)
{
    ResultadoDevolucao r;
    db::Dataset &devol = est.cdsItensDevol;
    if (!devol.Active())
        return r;
    devol.CheckBrowseMode();
    for (devol.First(); !devol.Eof(); devol.Next())
        if (!devol.FieldByName(S("QtdDevol")).IsNull())
            r.itens.push_back(itemDe(devol, true));
    devol.First();
    if (!r.itens.empty())
        r.origem = ResultadoDevolucao::Origem::Periodo;
    return r;
}

ResultadoDevolucao DevolucaoPorDocumento(Tdm_est &est)
{
    ResultadoDevolucao r;
    db::Dataset &devol = est.cdsItensDevol;
    if (!devol.Active() || devol.IsEmpty())
        return r;
    r.itens.push_back(itemDe(devol, false));
    r.origem = ResultadoDevolucao::Origem::PorCodigo;
    return r;
}

} // namespace tarvo::stock
