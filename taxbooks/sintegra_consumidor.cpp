// SINTEGRA consumer-receipt records: 60M with its 60A (the fiscal printers' daily readings),
// 60D and 60I (the coupons captured from those registers)
// and 61 with 61R (the NFC-e of the period, per day and series and per month and product).
#include "taxbooks/sintegra_run_context.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "taxbooks/sintegra_file.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }
const QChar kCR(u'\r');

QVariantList periodo(const ExecucaoSintegra &x)
{
    return {x.p.empresa, x.p.filial, QDateTime(x.p.dataIni, QTime(0, 0)),
            QDateTime(x.p.dataFim.addDays(1), QTime(0, 0))};
}

// The daily reading's totals by tax situation: the rate columns as four digits, then the
// substitution, exempt and non-taxed ones, cancellations and discounts.
struct Totalizador {
    const char *coluna;
    const char *situacao;
};
constexpr Totalizador kTotalizadores[] = {
    {"ALIQ_0_BC_ICMS", "0000"},   {"ALIQ_45_BC_ICMS", "0450"},  {"ALIQ_7_BC_ICMS", "0700"},
    {"ALIQ_94_BC_ICMS", "0940"},  {"ALIQ_11_BC_ICMS", "1100"},  {"ALIQ_112_BC_ICMS", "1120"},
    {"ALIQ_12_BC_ICMS", "1200"},  {"ALIQ_133_BC_ICMS", "1330"}, {"ALIQ_18_BC_ICMS", "1800"},
    {"ALIQ_25_BC_ICMS", "2500"},  {"VR_SUBST_TRIB_F", "F"},     {"VR_ISENCAO_I", "I"},
    {"VR_NAOINCID_N", "N"},       {"VLR_TOT_CANC", "CANC"},     {"VLR_TOT_DESC", "DESC"},
};

void logSubgrupo(ExecucaoSintegra &x, const char *codigo, const ContagemGrupoSintegra &g)
{
    const QString c = QString::fromLatin1(codigo);
    if (g.gravados > 0)
        x.log(QString::number(g.gravados) + u8(" Registro(s) tipo ") + c +
                  u8(" gerado(s) com sucesso."),
              CorLogSintegra::Verde);
    if (g.recusados > 0)
        x.log(QString::number(g.recusados) + u8(" Registro(s) tipo ") + c +
                  u8(" não gerado(s) por Erro") + kCR + u8(" Log de Erros: ") + x.erros,
              CorLogSintegra::Vermelho);
}

// The items of the coupons captured from the branch's ECF registers in the period, reached from
// the orders by the items' key, in register, day, coupon and item order.
db::RowSet itensCuponsEcf(ExecucaoSintegra &x)
{
    const QString cupons =
        QStringLiteral(" FROM PV_PEDIDO P JOIN PV_CAIXAS C ON C.COD_EMP = P.COD_EMP"
                       " AND C.COD_CAIXA = P.COD_CAIXA WHERE P.COD_EMP = ? AND P.COD_DIV = ?"
                       " AND P.DATA >= ? AND P.DATA < ? AND P.SITUACAO = 'F'"
                       " AND P.NUMVENPDV IS NOT NULL AND P.NUMVENPDV <> ''"
                       " AND COALESCE(C.TIPO_EMISSAO, 0) = 0");
    QSqlQuery q = x.db.exec(
        QStringLiteral("SELECT P.COD_CAIXA, P.DATA, P.COD_PED, I.ITEM, I.COD_PROD, I.QTD,"
                       " I.VR_UNIT, I.VR_TOTAL, I.PERC_ICMS, COALESCE(T.BC_ICMS, 0) AS BC_ICMS,"
                       " COALESCE(T.VR_ICMS, 0) AS VR_ICMS FROM PV_PED_ITEM I"
                       " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
                       " LEFT JOIN PV_PED_ITEM_IMPOSTO T ON T.COD_EMP = I.COD_EMP"
                       " AND T.COD_PED = I.COD_PED AND T.ITEM = I.ITEM WHERE I.COD_EMP = ?"
                       " AND COALESCE(I.CANCELADO, 'N') <> 'S' AND I.COD_PED IN (SELECT P.COD_PED") +
            cupons + QStringLiteral(") ORDER BY P.COD_CAIXA, P.DATA, P.COD_PED, I.ITEM"),
        QVariantList{x.p.empresa} + periodo(x));
    return db::RowSet::fromQuery(q);
}

// The item's tax situation as the reading's totals name it: the rate in four digits, or the
// register's codes 97 to 99 for the non-taxed, exempt and substituted totals.
QString situacaoItemEcf(double percIcms)
{
    if (percIcms >= 99)
        return QStringLiteral("F");
    if (percIcms >= 98)
        return QStringLiteral("I");
    if (percIcms >= 97)
        return QStringLiteral("N");
    return QStringLiteral("%1").arg(qRound(percIcms * 100), 4, 10, QLatin1Char('0'));
}

