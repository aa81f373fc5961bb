/*
 * Maintains the purchase order layout of the current company: a row of CC_LAYOUT_PEDIDOS edited
 * through the base form's actions, plus a report template opened in a designer or a preview. A new
 * layout is offered only while the company has none. After the dataset changes state, the actions
 * call recarrega, which brings the editors and buttons in line with it. Design and Preview act
 * only while the row is being inserted or edited; Design saves the row first, as the template is
 * stored under its description, and then puts the form back into editing.
 */
#include "purchasing/ui/frm_layout_pedido_compra.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_designer.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "purchasing/layout_pedido_compra.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

// Doubles as the list of visible grid columns: a field missing here, such as COD_EMP, stays
// hidden. The names must be in upper case, because AfterOpen upper-cases only the dataset's side
// of the comparison.
const QList<QPair<QString, QString>> kColunasGrade{
    {u"CODIGO"_s, u"Código"_s},           {u"DESCRICAO"_s, u"Descrição"_s},
    {u"USUARIO_CAD"_s, u"Usuário Cad"_s}, {u"DATA_CAD"_s, u"Data Cad"_s},
    {u"USUARIO_ALT"_s, u"Usuário Alt"_s}, {u"DATA_ALT"_s, u"Data Alt"_s}};

} // namespace

TfrmLayoutPedidoCompra::TfrmLayoutPedidoCompra(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), db_(db), layouts_(db)
{
    setObjectName(u"frmLayoutPedidoCompra"_s);
    setWindowTitle(Caption());
    // actSalvarExecute checks the user's rights with these same three values, so the two places
    // have to change together.
    setRoutine(u"Compras"_s, 8, 3);
    layouts_.setName(u"adodtsLayoutPedidoCompra"_s);
    layouts_.setSql(u"SELECT CODIGO, DESCRICAO, USUARIO_CAD, DATA_CAD, USUARIO_ALT, DATA_ALT, "
                    "COD_EMP FROM CC_LAYOUT_PEDIDOS WHERE COD_EMP = ? ORDER BY CODIGO"_s);
    layouts_.setUpdateTable(u"CC_LAYOUT_PEDIDOS"_s);
    layouts_.setKeyFields(u"CODIGO"_s);
    layouts_.AfterOpen = [](db::Dataset &rows) {
        for (int n = 0; n < rows.FieldCount(); ++n) {
            db::Field &field = rows.Fields(n);
            // Hidden first and shown again only on a match, so a column added to the SELECT does
            // not appear in the grid until it is given a title in kColunasGrade.
            field.SetVisible(false);
            for (const auto &[nome, titulo] : kColunasGrade)
                if (nome == field.FieldName().toUpper()) {
                    field.SetDisplayLabel(titulo);
                    field.SetVisible(true);
                }
        }
    };
    setDataset(&layouts_);
    rdbOpc1->setText(u"Descrição"_s);
    rdbOpc1->setChecked(true);
    rdbOpc2->setVisible(false);
    rdbOpc3->setVisible(false);

    binder_ = new ui::DatasetEditorBinder(layouts_, this);
    auto *pagina = new QVBoxLayout(tbsDetalhe);
    auto *grupo = new QGroupBox(u"Layout"_s, tbsDetalhe);
    grupo->setObjectName(u"grbLayout"_s);
    auto *form = new QFormLayout(grupo);
    dbedtCodigo = new QLineEdit(grupo);
    dbedtCodigo->setObjectName(u"dbedtCodigo"_s);
    binder_->bindDisplay(dbedtCodigo, u"CODIGO"_s);
    form->addRow(u"Código"_s, dbedtCodigo);
    dbedtDescricao = new QLineEdit(grupo);
    dbedtDescricao->setObjectName(u"dbedtDescricao"_s);
    dbedtDescricao->setMaxLength(40);
    dbedtDescricao->setMinimumWidth(280);
    binder_->bindText(dbedtDescricao, u"DESCRICAO"_s, true);
    form->addRow(u"Descrição"_s, dbedtDescricao);
    for (const auto &[campo, titulo] :
         {qMakePair(u"USUARIO_CAD"_s, u"Usuário Cad"_s), qMakePair(u"DATA_CAD"_s, u"Data Cad"_s),
          qMakePair(u"USUARIO_ALT"_s, u"Usuário Alt"_s), qMakePair(u"DATA_ALT"_s, u"Data Alt"_s)}) {
        auto *e = new QLineEdit(grupo);
        e->setObjectName(u"dbedt"_s + campo);
        binder_->bindDisplay(e, campo);
        form->addRow(titulo, e);
    }
    auto *botoes = new QHBoxLayout;
    cxbtnDesign = new QPushButton(u"Design"_s, grupo);
    cxbtnDesign->setObjectName(u"cxbtnDesign"_s);
    cxbtnPreview = new QPushButton(u"Preview"_s, grupo);
    cxbtnPreview->setObjectName(u"cxbtnPreview"_s);
    botoes->addWidget(cxbtnDesign);
    botoes->addWidget(cxbtnPreview);
    botoes->addStretch(1);
    form->addRow(botoes);
    pagina->addWidget(grupo);
    pagina->addStretch(1);
    connect(cxbtnDesign, &QPushButton::clicked, this,
            [this] { guardedCall([this] { cxbtnDesignClick(); }); });
    connect(cxbtnPreview, &QPushButton::clicked, this,
            [this] { guardedCall([this] { cxbtnPreviewClick(); }); });

    rebindAction(actNovo, &TfrmLayoutPedidoCompra::actNovoExecute);
    rebindAction(actAlterar, &TfrmLayoutPedidoCompra::actAlterarExecute);
    // Salvar is wired by hand: connections from its signal to this window are dropped first, as a
    // handler left from the base form would run besides this one. The lambda discards the bool
    // that actSalvarExecute returns for the benefit of cxbtnDesignClick.
    disconnect(actSalvar, &QAction::triggered, this, nullptr);
    connect(actSalvar, &QAction::triggered, this,
            [this] { guardedCall([this] { actSalvarExecute(); }); });
    rebindAction(actCancelar, &TfrmLayoutPedidoCompra::actCancelarExecute);
    rebindAction(actExcluir, &TfrmLayoutPedidoCompra::actExcluirExecute);
}

