// The server routines of the printed price lists III to VI (see listas_impressas.h).

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "pricing/listas_impressas.h"
#include "pricing/routine_values.h"
#include "stock/routine_params.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::pricing {

namespace {

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QVariant duasCasas(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(ArredondaValor(v.toDouble(), 2));
}

struct Item {
    QVariant preco, obs, destaque, minimo, descontoMaximo;
};

struct Faixa {
    QVariant qtdMin, qtdMax, preco;
};

struct Produto {
    int codigo = 0;
    QString exibe, descricao, unidade, pe, obs, grupo, fabricante;
    QVariant estoquePE;
};

struct Lista {
    QString codigo, abreviacao;
    QVariant inicio, fim;
    QHash<int, Item> itens;
    QHash<int, QList<Faixa>> faixas;
};

struct Escolhas {
    int empresa = 0;
    int tipo = OrdemAlfabetica;
    QStringList listas;
    bool saldoPositivo = false;
    QList<int> itens;
    int filial = 0;
};

template <typename Args> Escolhas leEscolhas(const Args &args, const QStringList &listas)
{
    Escolhas e;
    e.empresa = args.EMPRESA;
    e.tipo = OpcaoRotina("@TIPO", args.TIPO, 1, 4);
    for (const QString &lista : listas) {
        const QString codigo = lista.trimmed();
        if (!codigo.isEmpty())
            e.listas << codigo;
    }
    e.saldoPositivo = FlagRotina("@SALDOPOSITIVO", args.SALDOPOSITIVO);
    e.itens = LeItensListaPreco(args.ITENS);
    e.filial = args.PCOD_DIV;
    return e;
}

QString pe(const QVariant &unidade, const QVariant &qtd)
{
    const QString u = texto(unidade);
    if (u.isEmpty())
        return QString();
    return qtd.isNull() ? u : u + u' ' + formatFloat(QStringLiteral("0.##"), qtd.toDouble());
}

// The chosen lists of the company with their active items and ranges above 0.
QList<Lista> leListas(db::Database &db, const Escolhas &e, bool faixas)
{
    QList<Lista> out;
    for (const QString &codigo : e.listas) {
        Lista l;
        l.codigo = codigo;
        QSqlQuery h = db.exec(QStringLiteral("SELECT ABREVIACAO, DT_VIGENCIA_INICIO, "
                                             "DT_VIGENCIA_FINAL FROM VD_LISTAPRECO WHERE COD_EMP = "
                                             "? AND COD_LSTPRC = ?"),
                              {e.empresa, codigo});
        if (h.next()) {
            l.abreviacao = texto(h.value(0));
            l.inicio = h.value(1);
            l.fim = h.value(2);
        }
        h.finish();
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_PROD, VR_VENDA, OBS, DESTAQUE, VLR_MIN, DESCONTO_MAXIMO "
                           "FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND COD_LSTPRC = ? AND "
                           "(ATIVO IS NULL OR ATIVO <> 'N')"),
            {e.empresa, codigo});
        while (q.next())
            l.itens.insert(q.value(0).toInt(),
                           {duasCasas(q.value(1)), texto(q.value(2)), texto(q.value(3)),
                            duasCasas(q.value(4)), q.value(5)});
        q.finish();
        if (faixas) {
            QSqlQuery f = db.exec(
                QStringLiteral("SELECT COD_PROD, QTD_MIN, QTD_MAX, VLR_VENDA FROM "
                               "VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND "
                               "QTD_MIN > 0 ORDER BY COD_PROD, QTD_MIN, SEQ"),
                {e.empresa, codigo});
            while (f.next())
                l.faixas[f.value(0).toInt()].append({ArredondaValor(f.value(1).toDouble(), 3),
                                                     ArredondaValor(f.value(2).toDouble(), 3),
                                                     duasCasas(f.value(3))});
        }
        out.append(std::move(l));
    }
    return out;
}

