#include "nfe/inutilizacao_nfe.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/numeracao_nf.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tdm_nfe.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

const QString kVersao = QStringLiteral("4.00");
const QString kModelo = QStringLiteral("55");

QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString() : QString();
}

void erro(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("E"));
}

// The protocol's "yyyy-mm-ddThh:mm:ss…": the date's 10 characters, a blank and the time's 8.
QDateTime dataHoraProtocolo(const QString &texto)
{
    return QDateTime::fromString(texto.left(10) + QLatin1Char(' ') + texto.mid(11, 8),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void exigeDireitoInutilizacao(db::Database &db, int empresa, int filial)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The menu's right is not the only guard.
    app::exigeDireitoRotina(db, empresa, usuario.userCode, QStringLiteral("Nota Fiscal"),
                            QStringLiteral("Inutilizar NFe"), app::Direito::Incluir);
    if (db.scalar(QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {empresa, filial})
            .isNull())
        throw Error(QStringLiteral("Filial ") + QString::number(filial) +
                    QStringLiteral(" não pertence à empresa."));
}

// Steps 1 and 3 of the run: the first missing value's message and control.
FocoInutilizacao faltaDado(const EntradaInutilizacaoNFe &e, const QString &certificado,
                           const QString &uf)
{
    const auto vazio = [](const QString &t) { return t.trimmed().isEmpty(); };
    const QString favor = QStringLiteral(" Favor informá-lo antes de dar continuidade com o "
                                         "procedimento.");
    if (vazio(certificado)) {
        erro(QStringLiteral("Não foi informado o certificado digital. Favor verificar se o mesmo "
                            "encontra-se instalado e parametrizado."));
        return FocoInutilizacao::Nenhum;
    }
    if (vazio(uf)) {
        erro(QStringLiteral("Não foi informada a UF do emitente. Favor verificar se a mesma "
                            "encontra-se parametrizada."));
        return FocoInutilizacao::Nenhum;
    }
    if (vazio(e.ano)) {
        erro(QStringLiteral("Ano não informado.") + favor);
        return FocoInutilizacao::Ano;
    }
    if (vazio(e.serie)) {
        erro(QStringLiteral("Série da NFe não informada. Favor informá-la antes de dar "
                            "continuidade com o procedimento."));
        return FocoInutilizacao::Serie;
    }
    if (vazio(e.numeroInicial)) {
        erro(QStringLiteral("Número de NFe inicial não informado.") + favor);
        return FocoInutilizacao::NumeroInicial;
    }
    if (vazio(e.numeroFinal)) {
        erro(QStringLiteral("Número de NFe final não informado.") + favor);
        return FocoInutilizacao::NumeroFinal;
    }
    return FocoInutilizacao::Filial; // nothing missing
}

struct DadosRequisicao {
    int empresa = 0;
    int filial = 0;
    QString certificado;
    QString uf;
    QString autorizador;
    int ambiente = 0;
    QString cUF;
    QString cnpj;
    QString ano;
    QString serie;
    QString inicial;
    QString final;
    int inicio = 0;
    int fim = 0;
    QString justificativa;
};

struct Resposta {
    int status = 0;
    QString mensagem, documento, protocolo, dataHora;
};

void gravaFaixa(db::Database &db, const DadosRequisicao &d, const Resposta &r)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const QDateTime quando = dataHoraProtocolo(r.dataHora);
    PRC_ERP_INSERE_DADOS_INUTNFE(db, {.PCOD_EMP = d.empresa,
                                      .PCOD_DIV = d.filial,
                                      .PDADOS_TITCERTIF = d.certificado.left(400),
                                      .PTIPO_AMBIENTE = d.ambiente,
                                      .PUF = d.cUF,
                                      .PCNPJ = d.cnpj,
                                      .PANO = d.ano,
                                      .PMODELO = kModelo,
                                      .PSERIE = d.serie,
                                      .PNUM_INICIAL = d.inicial,
                                      .PNUM_FINAL = d.final,
                                      .PJUSTIFICATIVA = d.justificativa,
                                      .PPROTOCOLO = r.protocolo.trimmed().left(15),
                                      .PDTHR_PROTOCOLO = quando,
                                      .PXML_RETORNO = r.documento.trimmed(),
                                      .PCOD_USUARIO = usuario.userCode,
                                      .PNOME_USUARIO = usuario.name.trimmed().left(30)});
}

