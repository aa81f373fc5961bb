#include "sales/kits_encontrados.h"

#include "framework/core/rounding.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

double dinheiro(double v)
{
    return ArredondaValor(v, 4);
}

QVariant valor(const db::RowSet &rows, int row, const char *column)
{
    return rows.value(row, QString::fromLatin1(column));
}

void anotaFaltas(ComponenteKitEncontrado &i, KitEncontrado &kit)
{
    if (!(i.VR_VENDA > 0))
        i.OBS = QString::fromUtf8(kObsSemPreco);
    if (i.QTD > i.SALDO_ESTOQUE)
        i.OBS += QString::fromUtf8(kObsSemEstoque);
    if (!i.OBS.isEmpty())
        kit.OBS = QString::fromUtf8(kObsKitIncompleto);
}

void produtoDaLinha(ComponenteKitEncontrado &i, const db::RowSet &rows, int r)
{
    i.SALDO_ESTOQUE = valor(rows, r, "SALDO_ESTOQUE").toDouble();
    i.PESO_BRUTO = valor(rows, r, "PESO_BRUTO").toDouble();
    i.PESO_TOTAL = valor(rows, r, "PESO_TOTAL").toDouble();
    i.VR_VENDA = valor(rows, r, "VR_VENDA").toDouble();
    i.VR_TOTAL = valor(rows, r, "VR_TOTAL").toDouble();
    i.FATOR = valor(rows, r, "FATOR").toDouble();
    i.FATORUN = valor(rows, r, "FATORUN").toString();
    i.FAT_OBRGMULTUNDSAUX = valor(rows, r, "FAT_OBRGMULTUNDSAUX").toString();
    i.PERC_TOLERANCIA_FC = valor(rows, r, "PERC_TOLERANCIA_FC").toDouble();
    i.PE_QTD = valor(rows, r, "PE_QTD").toDouble();
    i.PE_UNID = valor(rows, r, "PE_UNID").toString();
}

} // namespace

QList<KitEncontrado> AgrupaKits(const db::RowSet &rows)
{
    QList<KitEncontrado> kits;
    for (int r = 0; r < rows.rows.size(); ++r) {
        const int kit = valor(rows, r, "COD_PROD").toInt();
        if (kits.isEmpty() || kits.last().COD_PROD != kit) {
            KitEncontrado k;
            k.COD_PROD = kit;
            k.DESCRICAO = valor(rows, r, "DESCRICAO_KIT").toString();
            kits << k;
        }
        KitEncontrado &k = kits.last();
        ComponenteKitEncontrado i;
        i.COD_PROD = valor(rows, r, "COD_COMPONENTE").toInt();
        i.DESCRICAO = valor(rows, r, "DESCRICAO_COMP").toString();
        i.UNID = valor(rows, r, "UNID").toString();
        i.QTD = valor(rows, r, "QTD_COMPONENTE").toDouble();
        i.VR_VENDA_ORIG = valor(rows, r, "VR_VENDA_ORIG").toDouble();
        i.VR_TOTAL_ORIG = valor(rows, r, "VR_VENDA_ORIG_TOTAL").toDouble();
        produtoDaLinha(i, rows, r);
        k.VR_VENDA = dinheiro(k.VR_VENDA + i.VR_TOTAL);
        k.VR_VENDA_ORIG = dinheiro(k.VR_VENDA_ORIG + i.VR_TOTAL_ORIG);
        k.PESO += i.PESO_TOTAL;
        anotaFaltas(i, k);
        k.itens << i;
        k.QTD_ITENS = int(k.itens.size());
        k.VR_TOTAL = k.VR_VENDA;
        k.VR_TOTAL_ORIG = k.VR_VENDA_ORIG;
        k.PESO_TOTAL = k.PESO;
    }
    return kits;
}

