/*
 * Feeds the cost dashboard: the share of each component in a month's cost, net and gross
 * production cost month by month, and the months and branches to choose from. The functions do not
 * depend on one another's results; each makes its own reads. The sums share filtroFilial, which
 * turns branch 0 into all of the company's branches, the same 0 that opens the "000-TODAS" entry
 * of FiliaisDashCusto.
 */
#include "reports/dashboard_custo.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// `coluna` is put into the SQL text as it stands, so it must be a fixed column name. `liquido`
// marks what belongs to the net cost; the gross cost takes all.
struct Componente {
    const char16_t *coluna;
    const char16_t *descricao;
    bool liquido;
};
const Componente componentes[] = {
    {u"VLR_MAT_ACUM_PRC_MED", u"Materiais", true},
    {u"MO_DIR", u"Mão de obra direta", true},
    {u"MO_IND", u"Mão de obra indireta", true},
    {u"DESP_IND", u"Despesas indiretas", true},
    {u"DESP_ADM", u"Despesas administrativas", false},
    {u"DESP_COM", u"Despesas comerciais", false},
};

// The branch condition; 0 is every branch of the company, named so that the month is read
// along the cost key branch by branch.
QString filtroFilial(int empresa, int filial, QVariantList &params)
{
    // Either way the value for the new question mark is appended here, so the text must be added
    // right after the conditions whose values `params` already holds.
    if (filial == 0) {
        params.append(empresa);
        return u" AND A.COD_DIV IN (SELECT D.COD_DIV FROM TDIVISAO D WHERE D.COD_EMP = ?)"_s;
    }
    params.append(filial);
    return u" AND A.COD_DIV = ?"_s;
}

QString descricao(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

} // namespace

ResultadoDash PRC_ERP_DASH_CUSTO_DONUT(db::Database &db, int empresa, int filial,
                                       const QString &mesAno, EscopoCusto escopo, bool bruto,
                                       int chave)
{
    QStringList somas;
    QList<const Componente *> usados;
    for (const Componente &c : componentes) {
        if (!bruto && !c.liquido)
            continue;
        somas << u"COALESCE(SUM(A.%1), 0)"_s.arg(QString::fromUtf16(c.coluna));
        usados.append(&c);
    }
    QVariantList params{empresa, mesAno};
    QString sql = u"SELECT "_s + somas.join(u", "_s) + u" FROM CT_CUSTO_APROP_DOC A"_s;
    // The statement is kept in two parts because the class needs its JOIN ahead of WHERE; the JOIN
    // has no question mark, so the order of values stays company, month, branch, key.
    QString onde = u" WHERE A.COD_EMP = ? AND A.MES_ANO = ?"_s + filtroFilial(empresa, filial, params);
    if (escopo == EscopoCusto::Produto) {
        onde += u" AND A.COD_PROD = ?"_s;
        params.append(chave);
    } else if (escopo == EscopoCusto::Classe) {
        sql += u" JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND P.COD_PROD = A.COD_PROD"_s;
        onde += u" AND P.CLASSE = ?"_s;
        params.append(chave);
    }
    QSqlQuery q = db.exec(sql + onde, params);
    ResultadoDash r;
    QList<double> valores;
    double total = 0;
    if (q.next()) {
        for (qsizetype i = 0; i < usados.size(); ++i) {
            // A negative sum counts as 0, in its slice and in the total: 60, 30, -10 and 10 give a
            // total of 100 and shares of 60, 30 and 10, the negative one left out.
            valores.append(std::max(0.0, q.value(int(i)).toDouble()));
            total += valores.last();
        }
    }
    // Avoids a division by zero; without costs `linhas` stays empty but the captions are still
    // set. Each share is rounded by itself, so three equal parts give 33.33 each and 99.99
    // together.
    if (total > 0) {
        for (qsizetype i = 0; i < usados.size(); ++i)
            if (valores[i] > 0)
                r.linhas.append({QString::fromUtf16(usados[i]->descricao),
                                 ArredondaValor(valores[i] / total * 100.0, 2)});
    }
    const QString tipo = bruto ? u"bruto"_s : u"líquido"_s;
    const QString onde2 = escopo == EscopoCusto::Produto ? u"do produto"_s
                          : escopo == EscopoCusto::Classe ? u"da classe"_s
                                                          : u"total"_s;
    r.legendas[u"PCAPTION"_s] = u"Custo %1 %2"_s.arg(tipo, onde2);
    r.legendas[u"PCAPTION_PERIODO"_s] = u"Mês/Ano: "_s + mesAno;
    if (bruto && escopo == EscopoCusto::Produto)
        r.legendas[u"PCAPTION_PROD"_s] =
            chave == 0 ? QString() : app::DescricaoProduto(db, empresa, chave).value_or(QString());
    if (bruto && escopo == EscopoCusto::Classe)
        r.legendas[u"PCAPTION_CLASSE"_s] =
            descricao(db,
                      u"SELECT DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? AND COD_CLASSES = ?"_s,
                      {empresa, chave});
    return r;
}