void postaVelnora(TdmNFe &dm, const DadosRequisicao &d, const Resposta &r,
                  const QString &arquivo)
{
    try {
        const AcessoVelnora acesso = LeAcessoVelnora(dm.adoconn(), d.filial);
        const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        DocumentoVelnora doc;
        doc.inutilizacaoInicio = d.inicio;
        doc.inutilizacaoFinal = d.fim;
        doc.url = acesso.url;
        doc.idCliente = acesso.idCliente;
        doc.codDiv = QString::number(d.filial);
        doc.cnpjEmit = d.cnpj;
        doc.serie = d.serie;
        doc.status = QStringLiteral("4");
        doc.tipoOper = QStringLiteral("1");
        doc.dtEmissao = hoje;
        doc.dtSaida = hoje;
        doc.protocolo = r.protocolo;
        doc.justificativa = d.justificativa;
        for (int i = 0; i < 14; ++i)
            doc.totais << QString();
        doc.xml = r.documento;
        doc.arquivo = arquivo.trimmed();
        IntegraVelnora(dm, false, doc);
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao realizar Integração Velnora! Inutilização "
                                       "continua.\r Msg. Orig.: ") +
                            errorMessage(e),
                        QStringLiteral("I"));
    }
}

// Step 10, after the grant: the stored range, the answer file and the portal posting.
void concluiConcedida(TdmNFe &dm, LogCancelamentoNFe &log, const DadosRequisicao &d,
                      const Resposta &r)
{
    log.AdicionaLinha(QStringLiteral(" Final da conexão no SEFAZ/") + d.autorizador +
                          QStringLiteral(" ...."),
                      Qt::darkGreen);
    const QString faixa = d.inicial + QStringLiteral(" à ") + d.final;
    try {
        gravaFaixa(dm.adoconn(), d, r);
    } catch (const std::exception &e) {
        // The numbers are voided at the authority: the reservation stays, and the answer file
        // is still written so the range can be stored again from it.
        const QString texto = QStringLiteral("Erro ao gravar a inutilização do número ") + faixa +
                              QStringLiteral(" na base de dados!\rMsg. Orig.: ") +
                              errorMessage(e);
        log.AdicionaLinha(texto, Qt::red);
        erro(texto);
    }

    const QString pasta = NormalizaPastaNFe(campo(dm.adodts_NFEParametros, "PATHXML_INUTILIZACAO"));
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir()) {
        erro(QStringLiteral("Diretório de geração do arquivo XML do retorno da inutilização não "
                            "existe ou não está acessível!"));
        return;
    }
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("RETINUT_") + d.inicial +
                                                 QLatin1Char('_') + d.final +
                                                 QStringLiteral(".xml"));
    if (QFileInfo::exists(arquivo)) {
        log.AdicionaLinha(QStringLiteral("**** Inutilização do número ") + faixa +
                          QStringLiteral(" da NFe já foi efetuada anteriormente! ****"));
        return;
    }
    try {
        GravaArquivoNFe(arquivo, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") +
                                     r.documento.toUtf8());
    } catch (const std::exception &) {
        GravaLogVelnora(dm,
                        QStringLiteral("Não foi encontrado o arquivo XML da NFe de "
                                       "inutilização."),
                        d.inicial + QLatin1Char('_') + d.final,
                        QStringLiteral("Não existe chave de acesso"), arquivo);
    }
    if (campo(dm.adodts_NFEParametros, "VELNORA_ATIVA").trimmed() == QLatin1String("S"))
        postaVelnora(dm, d, r, arquivo);
    log.AdicionaLinha(QStringLiteral("**** Inutilização do número ") + faixa +
                      QStringLiteral(" da NFe efetuada com sucesso! ****"));
}

QString pergunta(const DadosRequisicao &d, const EntradaInutilizacaoNFe &e,
                 const QList<int> &semVeredito)
{
    QString notas;
    if (!semVeredito.isEmpty()) {
        QStringList n;
        for (int nf : semVeredito)
            n << QString::number(nf);
        notas = QStringLiteral("\rNFe numeradas e não autorizadas no intervalo, a estornar no ERP "
                               "depois: ") +
                n.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return QStringLiteral("Será solicitado junto ao SEFAZ, a inutilização do intervalo\r"
                          "de numerários NFe entre ") +
           d.inicial + QStringLiteral(" e ") + d.final + QStringLiteral(", para a filial\r") +
           e.filial.trimmed() + QStringLiteral(" - ") + e.nomeFilial.trimmed() + QLatin1Char('.') +
           notas + QStringLiteral("\rConfirma?");
}

} // namespace

