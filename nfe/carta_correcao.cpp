#include "nfe/carta_correcao.h"

#include "framework/app/rights.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/xml/xml_loader.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/modelo_carta_correcao.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/tdm_nfe.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <memory>

namespace tarvo::nfe {

namespace {

const QString kVersao = QStringLiteral("4.00");

void info(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("I"));
}

void erro(const QString &texto)
{
    MensagemSistema(texto, QStringLiteral("E"));
}

QString parametro(const TdmNFe &dm, const char *coluna)
{
    const db::Dataset &p = dm.adodts_NFEParametros;
    if (!p.Active() || p.IsEmpty())
        return QString();
    const db::Field *f = p.FindField(QLatin1String(coluna));
    return f ? f->AsString().trimmed() : QString();
}

// The processed event: the signed evento of the request and this key's retEvento of the answer.
QString montaProcEvento(const QString &pedido, const QString &resposta)
{
    QByteArray evento, retEvento;
    const DocumentoXml req = DocumentoXml::le(pedido.toUtf8());
    if (req.valido())
        if (xmlNode *e = PrimeiroElementoXml(req.raiz(), "evento"))
            evento = SerializaElementoXml(e);
    const DocumentoXml ret = DocumentoXml::le(resposta.toUtf8());
    if (ret.valido())
        if (xmlNode *e = PrimeiroElementoXml(ret.raiz(), "retEvento"))
            retEvento = SerializaElementoXml(e);
    if (retEvento.isEmpty())
        return QString();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe xmlns=\"") +
           QLatin1String(kNamespaceNFe) + QStringLiteral("\" versao=\"1.00\">") +
           QString::fromUtf8(evento) + QString::fromUtf8(retEvento) +
           QStringLiteral("</procEventoNFe>");
}

void gravaArquivo(const QString &arquivo, const QByteArray &conteudo)
{
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw Error(QStringLiteral("Não foi possível criar a pasta ") + pasta);
    GravaArquivoNFe(arquivo, conteudo);
}

QVariantList chaveCarta(const CartaCorrecao &c)
{
    return {c.empresa, c.filial, c.codLanc, c.numero};
}

bool registraCarta(int cStat)
{
    return cStat == 135 || cStat == 136;
}

// Empty when the answer's retEvento is this letter's (its key, the letter's event and its
// sequence) and carries `status`; else what it names otherwise.
QString respostaDeOutraCarta(const QString &resposta, const CartaCorrecao &carta, int status)
{
    const DocumentoXml ret = DocumentoXml::le(resposta.toUtf8());
    const QList<xmlNode *> eventos = RetEventosDaResposta(ret.valido() ? ret.raiz() : nullptr);
    const EventoEnviadoNFe enviado{carta.chave.trimmed(), QStringLiteral("110110"), carta.numero};
    xmlNode *proprio = RetEventoDoEvento(eventos, enviado, registraCarta);
    if (!proprio)
        return eventos.isEmpty() ? QStringLiteral("resposta sem o resultado do evento")
                                 : DivergenciaRetEvento(eventos.first(), enviado);
    if (TextoFilhoXml(proprio, "cStat").trimmed() != QString::number(status))
        return QStringLiteral("situação %1 em vez de %2")
            .arg(TextoFilhoXml(proprio, "cStat").trimmed())
            .arg(status);
    return {};
}

} // namespace

int ProximaSequenciaCCe(db::Database &db, int empresa, const QString &chave)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COALESCE(MAX(CASE WHEN COALESCE(CCE_CSTAT, 0)"
                                         " <> 135 THEN 1 ELSE 0 END), 0),"
                                         " COALESCE(MAX(CCE_NRO_CORRECAO), 0)"
                                         " FROM NFE_CARTA_CORRECAO WHERE COD_EMP = ? AND"
                                         " NFE_CHAVEACESSO = ?"),
                          {empresa, chave.trimmed()});
    if (!q.next())
        return 1;
    return q.value(0).toInt() ? 0 : q.value(1).toInt() + 1;
}

QString RecusaSequenciaCCe(int sequencia)
{
    if (sequencia == 0)
        return QStringLiteral("Existe Carta de Correção pendente de validação, para a nota "
                              "fiscal indicada!");
    if (sequencia > 20)
        return QStringLiteral("Nota Fiscal já contém 20 Cartas de Correções emitidas.");
    return QString();
}