// The products in at least one list, filtered and ordered as the header of
// listas_impressas.h says.
QList<Produto> leProdutos(db::Database &db, const Escolhas &e, const QList<Lista> &listas)
{
    QString grupo = QStringLiteral("NULL"), codigoGrupo;
    switch (e.tipo) {
    case OrdemClasses:
        grupo = QStringLiteral("C.DESCRICAO");
        codigoGrupo = QStringLiteral("P.CLASSE");
        break;
    case OrdemSetores:
        grupo = QStringLiteral("S.DESCRICAO");
        codigoGrupo = QStringLiteral("P.LOCALIZA");
        break;
    case OrdemFabricantes:
        grupo = QStringLiteral("F.DESCRICAO");
        codigoGrupo = QStringLiteral("P.FABRICANTE");
        break;
    default:
        break;
    }
    QVariantList params;
    QString sql =
        QStringLiteral("SELECT P.COD_PROD, P.COD_PROD_STRING, P.DESCRICAO, P.UNID, P.PE_UNID, "
                       "P.PE_QTD, P.OBS, ") +
        (e.filial > 0 ? QStringLiteral("E.ESTOQUE") : QStringLiteral("P.ESTOQUE")) +
        QStringLiteral(", ") + grupo +
        QStringLiteral(", F.DESCRICAO FROM CE_PRODUTOS P LEFT JOIN CE_CLASSES C ON C.COD_EMP = "
                       "P.COD_EMP AND C.COD_CLASSES = P.CLASSE LEFT JOIN CE_LOCAL S ON S.COD_EMP "
                       "= P.COD_EMP AND S.COD_LOCAL = P.LOCALIZA LEFT JOIN CE_FABRICANTE F ON "
                       "F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = P.FABRICANTE");
    if (e.filial > 0) {
        sql += QStringLiteral(" LEFT JOIN CE_ESTOQUEFILIAL E ON E.COD_EMP = P.COD_EMP AND "
                              "E.COD_FIL = ? AND E.COD_PROD = P.COD_PROD");
        params << e.filial;
    }
    sql += QStringLiteral(" WHERE P.COD_EMP = ? AND P.INC_ICM = 'S'");
    params << e.empresa;
    if (!codigoGrupo.isEmpty())
        sql += stock::FiltroCodigos(codigoGrupo, e.itens, params);
    QList<Produto> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        bool temLista = false;
        for (const Lista &l : listas)
            temLista = temLista || l.itens.contains(codigo);
        if (!temLista)
            continue;
        const double estoque = q.value(7).toDouble();
        if (e.saldoPositivo && !(ArredondaValor(estoque, 3) > 0))
            continue;
        Produto p;
        p.codigo = codigo;
        p.exibe = texto(q.value(1));
        if (p.exibe.isEmpty())
            p.exibe = QString::number(codigo);
        p.descricao = texto(q.value(2));
        p.unidade = texto(q.value(3));
        p.pe = pe(q.value(4), q.value(5));
        p.obs = texto(q.value(6));
        const double qtdPE = q.value(5).toDouble();
        p.estoquePE = ArredondaValor(qtdPE > 0 ? estoque / qtdPE : estoque, 3);
        p.grupo = texto(q.value(8));
        p.fabricante = texto(q.value(9));
        out.append(std::move(p));
    }
    // Ordered here so that both engines give the same order.
    std::stable_sort(out.begin(), out.end(), [](const Produto &a, const Produto &b) {
        if (a.grupo != b.grupo)
            return a.grupo < b.grupo;
        if (a.descricao != b.descricao)
            return a.descricao < b.descricao;
        return a.codigo < b.codigo;
    });
    return out;
}

// OBS and DESTAQUE of the first list that has the product.
const Item *primeiroItem(const QList<Lista> &listas, int codigo)
{
    for (const Lista &l : listas)
        if (l.itens.contains(codigo))
            return &l.itens.find(codigo).value();
    return nullptr;
}

QVariant preco(const Lista &l, int codigo)
{
    const auto it = l.itens.find(codigo);
    return it == l.itens.end() ? QVariant() : it->preco;
}

QVariant minimoFaixa(const Faixa &f, const Item *item)
{
    if (f.preco.isNull())
        return QVariant();
    const double desconto = item ? item->descontoMaximo.toDouble() : 0;
    return ArredondaValor(f.preco.toDouble() * (1 - desconto / 100), 2);
}