AnualCusto PRC_ERP_DASH_CUSTO_ANUAL(db::Database &db, int empresa, int filial,
                                    const QString &mesAno, const QString &modo)
{
    AnualCusto a;
    // A month that does not parse returns no months and no captions. "03/2024" gives three
    // entries, 01/2024 to 03/2024, as the loop runs from January.
    const QDate mes = QDate::fromString(u"01/"_s + mesAno, u"dd/MM/yyyy"_s);
    if (!mes.isValid())
        return a;
    for (int m = 1; m <= mes.month(); ++m) {
        const QString texto = QDate(mes.year(), m, 1).toString(u"MM/yyyy"_s);
        QVariantList params{empresa, texto};
        QSqlQuery q = db.exec(u"SELECT COALESCE(SUM(A.PROD_LIQ_PRC_MED), 0),"
                              " COALESCE(SUM(A.PROD_BRUTA_PRC_MED), 0) FROM CT_CUSTO_APROP_DOC A"
                              " WHERE A.COD_EMP = ? AND A.MES_ANO = ?"_s +
                                  filtroFilial(empresa, filial, params),
                              params);
        double liq = 0, brut = 0;
        // An aggregate without GROUP BY returns a row even when nothing matches, so a month
        // without costs appears with 0 and the series has no gaps.
        if (q.next()) {
            liq = ArredondaValor(q.value(0).toDouble(), 2);
            brut = ArredondaValor(q.value(1).toDouble(), 2);
        }
        LinhaDashSeries l{texto, {}};
        // With "A" the net value comes first, then the gross; any text other than "A" or "B" gives
        // net alone.
        if (modo == u"A"_s)
            l.valores = {liq, brut};
        else if (modo == u"B"_s)
            l.valores = {brut};
        else
            l.valores = {liq};
        a.meses.append(l);
    }
    a.legendas[u"PCAPTION_AREA"_s] = u"Custo de produção no ano"_s;
    a.legendas[u"PCAPTION_PERIODO"_s] = u"01/%1 a %2"_s.arg(mes.year()).arg(mesAno);
    return a;
}

QStringList MesesDashCusto(db::Database &db, int empresa, const QDate &hoje)
{
    QStringList meses{hoje.toString(u"MM/yyyy"_s)};
    QSqlQuery q = db.exec(u"SELECT DISTINCT MES_ANO FROM CT_CUSTO_DOCUMENTO WHERE COD_EMP = ?"_s,
                          {empresa});
    while (q.next()) {
        const QString m = q.value(0).toString().trimmed();
        if (!meses.contains(m))
            meses.append(m);
    }
    // Year before month, so that text order is time order: "12/2023" becomes 202312 and sorts
    // below 202405, though as written it would come above "05/2024".
    const auto chave = [](const QString &m) { return m.mid(3, 4) + m.left(2); };
    std::sort(meses.begin(), meses.end(),
              [&chave](const QString &a, const QString &b) { return chave(a) > chave(b); });
    return meses;
}

QStringList FiliaisDashCusto(db::Database &db, int empresa, int usuario)
{
    const bool restrito =
        app::lookupScope(db, empresa, usuario).habVisFil.trimmed() == u"S"_s;
    QVariantList params{empresa};
    QString sql = u"SELECT DISTINCT A.COD_DIV, D.RAZAO_SOCIAL FROM CT_CUSTO_APROP_DOC A"
                  " JOIN TDIVISAO D ON D.COD_EMP = A.COD_EMP AND D.COD_DIV = A.COD_DIV"
                  " WHERE A.COD_EMP = ?"_s;
    if (restrito) {
        sql += u" AND A.COD_DIV IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL"
               " WHERE COD_EMP = ? AND COD_USER = ?)"_s;
        params << empresa << usuario;
    }
    QStringList filiais;
    QSqlQuery q = db.exec(sql + u" ORDER BY A.COD_DIV"_s, params);
    while (q.next())
        filiais << u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QLatin1Char('0'))
                       .arg(q.value(1).toString().trimmed());
    // "All" would show a restricted user the costs of branches he may not see.
    const bool todas =
        !restrito || filiais.size() == db.scalar(u"SELECT COUNT(DISTINCT COD_DIV) FROM"
                                                 " CT_CUSTO_APROP_DOC WHERE COD_EMP = ?"_s,
                                                 {empresa})
                                           .toInt();
    // A restricted user gets the entry when his list is as long as the count of branches with
    // costs: 3 of 3 yes, 2 of 3 no.
    if (todas)
        filiais.prepend(u"000-TODAS"_s);
    return filiais;
}

QString ValidaFilialDashCusto(db::Database &db, int empresa, int filial)
{
    // An empty text means the branch may be shown. Any month counts, and LIMIT 1 ends the read at
    // the first row found.
    QVariantList params{empresa};
    QSqlQuery q = db.exec(u"SELECT A.COD_DIV FROM CT_CUSTO_APROP_DOC A WHERE A.COD_EMP = ?"_s +
                              filtroFilial(empresa, filial, params) + u" LIMIT 1"_s,
                          params);
    return q.next() ? QString() : u"Não há dados a serem exibidos para filial selecionada."_s;
}

int ClasseDoProduto(db::Database &db, int empresa, int produto)
{
    // 0 stands for a product not found as well as for one whose class is NULL.
    QSqlQuery q = db.exec(u"SELECT CLASSE FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                          {empresa, produto});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace tarvo::reports