// 60D (per product and situation) and 60I (per coupon item) of one register's day.
void registros60DI(ExecucaoSintegra &x, const db::RowSet &itens, const QString &caixa,
                   const QDate &dia, const QString &data, const QString &serie, int contador)
{
    struct Resumo {
        double qtd = 0, valor = 0, base = 0, icms = 0;
    };
    std::map<std::pair<QString, QString>, Resumo> resumos;
    QList<qsizetype> doDia;
    QList<int> numeros;
    int item = 0;
    QString pedido;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (itens.value(i, QStringLiteral("COD_CAIXA")).toString() != caixa ||
            db::toDate(itens.value(i, QStringLiteral("DATA"))) != dia)
            continue;
        const QString este = itens.value(i, QStringLiteral("COD_PED")).toString();
        item = este == pedido ? item + 1 : 1;
        pedido = este;
        doDia << i;
        numeros << item;
        Resumo &r = resumos[{textoSintegra(itens.value(i, QStringLiteral("COD_PROD"))),
                             situacaoItemEcf(itens.value(i, QStringLiteral("PERC_ICMS")).toDouble())}];
        r.qtd += itens.value(i, QStringLiteral("QTD")).toDouble();
        r.valor += itens.value(i, QStringLiteral("VR_TOTAL")).toDouble();
        r.base += itens.value(i, QStringLiteral("BC_ICMS")).toDouble();
        r.icms += itens.value(i, QStringLiteral("VR_ICMS")).toDouble();
    }
    ContagemGrupoSintegra g60d;
    for (const auto &[chave, r] : resumos)
        x.registra(QStringLiteral("60D"),
                   {{"    Data da Emissão : ", data},
                    {"    Nro Serie Eqp : ", serie},
                    {"    Produto : ", chave.first},
                    {"    Quantidade : ", quantidadeSintegra(r.qtd)},
                    {"    Valor : ", valorSintegra(ArredondaValor(r.valor, 2))},
                    {"    Base ICMS : ", valorSintegra(ArredondaValor(r.base, 2))},
                    {"    Situação : ", chave.second},
                    {"    Valor ICMS : ", valorSintegra(ArredondaValor(r.icms, 2))}},
                   g60d);
    logSubgrupo(x, "60 D", g60d);
    const QList<int> ordens = ContadoresDocumento60I(contador, numeros);
    ContagemGrupoSintegra g60i;
    for (qsizetype k = 0; k < doDia.size(); ++k) {
        const qsizetype i = doDia[k];
        x.registra(QStringLiteral("60I"),
                   {{"    Data da Emissão : ", data},
                    {"    Nro Serie Eqp : ", serie},
                    {"    Modelo Doc : ", QStringLiteral("2D")},
                    {"    Nro Ordem : ", QString::number(ordens.value(k))},
                    {"    Item : ", QString::number(numeros[k])},
                    {"    Produto : ", textoSintegra(itens.value(i, QStringLiteral("COD_PROD")))},
                    {"    Quantidade : ",
                     quantidadeSintegra(itens.value(i, QStringLiteral("QTD")).toDouble())},
                    {"    Valor Unitário : ",
                     valorSintegra(itens.value(i, QStringLiteral("VR_UNIT")).toDouble())},
                    {"    Base ICMS : ",
                     valorSintegra(itens.value(i, QStringLiteral("BC_ICMS")).toDouble())},
                    {"    Situação : ",
                     situacaoItemEcf(itens.value(i, QStringLiteral("PERC_ICMS")).toDouble())},
                    {"    Valor ICMS : ",
                     valorSintegra(itens.value(i, QStringLiteral("VR_ICMS")).toDouble())}},
                   g60i);
    }
    logSubgrupo(x, "60 I", g60i);
}

} // namespace