TextoCorrecao ValidaTextoCCe(const QString &digitado)
{
    TextoCorrecao t;
    t.texto = digitado.trimmed();
    t.texto.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    const QString limpo = RetiraCaracteresEspeciais(t.texto, false, false, 0).trimmed();
    if (limpo != t.texto.trimmed()) {
        t.valido = false;
        t.texto = limpo;
    }
    return t;
}

bool AceitaTextoCCe(const QString &digitado, QString &salvo)
{
    if (digitado.trimmed().size() < 15) {
        info(QStringLiteral("Texto de Correção deve conter pelo menos 15 caracteres!"));
        salvo = digitado;
        return false;
    }
    const TextoCorrecao t = ValidaTextoCCe(digitado);
    salvo = t.texto;
    if (!t.valido)
        info(QStringLiteral("O texto de correção informado possui caracteres especiais,\rnão "
                            "permitidos para emissão de carta de correção!\rRevise o texto "
                            "corrigido e realize o processo novamente."));
    return t.valido;
}

namespace {

void exigeDireitoCarta(db::Database &db, int empresa, int usuario, app::Direito direito)
{
    app::exigeDireito(db, empresa, usuario, QStringLiteral("Nota Fiscal"), kMenuCartaCorrecao,
                      kItemCartaCorrecao, direito);
}

} // namespace

void InsereCCe(db::Database &db, CartaCorrecao &carta, int codUsuario, const QString &nomeUsuario)
{
    exigeDireitoCarta(db, carta.empresa, codUsuario, app::Direito::Incluir);
    db::Transaction tx(db);
    // The invoice's row always exists: locking it serialises the letters of its key, even the
    // first one.
    QSqlQuery trava = db::lockRows(db,
                                   QStringLiteral("SELECT COD_LANC FROM NF_LANC WHERE COD_EMP = ?"
                                                  " AND COD_DIV = ? AND COD_LANC = ?"),
                                   {carta.empresa, carta.filial, carta.codLanc});
    trava.finish();
    const int numero = ProximaSequenciaCCe(db, carta.empresa, carta.chave);
    const QString recusa = RecusaSequenciaCCe(numero);
    if (!recusa.isEmpty())
        throw Error(recusa);
    carta.numero = numero;
    const QDateTime agora = db.serverDateTime();
    PRC_NFE_INSERE_CCE_Args letra;
    letra.PCOD_EMP = carta.empresa;
    letra.PCOD_DIV = carta.filial;
    letra.PCOD_LANC = carta.codLanc;
    letra.PCCE_NRO_CORRECAO = numero;
    letra.PNF = carta.nf;
    letra.PSERIE = carta.serie;
    letra.PDATA = QDateTime(agora.date(), QTime(0, 0));
    letra.PNFE_CHAVEACESSO = carta.chave.trimmed();
    letra.PCCE_EMAIL_FLAG = 0;
    letra.PCOD_USER_CADASTRO = codUsuario;
    letra.PNOME_USER_CADASTRO = nomeUsuario;
    letra.PDT_CADASTRO = agora;
    letra.PCCE_TEXTO_CORRECAO = carta.texto;
    PRC_NFE_INSERE_CCE(db, letra);
    tx.commit();
}

namespace {

// The letter's texts are refused, never cut, when they do not fit: a correction stored cut would
// later be sent as another correction.
void exigeCabeNaCarta(const char *coluna, const QString &valor, const QString &campo)
{
    db::requireFitsColumn(QStringLiteral("NFE_CARTA_CORRECAO"), QLatin1String(coluna), valor,
                          campo);
}

} // namespace

