#include "invoicing/livros_fiscais.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"
#include "invoicing/livro_fiscal_periodo.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::invoicing {

namespace {

using T = QMetaType::Type;

// One invoice's items of one CFOP and ICMS rate, summed.
struct LinhaSaida {
    int codDiv = 0;
    int codLanc = 0;
    int nf = 0;
    QString serie;
    QString especie;
    QString cfop;
    QString descricaoCfop;
    QDate data;
    double aliquota = 0;
    int codCli = 0;
    QString cliente;
    QString uf;
    bool cancelada = false;
    bool denegada = false;
    double vrNf = 0; // the invoice's own total
    double contabil = 0, base = 0, icms = 0, isentas = 0, outras = 0, sitTrib = 0;
    double stBase = 0, stIcms = 0;

    bool valida() const { return !cancelada && !denegada; }
    QString observacao() const
    {
        if (cancelada)
            return QStringLiteral("CANCELADA");
        return denegada ? QStringLiteral("DENEGADA") : QString();
    }
    void soma(const LinhaSaida &o)
    {
        contabil += o.contabil;
        base += o.base;
        icms += o.icms;
        isentas += o.isentas;
        outras += o.outras;
        sitTrib += o.sitTrib;
        stBase += o.stBase;
        stIcms += o.stIcms;
    }
    void arredonda()
    {
        for (double *v : {&contabil, &base, &icms, &isentas, &outras, &sitTrib, &stBase, &stIcms})
            *v = ArredondaValor(*v, 2);
    }
};

// The exit lines of the period, by number, one statement. `comSt` also sums the items' ST.
// The CFOPs' descriptions, read once (a short table).
QHash<QString, QString> descricoesCfop(db::Database &db)
{
    QHash<QString, QString> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT CFOP, DESCRICAO FROM NF_CFOP"));
    while (q.next())
        out.insert(CfopLimpo(q.value(0).toString()), q.value(1).toString().trimmed());
    return out;
}

// A book date as the engine hands it: PostgreSQL a timestamp, SQLite ISO text, of which the
// few distinct days of a period are parsed once.
QDate dataLivro(const QVariant &value, QHash<QString, QDate> &parsed)
{
    if (value.typeId() != QMetaType::QString)
        return db::toDate(value);
    const QString day = value.toString().left(10);
    auto it = parsed.constFind(day);
    if (it == parsed.constEnd())
        it = parsed.insert(day, QDate::fromString(day, Qt::ISODate));
    return *it;
}

// The exit lines of the period, by number, one statement over the book view alone.
std::vector<LinhaSaida> linhasSaida(db::Database &db, const PeriodoFiscal &p)
{
    const QString data = colunaDataSaida(p.tipoData);
    QString sql =
        QStringLiteral("SELECT V.COD_DIV, V.COD_LANC, V.NF, V.SERIE, V.ESPECIE_NF, V.CFOP, ") +
        data +
        QStringLiteral(", V.ALIQ_ICMS, MAX(V.COD_CLI), MAX(V.RAZAO_SOCIAL), MAX(V.UF),"
                       " MAX(V.FLAG_NF), MAX(V.NFE_STATUS), MAX(V.VR_NF_NOTA), SUM(V.SUB_TOTAL),"
                       " SUM(V.BASE_ICMS), SUM(V.VR_ICMS), SUM(V.ISENTA_0), SUM(V.ISENTA),"
                       " SUM(CASE WHEN V.CST IN ('10', '30', '60', '70') THEN V.SUB_TOTAL"
                       " ELSE 0 END), SUM(COALESCE(V.BC_ST_ITEM, 0)),"
                       " SUM(COALESCE(V.VR_ST_ITEM, 0)) FROM VW_ERP_LIVRO_SAIDA V"
                       " WHERE V.COD_EMP = ?");
    QVariantList params{p.empresa};
    if (p.filial != 0) {
        sql += QStringLiteral(" AND V.COD_DIV = ?");
        params << p.filial;
    }
    filtraPeriodo(sql, params, data, p.inicio, p.fim);
    sql += QStringLiteral(" AND V.NF > 0 AND SUBSTR(V.CFOP, 1, 1) IN ('5', '6', '7')");
    if (!p.todosCfops()) {
        sql += QStringLiteral(" AND V.CFOP = ?");
        params << p.cfop;
    }
    // Grouped in the order it is listed, so that one sort does both.
    sql += QStringLiteral(" GROUP BY V.NF, V.SERIE, V.COD_DIV, V.COD_LANC, V.CFOP, V.ALIQ_ICMS,"
                          " V.ESPECIE_NF, ") +
           data +
           QStringLiteral(" ORDER BY V.NF, V.SERIE, V.COD_DIV, V.COD_LANC, V.CFOP, V.ALIQ_ICMS");
    const QHash<QString, QString> cfops = descricoesCfop(db);
    QHash<QString, QDate> dias;
    std::vector<LinhaSaida> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        LinhaSaida l;
        l.codDiv = q.value(0).toInt();
        l.codLanc = q.value(1).toInt();
        l.nf = q.value(2).toInt();
        l.serie = q.value(3).toString().trimmed();
        l.especie = q.value(4).toString().trimmed();
        l.cfop = CfopLimpo(q.value(5).toString());
        l.descricaoCfop = cfops.value(l.cfop);
        l.data = dataLivro(q.value(6), dias);
        l.aliquota = ArredondaValor(q.value(7).toDouble(), 2);
        l.codCli = q.value(8).toInt();
        l.cliente = q.value(9).toString().trimmed();
        l.uf = q.value(10).toString().trimmed();
        l.cancelada = q.value(11).toString().trimmed() == QLatin1String("C");
        l.denegada = q.value(12).toString().trimmed() == QLatin1String("2");
        l.vrNf = Centavos(q.value(13));
        double *values[] = {&l.contabil, &l.base,    &l.icms,   &l.isentas,
                            &l.outras,   &l.sitTrib, &l.stBase, &l.stIcms};
        for (int i = 0; i < 8; ++i)
            *values[i] = q.value(14 + i).toDouble();
        l.arredonda();
        out.push_back(l);
    }
    return out;
}

