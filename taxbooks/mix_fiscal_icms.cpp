#include "taxbooks/mix_fiscal_icms.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/routines.h"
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

void consultaProdutos(db::RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const QString saida = db::checkedIdentifier(db, ctx.param(QStringLiteral("@PTMP_SAIDA")).toString(),
                                                PadraoObjetoMXF(ObjetoMXF::TmpIcmsSaida));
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
                          {ctx.param(QStringLiteral("@PCOD_EMP"))});
    db::RowSet rows = db::RowSet::fromQuery(q);
    const qsizetype tipo = rows.requireColumn(QStringLiteral("TIPO_MVA"));
    QStringList novas{QStringLiteral("MOD_BC_ST"), QStringLiteral("ATUALIZA"), QStringLiteral("APAGA")};
    for (const char *s : {"SAC", "SAS", "SNC", "SVC", "SN_SSS", "SN_SVC", "SN_SNC"})
        novas << QStringLiteral("%1_COD_TEXTO_FISCAL").arg(QLatin1String(s));
    rows.columns << novas;
    for (QVariantList &r : rows.rows) {
        r << modalidade(r.value(tipo).toString()) << QStringLiteral("N") << QStringLiteral("N");
        for (int i = 0; i < 7; ++i)
            r << 0;
    }
    ctx.addResultSet(std::move(rows));
}

QString ufEmpresa(db::Database &db, const QVariant &empresa)
{
    return db.scalar(QStringLiteral("SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"), {empresa})
        .toString()
        .trimmed();
}

void atualizaIcmsSaida(db::RoutineContext &ctx)
{
    db::Database &db = ctx.db();
    const QVariant empresa = ctx.param(QStringLiteral("@PCOD_EMP"));
    const QVariant produto = ctx.param(QStringLiteral("@PCOD_PROD"));
    const QString uf = ufEmpresa(db, empresa);
    const bool mva = ctx.param(QStringLiteral("@PATUALIZA_MVA")).toString() == QStringLiteral("S");
    const QVariant fecp = valorOuNulo(ctx.param(QStringLiteral("@PFECP")));
    bool completo = true;
    const auto p = [&ctx](const QString &s, const char *n) {
        return ctx.param(QStringLiteral("@P%1_%2").arg(s, QLatin1String(n)));
    };
    QStringList todos;
    for (const char *s : regulares)
        todos << QLatin1String(s);
    for (const char *s : simplesParametro)
        todos << QLatin1String(s);
    for (int i = 0; i < todos.size(); ++i) {
        const QString s = todos[i];
        const QString cfop = p(s, "CFOP").toString().trimmed();
        bool gravou = false;
        if (!cfop.isEmpty()) {
            QString sql = QStringLiteral("UPDATE CE_PRODUTOS_TRIB SET COD_FISCAL = COALESCE(?, COD_FISCAL),"
                                         " PERC_FCP = COALESCE(?, PERC_FCP)");
            QVariantList v{p(s, "COD_FISCAL"), fecp};
            if (i < 4) {
                sql += QStringLiteral(", ALIQ_ICMS = COALESCE(?, ALIQ_ICMS),"
                                      " RED_BC_ICMS = COALESCE(?, RED_BC_ICMS),"
                                      " ST_ALIQ_ICMS_INTERNA = COALESCE(?, ST_ALIQ_ICMS_INTERNA),"
                                      " ST_RED_BC_ICMS_INTERNA = COALESCE(?, ST_RED_BC_ICMS_INTERNA)");
                v << valorOuNulo(p(s, "ALQ")) << valorOuNulo(p(s, "RBC"))
                  << valorOuNulo(p(s, "ALQST")) << valorOuNulo(p(s, "RBCST"));
            }
            if (mva) {
                sql += QStringLiteral(", ST_PERC_MVA = ?");
                v << valorOuNulo(ctx.param(QStringLiteral("@PMVA")));
            }
            sql += QStringLiteral(" WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(CFOP) = ? AND UF = ?");
            v << empresa << produto << cfop << uf;
            gravou = db.write(sql, v) > 0;
            completo = completo && gravou;
        }
        ctx.setOutput(QStringLiteral("@P%1_ATUALIZOU").arg(s),
                      gravou ? QStringLiteral("S") : QStringLiteral("N"));
    }
    QString cest = ctx.param(QStringLiteral("@PCEST")).toString();
    cest.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    db.write(QStringLiteral("UPDATE CE_PRODUTOS SET CEST = COALESCE(?, CEST),"
                            " PERC_FCP = COALESCE(?, PERC_FCP) WHERE COD_EMP = ? AND COD_PROD = ?"),
             {cest.isEmpty() ? QVariant() : QVariant(cest.left(7)), fecp, empresa, produto});
    // A product with a related scenario's line missing stays listed for a later run.
    if (!completo)
        return;
    for (const auto &[param, tipo] : {std::pair{"@PTMP_SAIDA", ObjetoMXF::TmpIcmsSaida},
                                      std::pair{"@PTMP_ENTRADA", ObjetoMXF::TmpIcmsEntrada}}) {
        const QString nome = ctx.param(QLatin1String(param)).toString();
        if (nome.isEmpty())
            continue;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO_PRODUTO = ?")
                    .arg(db::checkedIdentifier(db, nome, PadraoObjetoMXF(tipo))),
                {produto});
    }
}

