#include "logistics/ui/frm_rpt_rel_pdn_vinc_rom_carga.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/pedidos_sem_romaneio.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

TfrmrptrelPDNVincRomCarga::TfrmrptrelPDNVincRomCarga(QWidget *parent)
    : TfrmrptrelPDNVincRomCarga(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptrelPDNVincRomCarga::TfrmrptrelPDNVincRomCarga(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(u"frmrptrelPDNVincRomCarga"_s);
    setWindowTitle(u":: Pedidos s/ Romaneio de Carga ::"_s);
    // The period fields inherited from the base form give way to the date editors created below.
    // The casts give the list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(300);
    form->addRow(u"Filial"_s, cbbFilial);
    auto *periodo = new QHBoxLayout;
    wwdtpIni = new QDateEdit(body());
    wwdtpIni->setObjectName(u"wwdtpIni"_s);
    wwdtpFim = new QDateEdit(body());
    wwdtpFim->setObjectName(u"wwdtpFim"_s);
    for (QDateEdit *d : {wwdtpIni, wwdtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
        periodo->addWidget(d);
    }
    periodo->addStretch();
    form->addRow(u"Período"_s, periodo);
    auto *usuarios = new QHBoxLayout;
    cbbUsuarioFat = new QComboBox(body());
    cbbUsuarioFat->setObjectName(u"cbbUsuarioFat"_s);
    cbbUsuarioFat->setMinimumWidth(220);
    bbProcUsuario = new QPushButton(u"Pesquisar Usuários"_s, body());
    bbProcUsuario->setObjectName(u"bbProcUsuario"_s);
    usuarios->addWidget(cbbUsuarioFat);
    usuarios->addWidget(bbProcUsuario);
    usuarios->addStretch();
    form->addRow(u"Usuário de Faturamento"_s, usuarios);
    reiniciaUsuarios();
    connect(bbProcUsuario, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbProcUsuarioClick(); }); });
    // currentIndexChanged also fires for changes made in code, which is why FormActivate blocks it
    // while refilling the branches.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { reiniciaUsuarios(); });
    for (QDateEdit *d : {wwdtpIni, wwdtpFim})
        connect(d, &QDateEdit::dateChanged, this, [this] { reiniciaUsuarios(); });
}

// Only the first show sets the period to today, so hiding and showing the window again keeps the
// dates typed. The blockers hold back the reset that each date change would cause, as FormActivate
// does it once at the end.
void TfrmrptrelPDNVincRomCarga::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    const QSignalBlocker a(wwdtpIni), b(wwdtpFim);
    wwdtpIni->setDate(QDate::currentDate());
    wwdtpFim->setDate(QDate::currentDate());
    ui::guarded([this] { FormActivate(); });
}

bool TfrmrptrelPDNVincRomCarga::event(QEvent *e)
{
    const bool r = TfrmTempRel::event(e);
    // Activation before the first show is ignored, and showEvent makes that first call itself.
    // Coming back from another window selects the first branch again and drops the chosen user,
    // but keeps the period.
    if (e->type() == QEvent::WindowActivate && mostrada_)
        ui::guarded([this] { FormActivate(); });
    return r;
}

void TfrmrptrelPDNVincRomCarga::FormActivate()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    {
        const QSignalBlocker bloqueio(cbbFilial);
        PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode),
                             true, cbbFilial);
        // An index of -1 leaves no branch selected when the user has none to choose from.
        cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    }
    // The blocker has gone out of scope by now. The branch signal was held back, so the users have
    // to be reset here by hand.
    reiniciaUsuarios();
}

void TfrmrptrelPDNVincRomCarga::reiniciaUsuarios()
{
    cbbUsuarioFat->clear();
    cbbUsuarioFat->addItem(u"TODOS"_s);
    cbbUsuarioFat->setCurrentIndex(0);
    cbbUsuarioFat->setEnabled(false);
}

// Reads the code before the first hyphen: "012-Centro" gives 12. Empty text, or text that has no
// number there, gives 0.
int TfrmrptrelPDNVincRomCarga::filialEscolhida() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmrptrelPDNVincRomCarga::bbProcUsuarioClick()
{
    // Two equal dates pass, so a period of one day can be searched.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        MensagemSistema(u"A data inicial não pode ser maior que a final!"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboUsuariosPedidos(
        db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), filialEscolhida(),
        true, wwdtpIni->date().toString(u"yyyy-MM-dd"_s),
        wwdtpFim->date().toString(u"yyyy-MM-dd"_s), cbbUsuarioFat);
    if (cbbUsuarioFat->findText(u"TODOS"_s) < 0)
        cbbUsuarioFat->insertItem(0, u"TODOS"_s);
    cbbUsuarioFat->setCurrentIndex(0);
    // Enabled before the focus is set, because a disabled combo box would not take it.
    cbbUsuarioFat->setEnabled(true);
    cbbUsuarioFat->setFocus();
}

bool TfrmrptrelPDNVincRomCarga::actImprimirExecute()
{
    // The base form has the first word: when it refuses, no query runs.
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Set to true only as the last step inside the guarded block, so a run that breaks off halfway
    // is reported as not done.
    bool feito = false;
    ui::guarded([this, &feito] {
        // A reversed period runs as it stands: it finds no order.
        const db::RowSet linhas = ConsultaPedidosSemRomaneio(
            db_, db::currentCompany(), filialEscolhida(), wwdtpIni->date(), wwdtpFim->date(),
            cbbUsuarioFat->currentText());
        // The heading takes branch, user and period from the same controls as the query, while the
        // issue time comes from the server and not from this machine's clock.
        CabecalhoPedidosSemRomaneio c;
        c.filial = cbbFilial->currentText();
        c.usuario = cbbUsuarioFat->currentText();
        c.inicio = wwdtpIni->date();
        c.fim = wwdtpFim->date();
        c.emissao = db::DataHoraServidor(db_);
        report::ShowPreview(RelatorioPedidosSemRomaneio(linhas, c), windowTitle(), this);
        stbPainel0->setText(u"Impressão Concluída!"_s);
        feito = true;
    });
    return feito;
}

} // namespace tarvo::logistics