void PRC_NFE_INSERE_CCE(db::Database &db, const PRC_NFE_INSERE_CCE_Args &a)
{
    exigeCabeNaCarta("SERIE", a.PSERIE, QStringLiteral("Série"));
    exigeCabeNaCarta("NFE_CHAVEACESSO", a.PNFE_CHAVEACESSO, QStringLiteral("Chave de acesso"));
    exigeCabeNaCarta("NOME_USER_CADASTRO", a.PNOME_USER_CADASTRO, QStringLiteral("Usuário"));
    exigeCabeNaCarta("CCE_TEXTO_CORRECAO", a.PCCE_TEXTO_CORRECAO,
                     QStringLiteral("Texto de Correção"));
    db::Transaction tx(db);
    const QVariantList chave{a.PCOD_EMP, a.PCOD_DIV, a.PCOD_LANC, a.PCCE_NRO_CORRECAO};
    const QVariantList valores{a.PNF,
                               a.PSERIE,
                               a.PDATA,
                               a.PNFE_CHAVEACESSO,
                               a.PCCE_EMAIL_FLAG,
                               a.PCOD_USER_CADASTRO,
                               a.PNOME_USER_CADASTRO,
                               a.PDT_CADASTRO,
                               a.PCCE_TEXTO_CORRECAO};
    // New or altered, by its key.
    const int alteradas = db.write(
        QStringLiteral("UPDATE NFE_CARTA_CORRECAO SET NF = ?, SERIE = ?, DATA = ?,"
                       " NFE_CHAVEACESSO = ?, CCE_EMAIL_FLAG = ?, COD_USER_CADASTRO = ?,"
                       " NOME_USER_CADASTRO = ?, DT_CADASTRO = ?, CCE_TEXTO_CORRECAO = ?"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND"
                       " CCE_NRO_CORRECAO = ?"),
        valores + chave);
    if (alteradas == 0)
        db.exec(QStringLiteral("INSERT INTO NFE_CARTA_CORRECAO (COD_EMP, COD_DIV, COD_LANC,"
                               " CCE_NRO_CORRECAO, NF, SERIE, DATA, NFE_CHAVEACESSO,"
                               " CCE_EMAIL_FLAG, COD_USER_CADASTRO, NOME_USER_CADASTRO,"
                               " DT_CADASTRO, CCE_TEXTO_CORRECAO)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                chave + valores);
    tx.commit();
}

bool AlteraTextoCCe(db::Database &db, const CartaCorrecao &carta, int codUsuario)
{
    exigeDireitoCarta(db, carta.empresa, codUsuario, app::Direito::Alterar);
    exigeCabeNaCarta("CCE_TEXTO_CORRECAO", carta.texto, QStringLiteral("Texto de Correção"));
    return db.write(QStringLiteral("UPDATE NFE_CARTA_CORRECAO SET CCE_TEXTO_CORRECAO = ? WHERE"
                                   " COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND"
                                   " CCE_NRO_CORRECAO = ? AND COALESCE(CCE_CSTAT, 0) <> 135"),
                    {carta.texto, carta.empresa, carta.filial, carta.codLanc, carta.numero}) > 0;
}

bool ExcluiCCe(db::Database &db, const CartaCorrecao &carta, int codUsuario)
{
    exigeDireitoCarta(db, carta.empresa, codUsuario, app::Direito::Excluir);
    return db.write(QStringLiteral("DELETE FROM NFE_CARTA_CORRECAO WHERE COD_EMP = ? AND"
                                   " COD_DIV = ? AND COD_LANC = ? AND CCE_NRO_CORRECAO = ?"
                                   " AND COALESCE(CCE_CSTAT, 0) <> 135"),
                    {carta.empresa, carta.filial, carta.codLanc, carta.numero}) > 0;
}

QString ArquivoRespostaCCe(const QString &pasta, int nf, int numero, const QString &chave)
{
    return NormalizaPastaNFe(pasta) + QStringLiteral("CCE") + QString::number(nf) +
           QLatin1Char('_') + QString::number(numero) + QLatin1Char('_') + chave.trimmed() +
           QStringLiteral(".xml");
}

RetornoCCe LeRetornoCCe(const QByteArray &documento)
{
    xml::XmlDocument doc = xml::loadXml(documento);
    // A complete answer is read as it stands; nothing is added to it.
    doc.setDoNodeAutoCreate(false);
    const cce::TXMLInfEventoType inf = cce::GetProcEventoNFeBinding(doc).retEvento().infEvento();
    return {inf.cStat().trimmed(), inf.xMotivo().trimmed(), inf.dhRegEvento().trimmed(),
            inf.nProt().trimmed()};
}

bool EnviaCCe(TdmNFe &dm, const CartaCorrecao &carta)
{
    db::Database &db = dm.adoconn();
    QString autorizador =
        RetornaAutorizadorUF(dm, parametro(dm, "UF_EMISSAO"), QStringLiteral("S"));
    int ambiente = dm.adodts_NFEStatus.Active() && !dm.adodts_NFEStatus.IsEmpty()
                       ? dm.adodts_NFEStatus.FieldByName(QStringLiteral("AMBIENTE")).AsInteger()
                       : 0;
    QString certificado = parametro(dm, "PATH_CERTIFICADO_DIGITAL");
    // The issuer's wall clock; the component adds the state's offset.
    QString dataHora = db::DataHoraFiscal(db, parametro(dm, "UF_EMISSAO"))
                           .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime quando = QDateTime::fromString(dataHora, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString pedido, saida2, mensagem, protocolo, dhProtocolo, resposta;
    int status = 0, acentuado = 0;
    try {
        std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();
        ExecutaServicoNFe([&] {
            resposta = util->EnviaCCe2G(autorizador, ambiente, certificado, kVersao, pedido, saida2,
                                        status, mensagem, carta.chave.trimmed(),
                                        carta.texto.trimmed(), acentuado, carta.numero, dataHora,
                                        protocolo, dhProtocolo, QString(), QString(), QString());
        });
    } catch (const std::exception &e) {
        erro(QStringLiteral("Erro na chamada do WS da Carta de Correção. Msg Original: ") +
             errorMessage(e));
        return false;
    }
    if (status != 135 && status != 573) {
        erro((status > 999
                  ? QStringLiteral("Falha na chamada do WS...\r\r")
                  : QStringLiteral("Carta de Correção eletrônica rejeitada pelo WS...\r\r")) +
             mensagem);
        return false;
    }
    const QString divergencia = respostaDeOutraCarta(resposta, carta, status);
    if (!divergencia.isEmpty()) {
        erro(QStringLiteral("Carta de Correção eletrônica não registrada: a resposta do WS não "
                            "é desta carta (") +
             divergencia + QStringLiteral(")."));
        return false;
    }
    const QString arquivo =
        ArquivoRespostaCCe(parametro(dm, "PATHXML_CCE"), carta.nf, carta.numero, carta.chave);
    const QVariantList chave = chaveCarta(carta);
    try {
        if (status == 135) {
            const QString documento = montaProcEvento(pedido, resposta);
            db.exec(
                QStringLiteral("UPDATE NFE_CARTA_CORRECAO SET XML_RESPOSTA = ?, CCE_SIGLAWS = ?,"
                               " CCE_TIPOAMBIENTE = ?, CCE_VERSAO = ?, CCE_CSTAT = 135,"
                               " CCE_MSG_RESULTADO = ?, CCE_TEXTO_ACENTUADO = ?,"
                               " CCE_DATA_CORRECAO = ?, CCE_NRO_PROTOCOLO = ?,"
                               " CCE_DH_PROTOCOLO = COALESCE(?, CCE_DH_PROTOCOLO)"
                               " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND"
                               " CCE_NRO_CORRECAO = ?"),
                QVariantList{documento.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                 : QVariant(documento),
                             autorizador.left(5), ambiente, kVersao, mensagem.left(250), acentuado,
                             quando, protocolo.left(20),
                             dhProtocolo.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                   : QVariant(dhProtocolo.left(30))} +
                    chave);
            gravaArquivo(arquivo, documento.toUtf8());
        } else {
            const QVariant guardado = db.scalar(
                QStringLiteral("SELECT XML_RESPOSTA FROM NFE_CARTA_CORRECAO WHERE COD_EMP = ? AND"
                               " COD_DIV = ? AND COD_LANC = ? AND CCE_NRO_CORRECAO = ?"),
                chave);
            if (guardado.isNull() || guardado.toString().trimmed().isEmpty()) {
                info(QStringLiteral("Registro XML da carta de correção inexistente!"));
                return false;
            }
            const QByteArray documento = guardado.toString().toUtf8();
            gravaArquivo(arquivo, documento);
            const RetornoCCe r = LeRetornoCCe(documento);
            mensagem = r.cStat + QStringLiteral(" - ") + r.xMotivo;
            db.exec(QStringLiteral("UPDATE NFE_CARTA_CORRECAO SET CCE_SIGLAWS = ?,"
                                   " CCE_TIPOAMBIENTE = ?, CCE_VERSAO = ?, CCE_CSTAT = ?,"
                                   " CCE_MSG_RESULTADO = ?, CCE_TEXTO_ACENTUADO = ?,"
                                   " CCE_DH_PROTOCOLO = ?, CCE_NRO_PROTOCOLO = ?"
                                   " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? AND"
                                   " CCE_NRO_CORRECAO = ?"),
                    QVariantList{autorizador.left(5), ambiente, kVersao, r.cStat.toInt(),
                                 mensagem.left(250), acentuado, r.dhRegEvento.left(30),
                                 r.nProt.left(20)} +
                        chave);
        }
    } catch (const std::exception &e) {
        erro(QStringLiteral("Erro ao gravar arquivo XML da CC-e, referente a NF-e ") +
             QString::number(carta.nf) + QStringLiteral(". Msg Orig: ") + errorMessage(e));
        return false;
    }
    info(QStringLiteral("Carta de Correção eletrônica, referente a NF-e ") +
         QString::number(carta.nf) + QStringLiteral(" registrada.") + QStringLiteral("\r\r") +
         mensagem);
    return true;
}

DestinatarioCCe DestinatarioDaNota(db::Database &db, int empresa, int filial, int codLanc)
{
    // By the entry's own index: never analysed, one led by the company looks as cheap as the key.
    QSqlQuery n = db.exec(QStringLiteral("SELECT CPG, COD_CLI FROM NF_LANC WHERE ") +
                              invoicing::CondicaoNotaPorChave(db),
                          {empresa, filial, codLanc});
    if (!n.next())
        return {};
    // CPG 99 marks an invoice to a supplier.
    const bool fornecedor = n.value(0).toInt() == 99;
    const int codigo = n.value(1).toInt();
    n.finish();
    QSqlQuery q = db.exec(fornecedor ? QStringLiteral("SELECT RAZAO_SOCIAL, EMAIL, CNPJ FROM"
                                                      " TFORNECEDOR WHERE COD_EMP = ? AND"
                                                      " COD_FORN = ?")
                                     : QStringLiteral("SELECT RAZAO_SOCIAL, EMAIL, CNPJ FROM"
                                                      " TCLIENTES WHERE ") +
                                           db::customerByKey(db),
                          {empresa, codigo});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            q.value(2).toString().trimmed()};
}

report::Document RelatorioCartaCorrecao(db::Database &db, const CartaCorrecao &carta,
                                        const QString &usuario, const QDateTime &emissao)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT C.NF, C.SERIE, C.CCE_TEXTO_CORRECAO, C.CCE_NRO_PROTOCOLO,"
                       " C.CCE_DATA_CORRECAO, C.NFE_CHAVEACESSO, C.CCE_NRO_CORRECAO,"
                       " C.CCE_MSG_RESULTADO, C.CCE_CSTAT, N.COD_CLI, N.DT_EMISSAO"
                       " FROM NFE_CARTA_CORRECAO C JOIN NF_LANC N ON N.COD_EMP = C.COD_EMP AND"
                       " N.COD_DIV = C.COD_DIV AND N.COD_LANC = C.COD_LANC"
                       " WHERE C.COD_EMP = ? AND C.COD_DIV = ? AND C.COD_LANC = ? AND"
                       " C.CCE_NRO_CORRECAO = ?"),
        chaveCarta(carta));
    if (!q.next() || q.value(8).toInt() != 135)
        throw Error(QStringLiteral("Somente Carta de Correção registrada pode ser impressa."));
    const DestinatarioCCe destinatario =
        DestinatarioDaNota(db, carta.empresa, carta.filial, carta.codLanc);
    const auto texto = [&q](int i) { return q.value(i).toString().trimmed(); };
    const auto data = [&q](int i, const char *mascara) {
        return q.value(i).isNull() ? QString()
                                   : db::toDateTime(q.value(i)).toString(QLatin1String(mascara));
    };

    report::BandReport r(report::PageSetup::a4());
    const report::Font normal = report::reportFont(9);
    const report::Font negrito = report::reportFont(9, true);
    const report::Font titulo = report::reportFont(12, true);
    const double largura = 190;
    r.pageHeader()
        .height(24)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), negrito)
        .text(0, 6, QStringLiteral(":: Carta de Correção Eletrônica ::"), titulo)
        .text(0, 14, QStringLiteral("Detalhes"), negrito)
        .text(120, 0, QStringLiteral("Emitido por : ") + usuario, normal)
        .text(120, 5,
              QStringLiteral("Data/Hora Emissão : ") +
                  emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              normal)
        .line(0, 20, largura, 20);
    r.detail()
        .height(60)
        .text(0, 0, QStringLiteral("NF-e            : ") + texto(0), normal)
        .text(80, 0, QStringLiteral("Série : ") + texto(1), normal)
        .text(0, 6,
              QStringLiteral("Cliente         : ") + texto(9) + QStringLiteral(" - ") +
                  destinatario.razaoSocial,
              normal)
        .text(120, 6, QStringLiteral("Emissão : ") + data(10, "dd/MM/yyyy"), normal)
        .text(0, 12, QStringLiteral("Chave de Acesso : ") + texto(5), normal)
        .text(0, 18, QStringLiteral("Correção Número : ") + texto(6), normal)
        .text(0, 24, QStringLiteral("SEFAZ"), negrito)
        .text(0, 30, QStringLiteral("Protocolo   : ") + texto(3), normal)
        .text(80, 30, QStringLiteral("Data/Hora   : ") + data(4, "dd/MM/yyyy HH:mm:ss"), normal)
        .text(0, 36, QStringLiteral("Msg Retorno : ") + texto(7), normal)
        .text(0, 44, QStringLiteral("Texto de Correção"), negrito)
        .memo(0, 50, largura, QStringLiteral("TEXTO"), normal);
    r.summary()
        .height(40)
        .text(0, 4, QStringLiteral("CONDIÇÕES DE USO DA CARTA DE CORREÇÃO"), negrito)
        .textBlock(
            0, 10, largura,
            QStringLiteral("A carta de correção é disciplinada pelo parágrafo 1º-A do art. 7º do "
                           "Convênio S/N, de 15 de dezembro de 1970 e pode ser utilizada para "
                           "regularização de erro ocorrido na emissão de documento fiscal, desde "
                           "que o erro não esteja vinculado com: I - as variáveis que determinam o "
                           "valor do imposto, tais como: base de cálculo, alíquota, diferença de "
                           "preço, quantidade, valor da operação ou da prestação; II - a correção "
                           "de dados cadastrais que implique mudança do remetente ou do "
                           "destinatário; III - a data de emissão ou de saída."),
            normal)
        .text(0, 34, QStringLiteral("Fonte: Ajuste SINIEF 01/07"), normal);
    report::ReportRun run(r);
    run.addRow({{QStringLiteral("TEXTO"), texto(2)}});
    return run.finish();
}