bool GeraRegistro60M(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    QString sql = QStringLiteral(
        "SELECT TOT.*, CXA.NR_SERIE_EQP, CXA.COD_CAIXA, '2D' AS MODELO_DOC,"
        " COALESCE(TOT.VLR_TOTAL, 0) + COALESCE(TOT.VLR_TOT_CANC, 0) AS VLR_TOTAL_GERAL"
        " FROM NF_TOTECF TOT JOIN PV_CAIXAS CXA ON TOT.COD_EMP = CXA.COD_EMP"
        " AND TOT.COD_FIL = CXA.COD_DIV AND TOT.COD_CXA = CXA.COD_CAIXA"
        " WHERE TOT.COD_EMP = ? AND TOT.COD_FIL = ? AND TOT.DATA >= ? AND TOT.DATA < ?"
        " AND CXA.TIPO_EMISSAO = 0 ORDER BY CXA.COD_CAIXA, TOT.DATA");
    const QVariantList p = periodo(x);
    QSqlQuery q = x.db.exec(sql, {p[0], p[1], p[2].toDateTime().date(), p[3].toDateTime().date()});
    const db::RowSet s = db::RowSet::fromQuery(q);
    const db::RowSet itens = s.isEmpty() ? db::RowSet() : itensCuponsEcf(x);
    bool ok = true;
    for (qsizetype r = 0; r < s.size(); ++r) {
        x.checkCancel();
        const QString data = dataSintegra(s.value(r, QStringLiteral("DATA")));
        const QString serie = textoSintegra(s.value(r, QStringLiteral("NR_SERIE_EQP")));
        const auto t = [&](const char *c) { return textoSintegra(s.value(r, QString::fromLatin1(c))); };
        ok = x.registra(QStringLiteral("60M"),
                        {{"    Data da Emissão : ", data},
                         {"    Nro Serie Eqp : ", serie},
                         {"    Nro Ordem Eqp : ", t("COD_CAIXA")},
                         {"    Modelo Doc : ", t("MODELO_DOC")},
                         {"    Nro Contador Inicio : ", t("CONT_INI")},
                         {"    Nro Contador Fim : ", t("CONT_FIM")},
                         {"    Nro Contador Z : ", t("CONT_REDUCAO")},
                         {"    Contador Reinicio : ", t("CONT_REINICIO")},
                         {"    Valor Venda Bruta : ",
                          valorSintegra(s.value(r, QStringLiteral("VLR_VENDA_BRT")).toDouble())},
                         {nullptr, valorSintegra(
                                       s.value(r, QStringLiteral("VLR_TOTAL_GERAL")).toDouble())}},
                        g) && ok;
        ContagemGrupoSintegra g60a;
        for (const Totalizador &tot : kTotalizadores) {
            const double valor = s.value(r, QString::fromLatin1(tot.coluna)).toDouble();
            if (valor <= 0)
                continue;
            x.registra(QStringLiteral("60A"),
                       {{"    Data da Emissão : ", data},
                        {"    Nro Serie Eqp : ", serie},
                        {"    Aliq : ", QString::fromLatin1(tot.situacao)},
                        {"    Valor Total : ", valorSintegra(valor)}},
                       g60a);
        }
        logSubgrupo(x, "60 A", g60a);
        registros60DI(x, itens, t("COD_CAIXA"), db::toDate(s.value(r, QStringLiteral("DATA"))),
                      data, serie, s.value(r, QStringLiteral("CONT_INI")).toInt());
    }
    return ok;
}

namespace {

// The NFC-e items of the period: day, series, number, product and rate, with their values.
// The order by its number's index and its items by the invoice's whole key: with the bare
// company a database never analysed reads the company's orders and items for each invoice.
db::RowSet itensNfce(ExecucaoSintegra &x)
{
    QSqlQuery q = x.db.exec(
        QStringLiteral(
            "SELECT N.DT_HR_EMISSAO, N.SERIE, N.NFCE, I.COD_PROD, I.QTD, I.VR_TOTAL,"
            " COALESCE(T.ALIQ_ICMS, 0) AS ALIQ_ICMS, COALESCE(T.BC_ICMS, 0) AS BC_ICMS,"
            " COALESCE(T.VR_ICMS, 0) AS VR_ICMS FROM PV_PEDIDO_NFCE N"
            " JOIN PV_PEDIDO P ON P.COD_EMP + 0 = N.COD_EMP AND P.COD_PED = N.COD_PED"
            " JOIN PV_PED_ITEM I ON I.COD_EMP = N.COD_EMP + 0 AND I.COD_PED = N.COD_PED"
            " LEFT JOIN PV_PED_ITEM_IMPOSTO T ON T.COD_EMP = I.COD_EMP AND T.COD_PED = I.COD_PED"
            " AND T.ITEM = I.ITEM WHERE N.COD_EMP = ? AND P.COD_DIV = ? AND N.DT_HR_EMISSAO >= ?"
            " AND N.DT_HR_EMISSAO < ? AND N.NFCE IS NOT NULL AND N.NUM_PROTOCOLO_CANC IS NULL"
            " ORDER BY N.DT_HR_EMISSAO, N.SERIE, N.NFCE, I.ITEM"),
        periodo(x));
    return db::RowSet::fromQuery(q);
}

struct Soma61 {
    qint64 inicial = 0, final_ = 0;
    double total = 0, base = 0, icms = 0, isentas = 0, outras = 0;
};

bool falhaPesquisa(ExecucaoSintegra &x, const char *texto, const std::exception &e)
{
    x.log(QString::fromUtf8(texto) + kCR + u8("Msg.Original: ") + db::originalMessage(e),
          CorLogSintegra::Vermelho);
    return false;
}

} // namespace

