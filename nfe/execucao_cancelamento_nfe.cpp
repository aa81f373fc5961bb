/*
 * Finds the NF-e a user wants to cancel, gives the reason when the row found cannot be cancelled,
 * and carries the cancellation through to its reversal. The search returns a one-row set whose
 * columns feed the later steps, so a column dropped from its SELECT is missed by the validation,
 * the request or the log. The run goes from local checks and a confirmation to the request, or to
 * the answer already stored on the invoice, and reverses the invoice and a linked branch transfer
 * only when that outcome allows it.
 */
#include "nfe/execucao_cancelamento_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "sales/nf_transferencia_filiais.h"
#include "stock/average_cost_period.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

// Reads the first row only, so callers rule out an empty set beforehand. A NULL column comes back
// as an empty string, and trimming lets padded codes compare equal to literals such as "C" or "S".
QString valor(const db::RowSet &r, const char *coluna)
{
    return r.value(0, QLatin1String(coluna)).toString().trimmed();
}

void erro(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("E"));
}

// Packs the row and the typed entry into the structure CancelaNFe takes. The justification goes in
// as typed here; the trimmed one travels as a separate argument of that call.
JanelaCancelamentoNFe janelaDaLinha(const EntradaCancelamentoNFe &e)
{
    const db::RowSet &r = e.linha;
    JanelaCancelamentoNFe j;
    j.nf = valor(r, "NF").toInt();
    j.serie = valor(r, "SERIE");
    j.chaveAcesso = valor(r, "NFE_CHAVEACESSO");
    j.dtEmissao = db::toDateTime(r.value(0, QStringLiteral("DT_EMISSAO")));
    j.dtSaida = db::toDateTime(r.value(0, QStringLiteral("DT_SAIDA")));
    j.tipoEmissao = valor(r, "NFE_TIPOEMISSAO");
    j.codFilial = e.filial.trimmed();
    j.nomeFilial = e.nomeFilial;
    j.justificativa = e.justificativa;
    return j;
}

} // namespace

