#include "invoicing/tax_calculator.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/routines.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/tax_engine.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tarvo::invoicing {

namespace {

using T = QMetaType::Type;

const QString insereRoutine = QStringLiteral("SP_ERP_INSERE_MEMORIA_CALCULO");
const QString consultaRoutine = QStringLiteral("SP_ERP_CONS_MEMORIA_CALCULO_IMPOSTOS");

double round4(double v)
{
    return ArredondaValor(v, 4);
}

QString originalText(const std::exception &e)
{
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// The columns of the fiscal line, its treatment, product and fiscal text; with no row every
// value reads as zero or empty.
struct LinhaCalculo {
    double aliqIcms = 0, redBcIcms = 0, pautaIcms = 0, pautaSt = 0, fatorQtdTrib = 0;
    double stAliqInterna = 0, stPercMva = 0, stRedBcInterna = 0, cargaMediaSt = 0;
    double aliqIpi = 0, pautaIpi = 0, percFcp = 0, aliqPis = 0, aliqCofins = 0;
    QString tribIcms, tribIpi, ocultaIcms, incentivoFiscal, stRedBcIcms, subtraiFcpProprio,
        subtraiIcmsPisCofins;
};

LinhaCalculo leLinha(db::Database &db, int company, int product, int treatment, const QString &cfop,
                     const QString &uf)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT P.ALIQ_ICMS, P.RED_BC_ICMS, P.VLR_PAUTA_ICMS_INTERNA, P.VLR_PAUTA_ICMS_ST,"
            " P.FATOR_QTD_TRIB, P.ST_ALIQ_ICMS_INTERNA, P.ST_PERC_MVA, P.ST_RED_BC_ICMS_INTERNA,"
            " P.CARGA_MEDIA_ST, P.ALIQ_IPI, P.VLR_PAUTA_IPI, P.PERC_FCP, P.ALIQ_PIS,"
            " P.ALIQ_COFINS, F.TRIB_ICMS, T.TRIB_IPI, T.OCULTA_ICMS, T.INCENTIVO_FISCAL,"
            " T.ST_RED_BCICMS, T.SUBTRAI_FCP_PROPRIO_FCP_ST, T.SUBTRAI_ICMS_BC_PIS_COFINS"
            " FROM CE_PRODUTOS_TRIB P"
            " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = P.COD_EMP"
            " AND TRIM(T.COD_FISCAL) = TRIM(P.CFOP) AND T.ATIVO = 'S' AND T.COD_TRAT_FISC = ?)"
            " LEFT JOIN CE_FISCAL F ON (F.COD_EMP = P.COD_EMP AND F.COD_FISCAL = P.COD_FISCAL)"
            " WHERE P.COD_EMP = ? AND P.COD_PROD = ? AND TRIM(P.CFOP) = ? AND TRIM(P.UF) = ?"),
        {treatment, company, product, cfop.trimmed(), uf.trimmed()});
    LinhaCalculo l;
    if (!q.next())
        return l;
    const auto n = [&](int i) { return q.value(i).toDouble(); };
    const auto s = [&](int i) { return q.value(i).toString().trimmed(); };
    l.aliqIcms = n(0);
    l.redBcIcms = n(1);
    l.pautaIcms = n(2);
    l.pautaSt = n(3);
    l.fatorQtdTrib = n(4);
    l.stAliqInterna = n(5);
    l.stPercMva = n(6);
    l.stRedBcInterna = n(7);
    l.cargaMediaSt = n(8);
    l.aliqIpi = n(9);
    l.pautaIpi = n(10);
    l.percFcp = n(11);
    l.aliqPis = n(12);
    l.aliqCofins = n(13);
    l.tribIcms = s(14);
    l.tribIpi = s(15);
    l.ocultaIcms = s(16);
    l.incentivoFiscal = s(17);
    l.stRedBcIcms = s(18);
    l.subtraiFcpProprio = s(19);
    l.subtraiIcmsPisCofins = s(20);
    return l;
}

// The incentive factor of the ICMS base of an active incentive row without a law, if any.
std::optional<double> incentivoProduto(db::Database &db, int company, int branch, int product,
                                       int treatment)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT PERC_INCENT_BC_ICMS FROM NF_INCENTIVO_FISCAL_PROD"
                                         " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_PROD = ?"
                                         " AND COD_TRAT_FISC = ? AND ATIVO = 'S'"
                                         " AND COD_LEI IS NULL"),
                          {company, branch, product, treatment});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

