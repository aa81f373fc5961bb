/*
 * Builds two report windows for payable titles, one over a date range and one against a single
 * base date. Each is filled on its first show from the payables module and the server's date.
 * Printing runs the base template's step first, then reads the filter panel, queries the rows
 * through a stored procedure wrapper, lays them out and opens the preview. The wait cursor and the
 * status panel are shared by those steps, and terminaImpressao puts both back at the end of a run
 * that reached the query.
 */
#include "payables/ui/frm_tit_aberto_cp.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "payables/relatorios_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/filtro_titulos_pagar.h"
#include "payables/ui/relatorio_titulos_pagar.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Turns the module pointer into a reference for the constructors that receive no module; with none
// created it throws, so no window is built with a dangling dm_.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

QDateEdit *editData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

// The template's own period is not used by these windows.
void escondePeriodoModelo(TfrmTempRel &w)
{
    for (QWidget *c : {static_cast<QWidget *>(w.lblDtIni), static_cast<QWidget *>(w.lblDtFim),
                       static_cast<QWidget *>(w.mskDtIni), static_cast<QWidget *>(w.mskDtFim)})
        c->hide();
}

// Asks the application context on each call, so the heading follows the company data held at print
// time.
QString nomeEmpresa()
{
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    return empresa.corporateName;
}

// The closing step of a print, whatever happened.
void terminaImpressao(TfrmTempRel &w)
{
    // Pops one override cursor. Qt keeps these as a stack, so each setOverrideCursor in the print
    // methods needs its own restore or the wait cursor would stay on.
    QApplication::restoreOverrideCursor();
    w.stbPainel0->clear();
    w.update();
    w.repaint();
}

} // namespace

TfrmTitAbertoCP::TfrmTitAbertoCP(QWidget *parent) : TfrmTitAbertoCP(moduloDoPrograma(), parent) {}

