/*
 * Sends the titles-by-due-date report by e-mail as a PDF. On first show the recipient is proposed
 * from the sellers chosen in the report window. "Enviar" validates the typed fields, has the
 * report window prepare the report again, writes the PDF and then mails it through the user's
 * account. Each step runs only if the one before it succeeded, and the window closes only after a
 * successful send.
 */
#include "receivables/ui/frm_env_rel_email.h"

#include "framework/app/email_usuario.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/pdf_output.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/r_tit_venc.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

const QString kSiteFabricante = u"www.tarvo.com.br"_s;
const QString kNaoEnviado = u"E-mail não enviado!!"_s;

bool temQuebraDeLinha(const QString &texto)
{
    return texto.contains(u'\r') || texto.contains(u'\n');
}

} // namespace

QString AssinaturaEmailRelatorio()
{
    return u"Powered by Tarvo - "_s + kSiteFabricante;
}

// The report window is not owned here. relatorio_ is a QPointer that turns null when that window
// is destroyed, so FormShow and escrevePdf test it before use.
TfrmEnvRelEmail::TfrmEnvRelEmail(db::Database &db, TR_tit_venc &relatorio, QWidget *parent)
    : QWidget(parent), db_(db), relatorio_(&relatorio)
{
    setObjectName(u"TfrmEnvRelEmail"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *corpo = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    QAction *fechar = barra->addAction(u"Fechar"_s);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    QAction *ajuda = barra->addAction(u"Ajuda"_s);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    connect(ajuda, &QAction::triggered, this, [this] { AbreAjudaAntiga(this); });
    corpo->addWidget(barra);
    auto *campos = new QFormLayout;
    edtEmailDest = new QLineEdit(this);
    edtEmailDest->setObjectName(u"edtEmailDest"_s);
    edtAssuntoEmail = new QLineEdit(u"Títulos por Vencimento"_s, this);
    edtAssuntoEmail->setObjectName(u"edtAssuntoEmail"_s);
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(u"mmoMensagem"_s);
    mmoMensagem->setPlainText(u"Segue em anexo relatório de Títulos por Vencimento em \n"
                              "formato PDF.\nObrigado."_s);
    campos->addRow(u"E-Mail destinatário"_s, edtEmailDest);
    campos->addRow(u"Assunto"_s, edtAssuntoEmail);
    campos->addRow(u"Mensagem"_s, mmoMensagem);
    corpo->addLayout(campos);
    btnEnvia = new QPushButton(u"Enviar"_s, this);
    btnEnvia->setObjectName(u"btnEnvia"_s);
    corpo->addWidget(btnEnvia, 0, Qt::AlignRight);
    auto *status = new QStatusBar(this);
    stbPainel0 = new QLabel(status);
    status->addWidget(stbPainel0, 1);
    corpo->addWidget(status);
    connect(btnEnvia, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnEnviaClick(); }); });
    resize(560, 360);
}

QString TfrmEnvRelEmail::Caption()
{
    return u":: Enviar Relatório por E-mail ::"_s;
}

void TfrmEnvRelEmail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // mostrada_ covers what the spontaneous test does not: hiding the window and showing it again
    // from code would otherwise overwrite a recipient already typed.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmEnvRelEmail::FormShow()
{
    // Cleared first, so each early return below leaves the recipient empty.
    edtEmailDest->clear();
    if (!relatorio_)
        return;
    const db::ListParameter vendedores =
        db::parseListParameter(relatorio_->ListaVendedores(), db::ListKind::Integers);
    // With no seller chosen, or with all of them, there is no particular seller whose address
    // could be proposed.
    if (vendedores.isEmpty() || vendedores.holdsAll())
        return;
    // The list supplies the text after IN, and its values are bound after the company. Sorting by
    // code makes the lowest one win: with sellers 7 and 3 chosen, the address of seller 3 is
    // proposed, even if it is blank.
    QSqlQuery q = db_.exec(u"SELECT EMAIL FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND IN "_s +
                               vendedores.sql + u" ORDER BY COD_VEND"_s,
                           QVariantList{db::currentCompany()} + vendedores.values);
    if (q.next())
        edtEmailDest->setText(q.value(0).toString().trimmed());
}

QString TfrmEnvRelEmail::CaminhoPdf() const
{
    // The server's date is part of the name, so sending again on the same day uses the same file
    // name.
    return homePath(u"Relatorios_CR"_s) + u"/Titulos por Vencimento"_s +
           db::DataServidor(db_).date().toString(u"dd_MM_yyyy"_s) + u".PDF"_s;
}

