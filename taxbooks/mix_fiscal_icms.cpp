#include "taxbooks/mix_fiscal_icms.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "taxbooks/mix_fiscal_log.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::taxbooks {

using detail::textoOuNulo;

namespace {

// The list's prefixes of the regular scenarios, in the order of CorrecaoICMS::regular (the
// relation's first four CFOPs), and of the Simples Nacional ones.
const std::array<const char *, 4> regulares{"SAC", "SAS", "SVC", "SNC"};
const std::array<const char *, 3> simplesLista{"SSS", "SVC", "SNC"};
const std::array<const char *, 3> simplesParametro{"SN_SSS", "SN_SVC", "SN_SNC"};

QVariant valorOuNulo(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toDouble());
}

QString modalidade(const QString &tipoMva)
{
    const QString t = tipoMva.trimmed();
    if (t.isEmpty())
        return QStringLiteral("NÃO POSSUI");
    if (t == QStringLiteral("4"))
        return QStringLiteral("MVA (%)");
    if (t == QStringLiteral("5"))
        return QStringLiteral("PAUTA - VALOR");
    if (t == QStringLiteral("0"))
        return QStringLiteral("PREÇO FINAL");
    return QStringLiteral("NÃO INFORMADO");
}

QString ufEmpresa(db::Database &db, const QVariant &empresa)
{
    return db.scalar(QStringLiteral("SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"), {empresa})
        .toString()
        .trimmed();
}

// One scenario's parameters, in the order of the routine's loop: the regular four with their
// rates, then the Simples Nacional three with none.
struct CenarioParametros {
    const char *nome;
    const QString &cfop;
    const QVariant &codFiscal;
    const QVariant *alq, *rbc, *alqSt, *rbcSt;
    QString &atualizou;
};

} // namespace

PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result
PRC_ERP_MXF_ATUALIZA_ICMSSAIDA(db::Database &db, const PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Args &args)
{
    db::Transaction tx(db);
    PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result result;
    const int empresa = args.PCOD_EMP;
    const int produto = args.PCOD_PROD;
    const QString uf = ufEmpresa(db, empresa);
    const bool mva = args.PATUALIZA_MVA == QStringLiteral("S");
    const QVariant fecp = valorOuNulo(args.PFECP);
    bool completo = true;
    const CenarioParametros todos[] = {
        {"SAC", args.PSAC_CFOP, args.PSAC_COD_FISCAL, &args.PSAC_ALQ, &args.PSAC_RBC,
         &args.PSAC_ALQST, &args.PSAC_RBCST, result.PSAC_ATUALIZOU},
        {"SAS", args.PSAS_CFOP, args.PSAS_COD_FISCAL, &args.PSAS_ALQ, &args.PSAS_RBC,
         &args.PSAS_ALQST, &args.PSAS_RBCST, result.PSAS_ATUALIZOU},
        {"SVC", args.PSVC_CFOP, args.PSVC_COD_FISCAL, &args.PSVC_ALQ, &args.PSVC_RBC,
         &args.PSVC_ALQST, &args.PSVC_RBCST, result.PSVC_ATUALIZOU},
        {"SNC", args.PSNC_CFOP, args.PSNC_COD_FISCAL, &args.PSNC_ALQ, &args.PSNC_RBC,
         &args.PSNC_ALQST, &args.PSNC_RBCST, result.PSNC_ATUALIZOU},
        {"SN_SSS", args.PSN_SSS_CFOP, args.PSN_SSS_COD_FISCAL, nullptr, nullptr, nullptr, nullptr,
         result.PSN_SSS_ATUALIZOU},
        {"SN_SVC", args.PSN_SVC_CFOP, args.PSN_SVC_COD_FISCAL, nullptr, nullptr, nullptr, nullptr,
         result.PSN_SVC_ATUALIZOU},
        {"SN_SNC", args.PSN_SNC_CFOP, args.PSN_SNC_COD_FISCAL, nullptr, nullptr, nullptr, nullptr,
         result.PSN_SNC_ATUALIZOU}};
    for (int i = 0; i < 7; ++i) {
        const CenarioParametros &c = todos[i];
        const QString cfop = c.cfop.trimmed();
        bool gravou = false;
        if (!cfop.isEmpty()) {
            QString sql = QStringLiteral("UPDATE CE_PRODUTOS_TRIB SET COD_FISCAL = COALESCE(?, COD_FISCAL),"
                                         " PERC_FCP = COALESCE(?, PERC_FCP)");
            QVariantList v{c.codFiscal, fecp};
            if (i < 4) {
                sql += QStringLiteral(", ALIQ_ICMS = COALESCE(?, ALIQ_ICMS),"
                                      " RED_BC_ICMS = COALESCE(?, RED_BC_ICMS),"
                                      " ST_ALIQ_ICMS_INTERNA = COALESCE(?, ST_ALIQ_ICMS_INTERNA),"
                                      " ST_RED_BC_ICMS_INTERNA = COALESCE(?, ST_RED_BC_ICMS_INTERNA)");
                v << valorOuNulo(*c.alq) << valorOuNulo(*c.rbc) << valorOuNulo(*c.alqSt)
                  << valorOuNulo(*c.rbcSt);
            }
            if (mva) {
                sql += QStringLiteral(", ST_PERC_MVA = ?");
                v << valorOuNulo(args.PMVA);
            }
            sql += QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(CFOP) = ? AND UF = ?");
            v << empresa << produto << cfop << uf;
            gravou = db.write(sql, v) > 0;
            completo = completo && gravou;
        }
        c.atualizou = gravou ? QStringLiteral("S") : QStringLiteral("N");
    }
    QString cest = args.PCEST;
    cest.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    db::requireFitsColumn(QStringLiteral("CE_PRODUTOS"), QStringLiteral("CEST"), cest,
                          QStringLiteral("CEST"));
    db.write(QStringLiteral("UPDATE CE_PRODUTOS SET CEST = COALESCE(?, CEST),"
                            " PERC_FCP = COALESCE(?, PERC_FCP) WHERE COD_EMP = ? AND COD_PROD = ?"),
             {cest.isEmpty() ? QVariant() : QVariant(cest), fecp, empresa, produto});
    // A product with a related scenario's line missing stays listed for a later run.
    if (!completo) {
        tx.commit();
        return result;
    }
    for (const auto &[nome, tipo] : {std::pair{args.PTMP_SAIDA, ObjetoMXF::TmpIcmsSaida},
                                     std::pair{args.PTMP_ENTRADA, ObjetoMXF::TmpIcmsEntrada}}) {
        if (nome.isEmpty())
            continue;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO_PRODUTO = ?")
                    .arg(db::checkedIdentifier(db, nome, PadraoObjetoMXF(tipo))),
                {produto});
    }
    tx.commit();
    return result;
}

