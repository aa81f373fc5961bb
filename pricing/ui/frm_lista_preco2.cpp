/*
 * Runs the window in which price lists are searched, created, altered, saved and deleted. The
 * header, its items and the quantity ranges live in three datasets of a Tdm_venda that may be
 * shared with the caller, and the header's state decides whether the window is editing. abreLista
 * loads the headers, carregaItens opens the items and ranges of the current one, and the item
 * buttons then change those datasets in place. actSalvarExecute hands the three together to
 * GravaListaPreco, while actCancelarExecute drops their pending changes. Enabling runs through
 * botoesItem first and the franchise restrictions after it, since the later step overrides the
 * earlier.
 */
#include "pricing/ui/frm_lista_preco2.h"

#include "framework/core/format_float.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "pricing/ui/f_tab_prod.h"
#include "pricing/ui/frm_lista_preco2_shared.h"
#include "pricing/ui/frm_opc_lista_preco.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::pricing {

using namespace lista_preco2;

namespace {

// The grid shows the columns in the order given, whatever the order of the fields.
void ordenaColunas(QTableView *grid, const db::DatasetModel *model,
                   const QList<QPair<const char *, QString>> &colunas)
{
    QHeaderView *header = grid->horizontalHeader();
    int visual = 0;
    // Columns absent from the model are skipped without using up a position, so the ones that
    // follow close the gap.
    for (const auto &coluna : colunas) {
        const int logical = model->columnOf(L(coluna.first));
        if (logical < 0)
            continue;
        // The visual index is asked for again at each step because earlier moves shift the other
        // sections. With fields B, A and the wanted order A, B, A moves from 1 to 0, which pushes
        // B to 1, and B then stays at 1.
        header->moveSection(header->visualIndex(logical), visual++);
    }
}

// Keys the numeric and product code fields take: digits, ",", ".", "-" and the non-printing
// ones (backspace, arrows, shortcuts).
bool teclaNumerica(const QKeyEvent &key)
{
    // Arrows and function keys carry no text, and Backspace carries a control character; both
    // count as accepted so that editing and shortcuts keep working.
    const QString t = key.text();
    if (t.isEmpty() || !t.at(0).isPrint())
        return true;
    // Judges the single key, not the text already in the field: "7" and "," pass, "x" does not.
    return t.size() == 1 && (t.at(0).isDigit() || QStringLiteral(",.-").contains(t.at(0)));
}

// Qt gives the main Return key and the keypad Enter different codes, so both are tested.
bool enter(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

// proprio_ owns a Tdm_venda when the caller passes none, and otherwise stays empty; venda_ points
// at whichever one applies and db_ is its connection. Members are initialised in declaration
// order, so proprio_ has to be declared before venda_, and venda_ before db_.
TfrmListaPreco2::TfrmListaPreco2(sales::Tdm_venda *venda, QWidget *parent)
    : ui::TfrmTempManut(parent), proprio_(venda ? nullptr
                                                : std::make_unique<sales::Tdm_venda>(
                                                      db::TRyApplicationContext::ADOConnection())),
      venda_(venda ? venda : proprio_.get()), db_(venda_->Connection())
{
    setObjectName(QStringLiteral("TfrmListaPreco2"));
    setWindowTitle(S(":: Lista de Preço ::"));
    // Dialogs are run through these two replaceable callables. The methods that use them read the
    // dialog's answer right after the call, so a replacement must return only once the choice has
    // been made.
    executaDialogo = [](QDialog &d) { d.exec(); };
    executaPesquisa = [](TF_tabProd &p) {
        p.setWindowModality(Qt::ApplicationModal);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            p.move(screen->availableGeometry().center() - p.rect().center());
        QEventLoop loop;
        // The loop ends when the lookup is destroyed, not when it is hidden. This depends on the
        // WA_DeleteOnClose that pesquisaProduto sets before the call; without it, closing the
        // lookup would leave the loop running.
        QObject::connect(&p, &QObject::destroyed, &loop, &QEventLoop::quit);
        p.show();
        loop.exec();
    };
    setDataset(&venda_->adodtsListaPreco);
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSBatchOpt->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("VD_LISTAPRECO"));
    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Descrição"));
    rdbOpc2->setChecked(true);
    rdbOpc3->hide();
    ckbPorSemelhanca->setChecked(true);
    buildDetail();
    rebindActions();
    // Opening the detail page loads the items of the current list. While editing nothing is
    // reloaded here, because actNovoExecute and actAlterarExecute call carregaItens themselves and
    // a reload would reopen datasets that are being changed.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        ui::guarded([this] {
            if (pgcPrincipal->currentWidget() == tbsDetalhe && !editando())
                carregaItens();
        });
    });
    // The dataset may belong to the caller and outlive the window, so the destructor has to clear
    // this callback, which holds a bare pointer to the window.
    venda_->adodtsListaPreco.AfterScroll = [this](db::Dataset &) {
        if (!editando())
            mostraCabecalho();
    };

    botoesItem(false, false, false, false, false, false);
    // A second window opened while one is registered does not take over the registration.
    if (!ui::instanciaUnica(QStringLiteral("TfrmListaPreco2")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmListaPreco2"), this);
}

// Cuts the ties to the datasets before closing any: first the scroll callback, then the binders
// and the models. With a Tdm_venda passed in by the caller, the datasets go on living after the
// window, and anything left attached would point at destroyed widgets.
TfrmListaPreco2::~TfrmListaPreco2()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmListaPreco2"), this);
    venda_->adodtsListaPreco.AfterScroll = nullptr;
    delete binder_;
    delete itemBinder_;
    itensModel_->setDataset(nullptr);
    faixasModel_->setDataset(nullptr);
    setDataset(nullptr);
    // The item, range and weight data go with the window.
    venda_->adodtsListaPrecoItem.Close();
    venda_->adodtsLstPrcItmQtd.Close();
}

int TfrmListaPreco2::empresa() const
{
    return db::currentCompany();
}