// layouts_ is a member of this class and is destroyed before the base form, so the base is
// detached from it here, while it still exists.
TfrmLayoutPedidoCompra::~TfrmLayoutPedidoCompra()
{
    layouts_.AfterOpen = nullptr;
    setDataset(nullptr);
}

QString TfrmLayoutPedidoCompra::Caption()
{
    return u":: Layout do Pedido de Compra ::"_s;
}

QString TfrmLayoutPedidoCompra::CaptionDesigner()
{
    return u":: Tarvo :: Layout de Pedidos - Designer"_s;
}

// Fields bound in this window are answered by the binder; the rest are left to the base form.
QWidget *TfrmLayoutPedidoCompra::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return ui::TfrmTempManut::controlForField(fieldName);
}

// Insert counts as well, so Design and Preview are also enabled for a layout that has not been
// saved yet.
bool TfrmLayoutPedidoCompra::editando() const
{
    return layouts_.State() == db::DatasetState::Insert ||
           layouts_.State() == db::DatasetState::Edit;
}

// Must follow each change of the dataset's state or current row, since the editors and the two
// buttons are set here.
void TfrmLayoutPedidoCompra::recarrega()
{
    binder_->load();
    binder_->updateEditable();
    const bool edita = editando();
    cxbtnDesign->setEnabled(edita);
    cxbtnPreview->setEnabled(edita);
    // This can only switch Novo off, never on, because its present state is part of the condition.
    // Callers that may have made a new layout possible therefore enable it first. The count is
    // queried only when Novo is enabled.
    if (!edita)
        actNovo->setEnabled(actNovo->isEnabled() &&
                            QuantidadeLayoutsPedidoCompra(db_, db::currentCompany()) == 0);
}

void TfrmLayoutPedidoCompra::FormShow()
{
    // The SELECT filters by company, so the parameter has to be set before the base FormShow can
    // open the dataset.
    layouts_.setParams({db::currentCompany()});
    ckbSYSAbreDataSetFormShow->setChecked(true);
    ui::TfrmTempManut::FormShow();
    recarrega();
}

void TfrmLayoutPedidoCompra::actNovoExecute()
{
    // Counted again although recarrega already disables the action, because another user may have
    // added a layout since the last count.
    if (QuantidadeLayoutsPedidoCompra(db_, db::currentCompany()) > 0)
        return;
    ui::TfrmTempManut::actNovoExecute();
    // The base action may end without starting an insert, so the state is tested before writing.
    // COD_EMP has no editor in the window and must be filled here, or the new row would carry no
    // company.
    if (layouts_.State() == db::DatasetState::Insert)
        layouts_.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    recarrega();
    dbedtDescricao->setFocus();
}

void TfrmLayoutPedidoCompra::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    recarrega();
}

