/*
 * Mails one purchase order: the form starts with suggested values, the user edits them, and the
 * button packs them into an EnvioPedidoCompra for EnviaPedidoCompraPorEmail. The result drives
 * what follows, with its status going to the bottom label, its message, if there is one, to a
 * dialog, and its sent flag closing the window. The free function at the end settles which order
 * is meant before it opens the form.
 */
#include "purchasing/ui/frm_env_ped_compra_email.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "purchasing/ui/frm_ped_compra.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// The PDF generator is built from the parameter db, not from db_: geraPdf is declared before db_,
// so the member reference is not yet bound at that point.
TfrmEnvPedCompraEmail::TfrmEnvPedCompraEmail(db::Database &db, int empresa, int pedido,
                                             QWidget *parent)
    : QDialog(parent), geraPdf(PdfPedidoCompra(db)), db_(db), empresa_(empresa), pedido_(pedido)
{
    setObjectName(u"frmEnvPedCompraEmail"_s);
    setWindowTitle(Caption());
    // A default-constructed request supplies the initial subject and message, so those texts are
    // kept in one place, with the request type.
    const EnvioPedidoCompra padrao;
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    edtDestinatario = new QLineEdit(EmailFornecedorPedido(db_, empresa_, pedido_), this);
    edtDestinatario->setObjectName(u"edtDestinatario"_s);
    edtAssunto = new QLineEdit(padrao.assunto, this);
    edtAssunto->setObjectName(u"edtAssunto"_s);
    mmMensagem = new QPlainTextEdit(padrao.mensagem, this);
    mmMensagem->setObjectName(u"mmMensagem"_s);
    campos->addRow(u"E-Mail destinatário"_s, edtDestinatario);
    campos->addRow(u"Assunto"_s, edtAssunto);
    campos->addRow(u"Mensagem"_s, mmMensagem);
    layout->addLayout(campos);
    BitBtn1 = new QPushButton(u"  Enviar"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    // Buttons in a QDialog are auto-default, so without this Enter in the recipient or subject
    // field could send the mail.
    BitBtn1->setAutoDefault(false);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    stbStatus = new QLabel(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    layout->addWidget(stbStatus);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    resize(560, 360);
}

QString TfrmEnvPedCompraEmail::Caption()
{
    return u":: Enviar Pedido de Compra ::"_s;
}

void TfrmEnvPedCompraEmail::BitBtn1Click()
{
    stbStatus->setText(u"Aguarde, enviando e-mail..."_s);
    // Lets the waiting text be painted before the send call holds up this thread. User input is
    // left out, so a second click on the button cannot start another send from inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    EnvioPedidoCompra envio;
    envio.empresa = empresa_;
    envio.usuario = usuarioAtual();
    envio.pedido = pedido_;
    envio.destinatario = edtDestinatario->text().trimmed();
    envio.assunto = edtAssunto->text();
    envio.mensagem = mmMensagem->toPlainText();
    const ResultadoEnvioPedidoCompra r = EnviaPedidoCompraPorEmail(db_, envio, geraPdf, opcoes);
    stbStatus->setText(r.status);
    if (!r.mensagem.isEmpty())
        MensagemSistema(r.mensagem, r.tipo);
    // When nothing was sent the window stays open with the typed text intact, ready for another
    // try.
    if (r.enviado)
        accept();
}

void EnviaPedidoCompraEmail(db::Database &db, int empresa, int pedido, QWidget *parent)
{
    // Company and number are replaced together, since they form one key. The search ends at the
    // first order window found; if its dataset is closed or empty, the arguments passed in still
    // stand.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *ordem = qobject_cast<TfrmPed_Compra *>(w)) {
            db::Dataset &h = ordem->modulo().adodtsPed_Compra;
            if (h.Active() && !h.IsEmpty()) {
                empresa = h.FieldByName(u"COD_EMP"_s).AsInteger();
                pedido = h.FieldByName(u"COD_PED"_s).AsInteger();
            }
            break;
        }
    TfrmEnvPedCompraEmail janela(db, empresa, pedido, parent);
    janela.exec();
}

} // namespace tarvo::purchasing
