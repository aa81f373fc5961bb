/*
 * Builds the filter window of the stock turnover report and turns its choices into a previewed
 * document. The first show fills the filters. After that, choosing a branch, department, section
 * or category refills each level below it, because the lower lists depend on the codes chosen
 * above. Printing copies the widgets into a filter record, has that record checked, runs the
 * query, and passes the rows with a heading of readable texts to the layout function. The widgets
 * themselves hold the state between these steps, so filling must come before printing.
 */
#include "purchasing/ui/rptrel_giro_estoque.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/giro_estoque.h"
#include "purchasing/ui/stock_report_widgets.h"

#include <QAbstractButton>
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

namespace {

// Built anew on each call from the current company and the logged-in user, so a refill uses the
// context in force at that moment and not one kept from when the window opened.
app::LookupScope escopo(db::Database &db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return app::lookupScope(db, db::currentCompany(), usuario.userCode);
}

// Gives the caption of the checked option for the report heading. A group with nothing checked
// yields an empty text, since checkedButton() is null then.
QString textoOpcao(const QButtonGroup *g)
{
    return g->checkedButton() ? g->checkedButton()->text() : QString();
}

} // namespace

// Only builds and wires the widgets; no list is read from the database here, so the combos stay
// empty until FormShow runs.
TrptrelGiroEstoque::TrptrelGiroEstoque(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"rptrelGiroEstoque"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    // barraRelatorio fills in actImprimir and actFechar through its arguments, so it has to run
    // before the connect calls that use them.
    layout->addWidget(barraRelatorio(this, actImprimir, actFechar));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto combo = [this](const char *nome) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setMinimumWidth(220);
        return c;
    };
    cbbFilial = combo("cbbFilial");
    cbbDepartamento = combo("cbbDepartamento");
    cbbSecao = combo("cbbSecao");
    cbbCategoriaLocal = combo("cbbCategoriaLocal");
    cbbSubCategoria = combo("cbbSubCategoria");
    auto check = [this](const char *nome) {
        auto *c = new TRyCheckCombo(this);
        c->setObjectName(QLatin1String(nome));
        c->setDelimiter(u","_s);
        c->setMinimumWidth(220);
        return c;
    };
    cxckhbxFabricante = check("cxckhbxFabricante");
    cxckhbxClasse = check("cxckhbxClasse");
    cxckhbxSetorEstoque = check("cxckhbxSetorEstoque");
    wwdtpIni = editorDataRelatorio(this, "wwdtpIni");
    wwdtpFim = editorDataRelatorio(this, "wwdtpFim");
    // The order of this table is the order on screen, filled in two columns from left to right.
    const std::pair<const char *, QWidget *> campos[] = {
        {"Filial", cbbFilial},         {"Departamento", cbbDepartamento},
        {"Seção", cbbSecao},           {"Categoria/Local", cbbCategoriaLocal},
        {"Sub-Categoria", cbbSubCategoria}, {"Fabricante", cxckhbxFabricante},
        {"Classe", cxckhbxClasse},     {"Setor de Estoque", cxckhbxSetorEstoque},
        {"Data Inicial", wwdtpIni},    {"Data Final", wwdtpFim}};
    int i = 0;
    for (const auto &[rotulo, campo] : campos) {
        // Each pair of fields takes two grid rows, labels above editors. For i = 3, i / 2 is 1, so
        // the label goes to row 2 and the field to row 3, both in column 1. The labels are decoded
        // as UTF-8 because some carry accents, which Latin-1 decoding would garble.
        grid->addWidget(new QLabel(QString::fromUtf8(rotulo), this), (i / 2) * 2, i % 2);
        grid->addWidget(campo, (i / 2) * 2 + 1, i % 2);
        ++i;
    }
    auto *opcoes = new QGridLayout;
    layout->addLayout(opcoes);
    // grupoOpcoes hands back the button group through its last argument. Printing later reads the
    // checked id of these groups, so the order of the captions is part of the filter's meaning:
    // reordering them would change what an id selects.
    opcoes->addWidget(grupoOpcoes(this, "grbSituacaoProd", u"Situação- Produto"_s,
                                  {u"Ativos"_s, u"Inativos"_s, u"Ambos"_s}, wwrdgSituacaoProd),
                      0, 0);
    opcoes->addWidget(grupoOpcoes(this, "grbAgrupamento", u"Agrupamento"_s,
                                  {u"Produto"_s, u"Classe"_s, u"Setor"_s, u"Fabricante"_s},
                                  wwrdgAgrupamento),
                      0, 1);
    opcoes->addWidget(grupoOpcoes(this, "grbTipoOrdem", u"Tipo Ordenação"_s,
                                  {u"Decrescente"_s, u"Crescente"_s}, wwrdgTipoOrdem),
                      1, 0);
    opcoes->addWidget(grupoOpcoes(this, "grbTipoPesquisaData", u"Data - Vendas"_s,
                                  {u"Pedido"_s, u"Entrega"_s}, wwrdgTipoPesquisaData),
                      1, 1);
    opcoes->addWidget(grupoOpcoes(this, "grbOrdem", u"Ordenação"_s,
                                  {u"Giro de Estoque"_s, u"Qtd.Entrada (Unid.)"_s,
                                   u"Qtd.Saida (Unid.)"_s, u"Qtd.Entrada (Dias)"_s,
                                   u"Qtd.Saida (Dias)"_s},
                                  wwrdgOrdem),
                      2, 0, 1, 2);
    layout->addStretch(1);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    layout->addWidget(stbPrincipal);

    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actFechar, &QAction::triggered, this, [this] { close(); });
    // The activated signal comes from a user's choice, not from setCurrentIndex. Refilling a combo
    // in code therefore does not start the cascade by itself; the handlers call one another
    // explicitly.
    connect(cbbFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbFilialChange(); }); });
    connect(cbbDepartamento, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbDepartamentoChange(); }); });
    connect(cbbSecao, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbSecaoChange(); }); });
    connect(cbbCategoriaLocal, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbCategoriaLocalChange(); }); });
    // Closing destroys the window, so it must be created with new, and pointers to it or its
    // widgets are invalid once it has been closed.
    setAttribute(Qt::WA_DeleteOnClose);
}