bool GeraRegistro61(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    db::RowSet s;
    try {
        s = itensNfce(x);
    } catch (const std::exception &e) {
        return falhaPesquisa(x, "ERRO ao pesquisar registros 61!", e);
    }
    std::map<std::tuple<QDate, QString, double>, Soma61> dias;
    for (qsizetype r = 0; r < s.size(); ++r) {
        const QDate dia = QDate::fromString(dataSintegra(s.value(r, QStringLiteral("DT_HR_EMISSAO"))),
                                            QStringLiteral("dd/MM/yyyy"));
        const double aliq = s.value(r, QStringLiteral("ALIQ_ICMS")).toDouble();
        Soma61 &d = dias[{dia, textoSintegra(s.value(r, QStringLiteral("SERIE"))), aliq}];
        const qint64 nfce = s.value(r, QStringLiteral("NFCE")).toLongLong();
        d.inicial = d.inicial == 0 ? nfce : std::min(d.inicial, nfce);
        d.final_ = std::max(d.final_, nfce);
        const double total = s.value(r, QStringLiteral("VR_TOTAL")).toDouble();
        const double base = s.value(r, QStringLiteral("BC_ICMS")).toDouble();
        d.total += total;
        d.base += base;
        d.icms += s.value(r, QStringLiteral("VR_ICMS")).toDouble();
        (aliq > 0 ? d.outras : d.isentas) += aliq > 0 ? total - base : total;
    }
    bool ok = true;
    for (const auto &[chave, d] : dias) {
        ok = x.registra(QStringLiteral("61"),
                        {{nullptr, QString()}, {nullptr, QString()},
                         {"    Data_Emissao     : ", dataSintegra(std::get<0>(chave))},
                         {"    Modelo           : ", QStringLiteral("65")},
                         {"    Serie            : ", std::get<1>(chave)},
                         {"    SubSerie         : ", QString()},
                         {"    Nro_Ordem_Inicio : ", QString::number(d.inicial)},
                         {"    Nro_Ordem_Fim    : ", QString::number(d.final_)},
                         {"    Valor_Total      : ", valorSintegra(d.total)},
                         {"    Base_ICMS        : ", valorSintegra(d.base)},
                         {"    Valor_ICMS       : ", valorSintegra(d.icms)},
                         {"    Isenta           : ", valorSintegra(d.isentas)},
                         {"    Outras           : ", valorSintegra(std::max(0.0, d.outras))},
                         {"    Aliquota         : ", valorSintegra(std::get<2>(chave))},
                         {nullptr, QString()}},
                        g) && ok;
    }
    return ok;
}

bool GeraRegistro61R(ExecucaoSintegra &x, ContagemGrupoSintegra &g)
{
    db::RowSet s;
    try {
        s = itensNfce(x);
    } catch (const std::exception &e) {
        return falhaPesquisa(x, "ERRO ao pesquisar registros 61 R!", e);
    }
    struct Soma {
        double qtd = 0, total = 0, base = 0;
    };
    std::map<std::tuple<QString, QString, double>, Soma> meses;
    for (qsizetype r = 0; r < s.size(); ++r) {
        const QString data = dataSintegra(s.value(r, QStringLiteral("DT_HR_EMISSAO")));
        Soma &m = meses[{data.mid(3, 2) + data.mid(6, 4),
                         textoSintegra(s.value(r, QStringLiteral("COD_PROD"))),
                         s.value(r, QStringLiteral("ALIQ_ICMS")).toDouble()}];
        m.qtd += s.value(r, QStringLiteral("QTD")).toDouble();
        m.total += s.value(r, QStringLiteral("VR_TOTAL")).toDouble();
        m.base += s.value(r, QStringLiteral("BC_ICMS")).toDouble();
    }
    bool ok = true;
    for (const auto &[chave, m] : meses) {
        ok = x.registra(QStringLiteral("61R"),
                        {{"    Mes_Ano_Emissao       : ", std::get<0>(chave)},
                         {"    Cod_Produto_Servico   : ", std::get<1>(chave)},
                         {"    Quantidade            : ", quantidadeSintegra(m.qtd)},
                         {"    Valor_Bruto_Produto   : ", valorSintegra(m.total)},
                         {"    Base_ICMS             : ", valorSintegra(m.base)},
                         {"    Aliquota_ICMS         : ", valorSintegra(std::get<2>(chave))}},
                        g) && ok;
    }
    return ok;
}

} // namespace tarvo::taxbooks