QString TfrmListaPreco2::usuario() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// The header's state stands for the entire window. Item and range buttons test this and not the
// state of their own dataset, so a list has to be in Insert or Edit before its contents can be
// changed.
bool TfrmListaPreco2::editando() const
{
    const db::DatasetState s = venda_->adodtsListaPreco.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// Tells whether one item is being typed, which is separate from editando: the header can be in
// Edit while the items are just being browsed.
bool TfrmListaPreco2::itemEditando() const
{
    const db::Dataset &i = venda_->adodtsListaPrecoItem;
    return i.Active() &&
           (i.State() == db::DatasetState::Insert || i.State() == db::DatasetState::Edit);
}

// Read again at each call and not kept in the window, so a branch or commission type changed in
// the header counts from the next call on. Methods with several steps take one copy and use it
// throughout.
ContextoLista TfrmListaPreco2::contexto() const
{
    return LeContextoLista(db_, empresa(), venda_->adodtsListaPreco);
}

// Keeps the raw combo data, in which a null value means that no filter was chosen. incluiProduto
// and btnFiltrarClick test for null, so converting to int here would turn "no filter" into a
// search for 0.
FiltroProdutos TfrmListaPreco2::filtro() const
{
    return {cbbClasse->currentData(), cbbGrupo->currentData(), cbbFabricante->currentData()};
}

// A null choice becomes 0 in this and the next two methods.
int TfrmListaPreco2::FiltroClasse() const
{
    return cbbClasse->currentData().toInt();
}

int TfrmListaPreco2::FiltroGrupo() const
{
    return cbbGrupo->currentData().toInt();
}

int TfrmListaPreco2::FiltroFabricante() const
{
    return cbbFabricante->currentData().toInt();
}

void TfrmListaPreco2::FormShow()
{
    setRoutine(sistemaListaPreco(), kMenuListaPreco, kItemListaPreco);
    TfrmTempManut::FormShow();
    Opcoes = OpcoesReajuste();
    // Must be known before abreLista, which ends in mostraCabecalho, and that one asks restrito()
    // whether the validity dates may be edited.
    franquia_ = ModoFranquia(db_);
    abreLista(QString(), true);
    botoesItem(false, false, false, false, false, false);
    AplicaRestricaoFranquia();
}

void TfrmListaPreco2::abreLista(const QString &texto, bool todos)
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    QString sql = QStringLiteral("SELECT * FROM VD_LISTAPRECO WHERE COD_EMP = ?");
    QVariantList valores{empresa()};
    if (!todos) {
        const QString coluna =
            rdbOpc1->isChecked() ? QStringLiteral("COD_LSTPRC") : QStringLiteral("DESCRICAO");
        if (ckbPorSemelhanca->isChecked()) {
            // Both sides are in upper case: typing "ata" with the description option compares
            // UPPER(DESCRICAO) with the pattern made from "ATA".
            sql +=
                QStringLiteral(" AND UPPER(") + coluna + QStringLiteral(")") + db::likeOperator();
            valores << db::likeContains(texto.toUpper());
        } else {
            sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
            valores << texto.toUpper();
        }
    }
    sql += QStringLiteral(" ORDER BY COD_LSTPRC");
    // The dataset is closed before its SQL and parameters are replaced. The values must be in the
    // order of the question marks, the company first and then the text.
    cab.Close();
    cab.setSql(sql);
    cab.setParams(valores);
    cab.Open();
    rotulaLista();
    dbGridMain->resizeColumnsToContents();
    mostraCabecalho();
}

// Loads the bound editors, then fills the two date editors by hand. Callers use it after a change
// of record, state or lock, because the read-only state of the dates is also decided here.
void TfrmListaPreco2::mostraCabecalho()
{
    binder_->load();
    // The validity dates follow the header's record.
    db::Dataset &cab = venda_->adodtsListaPreco;
    const bool temRegistro = cab.Active() && !cab.IsEmpty();
    for (const auto &[e, campo] :
         {QPair<QLineEdit *, const char *>{edtDtInicio, "DT_VIGENCIA_INICIO"},
          QPair<QLineEdit *, const char *>{edtDtFinal, "DT_VIGENCIA_FINAL"}}) {
        // A closed or empty header and a null date all end in an invalid QDateTime, which shows as
        // blank. The fifth of March 2024 shows as 05/03/2024.
        const QDateTime dt =
            temRegistro ? cab.FieldByName(L(campo)).Value().toDateTime() : QDateTime();
        e->setText(dt.isValid() ? dt.date().toString(QStringLiteral("dd/MM/yyyy")) : QString());
        e->setReadOnly(!editando() || restrito());
    }
}

void TfrmListaPreco2::rotulaLista()
{
    rotula(venda_->adodtsListaPreco, nullptr,
           {{"COD_LSTPRC", S("Código")},
            {"DESCRICAO", S("Descrição")},
            {"ABREVIACAO", S("Abreviação")},
            {"ATIVO", QStringLiteral("Ativo")},
            {"PERCREAJUSTEPADRAO", QStringLiteral("Reaj. (%)")},
            {"PERCDESCONTOMAXIMO", QStringLiteral("Desconto")},
            {"PERCCOMISSAO", S("Comissão")},
            {"DT_VIGENCIA_INICIO", S("Dt. Inicial Vigência")},
            {"DT_VIGENCIA_FINAL", S("Dt. Final Vigência")}});
    // The format syntax of the dataset field writes the month as "mm", whereas QDate::toString in
    // mostraCabecalho needs "MM". A field that the query did not return is skipped.
    for (const char *data : {"DT_VIGENCIA_INICIO", "DT_VIGENCIA_FINAL"})
        if (db::Field *f = venda_->adodtsListaPreco.FindField(L(data)))
            f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

// The columns and two editor labels depend on whether the list adjusts by value or by percentage,
// and on whether the commission is a range. It therefore has to run again when the commission type
// changes, which AjustaCamposComissao sees to.
void TfrmListaPreco2::rotulaItens()
{
    const bool valor = contexto().modo() == ModoLista::Valor;
    const bool faixa = contexto().tipoComissao == 1;
    const Colunas colunas = colunasItens(valor, faixa);
    rotula(venda_->adodtsListaPrecoItem, itensModel_, colunas);
    ordenaColunas(dbgItens, itensModel_, colunas);
    for (const char *n :
         {"VR_CUSTO_ATUAL", "VR_COMPRA", "PERC_LUCRO", "VR_VENDA", "DESCONTO_MAXIMO", "VLR_MIN",
          "PER_COMISSAO", "COMISSAO_MIN", "COMISSAO_MAX"})
        if (db::Field *f = venda_->adodtsListaPrecoItem.FindField(L(n)))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    dbgItens->resizeColumnsToContents();
    const int descricao = itensModel_->columnOf(QStringLiteral("DESCRICAO_PROD"));
    // Set after the columns were fitted to their contents, so that the description takes up the
    // remaining width and the others keep theirs.
    if (descricao >= 0)
        dbgItens->horizontalHeader()->setSectionResizeMode(descricao, QHeaderView::Stretch);
    // The labels are not members and are found by object name, which is the editor's name plus
    // "Label". Renaming an editor would silently leave its label unchanged.
    if (QLabel *l = findChild<QLabel *>(QStringLiteral("dbePercLucroLabel")))
        l->setText(valor ? S("Reaj.R$") : S("Reaj. (%)"));
    if (QLabel *l = findChild<QLabel *>(QStringLiteral("dbeDescMaxLabel")))
        l->setText(valor ? S("Desc.R$") : S("Desc. Máx. (%)"));
}

void TfrmListaPreco2::rotulaFaixas()
{
    const Colunas colunas = colunasFaixas();
    rotula(venda_->adodtsLstPrcItmQtd, faixasModel_, colunas);
    ordenaColunas(dbgFaixas, faixasModel_, colunas);
    // Quantities show three decimals; the percentages and amounts below show two.
    for (const char *n : {"QTD_MIN", "QTD_MAX"})
        if (db::Field *f = venda_->adodtsLstPrcItmQtd.FindField(L(n)))
            f->SetDisplayFormat(QStringLiteral("#,###0.000"));
    for (const char *n : {"PERC_REAJUSTE", "VLR_VENDA", "PERC_DESCONTO", "Vlr_Desc"})
        if (db::Field *f = venda_->adodtsLstPrcItmQtd.FindField(L(n)))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    dbgFaixas->resizeColumnsToContents();
}

// Reopens the items and ranges for the current header and the three filters, then redraws whatever
// depends on them. The range filter comes after the opening because it follows the current item.
void TfrmListaPreco2::carregaItens()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    // A header in Insert counts as having no code, even if one has been typed, so a new list is
    // opened with the empty code.
    const QString codigo = cab.Active() && !cab.IsEmpty() && cab.State() != db::DatasetState::Insert
                               ? cab.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed()
                               : QString();
    const ContextoLista ctx = contexto();
    venda_->AbreItensListaPreco(
        codigo, ctx.filialDosPrecos(),
        {cbbClasse->currentData(), cbbGrupo->currentData(), cbbFabricante->currentData()});
    rotulaItens();
    rotulaFaixas();
    mostraFaixasDoItem();
    const double peso = codigo.isEmpty() ? 0.0 : PesoLista(db_, empresa(), codigo);
    // A weight of zero shows as blank, and actSalvarExecute reads blank back as 0, so the two
    // agree.
    edtPeso->setText(peso > 0 ? formatFloat(peso, 3, false) : QString());
    AjustaCamposComissao();
    mostraItem();
    mostraCabecalho();
}