QString textoDe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toString().trimmed();
}

struct Resultado {
    double bcSt = 0, vrSubst = 0, vrTotal = 0, bcIcms = 0, vrIcms = 0, vrPis = 0, vrCofins = 0;
    double bcIpi = 0, vrIpi = 0, vrFcpSt = 0;
};

Resultado calcula(db::Database &db, int company, int branch, int product, int treatment,
                  const QString &cfop, const QString &uf, double t, double quantidade,
                  double vrVenda, bool consumidorFinal, LinhaCalculo &l)
{
    // The destination's own tax line states its base reduction: it stands for a sale out of
    // the branch's state as well.
    l = leLinha(db, company, product, treatment, cfop, uf);
    const bool simples =
        textoDe(db,
                QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                {company, branch}) == QLatin1String("S");

    // The sale as the tax engine reads it: ICMS, IPI and PIS/COFINS on the sale value, ST on
    // the reference value.
    LinhaFiscal e;
    e.cst = l.tribIcms;
    e.valor = e.valorBruto = vrVenda;
    e.valorSt = e.mercadoriaSt = t;
    e.qtdTribIpi = quantidade;
    e.aliqIcms = l.aliqIcms;
    e.redBcIcms = l.redBcIcms;
    e.aliqSt = l.stAliqInterna;
    e.redBcSt = l.stRedBcInterna;
    e.mva = l.stPercMva;
    e.cargaMediaSt = l.cargaMediaSt;
    e.aliqFcp = l.percFcp;
    e.aliqIpi = l.aliqIpi;
    e.pautaIpi = l.pautaIpi;
    e.aliqPis = l.aliqPis;
    e.aliqCofins = l.aliqCofins;
    e.tribIpi = l.tribIpi == QLatin1String("S");
    e.ocultaIcms = l.ocultaIcms != QLatin1String("N");
    e.stRedBcIcms = l.stRedBcIcms == QLatin1String("S");
    e.simples = simples;
    e.consumidorFinal = consumidorFinal;
    e.subtraiIcmsPisCofins = l.subtraiIcmsPisCofins == QLatin1String("S");
    e.subtraiFcpProprio = l.subtraiFcpProprio == QLatin1String("S");

    // List-value (pauta) bases, by the engine's rule against the reference value.
    if (l.pautaIcms > 0 || l.pautaSt > 0) {
        const double qtdTrib = QuantidadeTributavelLinha(quantidade, l.fatorQtdTrib);
        if (PautaIcmsAplicavel(l.pautaIcms, qtdTrib, t))
            e.basePautaIcms = BasePautaLinha(l.pautaIcms, qtdTrib);
        if (PautaStAplicavel(l.pautaSt, qtdTrib, t))
            e.basePautaSt = BasePautaLinha(l.pautaSt, qtdTrib);
    }

    // The incentive on the ICMS base, only when the product has one and the own ICMS applies.
    if (e.aliqIcms > 0 && !e.ocultaIcms &&
        (!simples || e.cst == QLatin1String("900")) && l.incentivoFiscal == QLatin1String("S"))
        if (const auto incentivo = incentivoProduto(db, company, branch, product, treatment))
            e.fatorIncentivo = round4(*incentivo / 100);

    TributosLinha x;
    CalculaIPILinha(e, x);
    CalculaICMSProprioLinha(e, PerfilCalculadora, x);
    if (e.aliqSt > 0 && CSTComSubstituicaoTributaria(e.cst) && e.stRedBcIcms &&
        !(e.redBcSt > 0) && !(e.cargaMediaSt > 0))
        e.redIcmsSt = ParametrosNotaFiscal::le(db, company).RED_ICMS_ST == QLatin1String("S");
    CalculaICMSSTLinha(e, PerfilCalculadora, x);

    // State scope of the treatment's operation.
    e.foraEstado =
        textoDe(db,
                QStringLiteral("SELECT C.FORA_ESTADO FROM TCFO C"
                               " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = C.COD_EMP"
                               " AND TRIM(T.COD_FISCAL) = TRIM(C.COD_FISCAL))"
                               " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"),
                {company, treatment});
    CalculaFCPLinha(e, PerfilCalculadora, x, x.bcIcms, x.bcSt);
    CalculaPisCofinsLinha(e, x);

    Resultado r;
    r.bcIpi = x.bcIpi;
    r.vrIpi = x.vrIpi;
    r.bcIcms = x.bcIcms;
    r.vrIcms = x.vrIcms;
    r.bcSt = x.bcSt;
    r.vrSubst = x.vrSt;
    r.vrFcpSt = x.vlFcpSt;
    r.vrPis = x.vrPis;
    r.vrCofins = x.vrCofins;
    r.vrTotal = vrVenda + r.vrIpi + r.vrSubst + r.vrFcpSt;
    return r;
}