namespace {

PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Args parametrosAtualizacao(const ContextoRunMXF &ctx,
                                                          const CorrecaoICMS &l)
{
    // The text fiscal of a scenario whose CST came: null keeps the line's.
    const auto texto = [](const CenarioICMS &c) {
        return c.cst.trimmed().isEmpty() ? QVariant() : QVariant(c.codTexto);
    };
    const auto cfop = [&ctx](int i) { return textoOuNulo(ctx.relacao.cfop[i]).toString(); };
    const CenarioICMS *r = l.regular.data();
    const CenarioICMS *sn = l.simples.data();
    return {.PCOD_EMP = ctx.empresa,
            .PCOD_DIV = ctx.relacao.filial,
            .PCOD_PROD = l.codProd,
            .PCEST = textoOuNulo(l.cest).toString(),
            .PMVA = l.mva,
            .PATUALIZA_MVA = AtualizaMvaICMS(l),
            .PTIPO_MVA = textoOuNulo(l.tipoMva).toString(),
            .PSAC_CFOP = cfop(0),
            .PSAC_COD_FISCAL = texto(r[0]),
            .PSAC_ALQ = r[0].alq,
            .PSAC_RBC = r[0].rbc,
            .PSAC_ALQST = r[0].alqSt,
            .PSAC_RBCST = r[0].rbcSt,
            .PSAS_CFOP = cfop(1),
            .PSAS_COD_FISCAL = texto(r[1]),
            .PSAS_ALQ = r[1].alq,
            .PSAS_RBC = r[1].rbc,
            .PSAS_ALQST = r[1].alqSt,
            .PSAS_RBCST = r[1].rbcSt,
            .PSVC_CFOP = cfop(2),
            .PSVC_COD_FISCAL = texto(r[2]),
            .PSVC_ALQ = r[2].alq,
            .PSVC_RBC = r[2].rbc,
            .PSVC_ALQST = r[2].alqSt,
            .PSVC_RBCST = r[2].rbcSt,
            .PSNC_CFOP = cfop(3),
            .PSNC_COD_FISCAL = texto(r[3]),
            .PSNC_ALQ = r[3].alq,
            .PSNC_RBC = r[3].rbc,
            .PSNC_ALQST = r[3].alqSt,
            .PSNC_RBCST = r[3].rbcSt,
            .PSN_SSS_CFOP = cfop(4),
            .PSN_SSS_COD_FISCAL = texto(sn[0]),
            .PSN_SVC_CFOP = cfop(5),
            .PSN_SVC_COD_FISCAL = texto(sn[1]),
            .PSN_SNC_CFOP = cfop(6),
            .PSN_SNC_COD_FISCAL = texto(sn[2]),
            .PFECP = l.fecp,
            .PTMP_ENTRADA = ctx.relacao.tmpIcmsEntrada,
            .PTMP_SAIDA = ctx.relacao.tmpIcmsSaida};
}

// The item of a run: every scenario (a discard), or those the routine answered "S" for.
QVariantMap itemICMS(const ContextoRunMXF &ctx, const CorrecaoICMS &l,
                     const PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result *resposta)
{
    const QString *atualizou[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (resposta) {
        const QString *r[] = {&resposta->PSAC_ATUALIZOU,    &resposta->PSAS_ATUALIZOU,
                              &resposta->PSVC_ATUALIZOU,    &resposta->PSNC_ATUALIZOU,
                              &resposta->PSN_SSS_ATUALIZOU, &resposta->PSN_SVC_ATUALIZOU,
                              &resposta->PSN_SNC_ATUALIZOU};
        std::copy(std::begin(r), std::end(r), std::begin(atualizou));
    }
    QVariantMap v{{QStringLiteral("TIPO_MVA"), textoOuNulo(l.tipoMva)},
                  {QStringLiteral("MVA"), l.mva},
                  {QStringLiteral("FECP"), l.fecp}};
    const auto gravou = [&atualizou](int cenario) {
        return !atualizou[cenario] || *atualizou[cenario] == QStringLiteral("S");
    };
    for (int i = 0; i < 4; ++i) {
        const QString s = QLatin1String(regulares[i]);
        if (!gravou(i))
            continue;
        const CenarioICMS &c = l.regular[i];
        v.insert(s + QStringLiteral("_CFOP"), textoOuNulo(ctx.relacao.cfop[i]));
        v.insert(s + QStringLiteral("_CST"), textoOuNulo(c.cst));
        v.insert(s + QStringLiteral("_CSTVINC"), QString::number(c.codTexto));
        v.insert(s + QStringLiteral("_ALQ"), c.alq);
        v.insert(s + QStringLiteral("_RBC"), c.rbc);
        v.insert(s + QStringLiteral("_ALQST"), c.alqSt);
        v.insert(s + QStringLiteral("_RBCST"), c.rbcSt);
    }
    for (int i = 0; i < 3; ++i) {
        const QString s = QLatin1String(simplesParametro[i]);
        if (!gravou(4 + i))
            continue;
        const CenarioICMS &c = l.simples[i];
        v.insert(s + QStringLiteral("_CFOP"), textoOuNulo(ctx.relacao.cfop[4 + i]));
        v.insert(s + QStringLiteral("_CST"), textoOuNulo(c.cst));
        v.insert(s + QStringLiteral("_CSTVINC"), QString::number(c.codTexto));
    }
    return v;
}

QString produtoNaMensagem(const CorrecaoICMS &l)
{
    return QStringLiteral("%1 - %2").arg(l.codProd).arg(l.descricao);
}

bool confere(const CenarioICMS &c)
{
    return c.codTexto != 0 && c.cst.trimmed() == c.cstVinc.trimmed();
}

} // namespace

// The branch and its entry table name nothing the list reads: the exit corrections alone.
db::RowSet PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL(db::Database &db, int PCOD_EMP,
                                                 [[maybe_unused]] int PCOD_DIV,
                                                 [[maybe_unused]] const QString &PTMP_ENTRADA,
                                                 const QString &PTMP_SAIDA)
{
    const QString saida =
        db::checkedIdentifier(db, PTMP_SAIDA, PadraoObjetoMXF(ObjetoMXF::TmpIcmsSaida));
    QString colunas = QStringLiteral("P.COD_PROD, P.DESCRICAO, P.CODBARRAS AS EAN, T.CEST, T.MVA,"
                                     " T.TIPO_MVA, T.FECP, T.FUNDAMENTO_LEGAL");
    for (const char *s : regulares)
        colunas += QStringLiteral(", T.%1_CST, T.%1_ALQ, T.%1_RBC, T.%1_ALQST, T.%1_RBCST")
                       .arg(QLatin1String(s));
    colunas += QStringLiteral(", T.SN_SSS_CSOSN AS SSS_CSOSN, T.SN_SVC_CSOSN AS SVC_CSOSN,"
                              " T.SN_SNC_CSOSN AS SNC_CSOSN");
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 T INNER JOIN CE_PRODUTOS P ON"
                                         " P.COD_EMP = ? AND P.COD_PROD = T.CODIGO_PRODUTO"
                                         " ORDER BY P.COD_PROD")
                              .arg(colunas, saida),
                          {PCOD_EMP});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype tipo = rows.requireColumn(QStringLiteral("TIPO_MVA"));
    QStringList novas{QStringLiteral("MOD_BC_ST"), QStringLiteral("ATUALIZA"),
                      QStringLiteral("APAGA")};
    for (const char *s : {"SAC", "SAS", "SNC", "SVC", "SN_SSS", "SN_SVC", "SN_SNC"})
        novas << QStringLiteral("%1_COD_TEXTO_FISCAL").arg(QLatin1String(s));
    rows.columns << novas;
    for (QVariantList &r : rows.rows) {
        r << modalidade(r.value(tipo).toString()) << QStringLiteral("N") << QStringLiteral("N");
        for (int i = 0; i < 7; ++i)
            r << 0;
    }
    return rows;
}