QVariantMap parametrosAtualizacao(const ContextoRunMXF &ctx, const CorrecaoICMS &l)
{
    QVariantMap m{{QStringLiteral("@PCOD_EMP"), ctx.empresa},
                  {QStringLiteral("@PCOD_DIV"), ctx.relacao.filial},
                  {QStringLiteral("@PCOD_PROD"), l.codProd},
                  {QStringLiteral("@PCEST"), textoOuNulo(l.cest)},
                  {QStringLiteral("@PMVA"), l.mva},
                  {QStringLiteral("@PATUALIZA_MVA"), AtualizaMvaICMS(l)},
                  {QStringLiteral("@PTIPO_MVA"), textoOuNulo(l.tipoMva)},
                  {QStringLiteral("@PFECP"), l.fecp},
                  {QStringLiteral("@PTMP_ENTRADA"), ctx.relacao.tmpIcmsEntrada},
                  {QStringLiteral("@PTMP_SAIDA"), ctx.relacao.tmpIcmsSaida}};
    for (int i = 0; i < 4; ++i) {
        const CenarioICMS &c = l.regular[i];
        const QString s = QStringLiteral("@P") + QLatin1String(regulares[i]);
        m.insert(s + QStringLiteral("_CFOP"), textoOuNulo(ctx.relacao.cfop[i]));
        m.insert(s + QStringLiteral("_COD_FISCAL"),
                 c.cst.trimmed().isEmpty() ? QVariant() : QVariant(c.codTexto));
        m.insert(s + QStringLiteral("_ALQ"), c.alq);
        m.insert(s + QStringLiteral("_RBC"), c.rbc);
        m.insert(s + QStringLiteral("_ALQST"), c.alqSt);
        m.insert(s + QStringLiteral("_RBCST"), c.rbcSt);
    }
    for (int i = 0; i < 3; ++i) {
        const CenarioICMS &c = l.simples[i];
        const QString s = QStringLiteral("@P") + QLatin1String(simplesParametro[i]);
        m.insert(s + QStringLiteral("_CFOP"), textoOuNulo(ctx.relacao.cfop[4 + i]));
        m.insert(s + QStringLiteral("_COD_FISCAL"),
                 c.cst.trimmed().isEmpty() ? QVariant() : QVariant(c.codTexto));
    }
    return m;
}

