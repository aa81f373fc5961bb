/*
 * Reissues a boleto on paper or by e-mail and reads the bank collection details of one instalment.
 * GeraSegundaVia either prints and stops, or finds a mail account, has the boleto written to a
 * file, opens the password and sends the file. Failures caught on the way show a message and come
 * back as a "not sent" status, not as an exception. The mail account comes from the user's record
 * or, when that is incomplete, from the branch's NF-e parameters.
 */
#include "collection/segunda_via_boleto.h"

#include "collection/tipo_motor_boleto.h"

#include "framework/app/email_footer.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "collection/reimp_boleto.h"

#include <QSqlQuery>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

const QString kNaoEnviado = u"E-mail não enviado!!"_s;

// The common exit of a send that did not happen. An empty message shows nothing and only sets the
// status.
ResultadoSegundaVia naoEnviado(const QString &mensagem, const QString &tipo)
{
    if (!mensagem.isEmpty())
        MensagemSistema(mensagem, tipo);
    ResultadoSegundaVia r;
    r.status = kNaoEnviado;
    return r;
}

// The password in the clear for this send only. A second copy writes nothing, so an older
// value is opened but not sealed back here.
QString senhaParaEnvio(db::Database &db, const QString &guardada)
{
    return db::revealCredential(db, guardada, [](const QString &) {});
}

} // namespace

// The two sources are never mixed: a user record lacking one needed value is dropped whole. The
// NF-e account is returned even when it is incomplete or has no row, so the caller must test
// completa() itself.
ConfiguracaoEmailSegundaVia LeConfiguracaoEmailSegundaVia(db::Database &db, int empresa,
                                                          int usuario, int filial)
{
    // host, address, password, security and port, in that order
    const auto le = [](QSqlQuery &q, ConfiguracaoEmailSegundaVia &c) {
        // Without a row the fields keep their initial values, which leaves the decision to
        // completa().
        if (!q.next())
            return;
        c.host = q.value(0).toString().trimmed();
        c.endereco = q.value(1).toString().trimmed();
        c.senhaGuardada = q.value(2).toString();
        c.criptografia = q.value(3).toString().trimmed();
        c.porta = q.value(4).toInt();
    };
    ConfiguracaoEmailSegundaVia c;
    QSqlQuery u = db.exec(u"SELECT EMAIL_HOST, EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_CRIPTOGRAFIA,"
                          " EMAIL_PORTA FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                          {empresa, usuario});
    le(u, c);
    if (c.completa())
        return c;
    // all five from the branch's NF-e mail, the port and security included
    const QString colunas =
        u"SELECT HOST, USUARIO, PASSWORD, EMAIL_CRIPTOGRAFIA, PORTA_EMAIL FROM NFE_PARAMETROS"_s;
    // A branch of 1 or more is looked up directly. With 0 or less the default divisions in
    // NFE_STATUS are used, and only the first row by NFE_COD_DIV is read.
    QSqlQuery n = filial >= 1
                      ? db.exec(colunas + u" WHERE NFE_COD_DIV = ?"_s, {filial})
                      : db.exec(colunas + u" WHERE NFE_COD_DIV IN (SELECT COD_DIV_PADRAO FROM"
                                          " NFE_STATUS) ORDER BY NFE_COD_DIV"_s);
    ConfiguracaoEmailSegundaVia nfe;
    nfe.daNFe = true;
    le(n, nfe);
    return nfe;
}

QString MensagemSegundaVia(const QString &tipoImpressao)
{
    // Only the CobreBem engine is announced as HTML; every other kind gets the PDF wording. This
    // chooses the text alone, not the format of the attachment.
    return (collection::LeTipoMotorBoleto(tipoImpressao.trimmed()) ==
                    collection::TipoMotorBoleto::CobreBem
                ? u"Caro Cliente, segue em anexo boleto em formato .HTML,"_s
                : u"Caro Cliente, segue em anexo boleto em formato .PDF,"_s) +
           u"\nObrigado."_s;
}

// The dataset must be tied to a database, since its connection serves every query here. Without
// the e-mail option the result is returned with its initial values, so it does not tell whether
// printing worked.
ResultadoSegundaVia GeraSegundaVia(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                                   db::Dataset &boleto, const PedidoSegundaVia &p)
{
    db::Database &db = *boleto.database();
    ReimpressaoBoletos reimpressao(dm, crp, filiais, p.empresa, EnderecoImagensBoleto());
    if (!p.email) {
        reimpressao.ImprimeBoletos(boleto, false);
        return {};
    }
    const ConfiguracaoEmailSegundaVia c = LeConfiguracaoEmailSegundaVia(db, p.empresa, p.usuario,
                                                                        p.filial);
    // Tested before the reprint, so no file is produced when there is no account to send it from.
    if (!c.completa())
        return naoEnviado(u"E-mail não enviado! Verifique as configurações de e-mail do cadastro"
                          " de usuário!"_s,
                          u"I"_s);
    reimpressao.ImprimeBoletos(boleto, true);
    QString remetente;
    // The company name becomes the sender's name; if the query fails the send is given up,
    // although the file is already written.
    try {
        remetente = db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND"
                              " COD_DIV = ?"_s,
                              {p.empresa, p.filial})
                        .toString()
                        .trimmed();
    } catch (const std::exception &e) {
        return naoEnviado(u"ERRO ao pesquisar a razão social do boleto!\rMsg.Original: "_s +
                              errorMessage(e),
                          u"E"_s);
    }
    // A reference into reimpressao, which must therefore live until the send is over.
    const EnvioReimpressao &envio = reimpressao.Envio();
    if (envio.falha || envio.arquivo.isEmpty())
        return naoEnviado(QString(), QString());
    QString senha;
    try {
        // Opened only now, so the earlier exits never hold the password in the clear.
        senha = senhaParaEnvio(db, c.senhaGuardada);
    } catch (const std::exception &e) {
        return naoEnviado(errorMessage(e), u"E"_s);
    }
    // the file the reprint wrote, whichever engine wrote it
    QString erro;
    TRyEmail::SendEmail(c.host, c.endereco, senha, c.porta, c.criptografia, remetente, p.assunto,
                        app::CorpoEmailComRodape(p.mensagem, u"\r\n"_s), true, p.destinatarios,
                        envio.arquivo, 10000, erro, p.opcoes);
    // Overwrites this copy of the password before the result is handled; nothing below uses it.
    senha.fill(u' ');
    // The send reports failure through this text: empty means the message went out.
    if (!erro.isEmpty())
        return naoEnviado(u"Problemas no processo de envio do e-mail!\r"_s + erro +
                              u"\rFalha ao realizar envio, tente novamente!"_s,
                          u"E"_s);
    ResultadoSegundaVia r;
    r.enviado = true;
    r.status = u"E-mail enviado com sucesso!"_s;
    r.arquivo = envio.arquivo;
    // The number shown is taken from the row the dataset stands on after the reprint.
    MensagemSistema(u"Boleto "_s +
                        QString::number(boleto.FieldByName(u"NOSSONUMERO"_s).AsInteger()) +
                        u"-"_s + p.nomeCliente + u" enviado para "_s + p.destinatarios +
                        u" com sucesso!"_s,
                    u"I"_s);
    return r;
}