bool EnviaEmailCCe(TdmNFe &dm, const CartaCorrecao &carta, const EmailOptions &opcoes)
{
    db::Database &db = dm.adoconn();
    const DestinatarioCCe destinatario =
        DestinatarioDaNota(db, carta.empresa, carta.filial, carta.codLanc);
    if (destinatario.email.isEmpty()) {
        info(QStringLiteral("Email não cadastrado para o destinatário."));
        return false;
    }
    const ParametrosDistribuicao p = LeParametrosDistribuicao(dm, carta.empresa, carta.filial);
    QSqlQuery n = db.exec(QStringLiteral("SELECT DT_EMISSAO FROM NF_LANC WHERE COD_EMP = ? AND"
                                         " COD_DIV = ? AND COD_LANC = ?"),
                          {carta.empresa, carta.filial, carta.codLanc});
    const QString emissao = n.next() && !n.value(0).isNull()
                                ? db::toDateTime(n.value(0)).toString(QStringLiteral("dd/MM/yyyy"))
                                : QString();
    n.finish();
    const QString nf = QString::number(carta.nf);
    const QString cr = QStringLiteral("\r");
    const QString corpo =
        QStringLiteral("Nota Fiscal: ") + nf + cr + QStringLiteral("Série: ") + carta.serie + cr +
        QStringLiteral("Chave de Acesso: ") + carta.chave.trimmed() + cr +
        QStringLiteral("Data de Emissão: ") + emissao + cr + QStringLiteral("Emitente: ") +
        p.razaoSocial + cr + QStringLiteral("CNPJ: ") + p.cnpj + cr + cr +
        QStringLiteral("Destinatário: ") + destinatario.razaoSocial + cr +
        QStringLiteral("CNPJ: ") + destinatario.cnpj + cr + cr +
        // The footer is the installation's own line.
        LeChaveRegistro(QStringLiteral("Software\\Tarvo\\NFe"), QStringLiteral("RodapeEmailCCe")) +
        cr;
    QString falha;
    TRyEmail::SendEmail(
        p.host, p.usuario, SenhaEmailDistribuicao(db, carta.filial), p.porta, p.criptografia,
        p.razaoSocial, QStringLiteral("Arquivo XML - Carta de Correção da NF-e ") + nf, corpo, true,
        destinatario.email,
        ArquivoRespostaCCe(parametro(dm, "PATHXML_CCE"), carta.nf, carta.numero, carta.chave),
        10000, falha, opcoes);
    if (!falha.isEmpty()) {
        erro(QStringLiteral("Problemas no processo de envio do e-mail!\r") + falha +
             QStringLiteral("\rFalha ao realizar envio, tente novamente!"));
        return false;
    }
    info(QStringLiteral("Arquivo XML da CC-e referente a NF-e ") + nf +
         QStringLiteral(" enviado para ") + destinatario.email + QStringLiteral(" com sucesso!"));
    return true;
}

