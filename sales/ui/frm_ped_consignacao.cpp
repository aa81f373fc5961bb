/*
 * Asks for one return date and keeps the answer for whoever opened the dialog. Showing the window
 * fills the date edit from the database server; the confirm and cancel handlers then set
 * confirmado_, and confirming also copies the date before closing. The caller reads both values
 * back through the header's accessors once the window is closed.
 */
#include "sales/ui/frm_ped_consignacao.h"

#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// Literals here hold accented letters such as "Devolução", so they are decoded as UTF-8.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

Tfrm_Ped_Consignacao::Tfrm_Ped_Consignacao(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(text("frm_Ped_Consignacao"));
    setWindowTitle(Caption());

    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(text("Nos informe mais alguns detalhes :)"), this);
    titulo->setObjectName(text("lblTitulo"));
    QFont fonte = titulo->font();
    fonte.setBold(true);
    // Scales the inherited size instead of fixing one: a 10 point font becomes 12.
    fonte.setPointSizeF(fonte.pointSizeF() * 1.2);
    titulo->setFont(fonte);
    layout->addWidget(titulo);

    auto *data = new QHBoxLayout;
    auto *rotulo = new QLabel(text("Data da Devolução:"), this);
    rotulo->setObjectName(text("lblDataDevolucao"));
    dtpDataDevolucao = new QDateEdit(this);
    dtpDataDevolucao->setObjectName(text("dtpDataDevolucao"));
    dtpDataDevolucao->setCalendarPopup(true);
    dtpDataDevolucao->setDisplayFormat(text("dd/MM/yyyy"));
    dtpDataDevolucao->setMinimumWidth(130);
    rotulo->setBuddy(dtpDataDevolucao);
    data->addWidget(rotulo);
    data->addWidget(dtpDataDevolucao);
    data->addStretch(1);
    layout->addLayout(data);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnConfirmar = new QPushButton(text("C&onfirmar"), this);
    btnConfirmar->setObjectName(text("btnConfirmar"));
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(text("&Cancelar"), this);
    btnCancelar->setObjectName(text("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCancelarClick(); }); });
}

QString Tfrm_Ped_Consignacao::Caption()
{
    return text(":: Consignação ::");
}

void Tfrm_Ped_Consignacao::showEvent(QShowEvent *event)
{
    // Runs at each show event, so a date picked in an earlier showing is replaced by the server's.
    QDialog::showEvent(event);
    // The server's date, so that every workstation proposes the same day.
    ui::guarded([this] { dtpDataDevolucao->setDate(db::DataServidor(db_).date()); });
}

void Tfrm_Ped_Consignacao::btnConfirmarClick()
{
    // Both members are set before accept(), which ends the modal loop and lets the caller read
    // them.
    confirmado_ = true;
    dataDevolucao_ = dtpDataDevolucao->date();
    accept();
}

void Tfrm_Ped_Consignacao::btnCancelarClick()
{
    // dataDevolucao_ keeps its earlier value here, so it means something only while Confirmado()
    // is true.
    confirmado_ = false;
    reject();
}

} // namespace tarvo::sales