// Returns at most one row, the lowest COD_LANC when several match, and an empty set when none
// does. Both ways of searching share the same situation and status filter, so a note outside those
// values looks the same as one that does not exist.
db::RowSet PesquisaNFeCancelamento(db::Database &db, int empresa, int filial, bool porChave,
                                   const QString &texto, const QString &serie)
{
    // By the key, through its own index: never analysed, one led by the company and branch
    // looks as cheap.
    QString sql = QStringLiteral(
        "SELECT COD_LANC, NF, SERIE, COD_CLI, NFE_CHAVEACESSO, DT_EMISSAO, DT_SAIDA, CFOP, VR_NF,"
        " NFE_STATUS_RET, NFE_MOTIVO_RET, NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE,"
        " COALESCE(NFE_STATUS_RET_CANC, '0') AS NFE_STATUS_RET_CANC, FLAG,"
        " COALESCE(DENEGADA_ESTORNO, 'N') AS DENEGADA_ESTORNO,"
        " COALESCE(NFE_MOTIVO_RET_CANC, '') AS NFE_MOTIVO_RET_CANC,"
        " COALESCE(NFE_JUSTIFIC_CANCEL, '') AS NFE_JUSTIFIC_CANCEL, NFE_TIPOEMISSAO"
        " FROM NF_LANC WHERE ");
    const QString situacoes =
        QStringLiteral(" AND NFE_SITUACAO IN ('5', '7', '8') AND NFE_STATUS IN ('0', '1', '2')");
    // The placeholders are positional: company and branch must come first in either condition,
    // followed by the key, or by the number and then the series.
    QVariantList valores{empresa, filial};
    if (porChave) {
        sql += db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
               QStringLiteral(" = ? AND COD_DIV = ?") + situacoes +
               QStringLiteral(" AND NFE_CHAVEACESSO = ?");
        valores << texto.trimmed();
    } else {
        // Text that is not a whole number converts to 0, so the query then looks for note 0
        // instead of failing.
        const qint64 numero = texto.trimmed().toLongLong();
        sql += invoicing::CondicaoNotaPorNumero(db, numero, true) + situacoes;
        valores << numero << serie.trimmed();
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY COD_LANC LIMIT 1"), valores);
    return db::RowSet::fromQuery(q);
}

// An empty result means the row may go on to cancellation. The empty set is tested first because
// the other tests read row 0.
QString RecusaNFeEncontrada(const db::RowSet &linha)
{
    if (linha.isEmpty())
        return QStringLiteral("NFe não encontrada!");
    const QString nf = valor(linha, "NF");
    if (valor(linha, "FLAG") == QLatin1String("C"))
        return QStringLiteral("NFe ") + nf + QStringLiteral(" já cancelada anteriormente!");
    if (valor(linha, "DENEGADA_ESTORNO") == QLatin1String("S"))
        return QStringLiteral("NFe ") + nf + QStringLiteral(" denegada já foi estornada!");
    return QString();
}

// The returned focus tells the caller where to put the cursor, not whether the note was cancelled:
// Pesquisa comes back for an empty row, a failed transfer lookup and a completed run alike.
FocoCancelamento ExecutaCancelamentoNFe(TdmNFe &nfe, TUdm_CancelamentoNFe &dm,
                                        LogCancelamentoNFe &log,
                                        const EntradaCancelamentoNFe &entrada)
{
    const db::RowSet &r = entrada.linha;
    if (r.isEmpty()) {
        MensagemSistema(QStringLiteral("Efetue a pesquisa para solicitar o cancelamento da NFe"),
                        QStringLiteral("I"));
        return FocoCancelamento::Pesquisa;
    }
    NotaCancelamentoNF nota;
    nota.filial = entrada.filial.trimmed();
    nota.nf = valor(r, "NF");
    nota.serie = valor(r, "SERIE");
    nota.cfop = valor(r, "CFOP");
    nota.codCli = valor(r, "COD_CLI");
    nota.codLanc = valor(r, "COD_LANC");
    nota.denegadaEstorno = valor(r, "DENEGADA_ESTORNO");
    nota.nfeStatus = valor(r, "NFE_STATUS");
    nota.chave = valor(r, "NFE_CHAVEACESSO");
    nota.justificativa = entrada.justificativa.trimmed();
    const QString respostaGravada = valor(r, "NFE_STATUS_RET_CANC");

    // Leading and trailing blanks count.
    const qsizetype tamanho = entrada.justificativa.size();
    // Both limits are inclusive: 15 and 255 characters pass, 14 and 256 are refused.
    if (tamanho < 15 || tamanho > 255) {
        erro(tamanho < 15 ? QStringLiteral("A justificativa deve ter no mínimo 15 caracteres!")
                          : QStringLiteral("A justificativa deve ter no máximo 255 caracteres !"));
        return FocoCancelamento::Justificativa;
    }

    db::Database &db = nfe.adoconn();
    const int empresa = db::currentCompany();
    const QDate emissao = db::toDate(r.value(0, QStringLiteral("DT_EMISSAO")));
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    try {
        // The period tested is the month of issue, not today's: a note issued on 31 March and
        // cancelled in April depends on March being open. A failure of the check itself also
        // refuses the cancellation.
        if (stock::PeriodoFechadoCustoMedio(db, empresa, nota.filial.toInt(), emissao.year(),
                                            emissao.month())) {
            erro(usuario.nickname +
                 QStringLiteral(", período do lançamento com status FECHADO!\rCancelamento da "
                                "NF : ") +
                 entrada.textoPesquisa + QStringLiteral(" não permitido."));
            return FocoCancelamento::BotaoPesquisa;
        }
    } catch (const std::exception &e) {
        erro(errorMessage(e));
        return FocoCancelamento::BotaoPesquisa;
    }

    if (!ValidaCancelamentoFinanceiro(dm, nota.cfop, nota.filial, nota.serie, nota.justificativa,
                                      nota.nf, nota.codCli))
        return FocoCancelamento::Nenhum;
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente cancelar a NFe ") + nota.nf +
                                QStringLiteral(" ?"),
                            QStringLiteral("S")))
        return FocoCancelamento::Nenhum;

    log.AdicionaLinha(QStringLiteral("**** Cancelamento da NFe ") + nota.chave +
                      QStringLiteral(" ****"));
    // Must precede CancelaNFe, which works on the same nfe module. Exceptions from this point on
    // are not caught here and reach the caller.
    CarregaParametrosNFe(nfe, nota.filial.toInt());

    QString resposta;
    // A new request is made only for status '0' without an accepted answer. When the stored answer
    // is already an acceptance, the run skips the request and goes straight on to the reversal, so
    // repeating it does not ask twice.
    if (!RespostaCancelada(respostaGravada) && nota.nfeStatus == QLatin1String("0")) {
        const ResultadoCancelamentoNFe feito =
            CancelaNFe(nfe, janelaDaLinha(entrada), log, nota.filial, nota.chave,
                       valor(r, "NFE_PROTOCOLO_NFE"), nota.justificativa, resposta);
        // Leaves before the transfer lookup and the reversal, so the invoice is not reversed while
        // the justification has to be corrected.
        if (feito.focoJustificativa)
            return FocoCancelamento::Justificativa;
    } else {
        resposta = respostaGravada;
        if (RespostaCancelada(resposta)) {
            log.AdicionaLinha(QStringLiteral("Cancelamento da NFe executado com sucesso : ") +
                                  valor(r, "NFE_MOTIVO_RET_CANC"),
                              Qt::blue);
            log.AdicionaLinha(QStringLiteral("NF: ") + nota.nf + QStringLiteral(" Série: ") +
                                  nota.serie + QStringLiteral(" Filial: ") + nota.filial +
                                  QStringLiteral(" - ") + entrada.nomeFilial,
                              Qt::blue);
            log.AdicionaLinha(QStringLiteral("Justificativa: ") + valor(r, "NFE_JUSTIFIC_CANCEL"),
                              Qt::blue);
        }
    }

    int transferencia = 0;
    // Looked up before the reversal, so that a failed lookup stops the run while the invoice is
    // still untouched by it.
    if (!sales::RetornaTransferenciaDaNF(db, empresa, nota.filial.toInt(), nota.codLanc.toInt(),
                                         transferencia))
        return FocoCancelamento::Pesquisa;

    // The search never lets FLAG 'C' through: the answer alone decides, whatever the status the
    // cancellation left.
    const bool reverte =
        RespostaCancelada(resposta) ||
        (nota.nfeStatus == QLatin1String("2") && nota.denegadaEstorno == QLatin1String("N"));
    // With stored answer '0', status '2' and DENEGADA_ESTORNO 'N', the note is reversed without
    // any accepted cancellation; with status '1' and the same answer nothing is reversed. The 'N'
    // the search substitutes for NULL is what lets a never-reversed note meet the second
    // condition.
    if (reverte) {
        ProcessaCancelamentoNF(nfe, dm, nota);
        // Zero means no transfer is linked to the invoice, leaving no further documents to cancel.
        if (transferencia > 0)
            sales::CancelaDocumentosTransferencia(db, transferencia);
    }
    return FocoCancelamento::Pesquisa;
}

} // namespace tarvo::nfe