// Narrows the range dataset to the current item: on product 120 the filter is "COD_PROD = 120". It
// has to be called again whenever another item becomes current.
void TfrmListaPreco2::mostraFaixasDoItem()
{
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    if (!faixas.Active())
        return;
    // A range still being typed is posted before the filter changes, so that it is stored under
    // the product it was typed for.
    if (faixas.State() != db::DatasetState::Browse)
        faixas.Post();
    // Without a current item the filter asks for product 0, a code that incluiProduto refuses.
    const int produto = itens.Active() && !itens.IsEmpty()
                            ? itens.FieldByName(QStringLiteral("COD_PROD")).AsInteger()
                            : 0;
    faixas.SetFilter(QStringLiteral("COD_PROD = %1").arg(produto));
    faixas.SetFiltered(true);
}

// Sets the item buttons from the six flags, with btnSalvarItem following incluir. The other
// controls follow editando(), so this must be called again after the header changes state.
void TfrmListaPreco2::botoesItem(bool incluir, bool excluir, bool criar, bool reajustar,
                                 bool atualizar, bool filtrar)
{
    btnIncluirItem->setEnabled(incluir);
    btnExcluirItem->setEnabled(excluir);
    btnSalvarItem->setEnabled(incluir);
    btnCriar->setEnabled(criar);
    btnReajuste->setEnabled(reajustar);
    btnAtualizar->setEnabled(atualizar);
    btnFiltrar->setEnabled(filtrar);
    // The combos serve both filtering and creating. A new list has criar on and filtrar off, and
    // still needs them to choose which products to create.
    for (QComboBox *c : {cbbClasse, cbbGrupo, cbbFabricante})
        c->setEnabled(filtrar || criar);
    btnMaisFaixa->setEnabled(editando());
    btnMenosFaixa->setEnabled(editando());
    faixasModel_->setReadOnly(!editando());
    edtPeso->setReadOnly(!editando());
    edtCodProd->setReadOnly(!editando());
    // Comes after the flags because it overrides them: a restricted list loses these five buttons
    // whatever the caller passed.
    if (restrito())
        for (QPushButton *b : {btnIncluirItem, btnExcluirItem, btnCriar, btnReajuste, btnAtualizar})
            b->setEnabled(false);
    AplicaRestricaoProdutoFranquia();
}

// In franchise mode an existing list is restricted, but a list being inserted is not, so new lists
// can still be created.
bool TfrmListaPreco2::restrito() const
{
    return franquia_ && venda_->adodtsListaPreco.State() != db::DatasetState::Insert;
}

// Does nothing outside franchise mode. It must follow botoesItem, which would otherwise enable the
// buttons again. The five buttons go off without asking restrito(), and actNovoExecute does not
// call this, so a new list keeps them.
void TfrmListaPreco2::AplicaRestricaoFranquia()
{
    if (!franquia_)
        return;
    for (QPushButton *b : {btnIncluirItem, btnExcluirItem, btnCriar, btnReajuste, btnAtualizar})
        b->setEnabled(false);
    const bool trava = restrito();
    for (const char *c : {"ATIVO", "PERCREAJUSTEPADRAO", "PERCDESCONTOMAXIMO"})
        binder_->setLocked(L(c), trava);
    // The locks are set first and then applied to the editors in one go.
    binder_->updateEditable();
    mostraCabecalho();
    AplicaRestricaoProdutoFranquia();
}

// Locks the price editors and ranges when the current product does not allow a franchise to change
// its price. With no item, or an item whose product is still null, nothing is locked by this rule.
void TfrmListaPreco2::AplicaRestricaoProdutoFranquia()
{
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    bool trava = false;
    if (franquia_ && itens.Active() && !itens.IsEmpty()) {
        const db::Field &produto = itens.FieldByName(QStringLiteral("COD_PROD"));
        trava =
            !produto.IsNull() && !venda_->ProdutoDaLista(produto.AsInteger()).franquiaAlteraPreco;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{dbePercLucro, dbeVrVenda, dbeDescMax,
                                                       dbeVlrMin, dbgFaixas, edtPeso})
        w->setEnabled(!trava);
    // The loop above does not touch these two buttons. They need both conditions, since an
    // unlocked product must not enable them while the list is merely being browsed.
    btnMaisFaixa->setEnabled(!trava && editando());
    btnMenosFaixa->setEnabled(!trava && editando());
}

// The editors are loaded first, and the lock is then worked out for the product they show.
void TfrmListaPreco2::mostraItem()
{
    itemBinder_->load();
    AplicaRestricaoProdutoFranquia();
}

// Commission type 1 shows the minimum and maximum fields; other types, or no current list, show
// the single percentage. The header and item editors switch together.
void TfrmListaPreco2::AjustaCamposComissao()
{
    const bool faixa =
        venda_->adodtsListaPreco.Active() && !venda_->adodtsListaPreco.IsEmpty() &&
        venda_->adodtsListaPreco.FieldByName(QStringLiteral("TIPO_COMISSAO")).AsInteger() == 1;
    const auto mostra = [this](QLineEdit *e, bool visivel) {
        e->setVisible(visivel);
        if (QLabel *l = findChild<QLabel *>(e->objectName() + QStringLiteral("Label")))
            l->setVisible(visivel);
    };
    mostra(edtComissao, !faixa);
    mostra(dbeComissao, !faixa);
    mostra(edtComissaoMin, faixa);
    mostra(edtComissaoMax, faixa);
    mostra(dbeComissaoMin, faixa);
    mostra(dbeComissaoMax, faixa);
    // The grid's commission columns depend on the same choice, but they can only be arranged while
    // the items are open.
    if (venda_->adodtsListaPrecoItem.Active())
        rotulaItens();
}

// Follows the header's HAB_INC_AUTPROD. Any value but "S" sets the five defaults to 0 and locks
// them; "S" unlocks them with their values untouched. The fields are written here, so the header
// has to be in Insert or Edit.
void TfrmListaPreco2::inclusaoAutomatica()
{
    if (!editando())
        return;
    db::Dataset &cab = venda_->adodtsListaPreco;
    const bool on =
        cab.FieldByName(QStringLiteral("HAB_INC_AUTPROD")).AsString() == QLatin1String("S");
    for (const char *c : {"PERCREAJUSTEPADRAO", "PERCDESCONTOMAXIMO", "PERCCOMISSAO",
                          "COMISSAO_MIN", "COMISSAO_MAX"}) {
        if (!on)
            cab.FieldByName(L(c)).SetAsFloat(0);
        // Under the franchise restriction, the default adjustment and maximum discount stay locked
        // even with "S", while the commission fields open up.
        const bool franquiaTrava = restrito() && (qstrcmp(c, "PERCREAJUSTEPADRAO") == 0 ||
                                                  qstrcmp(c, "PERCDESCONTOMAXIMO") == 0);
        binder_->setLocked(L(c), !on || franquiaTrava);
    }
    binder_->updateEditable();
    mostraCabecalho();
}

