#include "taxbooks/mix_fiscal_piscofins.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/identifier_guard.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "taxbooks/mix_fiscal_log.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::taxbooks {

namespace detail {

void porProdutoMXF(db::Database &db, const std::function<void()> &passo)
{
    // A caller's transaction is never committed here: the product's work then sits in a
    // savepoint of it, released or rolled back alone.
    db::Transaction tx(db);
    db::Savepoint produto(db);
    passo();
    produto.release();
    tx.commit();
}

QVariant textoOuNulo(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

ResultadoRunMXF RemoveCorrecoesMXF(db::Database &db, const ContextoRunMXF &ctx, int tipoLog,
                                   const QString &tabela, ObjetoMXF tipoTabela,
                                   const QList<LinhaRemocaoMXF> &linhas,
                                   jobs::JobControl &controle)
{
    const auto tipo = static_cast<TipoLogMXF>(tipoLog);
    ResultadoRunMXF r;
    try {
        r.id = ProximoIdLogMXF(db);
        GravaLogMestre(db, ctx.empresa, ctx.filialLog, r.id, ctx.usuario, tipo);
    } catch (const std::exception &e) {
        r.erro = QString::fromUtf8(e.what());
        return r;
    }
    bool algum = false;
    for (const LinhaRemocaoMXF &l : linhas) {
        controle.checkCancel();
        algum = true;
        try {
            porProdutoMXF(db, [&] {
                try {
                    const QString t = db::checkedIdentifier(db, tabela, PadraoObjetoMXF(tipoTabela));
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO_PRODUTO = ?").arg(t),
                            {l.codProd});
                } catch (const std::exception &e) {
                    throw Error(QStringLiteral("Erro ao remover atualização do produto %1 - %2! "
                                               "Msg.Original: %3")
                                    .arg(l.codProd)
                                    .arg(l.descricao, QString::fromUtf8(e.what())));
                }
                GravaLogItem(db, ctx.empresa, r.id, tipo, l.codProd, l.descricao, l.valores);
            });
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const std::exception &e) {
            r.erro = QString::fromUtf8(e.what());
            return r;
        }
        ++r.produtos;
        r.atualizados << l.codProd;
    }
    r.mensagem = algum ? QStringLiteral("Atualizações removidas com sucesso!")
                       : MensagemNadaARemoverMXF();
    return r;
}

} // namespace detail

using detail::textoOuNulo;

namespace {

QVariant valorOuNulo(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : QVariant(v.toDouble());
}

// The company's state: the fiscal lines corrected are those of operations inside it.
QString ufEmpresa(db::Database &db, int empresa)
{
    return db.scalar(QStringLiteral("SELECT UF FROM TEMPRESA WHERE COD_EMP = ?"), {empresa})
        .toString()
        .trimmed();
}

// Writes one fiscal line's PIS/COFINS; true when the product has the line.
bool gravaLinhaPisCofins(db::Database &db, const PRC_ERP_MXF_ATUALIZA_PISCOFINS_Args &args,
                         const QString &cfop, const QString &uf, const QVariant &pisCst,
                         const QVariant &pisAlq, const QVariant &cofinsCst,
                         const QVariant &cofinsAlq)
{
    return db.write(QStringLiteral("UPDATE CE_PRODUTOS_TRIB SET CST_PIS = COALESCE(?, CST_PIS),"
                                   " ALIQ_PIS = COALESCE(?, ALIQ_PIS),"
                                   " CST_COFINS = COALESCE(?, CST_COFINS),"
                                   " ALIQ_COFINS = COALESCE(?, ALIQ_COFINS)"
                                   " WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(CFOP) = ?"
                                   " AND UF = ?"),
                    {textoOuNulo(pisCst), valorOuNulo(pisAlq), textoOuNulo(cofinsCst),
                     valorOuNulo(cofinsAlq), args.PCOD_EMP, args.PCOD_PROD, cfop, uf}) > 0;
}

} // namespace

PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result
PRC_ERP_MXF_ATUALIZA_PISCOFINS(db::Database &db, const PRC_ERP_MXF_ATUALIZA_PISCOFINS_Args &args)
{
    db::Transaction tx(db);
    PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result result;
    const int empresa = args.PCOD_EMP;
    const int produto = args.PCOD_PROD;
    const bool ncm = args.PATUALIZA_NCM == QStringLiteral("S");
    const bool pisCofins = args.PATUALIZA_PISCOFINS == QStringLiteral("S");
    bool entrada = false;
    bool saida = false;
    if (ncm)
        db.write(QStringLiteral("UPDATE CE_PRODUTOS SET NBM = COALESCE(?, NBM),"
                                " EX_NCM = COALESCE(?, EX_NCM) WHERE COD_EMP = ? AND COD_PROD = ?"),
                 {textoOuNulo(args.PNCM), textoOuNulo(args.PNCM_EX), empresa, produto});
    if (pisCofins) {
        db.write(QStringLiteral("UPDATE CE_PRODUTOS SET COD_NAT_REC = COALESCE(?, COD_NAT_REC)"
                                " WHERE COD_EMP = ? AND COD_PROD = ?"),
                 {textoOuNulo(args.PNAT_REC), empresa, produto});
        const QString uf = ufEmpresa(db, empresa);
        entrada = gravaLinhaPisCofins(db, args, QStringLiteral("1102"), uf, args.PPIS_CST_E,
                                      args.PPIS_ALQ_E, args.PCOFINS_CST_E, args.PCOFINS_ALQ_E);
        saida = gravaLinhaPisCofins(db, args, QStringLiteral("5102"), uf, args.PPIS_CST_S,
                                    args.PPIS_ALQ_S, args.PCOFINS_CST_S, args.PCOFINS_ALQ_S);
    }
    result.PENTRADA_ATUALIZOU = entrada ? QStringLiteral("S") : QStringLiteral("N");
    result.PSAIDA_ATUALIZOU = saida ? QStringLiteral("S") : QStringLiteral("N");
    // A product whose fiscal lines are missing stays listed for a later run.
    if (pisCofins && !(entrada && saida)) {
        tx.commit();
        return result;
    }
    const QString tabela =
        db::checkedIdentifier(db, args.PTMP_PIS_COFINS, PadraoObjetoMXF(ObjetoMXF::TmpPisCofins));
    db.exec(QStringLiteral("DELETE FROM %1 WHERE CODIGO_PRODUTO = ?").arg(tabela), {produto});
    tx.commit();
    return result;
}

namespace {

PRC_ERP_MXF_ATUALIZA_PISCOFINS_Args parametrosAtualizacao(const ContextoRunMXF &ctx,
                                                          const CorrecaoPISCOFINS &l)
{
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    return {.PCOD_EMP = ctx.empresa,
            .PCOD_DIV = ctx.relacao.filial,
            .PCOD_PROD = l.codProd,
            .PNCM = l.ncm,
            .PNCM_EX = l.ncmEx,
            .PNAT_REC = l.natRec,
            .PPIS_CST_E = l.pisCstE,
            .PPIS_ALQ_E = l.pisAlqE,
            .PCOFINS_CST_E = l.cofinsCstE,
            .PCOFINS_ALQ_E = l.cofinsAlqE,
            .PPIS_CST_S = l.pisCstS,
            .PPIS_ALQ_S = l.pisAlqS,
            .PCOFINS_CST_S = l.cofinsCstS,
            .PCOFINS_ALQ_S = l.cofinsAlqS,
            .PATUALIZA_PISCOFINS = sn(l.atualizaPisCofins),
            .PATUALIZA_NCM = sn(l.atualizaNbm),
            .PTMP_PIS_COFINS = ctx.relacao.tmpPisCofins};
}

// The item of an update: the NCM when applied; the revenue nature and the values of each line
// the routine wrote.
QVariantMap itemAtualizacao(const CorrecaoPISCOFINS &l,
                            const PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result &resposta)
{
    QVariantMap v;
    if (l.atualizaNbm)
        v.insert(QStringLiteral("NCM"), l.ncm);
    if (!l.atualizaPisCofins)
        return v;
    v.insert(QStringLiteral("NAT_REC"), l.natRec);
    if (resposta.PENTRADA_ATUALIZOU == QStringLiteral("S")) {
        v.insert(QStringLiteral("PIS_CST_E"), l.pisCstE);
        v.insert(QStringLiteral("PIS_ALQ_E"), l.pisAlqE);
        v.insert(QStringLiteral("COFINS_CST_E"), l.cofinsCstE);
        v.insert(QStringLiteral("COFINS_ALQ_E"), l.cofinsAlqE);
    }
    if (resposta.PSAIDA_ATUALIZOU == QStringLiteral("S")) {
        v.insert(QStringLiteral("PIS_CST_S"), l.pisCstS);
        v.insert(QStringLiteral("PIS_ALQ_S"), l.pisAlqS);
        v.insert(QStringLiteral("COFINS_CST_S"), l.cofinsCstS);
        v.insert(QStringLiteral("COFINS_ALQ_S"), l.cofinsAlqS);
    }
    return v;
}

QVariantMap itemRemocao(const CorrecaoPISCOFINS &l)
{
    return {{QStringLiteral("NCM"), l.ncm},
            {QStringLiteral("NAT_REC"), l.natRec},
            {QStringLiteral("PIS_CST_E"), l.pisCstE},
            {QStringLiteral("PIS_ALQ_E"), l.pisAlqE},
            {QStringLiteral("COFINS_CST_E"), l.cofinsCstE},
            {QStringLiteral("COFINS_ALQ_E"), l.cofinsAlqE},
            {QStringLiteral("PIS_CST_S"), l.pisCstS},
            {QStringLiteral("PIS_ALQ_S"), l.pisAlqS},
            {QStringLiteral("COFINS_CST_S"), l.cofinsCstS},
            {QStringLiteral("COFINS_ALQ_S"), l.cofinsAlqS}};
}

QString produtoNaMensagem(const CorrecaoPISCOFINS &l)
{
    return QStringLiteral("%1 - %2").arg(l.codProd).arg(l.descricao);
}

} // namespace