// The lines summed by a key, in the order each key first appears.
template <typename KeyOf>
std::vector<LinhaSaida> somaPor(const std::vector<LinhaSaida> &linhas, KeyOf keyOf, bool soValidas)
{
    std::vector<LinhaSaida> out;
    QHash<QString, std::size_t> index;
    for (const LinhaSaida &l : linhas) {
        if (soValidas && !l.valida())
            continue;
        const QString key = keyOf(l);
        const auto it = index.constFind(key);
        if (it == index.constEnd()) {
            index.insert(key, out.size());
            out.push_back(l);
        } else {
            out[*it].soma(l);
        }
    }
    for (LinhaSaida &l : out)
        l.arredonda();
    return out;
}

QString chaveNotaCfop(const LinhaSaida &l)
{
    return QString::number(l.codDiv) + QLatin1Char('|') + QString::number(l.codLanc) +
           QLatin1Char('|') + l.cfop;
}

void retorna(db::RoutineContext &call, db::RowSet rows)
{
    call.setReturnValue(0);
    call.addResultSet(std::move(rows));
}

double seValida(const LinhaSaida &l, double v)
{
    return l.valida() ? v : 0.0;
}

void consultaLivroSaidaSimples(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(call.db(), p), chaveNotaCfop, false);
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaSaida &a, const LinhaSaida &b) {
        if (a.descricaoCfop != b.descricaoCfop)
            return a.descricaoCfop < b.descricaoCfop;
        return a.data < b.data;
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("DT_EMISSAO"), QStringLiteral("NF"),        QStringLiteral("VR_NF"),
        QStringLiteral("VR_ICMS"),    QStringLiteral("BASE_ICMS"), QStringLiteral("DESCRICAO"),
        QStringLiteral("COD_CLI"),    QStringLiteral("STATUS"),    QStringLiteral("TOT_CAN"),
        QStringLiteral("TOT_NF"),     QStringLiteral("TOT_ICMS"),  QStringLiteral("TOT_BASE_ICMS"),
        QStringLiteral("SERIE")};
    for (const LinhaSaida &l : notas) {
        const QString status = l.valida() ? QStringLiteral("NORMAL") : l.observacao();
        const QString cliente =
            (QString::number(l.codCli) + QStringLiteral(" - ") + l.cliente).left(40);
        rows.rows.append(QVariantList{
            l.data, l.nf, l.contabil, seValida(l, l.icms), seValida(l, l.base),
            l.descricaoCfop.left(40), cliente, status, l.cancelada ? l.contabil : 0.0,
            seValida(l, l.contabil), seValida(l, l.icms), seValida(l, l.base), l.serie});
    }
    retorna(call, std::move(rows));
}

