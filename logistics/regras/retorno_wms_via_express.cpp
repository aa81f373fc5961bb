#include "logistics/regras/retorno_wms_via_express.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "logistics/regras/rotinas_wms_via_express.h"
#include "sales/central_faturamento_estoque.h"
#include "sales/parametros_venda.h"
#include "sales/pedidos_complementares.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>

#include <iterator>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// The document number a text column holds, read as an integer (blanks and leading zeros
// allowed); null for any other text, so a stray value never fails the statement.
QString comoInteiro(const db::Database &wms, const QString &coluna)
{
    // The sent tables keep the number as an integer, the returns as text: read both as text.
    if (wms.engine() == db::Engine::Postgres)
        return u"(CASE WHEN TRIM(CAST(%1 AS TEXT)) ~ '^[0-9]{1,18}$' THEN"
               " CAST(TRIM(CAST(%1 AS TEXT)) AS BIGINT) END)"_s.arg(coluna);
    return u"(CASE WHEN TRIM(%1) <> '' AND TRIM(%1) NOT GLOB '*[^0-9]*' AND "
           "LENGTH(TRIM(%1)) <= 18 THEN CAST(TRIM(%1) AS INTEGER) END)"_s.arg(coluna);
}

// A CNPJ as the warehouse may write it, without its punctuation.
QString semPontuacao(const QString &coluna)
{
    return u"REPLACE(REPLACE(REPLACE(%1, '.', ''), '-', ''), '/', '')"_s.arg(coluna);
}

// The sent invoice `e` of the incoming return `r`.
QString envioDaEntrada(const db::Database &wms)
{
    return comoInteiro(wms, u"e.numnota"_s) + u" = "_s + comoInteiro(wms, u"r.numnota"_s) +
           u" AND e.cnpjcliente = "_s + semPontuacao(u"r.cnpjcliente"_s) +
           u" AND e.cnpjfilial = "_s + semPontuacao(u"r.cnpjfilial"_s) +
           u" AND e.cnpjfornecedor = "_s + semPontuacao(u"r.cnpjfornecedor"_s) +
           u" AND e.divisao_nfe = r.divisao_nfe AND e.serie = r.serie"_s;
}

// The sent order `s` of the outgoing return `r`.
QString envioDaSaida(const db::Database &wms)
{
    return comoInteiro(wms, u"s.numnota"_s) + u" = "_s + comoInteiro(wms, u"r.numnota"_s);
}

double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The occurrence text of every master row, as a column of its own.
void acrescentaOcorrencia(db::RowSet &mestres)
{
    const qsizetype tipo = mestres.requireColumn(u"TIPO_OCORR"_s);
    mestres.columns << u"OCORRENCIA"_s;
    for (QVariantList &linha : mestres.rows)
        linha << TextoOcorrenciaWMS(linha.value(tipo));
}

QList<ItemRetornoWMS> leItens(QSqlQuery &q)
{
    QList<ItemRetornoWMS> itens;
    while (q.next()) {
        ItemRetornoWMS item;
        item.ID_MESTRE = q.value(1).toLongLong();
        item.COD_PROD = q.value(2).toString().trimmed();
        item.DESCRICAO = q.value(3).toString().trimmed();
        item.QTD_ORIGINAL = numero(q.value(4));
        item.QTD_PROCESSADA = numero(q.value(5));
        item.RETORNO = q.value(6).toString().trimmed();
        item.VR_UNIT = numero(q.value(7));
        itens << item;
    }
    return itens;
}

QString falhaPesquisa(const char *parte, const char *lado, const std::exception &e)
{
    return u"Erro ao pesquisar informações aos registros (%1) das %2 carregadas no WMS. "
           "Msg. Original: "_s.arg(QLatin1String(parte), QString::fromUtf8(lado)) +
           db::originalMessage(e);
}

