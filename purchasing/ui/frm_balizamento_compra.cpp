/*
 * Asks for the filters of a stock balance report of one branch and shows its preview. The base
 * window supplies branch, grouping and order; this one adds the stock side and the product
 * situation, whose button ids become the codes for the query and the words for the heading.
 * Printing passes through the base checks, then builds the filter, queries and opens the preview.
 * The window is registered under a class key so that it can be found again while open.
 */
#include "purchasing/ui/frm_balizamento_compra.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "purchasing/balizamento_compras.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

const QString kUnit = u"UR_rptrelBalizamentoCompra"_s;
// The same key registers, finds and withdraws the window; a different value in one of those places
// would break the lookup.
const QString kClasse = u"TfrmBalizamentoCompra"_s;

} // namespace

TfrmBalizamentoCompra::TfrmBalizamentoCompra(db::Database &db, QWidget *parent)
    : TfrmRelEstoqueAgrupado(db, parent)
{
    setObjectName(u"frmBalizamentoCompra"_s);
    setWindowTitle(Caption());
    // Closing deletes the window, so it must be created with new; the destructor then takes it out
    // of the registry.
    setAttribute(Qt::WA_DeleteOnClose);
    stbPainel1->setText(kUnit);
    wwrdgEstoque = grupoOpcoes(u"Tipo Balizamento do Estoque"_s, u"wwrdgEstoque"_s,
                               {u"Acima"_s, u"Abaixo"_s, u"Ambos"_s}, estoque_);
    filtros()->addWidget(wwrdgEstoque);
    wwrdgSit = grupoOpcoes(u"Situação"_s, u"wwrdgSit"_s, {u"Ativo"_s, u"Inativo"_s, u"Ambos"_s},
                           sit_);
    filtros()->addWidget(wwrdgSit);
    ui::registraInstanciaUnica(kClasse, this);
}

TfrmBalizamentoCompra::~TfrmBalizamentoCompra()
{
    ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmBalizamentoCompra::Caption()
{
    return u":: Balizamento de Compras ::"_s;
}

TfrmBalizamentoCompra *TfrmBalizamentoCompra::instance()
{
    return ui::instanciaUnica<TfrmBalizamentoCompra>(kClasse);
}

void TfrmBalizamentoCompra::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    stbPainel1->setText(kUnit);
    // Spontaneous events come from the window system, as when a minimised window is restored.
    // Together with shown_ this keeps FormShow to the first display, so later ones do not reset
    // the user's filters.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmBalizamentoCompra::FormShow()
{
    PreencheFiliais(false);
    cbbFilial->setFocus();
    rdbClasse->setChecked(true);
}

bool TfrmBalizamentoCompra::actImprimirExecute()
{
    if (!TfrmTempRel::actImprimirExecute())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    stbPainel0->setText(u"Aguarde..."_s);
    bool printed = false;
    // Errors of the routine reach the application's error display; the cursor always comes back.
    ui::guarded([&] { printed = ImprimeBalizamento(); });
    QApplication::restoreOverrideCursor();
    stbPainel0->setText(u"Impressão Concluída!"_s);
    return printed;
}

bool TfrmBalizamentoCompra::ImprimeBalizamento()
{
    QString lista;
    if (!MontaListaGrupos(lista))
        return false;
    // The four tables are read by button id, so their order must match the options given in the
    // constructor: id 1 of the stock group gives "B" and "Abaixo". With nothing checked
    // checkedId() is -1, which qMax turns into the first option.
    static const char *const tipos[] = {"A", "B", "T"};
    static const char *const tiposTexto[] = {"Acima", "Abaixo", "Ambos"};
    static const char *const sits[] = {"S", "N", "A"};
    static const char *const sitsTexto[] = {"Ativos", "Inativos", "Ambos"};
    const int tipo = qMax(0, estoque_->checkedId());
    const int sit = qMax(0, sit_->checkedId());
    FiltroBalizamento filtro;
    filtro.empresa = db::currentCompany();
    filtro.filial = filialSelecionada();
    filtro.ordem = ordem();
    filtro.grupos = lista;
    filtro.sit = QString::fromLatin1(sits[sit]);
    filtro.tipoBal = QString::fromLatin1(tipos[tipo]);
    filtro.custoFilial =
        db_.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed() ==
        u"S"_s;
    const db::RowSet rows = ConsultaBalizamento(db_, filtro);
    CabecalhoBalizamento cabecalho;
    cabecalho.ordem = filtro.ordem;
    cabecalho.filial = cbbFilial->currentText();
    cabecalho.situacao = QString::fromUtf8(sitsTexto[sit]);
    cabecalho.balizamento = QString::fromUtf8(tiposTexto[tipo]);
    cabecalho.emissao = QDateTime::currentDateTime();
    // The qualifier picks the free function that builds the report; the method of the same name
    // would hide it.
    report::ShowPreview(purchasing::ImprimeBalizamento(rows, cabecalho),
                        u"Balizamento de Compras"_s, this);
    return true;
}

} // namespace tarvo::purchasing
