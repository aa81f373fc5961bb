#include "invoicing/item_icms_computations.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "invoicing/tax_engine.h"
#include "invoicing/tax_record_values.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::invoicing {

namespace {

using valores::num;
using valores::put;
using valores::txt;

// Shows the step's message with the database's own text and stops the caller's operation.
[[noreturn]] void falhaSilenciosa(const QString &prefixo, const std::exception &e)
{
    MensagemSistema(prefixo + db::originalMessage(e), QStringLiteral("E"));
    db::Abort();
}

} // namespace

BasesPauta CalculaBasesPautaItem(RegistroNf &item, const QString &descBaseIcmsSt, bool ajustaPautas)
{
    BasesPauta bases;
    if (!(num(item, "VR_PAUTA_ICMS_INTERNA") > 0) && !(num(item, "VR_PAUTA_ICMS_ST") > 0))
        return bases;

    if (!(item.has(QStringLiteral("QTD_TRIB")) && num(item, "QTD_TRIB") > 0))
        put(item, "QTD_TRIB",
            QuantidadeTributavelLinha(num(item, "QTD"), num(item, "FATOR_QTD_TRIB")));
    const double vrTotal = num(item, "VR_TOTAL");
    if (ajustaPautas) {
        const double qtdTrib = num(item, "QTD_TRIB");
        if (!PautaIcmsAplicavel(num(item, "VR_PAUTA_ICMS_INTERNA"), qtdTrib, vrTotal))
            put(item, "VR_PAUTA_ICMS_INTERNA", 0.0);
        const double comparacao = descBaseIcmsSt.trimmed() == QLatin1String("S")
                                      ? vrTotal
                                      : vrTotal + num(item, "VR_DESCONTO");
        if (PautaStAplicavel(num(item, "VR_PAUTA_ICMS_ST"), qtdTrib, comparacao)) {
            put(item, "ST_PERC_MVA", 0.0);
        } else {
            if (!(num(item, "VR_PAUTA_ICMS_INTERNA") > 0)) {
                put(item, "MOD_BC_ICMS", QVariant());
                put(item, "VR_PAUTA_ICMS_INTERNA", 0.0);
            }
            put(item, "MOD_BC_ICMS_ST", QVariant());
            put(item, "VR_PAUTA_ICMS_ST", 0.0);
        }
    }
    if (num(item, "VLR_PAUTA_IPI") == 0 && txt(item, "MOD_BC_ICMS") != QLatin1String("1") &&
        txt(item, "MOD_BC_ICMS_ST") != QLatin1String("5")) {
        put(item, "QTD_TRIB", QVariant());
        put(item, "VR_PAUTA_ICMS_INTERNA", QVariant());
        put(item, "VR_PAUTA_ICMS_ST", QVariant());
    }
    const double qtdTrib = num(item, "QTD_TRIB");
    bases.icms = BasePautaLinha(num(item, "VR_PAUTA_ICMS_INTERNA"), qtdTrib);
    bases.st = BasePautaLinha(num(item, "VR_PAUTA_ICMS_ST"), qtdTrib);
    return bases;
}

bool RetornaAliquotasICMSUFDestino(db::Database &db, int company, int branch, int customer,
                                   int product, const QString &cfop, AliquotasUFDestino &rates)
{
    rates = {};
    db::RowSet rows;
    try {
        // No savepoint: a failed read stops the document, whose scope is rolled back.
        rows = PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO(db, {.PCOD_EMP = company,
                                                      .PCOD_DIV = branch,
                                                      .PCOD_PROD = product,
                                                      .PCOD_CLI = customer,
                                                      .PCFOP = cfop.trimmed()});
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        falhaSilenciosa(QStringLiteral("Erro ao obter alíquotas para cálculo de ICMS para a UF de "
                                       "destino! (Emenda Constitucional 87/15) Msg.Original: "),
                        e);
    }
    if (rows.isEmpty())
        return false;
    rates.interna = rows.value(0, QStringLiteral("ALIQ_ICMS_INTERNA")).toDouble();
    rates.interestadual = rows.value(0, QStringLiteral("ALIQ_ICMS_INTERESTADUAL")).toDouble();
    rates.fcp = rows.value(0, QStringLiteral("PERC_FCP")).toDouble();
    return true;
}

