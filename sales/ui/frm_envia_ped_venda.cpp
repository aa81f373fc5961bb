/*
 * Looks up a sales order, proposes subject and recipients, and sends it by e-mail through
 * EnviaPedidoPorEmail. The lookup runs from the button, from leaving the number field, or from the
 * "PedidoEnvio" property set by the caller, and all three go through btnPesquisarClick. The window
 * registers itself under its object name while it lives and asks an open order list to pause its
 * refresh. Sending reads the fields as they stand, so the proposed texts can be changed first.
 */
#include "sales/ui/frm_envia_ped_venda.h"

#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/ui/f_orcamentos.h"

#include <QAction>
#include <QDynamicPropertyChangeEvent>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMaxMensagem = 500;

// Returns void so that the void methods below can refuse and leave in one statement. The focus
// moves after the message, which leaves the user in the field to correct.
void recusa(QWidget *campo, const QString &mensagem)
{
    MensagemSistema(mensagem, u"I"_s);
    campo->setFocus();
}

} // namespace

TfrmEnviaPedVenda::TfrmEnviaPedVenda(db::Database &db, int company, int user, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), company_(company), user_(user)
{
    // The order list finds the open window by this name.
    setObjectName(u"TfrmEnviaPedVenda"_s);
    setWindowTitle(u"Enviar pedido de venda"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Registered under the object name, which must therefore be set before; the destructor removes
    // the entry with the same name and pointer.
    ui::registraInstanciaUnica(objectName(), this);
    // The order list does not refresh under an open e-mail window.
    if (auto *lista = ui::instanciaUnica<TF_orcamentos>(TF_orcamentos::ClassName()))
        lista->PausaAtualizacao(this);

    actEnviarEmail = new QAction(u"Enviar"_s, this);
    actEnviarEmail->setObjectName(u"actEnviarEmail"_s);
    actEnviarEmail->setToolTip(u"Enviar E-mail (Ctrl+E)"_s);
    actEnviarEmail->setShortcut(QKeySequence(u"Ctrl+E"_s));
    // Puts the action in front of those the toolbar already has. On an empty toolbar value(0) is
    // null, and the action is simply appended.
    tlbButton->insertAction(tlbButton->actions().value(0), actEnviarEmail);
    connect(actEnviarEmail, &QAction::triggered, this,
            [this] { ui::guarded([this] { actEnviarEmailExecute(); }); });

    edtPed = new QLineEdit(body());
    edtPed->setObjectName(u"edtPed"_s);
    edtPed->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtPed));
    edtPed->setMaximumWidth(140);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, body());
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setAutoDefault(false);
    edtEmail = new QLineEdit(body());
    edtEmail->setObjectName(u"edtEmail"_s);
    edtAssunto = new QLineEdit(u"Pedido de Venda"_s, body());
    edtAssunto->setObjectName(u"edtAssunto"_s);
    mmoMensagem = new QPlainTextEdit(body());
    mmoMensagem->setObjectName(u"mmoMensagem"_s);
    mmoMensagem->setPlainText(u"Segue em anexo o pedido de vendas em formato PDF.\nObrigado."_s);
    // setPlainText raises textChanged again, but by then the text has exactly 500 characters and
    // the test fails, so the loop ends: a paste of 620 characters is cut to 500. The cursor is put
    // at the end because setPlainText sends it to the start.
    connect(mmoMensagem, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = mmoMensagem->toPlainText();
        if (t.size() > kMaxMensagem) {
            mmoMensagem->setPlainText(t.left(kMaxMensagem));
            mmoMensagem->moveCursor(QTextCursor::End);
        }
    });

    auto *pedido = new QHBoxLayout;
    pedido->addWidget(edtPed);
    pedido->addWidget(btnPesquisar);
    pedido->addStretch();
    auto *form = new QFormLayout;
    form->addRow(u"Número do Pedido"_s, pedido);
    form->addRow(u"E-mail do destinatário"_s, edtEmail);
    form->addRow(u"Assunto"_s, edtAssunto);
    form->addRow(u"Mensagem"_s, mmoMensagem);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);

    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    // editingFinished also comes when the field just loses the focus, so an empty number is passed
    // over in silence here; the button, in contrast, asks for it.
    connect(edtPed, &QLineEdit::editingFinished, this, [this] {
        if (!edtPed->text().trimmed().isEmpty())
            ui::guarded([this] { btnPesquisarClick(); });
    });
    resize(620, 360);
}

TfrmEnviaPedVenda::~TfrmEnviaPedVenda()
{
    ui::retiraInstanciaUnica(objectName(), this);
}

// The property is only a signal and its value is not read. The number must be in edtPed before it
// is set, otherwise nothing is looked up. When addresses were found, the focus goes to them for
// checking.
bool TfrmEnviaPedVenda::event(QEvent *e)
{
    const bool handled = TfrmTempNewForm::event(e);
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "PedidoEnvio" &&
        !edtPed->text().trimmed().isEmpty()) {
        ui::guarded([this] { btnPesquisarClick(); });
        if (!edtEmail->text().isEmpty())
            edtEmail->setFocus();
    }
    return handled;
}

// An order not found leaves the subject and addresses as they were. An order found with a message
// keeps its new subject, but the addresses are emptied and the focus goes there to have one typed.
// A number beyond the range of int is looked up as 0.
void TfrmEnviaPedVenda::btnPesquisarClick()
{
    if (edtPed->text().trimmed().isEmpty())
        return recusa(edtPed, u"Informe o número do pedido para pesquisa!"_s);
    const ConsultaEnvioPedido c =
        ConsultaPedidoParaEnvio(db_, company_, edtPed->text().trimmed().toInt());
    if (!c.encontrado)
        return recusa(edtPed, c.mensagem);
    edtAssunto->setText(c.assunto);
    edtEmail->setText(c.emails);
    if (!c.mensagem.isEmpty()) {
        edtEmail->clear();
        recusa(edtEmail, c.mensagem);
    }
}

void TfrmEnviaPedVenda::actEnviarEmailExecute()
{
    // The checks follow the order of the fields on screen, and the first that fails stops the
    // sending with the focus on its field.
    if (edtPed->text().trimmed().isEmpty())
        return recusa(edtPed, u"Informe número do pedido!"_s);
    if (edtEmail->text().trimmed().isEmpty())
        return recusa(edtEmail, u"Informe o e-mail do destinatário!"_s);
    if (edtAssunto->text().trimmed().isEmpty())
        return recusa(edtAssunto, u"Informe o assunto do e-mail!"_s);
    if (!ValidaEmail(edtEmail->text()))
        return;
    stbPainel0->setText(u"Aguarde, enviando e-mail..."_s);
    // The sending blocks this thread, so the waiting text has to be painted before it starts.
    QApplication::processEvents();

    EnvioPedidoEmail envio;
    envio.company = company_;
    envio.user = user_;
    envio.order = edtPed->text().trimmed().toInt();
    envio.emails = edtEmail->text().trimmed();
    envio.assunto = edtAssunto->text().trimmed();
    envio.mensagem = mmoMensagem->toPlainText();
    const ResultadoEnvioPedido r = EnviaPedidoPorEmail(db_, envio, geraPdf, opcoesEmail);
    // An empty message means there is nothing to tell beyond the status bar.
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    // Replaces the waiting text whatever the outcome was.
    stbPainel0->setText(r.status);
}

} // namespace tarvo::sales