InfNFeCCe CarregaInfNFe(db::Database &db, int empresa, int filial, const QString &nf,
                        const QString &serie, const QString &chave)
{
    // By the key, through its own index, the company as an expression on both engines: never
    // analysed, an index led by the company looks as cheap (PostgreSQL) or gives COD_LANC's
    // order (SQLite).
    const bool porChave = !chave.trimmed().isEmpty();
    QString sql = QStringLiteral("SELECT COD_DIV, COD_LANC, NF, SERIE, NFE_CHAVEACESSO, COD_CLI,"
                                 " VR_NF, DT_EMISSAO, FLAG, NFE_SITUACAO, NFE_STATUS FROM NF_LANC"
                                 " WHERE ");
    QVariantList valores{empresa};
    if (porChave) {
        sql += QStringLiteral("COD_EMP + 0 = ? AND NFE_CHAVEACESSO = ?");
        valores << chave.trimmed();
    } else {
        const qint64 numero = nf.trimmed().toLongLong();
        sql += invoicing::CondicaoNotaPorNumero(db, numero, true);
        valores << filial << numero << serie.trimmed();
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" ORDER BY COD_LANC LIMIT 1"), valores);
    InfNFeCCe n;
    if (!q.next())
        return n;
    n.encontrada = true;
    n.filial = q.value(0).toInt();
    n.codLanc = q.value(1).toInt();
    n.nf = q.value(2).toInt();
    n.serie = q.value(3).toString().trimmed();
    n.chave = q.value(4).toString().trimmed();
    n.codCli = q.value(5).toInt();
    n.valor = q.value(6).toDouble();
    n.emissao = q.value(7).isNull() ? QDateTime() : db::toDateTime(q.value(7));
    n.flag = q.value(8).toString().trimmed();
    n.situacao = q.value(9).toString().trimmed();
    n.status = q.value(10).toString().trimmed();
    q.finish();
    n.destinatario = DestinatarioDaNota(db, empresa, n.filial, n.codLanc);
    return n;
}