QDate RetornaDataEmissaoNFeReferenciada(db::Database &db, const QString &chave)
{
    try {
        return emSavepoint(db, [&] {
            const QVariant data = db.scalar(
                QStringLiteral("SELECT DATA FROM NF_LANC WHERE NFE_CHAVEACESSO = ? UNION"
                               " SELECT DATA FROM CE_MOVIM WHERE CHAVE_FISCAL_ELETRONICA = ?"),
                {chave, chave});
            return data.isNull() ? db::DataServidor(db).date() : db::toDate(data);
        });
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        // Going on with the zero date would take the 2016 share without a word; the invoice
        // stops here like at the share's other failures, before anything is written.
        falhaSilenciosa(QStringLiteral("ERRO ao pesquisar ano de emissão da NFe Referenciada "
                                       "para cálculo do ICMS Difal!\rMsg.Original: "),
                        e);
    }
}

double RetornaPercPartilhaICMS(db::Database &db, int company, const QString &chave)
{
    const QString key = chave.trimmed();
    int ano = key.isEmpty() ? db::DataServidor(db).date().year()
                            : RetornaDataEmissaoNFeReferenciada(db, key).year();
    ano = std::clamp(ano, 2016, 2019);
    try {
        return emSavepoint(db, [&] {
            return db
                .scalar(QStringLiteral("SELECT PERCENTUAL FROM NF_PERC_PARTILHA_ICMS"
                                       " WHERE COD_EMP = ? AND ANO = ?"),
                        {company, QString::number(ano)})
                .toDouble();
        });
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        falhaSilenciosa(QStringLiteral("Erro ao obter percentual de partilha do ICMS! (Emenda "
                                       "Constitucional 87/15) Msg.Original: "),
                        e);
    }
}

bool CalculaICMSPartilhaUFDestino(db::Database &db, const RascunhoNf &nf, ItemRascunhoNf &item,
                                  int calcDifal, const QString &cfop, bool baseDupla, double base,
                                  double baseSt)
{
    const RegistroNf &h = nf.cabecalho;
    const int product = item.campos.value(QStringLiteral("PRODUTO")).toString().toInt();
    AliquotasUFDestino rates;
    if (!RetornaAliquotasICMSUFDestino(db, nf.codEmp, nf.codDiv,
                                       h.value(QStringLiteral("COD_CLI")).toInt(), product, cfop,
                                       rates))
        return false;
    const double partilha = RetornaPercPartilhaICMS(db, nf.codEmp, ChavePartilhaICMS(nf));
    PreenchePartilhaUFDestino(item, calcDifal, baseDupla, base, baseSt, rates, partilha);
    return true;
}

QString ChavePartilhaICMS(const RascunhoNf &nf)
{
    QString chave = txt(nf.cabecalho, "NFE_CHAVEACESSO_NFCOMP");
    if (chave.isEmpty())
        chave = txt(nf.cabecalho, "NFE_CHAVEACESSO_NFDEVOL");
    return chave;
}

void PreenchePartilhaUFDestino(ItemRascunhoNf &item, int calcDifal, bool baseDupla, double base,
                               double baseSt, const AliquotasUFDestino &rates, double partilha)
{
    const int product = item.campos.value(QStringLiteral("PRODUTO")).toString().toInt();
    const PartilhaUFDestinoLinha p = CalculaPartilhaUFDestinoLinha(
        calcDifal, baseDupla, base, baseSt, num(item.campos, "VR_TOTAL"), rates.interna,
        rates.interestadual, rates.fcp, partilha);
    RegistroNf r(QStringLiteral("NF_LANC_ITEM_ICMS_UF_DEST"));
    put(r, "COD_PROD", product);
    put(r, "ALIQ_FCP", rates.fcp);
    put(r, "ALIQ_ICMS_UF_DEST", rates.interna);
    put(r, "ALIQ_ICMS_INTER", rates.interestadual);
    put(r, "ALIQ_ICMS_INTER_PART", partilha);
    // The fund's bases are written where the fund applies, and as 0 without a destination rate.
    if (rates.fcp > 0 || !(rates.interna > 0)) {
        put(r, "BC_FCP", p.bcFcp);
        put(r, "BC_FCP_ST", p.bcFcpSt);
    }
    put(r, "VL_FCP", p.vlFcp);
    put(r, "VL_FCP_ST", p.vlFcpSt);
    put(r, "VL_ICMS_UF_DEST", p.vlIcmsUfDest);
    put(r, "VL_ICMS_UF_REMET", p.vlIcmsUfRemet);
    put(r, "VL_BC", p.vlBc);
    item.partilhaUfDest = r;
}