// Sets the buttons for the page on show. The product page uses the same flags as actNovoExecute
// and actAlterarExecute: creating belongs to a new list, adjusting and filtering to an altered
// one. These sets of flags should be kept in step.
void TfrmListaPreco2::paginaProduto()
{
    QWidget *tab = pgcProduto->currentWidget();
    if (tab == tbsProduto) {
        if (venda_->adodtsListaPreco.State() == db::DatasetState::Insert)
            botoesItem(true, true, true, false, true, false);
        else if (editando())
            botoesItem(true, true, false, true, true, true);
        return;
    }
    botoesItem(false, false, false, false, false, false);
    // The current item may have changed while another page was on show, so the ranges are filtered
    // again.
    if (tab == tbsPromCriterio) {
        mostraFaixasDoItem();
        rotulaFaixas();
    }
}

void TfrmListaPreco2::Pesquisar()
{
    // abreLista closes the header dataset, so a search during editing would take the record away
    // from under the user.
    if (editando())
        return;
    // An empty search text lists everything of the company.
    abreLista(edtTxtPesquisa->text(), edtTxtPesquisa->text().isEmpty());
}

void TfrmListaPreco2::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    db::Dataset &cab = venda_->adodtsListaPreco;
    // The base class starts the insertion. If the dataset did not reach Insert, the defaults below
    // have no record to go to.
    if (cab.State() != db::DatasetState::Insert)
        return;
    const QList<QPair<const char *, QVariant>> padroes{{"ATIVO", QStringLiteral("S")},
                                                       {"HAB_INC_AUTPROD", QStringLiteral("S")},
                                                       {"ATUALIZA_PRODUTOS", QStringLiteral("S")},
                                                       {"COD_EMP", empresa()},
                                                       {"HAB_LST_PDA", QStringLiteral("N")},
                                                       {"TIPO_ALTERACAO", 0},
                                                       {"TIPO_COMISSAO", 0}};
    for (const auto &[c, v] : padroes)
        cab.FieldByName(L(c)).SetValue(v);
    Opcoes = OpcoesReajuste();
    // The binder keeps its locks between records. An earlier alteration may have locked the code,
    // the type, the active flag or the defaults, and a new list needs them open.
    for (const char *c : {"PERCREAJUSTEPADRAO", "PERCDESCONTOMAXIMO", "PERCCOMISSAO",
                          "COMISSAO_MIN", "COMISSAO_MAX"})
        binder_->setLocked(L(c), false);
    binder_->setLocked(QStringLiteral("COD_LSTPRC"), false);
    binder_->setLocked(QStringLiteral("TIPO_ALTERACAO"), false);
    binder_->setLocked(QStringLiteral("ATIVO"), false);
    carregaItens();
    // Has to follow carregaItens, which ends by filling the dates from the header.
    edtDtInicio->clear();
    edtDtFinal->clear();
    pgcProduto->setCurrentWidget(tbsProduto);
    botoesItem(true, true, true, false, true, false);
    binder_->updateEditable();
    edtCodigo->setFocus();
}

void TfrmListaPreco2::actAlterarExecute()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    if (!cab.Active() || cab.IsEmpty()) {
        MensagemSistema(S("Pesquisa uma lista de preços antes de selecionar a opção de"
                          " alteração!"),
                        QStringLiteral("I"));
        return;
    }
    TfrmTempManut::actAlterarExecute();
    if (cab.State() != db::DatasetState::Edit)
        return;
    // Existing items and ranges carry the list's code, so it stays fixed while altering; the type
    // of alteration is fixed as well.
    binder_->setLocked(QStringLiteral("COD_LSTPRC"), true);
    binder_->setLocked(QStringLiteral("TIPO_ALTERACAO"), true);
    // Runs before the audit line is built, so the line records the defaults after any zeroing.
    inclusaoAutomatica();
    app::GravaAuditoriaRotina(
        db_, usuario(),
        LinhaAuditoriaLista(QStringLiteral("Alterar"), cab,
                            cab.FieldByName(QStringLiteral("PERCREAJUSTEPADRAO")).AsString(),
                            cab.FieldByName(QStringLiteral("PERCDESCONTOMAXIMO")).AsString(),
                            cab.FieldByName(QStringLiteral("PERCCOMISSAO")).AsString(),
                            cab.FieldByName(QStringLiteral("COMISSAO_MIN")).AsString(),
                            cab.FieldByName(QStringLiteral("COMISSAO_MAX")).AsString()));
    carregaItens();
    pgcProduto->setCurrentWidget(tbsProduto);
    botoesItem(true, true, false, true, true, true);
    // Must stay after botoesItem, which has just switched the buttons on for an ordinary list.
    AplicaRestricaoFranquia();
    if (contexto().precosPorFilial)
        cbbFilial->setFocus();
}

void TfrmListaPreco2::focaCampo(CampoLista campo)
{
    // Stays null for CampoLista::Nenhum, which leaves the focus where it was when a refusal is not
    // about one field.
    QWidget *foco = nullptr;
    switch (campo) {
    case CampoLista::Codigo:
        foco = edtCodigo;
        break;
    case CampoLista::Descricao:
        foco = edtDescricao;
        break;
    case CampoLista::DataInicial:
        foco = edtDtInicio;
        break;
    case CampoLista::DataFinal:
        foco = edtDtFinal;
        break;
    case CampoLista::ReajustePadrao:
        foco = edtReajustePadrao;
        break;
    case CampoLista::ComissaoMin:
        foco = edtComissaoMin;
        break;
    case CampoLista::ComissaoMax:
        foco = edtComissaoMax;
        break;
    case CampoLista::Filial:
        foco = cbbFilial;
        break;
    case CampoLista::Produto:
        foco = edtCodProd;
        break;
    case CampoLista::Reajuste:
        foco = dbePercLucro;
        break;
    case CampoLista::VrVenda:
        foco = dbeVrVenda;
        break;
    case CampoLista::Nenhum:
        break;
    }
    if (foco)
        foco->setFocus();
}