// Does the whole save itself without calling the base action, and returns true only when the row
// was written, which cxbtnDesignClick relies on before opening the designer. Only
// ErroLayoutPedidoCompra becomes a notice with the form still editing; any other exception leaves
// the method and reaches the guardedCall around the handlers.
bool TfrmLayoutPedidoCompra::actSalvarExecute()
{
    if (!editando())
        return false;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    try {
        // A new row requires the right to include, an existing one the right to alter. The check
        // comes before the write, so a refusal raised as an exception leaves the table untouched.
        app::exigeDireito(db_, empresa, user.userCode, u"Compras"_s, 8, 3,
                          layouts_.State() == db::DatasetState::Insert ? app::Direito::Incluir
                                                                       : app::Direito::Alterar);
        GravaLayoutPedidoCompra(db_, layouts_, empresa, user.nickname);
    } catch (const ErroLayoutPedidoCompra &e) {
        MensagemSistema(e.message(), u"I"_s);
        dbedtDescricao->setFocus();
        return false;
    }
    // The key is taken after the save and before Refresh, which may move the cursor; Locate then
    // returns to the saved row, the one Design goes on to read.
    const QVariant codigo = layouts_.FieldByName(u"CODIGO"_s).Value();
    SetBrowseMode(true);
    dbGridMain->setEnabled(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    setStatus(u"Gravado"_s);
    layouts_.Refresh();
    layouts_.Locate(u"CODIGO"_s, codigo);
    actNovo->setEnabled(true);
    recarrega();
    return true;
}

void TfrmLayoutPedidoCompra::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    actNovo->setEnabled(true);
    recarrega();
}

void TfrmLayoutPedidoCompra::actExcluirExecute()
{
    ui::TfrmTempManut::actExcluirExecute();
    // Enabled first so that recarrega can decide. Once the only layout is deleted the count is 0
    // and Novo stays on; if the row was not deleted, the count is 1 and Novo goes off again.
    // Without this line it would remain off in both cases.
    actNovo->setEnabled(true);
    recarrega();
}

// Does nothing when the form is still editing or when there is no row to edit, so callers can use
// it without checking the state.
void TfrmLayoutPedidoCompra::voltaAEditar()
{
    if (!editando() && layouts_.Active() && !layouts_.IsEmpty())
        actAlterarExecute();
}

void TfrmLayoutPedidoCompra::cxbtnDesignClick()
{
    // The order of the two tests matters: outside editing nothing is saved, and a save that fails
    // has already shown its message and keeps the designer closed.
    if (!editando() || !actSalvarExecute())
        return;
    const int empresa = db::currentCompany();
    // Read after the save, so the template is looked up and stored under the description that was
    // written.
    const QString descricao = layouts_.FieldByName(u"DESCRICAO"_s).AsString();
    const std::optional<report::ReportTemplate> guardado =
        TemplateLayoutPedidoCompra(db_, empresa, descricao);
    std::vector<report::Row> amostra;
    try {
        amostra = LinhasLayoutPedidoCompra(db_, empresa, PedidoAmostraLayout(db_, empresa));
    } catch (const std::exception &) {
        // The designer still opens, without sample rows.
    }
    // Without a stored template the designer starts from the default layout, which is not stored
    // by opening it: only a save requested in the designer writes a template.
    report::ReportDesigner designer(guardado ? *guardado : LayoutPadraoPedidoCompra(),
                                    CaptionDesigner(), amostra, this);
    designer.setObjectName(u"ppdsgPedido"_s);
    designer.exec();
    if (designer.saveRequested())
        GravaTemplateLayoutPedidoCompra(db_, empresa, descricao, designer.design());
    // The save at the start left the form browsing, so editing is resumed here whether or not the
    // design was kept.
    voltaAEditar();
}

// Unlike Design, this saves nothing first: the template is looked up by the description the
// dataset holds at this moment.
void TfrmLayoutPedidoCompra::cxbtnPreviewClick()
{
    if (!editando())
        return;
    const QString descricao = layouts_.FieldByName(u"DESCRICAO"_s).AsString();
    try {
        const report::Document doc =
            PreviewLayoutPedidoCompra(db_, db::currentCompany(), descricao);
        report::ShowPreview(doc, descricao, this);
    } catch (const ErroLayoutPedidoCompra &e) {
        // A failed query is an error; a layout without a template only a notice.
        MensagemSistema(e.message(), e.message().startsWith(u"ERRO"_s) ? u"E"_s : u"I"_s);
        cxbtnPreview->setFocus();
    }
    voltaAEditar();
}

} // namespace tarvo::purchasing