void consultaLivroSaidaAnalitico(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    const FilialLivro filial = LeFilialLivro(call.db(), p.empresa, p.filial);
    const std::vector<LinhaSaida> linhas = linhasSaida(call.db(), p);
    // The document's and the document-and-CFOP's accounting values, beside each rate line: the
    // lines come by document, then CFOP, so each is the sum of a run of lines.
    std::vector<double> porNota(linhas.size()), porNotaCfop(linhas.size());
    const auto mesmaNota = [&linhas](std::size_t a, std::size_t b) {
        return linhas[a].codLanc == linhas[b].codLanc && linhas[a].codDiv == linhas[b].codDiv;
    };
    for (std::size_t from = 0; from < linhas.size();) {
        std::size_t to = from;
        double nota = 0;
        for (; to < linhas.size() && mesmaNota(to, from); ++to)
            nota += seValida(linhas[to], linhas[to].contabil);
        for (std::size_t i = from; i < to;) {
            std::size_t k = i;
            double cfop = 0;
            for (; k < to && linhas[k].cfop == linhas[i].cfop; ++k)
                cfop += seValida(linhas[k], linhas[k].contabil);
            for (std::size_t m = i; m < k; ++m) {
                porNota[m] = ArredondaValor(nota, 2);
                porNotaCfop[m] = ArredondaValor(cfop, 2);
            }
            i = k;
        }
        from = to;
    }
    db::RowSet rows;
    rows.columns = QStringList{QStringLiteral("RAZAO_FILIAL"),
                               QStringLiteral("IE_FILIAL"),
                               QStringLiteral("CNPJ_FILIAL"),
                               QStringLiteral("NF"),
                               QStringLiteral("SERIE"),
                               QStringLiteral("ESPECIE_NF"),
                               QStringLiteral("CFOP"),
                               QStringLiteral("DT_EMISSAO"),
                               QStringLiteral("UF"),
                               QStringLiteral("FLAG"),
                               QStringLiteral("VALOR_CONTABIL"),
                               QStringLiteral("ICMS"),
                               QStringLiteral("BASE_ICMS"),
                               QStringLiteral("VR_ICMS"),
                               QStringLiteral("OUTRAS"),
                               QStringLiteral("ISENTAS"),
                               QStringLiteral("VR_NF"),
                               QStringLiteral("TOTAL_NF"),
                               QStringLiteral("TOT_CFOP")};
    rows.rows.reserve(qsizetype(linhas.size()));
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const LinhaSaida &l = linhas[i];
        rows.rows.append(
            QVariantList{filial.razaoSocial, filial.ie, filial.cnpj, l.nf, l.serie, l.especie,
                         l.cfop, l.data, l.uf, l.observacao(), seValida(l, l.contabil), l.aliquota,
                         seValida(l, l.base), seValida(l, l.icms), seValida(l, l.outras),
                         seValida(l, l.isentas), porNota[i], seValida(l, l.vrNf), porNotaCfop[i]});
    }
    retorna(call, std::move(rows));
}

void consultaLivroSaidaSintetico(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(call.db(), p), chaveNotaCfop, false);
    std::stable_sort(notas.begin(), notas.end(), [](const LinhaSaida &a, const LinhaSaida &b) {
        if (a.cfop != b.cfop)
            return a.cfop < b.cfop;
        return a.data < b.data;
    });
    db::RowSet rows;
    rows.columns = QStringList{
        QStringLiteral("COD_LANC"),  QStringLiteral("DT_EMISSAO"),   QStringLiteral("NF"),
        QStringLiteral("SERIE"),     QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CFOP"),
        QStringLiteral("DESCRICAO"), QStringLiteral("VLR_CONTABIL"), QStringLiteral("BASE_ICMS"),
        QStringLiteral("VR_ICMS"),   QStringLiteral("BASE_ICMS_ST"), QStringLiteral("VR_ST")};
    for (const LinhaSaida &l : notas)
        rows.rows.append(QVariantList{l.codLanc, l.data, l.nf, l.serie, l.cliente.left(100), l.cfop,
                                      l.descricaoCfop.left(40), seValida(l, l.contabil),
                                      seValida(l, l.base), seValida(l, l.icms),
                                      seValida(l, l.stBase), seValida(l, l.stIcms)});
    retorna(call, std::move(rows));
}