void AplicaMarcasPISCOFINS(CorrecaoPISCOFINS &linha)
{
    if (linha.apaga) {
        linha.atualizaNbm = false;
        linha.atualizaPisCofins = false;
    }
}

QList<CorrecaoPISCOFINS> CarregaListaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx)
{
    QList<CorrecaoPISCOFINS> lista;
    try {
        const QString tabela = db::checkedIdentifier(db, ctx.relacao.tmpPisCofins,
                                                     PadraoObjetoMXF(ObjetoMXF::TmpPisCofins));
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.CODBARRAS, T.NCM, T.NCM_EX,"
                           " T.COD_NATUREZA_RECEITA, T.PIS_CST_E, T.PIS_ALQ_E, T.COFINS_CST_E,"
                           " T.COFINS_ALQ_E, T.PIS_CST_S, T.PIS_ALQ_S, T.COFINS_CST_S,"
                           " T.COFINS_ALQ_S, T.FUNDAMENTO_LEGAL FROM %1 T"
                           " INNER JOIN CE_PRODUTOS P ON P.COD_EMP = ? AND"
                           " P.COD_PROD = T.CODIGO_PRODUTO ORDER BY P.COD_PROD")
                .arg(tabela),
            {ctx.empresa});
        const QSqlRecord rec = q.record();
        const auto c = [&rec](const char *nome) { return db::requireColumn(rec, QLatin1String(nome)); };
        const int cProd = c("COD_PROD"), cDesc = c("DESCRICAO"), cEan = c("CODBARRAS"),
                  cNcm = c("NCM"), cEx = c("NCM_EX"), cNat = c("COD_NATUREZA_RECEITA"),
                  cPce = c("PIS_CST_E"), cPae = c("PIS_ALQ_E"), cCce = c("COFINS_CST_E"),
                  cCae = c("COFINS_ALQ_E"), cPcs = c("PIS_CST_S"), cPas = c("PIS_ALQ_S"),
                  cCcs = c("COFINS_CST_S"), cCas = c("COFINS_ALQ_S"), cFun = c("FUNDAMENTO_LEGAL");
        while (q.next()) {
            CorrecaoPISCOFINS l;
            l.codProd = q.value(cProd).toInt();
            l.descricao = q.value(cDesc).toString();
            l.ean = q.value(cEan).toString().trimmed().toLongLong();
            l.ncm = textoOuNulo(q.value(cNcm));
            l.ncmEx = textoOuNulo(q.value(cEx));
            l.natRec = textoOuNulo(q.value(cNat));
            l.pisCstE = textoOuNulo(q.value(cPce));
            l.pisAlqE = valorOuNulo(q.value(cPae));
            l.cofinsCstE = textoOuNulo(q.value(cCce));
            l.cofinsAlqE = valorOuNulo(q.value(cCae));
            l.pisCstS = textoOuNulo(q.value(cPcs));
            l.pisAlqS = valorOuNulo(q.value(cPas));
            l.cofinsCstS = textoOuNulo(q.value(cCcs));
            l.cofinsAlqS = valorOuNulo(q.value(cCas));
            l.fundamentoLegal = q.value(cFun).toString();
            lista << l;
        }
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("ERRO ao carregar classificação PIS/COFINS!\nMsg.Original: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
    return lista;
}