QString CarregaSerie(db::Database &db, int empresa, int filial)
{
    const QVariant serie = db.scalar(
        QStringLiteral("SELECT SERIE FROM NF_CFG_P WHERE COD_EMP = ? AND COD_DIV = ?"),
        {empresa, filial});
    return serie.isNull() ? QStringLiteral("0") : serie.toString().trimmed();
}

QString RecusaJustificativaInutilizacao(const QString &justificativa)
{
    if (justificativa.size() < 15)
        return QStringLiteral("A justificativa deve ter no mínimo 15 caracteres!");
    if (justificativa.size() > 255)
        return QStringLiteral("A justificativa deve ter no máximo 255 caracteres !");
    return QString();
}

namespace {

// Situation '0' numbered and '6' rejected, out of the authority's processing: a number that never
// reached a verdict, which the ERP's own voiding undoes once the range is voided.
const QString kSemVeredito = QStringLiteral(
    "COALESCE(NFE_STATUS, '') NOT IN ('0', '1', '2') AND COALESCE(NFE_SITUACAO, '0') IN ('0', '6')");

} // namespace

QList<int> NotasSemVereditoNaFaixa(db::Database &db, int empresa, int filial, const QString &serie,
                                   int inicio, int fim)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT NF FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? "
                                         "AND TRIM(SERIE) = ? AND NF BETWEEN ? AND ? AND ") +
                              kSemVeredito + QStringLiteral(" ORDER BY NF"),
                          {empresa, filial, serie.trimmed(), inicio, fim});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

QString ReservaFaixaInutilizacao(db::Database &db, int empresa, int filial, const QString &serie,
                                 int inicio, int fim, const QList<int> &aceitas)
{
    const QString s = serie.trimmed();
    db::Transaction t(db);
    // The allocator's lock: an invoice being numbered in the series waits, or is waited for.
    invoicing::ReservaNumeroNF(db, empresa, filial);
    const QVariant sobreposta = db.scalar(
        QStringLiteral("SELECT INUT_NUM_INICIAL || ' a ' || INUT_NUM_FINAL FROM "
                       "NF_INUTILIZACAO_DADOS WHERE INUT_COD_EMP = ? AND INUT_COD_DIV = ? AND "
                       "INUT_SERIE = ? AND INUT_INICIO <= ? AND INUT_FIM >= ? LIMIT 1"),
        {empresa, filial, s, fim, inicio});
    if (!sobreposta.isNull())
        return QStringLiteral("O intervalo de ") + QString::number(inicio) +
               QStringLiteral(" a ") + QString::number(fim) +
               QStringLiteral(" alcança a inutilização já registrada de ") +
               sobreposta.toString() + QStringLiteral(" da série ") + s + QLatin1Char('.');
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT NF, CASE WHEN ") + kSemVeredito +
            QStringLiteral(" THEN 1 ELSE 0 END FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND "
                           "TRIM(SERIE) = ? AND NF BETWEEN ? AND ? ORDER BY NF"),
        {empresa, filial, s, inicio, fim});
    while (q.next()) {
        const int numero = q.value(0).toInt();
        const QString texto = QStringLiteral("A NFe número ") + QString::number(numero) +
                              QStringLiteral(" da série ") + s;
        if (q.value(1).toInt() != 1)
            return texto + QStringLiteral(" está em processamento, autorizada, denegada ou "
                                          "cancelada e não pode ser inutilizada.");
        // Only an invoice the user was shown may be voided with the range: one the billing run
        // numbered since is live.
        if (!aceitas.contains(numero))
            return texto + QStringLiteral(" foi numerada em uma nota fiscal que não constava da "
                                          "confirmação e não pode ser inutilizada.");
    }
    q.finish();
    db.exec(QStringLiteral("INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV, "
                           "INUT_SERIE, INUT_INICIO, INUT_FIM, INUT_SITUACAO, INUT_MODELO, "
                           "INUT_NUM_INICIAL, INUT_NUM_FINAL) VALUES (?, ?, ?, ?, ?, 'R', ?, ?, ?)"),
            {empresa, filial, s, inicio, fim, kModelo, QString::number(inicio),
             QString::number(fim)});
    t.commit();
    return QString();
}