void AplicaMarcasICMS(CorrecaoICMS &linha)
{
    if (linha.apaga)
        linha.atualiza = false;
}

QHash<int, QString> TextosFiscaisCST(db::Database &db, int empresa)
{
    QHash<int, QString> textos;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FISCAL, TRIB_ICMS FROM CE_FISCAL WHERE COD_EMP = ?"),
                          {empresa});
    while (q.next()) {
        QString cst = q.value(1).toString();
        while (cst.endsWith(QLatin1Char(' ')))
            cst.chop(1);
        textos.insert(q.value(0).toInt(), cst);
    }
    return textos;
}

void CalculaVinculosICMS(CorrecaoICMS &linha, const QHash<int, QString> &textos)
{
    const auto vinc = [&textos](CenarioICMS &c) {
        c.cstVinc = c.codTexto == 0 ? QString() : textos.value(c.codTexto);
    };
    for (CenarioICMS &c : linha.regular)
        vinc(c);
    for (CenarioICMS &c : linha.simples)
        vinc(c);
}

bool VinculosConferemICMS(const CorrecaoICMS &l)
{
    const auto algum = [](const auto &cenarios) {
        return std::any_of(cenarios.begin(), cenarios.end(),
                           [](const CenarioICMS &c) { return !c.cstVinc.trimmed().isEmpty(); });
    };
    const auto todos = [](const auto &cenarios) {
        return std::all_of(cenarios.begin(), cenarios.end(), confere);
    };
    if (algum(l.regular))
        return todos(l.regular);
    if (algum(l.simples))
        return todos(l.simples);
    return false;
}

