#include "invoicing/tax_calculator.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/memoria_calculo.h"
#include "invoicing/tax_engine.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace tarvo::invoicing {

namespace {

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

} // namespace

DadosTributosCalculadora LeDadosCalculadoraImp(db::Database &db, int company, int branch,
                                               int product, int treatment, const QString &cfop,
                                               const QString &uf)
{
    // The destination's own tax line states its base reduction: it stands for a sale out of
    // the branch's state as well.
    const LinhaCalculo l = leLinha(db, company, product, treatment, cfop, uf);
    const bool simples =
        textoDe(db,
                QStringLiteral("SELECT MICRO_EMP FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
                {company, branch}) == QLatin1String("S");

    DadosTributosCalculadora d;
    LinhaFiscal &e = d.linha;
    e.cst = l.tribIcms;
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
    e.subtraiIcmsPisCofins = l.subtraiIcmsPisCofins == QLatin1String("S");
    e.subtraiFcpProprio = l.subtraiFcpProprio == QLatin1String("S");
    d.pautaIcms = l.pautaIcms;
    d.pautaSt = l.pautaSt;
    d.fatorQtdTrib = l.fatorQtdTrib;

    // The incentive on the ICMS base, only when the product has one and the own ICMS applies.
    if (e.aliqIcms > 0 && !e.ocultaIcms &&
        (!simples || e.cst == QLatin1String("900")) && l.incentivoFiscal == QLatin1String("S"))
        if (const auto incentivo = incentivoProduto(db, company, branch, product, treatment))
            e.fatorIncentivo = round4(*incentivo / 100);
    if (e.aliqSt > 0 && CSTComSubstituicaoTributaria(e.cst) && e.stRedBcIcms &&
        !(e.redBcSt > 0) && !(e.cargaMediaSt > 0))
        d.redIcmsSt = ParametrosNotaFiscal::le(db, company).RED_ICMS_ST == QLatin1String("S");
    // State scope of the treatment's operation.
    d.foraEstado =
        textoDe(db,
                QStringLiteral("SELECT C.FORA_ESTADO FROM TCFO C"
                               " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = C.COD_EMP"
                               " AND TRIM(T.COD_FISCAL) = TRIM(C.COD_FISCAL))"
                               " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"),
                {company, treatment});
    return d;
}

TributosCalculadora CalculaTributosCalculadora(const DadosTributosCalculadora &d,
                                               double vrReferenciaST, double quantidade,
                                               double vrVenda, int contribuinte)
{
    // The sale as the tax engine reads it: ICMS, IPI and PIS/COFINS on the sale value, ST on
    // the reference value. A buyer outside the ICMS is always a final consumer, whose IPI joins
    // the ICMS base; a taxpayer is taken as buying for resale.
    const double t = vrReferenciaST;
    LinhaFiscal e = d.linha;
    e.valor = e.valorBruto = vrVenda;
    e.valorSt = e.mercadoriaSt = t;
    e.qtdTribIpi = quantidade;
    e.consumidorFinal = contribuinte == 1;

    // List-value (pauta) bases, by the engine's rule against the reference value.
    if (d.pautaIcms > 0 || d.pautaSt > 0) {
        const double qtdTrib = QuantidadeTributavelLinha(quantidade, d.fatorQtdTrib);
        if (PautaIcmsAplicavel(d.pautaIcms, qtdTrib, t))
            e.basePautaIcms = BasePautaLinha(d.pautaIcms, qtdTrib);
        if (PautaStAplicavel(d.pautaSt, qtdTrib, t))
            e.basePautaSt = BasePautaLinha(d.pautaSt, qtdTrib);
    }

    TributosLinha x;
    CalculaIPILinha(e, x);
    CalculaICMSProprioLinha(e, PerfilCalculadora, x);
    e.redIcmsSt = d.redIcmsSt;
    CalculaICMSSTLinha(e, PerfilCalculadora, x);
    e.foraEstado = d.foraEstado;
    CalculaFCPLinha(e, PerfilCalculadora, x, x.bcIcms, x.bcSt);
    CalculaPisCofinsLinha(e, x);

    TributosCalculadora r;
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

bool CalculaSTCalculadoraImp(db::Database &db, int company, int branch, int product, int treatment,
                             int tipoCliente, int contribuinte, const QString &cfop,
                             const QString &uf, double vrReferenciaST, double quantidade,
                             double &bcSt, double &vrSubst, double &vrTotal, double &bcIcms,
                             double &vrIcms, double &vrPis, double &vrCofins, double &bcIpi,
                             double &vrIpi, double &vrFcpSt, double &aliqIcms, double &aliqSt,
                             double &aliqIpi, double &aliqPis, double &aliqCofins, double &aliqFcp,
                             double vrVenda)
{
    Q_UNUSED(tipoCliente)
    try {
        const DadosTributosCalculadora dados =
            LeDadosCalculadoraImp(db, company, branch, product, treatment, cfop, uf);
        const TributosCalculadora r =
            CalculaTributosCalculadora(dados, vrReferenciaST, quantidade, vrVenda, contribuinte);
        const LinhaFiscal &linha = dados.linha;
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
        aliqSt = linha.aliqSt;
        aliqIpi = linha.aliqIpi;
        aliqPis = linha.aliqPis;
        aliqCofins = linha.aliqCofins;
        aliqFcp = linha.aliqFcp;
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
        SP_ERP_INSERE_MEMORIA_CALCULO_Args a;
        a.PCOD_EMP = company;
        a.PCOD_PROD = product;
        a.PCFOP = cfop;
        a.PCOD_TRAT_FISC = treatment;
        a.PCOD_LSTPRC = codListaPreco;
        a.PUNIDADE = unidade;
        a.PQTD = quantidade;
        a.PVR_COMPRA = vrCompra;
        a.PVR_VENDA = vrVenda;
        a.PVR_TOT_VENDA = vrTotVenda;
        a.PVR_SUBST = vrSubst;
        a.PVR_TOTAL = vrTotal;
        a.PUSUARIO = user.name;
        a.PBC_ICMS = bcIcms;
        a.PVR_ICMS = vrIcms;
        a.PBC_ST = bcSt;
        a.PBC_IPI = bcIpi;
        a.PVR_IPI = vrIpi;
        a.PVR_COFINS = vrCofins;
        a.PVR_PIS = vrPis;
        a.PVR_FCPST = vrFcpSt;
        a.PALIQ_ICMS = aliqIcms;
        a.PALIQ_ST = aliqSt;
        a.PALIQ_IPI = aliqIpi;
        a.PALIQ_PIS = aliqPis;
        a.PALIQ_COFINS = aliqCofins;
        a.PALIQ_FCP = aliqFcp;
        SP_ERP_INSERE_MEMORIA_CALCULO(db, a);
        return true;
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Não foi possível incluir a memória de cálculo!\r") +
                            originalText(e),
                        QStringLiteral("E"));
        return false;
    }
}

} // namespace tarvo::invoicing
