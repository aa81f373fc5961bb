/*
 * Builds the dialog for bank remittances and returns, with one tab for each and a third for their
 * audit. The constructor does all the work: it creates the controls, lays them out, adds the tabs
 * and connects the signals last. The controls are kept in public members, so a caller can set them
 * as soon as the object exists. The bank, portfolio and branch combos start empty, as nothing here
 * fills them.
 */
#include "receivables/ui/frm_ger_cob_escr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Names a widget and returns it with its own type, so creation, naming and assignment fit in one
// statement without a cast. The pointer must not be null.
template <class W> W *nomeCentral(W *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

// Gives the dates of the period the same calendar popup and the day-first display, for example
// 05/03/2024.
QDateEdit *dataCentral(QWidget *pai, const QString &nome)
{
    auto *d = nomeCentral(new QDateEdit(pai), nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

QString TfrmGerCobEscr::Caption()
{
    return u":: Central de Cobrança Escritural ::"_s;
}

TfrmGerCobEscr::TfrmGerCobEscr(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmGerCobEscr"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    pgcPrincipal = nomeCentral(new QTabWidget(this), u"pgcPrincipal"_s);
    tbsRemessa = nomeCentral(new QWidget(pgcPrincipal), u"tbsRemessa"_s);
    tbsRetorno = nomeCentral(new QWidget(pgcPrincipal), u"tbsRetorno"_s);
    tbsAuditoria = nomeCentral(new QWidget(pgcPrincipal), u"tbsAuditoria"_s);

    auto *rem = new QFormLayout(tbsRemessa);
    dblckFilialRemessa = nomeCentral(new QComboBox(tbsRemessa), u"dblckFilialRemessa"_s);
    cbbBanco = nomeCentral(new QComboBox(tbsRemessa), u"cbbBanco"_s);
    cbbCarCob = nomeCentral(new QComboBox(tbsRemessa), u"cbbCarCob"_s);
    edtPathArqInt = nomeCentral(new QLineEdit(tbsRemessa), u"edtPathArqInt"_s);
    edtPathArqInt->setMinimumWidth(360);
    wwdbdtDataIni = dataCentral(tbsRemessa, u"wwdbdtDataIni"_s);
    wwdbdtDataFim = dataCentral(tbsRemessa, u"wwdbdtDataFim"_s);
    chbBoletoEmitido =
        nomeCentral(new QCheckBox(u"Emissão Interna"_s, tbsRemessa), u"chbBoletoEmitido"_s);
    cxPesq = nomeCentral(new QPushButton(u"Pesquisar"_s, tbsRemessa), u"cxPesq"_s);
    rem->addRow(u"Filial"_s, dblckFilialRemessa);
    rem->addRow(u"Banco"_s, cbbBanco);
    rem->addRow(u"Carteira"_s, cbbCarCob);
    rem->addRow(u"Arquivo"_s, edtPathArqInt);
    // The two dates, the check box and the button share one form row. The stretch at the end keeps
    // them together on the left when the window is widened.
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(wwdbdtDataIni);
    periodo->addWidget(wwdbdtDataFim);
    periodo->addWidget(chbBoletoEmitido);
    periodo->addWidget(cxPesq);
    periodo->addStretch(1);
    rem->addRow(u"Período"_s, periodo);
    rem->addRow(new QLabel(u"Rotina ainda não disponível"_s, tbsRemessa));

    auto *ret = new QFormLayout(tbsRetorno);
    cbbBancoRet = nomeCentral(new QComboBox(tbsRetorno), u"cbbBancoRet"_s);
    cbbCarCobRet = nomeCentral(new QComboBox(tbsRetorno), u"cbbCarCobRet"_s);
    ret->addRow(u"Banco"_s, cbbBancoRet);
    ret->addRow(u"Carteira"_s, cbbCarCobRet);
    ret->addRow(new QLabel(u"Rotina ainda não disponível"_s, tbsRetorno));

    auto *aud = new QVBoxLayout(tbsAuditoria);
    aud->addWidget(new QLabel(u"Rotina ainda não disponível"_s, tbsAuditoria));

    // The order of these calls sets the tab indexes: 0 for Remessa, 1 for Retorno and 2 for
    // Auditoria.
    pgcPrincipal->addTab(tbsRemessa, u"Remessa"_s);
    pgcPrincipal->addTab(tbsRetorno, u"Retorno"_s);
    pgcPrincipal->addTab(tbsAuditoria, u"Auditoria Remessa/Retorno"_s);
    layout->addWidget(pgcPrincipal);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnFechar = nomeCentral(new QPushButton(u"&Fechar"_s, this), u"btnFechar"_s);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    // Closing with this button ends the dialog as accepted, so exec returns Accepted.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { pgcPrincipalChange(); });
    connect(cxPesq, &QPushButton::clicked, this, [this] { cxPesqClick(); });
}

// The centre's own routines are not built yet: its handlers keep the choices as preset.
void TfrmGerCobEscr::pgcPrincipalChange() {}
void TfrmGerCobEscr::cbbCarCobChange() {}
void TfrmGerCobEscr::cxPesqClick() {}

} // namespace tarvo::receivables
