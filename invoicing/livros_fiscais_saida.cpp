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
std::vector<LinhaSaida> linhasSaida(db::Database &db, const PeriodoFiscal &p, bool comSt)
{
    const QString data = colunaDataSaida(p.tipoData);
    QString sql =
        QStringLiteral("SELECT V.COD_DIV, V.COD_LANC, V.NF, V.SERIE, V.ESPECIE_NF, V.CFOP, ") +
        data +
        QStringLiteral(
            ", V.ALIQ_ICMS, MAX(V.COD_CLI), MAX(V.RAZAO_SOCIAL), MAX(C.UF), MAX(N.FLAG),"
            " MAX(N.NFE_STATUS), MAX(N.VR_NF), MAX(F.DESCRICAO), SUM(V.SUB_TOTAL),"
            " SUM(V.BASE_ICMS), SUM(V.VR_ICMS), SUM(V.ISENTA_0), SUM(V.ISENTA),"
            " SUM(CASE WHEN V.CST IN ('10', '30', '60', '70') THEN V.SUB_TOTAL ELSE 0 END)");
    if (comSt)
        sql += QStringLiteral(", SUM(COALESCE(I.BC_ICMS_ST, 0)), SUM(COALESCE(I.VR_ICMS_ST, 0))");
    sql +=
        QStringLiteral(" FROM VW_ERP_LIVRO_SAIDA V"
                       " JOIN NF_LANC N ON N.COD_EMP = V.COD_EMP AND N.COD_DIV = V.COD_DIV"
                       " AND N.COD_LANC = V.COD_LANC"
                       " LEFT JOIN TCLIENTES C ON C.COD_EMP = V.COD_EMP AND C.COD_CLI = V.COD_CLI"
                       " LEFT JOIN NF_CFOP F ON F.CFOP = V.CFOP");
    if (comSt)
        sql += QStringLiteral(" JOIN NF_LANC_ITEM I ON I.COD_EMP = V.COD_EMP"
                              " AND I.COD_DIV = V.COD_DIV AND I.COD_LANC = V.COD_LANC"
                              " AND I.ITEM = V.ITEM");
    sql += QStringLiteral(" WHERE V.COD_EMP = ?");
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
    sql +=
        QStringLiteral(" GROUP BY V.COD_DIV, V.COD_LANC, V.NF, V.SERIE, V.ESPECIE_NF, V.CFOP, ") +
        data +
        QStringLiteral(", V.ALIQ_ICMS ORDER BY V.NF, V.SERIE, V.COD_DIV, V.COD_LANC, V.CFOP,"
                       " V.ALIQ_ICMS");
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
        l.data = db::toDate(q.value(6));
        l.aliquota = ArredondaValor(q.value(7).toDouble(), 2);
        l.codCli = q.value(8).toInt();
        l.cliente = q.value(9).toString().trimmed();
        l.uf = q.value(10).toString().trimmed();
        l.cancelada = q.value(11).toString().trimmed() == QLatin1String("C");
        l.denegada = q.value(12).toString().trimmed() == QLatin1String("2");
        l.vrNf = Centavos(q.value(13));
        l.descricaoCfop = q.value(14).toString().trimmed();
        l.contabil = q.value(15).toDouble();
        l.base = q.value(16).toDouble();
        l.icms = q.value(17).toDouble();
        l.isentas = q.value(18).toDouble();
        l.outras = q.value(19).toDouble();
        l.sitTrib = q.value(20).toDouble();
        if (comSt) {
            l.stBase = q.value(21).toDouble();
            l.stIcms = q.value(22).toDouble();
        }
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

QString chaveNota(const LinhaSaida &l)
{
    return QString::number(l.codDiv) + QLatin1Char('|') + QString::number(l.codLanc);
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
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(call.db(), p, false), chaveNotaCfop, false);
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
    const std::vector<LinhaSaida> linhas = linhasSaida(call.db(), p, false);
    // The document's and the document-and-CFOP's accounting values, beside each rate line.
    QHash<QString, double> porNota, porNotaCfop;
    for (const LinhaSaida &l : linhas) {
        porNota[chaveNota(l)] += seValida(l, l.contabil);
        porNotaCfop[chaveNotaCfop(l)] += seValida(l, l.contabil);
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
    for (const LinhaSaida &l : linhas)
        rows.rows.append(QVariantList{
            filial.razaoSocial, filial.ie, filial.cnpj, l.nf, l.serie, l.especie, l.cfop, l.data,
            l.uf, l.observacao(), seValida(l, l.contabil), l.aliquota, seValida(l, l.base),
            seValida(l, l.icms), seValida(l, l.outras), seValida(l, l.isentas),
            ArredondaValor(porNota.value(chaveNota(l)), 2), seValida(l, l.vrNf),
            ArredondaValor(porNotaCfop.value(chaveNotaCfop(l)), 2)});
    retorna(call, std::move(rows));
}

void consultaLivroSaidaSintetico(db::RoutineContext &call)
{
    const PeriodoFiscal p = PeriodoFiscal::de(call);
    std::vector<LinhaSaida> notas = somaPor(linhasSaida(call.db(), p, true), chaveNotaCfop, false);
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
        linhasSaida(call.db(), p, true), [](const LinhaSaida &l) { return l.cfop; }, true);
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
        linhasSaida(call.db(), p, true), [](const LinhaSaida &l) { return l.uf; }, true);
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
