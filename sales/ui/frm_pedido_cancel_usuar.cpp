/*
 * Asks for the reason of an order's cancellation and keeps the answer in dados_ for the caller to
 * read through Dados() once the dialog has ended. Showing the window stamps the time, confirming
 * copies the three edits into dados_ and accepts, and the other ways out pass through reject(),
 * which empties dados_ first. No order is touched here: the dialog just collects the values.
 */
#include "sales/ui/frm_pedido_cancel_usuar.h"

#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmPedidoCancelUsuar::TfrmPedidoCancelUsuar(const QString &apelidoUsuario, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmPedidoCancelUsuar"_s);
    setWindowTitle(u":: Cancelamento de Pedido ::"_s);
    // User and time are disabled edits, so the reason is the one value typed here.
    dbeUsuar = new QLineEdit(apelidoUsuario, this);
    dbeUsuar->setObjectName(u"dbeUsuar"_s);
    dbeUsuar->setEnabled(false);
    edtDatHora = new QLineEdit(this);
    edtDatHora->setObjectName(u"edtDatHora"_s);
    edtDatHora->setEnabled(false);
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(u"edtMotivo"_s);
    edtMotivo->setMaxLength(50);
    // Capitals as typed.
    connect(edtMotivo, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // setText() does not emit textEdited, so the handler does not call itself. It does move
        // the cursor to the end, hence the saved position: typing "x" in the middle of "ABCD"
        // leaves the cursor right after the new "X".
        const QString maiusculo = texto.toUpper();
        if (maiusculo != texto) {
            const int cursor = edtMotivo->cursorPosition();
            edtMotivo->setText(maiusculo);
            edtMotivo->setCursorPosition(cursor);
        }
    });
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // Without auto-default buttons, Enter in the reason edit neither confirms nor closes the
    // dialog.
    btnFechar->setAutoDefault(false);
    btnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnConfirmar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPedidoCancelUsuar::actFecharExecute);
    connect(btnConfirmar, &QPushButton::clicked, this,
            &TfrmPedidoCancelUsuar::actConfirmarExecute);
    auto *fechar = new QShortcut(QKeySequence(u"Ctrl+F"_s), this);
    connect(fechar, &QShortcut::activated, this, &TfrmPedidoCancelUsuar::actFecharExecute);
    auto *confirmar = new QShortcut(QKeySequence(u"Ctrl+C"_s), this);
    connect(confirmar, &QShortcut::activated, this, &TfrmPedidoCancelUsuar::actConfirmarExecute);

    auto *form = new QFormLayout;
    form->addRow(u"Usuário"_s, dbeUsuar);
    form->addRow(u"Data/Hora"_s, edtDatHora);
    form->addRow(u"Motivo"_s, edtMotivo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnFechar);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(this), 1);
    status->addWidget(new QLabel(u"UF_frmPedidocancelUsuar"_s, this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(460, 200);
}

void TfrmPedidoCancelUsuar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QLocale &br = localeBrasil();
    // The long time format ends in the time zone after a space; section() keeps the part before
    // it, so "14:05:09 BRT" becomes "14:05:09", which the pattern in actConfirmarExecute can read
    // back.
    edtDatHora->setText(br.toString(QDateTime::currentDateTime(),
                                    br.dateFormat(QLocale::ShortFormat) + u" "_s +
                                        br.timeFormat(QLocale::LongFormat).section(u' ', 0, 0)));
    edtMotivo->setFocus();
}

void TfrmPedidoCancelUsuar::LimparCampoCancelUsuar()
{
    dados_ = DadosCancelamento();
}

void TfrmPedidoCancelUsuar::actConfirmarExecute()
{
    // A reason of blanks counts as empty; the dialog stays open and dados_ is left as it was.
    if (edtMotivo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Motivo do cancelamento"_s, u"I"_s);
        edtMotivo->setFocus();
        return;
    }
    // The stamp the cancellation stores comes from the server's clock; this one is the record
    // of the confirmation on the workstation.
    QDateTime quando = localeBrasil().toDateTime(edtDatHora->text(), u"dd/MM/yyyy HH:mm:ss"_s);
    // Text that does not fit the pattern falls back to the present time, so dataHora is never
    // empty after a confirmation and confirmado() holds.
    if (!quando.isValid())
        quando = QDateTime::currentDateTime();
    dados_.dataHora = quando.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    // Capitals again, because text set by code does not pass through the textEdited handler.
    dados_.motivo = edtMotivo->text().toUpper();
    dados_.usuario = dbeUsuar->text();
    QDialog::accept();
}

void TfrmPedidoCancelUsuar::actFecharExecute()
{
    reject();
}

// Esc and the window's close button also end here through QDialog, so values from an earlier
// confirmation cannot survive a later cancel.
void TfrmPedidoCancelUsuar::reject()
{
    LimparCampoCancelUsuar();
    QDialog::reject();
}

} // namespace tarvo::sales