// The summary columns, which the layouts bind by their accented names.
QStringList colunasResumo(const QStringList &chave, const QStringList &extra)
{
    QStringList c = chave;
    c << QStringLiteral("RAZAO_SOCIAL") << QStringLiteral("IE") << QStringLiteral("CNPJ")
      << QStringLiteral("VALOR_CONTÁBIL") << QStringLiteral("BASE_CÁLCULO")
      << QStringLiteral("IMPOSTO") << QStringLiteral("OUTRAS") << QStringLiteral("ISENTAS");
    return c + extra;
}

QVariantList valoresResumo(const FilialLivro &f, const LinhaSaida &l)
{
    return QVariantList{f.razaoSocial, f.ie,   f.cnpj,   l.contabil,
                        l.base,        l.icms, l.outras, l.isentas};
}

void resumoSaidaPorCfop(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    const FilialLivro filial = LeFilialLivro(call.db(), p.empresa, p.filial);
    std::vector<LinhaSaida> cfops = somaPor(
        linhasSaida(call.db(), p), [](const LinhaSaida &l) { return l.cfop; }, true);
    std::sort(cfops.begin(), cfops.end(),
              [](const LinhaSaida &a, const LinhaSaida &b) { return a.cfop < b.cfop; });
    db::RowSet rows;
    rows.columns = colunasResumo(
        {QStringLiteral("SUB_CFOP"), QStringLiteral("DESCR_SUB_CFOP"), QStringLiteral("CFOP")},
        {QStringLiteral("VR_SIT_TRIB"), QStringLiteral("ST_VR_ICMS"),
         QStringLiteral("ST_BASE_ICMS")});
    for (const LinhaSaida &l : cfops)
        rows.rows.append(QVariantList{l.cfop.left(1), DescricaoSubCfop(l.cfop), l.cfop} +
                         valoresResumo(filial, l) + QVariantList{l.sitTrib, l.stIcms, l.stBase});
    retorna(call, std::move(rows));
}

void resumoSaidaPorUf(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    const FilialLivro filial = LeFilialLivro(call.db(), p.empresa, p.filial);
    std::vector<LinhaSaida> ufs = somaPor(
        linhasSaida(call.db(), p), [](const LinhaSaida &l) { return l.uf; }, true);
    std::sort(ufs.begin(), ufs.end(),
              [](const LinhaSaida &a, const LinhaSaida &b) { return a.uf < b.uf; });
    db::RowSet rows;
    rows.columns = colunasResumo({QStringLiteral("UF")},
                                 {QStringLiteral("VR_SIT_TRIB"), QStringLiteral("ST_VR_ICMS")});
    for (const LinhaSaida &l : ufs)
        rows.rows.append(QVariantList{l.uf} + valoresResumo(filial, l) +
                         QVariantList{l.sitTrib, l.stIcms});
    retorna(call, std::move(rows));
}

const QList<db::RoutineParameter> &empDivPeriodo()
{
    static const QList<db::RoutineParameter> p = {{QStringLiteral("@PCOD_EMP"), T::Int},
                                                  {QStringLiteral("@PCOD_DIV"), T::Int},
                                                  {QStringLiteral("@PDT_INI"), T::QDateTime},
                                                  {QStringLiteral("@PDT_FIM"), T::QDateTime}};
    return p;
}

} // namespace

void registerLivrosSaidaRoutines()
{
    const db::RoutineParameter cfop{QStringLiteral("@PCFOP"), T::QString};
    const db::RoutineParameter tipoData{QStringLiteral("@PTIPO_DATA"), T::Int};
    db::registerRoutine({QStringLiteral("SP_ERP_CONSRELLIVSAI"), empDivPeriodo() + QList{tipoData},
                         consultaLivroSaidaSimples});
    db::registerRoutine({QStringLiteral("SP_ERP_CONS_LIVRO_SAIDA"),
                         empDivPeriodo() + QList{cfop, tipoData}, consultaLivroSaidaAnalitico});
    db::registerRoutine({QStringLiteral("SP_ERP_LIVRO_FISCAL_SAIDA_SINT"), empDivPeriodo(),
                         consultaLivroSaidaSintetico});
    db::registerRoutine({QStringLiteral("SP_ERP_RESUMO_LIVRO_SAIDA_POR_COD_FISC"),
                         empDivPeriodo() + QList{tipoData}, resumoSaidaPorCfop});
    db::registerRoutine({QStringLiteral("SP_ERP_RESUMO_LIVRO_SAIDA_POR_UF"),
                         empDivPeriodo() + QList{cfop, tipoData}, resumoSaidaPorUf});
}

} // namespace tarvo::invoicing