bool TfrmEnvRelEmail::escrevePdf()
{
    try {
        // BitBtn1Click has to succeed before RelatorioPreparado is read below. A false from it
        // ends the send without a message from this method.
        if (!relatorio_ || !relatorio_->BitBtn1Click())
            return false;
        // mkpath creates the missing folders and also succeeds when the folder already exists, so
        // it can run before each write.
        QDir().mkpath(homePath(u"Relatorios_CR"_s));
        report::writePdf(*relatorio_->RelatorioPreparado(), CaminhoPdf(),
                         u"Titulos por Vencimento"_s);
        return true;
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível criar o arquivo PDF com o relatório!\nMsg Orig: "_s +
                            e.message() + u"\nEntre em contato com o suporte técnico!"_s,
                        u"E"_s);
        return false;
    }
}

bool TfrmEnvRelEmail::enviaPdf()
{
    const int empresa = db::currentCompany();
    const int usuario = UsuarioAtual();
    const app::ContaEmailUsuario conta = app::LeContaEmailUsuario(db_, empresa, usuario);
    // An incomplete account stops here, before a message is put together; the user is pointed to
    // the user registration, where the settings are kept.
    if (!conta.completa()) {
        MensagemSistema(u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s, u"I"_s);
        stbPainel0->setText(kNaoEnviado);
        return false;
    }
    db::TRyApplicationContextCompanyData dados;
    db::TRyApplicationContext::GetCompanyData(dados);
    app::EmailDoUsuario email;
    email.remetente = dados.tradeName;
    email.assunto = edtAssuntoEmail->text();
    // The signature is added after a blank line at sending time, so it does not appear in the
    // editable message and stays whatever the user writes there.
    email.corpo = mmoMensagem->toPlainText() + u"\n\n"_s + AssinaturaEmailRelatorio();
    email.destinatarios = edtEmailDest->text().trimmed();
    email.anexos = CaminhoPdf();
    QString erro;
    try {
        // A failure can arrive as text in erro or as a thrown Error. The catch copies the second
        // into erro, so the single test below handles both.
        app::EnviaEmailDoUsuario(db_, empresa, usuario, conta, email, erro, opcoesEmail);
    } catch (const Error &e) {
        erro = e.message();
    }
    // Blank text counts as no error, so success means that erro holds nothing but spaces at most.
    if (!erro.trimmed().isEmpty()) {
        MensagemSistema(u"Problemas no processo de envio do e-mail!\n"_s + erro +
                            u"\nFalha ao realizar envio, tente novamente!"_s,
                        u"E"_s);
        stbPainel0->setText(kNaoEnviado);
        return false;
    }
    stbPainel0->setText(u"E-mail enviado com sucesso!"_s);
    MensagemSistema(u"Relatório enviado para "_s + email.destinatarios + u" com sucesso!"_s,
                    u"I"_s);
    // Closing also schedules the deletion of this window through WA_DeleteOnClose, so it comes
    // after the last use of its widgets.
    close();
    return true;
}

bool TfrmEnvRelEmail::btnEnviaClick()
{
    const QString destino = edtEmailDest->text().trimmed();
    if (destino.isEmpty()) {
        MensagemSistema(u"Informe o e-mail do destinatário!"_s, u"I"_s);
        edtEmailDest->setFocus();
        return false;
    }
    // Typed texts go into the mail's headers: valid addresses only (no line breaks).
    if (!ValidaEmail(destino)) {
        edtEmailDest->setFocus();
        return false;
    }
    if (edtAssuntoEmail->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o assunto do e-mail!"_s, u"I"_s);
        edtAssuntoEmail->setFocus();
        return false;
    }
    // The subject is a single header line of the mail, and a line break would end it early.
    if (temQuebraDeLinha(edtAssuntoEmail->text())) {
        MensagemSistema(u"O assunto do e-mail não pode ter quebra de linha!"_s, u"I"_s);
        edtAssuntoEmail->setFocus();
        return false;
    }
    stbPainel0->setText(u"Aguarde, enviando e-mail..."_s);
    // Lets the waiting text be painted before the report and the sending keep the event loop busy.
    QApplication::processEvents();
    // The PDF is written anew for each send, so the attachment reflects the report as just
    // prepared.
    if (!escrevePdf()) {
        stbPainel0->setText(kNaoEnviado);
        return false;
    }
    return enviaPdf();
}

} // namespace tarvo::receivables