// Checks the header, drops an unfinished item, requires at least one item and then writes the
// list. On a refusal or a failed write the window remains in editing; after success it returns to
// the search page, on the saved list.
void TfrmListaPreco2::actSalvarExecute()
{
    if (!editando())
        return;
    db::Dataset &cab = venda_->adodtsListaPreco;
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    const bool nova = cab.State() == db::DatasetState::Insert;
    const RecusaLista recusa = ValidaCabecalhoLista(cab, nova);
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        focaCampo(recusa.campo);
        return;
    }
    // A pending new item is discarded, as with Esc.
    if (itens.State() == db::DatasetState::Insert)
        itens.Cancel();
    // Tested after the cancel above, so a half-typed item does not count as the content of the
    // list.
    if (!itens.Active() || itens.IsEmpty()) {
        MensagemSistema(S("Não existe itens para esta lista de preço"), QStringLiteral("I"));
        // btnCriarClick turns this button off after a success. If the created items were removed
        // since, a new list needs it again.
        if (nova)
            btnCriar->setEnabled(true);
        return;
    }
    // Copied now because abreLista reopens the header, and the code is needed afterwards to find
    // the saved list.
    const QString codigo = cab.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const QString pesoTexto = edtPeso->text().trimmed();
    const double pesoLido = pesoTexto.isEmpty() ? 0.0 : TextoParaValor(pesoTexto);
    try {
        GravaListaPreco(
            db_, {cab, itens, venda_->adodtsLstPrcItmQtd, empresa(), user.userCode, pesoLido});
    } catch (const std::exception &e) {
        // Everything stays in the window, so that Salvar can run again.
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    // Written after the save, so a failed attempt leaves no audit line, and before abreLista,
    // while the header still stands on the saved list.
    app::GravaAuditoriaRotina(
        db_, user.name,
        LinhaAuditoriaLista(QStringLiteral("Criar"), cab,
                            cab.FieldByName(QStringLiteral("PERCREAJUSTEPADRAO")).AsString(),
                            cab.FieldByName(QStringLiteral("PERCDESCONTOMAXIMO")).AsString(),
                            cab.FieldByName(QStringLiteral("PERCCOMISSAO")).AsString(),
                            cab.FieldByName(QStringLiteral("COMISSAO_MIN")).AsString(),
                            cab.FieldByName(QStringLiteral("COMISSAO_MAX")).AsString()));
    voltaPesquisa();
    setStatus(QStringLiteral("Gravado"));
    abreLista(QString(), true);
    cab.Locate(QStringLiteral("COD_LSTPRC"), codigo);
    mostraCabecalho();
}

void TfrmListaPreco2::voltaPesquisa()
{
    botoesItem(false, false, false, false, false, false);
    dbGridMain->setEnabled(true);
    pgcProduto->setCurrentWidget(tbsProduto);
    // The page is changed with the signals off, so the handlers of currentChanged do not run for a
    // move the user did not make.
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    binder_->updateEditable();
}

// Undoes the work from the inside out: items, then ranges, then the header. The filters also go
// back to their first entry.
void TfrmListaPreco2::actCancelarExecute()
{
    if (!editando())
        return;
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    if (itens.Active()) {
        // Cancel drops the record being typed, and CancelUpdates drops the changes already posted
        // but not yet saved. Both are needed, in this order.
        if (itemEditando())
            itens.Cancel();
        itens.CancelUpdates();
    }
    if (faixas.Active()) {
        if (faixas.State() != db::DatasetState::Browse)
            faixas.Cancel();
        faixas.CancelUpdates();
    }
    for (QComboBox *c : {cbbClasse, cbbGrupo, cbbFabricante})
        c->setCurrentIndex(0);
    TfrmTempManut::actCancelarExecute();
    // The base class may leave the header in editing, in which case it is cancelled here before
    // its pending updates are dropped.
    if (editando())
        venda_->adodtsListaPreco.Cancel();
    venda_->adodtsListaPreco.CancelUpdates();
    botoesItem(false, false, false, false, false, false);
    mostraCabecalho();
}

void TfrmListaPreco2::actExcluirExecute()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    if (!browseMode() || !cab.Active() || cab.IsEmpty())
        return;
    // The grid is disabled so that the selection cannot move while the confirmation is open.
    dbGridMain->setEnabled(false);
    const QString codigo = cab.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
    // Its destructor enables the grid again on each way out, including the early returns and an
    // exception.
    struct Reabilita {
        TfrmListaPreco2 *w;
        ~Reabilita() { w->dbGridMain->setEnabled(true); }
    } reabilita{this};
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este Registro?"),
                            QStringLiteral("S")))
        return;
    // A list still referred to elsewhere is refused with the reason given, and nothing is deleted.
    const RecusaLista uso = VerificaVinculosLista(db_, empresa(), codigo);
    if (uso.recusado()) {
        MensagemSistema(uso.mensagem, uso.tipo);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        ExcluiListaPreco(db_, empresa(), user.userCode, codigo);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    voltaPesquisa();
    abreLista(QString(), true);
    setStatus(QStringLiteral("Excluido"));
}

// Adds one product, either from the typed code or from the lookup. When prices are kept per
// branch, the branch must be chosen first, because the item's prices are read for it.
void TfrmListaPreco2::btnIncluirItemClick()
{
    if (!editando())
        return;
    const ContextoLista ctx = contexto();
    if (ctx.precosPorFilial && ctx.filial == 0) {
        MensagemSistema(S("Informe a filial da lista de preço antes de incluir os produtos!"),
                        QStringLiteral("I"));
        cbbFilial->setFocus();
        return;
    }
    const QString typed = edtCodProd->text().trimmed();
    if (!typed.isEmpty()) {
        // What the user types is translated to the internal product code, the one the items hold
        // in COD_PROD. A result of 0 is refused by incluiProduto.
        incluiProduto(stock::RetornaCodigoProdutoInterno(db_, empresa(), typed));
        return;
    }
    // No code typed: the product is picked in the lookup, within this window's filters.
    if (!cabecalhoValido())
        return;
    const int escolhido = pesquisaProduto(ctx.filial);
    if (escolhido == 0) {
        edtCodProd->setFocus();
        return;
    }
    incluiProduto(escolhido);
}

// Applies the same header check as the save, so the user hears of a bad header before choosing
// products and not at the end.
bool TfrmListaPreco2::cabecalhoValido()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    const RecusaLista recusa = ValidaCabecalhoLista(cab, cab.State() == db::DatasetState::Insert);
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        focaCampo(recusa.campo);
        return false;
    }
    return true;
}

// Returns the chosen product code, or 0 when the lookup was left without a confirmed choice.
int TfrmListaPreco2::pesquisaProduto(int filial)
{
    QPointer<TF_tabProd> lookup = new TF_tabProd();
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->Filial = filial;
    int escolhido = 0;
    // The slot writes to a local variable, which is sound because the lookup is destroyed before
    // this method returns.
    connect(lookup.data(), &TF_tabProd::ProdutoSelecionado, this,
            [&escolhido](int codProd) { escolhido = codProd; });
    executaPesquisa(*lookup);
    // Only a confirmed choice counts (Esc or a closed window leaves none).
    const bool confirmado = ProdutoEscolhidoTabProd;
    // After a normal close the lookup has deleted itself and the QPointer is null, so this does
    // nothing. It destroys the lookup when executaPesquisa returned without closing it.
    delete lookup.data();
    return confirmado ? escolhido : 0;
}