QList<KitEncontrado> AgrupaHistoricoKits(const db::RowSet &rows)
{
    QList<KitEncontrado> kits;
    for (int r = 0; r < rows.rows.size(); ++r) {
        const int pedido = valor(rows, r, "COD_PED").toInt();
        const int numero = valor(rows, r, "NUM_COMP").toInt();
        if (kits.isEmpty() || kits.last().COD_PED != pedido || kits.last().NUM_COMP != numero) {
            KitEncontrado k;
            k.COD_PED = pedido;
            k.NUM_COMP = numero;
            k.DESCRICAO = valor(rows, r, "DESCRICAO_COMP").toString();
            k.COD_CLI = valor(rows, r, "COD_CLI").toInt();
            k.RAZAO_SOCIAL = valor(rows, r, "RAZAO_SOCIAL").toString();
            k.QTD_COMP = valor(rows, r, "QTD_COMP").toInt();
            kits << k;
        }
        KitEncontrado &k = kits.last();
        ComponenteKitEncontrado i;
        i.COD_PROD = valor(rows, r, "COD_PROD").toInt();
        i.DESCRICAO = valor(rows, r, "DESCRICAO").toString();
        i.UNID = valor(rows, r, "UNID").toString();
        i.QTD = valor(rows, r, "QTD_PROD").toDouble();
        i.VR_VENDA_ORIG = valor(rows, r, "VR_VENDA_ANTERIOR").toDouble();
        i.VR_TOTAL_ORIG = valor(rows, r, "VR_TOTAL_ANTERIOR").toDouble();
        i.EMB =
            valor(rows, r, "EMB").toString().isEmpty() ? u"N"_s : valor(rows, r, "EMB").toString();
        produtoDaLinha(i, rows, r);
        k.VR_VENDA_ORIG = dinheiro(k.VR_VENDA_ORIG + i.VR_TOTAL_ORIG);
        k.VR_VENDA = dinheiro(k.VR_VENDA + i.VR_TOTAL);
        k.PESO += i.PESO_TOTAL;
        k.VR_TOTAL_ORIG = dinheiro(k.VR_VENDA_ORIG * k.QTD_COMP);
        k.VR_TOTAL = dinheiro(k.VR_VENDA * k.QTD_COMP);
        k.PESO_TOTAL = k.PESO * k.QTD_COMP;
        anotaFaltas(i, k);
        k.itens << i;
        k.QTD_ITENS = int(k.itens.size());
    }
    return kits;
}

ComposicaoKit ComposicaoDosKits(const QList<KitEncontrado> &kits, bool historico)
{
    ComposicaoKit c;
    bool primeiro = true;
    double valor = 0;
    double peso = 0;
    for (const KitEncontrado &k : kits) {
        if (!k.CH)
            continue;
        if (primeiro)
            c.DESCRICAO_COMP = k.DESCRICAO;
        primeiro = false;
        for (const ComponenteKitEncontrado &i : k.itens) {
            ItemComposicaoKit r;
            r.COD_PROD = i.COD_PROD;
            r.DESCRICAO = i.DESCRICAO;
            r.UNID = i.UNID;
            r.QTD = i.QTD;
            r.VR_VENDA = r.VR_VENDA_ATUAL = i.VR_VENDA;
            r.VR_TOTAL = r.VR_TOTAL_ATUAL = i.VR_TOTAL;
            r.PESO_BRUTO = i.PESO_BRUTO;
            r.PESO_TOTAL = i.PESO_TOTAL;
            r.SALDO_ESTOQUE = i.SALDO_ESTOQUE;
            r.FATOR = i.FATOR;
            r.FATORUN = i.FATORUN;
            r.FAT_OBRGMULTUNDSAUX = i.FAT_OBRGMULTUNDSAUX;
            r.PERC_TOLERANCIA_FC = i.PERC_TOLERANCIA_FC;
            r.PE_QTD = i.PE_QTD;
            r.PE_UNID = i.PE_UNID;
            r.EMB = u"N"_s;
            const bool semEstoque = historico ? !(i.SALDO_ESTOQUE > 0) : i.QTD > i.SALDO_ESTOQUE;
            r.CONS = semEstoque || !(i.VR_VENDA > 0) ? 5 : -1;
            valor += r.VR_TOTAL;
            peso += r.PESO_TOTAL;
            c.itens << r;
        }
    }
    c.QTD_COMP = 1;
    c.VR_COMP_ORIG = c.VR_COMP_ATUAL = c.VR_COMP_INSERIDO = c.VR_TOTAL = dinheiro(valor);
    c.PESO_COMP = c.PESO_TOTAL = peso;
    c.QTD_ITENS = int(c.itens.size());
    return c;
}

} // namespace tarvo::sales