db::RowSet lista3e5(db::Database &db, const SP_ERP_LISTAPRECO3_Args &args, bool cinco)
{
    const Escolhas e = leEscolhas(args, {args.LISTAPRECO});
    const QList<Lista> listas = leListas(db, e, cinco);
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("CODIGO"),
                               QStringLiteral("COD_PROD_EXIBE"),
                               QStringLiteral("PRODUTO"),
                               QStringLiteral("UNIDADE"),
                               QStringLiteral("PE"),
                               QStringLiteral("VR_LISTAPRECO"),
                               QStringLiteral("OBS"),
                               QStringLiteral("GRUPO"),
                               QStringLiteral("DESTAQUE"),
                               QStringLiteral("DT_VIGENCIA_INICIO"),
                               QStringLiteral("DT_VIGENCIA_FINAL")};
    if (cinco)
        rows.columns << QStringLiteral("VR_LISTAPRECO_MIN") << QStringLiteral("PC_PRODUTO")
                     << QStringLiteral("PC_QTD_MIN") << QStringLiteral("PC_QTD_MAX")
                     << QStringLiteral("PC_VLR_VENDA") << QStringLiteral("PC_VR_VENDA_MIN");
    if (!listas.isEmpty()) {
        const Lista &l = listas.front();
        for (const Produto &p : leProdutos(db, e, listas)) {
            const Item &item = l.itens.find(p.codigo).value();
            const QVariantList base{p.codigo, p.exibe, p.descricao,   p.unidade, p.pe, item.preco,
                                    item.obs, p.grupo, item.destaque, l.inicio,  l.fim};
            if (!cinco) {
                rows.rows.append(base);
                continue;
            }
            const QList<Faixa> faixas = l.faixas.value(p.codigo);
            if (faixas.isEmpty()) {
                rows.rows.append(base + QVariantList{item.minimo, QVariant(), QVariant(),
                                                     QVariant(), QVariant(), QVariant()});
                continue;
            }
            for (const Faixa &f : faixas)
                rows.rows.append(base + QVariantList{item.minimo, p.codigo, f.qtdMin, f.qtdMax,
                                                     f.preco, minimoFaixa(f, &item)});
        }
    }
    return rows;
}

} // namespace

db::RowSet SP_ERP_LISTAPRECO3(db::Database &db, const SP_ERP_LISTAPRECO3_Args &args)
{
    return lista3e5(db, args, false);
}

db::RowSet SP_ERP_LISTAPRECO5(db::Database &db, const SP_ERP_LISTAPRECO5_Args &args)
{
    return lista3e5(db, args, true);
}

db::RowSet SP_ERP_LISTAPRECO4(db::Database &db, const SP_ERP_LISTAPRECO4_Args &args)
{
    const Escolhas e =
        leEscolhas(args, {args.LISTAPRECO1, args.LISTAPRECO2, args.LISTAPRECO3, args.LISTAPRECO4});
    const bool colunas = FlagRotina("PIMP_COLUNA", args.PIMP_COLUNA);
    const QList<Lista> listas = leListas(db, e, true);
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("CODIGO"),
                               QStringLiteral("COD_PROD_EXIBE"),
                               QStringLiteral("PRODUTO"),
                               QStringLiteral("UNIDADE"),
                               QStringLiteral("ESTOQUE_PE"),
                               QStringLiteral("GRUPO_QUEBRA"),
                               QStringLiteral("PE"),
                               QStringLiteral("COD_LSTPRC"),
                               QStringLiteral("NOME_LISTA"),
                               QStringLiteral("VR_LISTAPRECO1"),
                               QStringLiteral("VR_LISTAPRECO2"),
                               QStringLiteral("VR_LISTAPRECO3"),
                               QStringLiteral("VR_LISTAPRECO4"),
                               QStringLiteral("OBS"),
                               QStringLiteral("DESTAQUE"),
                               QStringLiteral("DT_VIGENCIA_INICIO"),
                               QStringLiteral("DT_VIGENCIA_FINAL"),
                               QStringLiteral("PC_PRODUTO"),
                               QStringLiteral("PC_QTD_MIN"),
                               QStringLiteral("PC_QTD_MAX"),
                               QStringLiteral("PC_VLR_VENDA"),
                               QStringLiteral("PC_VR_VENDA_MIN")};
    if (!listas.isEmpty()) {
        const Lista &primeira = listas.front();
        for (const Produto &p : leProdutos(db, e, listas)) {
            const Item *item = primeiroItem(listas, p.codigo);
            const QList<Faixa> faixas = primeira.faixas.value(p.codigo);
            QVariantList precos;
            for (int i = 0; i < 4; ++i) {
                if (colunas && i > 0)
                    precos << (i - 1 < faixas.size() ? faixas[i - 1].preco : QVariant());
                else
                    precos << (i < listas.size() ? preco(listas[i], p.codigo) : QVariant());
            }
            QVariantList base{p.codigo, p.exibe, p.descricao,     p.unidade,          p.estoquePE,
                              p.grupo,  p.pe,    primeira.codigo, primeira.abreviacao};
            base += precos;
            base += QVariantList{item ? item->obs : QVariant(), item ? item->destaque : QVariant(),
                                 primeira.inicio, primeira.fim};
            rows.rows.append(
                base + QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
            if (colunas)
                continue;
            const auto it = primeira.itens.find(p.codigo);
            const Item *itemPrimeira = it == primeira.itens.end() ? nullptr : &it.value();
            for (const Faixa &f : faixas)
                rows.rows.append(base + QVariantList{p.codigo, f.qtdMin, f.qtdMax, f.preco,
                                                     minimoFaixa(f, itemPrimeira)});
        }
    }
    return rows;
}