// Adds a product after four checks: valid header, not yet in the list, present in the company and
// within the current filters. The new item starts from the header's defaults, and the price rules
// then work out the rest.
void TfrmListaPreco2::incluiProduto(int produto)
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    if (!cabecalhoValido())
        return;
    // Posted first, so the item being typed takes part in the duplicate search and is not lost.
    if (itemEditando())
        itens.Post();
    if (!itens.Lookup(QStringLiteral("COD_PROD"), {produto}, QStringLiteral("COD_PROD")).isNull()) {
        MensagemSistema(S("Produto duplicado. Operação Cancelada."), QStringLiteral("I"));
        return;
    }
    const ContextoLista ctx = contexto();
    QString sql = QStringLiteral("SELECT COD_PROD FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND"
                                 " P.COD_PROD = ?");
    QVariantList valores{empresa(), produto};
    // With "N" in this parameter, a product is accepted only if its INC_ICM is "S".
    if (db_.scalar(QStringLiteral("SELECT PROD_ATI_INA_PED_VEN FROM VD_PARAMETRO"))
            .toString()
            .trimmed() == QLatin1String("N"))
        sql += QStringLiteral(" AND P.INC_ICM = 'S'");
    const FiltroProdutos f = filtro();
    const QList<QPair<const char *, QVariant>> condicoes{{" AND P.CLASSE = ?", f.classe},
                                                         {" AND P.GRUPO = ?", f.grupo},
                                                         {" AND P.FABRICANTE = ?", f.fabricante}};
    // Condition and value are appended together to keep the parameters aligned. With only class 3
    // chosen, the text gains " AND P.CLASSE = ?" and the values become company, product, 3.
    for (const auto &[fragmento, valor] : condicoes)
        if (!valor.isNull()) {
            sql += L(fragmento);
            valores << valor;
        }
    if (produto == 0 || db_.scalar(sql, valores).isNull()) {
        MensagemSistema(S("Código digitado não retornou um produto válido para ser adicionado a"
                          " lista."),
                        QStringLiteral("I"));
        return;
    }
    const sales::Tdm_venda::ProdutoLista &p = venda_->ProdutoDaLista(produto);
    ValoresOpcao v;
    v.reajuste = cab.FieldByName(QStringLiteral("PERCREAJUSTEPADRAO")).AsFloat();
    v.descontoMaximo = cab.FieldByName(QStringLiteral("PERCDESCONTOMAXIMO")).AsFloat();
    v.comissao = cab.FieldByName(QStringLiteral("PERCCOMISSAO")).AsFloat();
    v.comissaoMin = cab.FieldByName(QStringLiteral("COMISSAO_MIN")).AsFloat();
    v.comissaoMax = cab.FieldByName(QStringLiteral("COMISSAO_MAX")).AsFloat();
    const QString codigo = cab.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
    AdicionaProdutosLista(
        itens, codigo, ctx,
        {ProdutoSelecionado{produto, p.codigoExibicao, p.descricao, p.vrVenda, p.vrCompra}}, v);
    // The three rules in their order, on the new item.
    itens.Edit();
    // The exit handlers of the three editors run these same rules one at a time; here they run
    // together because nothing has been typed in the editors yet.
    RegraPrecoVenda(itens, ctx, Opcoes);
    RegraReajustePorPreco(itens, ctx, Opcoes);
    RegraValorMinimo(itens, ctx, Opcoes);
    itens.Post();
    edtCodProd->clear();
    mostraItem();
    mostraFaixasDoItem();
}