void LiberaFaixaInutilizacao(db::Database &db, int empresa, int filial, const QString &serie,
                             int inicio)
{
    db.exec(QStringLiteral("DELETE FROM NF_INUTILIZACAO_DADOS WHERE INUT_COD_EMP = ? AND "
                           "INUT_COD_DIV = ? AND INUT_SERIE = ? AND INUT_INICIO = ? AND "
                           "INUT_SITUACAO = 'R'"),
            {empresa, filial, serie.trimmed(), inicio});
}

ResultadoInutilizacao ExecutaInutilizacaoNFe(TdmNFe &dm, LogCancelamentoNFe &log,
                                             const EntradaInutilizacaoNFe &e)
{
    ResultadoInutilizacao resultado;
    bool filialOk = false;
    DadosRequisicao d;
    d.filial = e.filial.trimmed().toInt(&filialOk);
    if (!filialOk) {
        MensagemSistema(QStringLiteral("Filial deve ser selecionada!"), QStringLiteral("I"));
        resultado.foco = FocoInutilizacao::Filial;
        return resultado;
    }
    db::Database &db = dm.adoconn();
    d.empresa = db::currentCompany();
    exigeDireitoInutilizacao(db, d.empresa, d.filial);

    CarregaParametrosNFe(dm, d.filial);
    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
    d.certificado = e.certificado.trimmed();
    d.uf = campo(dm.adodts_NFEParametros, "UF_EMISSAO").trimmed();
    resultado.foco = faltaDado(e, d.certificado, d.uf);
    if (resultado.foco != FocoInutilizacao::Filial)
        return resultado;
    resultado.foco = FocoInutilizacao::Nenhum;

    const QString recusa = RecusaJustificativaInutilizacao(e.justificativa);
    if (!recusa.isEmpty()) {
        erro(recusa);
        resultado.foco = FocoInutilizacao::Justificativa;
        return resultado;
    }
    if (campo(dm.adodts_NFEStatus, "TIPO_OPERACAO").trimmed() == QLatin1String("2")) {
        log.AdicionaLinha(QString(76, QLatin1Char('*')), Qt::red);
        log.AdicionaLinha(QStringLiteral("O sistema está em operação no modo CONTINGÊNCIA, as "
                                         "NFes INUTILIZADAS não serão enviadas ao SEFAZ"),
                          Qt::red);
        log.AdicionaLinha(QStringLiteral("Após retornar para o modo Normal, refazer o processo"),
                          Qt::red);
        log.AdicionaLinha(QString(76, QLatin1Char('*')), Qt::red);
        return resultado;
    }

    d.autorizador = RetornaAutorizadorUF(dm, d.uf, QStringLiteral("N"));
    d.ambiente = campo(dm.adodts_NFEStatus, "AMBIENTE").trimmed().toInt();
    d.cUF = db.scalar(QStringLiteral("SELECT COD_IBGE FROM T_ESTADOS WHERE SIGLA = ?"), {d.uf})
                .toString()
                .trimmed();
    d.cnpj = e.cnpj.trimmed();
    d.ano = e.ano.trimmed();
    d.serie = e.serie.trimmed();
    d.inicial = e.numeroInicial.trimmed();
    d.final = e.numeroFinal.trimmed();
    d.inicio = d.inicial.toInt();
    d.fim = d.final.toInt();
    d.justificativa = e.justificativa.trimmed();

    // The invoices of the range that never reached a verdict are named in the question: only
    // those may go with it, never one numbered while the question waits.
    const QList<int> semVeredito =
        NotasSemVereditoNaFaixa(db, d.empresa, d.filial, d.serie, d.inicio, d.fim);
    if (!ConfirmacaoSistema(pergunta(d, e, semVeredito), QStringLiteral("N")))
        return resultado;
    const QString refusa = ReservaFaixaInutilizacao(db, d.empresa, d.filial, d.serie, d.inicio,
                                                    d.fim, semVeredito);
    if (!refusa.isEmpty()) {
        erro(refusa);
        return resultado;
    }

    log.AdicionaLinha(QStringLiteral(" Conectando no SEFAZ/") + d.autorizador +
                          QStringLiteral(" .... "),
                      Qt::darkGreen);
    Resposta r;
    try {
        std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
        ExecutaServicoNFe([&] {
            r.status = util->InutilizaNumeracao(
                d.autorizador, d.ambiente, d.certificado, kVersao, d.cUF, d.ano, d.cnpj, kModelo,
                d.serie, d.inicial, d.final, d.justificativa, QString(), QString(), QString(),
                r.mensagem, r.documento, r.protocolo, r.dataHora);
        });
    } catch (const std::exception &ex) {
        LiberaFaixaInutilizacao(db, d.empresa, d.filial, d.serie, d.inicio);
        MensagemSistema(QStringLiteral("Erro na chamada de Inutilização de numerário NFe!\r"
                                       "Msg. Orig.: ") +
                            errorMessage(ex),
                        QStringLiteral("I"));
        return resultado;
    }
    if (r.status != 102) {
        LiberaFaixaInutilizacao(db, d.empresa, d.filial, d.serie, d.inicio);
        log.AdicionaLinha(QStringLiteral("**** Erro na chamada do WS...\r\r") + r.mensagem +
                              QStringLiteral(" ****"),
                          Qt::red);
        return resultado;
    }
    concluiConcedida(dm, log, d, r);
    resultado.concedida = true;
    return resultado;
}