DetalhesCobrancaEscritural LeDetalhesCobrancaEscritural(db::Database &db, int empresa, int codDiv,
                                                        int titulo, const QString &tipo,
                                                        const QString &serie, int parcela)
{
    // The registration reason has no column of its own: the bank reports it with the return.
    QSqlQuery q = db.exec(
        u"SELECT B.COD_BAN, B.COD_CAR, P.DT_CMP_CAR, P.OCO_REG, P.DT_OCO_REG, P.DT_GER_ARQ_REM,"
        " P.OCO_RET, B.MOTIVO_OCO_RET, P.DT_OCO_RET, B.DT_CREDITO, B.COD_BANCOB, B.AGENCIACOB"
        " FROM CR_PARCELAS P LEFT JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND"
        " B.NOSSONUMERO = P.BOLID WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.TITULO = ? AND"
        " P.TIPO = ? AND P.SERIE = ? AND P.PARCELA = ?"_s,
        {empresa, codDiv, titulo, tipo.trimmed(), serie.trimmed(), parcela});
    DetalhesCobrancaEscritural d;
    // An unknown instalment gives a result with all texts empty. The LEFT JOIN still finds an
    // instalment that has no boleto; its columns from B are then null and become empty texts.
    if (!q.next())
        return d;
    // The numbers are positions in the SELECT above, 0 for COD_BAN to 11 for AGENCIACOB, so a
    // column added in the middle shifts all those after it.
    const auto texto = [&](int c) { return q.value(c).toString().trimmed(); };
    const auto data = [&](int c) {
        // A null date gives an empty text; 5 March 2024 gives "05/03/2024".
        return q.value(c).isNull() ? QString()
                                   : db::toDateTime(q.value(c)).toString(u"dd/MM/yyyy"_s);
    };
    d.banco = texto(0);
    d.carteira = texto(1);
    d.dtCmpCar = data(2);
    d.ocoReg = texto(3);
    d.dtOcoReg = data(4);
    d.dtGerArqRem = data(5);
    d.ocoRet = texto(6);
    d.motivoOcoRet = texto(7);
    d.dtOcoRet = data(8);
    d.dtCredito = data(9);
    d.banCob = texto(10);
    d.agenciaCob = texto(11);
    return d;
}

} // namespace tarvo::receivables
