// The questions and messages around the NF-e reversal, asked and shown while no transaction of
// the reversal is open: the financial preconditions and the transfer question before it, its
// notices and closing message after it (EstornaNF returns them).

#include "nfe/cancelamento_nf.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/cancelamento_nf_leituras.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tdm_nfe.h"
#include "sales/nf_transferencia_filiais.h"

namespace tarvo::nfe {

namespace {

const QString kRecusaParcelaPaga =
    QStringLiteral("NÃO É POSSÍVEL CANCELAR ESTA N.F. (PARCELA PAGA)");

void avisoCancelamento(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("I"));
}

bool contasPagarPermitem(db::Database &db, int empresa, const QString &filial, const QString &nf,
                         const QString &codCli)
{
    const bool paga =
        !db.scalar(QStringLiteral("SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND"
                                  " COD_FORN = ? AND TITULO = ? AND TIPO_TITULO = 'NF'"
                                  " AND COD_DIV = ? AND SITUACAO = 'F'"),
                   {empresa, cnf::inteiro(codCli), cnf::inteiro(nf), cnf::inteiro(filial)})
             .isNull();
    if (paga)
        avisoCancelamento(kRecusaParcelaPaga);
    return !paga;
}

bool contasReceberPermitem(db::Database &db, int empresa, const QString &filial, const QString &nf,
                           const QString &serie)
{
    const bool paga =
        !db.scalar(QStringLiteral("SELECT 1 FROM CR_PARCELAS P JOIN CR_TITULO T ON"
                                  " T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
                                  " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                                  " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND"
                                  " P.TIPO = 'NF' AND P.SERIE = ? AND P.DT_PAGTO IS NOT NULL"),
                   {empresa, cnf::inteiro(filial), cnf::inteiro(nf), serie.trimmed()})
             .isNull();
    if (paga) {
        avisoCancelamento(kRecusaParcelaPaga);
        return false;
    }
    const QList<int> boletos = cnf::boletosDaNota(db, empresa, filial, nf, serie);
    if (boletos.isEmpty())
        return true;
    if (!ConfirmacaoSistema(QStringLiteral("Nota fiscal possui boleto(s) emitido(s).\rDeseja "
                                           "cancelar o(s) boleto(s) e continuar o processo?"),
                            QStringLiteral("N")))
        return false;
    for (int id : boletos) {
        if (cnf::situacaoBoleto(db, empresa, id).flag == QLatin1String("1")) {
            avisoCancelamento(cnf::msgBoletoLiquidado(id));
            return false;
        }
    }
    return true;
}

// A stop outside the transaction: the message now, the caller ends.
[[noreturn]] void encerraCancelamento(const QString &mensagem)
{
    avisoCancelamento(mensagem);
    db::Abort();
}

} // namespace

bool PerguntaEstornoTransferencia(TUdm_CancelamentoNFe &dm, NotaCancelamentoNF &nota)
{
    if (!cnf::entradaTransferencia(dm, nota, db::currentCompany())) {
        nota.estornaTransferencia = true;
        return true;
    }
    nota.estornaTransferencia =
        ConfirmacaoSistema(sales::TextoConfirmacaoEstornoTransferencia(), QStringLiteral("N"));
    return *nota.estornaTransferencia;
}

bool ValidaCancelamentoFinanceiro(TUdm_CancelamentoNFe &dm, const QString &cfop,
                                  const QString &filial, const QString &serie,
                                  const QString &justificativa, const QString &nf,
                                  const QString &codCli)
{
    Q_UNUSED(justificativa); // the boletos take it in the reversal
    db::Database &db = dm.adoconn();
    const int empresa = db::currentCompany();
    try {
        if (cnf::cfopComContasPagar(db, empresa, cfop))
            return contasPagarPermitem(db, empresa, filial, nf, codCli);
        return contasReceberPermitem(db, empresa, filial, nf, serie);
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        avisoCancelamento(
            QStringLiteral("Erro ao Realizar processos de Cancelamento. Tente novamente! \rMsg. "
                           "Orig.: ") +
            errorMessage(e));
        return false;
    }
}

void DistribuiCancelamento(TdmNFe &nfe, const NotaCancelamentoNF &nota)
{
    db::Database &db = nfe.adoconn();
    const int empresa = db::currentCompany();
    const QString distribuida =
        db.scalar(QStringLiteral("SELECT NFE_FLAG_DISTRIB FROM NF_LANC WHERE ") +
                      invoicing::CondicaoNotaPorNumero(db, cnf::inteiro(nota.nf), false) +
                      QStringLiteral(" AND NFE_CHAVEACESSO = ?"),
                  {empresa, cnf::inteiro(nota.filial), cnf::inteiro(nota.nf), nota.serie.trimmed(),
                   nota.chave.trimmed()})
            .toString()
            .trimmed();
    if (distribuida != QLatin1String("S"))
        return;
    EntradasPesquisaDistribuicao e;
    e.filtro = FiltroDistribuicao::NF;
    e.numeroInicial = nota.nf.trimmed();
    e.numeroFinal = nota.nf.trimmed();
    e.serie = nota.serie.trimmed();
    e.somenteNaoDistribuidos = false;
    e.tipo = TipoArquivoDistribuicao::Cancelamento;
    PesquisaNotas(nfe, empresa, cnf::inteiro(nota.filial), false, true, e);
    if (nfe.adodtsDistribuicaoNfe.IsEmpty())
        return;
    PedidoDistribuicao pedido;
    pedido.empresa = empresa;
    pedido.filial = cnf::inteiro(nota.filial);
    pedido.individual = true;
    pedido.tipo = TipoArquivoDistribuicao::Cancelamento;
    AmbienteDistribuicao ambiente;
    ambiente.chamador.silencioso = true;
    const ResultadoDistribuicao r = DistribuiNFe(nfe, pedido, ambiente);
    // The cancellation stands; a failed e-mail is only reported.
    if (!r.falha.isEmpty())
        avisoCancelamento(r.falha);
}

void ProcessaCancelamentoNF(TdmNFe &nfe, TUdm_CancelamentoNFe &dm, const NotaCancelamentoNF &nota,
                            const DistribuicaoCancelamento &distribui, const QString &sucesso)
{
    db::Database &db = dm.adoconn();
    NotaCancelamentoNF n = nota;
    // The transfer question before any transaction of ours.
    if (!n.estornaTransferencia && !db.inTransaction()) {
        bool aceita = false;
        try {
            aceita = PerguntaEstornoTransferencia(dm, n);
        } catch (const std::exception &e) {
            encerraCancelamento(errorMessage(e));
        }
        if (!aceita)
            encerraCancelamento(QString::fromUtf8(cnf::kAbortaTransferencia));
    }
    const EstornoNF estorno = EstornaNF(nfe, dm, n, sucesso);
    if (estorno.interrompido())
        encerraCancelamento(estorno.parada);
    for (const QString &aviso : estorno.avisos)
        avisoCancelamento(aviso);
    // The recipients hear of the cancellation only once it is stored.
    if (distribui && !db.inTransaction())
        distribui(nfe, n);
    avisoCancelamento(estorno.sucesso);
}

} // namespace tarvo::nfe