void insereMemoria(db::RoutineContext &call)
{
    const auto p = [&](const char *name) { return call.param(QLatin1String(name)); };
    const auto num = [&](const char *name) { return p(name).toDouble(); };
    const auto text = [&](const char *name, int width) {
        return p(name).toString().trimmed().left(width);
    };
    const int company = p("@PCOD_EMP").toInt();
    if (company <= 0)
        throw Error(QStringLiteral("Empresa não informada para a memória de cálculo."));
    db::Database &db = call.db();
    const int seq =
        app::ProximoCodigo(db, QStringLiteral("SEQ"), QStringLiteral("NF_CALCULADORA_HIST"));
    db.exec(QStringLiteral(
                "INSERT INTO NF_CALCULADORA_HIST (SEQ, COD_EMP, COD_PROD, DATA_HORA, USUARIO,"
                " CFOP, COD_TRAT_FISC, UNIDADE, QTD, VR_COMPRA, VR_VENDA, VR_TOT_VENDA,"
                " VR_SUBST, VR_TOTAL, COD_LSTPRC, BC_ICMS, VR_ICMS, BC_ST, BC_IPI, VR_IPI,"
                " VR_COFINS, VR_PIS, VR_FCPST, ALIQ_ICMS, ALIQ_ST, ALIQ_IPI, ALIQ_PIS,"
                " ALIQ_COFINS, ALIQ_FCP)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                " ?, ?, ?, ?, ?)"),
            {seq,
             company,
             p("@PCOD_PROD").toInt(),
             db.serverDateTime(),
             text("@PUSUARIO", 40),
             text("@PCFOP", 5),
             p("@PCOD_TRAT_FISC").toInt(),
             text("@PUNIDADE", 1),
             num("@PQTD"),
             num("@PVR_COMPRA"),
             num("@PVR_VENDA"),
             num("@PVR_TOT_VENDA"),
             num("@PVR_SUBST"),
             num("@PVR_TOTAL"),
             text("@PCOD_LSTPRC", 10),
             num("@PBC_ICMS"),
             num("@PVR_ICMS"),
             num("@PBC_ST"),
             num("@PBC_IPI"),
             num("@PVR_IPI"),
             num("@PVR_COFINS"),
             num("@PVR_PIS"),
             num("@PVR_FCPST"),
             num("@PALIQ_ICMS"),
             num("@PALIQ_ST"),
             num("@PALIQ_IPI"),
             num("@PALIQ_PIS"),
             num("@PALIQ_COFINS"),
             num("@PALIQ_FCP")});
}

QDate dataDoPeriodo(const QVariant &value, const char *parameter)
{
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else
        date = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Error(QStringLiteral("Data inválida em %1.").arg(QLatin1String(parameter)));
    return date;
}

