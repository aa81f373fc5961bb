#include "reports/ui/frm_pd_fat_por_usuario.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/invoiced_by_user.h"
#include "reports/report_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmPDFatPorUsuario::TfrmPDFatPorUsuario(QWidget *parent)
    : TfrmPDFatPorUsuario(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPDFatPorUsuario::TfrmPDFatPorUsuario(db::Database &db, QWidget *parent)
    : TfrmRelatorioVendas(db, u"frmPDFatPorUsuario"_s, Caption(), u"UfrmPDFatPorUsuario"_s,
                          parent)
{
    auto *form = new QFormLayout(body());
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(260);
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(grpPeriodo);
    cbbUsuarioFat = new QComboBox(body());
    cbbUsuarioFat->setObjectName(u"cbbUsuarioFat"_s);
    cbbUsuarioFat->setMinimumWidth(200);
    bbProcUsuario = new QPushButton(u"Pesquisar Usuários"_s, body());
    bbProcUsuario->setObjectName(u"bbProcUsuario"_s);
    auto *usuarios = new QHBoxLayout;
    usuarios->addWidget(cbbUsuarioFat);
    usuarios->addWidget(bbProcUsuario);
    form->addRow(u"Usuário de Faturamento"_s, usuarios);
    auto *opcao = new QGroupBox(u"Pesquisa por Pedidos"_s, body());
    auto *linha = new QHBoxLayout(opcao);
    rdbAbertos = new QRadioButton(u"Em Aberto"_s, opcao);
    rdbPagos = new QRadioButton(u"Pagos"_s, opcao);
    rdbAmbos = new QRadioButton(u"Ambos"_s, opcao);
    // Radio buttons under one parent exclude each other, so this group box and the "Situação" one
    // below each hold a choice of their own.
    for (QRadioButton *b : {rdbAbertos, rdbPagos, rdbAmbos})
        linha->addWidget(b);
    rdbAmbos->setChecked(true);
    form->addRow(opcao);
    auto *situacao = new QGroupBox(u"Situação"_s, body());
    situacao->setObjectName(u"rdgSituacao"_s);
    auto *linha2 = new QHBoxLayout(situacao);
    for (const QString &t : {u"Finalizado"_s, u"Aberto"_s, u"Cancelado"_s, u"Todos"_s}) {
        rdgSituacao << new QRadioButton(t, situacao);
        linha2->addWidget(rdgSituacao.back());
    }
    rdgSituacao.front()->setChecked(true);
    form->addRow(situacao);
    connect(bbProcUsuario, &QPushButton::clicked, this, [this] { bbProcUsuarioClick(); });
    // The three inputs of the user search. They are connected after the controls are built, as the
    // slot works on cbbUsuarioFat.
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] { reiniciaUsuarios(); });
    connect(wwdtpIni, &QDateEdit::dateChanged, this, [this] { reiniciaUsuarios(); });
    connect(wwdtpFim, &QDateEdit::dateChanged, this, [this] { reiniciaUsuarios(); });
}

QString TfrmPDFatPorUsuario::Caption()
{
    return u" :: Pedidos Faturados P/ Usuários ::"_s;
}

void TfrmPDFatPorUsuario::FormShow()
{
    TfrmRelatorioVendas::FormShow();
    preparaFiltros();
}

// Each time the window becomes active: the branches again, the first chosen, users reset.
void TfrmPDFatPorUsuario::preparaFiltros()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), true,
                         cbbFilial);
    // With no branch to offer the index is -1, which the search and the print both turn into
    // branch 0.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? 0 : -1);
    // Choosing the branch above may already have run reiniciaUsuarios, but that one returns early
    // while the combo is not visible, so the reset is done here as well.
    cbbUsuarioFat->clear();
    cbbUsuarioFat->addItem(u"TODOS"_s);
    cbbUsuarioFat->setCurrentIndex(0);
    cbbUsuarioFat->setEnabled(false);
}

void TfrmPDFatPorUsuario::changeEvent(QEvent *event)
{
    TfrmRelatorioVendas::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation;
    // isActiveWindow keeps the gain, so the filters stay as they are when the user leaves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::guarded([&] { preparaFiltros(); });
}

void TfrmPDFatPorUsuario::reiniciaUsuarios()
{
    // Signals sent while the filters are filled before the window is on screen end here.
    if (!cbbUsuarioFat->isVisible())
        return;
    cbbUsuarioFat->clear();
    cbbUsuarioFat->addItem(u"TODOS"_s);
    cbbUsuarioFat->setCurrentIndex(0);
    cbbUsuarioFat->setEnabled(false);
}

void TfrmPDFatPorUsuario::bbProcUsuarioClick()
{
    // Equal dates pass, so a single day can be searched.
    if (wwdtpFim->date() < wwdtpIni->date())
        return;
    ui::guarded([&] {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const int filial =
            cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
        PreencheComboUsuariosPedidos(
            db_, app::lookupScope(db_, db::currentCompany(), user.userCode), filial, true,
            wwdtpIni->date().toString(Qt::ISODate), wwdtpFim->date().toString(Qt::ISODate),
            cbbUsuarioFat);
        // Enabled after the fill, so an exception in the query leaves the combo disabled.
        cbbUsuarioFat->setEnabled(true);
        cbbUsuarioFat->setFocus();
    });
}

bool TfrmPDFatPorUsuario::actImprimirExecute()
{
    // Stays false when imprime throws or stops early, as the assignment is then not reached or
    // carries false.
    bool impresso = false;
    ui::guarded([&] { impresso = imprime(); });
    stbPainel0->setText(u"Impressão Concluída!"_s);
    return impresso;
}

bool TfrmPDFatPorUsuario::imprime()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    const int filial = cbbFilial->currentIndex() < 0 ? 0 : CodigoItem(cbbFilial->currentText());
    int situacao = 0;
    for (int i = 0; i < rdgSituacao.size(); ++i)
        if (rdgSituacao[i]->isChecked())
            situacao = i;
    // The chosen button serves twice: its text goes to the heading, and its identity gives POPCAO,
    // 1 for Pagos, 2 for Em Aberto and 0 for Ambos.
    QRadioButton *opcao = rdbPagos->isChecked() ? rdbPagos
                          : rdbAbertos->isChecked() ? rdbAbertos
                                                    : rdbAmbos;
    const QString usuario = cbbUsuarioFat->currentText();
    // Sent as they stand: no period check here.
    const db::RowSet rows = SP_ERP_CONS_PD_FATURADOS_POR_USUARIO(
        db_, {.PCOD_EMP = db::currentCompany(), .PCOD_DIV = filial, .PDT_INI = wwdtpIni->date(),
              .PDT_FIM = wwdtpFim->date(), .PUSUARIO = usuario,
              .POPCAO = opcao == rdbPagos ? 1 : opcao == rdbAbertos ? 2 : 0,
              .PSITUACAO = situacao});
    const CabecalhoFaturadosPorUsuario cab{cbbFilial->currentText(), opcao->text(),
                                           wwdtpIni->text(), wwdtpFim->text(),
                                           !usuario.isEmpty() && usuario != u"TODOS"_s};
    report::ShowPreview(DesenhaFaturadosPorUsuario(rows, cab), Caption(), this);
    return true;
}

} // namespace tarvo::reports