// What the log of an incoming return writes: its state and the partner's occurrence.
PRC_ERP_NFENT_MESTRE_LOGWMS_Args logEntrada(const ContextoRetornoWMS &ctx,
                                            const db::RowSet &mestres, qsizetype r)
{
    const QVariant status = mestres.value(r, u"SIS_STATUS"_s);
    const bool semErro = !status.isNull() && status.toInt() == 0;
    const QVariant tipo = mestres.value(r, u"TIPO_OCORR"_s);
    return {.PCOD_EMP = ctx.empresa,
            .PID_INTEGRACAO = mestres.value(r, u"ID_INTEGRACAO"_s).toLongLong(),
            .PCOD_RETORNO_WMS = tipo.isNull() ? std::nullopt : std::optional<int>(tipo.toInt()),
            .PRETORNO_WMS = TextoOcorrenciaWMS(tipo),
            .PINTEGRADO = semErro ? u"S"_s : u"N"_s};
}

// The same for an outgoing one, which also names the user.
PRC_ERP_SAIDAS_MESTRE_LOGWMS_Args logSaida(const ContextoRetornoWMS &ctx,
                                           const db::RowSet &mestres, qsizetype r,
                                           const QString &usuario)
{
    const PRC_ERP_NFENT_MESTRE_LOGWMS_Args e = logEntrada(ctx, mestres, r);
    return {.PCOD_EMP = e.PCOD_EMP,
            .PID_INTEGRACAO = QString::number(e.PID_INTEGRACAO),
            .PUSUARIO = usuario,
            .PCOD_RETORNO_WMS = e.PCOD_RETORNO_WMS,
            .PRETORNO_WMS = e.PRETORNO_WMS,
            .PINTEGRADO = e.PINTEGRADO};
}

// The mark of a return, written only while it is not marked yet: false when another
// workstation marked it first (its transaction held the row until then).
bool marcaRetorno(db::Database &wms, const QString &tabela, qint64 id)
{
    return wms.write(u"UPDATE integraitec.%1 SET sis_status = 2 WHERE id = ? AND "
                     "sis_status <> 2"_s.arg(tabela),
                     {id}) > 0;
}

QString falhaMarca(const char *lado, qint64 id, const std::exception &e)
{
    return u"ERRO ao atualizar documento de %1 %2 no banco de dados do WMS!\rMsg. Original: "_s
               .arg(QString::fromUtf8(lado))
               .arg(id) +
           db::originalMessage(e);
}