void CalculaFCPItemNF(RegistroNf &item, bool simples, const QString &foraEstado,
                      const QString &subtraiFcpProprio, const QString &icmsStVrCompra,
                      double baseFcp, double baseFcpSt)
{
    LinhaFiscal l;
    l.cst = txt(item, "SIT_TRIB").mid(1);
    l.simples = simples;
    l.aliqFcp = num(item, "ALIQ_FCP");
    l.aliqIcms = num(item, "ICMS");
    l.aliqSt = num(item, "ST_ALIQ_ICMS_INTERNA");
    l.foraEstado = foraEstado;
    l.subtraiFcpProprio = subtraiFcpProprio.trimmed() == QLatin1String("S");
    l.stSobreCompra = icmsStVrCompra.trimmed() == QLatin1String("S");
    TributosLinha t;
    CalculaFCPLinha(l, PerfilNotaFiscal, t, baseFcp, baseFcpSt);
    if (t.calculaFcp) {
        put(item, "BC_FCP", baseFcp);
        put(item, "VL_FCP", t.vlFcp);
    }
    if (t.calculaFcpSt) {
        put(item, "BC_FCP_ST", baseFcpSt);
        put(item, "VL_FCP_ST", t.vlFcpSt);
    }
}

void CalculaICMSEfetivoItemNF(RegistroNf &item, double base)
{
    const ICMSEfetivoLinha e =
        CalculaICMSEfetivoLinha(base, num(item, "VR_TOTAL"), num(item, "RED_BC_ICMS_EFETIVO"),
                                num(item, "ALIQ_ICMS_EFETIVO"));
    put(item, "BC_ICMS_EFETIVO", e.bc);
    put(item, "VR_ICMS_EFETIVO", e.vr);
}

double SomaValores(double a, double b)
{
    return a + b;
}

db::RowSet PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO(db::Database &db,
                                             const PRC_ERP_CONS_ALIQ_ICMS_UF_DESTINO_Args &a)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT A.ALIQ_ICMS_INTERNA, A.ALIQ_ICMS_INTERESTADUAL,"
                               " A.ALIQ_FCP FROM NF_ALIQ_INTERESTADUAL A INNER JOIN TCLIENTES C"
                               " ON (") +
                    db::customerCompany(db, QStringLiteral("C")) +
                    QStringLiteral(" = A.COD_EMP AND TRIM(C.UF) = TRIM(A.ESTADO))"
                                   " WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND C.COD_CLI = ?"),
                {a.PCOD_EMP, a.PCOD_DIV, a.PCOD_CLI});
    db::RowSet rows;
    rows.columns = {QStringLiteral("ALIQ_ICMS_INTERNA"), QStringLiteral("ALIQ_ICMS_INTERESTADUAL"),
                    QStringLiteral("PERC_FCP")};
    if (q.next())
        rows.rows.append({q.value(0), q.value(1), q.value(2)});
    return rows;
}

void seedPercPartilhaIcms(db::Database &db)
{
    // The destination's share of the difference grew from 40 % in 2016 to all of it in 2019.
    static constexpr std::pair<int, double> partilhas[] = {
        {2016, 40}, {2017, 60}, {2018, 80}, {2019, 100}};
    QSqlQuery empresas = db.exec(QStringLiteral("SELECT COD_EMP FROM TEMPRESA ORDER BY COD_EMP"));
    QList<int> codigos;
    while (empresas.next())
        codigos.append(empresas.value(0).toInt());
    for (int company : codigos)
        for (const auto &[ano, percentual] : partilhas)
            db.exec(QStringLiteral("INSERT INTO NF_PERC_PARTILHA_ICMS (COD_EMP, ANO, PERCENTUAL)"
                                   " SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM"
                                   " NF_PERC_PARTILHA_ICMS WHERE COD_EMP = ? AND ANO = ?)"),
                    {company, QString::number(ano), percentual, company, QString::number(ano)});
}

} // namespace tarvo::invoicing