db::RowSet SP_ERP_LISTAPRECO6(db::Database &db, const SP_ERP_LISTAPRECO6_Args &args)
{
    const Escolhas e =
        leEscolhas(args, {args.LISTAPRECO1, args.LISTAPRECO2, args.LISTAPRECO3, args.LISTAPRECO4});
    const bool fabricante = FlagRotina("@IMPFABRICANTE", args.IMPFABRICANTE);
    const QList<Lista> listas = leListas(db, e, true);
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("CODIGO"),
                               QStringLiteral("COD_PROD_EXIBE"),
                               QStringLiteral("PRODUTO"),
                               QStringLiteral("UNIDADE"),
                               QStringLiteral("OBS_PROD"),
                               QStringLiteral("GRUPO"),
                               QStringLiteral("PE"),
                               QStringLiteral("COD_LSTPRC"),
                               QStringLiteral("NOME_LISTA"),
                               QStringLiteral("VR_LISTAPRECO1"),
                               QStringLiteral("VR_LISTAPRECO2"),
                               QStringLiteral("VR_LISTAPRECO3"),
                               QStringLiteral("VR_LISTAPRECO4"),
                               QStringLiteral("OBS"),
                               QStringLiteral("DESTAQUE"),
                               QStringLiteral("DT_VIGENCIA_INICIO"),
                               QStringLiteral("DT_VIGENCIA_FINAL"),
                               QStringLiteral("PC_PRODUTO"),
                               QStringLiteral("PC_VLR_VENDA_PCQ_1"),
                               QStringLiteral("PC_VLR_VENDA_PCQ_2"),
                               QStringLiteral("PC_VLR_VENDA_PCQ_3"),
                               QStringLiteral("PC_VLR_VENDA_PCQ_4")};
    if (!listas.isEmpty()) {
        const Lista &primeira = listas.front();
        for (const Produto &p : leProdutos(db, e, listas)) {
            const Item *item = primeiroItem(listas, p.codigo);
            QString obs = p.obs;
            if (fabricante && !p.fabricante.isEmpty())
                obs = obs.isEmpty() ? p.fabricante : p.fabricante + QStringLiteral(" - ") + obs;
            QVariantList row{p.codigo, p.exibe, p.descricao,     p.unidade,          obs,
                             p.grupo,  p.pe,    primeira.codigo, primeira.abreviacao};
            for (int i = 0; i < 4; ++i)
                row << (i < listas.size() ? preco(listas[i], p.codigo) : QVariant());
            QVariantList promocoes;
            bool temFaixa = false;
            for (int i = 0; i < 4; ++i) {
                const QList<Faixa> f =
                    i < listas.size() ? listas[i].faixas.value(p.codigo) : QList<Faixa>();
                temFaixa = temFaixa || !f.isEmpty();
                promocoes << (f.isEmpty() ? QVariant() : f.front().preco);
            }
            row += QVariantList{item ? item->obs : QVariant(), item ? item->destaque : QVariant(),
                                primeira.inicio, primeira.fim,
                                temFaixa ? QVariant(p.codigo) : QVariant()};
            row += promocoes;
            rows.rows.append(row);
        }
    }
    return rows;
}

} // namespace tarvo::pricing
