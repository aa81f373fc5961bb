#include "receipt/entrada/escrita_movimento.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "stock/entrada_estoque.h"

#include <QDateTime>
#include <QStringList>

namespace tarvo::receipt {

namespace {

const QStringList kObs = {u"COD_EMP"_qs,   u"LANC"_qs,       u"ITEM"_qs,      u"COD_PROD"_qs,
                          u"CST_ICMS"_qs,  u"CST_IPI"_qs,    u"BC_ICMS_ST"_qs, u"VR_ICMS_ST"_qs,
                          u"VLR_IPI"_qs,   u"VL_BC_ICMS"_qs, u"ALIQ_ICMS"_qs, u"VL_ICMS"_qs};

QString p(const QString &coluna)
{
    return QStringLiteral("@P") + coluna;
}

QString texto(const QVariantMap &r, const QString &c)
{
    const QVariant v = r.value(c);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A text trimmed, or null when blank.
QVariant textoOuNulo(const QVariantMap &r, const QString &c)
{
    const QString t = texto(r, c);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A number or date that is not 0, else null.
QVariant naoZero(const QVariantMap &r, const QString &c)
{
    const QVariant v = r.value(c);
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v;
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant();
    return v.toDouble() == 0 ? QVariant() : v;
}

QVariant numero(const QVariantMap &r, const QString &c)
{
    const QVariant v = r.value(c);
    return v.isNull() ? QVariant(0.0) : v;
}

void gravaObsFiscal(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QVariantList chave{call.param(u"@PCOD_EMP"_qs), call.param(u"@PLANC"_qs),
                             call.param(u"@PITEM"_qs), call.param(u"@PCOD_PROD"_qs)};
    const auto valor = [&call](const char *n) {
        const QVariant v = call.param(QString::fromLatin1(n));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    // The declarant's ST and IPI only count when the item names its own CST for them.
    const bool icmsDeclarante = !call.param(u"@PCST_ICMS"_qs).isNull();
    const bool ipiDeclarante = !call.param(u"@PCST_IPI"_qs).isNull();
    const double bcSt = icmsDeclarante ? valor("@PBC_ICMS_ST") : 0;
    const double vlSt = icmsDeclarante ? valor("@PVR_ICMS_ST") : 0;
    const double vlIpi = ipiDeclarante ? valor("@PVLR_IPI") : 0;
    const double bcIcms = valor("@PVL_BC_ICMS"), aliq = valor("@PALIQ_ICMS");
    const double vlIcms = valor("@PVL_ICMS");
    // The save clears the movement's observations before its items write theirs again.
    if (bcSt == 0 && vlSt == 0 && vlIpi == 0 && bcIcms == 0 && aliq == 0 && vlIcms == 0)
        return;
    db.exec(QStringLiteral("INSERT INTO CE_MOVIM_OBS (COD_EMP, LANC, ITEM, COD_PROD, BC_ST,"
                           " VL_ST, VL_IPI, VL_BC_ICMS, ALIQ_ICMS, VL_ICMS)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            chave + QVariantList{bcSt, vlSt, vlIpi, bcIcms, aliq, vlIcms});
}

QList<db::RoutineParameter> parametros(const QStringList &nomes)
{
    QList<db::RoutineParameter> lista;
    for (const QString &n : nomes)
        lista << db::RoutineParameter{p(n), QMetaType::QVariant, false};
    return lista;
}

} // namespace

void registerEscritaMovimentoRoutines()
{
    stock::registerEscritaEntradaRoutines();
    db::registerRoutine({u"PRC_ERP_INCLUI_OBSFISCAL"_qs, parametros(kObs), gravaObsFiscal});
}

QVariant CSTDeclaranteICMS(const QVariantMap &item)
{
    const QString d = texto(item, u"CST_ICMS_ENFDECLARANTE"_qs);
    return d.isEmpty() || d == texto(item, u"CST"_qs) ? QVariant() : QVariant(d);
}

QVariant CSTDeclaranteIPI(const QVariantMap &item)
{
    const QString d = texto(item, u"CST_IPI_ENFDECLARANTE"_qs);
    if (d.isEmpty() || d == QLatin1String("00") || texto(item, u"CST_IPI"_qs) != QLatin1String("00"))
        return QVariant();
    return d;
}

QVariantMap ParametrosCabecalhoMovimento(const QVariantMap &h, int lanc,
                                         const OpcoesCabecalhoMovimento &o)
{
    QVariantMap r;
    for (const QString &c : stock::ColunasCabecalhoEntrada())
        r.insert(p(c), h.value(c));
    r[u"@PLANC"_qs] = lanc;
    for (const char *c : {"CFOP", "TIPO", "COBRANCA", "FISCAL", "FLAG", "SERIE", "EMITENTE",
                          "ESPECIE", "ESTOQUE_NF", "NF_USOCONSUMO", "USUARIO_INC"})
        r[p(QString::fromLatin1(c))] = texto(h, QString::fromLatin1(c));
    for (const char *c : {"LOTE", "COD_PEDIDO", "COD_FIL_DEST", "LANC_COMPLEMENTO"})
        r[p(QString::fromLatin1(c))] = naoZero(h, QString::fromLatin1(c));
    for (const char *c : {"OBS", "CHAVE_FISCAL_ELETRONICA", "NOME_ARQ_XML_NFE_ENTRADA"})
        r[p(QString::fromLatin1(c))] = textoOuNulo(h, QString::fromLatin1(c));
    r[u"@PUSUARIO_ALT"_qs] = o.insercao ? QVariant() : QVariant(texto(h, u"USUARIO_ALT"_qs));
    r[u"@PDATA_ALT"_qs] = o.insercao ? QVariant() : h.value(u"DATA_ALT"_qs);
    for (const char *c : {"COD_LANC_ORIG", "VR_PIS", "VR_COFINS"})
        r[p(QString::fromLatin1(c))] = QVariant();
    if (!o.insercao)
        r[u"@PTIPO_MOVTO_DEVOL"_qs] = naoZero(h, u"TIPO_MOVTO_DEVOL"_qs);
    else if (o.tipoDevolucaoVisivel)
        r[u"@PTIPO_MOVTO_DEVOL"_qs] = o.tipoDevolucao != 0 ? o.tipoDevolucao : 2;
    else
        r[u"@PTIPO_MOVTO_DEVOL"_qs] = QVariant();
    const QString integrado = texto(h, u"INTEGRADO_STORE"_qs);
    r[u"@PINTEGRADO_STORE"_qs] = integrado.isEmpty() ? u"N"_qs : integrado;
    const QVariant ref = h.value(u"CHAVE_FISCAL_ELETRONICA_REF"_qs);
    r[u"@PCHAVE_FISCAL_ELETRONICA_REF"_qs] =
        ref.isNull() ? QVariant() : QVariant(ref.toString().trimmed());
    const QString linha = o.linhaBoleto.trimmed();
    r[u"@PCOD_BARRAS"_qs] = texto(h, u"COBRANCA"_qs) == QLatin1String("S") && !linha.isEmpty()
                                ? QVariant(linha)
                                : QVariant();
    return r;
}

QVariantMap ParametrosItemMovimento(const QVariantMap &item, int lanc,
                                    const QString &contaContabil)
{
    QVariantMap r;
    for (const QString &c : stock::ColunasItemEntrada())
        r.insert(p(c), item.value(c));
    r[u"@PLANC"_qs] = lanc;
    for (const char *c : {"DT_VAL", "VR_VENDA", "VR_VENDA_ORIG", "COD_FIL_PEDVDA", "COD_PEDVDA",
                          "ITEM_PEDVDA", "DT_PRECIFICACAO", "QTD_ORIG", "VRUNIT_ORIG"})
        r[p(QString::fromLatin1(c))] = naoZero(item, QString::fromLatin1(c));
    for (const char *c : {"CFOP_NFE", "CST", "USUARIO_PRECIFICACAO", "CST_PIS", "CST_COFINS",
                          "ORIG_MERC", "CST_IPI", "COD_ENQUAD_IPI", "UNID_ORIG"})
        r[p(QString::fromLatin1(c))] = textoOuNulo(item, QString::fromLatin1(c));
    for (const char *c : {"QTD", "VRUNIT", "SALDO", "ICMS", "RED_BASE_ICMS", "PERC_IPI",
                          "VLR_IPI", "VR_TOTAL", "ALIQ_PIS", "ALIQ_COFINS", "VR_PIS",
                          "VR_COFINS", "BC_IPI", "BC_PIS", "BC_COFINS"})
        r[p(QString::fromLatin1(c))] = numero(item, QString::fromLatin1(c));
    r[u"@PCST_ICMS_ENFDECLARANTE"_qs] = CSTDeclaranteICMS(item);
    r[u"@PCST_IPI_ENFDECLARANTE"_qs] = CSTDeclaranteIPI(item);
    const QString conta = contaContabil.trimmed();
    r[u"@PCOD_CONTA_CONTABIL"_qs] = conta.isEmpty() ? QVariant() : QVariant(conta);
    return r;
}

QVariantMap ParametrosObsFiscalItem(const QVariantMap &item, const QVariantMap &obs, int lanc)
{
    QVariantMap r;
    r[u"@PCOD_EMP"_qs] = item.value(u"COD_EMP"_qs);
    r[u"@PLANC"_qs] = lanc;
    r[u"@PITEM"_qs] = item.value(u"ITEM"_qs);
    r[u"@PCOD_PROD"_qs] = texto(item, u"PRODUTO"_qs).toInt();
    r[u"@PCST_ICMS"_qs] = CSTDeclaranteICMS(item);
    r[u"@PCST_IPI"_qs] = CSTDeclaranteIPI(item);
    r[u"@PBC_ICMS_ST"_qs] = numero(item, u"BC_ICMS_ST"_qs);
    r[u"@PVR_ICMS_ST"_qs] = numero(item, u"VR_ICMS_ST"_qs);
    r[u"@PVLR_IPI"_qs] = numero(item, u"VLR_IPI"_qs);
    r[u"@PVL_BC_ICMS"_qs] = numero(obs, u"VL_BC_ICMS"_qs);
    r[u"@PALIQ_ICMS"_qs] = numero(obs, u"ALIQ_ICMS"_qs);
    r[u"@PVL_ICMS"_qs] = numero(obs, u"VL_ICMS"_qs);
    return r;
}

} // namespace tarvo::receipt