void consultaMemoria(db::RoutineContext &call)
{
    const int company = call.param(QStringLiteral("@PCOD_EMP")).toInt();
    const QVariant product = call.param(QStringLiteral("@PCOD_PROD"));
    const QDate first = dataDoPeriodo(call.param(QStringLiteral("@PDT_INI")), "@PDT_INI");
    const QDate last = dataDoPeriodo(call.param(QStringLiteral("@PDT_FIM")), "@PDT_FIM");

    QString sql = QStringLiteral(
        "SELECT H.COD_PROD, PR.DESCRICAO AS DESC_PRODUTO, H.DATA_HORA, H.CFOP,"
        " (SELECT MIN(C.DESCRICAO) FROM TCFO C WHERE C.COD_EMP = H.COD_EMP"
        " AND TRIM(C.COD_FISCAL) = TRIM(H.CFOP)) AS DESC_CFOP,"
        " H.COD_TRAT_FISC, T.DESCRICAO AS TRATAMENTO, H.COD_LSTPRC, L.DESCRICAO AS DESC_LISTA,"
        " H.UNIDADE, H.QTD, H.VR_COMPRA, H.VR_VENDA, H.VR_TOT_VENDA, H.ALIQ_ICMS, H.BC_ICMS,"
        " H.VR_ICMS, H.ALIQ_ST, H.BC_ST, H.VR_SUBST, H.ALIQ_IPI, H.BC_IPI, H.VR_IPI,"
        " H.ALIQ_COFINS, H.VR_COFINS, H.ALIQ_PIS, H.VR_PIS, H.ALIQ_FCP, H.VR_FCPST,"
        " H.VR_TOTAL, H.USUARIO"
        " FROM NF_CALCULADORA_HIST H"
        " LEFT JOIN CE_PRODUTOS PR ON (PR.COD_EMP = H.COD_EMP AND PR.COD_PROD = H.COD_PROD)"
        " LEFT JOIN NF_TRAT_FISC T ON (T.COD_EMP = H.COD_EMP"
        " AND T.COD_TRAT_FISC = H.COD_TRAT_FISC)"
        " LEFT JOIN VD_LISTAPRECO L ON (L.COD_EMP = H.COD_EMP AND L.COD_LSTPRC = H.COD_LSTPRC)"
        " WHERE H.COD_EMP = ? AND H.DATA_HORA >= ? AND H.DATA_HORA < ?");
    QVariantList values{company, first, last.addDays(1)};
    if (!product.isNull() && product.toString().trimmed() != QString()) {
        sql += QStringLiteral(" AND H.COD_PROD = ?");
        values.append(product.toInt());
    }
    sql += QStringLiteral(" ORDER BY H.DATA_HORA, H.SEQ");
    QSqlQuery q = call.db().exec(sql, values);
    call.addResultSet(db::RowSet::fromQuery(q));
}

} // namespace

bool CalculaSTCalculadoraImp(db::Database &db, int company, int branch, int product, int treatment,
                             int tipoCliente, int contribuinte, const QString &cfop,
                             const QString &uf, double vrReferenciaST, double quantidade,
                             double &bcSt, double &vrSubst, double &vrTotal, double &bcIcms,
                             double &vrIcms, double &vrPis, double &vrCofins, double &bcIpi,
                             double &vrIpi, double &vrFcpSt, double &aliqIcms, double &aliqSt,
                             double &aliqIpi, double &aliqPis, double &aliqCofins, double &aliqFcp,
                             double vrVenda)
{
    // A buyer outside the ICMS is always a final consumer, whose IPI joins the ICMS base; a
    // taxpayer is taken as buying for resale.
    Q_UNUSED(tipoCliente)
    const bool consumidorFinal = contribuinte == 1;
    try {
        LinhaCalculo linha;
        const Resultado r = calcula(db, company, branch, product, treatment, cfop, uf,
                                    vrReferenciaST, quantidade, vrVenda, consumidorFinal, linha);
        bcSt = r.bcSt;
        vrSubst = r.vrSubst;
        vrTotal = r.vrTotal;
        bcIcms = r.bcIcms;
        vrIcms = r.vrIcms;
        vrPis = r.vrPis;
        vrCofins = r.vrCofins;
        bcIpi = r.bcIpi;
        vrIpi = r.vrIpi;
        vrFcpSt = r.vrFcpSt;
        aliqIcms = linha.aliqIcms;
        aliqSt = linha.stAliqInterna;
        aliqIpi = linha.aliqIpi;
        aliqPis = linha.aliqPis;
        aliqCofins = linha.aliqCofins;
        aliqFcp = linha.percFcp;
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao calcular os valores de ST! Function "
                                       "\"CalculaSTCalculadoraImp\".\rCódigo do produto: ") +
                            QString::number(product) + QStringLiteral("\rMsg.Original: ") +
                            originalText(e),
                        QStringLiteral("E"));
        return false;
    }
}

