/*
 * Collects recipient, subject and message for mailing the analysis grid, checks them and hands
 * them with the grid's model and rows to EnviaAnaliseVendasEmail. The result it gets back decides
 * the status text, the message shown and whether the window closes.
 */
#include "reports/ui/frm_env_grid_vendas_email.h"

#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "reports/envio_analise_vendas.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// The model and the rows are kept as references, not copies, so the caller's objects must live as
// long as this window and a send uses their state at that moment.
TfrmEnvGridVendasEmail::TfrmEnvGridVendasEmail(db::Database &db, int company, int user,
                                                     const QString &companyName,
                                                     const report::PivotModel &model,
                                                     const db::RowSet &rows, QWidget *parent)
    : TfrmTempNewForm(parent), arquivo(ArquivoAnaliseVendas()), db_(db), company_(company),
      user_(user), companyName_(companyName), model_(model), rows_(rows)
{
    setObjectName(u"frmEnvGridVendasEmail"_s);
    setWindowTitle(u":: Enviar análise por E-mail ::"_s);
    auto *layout = new QVBoxLayout(body());
    auto *form = new QFormLayout;
    edtEmail = new QLineEdit(body());
    edtEmail->setObjectName(u"edtEmail"_s);
    edtAssunto = new QLineEdit(u"Análise de Vendas"_s, body());
    edtAssunto->setObjectName(u"edtAssunto"_s);
    memMensagem = new QPlainTextEdit(body());
    memMensagem->setObjectName(u"memMensagem"_s);
    memMensagem->setPlainText(u"Segue anexo relatório Análise de Vendas.\n\nObrigado."_s);
    form->addRow(u"E-Mail destinatário"_s, edtEmail);
    form->addRow(u"Assunto"_s, edtAssunto);
    form->addRow(u"Mensagem"_s, memMensagem);
    layout->addLayout(form);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnEnvia = new QPushButton(u"  Enviar"_s, body());
    btnEnvia->setObjectName(u"btnEnvia"_s);
    rodape->addWidget(btnEnvia);
    layout->addLayout(rodape);
    connect(btnEnvia, &QPushButton::clicked, this, [this] { btnEnviaClick(); });
    resize(520, 360);
}

// Blank fields are refused first, each with its own message and the focus on the field; the
// address format is checked last. The recipient is trimmed once and that value is both checked and
// sent.
void TfrmEnvGridVendasEmail::btnEnviaClick()
{
    const QString destinatario = edtEmail->text().trimmed();
    if (destinatario.isEmpty()) {
        MensagemSistema(u"Informe o e-mail do destinatário!"_s, u"I"_s);
        edtEmail->setFocus();
        return;
    }
    if (edtAssunto->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o assunto do e-mail!"_s, u"I"_s);
        edtAssunto->setFocus();
        return;
    }
    if (!ValidaEmail(destinatario)) {
        edtEmail->setFocus();
        return;
    }
    stbPainel0->setText(u"Aguarde, enviando e-mail..."_s);
    // The send below runs before control returns to the event loop, so pending events are
    // processed here to let the waiting text appear.
    QApplication::processEvents();
    // The message box's line breaks are carriage returns; the mail's are CR LF.
    const QString mensagem = memMensagem->toPlainText().replace(u'\n', u"\r\n"_s);
    const app::ResultadoEnvioPlanilha r = EnviaAnaliseVendasEmail(
        db_, company_, user_, model_, rows_,
        {destinatario, edtAssunto->text(), mensagem, companyName_}, arquivo, opcoes);
    // An empty status keeps the text already in the bar.
    if (!r.status.isEmpty())
        stbPainel0->setText(r.status);
    MensagemSistema(r.mensagem, r.tipo);
    // Closing comes after the message, so the user has read the outcome first; when fechaJanela is
    // false the fields stay as typed.
    if (r.fechaJanela)
        close();
}

} // namespace tarvo::reports
