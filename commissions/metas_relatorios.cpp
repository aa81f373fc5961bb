/*
 * Sets the monthly goals per maker, class or product against what was sold, one row per goal. The
 * public routines differ just in the kind and the merchandise flag they hand to relatorio, which
 * reads the goals with leMetas, has vendidos fill in the sales, then sorts and computes the
 * percentage. The lists linhas and metas run in parallel, the same index being the same goal, so
 * neither may be reordered before vendidos has finished. Quantity or money is chosen by PANALISE,
 * alike for the goal and the sales.
 */
#include "commissions/metas_relatorios.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace tarvo::commissions {

namespace {

using namespace Qt::StringLiterals;

// Also bounds the number of placeholders in the month list of leMetas.
constexpr int kMaiorPeriodoMeses = 240;

// Placeholder list for an IN: 3 gives "(?,?,?)". For 0 it would give "()", so callers must not
// pass an empty list; relatorio rejects an inverted period and vendidos skips goals without
// movement types.
QString marcas(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return u"("_s + m.join(u","_s) + u")"_s;
}

// One goal and its report row. mes is the first day of the goal's month; grupo stays 0 for a goal
// without merchandise; vendido and peso stay 0 unless vendidos finds sales.
struct Linha {
    int filial = 0;
    QString filialNome;
    QDate mes;
    int vendedor = 0;
    QString vendedorNome;
    int dimensao = 0;
    QString descricao;
    int grupo = 0;
    QString mercadoria;
    double peso = 0;
    double vendido = 0;
    double meta = 0;
};

// Starts from the first day of the initial month so that partial months count: 15/01/2024 to
// 10/03/2024 gives 01/2024, 02/2024 and 03/2024.
QStringList mesesDoPeriodo(const QDate &ini, const QDate &fim)
{
    QStringList meses;
    for (QDate m(ini.year(), ini.month(), 1); m <= fim; m = m.addMonths(1)) {
        // Tested before adding, so 240 months pass and the 241st throws.
        if (meses.size() == kMaiorPeriodoMeses)
            throw Error(u"O período não pode passar de %1 meses."_s.arg(kMaiorPeriodoMeses));
        meses << m.toString(u"MM/yyyy"_s);
    }
    return meses;
}

// The goals of the period's months, with their names.
QSqlQuery leMetas(db::Database &db, TipoMetaVenda tipo, bool porMercadoria,
                  const RelatorioMetaMensalParams &p, const QStringList &meses)
{
    const QString dimensao = ColunaDimensaoMeta(tipo);
    // Whatever the kind, the table with the description gets the alias X, so the rest of the query
    // need not vary. The LEFT JOIN keeps a goal whose maker, class or product is no longer
    // registered, with a null description.
    const QString descricao = tipo == TipoMetaVenda::Fabricante
                                  ? u"LEFT JOIN CE_FABRICANTE X ON X.COD_EMP = M.COD_EMP AND"
                                    " X.COD_FABRIC = M.COD_FABRIC"_s
                              : tipo == TipoMetaVenda::Classe
                                  ? u"LEFT JOIN CE_CLASSES X ON X.COD_EMP = M.COD_EMP AND"
                                    " X.COD_CLASSES = M.COD_CLASSE"_s
                                  : u"LEFT JOIN CE_PRODUTOS X ON X.COD_EMP = M.COD_EMP AND"
                                    " X.COD_PROD = M.COD_PROD"_s;
    const bool doisNiveis = tipo != TipoMetaVenda::Produto;
    // relatorio reads these columns by position. Products have no merchandise, so the constants 0
    // and '' hold its two places.
    QString sql = u"SELECT M.COD_META, M.COD_DIV, D.RAZAO_SOCIAL, M.MES_ANO, M.COD_VEND, V.NOME,"
                  " M.%1, X.DESCRICAO, %2, %3, M.META_RS, M.META_QTD FROM %4 M"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = M.COD_EMP AND D.COD_DIV = M.COD_DIV"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = M.COD_EMP AND V.COD_VEND = M.COD_VEND "_s
                      .arg(dimensao, doisNiveis ? u"M.COD_MERC"_s : u"0"_s,
                           doisNiveis ? u"G.DESCRICAO"_s : u"''"_s, TabelaMeta(tipo)) +
                  descricao;
    if (doisNiveis)
        sql += u" LEFT JOIN CE_GRUPOS G ON G.COD_EMP = M.COD_EMP AND G.COD_GRUPO = M.COD_MERC"_s;
    sql += u" WHERE M.COD_EMP = ? AND M.MES_ANO IN "_s + marcas(meses.size());
    QVariantList v{p.PCOD_EMP};
    for (const QString &m : meses)
        v << m;
    // General goals and goals per merchandise share a table and are told apart by a NULL COD_MERC;
    // each report takes one sort, so no goal shows in both.
    if (doisNiveis)
        sql += porMercadoria ? u" AND M.COD_MERC IS NOT NULL"_s : u" AND M.COD_MERC IS NULL"_s;
    const auto filtra = [&](const QString &coluna, int valor) {
        if (valor == 0)
            return;
        sql += u" AND M.%1 = ?"_s.arg(coluna);
        v << valor;
    };
    filtra(u"COD_DIV"_s, p.PCOD_DIV);
    filtra(u"COD_VEND"_s, p.PVENDEDOR);
    filtra(dimensao, p.PDIMENSAO);
    // Works for products alone, where X is CE_PRODUTOS. It tests a column of the joined table, so
    // a goal whose product is not registered drops out.
    if (tipo == TipoMetaVenda::Produto && p.PFABRICANTE != 0) {
        sql += u" AND X.FABRICANTE = ?"_s;
        v << p.PFABRICANTE;
    }
    // An unset merchandise and a 0 both mean no filter.
    if (porMercadoria && p.PMERCADORIA)
        filtra(u"COD_MERC"_s, *p.PMERCADORIA);
    return db.exec(sql, v);
}

// The movement types of each goal, by slices of the goals' codes.
QHash<int, QVariantList> tiposDasMetas(db::Database &db, TipoMetaVenda tipo, int empresa,
                                       const QList<int> &metas)
{
    QHash<int, QVariantList> tipos;
    // Slicing keeps each IN list short however many goals the period has. A goal without types
    // gets no entry, which reads back as an empty list.
    db::forEachSlice(metas, [&](const QString &marcadores, const QVariantList &lote) {
        QSqlQuery q = db.exec(
            u"SELECT COD_META, TIPO_MOVTO FROM %1 WHERE COD_EMP = ? AND COD_META IN (%2)"_s.arg(
                TabelaTiposMovimentoMeta(tipo), marcadores),
            QVariantList{empresa} + lote);
        while (q.next())
            tipos[q.value(0).toInt()] << q.value(1);
    });
    return tipos;
}

// What each goal's seller sold of its maker, class or product in the goal's month. The goals
// of one seller, branch, month and movement types share one read of those orders, summed by
// the goal's maker, class or product (and merchandise, where the goal names one): a year of
// goals per maker would otherwise reread the seller's month once per goal.
void vendidos(db::Database &db, TipoMetaVenda tipo, const RelatorioMetaMensalParams &p,
              const QList<int> &metas, QList<Linha> &linhas)
{
    const QHash<int, QVariantList> tipos = tiposDasMetas(db, tipo, p.PCOD_EMP, metas);
    using Chave = std::tuple<int, int, QDate, QDate, QString, bool>;
    // Each entry is one query to run, with the indexes in linhas of the goals it serves.
    std::map<Chave, std::vector<qsizetype>> leituras;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const Linha &l = linhas[i];
        const QVariantList lista = tipos.value(metas[i]);
        // The sales window is the part of the goal's month inside the period: a goal of 03/2024 in
        // a report from 10/03 to 20/04 counts 10/03 to 31/03.
        const QDate de = std::max(l.mes, p.PDT_INI);
        const QDate ate = std::min(l.mes.addMonths(1).addDays(-1), p.PDT_FIM);
        // Goals without movement types stay in the report with sales of 0.
        if (lista.isEmpty() || de > ate)
            continue;
        QStringList nomes;
        for (const QVariant &t : lista)
            nomes << t.toString();
        // Sorted so that the same types read in another order still give the same key and share
        // the query.
        nomes.sort();
        // The last part of the key separates goals with merchandise from general ones, because
        // their queries group differently.
        leituras[{l.vendedor, l.filial, de, ate, nomes.join(u'\x1f'), l.grupo > 0}].push_back(i);
    }
    // Here 0 is the delivery date and anything else the order date, the reverse of PDATA in
    // SP_ERP_CONS_META_VENDEDOR.
    const QString data = p.PDATA == 0 ? u"P.DT_ENTREGA"_s : u"P.DATA"_s;
    const QString dimensao = tipo == TipoMetaVenda::Fabricante ? u"PR.FABRICANTE"_s
                             : tipo == TipoMetaVenda::Classe   ? u"PR.CLASSE"_s
                                                               : u"PR.COD_PROD"_s;
    for (const auto &[chave, indices] : leituras) {
        const auto &[vendedor, filial, de, ate, nomes, porGrupo] = chave;
        // All goals of the entry have the same types, so the first one's list serves for binding.
        const QVariantList lista = tipos.value(metas[indices.front()]);
        // The constant 0 keeps the result's columns in place when the sums are not split by
        // merchandise.
        const QString grupo = porGrupo ? u"PR.GRUPO"_s : u"0"_s;
        // The CROSS JOIN is tied by the COD_EMP and COD_PED conditions in the WHERE, so each item
        // meets its own order. The COALESCE keeps orders with a NULL status, which a plain
        // comparison with 'C' would drop.
        const QString sql =
            u"SELECT %1, %2, SUM(I.QTD), SUM(I.VR_TOTAL), SUM(I.QTD * COALESCE(PR.PESO_LIQ, 0))"
            " FROM PV_PEDIDO P CROSS JOIN PV_PED_ITEM I INNER JOIN CE_PRODUTOS PR ON"
            " PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s.arg(dimensao, grupo) +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE P.COD_EMP = ? AND P.COD_VEND = ? AND P.COD_DIV = ? AND %1 >= ? AND"
            " %1 < ? AND COALESCE(P.SITUACAO, '') <> 'C' AND P.TIPO_MOVTO IN "_s.arg(data) +
            marcas(lista.size()) +
            u" AND I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED AND %1 IS NOT NULL"_s.arg(
                dimensao) +
            (porGrupo ? u" AND PR.GRUPO IS NOT NULL GROUP BY %1, PR.GRUPO"_s.arg(dimensao)
                      : u" GROUP BY %1"_s.arg(dimensao));
        // Same order as the placeholders, the types last. The end is the start of the day after,
        // exclusive, so orders at any time of the last day count.
        QVariantList v{p.PCOD_EMP, vendedor, filial, QDateTime(de, QTime(0, 0)),
                       QDateTime(ate.addDays(1), QTime(0, 0))};
        v << lista;
        QHash<std::pair<int, int>, std::array<double, 3>> somas;
        QSqlQuery q = db.exec(sql, v);
        while (q.next())
            somas.insert({q.value(0).toInt(), q.value(1).toInt()},
                         {q.value(2).toDouble(), q.value(3).toDouble(), q.value(4).toDouble()});
        // Hands the sums out to the goals by code and group; a code with no sales gets zeros.
        // Duplicate goals of one key each receive the full amount.
        for (const qsizetype i : indices) {
            Linha &l = linhas[i];
            const std::array<double, 3> soma =
                somas.value({l.dimensao, porGrupo ? l.grupo : 0}, {0, 0, 0});
            // Quantities keep three decimals, money two; the weight is filled in either case.
            l.vendido = p.PANALISE == 1 ? ArredondaValor(soma[0], 3) : ArredondaValor(soma[1], 2);
            l.peso = ArredondaValor(soma[2], 3);
        }
    }
}