bool InsereMemoriaCalculo(db::Database &db, int company, int product, int treatment,
                          const QString &codListaPreco, const QString &cfop, const QString &unidade,
                          double quantidade, double vrCompra, double vrVenda, double vrTotVenda,
                          double vrSubst, double vrTotal, double bcIcms, double vrIcms, double bcSt,
                          double bcIpi, double vrIpi, double vrCofins, double vrPis, double vrFcpSt,
                          double aliqIcms, double aliqSt, double aliqIpi, double aliqPis,
                          double aliqCofins, double aliqFcp)
{
    try {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        db::StoredProc proc(db, insereRoutine);
        proc.setParam(QStringLiteral("@PCOD_EMP"), company);
        proc.setParam(QStringLiteral("@PCOD_PROD"), product);
        proc.setParam(QStringLiteral("@PCFOP"), cfop);
        proc.setParam(QStringLiteral("@PCOD_TRAT_FISC"), treatment);
        proc.setParam(QStringLiteral("@PCOD_LSTPRC"), codListaPreco);
        proc.setParam(QStringLiteral("@PUNIDADE"), unidade);
        proc.setParam(QStringLiteral("@PQTD"), quantidade);
        proc.setParam(QStringLiteral("@PVR_COMPRA"), vrCompra);
        proc.setParam(QStringLiteral("@PVR_VENDA"), vrVenda);
        proc.setParam(QStringLiteral("@PVR_TOT_VENDA"), vrTotVenda);
        proc.setParam(QStringLiteral("@PVR_SUBST"), vrSubst);
        proc.setParam(QStringLiteral("@PVR_TOTAL"), vrTotal);
        proc.setParam(QStringLiteral("@PUSUARIO"), user.name);
        proc.setParam(QStringLiteral("@PBC_ICMS"), bcIcms);
        proc.setParam(QStringLiteral("@PVR_ICMS"), vrIcms);
        proc.setParam(QStringLiteral("@PBC_ST"), bcSt);
        proc.setParam(QStringLiteral("@PBC_IPI"), bcIpi);
        proc.setParam(QStringLiteral("@PVR_IPI"), vrIpi);
        proc.setParam(QStringLiteral("@PVR_COFINS"), vrCofins);
        proc.setParam(QStringLiteral("@PVR_PIS"), vrPis);
        proc.setParam(QStringLiteral("@PVR_FCPST"), vrFcpSt);
        proc.setParam(QStringLiteral("@PALIQ_ICMS"), aliqIcms);
        proc.setParam(QStringLiteral("@PALIQ_ST"), aliqSt);
        proc.setParam(QStringLiteral("@PALIQ_IPI"), aliqIpi);
        proc.setParam(QStringLiteral("@PALIQ_PIS"), aliqPis);
        proc.setParam(QStringLiteral("@PALIQ_COFINS"), aliqCofins);
        proc.setParam(QStringLiteral("@PALIQ_FCP"), aliqFcp);
        proc.ExecProc();
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível incluir a memória de cálculo!\r") +
                            originalText(e),
                        QStringLiteral("E"));
        return false;
    }
}

void registerTaxCalculatorRoutines()
{
    QList<db::RoutineParameter> insere{
        {QStringLiteral("@PCOD_EMP"), T::Int},        {QStringLiteral("@PCOD_PROD"), T::Int},
        {QStringLiteral("@PCFOP"), T::QString},       {QStringLiteral("@PCOD_TRAT_FISC"), T::Int},
        {QStringLiteral("@PCOD_LSTPRC"), T::QString}, {QStringLiteral("@PUNIDADE"), T::QString}};
    for (const char *name :
         {"@PQTD", "@PVR_COMPRA", "@PVR_VENDA", "@PVR_TOT_VENDA", "@PVR_SUBST", "@PVR_TOTAL"})
        insere.append({QLatin1String(name), T::Double});
    insere.append({QStringLiteral("@PUSUARIO"), T::QString});
    for (const char *name : {"@PBC_ICMS", "@PVR_ICMS", "@PBC_ST", "@PBC_IPI", "@PVR_IPI",
                             "@PVR_COFINS", "@PVR_PIS", "@PVR_FCPST", "@PALIQ_ICMS", "@PALIQ_ST",
                             "@PALIQ_IPI", "@PALIQ_PIS", "@PALIQ_COFINS", "@PALIQ_FCP"})
        insere.append({QLatin1String(name), T::Double});
    db::registerRoutine({insereRoutine, insere, insereMemoria});

    db::registerRoutine({consultaRoutine,
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::QVariant},
                          {QStringLiteral("@PDT_INI"), T::QVariant},
                          {QStringLiteral("@PDT_FIM"), T::QVariant}},
                         consultaMemoria});
}

} // namespace tarvo::invoicing