// One outgoing document inside its two open transactions; the failure's message, or empty.
QString aplicaSaida(ContextoRetornoWMS &ctx, const RetornosWMS &lista, qsizetype r,
                    bool complementar)
{
    const QString numnota = lista.mestres.value(r, u"NUMNOTA"_s).toString().trimmed();
    bool ok = false;
    const int pedido = numnota.toInt(&ok);
    const auto falhaPedido = [&](const char *parte, const std::exception &e) {
        return u"ERRO ao atualizar %1 do pedido nº %2!\rMsg.Original: "_s.arg(QLatin1String(parte),
                                                                              numnota) +
               db::originalMessage(e);
    };
    const QString usuario = ctx.usuario;
    try {
        if (!ok)
            throw Error(u"Número de pedido inválido: \"%1\"."_s.arg(numnota));
        // Held until the document commits: the cut, the header and the complementary order
        // are decided on one state of the order. By its number, the company as an expression:
        // never analysed, PostgreSQL may walk the company's orders through a shallower index
        // led by the company.
        db::lockRows(ctx.erp,
                     u"SELECT COD_PED FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                         db::columnLeadingNoIndex(ctx.erp, u"COD_EMP"_s)),
                     {ctx.empresa, pedido});
        for (const ItemRetornoWMS &item :
             lista.itensDe(lista.mestres.value(r, u"ID_RETORNO"_s).toLongLong())) {
            const int interno =
                stock::RetornaCodigoProdutoInterno(ctx.erp, ctx.empresa, item.COD_PROD);
            sales::PRC_ERP_ATUALIZA_ITENS_PEDIDO(
                ctx.erp, {.PCOD_EMP = ctx.empresa,
                          .PCOD_PED = pedido,
                          .PCOD_PROD = QString::number(interno),
                          .PQTD = item.QTD_PROCESSADA,
                          .PUSUARIO = usuario,
                          .PORIGEM = QString::fromLatin1(OrigemItensRetornoWMS)});
        }
    } catch (const std::exception &e) {
        return falhaPedido("ITENS", e);
    }
    try {
        sales::PRC_ERP_ATUALIZA_MESTRE_PEDIDO(ctx.erp, ctx.empresa, pedido, usuario,
                                              QString::fromLatin1(OrigemMestreRetornoWMS));
    } catch (const std::exception &e) {
        return falhaPedido("MESTRE", e);
    }
    try {
        PRC_ERP_SAIDAS_MESTRE_LOGWMS(ctx.erp, logSaida(ctx, lista.mestres, r, usuario));
    } catch (const std::exception &e) {
        return u"Erro ao atualizar informações das Saídas no LOG para o WMS.\rMsg. Original: "_s +
               db::originalMessage(e);
    }
    if (!complementar)
        return {};
    // A release repeated after its mark was lost finds the order it made the first time.
    const QString origem = QString::fromLatin1(sales::OrigemWmsRetorno);
    try {
        if (sales::PedidoComplementarDaOrigem(ctx.erp, ctx.empresa, pedido, origem))
            return {};
    } catch (const std::exception &e) {
        return u"ERRO ao gerar o pedido complementar.\rMsg. Original: "_s + db::originalMessage(e);
    }
    QString novo;
    QString erro;
    if (!sales::GeraPedidoComplementar(ctx.erp, pedido, ctx.empresa, origem, novo, &erro))
        return u"ERRO ao gerar o pedido complementar.\r"_s + erro;
    return {};
}

// Runs `aplica` for each master row, each inside a warehouse transaction that holds the
// return's mark and a system transaction of its own, committed system first.
template <class Aplica>
ResultadoRetornoWMS percorre(ContextoRetornoWMS &ctx, const RetornosWMS &lista,
                             const QString &tabela, const char *lado, Aplica aplica)
{
    ResultadoRetornoWMS resultado;
    const qsizetype total = lista.mestres.size();
    const auto para = [&](const QString &mensagem) {
        resultado.ok = false;
        resultado.erro = mensagem;
        return resultado;
    };
    if (ctx.erp.inTransaction() || ctx.wms.inTransaction())
        return para(u"Os retornos do WMS não podem ser liberados dentro de outra transação."_s);
    for (qsizetype r = 0; r < total; ++r) {
        const qint64 id = lista.mestres.value(r, u"ID_RETORNO"_s).toLongLong();
        std::optional<db::Transaction> wms;
        std::optional<db::Transaction> erp;
        try {
            wms.emplace(ctx.wms);
        } catch (const std::exception &e) {
            return para(errorMessage(e));
        }
        bool marcado = false;
        try {
            marcado = marcaRetorno(ctx.wms, tabela, id);
        } catch (const std::exception &e) {
            return para(falhaMarca(lado, id, e));
        }
        if (!marcado) {
            ++resultado.jaAplicados;
        } else {
            try {
                erp.emplace(ctx.erp);
            } catch (const std::exception &e) {
                return para(errorMessage(e));
            }
            const QString falha = aplica(r);
            if (!falha.isEmpty())
                return para(falha);
            try {
                erp->commit();
            } catch (const std::exception &e) {
                return para(errorMessage(e));
            }
            try {
                wms->commit();
            } catch (const std::exception &e) {
                return para(falhaMarca(lado, id, e));
            }
            ++resultado.aplicados;
        }
        wms.reset();
        if (ctx.progresso)
            ctx.progresso(int(r + 1), int(total));
    }
    return resultado;
}

} // namespace