void TfrmListaPreco2::btnExcluirItemClick()
{
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    if (!editando() || !itens.Active() || itens.IsEmpty())
        return;
    // An item that was never posted is simply cancelled, without a question.
    if (itens.State() == db::DatasetState::Insert) {
        itens.Cancel();
        return;
    }
    // Read before the deletion, since afterwards the current record is another one.
    const int produto = itens.FieldByName(QStringLiteral("COD_PROD")).AsInteger();
    if (!ConfirmacaoSistema(S("Deseja excluir o item ") +
                                itens.FieldByName(QStringLiteral("COD_PROD_EXIB")).AsString() +
                                QStringLiteral("-") +
                                itens.FieldByName(QStringLiteral("DESCRICAO_PROD")).AsString() +
                                S(" da lista de preço ?"),
                            QStringLiteral("N")))
        return;
    try {
        // Its ranges leave the cache with it and are deleted by the save.
        ExcluiFaixasDoItem(venda_->adodtsLstPrcItmQtd, produto);
        itens.Delete();
        itens.Last();
    } catch (const std::exception &e) {
        MensagemSistema(S("Erro ao excluir item. Msg Orig : ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    mostraItem();
    MensagemSistema(S("Item excluído com sucesso."), QStringLiteral("I"));
}

// Posts the item to the dataset after validating it. The database is written later, when
// actSalvarExecute passes the dataset on.
void TfrmListaPreco2::btnSalvarItemClick()
{
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    if (!editando()) {
        MensagemSistema(QStringLiteral("Clique no botão Alterar(Ctrl+A)"), QStringLiteral("I"));
        return;
    }
    if (!itemEditando()) {
        MensagemSistema(S("Insira ou Edite um item para poder salvá-lo."), QStringLiteral("I"));
        return;
    }
    const RecusaLista recusa = ValidaItemLista(itens, contexto().tipoComissao);
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, recusa.tipo);
        focaCampo(recusa.campo);
        return;
    }
    itens.Post();
    edtCodProd->setFocus();
}

// Leaving the adjustment field recalculates the sale price; the editors are then reloaded, because
// the rule writes to the dataset and not to them.
void TfrmListaPreco2::dbePercLucroExit()
{
    RegraPrecoVenda(venda_->adodtsListaPrecoItem, contexto(), Opcoes);
    mostraItem();
}

// The counterpart of the handler above: a typed sale price determines the adjustment.
void TfrmListaPreco2::dbeVrVendaExit()
{
    RegraReajustePorPreco(venda_->adodtsListaPrecoItem, contexto(), Opcoes);
    mostraItem();
}

// A new maximum discount changes the minimum value.
void TfrmListaPreco2::dbeDescMaxExit()
{
    RegraValorMinimo(venda_->adodtsListaPrecoItem, contexto(), Opcoes);
    mostraItem();
}

// Fills a list with the products that match the filters, using the values confirmed in the dialog.
// Adjustment options left from an earlier run are reset first, so they do not affect the new
// items.
void TfrmListaPreco2::btnCriarClick()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    if (!editando())
        return;
    Opcoes = OpcoesReajuste();
    const ContextoLista ctx = contexto();
    // Returns nothing, which lets the checks below show the message, set the focus and leave the
    // method in one statement.
    const auto recusa = [](const char *mensagem, QWidget *foco, const char *tipo = "I") {
        MensagemSistema(S(mensagem), L(tipo));
        foco->setFocus();
    };
    const QString codigo = cab.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
    if (codigo.isEmpty())
        return recusa("Informe o Código", edtCodigo);
    if (cab.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        return recusa("Informe a Descrição", edtDescricao);
    if (ctx.precosPorFilial && ctx.filial == 0)
        return recusa("Informe a filial da lista de preço antes de incluir os produtos!",
                      cbbFilial);
    // The limit applies to new lists only: "ABCD" passes and "ABCDE" is refused. An existing
    // longer code can still be used.
    if (cab.State() == db::DatasetState::Insert && codigo.size() > 4)
        return recusa("Não é permitido criar lista de preço com código contendo mais do que 4 "
                      "caracteres!",
                      edtCodigo, "E");
    ValoresOpcao padroes;
    const auto preenchido = [&cab](const char *c) { return !cab.FieldByName(L(c)).IsNull(); };
    // The header's defaults are offered only if the ones needed are filled in: adjustment,
    // discount, and either both commission limits for type 1 or the single commission otherwise. A
    // 0 counts as filled; a null does not, and then the dialog receives no defaults.
    const bool comPadroes =
        cab.FieldByName(QStringLiteral("HAB_INC_AUTPROD")).AsString() == QLatin1String("S") &&
        preenchido("PERCREAJUSTEPADRAO") && preenchido("PERCDESCONTOMAXIMO") &&
        (ctx.tipoComissao == 1 ? preenchido("COMISSAO_MIN") && preenchido("COMISSAO_MAX")
                               : preenchido("PERCCOMISSAO"));
    if (comPadroes) {
        padroes.reajuste = cab.FieldByName(QStringLiteral("PERCREAJUSTEPADRAO")).AsFloat();
        padroes.descontoMaximo = cab.FieldByName(QStringLiteral("PERCDESCONTOMAXIMO")).AsFloat();
        padroes.comissao = cab.FieldByName(QStringLiteral("PERCCOMISSAO")).AsFloat();
        padroes.comissaoMin = cab.FieldByName(QStringLiteral("COMISSAO_MIN")).AsFloat();
        padroes.comissaoMax = cab.FieldByName(QStringLiteral("COMISSAO_MAX")).AsFloat();
    }
    TfrmOpcCriacao2 dialogo(ctx.tipoComissao, comPadroes ? &padroes : nullptr, this);
    executaDialogo(dialogo);
    if (!dialogo.Confirmado())
        return;
    const QList<ProdutoSelecionado> produtos = SelecionaProdutosCriacao(db_, ctx, filtro());
    // The selection has already read these values, so they are handed to venda_ under each
    // product's code, for the lookups made through ProdutoDaLista.
    for (const ProdutoSelecionado &p : produtos) {
        sales::Tdm_venda::ProdutoLista valores;
        valores.existe = true;
        valores.codigoExibicao = p.codigoExibicao;
        valores.descricao = p.descricao;
        valores.vrVenda = p.vrVenda;
        valores.vrCompra = p.vrCompra;
        venda_->LembraProdutoLista(p.codigo, valores);
    }
    setStatus(S("Aguarde, replicando tabela de produtos..."));
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    int criados = 0;
    // Controls are suspended during the bulk insertion. Both the catch and the normal path must
    // enable them again, or the grid would stay frozen.
    itens.DisableControls();
    try {
        criados = CriaItensLista(itens, codigo, ctx, produtos, dialogo.Valores());
    } catch (const std::exception &e) {
        itens.EnableControls();
        MensagemSistema(S("Erro ao criar lista de preço! Msg.Original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    itens.EnableControls();
    setStatus(QString());
    // The button stays enabled here, so the user can change the filters and try again.
    if (criados == 0) {
        MensagemSistema(S("Filtros selecionados não retornaram nenhum produto para ser criado na"
                          " lista."),
                        QStringLiteral("I"));
        cbbClasse->setFocus();
        return;
    }
    btnCriar->setEnabled(false);
    itens.Last();
    rotulaItens();
    mostraItem();
    MensagemSistema(QStringLiteral("Lista criada com sucesso!"), QStringLiteral("I"));
}

// Recalculates the loaded items and their quantity ranges with the values of the dialog. The
// changes stay in the datasets until the list is saved.
void TfrmListaPreco2::btnReajusteClick()
{
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    if (!editando() || !itens.Active() || itens.IsEmpty())
        return;
    pgcProduto->setCurrentWidget(tbsProduto);
    const ContextoLista ctx = contexto();
    TfrmOpcReajuste2 dialogo(ctx.tipoComissao, usuario(), this);
    executaDialogo(dialogo);
    // The options change only when the dialog is confirmed.
    if (!dialogo.Confirmado())
        return;
    Opcoes = dialogo.Opcoes();
    setStatus(S("Aguarde, reajustando lista de preço..."));
    itens.DisableControls();
    try {
        ReajustaItensLista(db_, itens, venda_->adodtsLstPrcItmQtd, ctx, Opcoes, dialogo.Valores());
    } catch (const std::exception &e) {
        itens.EnableControls();
        MensagemSistema(S("Erro ao reajustar lista de preço! Msg.Original: ") + errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    itens.EnableControls();
    setStatus(QString());
    // A value whose box is not checked goes into the audit line as empty text. The main adjustment
    // has no such box and is written as typed.
    const auto texto = [&dialogo](QCheckBox *box, QLineEdit *e) {
        return box->isChecked() ? dialogo.Texto(e) : QString();
    };
    app::GravaAuditoriaRotina(
        db_, usuario(),
        LinhaAuditoriaLista(QStringLiteral("Reajustar"), venda_->adodtsListaPreco,
                            dialogo.Texto(dialogo.edtReajuste),
                            texto(dialogo.ckbDescMax, dialogo.edtDescMax),
                            texto(dialogo.ckbComissao, dialogo.edtComissao),
                            texto(dialogo.ckbComissaoMin, dialogo.edtComissaoMin),
                            texto(dialogo.ckbComissaoMax, dialogo.edtComissaoMax)));
    MensagemSistema(QStringLiteral("Reajuste efetuado com sucesso!"), QStringLiteral("I"));
    itens.Last();
    mostraItem();
}

// Adds products that are not yet in the list. The candidates are found before the dialog opens,
// which shows them for marking, and only the marked ones are added.
void TfrmListaPreco2::btnAtualizarClick()
{
    if (!editando())
        return;
    Opcoes = OpcoesReajuste();
    const ContextoLista ctx = contexto();
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    const QString codigo =
        venda_->adodtsListaPreco.FieldByName(QStringLiteral("COD_LSTPRC")).AsString().trimmed();
    const QList<ProdutoSelecionado> fora =
        SelecionaProdutosForaLista(db_, ctx, codigo, itens, filtro());
    if (fora.isEmpty()) {
        MensagemSistema(S("Os Produtos estão relacionados com esta Lista de Preço"),
                        QStringLiteral("I"));
        return;
    }
    TfrmOpcAtualizacao dialogo(ctx.tipoComissao, fora, this);
    executaDialogo(dialogo);
    if (!dialogo.Confirmado())
        return;
    // Built when called, from the dialog and the header as they stand. Both the failed and the
    // successful outcome write it, unlike btnReajusteClick, which records successes alone.
    const auto linha = [&] {
        return LinhaAuditoriaLista(
            QStringLiteral("Atualizar"), venda_->adodtsListaPreco,
            dialogo.Texto(dialogo.edtReajuste), dialogo.Texto(dialogo.edtDescMax),
            dialogo.Texto(dialogo.edtComissao), dialogo.Texto(dialogo.edtComissaoMin),
            dialogo.Texto(dialogo.edtComissaoMax));
    };
    itens.DisableControls();
    try {
        AdicionaProdutosLista(itens, codigo, ctx, dialogo.Marcados(), dialogo.Valores());
    } catch (const std::exception &e) {
        itens.EnableControls();
        app::GravaAuditoriaRotina(db_, usuario(), linha());
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    itens.EnableControls();
    app::GravaAuditoriaRotina(db_, usuario(), linha());
    mostraItem();
}

// Works for a list in Edit, because a new one has no stored items to reload. At least one filter
// must be chosen.
void TfrmListaPreco2::btnFiltrarClick()
{
    if (venda_->adodtsListaPreco.State() != db::DatasetState::Edit)
        return;
    const FiltroProdutos f = filtro();
    if (f.classe.isNull() && f.grupo.isNull() && f.fabricante.isNull()) {
        MensagemSistema(S("Não há filtro selecionado"), QStringLiteral("I"));
        return;
    }
    carregaItens();
}

// Starts a new range for the current item and leaves it in Insert for the grid. A range already
// being inserted has to be finished first.
void TfrmListaPreco2::btnMaisFaixaClick()
{
    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    if (!editando() || !itens.Active() || itens.IsEmpty() ||
        faixas.State() == db::DatasetState::Insert)
        return;
    // The item is posted first, so the range refers to an item that is already in the dataset.
    if (itemEditando())
        itens.Post();
    // Brings the filter to the current product before the append; the new range gets the same
    // COD_PROD below and so stays visible.
    mostraFaixasDoItem();
    faixas.Append();
    faixas.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    faixas.FieldByName(QStringLiteral("COD_LSTPRC"))
        .SetValue(venda_->adodtsListaPreco.FieldByName(QStringLiteral("COD_LSTPRC"))
                      .AsString()
                      .trimmed());
    faixas.FieldByName(QStringLiteral("COD_PROD"))
        .SetValue(itens.FieldByName(QStringLiteral("COD_PROD")).Value());
    faixas.FieldByName(QStringLiteral("UNID_PROD"))
        .SetValue(venda_->ProdutoDaLista(itens.FieldByName(QStringLiteral("COD_PROD")).AsInteger())
                      .unidade);
    dbgFaixas->setFocus();
}

void TfrmListaPreco2::btnMenosFaixaClick()
{
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    if (!editando() || !faixas.Active() || faixas.IsEmpty())
        return;
    if (!ConfirmacaoSistema(QStringLiteral("Tem certeza que deseja excluir o item selecionado ?"),
                            QStringLiteral("N")))
        return;
    // A range still being inserted has no stored record to delete, so it is cancelled.
    if (faixas.State() == db::DatasetState::Insert)
        faixas.Cancel();
    else
        faixas.Delete();
}

// Keeps the adjustment and the sale price of a range consistent, using the current item's cost:
// whichever was typed determines the other. Edits to other fields need no calculation.
void TfrmListaPreco2::faixaEditada(const QString &campo)
{
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    const double custo =
        venda_->adodtsListaPrecoItem.FieldByName(QStringLiteral("VR_CUSTO_ATUAL")).AsFloat();
    const bool reajuste = campo.compare(QLatin1String("PERC_REAJUSTE"), Qt::CaseInsensitive) == 0;
    const bool venda = campo.compare(QLatin1String("VLR_VENDA"), Qt::CaseInsensitive) == 0;
    if (!reajuste && !venda)
        return;
    // Keeps the model from emitting signals until this method returns, so the values written below
    // are not reported as new edits.
    const QSignalBlocker quiet(faixasModel_);
    if (faixas.State() == db::DatasetState::Browse)
        faixas.Edit();
    if (reajuste)
        FaixaReajusteInformado(faixas, custo);
    else
        FaixaVendaInformada(faixas, custo);
    faixas.Post();
}

// The header's editors are looked up first, and the base class answers for fields the binder does
// not hold.
QWidget *TfrmListaPreco2::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return TfrmTempManut::controlForField(fieldName);
}

void TfrmListaPreco2::minimoFaixaInformado(double minimo)
{
    db::Dataset &faixas = venda_->adodtsLstPrcItmQtd;
    if (!editando() || !faixas.Active() || faixas.IsEmpty())
        return;
    // A range in Insert or Edit goes on as it is; one being browsed has to be opened before its
    // fields can be written.
    if (faixas.State() == db::DatasetState::Browse)
        faixas.Edit();
    FaixaMinimoInformado(faixas, minimo);
    faixas.Post();
}

// Drops the item being typed and the typed code, then puts the focus on the include button, ready
// for the next product.
void TfrmListaPreco2::cancelaItem()
{
    if (itemEditando())
        venda_->adodtsListaPrecoItem.Cancel();
    edtCodProd->clear();
    mostraItem();
    btnIncluirItem->setFocus();
}

// Returns true when the key has been dealt with and must not reach the widget. The rules go from
// the specific widgets to the general one for numeric fields at the end, so the order of the tests
// matters.
bool TfrmListaPreco2::tecla(QObject *watched, QKeyEvent &key)
{
    const bool esc = key.key() == Qt::Key_Escape;
    // Swallows Ctrl+Del, so the grid cannot act on it. Removing an item goes through
    // btnExcluirItemClick, which asks first and takes the ranges along.
    if (watched == dbgItens)
        return key.key() == Qt::Key_Delete && key.modifiers().testFlag(Qt::ControlModifier);
    // Esc is consumed on this button even when no item is being typed.
    if (watched == btnIncluirItem) {
        if (esc && itemEditando()) {
            venda_->adodtsListaPrecoItem.Cancel();
            mostraItem();
        }
        return esc;
    }
    if (watched == edtDtInicio || watched == edtDtFinal) {
        if (!esc)
            return false;
        auto *e = static_cast<QLineEdit *>(watched);
        if (!e->isReadOnly()) {
            e->clear();
            // The date editors are filled by hand in mostraCabecalho, so the field is emptied
            // along with the text; otherwise the old date would come back at the next load.
            venda_->adodtsListaPreco
                .FieldByName(watched == edtDtInicio ? QStringLiteral("DT_VIGENCIA_INICIO")
                                                    : QStringLiteral("DT_VIGENCIA_FINAL"))
                .SetValue(QVariant());
        }
        return true;
    }
    if (watched == edtCodProd || watched == dbeObs) {
        if (enter(key)) {
            // Enter moves on to the next field and is consumed, so the widget does not act on it
            // as well.
            focusNextChild();
            return true;
        }
        if (watched == edtCodProd && esc) {
            cancelaItem();
            return true;
        }
        return watched == edtCodProd && !teclaNumerica(key);
    }
    if (watched == dbePercLucro || watched == dbeComissaoMin || watched == dbeComissaoMax) {
        // Esc or a key a number cannot take drops the item being entered.
        if (esc || !teclaNumerica(key)) {
            cancelaItem();
            return true;
        }
        return false;
    }
    // The other numeric fields.
    return !esc && !enter(key) && !teclaNumerica(key);
}

bool TfrmListaPreco2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // Stays false if tecla throws before returning, and the key then takes the ordinary route
        // through the base class.
        bool tratada = false;
        ui::guarded([&] { tratada = tecla(watched, *static_cast<QKeyEvent *>(event)); });
        if (tratada)
            return true;
    }
    // Typing in an item's field while the list is changed puts the item into edit.
    if (event->type() == QEvent::FocusIn && editando() && itemBinder_ &&
        camposItem_.contains(watched) && venda_->adodtsListaPrecoItem.Active() &&
        !venda_->adodtsListaPrecoItem.IsEmpty() && !itemEditando()) {
        // The editors learn about the new state right after Edit, so the first key typed already
        // finds the field open.
        venda_->adodtsListaPrecoItem.Edit();
        itemBinder_->updateEditable();
    }
    return TfrmTempManut::eventFilter(watched, event);
}

} // namespace tarvo::pricing
