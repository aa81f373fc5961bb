/*
 * Prints the SIF/SISP stock balance of the checked branches at a given date. The first show loads
 * the branch and class lists and sets the defaults, and the display type then decides whether the
 * grouping can be chosen. actImprimirExecute turns the controls into a filter, runs the query,
 * builds the document and previews it on request, using the status bar to mark a failed query.
 */
#include "purchasing/ui/rptrel_controle_saldo_sif.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/controle_saldo_sif.h"
#include "purchasing/ui/stock_report_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

TrptrelControleSaldoSIF::TrptrelControleSaldoSIF(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelControleSaldoSIF"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    // Must come before the connects below, which use the actions this call supplies.
    layout->addWidget(barraRelatorio(this, actImprimir, actFechar));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    cxckhbxFilial = new TRyCheckCombo(this);
    cxckhbxFilial->setObjectName(u"cxckhbxFilial"_s);
    cxckhbxFilial->setDelimiter(u","_s);
    cxckhbxFilial->setMinimumWidth(240);
    cmbSIF = new QComboBox(this);
    cmbSIF->setObjectName(u"cmbSIF"_s);
    cmbSIF->setMinimumWidth(240);
    wwdtpData = editorDataRelatorio(this, "wwdtpData");
    grid->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    grid->addWidget(cxckhbxFilial, 1, 0);
    grid->addWidget(new QLabel(u"Classe SIF/SISP"_s, this), 0, 1);
    grid->addWidget(cmbSIF, 1, 1);
    grid->addWidget(new QLabel(u"Posição em"_s, this), 0, 2);
    grid->addWidget(wwdtpData, 1, 2);
    grid->addWidget(grupoOpcoes(this, "grbTipoExibicao", u"Tipo de Exibição"_s,
                                {u"Classificação SIF/SISP"_s, u"Produto"_s, u"Mercadoria"_s,
                                 u"Classe"_s},
                                wwrdgTipoExibicao),
                    2, 0, 1, 2);
    // The box is kept as a member, unlike the display type's, because wwrdgTipoExibicaoChange
    // enables and disables it.
    grbAgrup = grupoOpcoes(this, "grbAgrup", u"Agrupamento"_s,
                           {u"Classificação SIF/SISP"_s, u"Sintético"_s}, wwrdgAgrup);
    grid->addWidget(grbAgrup, 2, 2);
    layout->addStretch(1);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    // idClicked reports user clicks only, so FormShow calls the handler itself to set the initial
    // state.
    connect(wwrdgTipoExibicao, &QButtonGroup::idClicked, this,
            [this] { wwrdgTipoExibicaoChange(); });
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TrptrelControleSaldoSIF::Caption()
{
    return u":: Controle SIF/SISP - Saldo ::"_s;
}

void TrptrelControleSaldoSIF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    // Marked before loading, so FormShow runs once even if it fails, and later shows keep the
    // user's filters.
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TrptrelControleSaldoSIF::FormShow()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope s = app::lookupScope(db_, db::currentCompany(), usuario.userCode);
    PreencheCheckComboFiliais(db_, s, true, true, cxckhbxFilial);
    // Starts with just the first entry checked, whatever the fill left marked, so the check for at
    // least one branch passes unless the list is empty.
    cxckhbxFilial->unselectAll();
    if (cxckhbxFilial->itemCount() > 0)
        cxckhbxFilial->setChecked(0, true);
    PreencheComboClassesSIF(db_, s, true, cmbSIF);
    cmbSIF->setCurrentIndex(0);
    // The position date defaults to the database server's day, so a wrong workstation clock does
    // not shift it.
    wwdtpData->setDate(db_.serverDateTime().date());
    wwrdgTipoExibicaoChange();
    cxckhbxFilial->setFocus();
}

void TrptrelControleSaldoSIF::wwrdgTipoExibicaoChange()
{
    // Grouping applies to display types other than id 0; actImprimirExecute uses the same test
    // when it reads the choice.
    grbAgrup->setEnabled(wwrdgTipoExibicao->checkedId() != 0);
}

// Returns an empty document when no branch is checked, the query fails or nothing is found.
// Otherwise the document is returned whether or not it was previewed.
report::Document TrptrelControleSaldoSIF::actImprimirExecute(bool preview)
{
    if (cxckhbxFilial->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe ao menos uma filial!"_s, u"I"_s);
        cxckhbxFilial->setFocus();
        return {};
    }
    // The disabled grouping box keeps its checked button, so its id is ignored for display type 0.
    // With grouping id 1 checked, display type 2 sends agrupamento 1 and display type 0 sends 0.
    FiltroSaldoSif f;
    f.empresa = db::currentCompany();
    f.filiais = listaCodigosMarcados(cxckhbxFilial);
    f.classeSif = codigoItem(cmbSIF->currentText());
    f.tipoExibicao = wwrdgTipoExibicao->checkedId();
    f.dataBase = wwdtpData->date();
    // "Agrupamento" is read only while it can be changed.
    f.agrupamento = f.tipoExibicao == 0 ? 0 : wwrdgAgrup->checkedId();
    db::RowSet rows;
    try {
        rows = ConsultaSaldoSif(db_, f);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa de Controle de Saldo - SIF! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        // Stays visible after the message is closed, until a later query succeeds and clears it,
        // even one that finds no rows.
        stbPrincipal->showMessage(u"ERRO!"_s);
        return {};
    }
    stbPrincipal->clearMessage();
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return {};
    }
    // Type, date and grouping are copied from the filter rather than read from the controls again,
    // so the heading matches the query that was run. sintetico can therefore not be true for
    // display type 0.
    CabecalhoSaldoSif c;
    c.filiais = cxckhbxFilial->text();
    c.classe = cmbSIF->currentText();
    c.dataBase = f.dataBase;
    c.tipoExibicao = f.tipoExibicao;
    c.sintetico = f.agrupamento == 1;
    c.emissao = db_.serverDateTime();
    report::Document doc = ImprimeSaldoSif(rows, c);
    if (preview)
        report::ShowPreview(doc, Caption(), this);
    return doc;
}

} // namespace tarvo::purchasing