QString TrptrelGiroEstoque::Caption()
{
    return u":: Giro de Estoque ::"_s;
}

// Show events can come again, for example after the window was hidden. The flag keeps the user's
// filters from being reset then, and it is set before FormShow so that a failed or nested show
// does not run the filling twice.
void TrptrelGiroEstoque::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

int TrptrelGiroEstoque::filial() const
{
    return codigoItem(cbbFilial->currentText());
}

void TrptrelGiroEstoque::FormShow()
{
    const app::LookupScope s = escopo(db_);
    PreencheComboFiliais(db_, s, false, cbbFilial);
    // Selecting the item in code emits no activated signal, so cbbFilialChange is called by hand
    // to load the four dependent combos for this branch.
    cbbFilial->setCurrentIndex(0);
    cbbFilialChange();
    PreencheCheckComboFabricantes(db_, s, u"A"_s, true, true, cxckhbxFabricante);
    PreencheCheckComboClasses(db_, s, u"A"_s, true, true, cxckhbxClasse);
    PreencheCheckComboSetoresEstoque(db_, s, u"A"_s, true, true, cxckhbxSetorEstoque);
    for (TRyCheckCombo *c : {cxckhbxFabricante, cxckhbxClasse, cxckhbxSetorEstoque}) {
        // Starts from a known state with just the first item checked. The count is tested because
        // a user's scope may leave a list empty, and there is then no item 0 to check.
        c->unselectAll();
        if (c->itemCount() > 0)
            c->setChecked(0, true);
    }
    // Both dates start at the database server's day, so the default period does not depend on the
    // workstation clock.
    const QDate hoje = db_.serverDateTime().date();
    wwdtpIni->setDate(hoje);
    wwdtpFim->setDate(hoje);
}

// Refills the level's combo (0 departments … 3 subcategories) on its all item; each level is
// enabled only when the one above it has a choice.
void TrptrelGiroEstoque::recarrega(QComboBox *combo, int nivel)
{
    const app::LookupScope s = escopo(db_);
    // The parent codes are read from the combos as they stand now. That is why the cascade must
    // run from top to bottom: level 2, for instance, needs the section combo already refilled and
    // back on its first item.
    const int depto = codigoItem(cbbDepartamento->currentText());
    const int secao = codigoItem(cbbSecao->currentText());
    const int local = codigoItem(cbbCategoriaLocal->currentText());
    switch (nivel) {
    case 0: PreencheComboDepartamentos(db_, s, filial(), true, combo); break;
    case 1: PreencheComboSecoes(db_, s, filial(), depto, true, combo); break;
    case 2: PreencheComboLocais(db_, s, filial(), depto, secao, true, combo); break;
    default: PreencheComboSubcategorias(db_, s, filial(), depto, secao, local, true, combo);
    }
    combo->setCurrentIndex(0);
    // Entry n is the code of the level above level n; departments have the constant 1 and so stay
    // enabled. With department 5 and section on its all item, the section combo is enabled and the
    // category combo is not. The level must lie between 0 and 3, as it indexes this array.
    const int acima[] = {1, depto, secao, local};
    combo->setEnabled(acima[nivel] > 0);
}