// The item of a run: every scenario (a discard), or those the routine answered "S" for.
QVariantMap itemICMS(const ContextoRunMXF &ctx, const CorrecaoICMS &l, const QVariantMap *resposta)
{
    QVariantMap v{{QStringLiteral("TIPO_MVA"), textoOuNulo(l.tipoMva)},
                  {QStringLiteral("MVA"), l.mva},
                  {QStringLiteral("FECP"), l.fecp}};
    const auto gravou = [resposta](const QString &s) {
        return !resposta ||
               resposta->value(QStringLiteral("@P%1_ATUALIZOU").arg(s)).toString() ==
                   QStringLiteral("S");
    };
    for (int i = 0; i < 4; ++i) {
        const QString s = QLatin1String(regulares[i]);
        if (!gravou(s))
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
        if (!gravou(s))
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
        db::StoredProc proc(db, QStringLiteral("PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL"));
        proc.setParam(QStringLiteral("@PCOD_EMP"), ctx.empresa);
        proc.setParam(QStringLiteral("@PCOD_DIV"), ctx.relacao.filial);
        proc.setParam(QStringLiteral("@PTMP_ENTRADA"), ctx.relacao.tmpIcmsEntrada);
        proc.setParam(QStringLiteral("@PTMP_SAIDA"), ctx.relacao.tmpIcmsSaida);
        const db::RowSet rows = proc.Open();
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
                db::RoutineResult resposta;
                try {
                    resposta = db::callRoutine(db, QStringLiteral("PRC_ERP_MXF_ATUALIZA_ICMSSAIDA"),
                                               parametrosAtualizacao(ctx, l));
                } catch (const std::exception &e) {
                    throw Error(QStringLiteral("Erro ao inserir valores de ICMS do produto %1! "
                                               "Msg.Original: %2")
                                    .arg(produtoNaMensagem(l), QString::fromUtf8(e.what())));
                }
                GravaLogItem(db, ctx.empresa, r.id, TipoLogMXF::AtualizacaoIcms, l.codProd,
                             l.descricao, itemICMS(ctx, l, &resposta.parameters));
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

void registerMixFiscalIcmsRoutines()
{
    db::registerRoutine({QStringLiteral("PRC_ERP_CONS_PRODUTOS_ICMS_MIX_FISCAL"),
                         {{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                          {QStringLiteral("@PCOD_DIV"), QMetaType::Int},
                          {QStringLiteral("@PTMP_ENTRADA"), QMetaType::QString},
                          {QStringLiteral("@PTMP_SAIDA"), QMetaType::QString}},
                         consultaProdutos});
    QList<db::RoutineParameter> p{{QStringLiteral("@PCOD_EMP"), QMetaType::Int},
                                  {QStringLiteral("@PCOD_DIV"), QMetaType::Int},
                                  {QStringLiteral("@PCOD_PROD"), QMetaType::Int},
                                  {QStringLiteral("@PCEST"), QMetaType::QVariant},
                                  {QStringLiteral("@PMVA"), QMetaType::QVariant},
                                  {QStringLiteral("@PATUALIZA_MVA"), QMetaType::QVariant},
                                  {QStringLiteral("@PTIPO_MVA"), QMetaType::QVariant}};
    for (const char *s : regulares) {
        for (const char *n : {"CFOP", "COD_FISCAL", "ALQ", "RBC", "ALQST", "RBCST"})
            p.append({QStringLiteral("@P%1_%2").arg(QLatin1String(s), QLatin1String(n)),
                      QMetaType::QVariant});
        p.append({QStringLiteral("@P%1_ATUALIZOU").arg(QLatin1String(s)), QMetaType::QString, true});
    }
    for (const char *s : simplesParametro) {
        for (const char *n : {"CFOP", "COD_FISCAL"})
            p.append({QStringLiteral("@P%1_%2").arg(QLatin1String(s), QLatin1String(n)),
                      QMetaType::QVariant});
        p.append({QStringLiteral("@P%1_ATUALIZOU").arg(QLatin1String(s)), QMetaType::QString, true});
    }
    for (const char *n : {"@PFECP", "@PTMP_ENTRADA", "@PTMP_SAIDA"})
        p.append({QLatin1String(n), QMetaType::QVariant});
    db::registerRoutine({QStringLiteral("PRC_ERP_MXF_ATUALIZA_ICMSSAIDA"), p, atualizaIcmsSaida});
}

} // namespace tarvo::taxbooks