void PRC_ERP_INSERE_DADOS_INUTNFE(db::Database &db, const PRC_ERP_INSERE_DADOS_INUTNFE_Args &a)
{
    db::Transaction tx(db);
    // A protocol without a time is stored without one.
    const QVariant dthrProtocolo = a.PDTHR_PROTOCOLO.isValid()
                                       ? QVariant(a.PDTHR_PROTOCOLO)
                                       : QVariant(QMetaType(QMetaType::QDateTime));
    const QVariantList dados{a.PDADOS_TITCERTIF, a.PTIPO_AMBIENTE, a.PUF,
                             a.PCNPJ,            a.PANO,          a.PMODELO,
                             a.PNUM_INICIAL,     a.PNUM_FINAL,    a.PJUSTIFICATIVA,
                             a.PPROTOCOLO,       dthrProtocolo,   a.PXML_RETORNO,
                             a.PCOD_USUARIO,     a.PNOME_USUARIO};
    const int inicio = a.PNUM_INICIAL.trimmed().toInt();
    const int fim = a.PNUM_FINAL.trimmed().toInt();
    const QVariantList chave{a.PCOD_EMP, a.PCOD_DIV, a.PSERIE.trimmed(), inicio, fim};
    const int confirmadas = db.write(
        QStringLiteral("UPDATE NF_INUTILIZACAO_DADOS SET INUT_SITUACAO = 'C', "
                       "INUT_DADOS_TITCERTIF = ?, INUT_TIPO_AMBIENTE = ?, INUT_UF = ?, "
                       "INUT_CNPJ = ?, INUT_ANO = ?, INUT_MODELO = ?, "
                       "INUT_NUM_INICIAL = ?, INUT_NUM_FINAL = ?, "
                       "INUT_JUSTIFICATIVA = ?, INUT_PROTOCOLO = ?, "
                       "INUT_DTHR_PROTOCOLO = ?, INUT_XML_RETORNO = ?, "
                       "INUT_COD_USUARIO = ?, INUT_NOME_USUARIO = ? WHERE "
                       "INUT_COD_EMP = ? AND INUT_COD_DIV = ? AND INUT_SERIE = ? AND "
                       "INUT_INICIO = ? AND INUT_FIM = ? AND INUT_SITUACAO = 'R'"),
        dados + chave);
    if (confirmadas == 0)
        db.exec(QStringLiteral("INSERT INTO NF_INUTILIZACAO_DADOS (INUT_DADOS_TITCERTIF, "
                               "INUT_TIPO_AMBIENTE, INUT_UF, INUT_CNPJ, INUT_ANO, INUT_MODELO, "
                               "INUT_NUM_INICIAL, INUT_NUM_FINAL, INUT_JUSTIFICATIVA, "
                               "INUT_PROTOCOLO, INUT_DTHR_PROTOCOLO, INUT_XML_RETORNO, "
                               "INUT_COD_USUARIO, INUT_NOME_USUARIO, INUT_COD_EMP, INUT_COD_DIV, "
                               "INUT_SERIE, INUT_INICIO, INUT_FIM, INUT_SITUACAO) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'C')"),
                dados + chave);
    tx.commit();
}

} // namespace tarvo::nfe
