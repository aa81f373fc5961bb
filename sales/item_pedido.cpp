#include "sales/item_pedido.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/row_set.h"
#include "framework/db/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

const db::Field *campo(const db::Dataset &d, const char *name)
{
    return d.FindField(text(name));
}

double numero(const db::Dataset &d, const char *name)
{
    const db::Field *f = campo(d, name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

int inteiro(const db::Dataset &d, const char *name)
{
    const db::Field *f = campo(d, name);
    if (!f || f->IsNull())
        return 0;
    // COD_PROD is stored as text; a non-numeric text is no product.
    bool ok = false;
    const int v = f->Value().toString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString texto(const db::Dataset &d, const char *name, const QString &padrao = QString())
{
    const db::Field *f = campo(d, name);
    return f && !f->IsNull() ? f->AsString().trimmed() : padrao;
}

void grava(db::Dataset &d, const char *name, const QVariant &value)
{
    if (db::Field *f = d.FindField(text(name)))
        f->SetValue(value);
}

} // namespace

std::optional<ProdutoItemPedido> LeProdutoItemPedido(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(text("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                          {company, product});
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    const auto v = [&](const char *c) { return q.value(db::requireColumn(r, text(c))); };
    const auto s = [&](const char *c) { return v(c).toString().trimmed(); };
    ProdutoItemPedido p;
    p.COD_PROD = v("COD_PROD").toInt();
    p.DESCRICAO = s("DESCRICAO");
    p.UNID = s("UNID");
    p.FATORUN = s("FATORUN");
    p.FATOR = v("FATOR").toDouble();
    p.PE_UNID = s("PE_UNID");
    p.PE_QTD = v("PE_QTD").toDouble();
    p.COD_SET = v("COD_SET");
    p.PROD_MESTRE = v("PROD_MESTRE").toInt();
    p.INC_ICM = s("INC_ICM");
    p.FAT_OBRGMULTUNDSAUX = s("FAT_OBRGMULTUNDSAUX");
    p.PROCODBAR = s("PROCODBAR");
    p.CODBARRAS = s("CODBARRAS");
    p.VR_VENDA = v("VR_VENDA").toDouble();
    p.VR_COMPRA = v("VR_COMPRA").toDouble();
    p.PERC_PMC = v("PERC_PMC").toDouble();
    p.ESTOQUE = v("ESTOQUE").toDouble();
    p.SITTRIBUT = s("SITTRIBUT");
    p.COD_PROD_VASILHAME = v("COD_PROD_VASILHAME").toInt();
    p.DESCONTARAV = s("DESCONTARAV");
    p.DESC1AV = v("DESC1AV").toDouble();
    p.DESC2AV = v("DESC2AV").toDouble();
    return p;
}

ItemPedido ItemPedido::le(const db::Dataset &d)
{
    ItemPedido i;
    i.ITEM = inteiro(d, "ITEM");
    i.COD_PROD = inteiro(d, "COD_PROD");
    i.UNID = texto(d, "UNID");
    i.QTD = numero(d, "QTD");
    i.QTD_SOLIC = numero(d, "QTD_SOLIC");
    i.VR_UNIT = numero(d, "VR_UNIT");
    i.VR_VENDA_ORIG = numero(d, "VR_VENDA_ORIG");
    i.DESCONTO = numero(d, "DESCONTO");
    i.VR_TOTAL = numero(d, "VR_TOTAL");
    i.VR_CUSTO = numero(d, "VR_CUSTO");
    i.COMISSAO = numero(d, "COMISSAO");
    i.COMISSAODIFVDRPRD = numero(d, "COMISSAODIFVDRPRD");
    i.COMISSAODIFVDRDESC = numero(d, "COMISSAODIFVDRDESC");
    i.COD_LSTPRC = texto(d, "COD_LSTPRC");
    i.SENHA_NEGOC_ESPECIFICA = inteiro(d, "SENHA_NEGOC_ESPECIFICA");
    i.PERC_DESCONTO_INTDUAL = numero(d, "PERC_DESCONTO_INTDUAL");
    i.VR_UNIT_REF_CONV = numero(d, "VR_UNIT_REF_CONV");
    i.VLR_FRETE_PROD = numero(d, "VLR_FRETE_PROD");
    i.VLR_SERV = numero(d, "VLR_SERV");
    i.VR_UNIT_SEM_SERVICO = numero(d, "VR_UNIT_SEM_SERVICO");
    i.PERC_PMC = numero(d, "PERC_PMC");
    i.CANCELADO = texto(d, "CANCELADO", text("N"));
    i.TIPO_OPER = texto(d, "TIPO_OPER", text("VDA"));
    i.COD_PROD_VASILHAME = inteiro(d, "COD_PROD_VASILHAME");
    return i;
}

void ItemPedido::grava(db::Dataset &d) const
{
    sales::grava(d, "ITEM", ITEM);
    sales::grava(d, "COD_PROD", COD_PROD > 0 ? QVariant(QString::number(COD_PROD)) : QVariant());
    sales::grava(d, "UNID", UNID.isEmpty() ? QVariant() : QVariant(UNID));
    sales::grava(d, "QTD", QTD);
    sales::grava(d, "QTD_SOLIC", QTD_SOLIC);
    sales::grava(d, "VR_UNIT", VR_UNIT);
    sales::grava(d, "VR_VENDA_ORIG", VR_VENDA_ORIG);
    sales::grava(d, "DESCONTO", DESCONTO);
    sales::grava(d, "VR_TOTAL", VR_TOTAL);
    sales::grava(d, "VR_CUSTO", VR_CUSTO);
    sales::grava(d, "COMISSAO", COMISSAO);
    sales::grava(d, "COMISSAODIFVDRPRD", COMISSAODIFVDRPRD);
    sales::grava(d, "COMISSAODIFVDRDESC", COMISSAODIFVDRDESC);
    sales::grava(d, "COD_LSTPRC", COD_LSTPRC.isEmpty() ? QVariant() : QVariant(COD_LSTPRC));
    sales::grava(d, "SENHA_NEGOC_ESPECIFICA", SENHA_NEGOC_ESPECIFICA);
    sales::grava(d, "PERC_DESCONTO_INTDUAL", PERC_DESCONTO_INTDUAL);
    sales::grava(d, "VR_UNIT_REF_CONV", VR_UNIT_REF_CONV);
    sales::grava(d, "VLR_FRETE_PROD", VLR_FRETE_PROD);
    sales::grava(d, "VLR_SERV", VLR_SERV);
    sales::grava(d, "VR_UNIT_SEM_SERVICO", VR_UNIT_SEM_SERVICO);
    sales::grava(d, "PERC_PMC", PERC_PMC);
    sales::grava(d, "CANCELADO", CANCELADO);
    sales::grava(d, "TIPO_OPER", TIPO_OPER);
    sales::grava(d, "COD_PROD_VASILHAME",
                 COD_PROD_VASILHAME > 0 ? QVariant(COD_PROD_VASILHAME) : QVariant());
}

QList<ItemPedido> ItensDoPedido(db::Dataset &items)
{
    QList<ItemPedido> itens;
    if (!items.Active())
        return itens;
    const db::Bookmark mark = items.GetBookmark();
    for (items.First(); !items.Eof(); items.Next())
        itens << ItemPedido::le(items);
    if (items.BookmarkValid(mark))
        items.GotoBookmark(mark);
    return itens;
}

double PrecoUnitarioGuardado(double vrUnit)
{
    const int casas =
        db::columnScale(QStringLiteral("PV_PED_ITEM"), QStringLiteral("VR_UNIT")).value_or(2);
    return db::roundToScale(vrUnit, casas);
}

} // namespace tarvo::sales