// dm is kept by reference, so the module must outlive the window. WA_DeleteOnClose makes the
// window delete itself when closed: create it with new and don't use the pointer afterwards.
TfrmTitAbertoCP::TfrmTitAbertoCP(Tdm_pagar &dm, QWidget *parent) : TfrmTempRel(parent), dm_(dm)
{
    setObjectName(u"TfrmTitAbertoCP"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    escondePeriodoModelo(*this);
    auto *corpo = new QVBoxLayout(body());
    auto *datas = new QHBoxLayout;
    wwdtpIni = editData(body(), u"wwdtpIni"_s);
    wwdtpFim = editData(body(), u"wwdtpFim"_s);
    datas->addWidget(new QLabel(u"De"_s, body()));
    datas->addWidget(wwdtpIni);
    datas->addWidget(new QLabel(u"Até"_s, body()));
    datas->addWidget(wwdtpFim);
    wwrdgTipoData = new QGroupBox(u"Tipo de Data"_s, body());
    wwrdgTipoData->setObjectName(u"wwrdgTipoData"_s);
    auto *lt = new QHBoxLayout(wwrdgTipoData);
    rbDataEmissao = new QRadioButton(u"Data Emissão"_s, wwrdgTipoData);
    rbDataVencto = new QRadioButton(u"Data Vencto"_s, wwrdgTipoData);
    // One of the two radios has to start checked; printing reads just rbDataVencto and takes
    // anything else as the emission date.
    rbDataEmissao->setChecked(true);
    lt->addWidget(rbDataEmissao);
    lt->addWidget(rbDataVencto);
    datas->addWidget(wwrdgTipoData);
    datas->addStretch(1);
    corpo->addLayout(datas);
    filtros = new TFiltroTitulosPagar(body());
    corpo->addWidget(filtros);
    corpo->addStretch(1);
}

QString TfrmTitAbertoCP::Caption()
{
    return u":: Titulos em Aberto ::"_s;
}

void TfrmTitAbertoCP::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // mostrada_ limits FormShow to the first show, so hiding and showing the window again keeps
    // the dates and filters the user has set.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmTitAbertoCP::changeEvent(QEvent *event)
{
    TfrmTempRel::changeEvent(event);
    // ActivationChange arrives both on gaining and on losing activation, hence the
    // isActiveWindow() test. mostrada_ keeps the branch reload from running before FormShow has
    // filled the panel.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mostrada_)
        ui::guarded([this] { FormActivate(); });
}

void TfrmTitAbertoCP::FormShow()
{
    filtros->Preenche(dm_, false);
    // The date comes from the database server rather than the workstation, whose clock may differ.
    // Both ends get it, so the initial range is a single day.
    const QDate hoje = db::DataServidor(dm_.Connection()).date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

void TfrmTitAbertoCP::FormActivate()
{
    filtros->PreencheFiliais(dm_);
}

bool TfrmTitAbertoCP::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    // Equal dates pass: 10/05 to 10/05 covers one day, while 10/05 to 09/05 stops here. The wait
    // cursor isn't set yet, so this exit has just the status panel to clear by hand.
    if (wwdtpFim->date() < wwdtpIni->date()) {
        stbPainel0->clear();
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        wwdtpFim->setFocus();
        return false;
    }
    // Turns true as the last step inside the guarded block; an exception before that leaves it
    // false, and that is what the caller gets.
    bool impresso = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::guarded([&] {
        const int origem = filtros->Origem();
        // 1 selects by due date and 0 by emission date. The same number goes to the query and to
        // the layout, which keeps the printed period in line with the rows.
        const int tipoData = rbDataVencto->isChecked() ? 1 : 0;
        const SP_ERP_CONS_TIT_PG_ABERTOS_Args a{.PCOD_EMP = db::currentCompany(),
                                                .PCOD_DIV = filtros->CodigoFilial(),
                                                .PTIPO = origem,
                                                .PCOD_FILTRO = filtros->CodigoFiltro(),
                                                .PTIPO_TIT = filtros->TipoDocumento(),
                                                .PDT_INI = wwdtpIni->date(),
                                                .PDT_FINAL = wwdtpFim->date(),
                                                .PTIPO_DATA = tipoData,
                                                .PCOD_CUSTOS = filtros->CentroCusto(),
                                                .PCONTA_RESULTADO_RED = filtros->ContaResultado()};
        // Origin 0 has its own procedure; the others share one that also gets the origin in PTIPO.
        // Both take the same argument set, so a new filter has to suit the two of them.
        const db::RowSet linhas = origem == 0
                                      ? SP_ERP_CONS_TIT_PG_ABERTOS_GERAL(dm_.Connection(), a)
                                      : SP_ERP_CONS_TIT_PG_ABERTOS(dm_.Connection(), a);
        const ImpressaoTitulosPagar p{nomeEmpresa(), db::DataHoraServidor(dm_.Connection()),
                                      filtros->Cabecalho(), filtros->ObservacaoDaParcela()};
        // Follows the same origin as the query: 1 prints the supplier layout, 2 the expense
        // layout, and 0, like any other value, the general one.
        const LeiauteAbertos leiaute = origem == 1   ? LeiauteAbertos::Fornecedor
                                       : origem == 2 ? LeiauteAbertos::Despesa
                                                     : LeiauteAbertos::Geral;
        // The wait cursor is lifted before the preview opens and set again afterwards, so that
        // terminaImpressao finds one to pop. The depth goes 1, 0, 1 and back to 0; a failed query
        // goes straight from 1 to 0.
        QApplication::restoreOverrideCursor();
        report::ShowPreview(ImprimeTitulosAbertosPagar(linhas, p, leiaute, wwdtpIni->date(),
                                                       wwdtpFim->date(), tipoData),
                            Caption(), this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        impresso = true;
    });
    terminaImpressao(*this);
    return impresso;
}

TfrmTitAtrasoCP::TfrmTitAtrasoCP(QWidget *parent) : TfrmTitAtrasoCP(moduloDoPrograma(), parent) {}

TfrmTitAtrasoCP::TfrmTitAtrasoCP(Tdm_pagar &dm, QWidget *parent) : TfrmTempRel(parent), dm_(dm)
{
    setObjectName(u"TfrmTitAtrasoCP"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    escondePeriodoModelo(*this);
    auto *corpo = new QVBoxLayout(body());
    auto *data = new QHBoxLayout;
    // This window has one date, titled "Data Base", although the field is called wwdtpIni.
    wwdtpIni = editData(body(), u"wwdtpIni"_s);
    data->addWidget(new QLabel(u"Data Base"_s, body()));
    data->addWidget(wwdtpIni);
    data->addStretch(1);
    corpo->addLayout(data);
    filtros = new TFiltroTitulosPagar(body());
    corpo->addWidget(filtros);
    corpo->addStretch(1);
}

QString TfrmTitAtrasoCP::Caption()
{
    return u":: Titulos em Atraso ::"_s;
}

void TfrmTitAtrasoCP::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    // Filters and base date are filled once. Unlike TfrmTitAbertoCP, this window has no activation
    // handler, so the chosen branch survives the closing of the preview.
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmTitAtrasoCP::FormShow()
{
    filtros->Preenche(dm_, true);
    wwdtpIni->setDate(db::DataServidor(dm_.Connection()).date());
}

bool TfrmTitAtrasoCP::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    bool impresso = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ui::guarded([&] {
        const int origem = filtros->Origem();
        // One procedure serves the three origins here, with the origin passed in PORIGEM; the
        // layout below receives the same value, so rows and columns agree. There is no range to
        // check, as a single date is sent.
        const db::RowSet linhas = SP_ERP_CONS_TIT_PG_ATRASO(
            dm_.Connection(), {.PCOD_EMP = db::currentCompany(),
                               .PCOD_DIV = filtros->CodigoFilial(),
                               .PDT_BASE = wwdtpIni->date(),
                               .PTIPO_TIT = filtros->TipoDocumento(),
                               .PCOD_CUSTOS = filtros->CentroCusto(),
                               .PCONTA_RESULTADO_RED = filtros->ContaResultado(),
                               .PORIGEM = origem,
                               .PCOD_FORN = filtros->CodigoFiltro()});
        const ImpressaoTitulosPagar p{nomeEmpresa(), db::DataHoraServidor(dm_.Connection()),
                                      filtros->Cabecalho(), filtros->ObservacaoDaParcela()};
        QApplication::restoreOverrideCursor();
        report::ShowPreview(ImprimeTitulosAtrasoPagar(linhas, p, origem, wwdtpIni->date()),
                            Caption(), this);
        // Balances the restore above: without it terminaImpressao would pop a cursor this method
        // didn't push.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        impresso = true;
    });
    terminaImpressao(*this);
    return impresso;
}

} // namespace tarvo::payables