void TrptrelGiroEstoque::cbbFilialChange()
{
    recarrega(cbbDepartamento, 0);
    cbbDepartamentoChange();
}

void TrptrelGiroEstoque::cbbDepartamentoChange()
{
    recarrega(cbbSecao, 1);
    cbbSecaoChange();
}

void TrptrelGiroEstoque::cbbSecaoChange()
{
    recarrega(cbbCategoriaLocal, 2);
    cbbCategoriaLocalChange();
}

void TrptrelGiroEstoque::cbbCategoriaLocalChange()
{
    recarrega(cbbSubCategoria, 3);
}

// Runs check, query and layout in that order and returns an empty document as soon as one step
// cannot go on, after telling the user why.
report::Document TrptrelGiroEstoque::actImprimirExecute(bool preview)
{
    FiltroGiroEstoque f;
    f.empresa = db::currentCompany();
    f.filial = filial();
    f.inicio = wwdtpIni->date();
    f.fim = wwdtpFim->date();
    f.tipoData = wwrdgTipoPesquisaData->checkedId();
    f.fabricantes = listaCodigosMarcados(cxckhbxFabricante);
    f.classes = listaCodigosMarcados(cxckhbxClasse);
    f.setores = listaCodigosMarcados(cxckhbxSetorEstoque);
    f.departamento = codigoItem(cbbDepartamento->currentText());
    f.secao = codigoItem(cbbSecao->currentText());
    f.categoria = codigoItem(cbbCategoriaLocal->currentText());
    f.subcategoria = codigoItem(cbbSubCategoria->currentText());
    f.ativos = wwrdgSituacaoProd->checkedId();
    f.agrupamento = wwrdgAgrupamento->checkedId();
    f.ordem = wwrdgOrdem->checkedId();
    f.tipoOrdem = wwrdgTipoOrdem->checkedId();
    if (const QString recusa = RecusaFiltroGiroEstoque(f); !recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        // Moves the focus to the field to correct, testing the period first and falling back to
        // the stock sectors. An end date one day before the start picks the end date; equal dates
        // do not. The list text "()" means nothing is checked. The cast gives the branches a
        // common pointer type, since the editors and check combos are different classes.
        QWidget *foco = f.fim < f.inicio                ? static_cast<QWidget *>(wwdtpFim)
                        : f.fabricantes == u"()"_s ? cxckhbxFabricante
                        : f.classes == u"()"_s     ? cxckhbxClasse
                                                   : cxckhbxSetorEstoque;
        foco->setFocus();
        return {};
    }
    stbPrincipal->showMessage(u"AGUARDE, ESTA PESQUISA PODE DEMORAR ALGUNS MINUTOS..."_s);
    db::RowSet rows;
    // Caught here so that the wait message is removed and the caller gets an empty document
    // instead of an exception.
    try {
        rows = ConsultaGiroEstoque(db_, f);
    } catch (const std::exception &e) {
        stbPrincipal->clearMessage();
        MensagemSistema(u"Erro ao realizar pesquisa! Msg.Original: "_s + errorMessage(e), u"E"_s);
        return {};
    }
    stbPrincipal->clearMessage();
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há dados a serem impressos!"_s, u"I"_s);
        return {};
    }
    // The heading takes the visible texts while the query took the codes, so the printed page
    // names the filters as the user saw them.
    CabecalhoGiroEstoque c;
    c.filial = cbbFilial->currentText();
    c.fabricantes = cxckhbxFabricante->text();
    c.classes = cxckhbxClasse->text();
    c.setores = cxckhbxSetorEstoque->text();
    c.ordem = textoOpcao(wwrdgOrdem);
    c.tipoOrdem = textoOpcao(wwrdgTipoOrdem);
    c.situacao = textoOpcao(wwrdgSituacaoProd);
    // Id 1 is the second option of the group, delivery; any other id prints as the order date.
    c.tipoData = f.tipoData == 1 ? u"Data de Entrega"_s : u"Data do Pedido"_s;
    c.departamento = cbbDepartamento->currentText();
    c.secao = cbbSecao->currentText();
    c.categoria = cbbCategoriaLocal->currentText();
    c.subcategoria = cbbSubCategoria->currentText();
    c.agrupamento = textoOpcao(wwrdgAgrupamento);
    c.inicio = f.inicio;
    c.fim = f.fim;
    c.emissao = db_.serverDateTime();
    report::Document doc = ImprimeGiroEstoque(rows, c);
    if (preview)
        report::ShowPreview(doc, Caption(), this);
    return doc;
}

} // namespace tarvo::purchasing
