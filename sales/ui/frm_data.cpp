/*
 * Asks for one date in a modal calendar and leaves the answer in two public fields, a date and a
 * success flag. Each real showing resets the answer and takes the server's current date as both
 * the first selection and the lower limit. Confirming, by button, key or the calendar itself,
 * checks that limit if the caller asked for it and closes; a refusal keeps the dialog open. The
 * free function at the end wraps all this into an optional date.
 */
#include "sales/ui/frm_data.h"

#include "framework/core/locale_brasil.h"
#include "framework/core/messages.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/teclas_confirmacao.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

TfrmData::TfrmData(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmData"_s);
    setWindowTitle(u":: Data ::"_s);
    setModal(true);

    lblTitulo = new QLabel(u"Defina a data para ......"_s, this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    lblTitulo->setWordWrap(true);
    mcData = new QCalendarWidget(this);
    mcData->setObjectName(u"mcData"_s);
    mcData->setLocale(localeBrasil());
    mcData->setFirstDayOfWeek(Qt::Sunday);
    mcData->setGridVisible(true);
    mcData->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    btnCancelar = new QPushButton(u"&Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnConfirmar = new QPushButton(u"C&onfirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    for (QPushButton *botao : {btnCancelar, btnConfirmar}) {
        botao->setAutoDefault(false);
        botao->setDefault(false);
    }
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    stbPrincipal->setSizeGripEnabled(false);
    stbPrincipal->addWidget(new QLabel(this), 1);
    auto *painel = new QLabel(u"UF_frmData"_s, this);
    painel->setObjectName(u"lblStatus"_s);
    stbPrincipal->addWidget(painel, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnConfirmar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(mcData);
    layout->addLayout(botoes);
    layout->addWidget(stbPrincipal);
    resize(360, sizeHint().height());

    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmData::btnCancelarClick);
    // Enter inside the navigator confirms too.
    connect(mcData, &QCalendarWidget::activated, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
}

void TfrmData::FormShow()
{
    if (!Titulo.isEmpty())
        lblTitulo->setText(Titulo);
    // Reset here so that a dialog shown again, or closed through its frame, does not report an
    // earlier confirmation.
    Resultado = false;
    hoje_ = db::DataServidor(db_).date();
    mcData->setSelectedDate(hoje_);
    Data = hoje_;
    mcData->setFocus();
}

void TfrmData::btnConfirmarClick()
{
    // Covers a confirmation that comes before any showing has set hoje_.
    if (!hoje_.isValid())
        hoje_ = db::DataServidor(db_).date();
    const QDate escolhida = mcData->selectedDate();
    // Today itself passes: with today the 10th, the 9th is refused and the 10th accepted.
    if (SomenteFutura && escolhida < hoje_) {
        MensagemSistema(u"Data escolhida deve ser maior ou igual a data de hoje!"_s, u"I"_s);
        mcData->setFocus();
        return;
    }
    // Both are set before accept, which ends the caller's exec.
    Data = escolhida;
    Resultado = true;
    accept();
}

void TfrmData::btnCancelarClick()
{
    // Data still holds the date from FormShow after a cancel, so a caller must look at Resultado
    // first.
    Resultado = false;
    reject();
}

void TfrmData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as after minimising; resetting then
    // would lose the day already picked.
    if (!event->spontaneous())
        FormShow();
}

void TfrmData::keyPressEvent(QKeyEvent *event)
{
    if (!TeclaConfirmaCancela(
            event, [this] { btnConfirmarClick(); }, [this] { btnCancelarClick(); }))
        QDialog::keyPressEvent(event);
}

std::optional<QDate> PerguntaNovaDataEntrega(db::Database &db, QWidget *parent)
{
    TfrmData dialogo(db, parent);
    // The fields go in before exec, because FormShow reads the title as the dialog appears.
    dialogo.Titulo = u"Defina a nova data de entrega do pedido"_s;
    dialogo.SomenteFutura = true;
    dialogo.exec();
    if (!dialogo.Resultado)
        return std::nullopt;
    return dialogo.Data;
}

} // namespace tarvo::sales