QString TextoOcorrenciaWMS(const QVariant &tipoOcorr)
{
    static const char *const textos[] = {"OK",
                                         "CNPJ_OU_CPF_INVALIDO",
                                         "DOCUMENTO_ALTERADO",
                                         "ESTADO_INVALIDO",
                                         "CIDADE_INVALIDA",
                                         "ENDERECO_INVALIDO",
                                         "STATUS_DA_ENTIDADE_INVALIDO",
                                         "TIPO_PESSOA_INVALIDO",
                                         "PARTNUMBER_INVALIDO"};
    bool ok = false;
    const int tipo = tipoOcorr.toInt(&ok);
    if (tipoOcorr.isNull() || !ok || tipo < 0 || tipo >= int(std::size(textos)))
        return {};
    return QString::fromLatin1(textos[tipo]);
}

QList<ItemRetornoWMS> RetornosWMS::itensDe(qint64 idMestre) const
{
    QList<ItemRetornoWMS> doMestre;
    for (const ItemRetornoWMS &item : itens)
        if (item.ID_MESTRE == idMestre)
            doMestre << item;
    return doMestre;
}

QString CarregaRetornoEntradas(db::Database &wms, RetornosWMS &lista)
{
    RetornosWMS nova;
    try {
        QSqlQuery q = wms.exec(
            u"SELECT r.id AS ID_RETORNO, e.id AS ID_INTEGRACAO, r.numnota, r.cnpjcliente, "
            "r.cnpjfilial, r.cnpjfornecedor, r.cnpjtransportadora, r.divisao_nfe, r.serie, "
            "r.subserie, r.cfop, r.dt_emissao, r.dt_entrada, r.valortotal, r.obs, r.obslog, "
            "r.usuario_log, r.operacao, r.dataoperacao, r.ipmaquina, r.sis_origem, "
            "r.sis_destino, r.sis_status, r.sis_erro, r.tipo_ocorr, e.livre01 AS LIVRE01_ENVIO, "
            "e.livre04 AS LIVRE04_ENVIO FROM integraitec.entradadocsret r "
            "JOIN integraitec.entradadocsrec e ON "_s +
            envioDaEntrada(wms) + u" WHERE r.sis_status <> 2 ORDER BY r.numnota, r.id"_s);
        nova.mestres = db::RowSet::fromQuery(q);
        acrescentaOcorrencia(nova.mestres);
    } catch (const std::exception &e) {
        return falhaPesquisa("MESTRE", "Entradas", e);
    }
    try {
        QSqlQuery q = wms.exec(
            u"SELECT i.id, i.fk_entradadocsret, p.partnumber, p.descricao, i.qtdeorigem, "
            "i.qtde, i.tipo, i.valorunitario FROM integraitec.entradadocsretitens i "
            "JOIN integraitec.entradadocsret r ON r.id = i.fk_entradadocsret "
            "JOIN integraitec.produtos p ON p.partnumber = i.produto "
            "WHERE r.sis_status <> 2 AND EXISTS (SELECT 1 FROM integraitec.entradadocsrec e "
            "WHERE "_s +
            envioDaEntrada(wms) + u") ORDER BY i.fk_entradadocsret, i.id"_s);
        nova.itens = leItens(q);
    } catch (const std::exception &e) {
        return falhaPesquisa("ITENS", "Entradas", e);
    }
    lista = std::move(nova);
    return {};
}