bool LinhaVermelhaICMS(const CorrecaoICMS &linha)
{
    return linha.modBcSt != QStringLiteral("MVA (%)") && linha.modBcSt != QStringLiteral("NÃO POSSUI");
}

QString AtualizaMvaICMS(const CorrecaoICMS &linha)
{
    return !linha.mva.isNull() && linha.tipoMva.trimmed() == QStringLiteral("4") ? QStringLiteral("S")
                                                                                 : QStringLiteral("N");
}

void AdicionaAgrupamento(QList<GrupoCSTMXF> &grupos, const QString &cst, double red, double aliq)
{
    if (std::any_of(grupos.cbegin(), grupos.cend(), [&](const GrupoCSTMXF &g) {
            return g.cst == cst && qFuzzyCompare(1 + g.aliq, 1 + aliq) &&
                   qFuzzyCompare(1 + g.red, 1 + red);
        }))
        return;
    const auto depois = std::upper_bound(grupos.begin(), grupos.end(), cst,
                                         [](const QString &c, const GrupoCSTMXF &g) { return c < g.cst; });
    grupos.insert(depois, GrupoCSTMXF{cst, aliq, red, 0});
}

int TextoDoAgrupamento(const QList<GrupoCSTMXF> &grupos, const QString &cst, double red, double aliq)
{
    for (const GrupoCSTMXF &g : grupos)
        if (g.cst == cst && qFuzzyCompare(1 + g.aliq, 1 + aliq) && qFuzzyCompare(1 + g.red, 1 + red))
            return g.codTexto;
    return 0;
}

QList<GrupoCSTMXF> MontaAgrupamentos(const QList<CorrecaoICMS> &lista)
{
    QList<GrupoCSTMXF> grupos;
    for (const CorrecaoICMS &l : lista) {
        for (int i : {0, 1, 3, 2}) // SAC, SAS, SNC, SVC
            AdicionaAgrupamento(grupos, l.regular[i].cst, l.regular[i].rbc.toDouble(),
                                l.regular[i].alq.toDouble());
        for (const CenarioICMS &c : l.simples)
            AdicionaAgrupamento(grupos, c.cst, 0, 0);
    }
    return grupos;
}

QString ConfereAgrupamentos(const QList<GrupoCSTMXF> &grupos, const QHash<int, QString> &textos)
{
    for (const GrupoCSTMXF &g : grupos) {
        if (g.codTexto <= 0)
            continue;
        if (!textos.contains(g.codTexto))
            return QStringLiteral("Texto fiscal informado não existe!");
        if (textos.value(g.codTexto).trimmed() != g.cst.trimmed())
            return QStringLiteral("CST vinculada ao texto fiscal não condiz com CST do agrupamento "
                                  "com alíquota e redução de base de cálculo de ICMS!");
    }
    return QString();
}

void AplicaAgrupamentos(QList<CorrecaoICMS> &lista, const QList<GrupoCSTMXF> &grupos,
                        const QHash<int, QString> &textos)
{
    for (CorrecaoICMS &l : lista) {
        for (CenarioICMS &c : l.regular)
            c.codTexto = TextoDoAgrupamento(grupos, c.cst, c.rbc.toDouble(), c.alq.toDouble());
        for (CenarioICMS &c : l.simples)
            c.codTexto = TextoDoAgrupamento(grupos, c.cst, 0, 0);
        CalculaVinculosICMS(l, textos);
    }
}