ResultadoRunMXF AtualizaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                  const QList<CorrecaoPISCOFINS> &linhas,
                                  jobs::JobControl &controle)
{
    ResultadoRunMXF r;
    try {
        r.id = ProximoIdLogMXF(db);
        GravaLogMestre(db, ctx.empresa, ctx.filialLog, r.id, ctx.usuario,
                       TipoLogMXF::AtualizacaoPisCofins);
    } catch (const std::exception &e) {
        r.erro = QString::fromUtf8(e.what());
        return r;
    }
    bool algum = false;
    for (const CorrecaoPISCOFINS &l : linhas) {
        controle.checkCancel();
        if (!l.atualizaNbm && !l.atualizaPisCofins)
            continue;
        algum = true;
        try {
            detail::porProdutoMXF(db, [&] {
                PRC_ERP_MXF_ATUALIZA_PISCOFINS_Result resposta;
                try {
                    resposta = PRC_ERP_MXF_ATUALIZA_PISCOFINS(db, parametrosAtualizacao(ctx, l));
                } catch (const std::exception &e) {
                    throw Error(QStringLiteral("Erro ao inserir valores de PIS/COFINS do produto "
                                               "%1! Msg.Original: %2")
                                    .arg(produtoNaMensagem(l), QString::fromUtf8(e.what())));
                }
                GravaLogItem(db, ctx.empresa, r.id, TipoLogMXF::AtualizacaoPisCofins, l.codProd,
                             l.descricao, itemAtualizacao(l, resposta));
            });
        } catch (const jobs::JobCancelled &) {
            throw;
        } catch (const Error &e) {
            r.erro = e.message();
            return r;
        } catch (const std::exception &e) {
            r.erro = QStringLiteral("Erro ao atualizar PIS/COFINS do produto %1! Msg.Original: %2")
                         .arg(produtoNaMensagem(l), QString::fromUtf8(e.what()));
            return r;
        }
        ++r.produtos;
        r.atualizados << l.codProd;
    }
    if (!algum) {
        ExcluiLogMestre(db, ctx.empresa, r.id);
        r.mensagem = MensagemNadaAAtualizarMXF();
    } else {
        r.mensagem = QStringLiteral("Processo de atualização de PIS/COFINS dos produtos concluído!");
    }
    return r;
}

ResultadoRunMXF RemoveAtualizacoesPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                            const QList<CorrecaoPISCOFINS> &linhas,
                                            jobs::JobControl &controle)
{
    QList<detail::LinhaRemocaoMXF> marcadas;
    for (const CorrecaoPISCOFINS &l : linhas)
        if (l.apaga)
            marcadas.append({l.codProd, l.descricao, itemRemocao(l)});
    return detail::RemoveCorrecoesMXF(db, ctx, static_cast<int>(TipoLogMXF::RemocaoPisCofins),
                                      ctx.relacao.tmpPisCofins, ObjetoMXF::TmpPisCofins, marcadas,
                                      controle);
}

jobs::Job JobAtualizaPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                               const QList<CorrecaoPISCOFINS> &linhas, ResultadoRunMXF &resultado)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Mix Fiscal - Atualização de PIS/COFINS");
    job.banco = &db;
    job.trabalho = [ctx, linhas, &resultado](db::Database &banco, jobs::JobControl &controle) {
        resultado = AtualizaPISCOFINS(banco, ctx, linhas, controle);
    };
    return job;
}

jobs::Job JobRemoveAtualizacoesPISCOFINS(db::Database &db, const ContextoRunMXF &ctx,
                                         const QList<CorrecaoPISCOFINS> &linhas,
                                         ResultadoRunMXF &resultado)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Mix Fiscal - Remoção de atualizações de PIS/COFINS");
    job.banco = &db;
    job.trabalho = [ctx, linhas, &resultado](db::Database &banco, jobs::JobControl &controle) {
        resultado = RemoveAtualizacoesPISCOFINS(banco, ctx, linhas, controle);
    };
    return job;
}

QString MensagemNadaARemoverMXF()
{
    return QStringLiteral("Não há atualizações a serem removidas!");
}

QString MensagemNadaAAtualizarMXF()
{
    return QStringLiteral("Não há produtos a serem atualizados!");
}

} // namespace tarvo::taxbooks