QString RecusaNotaCCe(const InfNFeCCe &nota)
{
    if (nota.flag == QLatin1String("C"))
        return QStringLiteral("Nota Fiscal informada Cancelada!");
    if (nota.situacao == QLatin1String("8") && nota.status == QLatin1String("2"))
        return QStringLiteral("Nota Fiscal informada Denegada!");
    return QString();
}

void PesquisaCCe(db::Dataset &lista, int empresa, const FiltroCCe &filtro)
{
    // Customers, and suppliers for the invoices of CPG 99; %5 is the company's column of the
    // recipient, the customer's by its code's index (customerCompany).
    const QString base = QStringLiteral(
        "SELECT C.COD_DIV, C.CCE_NRO_CORRECAO, %1.RAZAO_SOCIAL AS DESTINATARIO, C.COD_LANC,"
        " C.NF, C.SERIE, C.DATA, C.NFE_CHAVEACESSO, C.NOME_USER_CADASTRO, C.DT_CADASTRO,"
        " C.CCE_CSTAT, C.CCE_MSG_RESULTADO, C.CCE_TEXTO_CORRECAO, C.CCE_DATA_CORRECAO,"
        " C.CCE_NRO_PROTOCOLO, C.CCE_DH_PROTOCOLO, C.COD_EMP"
        " FROM NFE_CARTA_CORRECAO C JOIN NF_LANC N ON N.COD_EMP = C.COD_EMP AND"
        " N.COD_DIV = C.COD_DIV AND N.COD_LANC = C.COD_LANC"
        " LEFT JOIN %2 %1 ON %5 = N.COD_EMP AND %1.%3 = N.COD_CLI"
        " WHERE C.COD_EMP = ? AND %4");
    QString condicao;
    QVariantList valores;
    switch (filtro.tipo) {
    case FiltroCCe::Tipo::Todos:
        break;
    case FiltroCCe::Tipo::Destinatario:
        // In capitals on both sides: SQLite's LIKE ignores the case of ASCII letters and
        // PostgreSQL's does not, so "cliente" found the recipient on one engine only.
        condicao = QStringLiteral(" AND UPPER(%1.RAZAO_SOCIAL)") + db::likeOperator();
        valores << (filtro.semelhanca ? db::likeContains(filtro.texto.trimmed().toUpper())
                                      : db::likeLiteral(filtro.texto.trimmed().toUpper()));
        break;
    case FiltroCCe::Tipo::Numero:
        if (!filtro.nfInicial.trimmed().isEmpty()) {
            condicao += QStringLiteral(" AND C.NF >= ?");
            valores << filtro.nfInicial.trimmed().toLongLong();
        }
        if (!filtro.nfFinal.trimmed().isEmpty()) {
            condicao += QStringLiteral(" AND C.NF <= ?");
            valores << filtro.nfFinal.trimmed().toLongLong();
        }
        if (!filtro.serie.trimmed().isEmpty()) {
            condicao += QStringLiteral(" AND TRIM(C.SERIE) = ?");
            valores << filtro.serie.trimmed();
        }
        break;
    case FiltroCCe::Tipo::Periodo:
        condicao = QStringLiteral(" AND C.DATA >= ? AND C.DATA < ?");
        valores << QDateTime(filtro.dataInicial, QTime(0, 0))
                << QDateTime(filtro.dataFinal.addDays(1), QTime(0, 0));
        break;
    }
    const QString clientes =
        base.arg(QStringLiteral("D"), QStringLiteral("TCLIENTES"), QStringLiteral("COD_CLI"),
                 QStringLiteral("COALESCE(N.CPG, 0) <> 99"),
                 db::customerCompany(*lista.database(), QStringLiteral("D"))) +
        QString(condicao).replace(QStringLiteral("%1"), QStringLiteral("D"));
    const QString fornecedores =
        base.arg(QStringLiteral("D"), QStringLiteral("TFORNECEDOR"), QStringLiteral("COD_FORN"),
                 QStringLiteral("N.CPG = 99"), QStringLiteral("D.COD_EMP")) +
        QString(condicao).replace(QStringLiteral("%1"), QStringLiteral("D"));
    lista.Close();
    lista.setSql(clientes + QStringLiteral(" UNION ALL ") + fornecedores +
                 QStringLiteral(" ORDER BY 4, 2"));
    lista.setParams(QVariantList{empresa} + valores + QVariantList{empresa} + valores);
    if (!lista.AfterOpen)
        lista.AfterOpen = [](db::Dataset &aberta) {
            static const std::pair<const char *, const char *> titulos[] = {
                {"COD_DIV", "Filial"},
                {"CCE_NRO_CORRECAO", "CC-e"},
                {"DESTINATARIO", "Destinatário"},
                {"COD_LANC", "Lançamento NF-e"},
                {"NF", "Número NF-e"},
                {"SERIE", "Série"},
                {"DATA", "Data"},
                {"NFE_CHAVEACESSO", "Chave Acesso NF-e"},
                {"NOME_USER_CADASTRO", "Usuário Cadastro"},
                {"DT_CADASTRO", "Data Cadastro"},
                {"CCE_CSTAT", "Cód. Status"},
                {"CCE_MSG_RESULTADO", "Msg Resultado"},
                {"CCE_TEXTO_CORRECAO", "Texto Correção"},
                {"CCE_DATA_CORRECAO", "Data Correção"},
                {"CCE_NRO_PROTOCOLO", "Protocolo"},
                {"CCE_DH_PROTOCOLO", "Data Protocolo"},
            };
            for (const auto &[campo, titulo] : titulos)
                if (db::Field *f = aberta.FindField(QLatin1String(campo)))
                    f->SetDisplayLabel(QString::fromUtf8(titulo));
            if (db::Field *f = aberta.FindField(QStringLiteral("COD_EMP")))
                f->SetVisible(false);
        };
    lista.Open();
}

} // namespace tarvo::nfe