QString CarregaRetornoSaidas(db::Database &wms, RetornosWMS &lista)
{
    RetornosWMS nova;
    try {
        QSqlQuery q = wms.exec(
            u"SELECT r.id AS ID_RETORNO, s.id AS ID_INTEGRACAO, r.numnota, r.cnpjcliente, "
            "r.cnpjdestinatario, r.cnpjfilial, r.cnpjtransportadora, r.divisao_nfs, r.serie, "
            "r.dt_emissao, r.valortot, r.obs, r.usuario_log, r.operacao, r.dataoperacao, "
            "r.ipmaquina, r.livre01, r.livre04, r.sis_origem, r.sis_destino, r.sis_status, "
            "r.sis_erro, r.tipo_ocorr, s.livre01 AS LIVRE01_ENVIO, s.livre04 AS LIVRE04_ENVIO "
            "FROM integraitec.saidadocsret r JOIN integraitec.saidadocsrec s ON "_s +
            envioDaSaida(wms) + u" WHERE r.sis_status <> 2 ORDER BY r.numnota, r.id"_s);
        nova.mestres = db::RowSet::fromQuery(q);
        acrescentaOcorrencia(nova.mestres);
    } catch (const std::exception &e) {
        return falhaPesquisa("MESTRE", "Saídas", e);
    }
    try {
        QSqlQuery q = wms.exec(
            u"SELECT i.id, i.fk_saidadocsret, p.partnumber, p.descricao, i.qtde, "
            "i.qtde_processada, i.resultado, i.valorunitario FROM integraitec.saidadocsretitens i "
            "JOIN integraitec.saidadocsret r ON r.id = i.fk_saidadocsret "
            "JOIN integraitec.produtos p ON p.partnumber = i.produto "
            "WHERE r.sis_status <> 2 AND EXISTS (SELECT 1 FROM integraitec.saidadocsrec s "
            "WHERE "_s +
            envioDaSaida(wms) + u") ORDER BY i.fk_saidadocsret, i.id"_s);
        nova.itens = leItens(q);
    } catch (const std::exception &e) {
        return falhaPesquisa("ITENS", "Saídas", e);
    }
    lista = std::move(nova);
    return {};
}

ResultadoRetornoWMS ProcessaRetornoEntradas(ContextoRetornoWMS &ctx, const RetornosWMS &lista)
{
    return percorre(ctx, lista, u"entradadocsret"_s, "entrada", [&](qsizetype r) -> QString {
        try {
            PRC_ERP_NFENT_MESTRE_LOGWMS(ctx.erp, logEntrada(ctx, lista.mestres, r));
        } catch (const std::exception &e) {
            return u"ERRO ao atualizar informações das Entradas no LOG para o WMS.\r"
                   "Msg. Original: "_s +
                   db::originalMessage(e);
        }
        return {};
    });
}

ResultadoRetornoWMS ProcessaRetornoSaidas(ContextoRetornoWMS &ctx, const RetornosWMS &lista)
{
    bool complementar = false;
    try {
        complementar =
            sales::ParametrosVenda::le(ctx.erp).HAB_GER_AUTO_PED_COMPL.trimmed() == u"S"_s;
    } catch (const std::exception &e) {
        return {false, errorMessage(e)};
    }
    return percorre(ctx, lista, u"saidadocsret"_s, "saída",
                    [&](qsizetype r) { return aplicaSaida(ctx, lista, r, complementar); });
}

jobs::Job JobRetornoWMS(ContextoRetornoWMS &ctx, const RetornosWMS &lista, bool entradas,
                        ResultadoRetornoWMS &resultado, int &processados)
{
    jobs::Job job;
    job.titulo = u"Liberação de documentos do WMS"_s;
    job.banco = &ctx.erp;
    job.trabalho = [&ctx, &lista, entradas, &resultado, &processados](db::Database &,
                                                                       jobs::JobControl &control) {
        processados = 0;
        control.setMaximum(int(lista.mestres.size()));
        control.setStatus(entradas ? u"Liberando as entradas..."_s : u"Liberando as saídas..."_s);
        ContextoRetornoWMS passo = ctx;
        passo.progresso = [&](int feitos, int total) {
            processados = feitos;
            control.advance(feitos - control.position());
            if (ctx.progresso)
                ctx.progresso(feitos, total);
            control.checkCancel();
        };
        resultado = entradas ? ProcessaRetornoEntradas(passo, lista)
                             : ProcessaRetornoSaidas(passo, lista);
    };
    return job;
}

} // namespace tarvo::logistics
