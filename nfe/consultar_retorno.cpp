#include "nfe/consultar_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/server_clock.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::nfe {

bool ConsultaRetornoNFe(TdmNFe &dm, ValoresNFe &valores, ResultadoLoteNFe &resultado, int empresa,
                        int filial)
{
    // What the run had to tell, once it is over and before its failure.
    const auto conta = [&resultado] {
        for (const ResultadoLoteNFe::Aviso &aviso : std::exchange(resultado.avisos, {}))
            MensagemSistema(aviso.texto, aviso.tipo);
    };
    try {
        CarregaParametrosNFe(dm, filial);
        resultado.ConsultaProcessamentoLoteNFe(empresa, filial);
    } catch (const std::exception &e) {
        conta();
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return false;
    }
    conta();
    valores.EtapaNFe = QStringLiteral("I");
    return true;
}

void ListaLotesPendentes(TdmNFe &dm)
{
    db::Dataset &pend = dm.cdsTempLotePend;
    if (!pend.Active())
        pend.Open();
    pend.EmptyDataSet();
    const QString pasta = NormalizaPastaNFe(
        dm.adodts_NFEParametros.Active()
            ? dm.adodts_NFEParametros.FieldByName(QStringLiteral("PATHXML_LOTE_NFE")).AsString()
            : QString());
    if (pasta.isEmpty())
        return;
    for (const QString &nome : ListaArquivosNFe(pasta, QStringLiteral("LOTENV*.*"))) {
        if (nome.isEmpty())
            continue;
        pend.Append();
        pend.FieldByName(QStringLiteral("NOME")).SetValue(nome);
        pend.FieldByName(QStringLiteral("DATA_HORA"))
            .SetValue(QFileInfo(pasta + nome).lastModified().toString(u"dd/MM/yy hh:mm"));
        pend.Post();
    }
    pend.First();
}

QList<int> LotesDoLog(db::Dataset &log)
{
    QList<int> lotes;
    if (!log.Active())
        return lotes;
    const bool filtrado = log.Filtered();
    log.SetFiltered(false);
    bool primeiro = true;
    int anterior = 0;
    for (log.First(); !log.Eof(); log.Next()) {
        const int lote = log.FieldByName(QStringLiteral("Lote")).AsInteger();
        if (primeiro || lote != anterior)
            lotes << lote;
        primeiro = false;
        anterior = lote;
    }
    log.SetFiltered(filtrado);
    return lotes;
}

db::RowSet NotasDenegadas(db::Database &db, int empresa, const QList<int> &lotes)
{
    if (lotes.isEmpty())
        return {};
    // Each batch number bound; a number repeated in the list is harmless in IN.
    QStringList marcas;
    QVariantList valores{empresa};
    for (int lote : lotes) {
        marcas << QStringLiteral("?");
        valores << lote;
    }
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT COD_EMP, COD_DIV, NF, SERIE, CFOP, COD_CLI, COD_LANC,"
            " COALESCE(DENEGADA_ESTORNO, 'N') AS DENEGADA_ESTORNO, NFE_STATUS, NFE_SITUACAO,"
            " NFE_STATUS_RET, NFE_MOTIVO_RET, NFE_CHAVEACESSO FROM NF_LANC WHERE COD_EMP = ?"
            " AND NFE_ID_LOTE IN (%1) AND COALESCE(DENEGADA_ESTORNO, 'N') = 'N'"
            " AND NFE_STATUS_RET IN ('110', '205', '301', '302') AND NFE_SITUACAO = '8'"
            " AND NFE_STATUS = '2' ORDER BY COD_LANC")
            .arg(marcas.join(u", ")),
        valores);
    return db::RowSet::fromQuery(q);
}

int EstornaNotasDenegadas(TdmNFe &dm, TUdm_CancelamentoNFe &cancelamento, int empresa,
                          const std::function<void(const QString &)> &falha)
{
    const db::RowSet notas = NotasDenegadas(dm.adoconn(), empresa, LotesDoLog(dm.cdsLogConsRetorno));
    if (notas.isEmpty())
        return 0;
    MensagemSistema(QStringLiteral("Existe(m) nota(s) denegada(s)! Confirme para iniciar o estorno"
                                   " automático de notas denegadas. "),
                    QStringLiteral("I"));
    int estornadas = 0;
    for (qsizetype i = 0; i < notas.rows.size(); ++i) {
        auto v = [&](const char *coluna) {
            return notas.value(i, QLatin1String(coluna)).toString().trimmed();
        };
        NotaCancelamentoNF nota;
        nota.filial = v("COD_DIV");
        nota.nf = v("NF");
        nota.serie = v("SERIE");
        nota.cfop = v("CFOP");
        nota.codCli = v("COD_CLI");
        nota.codLanc = v("COD_LANC");
        nota.denegadaEstorno = v("DENEGADA_ESTORNO");
        nota.nfeStatus = v("NFE_STATUS");
        nota.chave = v("NFE_CHAVEACESSO");
        nota.justificativa = v("NFE_MOTIVO_RET");
        try {
            if (!ValidaCancelamentoFinanceiro(cancelamento, nota.cfop, nota.filial, nota.serie,
                                              nota.justificativa, nota.nf, nota.codCli))
                continue;
            ProcessaCancelamentoNF(dm, cancelamento, nota);
            ++estornadas;
        } catch (const std::exception &e) {
            const QString texto =
                QStringLiteral("Erro ao executar estorno de NFe por denegação!Tente realizar o"
                               " estorno através do processo de cancelar NFe,para NF: ") +
                nota.nf + QStringLiteral(" Série: ") + nota.serie + QStringLiteral(" Filial: ") +
                nota.filial;
            MensagemSistema(texto, QStringLiteral("I"));
            if (falha)
                falha(texto + QStringLiteral(" (") + errorMessage(e) + QStringLiteral(")"));
        }
    }
    return estornadas;
}

QString DistribuiXMLAutomatico(TdmNFe &dm, int empresa, int filial,
                               const AmbienteDistribuicao &ambiente)
{
    const QString hoje = db::DataHoraServidor(dm.adoconn()).date().toString(u"dd/MM/yy");
    EntradasPesquisaDistribuicao e;
    e.filtro = FiltroDistribuicao::Periodo;
    e.dataInicial = hoje;
    e.dataFinal = hoje;
    e.somenteNaoDistribuidos = true;
    e.tipo = TipoArquivoDistribuicao::Distribuicao;
    PesquisaNotas(dm, empresa, filial, false, true, e);
    if (dm.adodtsDistribuicaoNfe.IsEmpty())
        return QString();
    if (ambiente.status)
        ambiente.status(QStringLiteral("Enviando arquivos XML, aguarde..."));
    PedidoDistribuicao pedido;
    pedido.empresa = empresa;
    pedido.filial = filial;
    pedido.individual = false;
    pedido.tipo = TipoArquivoDistribuicao::Distribuicao;
    const ResultadoDistribuicao r = DistribuiNFe(dm, pedido, ambiente);
    if (ambiente.status)
        ambiente.status(QStringLiteral("Ok!"));
    return r.falha;
}

} // namespace tarvo::nfe