db::RowSet relatorio(db::Database &db, TipoMetaVenda tipo, bool porMercadoria,
                     const RelatorioMetaMensalParams &p)
{
    db::RowSet r;
    // The order here must match the values appended for each row below, the optional merchandise
    // pair included. The class code goes out as COD_CLASSES, though the goals' column is
    // COD_CLASSE.
    r.columns = QStringList{u"COD_DIV"_s, u"FILIAL"_s, u"MES"_s, u"ANO"_s, u"COD_VEND"_s,
                            u"NOME"_s, ColunaDimensaoMeta(tipo) == u"COD_CLASSE"
                                           ? u"COD_CLASSES"_s
                                           : ColunaDimensaoMeta(tipo),
                            u"DESCRICAO"_s};
    if (porMercadoria)
        r.columns << u"COD_GRUPO"_s << u"MERC"_s;
    r.columns << u"PESO_LIQUIDO"_s << u"VR_TOTAL_FAT"_s << u"META"_s << u"IND_REPRES"_s
              << u"MESINT"_s;
    // An invalid or inverted period gives the columns without rows, and keeps an empty month list
    // from reaching the query.
    if (!p.PDT_INI.isValid() || !p.PDT_FIM.isValid() || p.PDT_INI > p.PDT_FIM)
        return r;
    QSqlQuery q = leMetas(db, tipo, porMercadoria, p, mesesDoPeriodo(p.PDT_INI, p.PDT_FIM));
    QList<Linha> linhas;
    QList<int> metas;
    while (q.next()) {
        Linha l;
        const QString mesAno = q.value(3).toString().trimmed();
        l.mes = QDate(mesAno.mid(3, 4).toInt(), mesAno.left(2).toInt(), 1);
        // Skipped before anything is added to either list, so the two stay aligned.
        if (!l.mes.isValid())
            continue;
        l.filial = q.value(1).toInt();
        l.filialNome = q.value(2).toString();
        l.vendedor = q.value(4).toInt();
        l.vendedorNome = q.value(5).toString();
        l.dimensao = q.value(6).toInt();
        l.descricao = q.value(7).toString();
        l.grupo = q.value(8).toInt();
        l.mercadoria = q.value(9).toString();
        // Must follow the same choice as vendidos, or the percentage would compare quantity with
        // money.
        l.meta = p.PANALISE == 1 ? q.value(11).toDouble() : q.value(10).toDouble();
        metas << q.value(0).toInt();
        linhas << l;
    }
    // Must come before the sort, which reorders linhas but not metas.
    vendidos(db, tipo, p, metas, linhas);
    std::sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) {
        return std::tie(a.filial, a.mes, a.vendedorNome, a.descricao, a.mercadoria) <
               std::tie(b.filial, b.mes, b.vendedorNome, b.descricao, b.mercadoria);
    });
    for (const Linha &l : linhas) {
        // The month goes out twice, as text such as "03" here and as the number 3 in MESINT. A
        // product code is given as text, maker and class codes as numbers.
        QVariantList row{l.filial, l.filialNome, l.mes.toString(u"MM"_s), l.mes.year(),
                         l.vendedor, l.vendedorNome,
                         tipo == TipoMetaVenda::Produto ? QVariant(QString::number(l.dimensao))
                                                        : QVariant(l.dimensao),
                         l.descricao};
        if (porMercadoria)
            row << l.grupo << l.mercadoria;
        // Sold 850.50 against a goal of 1000.00 gives 85.05. A goal that rounds to 0 at three
        // decimals gives 0 instead of a division by zero.
        const double indice =
            ArredondaValor(l.meta, 3) == 0 ? 0 : ArredondaValor(l.vendido / l.meta * 100, 4);
        row << l.peso << l.vendido << l.meta << indice << l.mes.month();
        r.rows << row;
    }
    return r;
}

} // namespace

db::RowSet PRC_ERP_REL_METAMENSAL_FABRIC(db::Database &db, const RelatorioMetaMensalParams &p)
{
    return relatorio(db, TipoMetaVenda::Fabricante, false, p);
}

db::RowSet PRC_ERP_REL_METAMENSAL_FABRIC_MERC(db::Database &db,
                                              const RelatorioMetaMensalParams &p)
{
    return relatorio(db, TipoMetaVenda::Fabricante, true, p);
}

db::RowSet PRC_ERP_REL_METAMENSAL_CLASSE(db::Database &db, const RelatorioMetaMensalParams &p)
{
    return relatorio(db, TipoMetaVenda::Classe, false, p);
}

db::RowSet PRC_ERP_REL_METAMENSAL_CLASSE_MERC(db::Database &db,
                                              const RelatorioMetaMensalParams &p)
{
    return relatorio(db, TipoMetaVenda::Classe, true, p);
}

// Product goals have no merchandise level, so the flag is false and leMetas adds no COD_MERC
// condition.
db::RowSet SP_ERP_REL_METAMENSAL(db::Database &db, const RelatorioMetaMensalParams &p)
{
    return relatorio(db, TipoMetaVenda::Produto, false, p);
}

} // namespace tarvo::commissions