QStringList MontaLegendaICMS(const RelacaoMXF *relacao)
{
    QStringList legenda{QStringLiteral("LEGENDA:"), QStringLiteral(" ")};
    for (int i = 0; i < 4; ++i) {
        const CenarioMXF &c = CenariosMXF()[i];
        QString linha = c.codigo + QStringLiteral(" - ") + c.significado;
        if (relacao)
            linha += relacao->cfop[i].isEmpty()
                         ? QStringLiteral(" (não há CFOP vinculado ao cadastro)")
                         : QStringLiteral(" (CFOP vinculado: %1)").arg(relacao->cfop[i]);
        legenda << linha;
    }
    return legenda;
}

QList<CorrecaoICMS> CarregaListaICMS(db::Database &db, const ContextoRunMXF &ctx)
{
    QList<CorrecaoICMS> lista;
    try {
        const db::RowSet rows = PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL(
            db, ctx.empresa, ctx.relacao.filial, ctx.relacao.tmpIcmsEntrada,
            ctx.relacao.tmpIcmsSaida);
        const QHash<int, QString> textos = TextosFiscaisCST(db, ctx.empresa);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const auto v = [&](const QString &c) { return rows.value(r, c); };
            CorrecaoICMS l;
            l.codProd = v(QStringLiteral("COD_PROD")).toInt();
            l.descricao = v(QStringLiteral("DESCRICAO")).toString();
            l.ean = v(QStringLiteral("EAN")).toString().trimmed().toLongLong();
            l.cest = v(QStringLiteral("CEST")).toString().trimmed();
            l.modBcSt = v(QStringLiteral("MOD_BC_ST")).toString();
            l.tipoMva = v(QStringLiteral("TIPO_MVA")).toString().trimmed();
            l.mva = valorOuNulo(v(QStringLiteral("MVA")));
            l.fecp = valorOuNulo(v(QStringLiteral("FECP")));
            l.fundamentoLegal = v(QStringLiteral("FUNDAMENTO_LEGAL")).toString();
            for (int i = 0; i < 4; ++i) {
                const QString s = QLatin1String(regulares[i]);
                CenarioICMS &c = l.regular[i];
                c.cst = v(s + QStringLiteral("_CST")).toString().trimmed();
                c.codTexto = v(s + QStringLiteral("_COD_TEXTO_FISCAL")).toInt();
                c.alq = valorOuNulo(v(s + QStringLiteral("_ALQ")));
                c.rbc = valorOuNulo(v(s + QStringLiteral("_RBC")));
                c.alqSt = valorOuNulo(v(s + QStringLiteral("_ALQST")));
                c.rbcSt = valorOuNulo(v(s + QStringLiteral("_RBCST")));
            }
            for (int i = 0; i < 3; ++i) {
                CenarioICMS &c = l.simples[i];
                c.cst = v(QLatin1String(simplesLista[i]) + QStringLiteral("_CSOSN")).toString().trimmed();
                c.codTexto = v(QLatin1String(simplesParametro[i]) + QStringLiteral("_COD_TEXTO_FISCAL")).toInt();
            }
            CalculaVinculosICMS(l, textos);
            lista << l;
        }
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("ERRO ao pesquisar produtos para atualização de ICMS!\n"
                                   "Msg.Original: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
    return lista;
}

ResultadoRunMXF AtualizaICMS(db::Database &db, const ContextoRunMXF &ctx,
                             const QList<CorrecaoICMS> &linhas, jobs::JobControl &controle)
{
    ResultadoRunMXF r;
    try {
        r.id = ProximoIdLogMXF(db);
        GravaLogMestre(db, ctx.empresa, ctx.filialLog, r.id, ctx.usuario, TipoLogMXF::AtualizacaoIcms);
    } catch (const std::exception &e) {
        r.erro = QString::fromUtf8(e.what());
        return r;
    }
    bool semVinculo = false;
    for (const CorrecaoICMS &l : linhas) {
        controle.checkCancel();
        if (!l.atualiza)
            continue;
        if (!VinculosConferemICMS(l)) {
            semVinculo = true;
            continue;
        }
        try {
            detail::porProdutoMXF(db, [&] {
                PRC_ERP_MXF_ATUALIZA_ICMSSAIDA_Result resposta;
                try {
                    resposta = PRC_ERP_MXF_ATUALIZA_ICMSSAIDA(db, parametrosAtualizacao(ctx, l));
                } catch (const std::exception &e) {
                    throw Error(QStringLiteral("Erro ao inserir valores de ICMS do produto %1! "
                                               "Msg.Original: %2")
                                    .arg(produtoNaMensagem(l), QString::fromUtf8(e.what())));
                }
                GravaLogItem(db, ctx.empresa, r.id, TipoLogMXF::AtualizacaoIcms, l.codProd,
                             l.descricao, itemICMS(ctx, l, &resposta));
            });
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const Error &e) {
            r.erro = e.message();
            return r;
        } catch (const std::exception &e) {
            r.erro = QStringLiteral("Erro ao atualizar ICMS do produto %1! Msg.Original: %2")
                         .arg(produtoNaMensagem(l), QString::fromUtf8(e.what()));
            return r;
        }
        ++r.produtos;
        r.atualizados << l.codProd;
    }
    if (r.produtos == 0) {
        ExcluiLogMestre(db, ctx.empresa, r.id);
        r.mensagem = MensagemNadaAAtualizarMXF();
    } else {
        r.mensagem = QStringLiteral("Processo de atualização de ICMS dos produtos concluído!");
    }
    if (semVinculo)
        r.aviso = ctx.usuario.trimmed() +
                  QStringLiteral(", ATENÇÃO!! Um ou mais produtos não foram atualizados por falta de "
                                 "vínculo em algum texto fiscal condizente com a CST informada pela "
                                 "MixFiscal!!");
    return r;
}

ResultadoRunMXF RemoveAtualizacoesICMS(db::Database &db, const ContextoRunMXF &ctx,
                                       const QList<CorrecaoICMS> &linhas, jobs::JobControl &controle)
{
    QList<detail::LinhaRemocaoMXF> marcadas;
    for (const CorrecaoICMS &l : linhas)
        if (l.apaga)
            marcadas.append({l.codProd, l.descricao, itemICMS(ctx, l, nullptr)});
    return detail::RemoveCorrecoesMXF(db, ctx, static_cast<int>(TipoLogMXF::RemocaoIcms),
                                      ctx.relacao.tmpIcmsSaida, ObjetoMXF::TmpIcmsSaida, marcadas,
                                      controle);
}

jobs::Job JobAtualizaICMS(db::Database &db, const ContextoRunMXF &ctx,
                          const QList<CorrecaoICMS> &linhas, ResultadoRunMXF &resultado)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Mix Fiscal - Atualização de ICMS");
    job.banco = &db;
    job.trabalho = [ctx, linhas, &resultado](db::Database &banco, jobs::JobControl &controle) {
        resultado = AtualizaICMS(banco, ctx, linhas, controle);
    };
    return job;
}

jobs::Job JobRemoveAtualizacoesICMS(db::Database &db, const ContextoRunMXF &ctx,
                                    const QList<CorrecaoICMS> &linhas, ResultadoRunMXF &resultado)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Mix Fiscal - Remoção de atualizações de ICMS");
    job.banco = &db;
    job.trabalho = [ctx, linhas, &resultado](db::Database &banco, jobs::JobControl &controle) {
        resultado = RemoveAtualizacoesICMS(banco, ctx, linhas, controle);
    };
    return job;
}

} // namespace tarvo::taxbooks
