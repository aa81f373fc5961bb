/*
 * Runs the window where a production tree is searched, edited and printed: a master product of a
 * branch with its inputs, its label layouts and two label texts. The header fields live in the
 * dataset through the binder, while the inputs and layouts are kept in memory lists that
 * carregaFilhos reloads whenever the current record changes. Item and label handlers change just
 * those lists, and then redraw the grids. Saving gathers the fields and both lists into one
 * ArvoreProdutos and hands it to GravaArvoreProdutos; the dataset itself is then cancelled and the
 * list reopened, so the screen shows what was stored.
 */
#include "production/ui/frm_pcp_arvore_formul.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/dataset_editor_binder.h"
#include "pricing/ui/f_tab_prod.h"
#include "production/postos_trabalho.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Shared by the grid cells and the edit row, so a figure reads the same in both: quantities are
// passed with 3 places and losses with 4, matching the decimals the binder gets for QTD and PERDA.
QString numero(double v, int casas)
{
    return formatFloat(v, casas, false);
}

// The typed number with the decimal comma; empty or no number reads 0.
double le(const QLineEdit *e)
{
    // Text that is no number ends as 0 just as an empty field does, so a caller that must tell a
    // missing value from a zero has to test the text first, as AdicionarInsumo does for the
    // quantity.
    return ValorDigitado(e->text().trimmed()).value_or(0);
}

// The cells take no typing of their own and a click selects one whole row, so the handlers can
// rely on currentRow() alone to know the chosen entry.
QTableWidget *grade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

// The order of the steps matters: the dataset is attached first, the detail widgets and the binder
// are built next, and AfterScroll is set only after that, because carregaFilhos writes to those
// widgets. The first list is opened last of these, so it already finds everything in place.
TfrmPCPArvoreFormul::TfrmPCPArvoreFormul(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmPCPArvoreFormul"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaPcp(), 1, 7);
    setDataset(&dados_);
    rdbOpc1->setText(u"Código Produto"_s);
    rdbOpc2->setText(u"Descrição Produto"_s);
    rdbOpc3->hide();
    rdbOpc2->setChecked(true);
    actImprimir = AcaoImprimirPcp(this, [this] { actImprimirExecute(); });
    actCopiar = new QAction(u"Copiar"_s, this);
    actCopiar->setObjectName(u"actCopiar"_s);
    tlbPrincipal->addAction(actCopiar);
    connect(actCopiar, &QAction::triggered, this, [this] { actCopiarExecute(); });
    montaDetalhe();
    dados_.AfterScroll = [this](db::Dataset &) { carregaFilhos(); };
    abreLista(true);
    // The toolbar actions now lead to this class's handlers. Novo, Alterar and Cancelar still call
    // the base version inside their own work; Salvar and Excluir write through the production
    // rules and do not call their base namesakes.
    rebindAction(actNovo, &TfrmPCPArvoreFormul::actNovoExecute);
    rebindAction(actAlterar, &TfrmPCPArvoreFormul::actAlterarExecute);
    rebindAction(actSalvar, &TfrmPCPArvoreFormul::actSalvarExecute);
    rebindAction(actCancelar, &TfrmPCPArvoreFormul::actCancelarExecute);
    rebindAction(actExcluir, &TfrmPCPArvoreFormul::actExcluirExecute);
}

TfrmPCPArvoreFormul::~TfrmPCPArvoreFormul()
{
    // The callback captures this and fills widgets and lists, so it is removed before the dataset
    // is detached and the members are destroyed; a late scroll would otherwise run on a half
    // destroyed window.
    dados_.AfterScroll = nullptr;
    setDataset(nullptr);
}

QString TfrmPCPArvoreFormul::Caption()
{
    return u":: PCP - Árvore de Produtos / Formulação ::"_s;
}

void TfrmPCPArvoreFormul::montaDetalhe()
{
    auto *l = new QGridLayout(tbsDetalhe);
    dblcbFilial = FiliaisPcp(*dados_.database(), tbsDetalhe, u"dblcbFilial"_s);
    dbeCodProd = CampoPcp(tbsDetalhe, u"dbeCodProd"_s);
    btnPesqProd = new QToolButton(tbsDetalhe);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    btnPesqProd->setText(u"..."_s);
    dbeDescProd = CampoPcp(tbsDetalhe, u"dbeDescProd"_s, true);
    dbeDescProd->setMinimumWidth(320);
    dbeUnid = CampoPcp(tbsDetalhe, u"dbeUnid"_s, true);
    dbeQtd = CampoPcp(tbsDetalhe, u"dbeQtd"_s);
    dbePerda = CampoPcp(tbsDetalhe, u"dbePerda"_s);
    dbeDescPosto = CampoPcp(tbsDetalhe, u"dbeDescPosto"_s, true);
    dbcTipo = new QComboBox(tbsDetalhe);
    dbcTipo->setObjectName(u"dbcTipo"_s);
    dbcTipo->addItem(u"Composição"_s, u"C"_s);
    dbcProdFinal = SimNaoPcp(tbsDetalhe, u"dbcProdFinal"_s);
    l->addWidget(new QLabel(u"Filial"_s, tbsDetalhe), 0, 0);
    l->addWidget(dblcbFilial, 0, 1, 1, 2);
    l->addWidget(new QLabel(u"Produto"_s, tbsDetalhe), 1, 0);
    l->addWidget(dbeCodProd, 1, 1);
    l->addWidget(btnPesqProd, 1, 2);
    l->addWidget(dbeDescProd, 1, 3, 1, 3);
    l->addWidget(new QLabel(u"Unidade"_s, tbsDetalhe), 1, 6);
    l->addWidget(dbeUnid, 1, 7);
    l->addWidget(new QLabel(u"Quantidade"_s, tbsDetalhe), 2, 0);
    l->addWidget(dbeQtd, 2, 1);
    l->addWidget(new QLabel(u"% Perda"_s, tbsDetalhe), 2, 3);
    l->addWidget(dbePerda, 2, 4);
    l->addWidget(new QLabel(u"Posto de Trabalho"_s, tbsDetalhe), 3, 0);
    l->addWidget(dbeDescPosto, 3, 1, 1, 5);
    l->addWidget(new QLabel(u"Estrutura"_s, tbsDetalhe), 4, 0);
    l->addWidget(dbcTipo, 4, 1);
    l->addWidget(new QLabel(u"Produto Final"_s, tbsDetalhe), 4, 3);
    l->addWidget(dbcProdFinal, 4, 4);
    auto *paginas = new QTabWidget(tbsDetalhe);
    paginas->setObjectName(u"pgcArvore"_s);
    // Both tabs are built before the binder below, since montaEtiquetas creates the two memo
    // fields that the binder is then given.
    paginas->addTab(montaItens(paginas), u"Itens"_s);
    paginas->addTab(montaEtiquetas(paginas), u"...&Etiquetas..."_s);
    l->addWidget(paginas, 5, 0, 1, 8);
    l->setRowStretch(5, 1);
    l->setColumnStretch(5, 1);
    // Fields bound with bindNumber, bindCombo and bindMemo are for input; those bound with
    // bindDisplay show values that EscolheMestre puts in the dataset. After code sets a dataset
    // field directly, binder_->load() must be called for the widgets to show it.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindCombo(dblcbFilial, u"COD_DIV"_s);
    binder_->bindNumber(dbeCodProd, u"COD_PROD"_s, 0);
    binder_->bindDisplay(dbeDescProd, u"DESC_PROD"_s);
    binder_->bindDisplay(dbeUnid, u"UNID"_s);
    binder_->bindNumber(dbeQtd, u"QTD"_s, 3);
    binder_->bindNumber(dbePerda, u"PERDA"_s, 4);
    binder_->bindDisplay(dbeDescPosto, u"DESC_POSTO"_s);
    binder_->bindCombo(dbcTipo, u"TIPO"_s);
    binder_->bindCombo(dbcProdFinal, u"PROD_FINAL"_s);
    binder_->bindMemo(mmTextoAux1, u"TEXTO_AUX1"_s);
    binder_->bindMemo(mmTextoAux2, u"TEXTO_AUX2"_s);
    // editingFinished comes with Enter and also when the field loses focus, so tabbing out of the
    // code is enough to look the master up. EscolheMestre returns at once when nothing is being
    // edited.
    connect(dbeCodProd, &QLineEdit::editingFinished, this, [this] { EscolheMestre(); });
    connect(btnPesqProd, &QToolButton::clicked, this, [this] { abreBuscaMestre(); });
    connect(dbePerda, &QLineEdit::editingFinished, this, [this] {
        // RecusaPerda answers with the reason as text, and an empty text means the loss is
        // accepted. The check covers the master's loss only; an input's loss goes through
        // RecusaInsumoArvore when the row is added.
        if (editando() && !RecusaPerda(le(dbePerda)).isEmpty()) {
            MensagemSistema(RecusaPerda(le(dbePerda)), u"I"_s);
            dbePerda->setFocus();
        }
    });
}

QWidget *TfrmPCPArvoreFormul::montaItens(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *l = new QGridLayout(w);
    edtCodInsumo = CampoPcp(w, u"edtCodInsumo"_s);
    btnPesqInsumo = new QToolButton(w);
    btnPesqInsumo->setObjectName(u"btnPesqInsumo"_s);
    btnPesqInsumo->setText(u"..."_s);
    edtDescInsumo = CampoPcp(w, u"edtDescInsumo"_s, true);
    edtDescInsumo->setMinimumWidth(260);
    edtTipoInsumo = CampoPcp(w, u"edtTipoInsumo"_s, true);
    edtUnidInsumo = CampoPcp(w, u"edtUnidInsumo"_s, true);
    edtQtdInsumo = CampoPcp(w, u"edtQtdInsumo"_s);
    edtPerdaInsumo = CampoPcp(w, u"edtPerdaInsumo"_s);
    btnAdicionar = new QPushButton(u"Adicionar"_s, w);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnRemover = new QPushButton(u"Remover"_s, w);
    btnRemover->setObjectName(u"btnRemover"_s);
    btnEditar = new QPushButton(u"Editar"_s, w);
    btnEditar->setObjectName(u"btnEditar"_s);
    const QStringList titulos{u"Cód.Prod."_s, u"Descrição"_s,  u"Tipo do Item"_s,
                              u"Unidade"_s,   u"Qtd.Padrão"_s, u"% Perda"_s};
    const QList<QWidget *> campos{edtCodInsumo,  edtDescInsumo, edtTipoInsumo,
                                  edtUnidInsumo, edtQtdInsumo,  edtPerdaInsumo};
    int col = 0;
    // The search button takes a column of its own right after the code, which shifts the rest:
    // code in column 0, button in 1, description in 2, and so on to the loss in 6. The three
    // action buttons then take 7 to 9 and col ends at 10, the span used for the label and the
    // grid. The stretch given to column 2 therefore widens the description; adding a field before
    // it would move that.
    for (qsizetype i = 0; i < campos.size(); ++i) {
        l->addWidget(new QLabel(titulos.at(i), w), 0, col);
        l->addWidget(campos.at(i), 1, col++);
        if (i == 0)
            l->addWidget(btnPesqInsumo, 1, col++);
    }
    l->addWidget(btnAdicionar, 1, col++);
    l->addWidget(btnRemover, 1, col++);
    l->addWidget(btnEditar, 1, col++);
    lblItens = new QLabel(u"Itens da Composição"_s, w);
    l->addWidget(lblItens, 2, 0, 1, col);
    grdItens = grade(w, u"grdItens"_s,
                     {u"Código"_s, u"Produto"_s, u"Tipo do Item"_s, u"Unid"_s, u"Qtd Padrão"_s,
                      u"% Perda"_s});
    l->addWidget(grdItens, 3, 0, 1, col);
    l->setColumnStretch(2, 1);
    connect(btnPesqInsumo, &QToolButton::clicked, this, [this] { EscolheInsumo(); });
    connect(edtCodInsumo, &QLineEdit::returnPressed, this, [this] { EscolheInsumo(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { AdicionarInsumo(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { RemoverInsumo(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { EditarInsumo(); });
    // Typing a quantity or a loss in the grid edits its input.
    DigitacaoNaGradePcp(grdItens, {4, 5}, [this](int coluna) -> QLineEdit * {
        // The first key typed in a cell starts the edit of the current row, as the Editar button
        // would. The test is needed because EditarInsumo called during an edit posts the row
        // instead of opening it.
        if (editandoInsumo_ < 0)
            EditarInsumo();
        // Still -1 means the edit could not start, for instance because the record is not being
        // edited. A different row means another input is open in the edit row, and typing here
        // must not go into its fields. Both cases give no field to type into.
        if (editandoInsumo_ < 0 || editandoInsumo_ != grdItens->currentRow())
            return nullptr;
        // Column 4 is the quantity and column 5 the loss, in the order of the titles given to
        // grdItens; changing that order means changing this choice and the {4, 5} list with it.
        return coluna == 4 ? edtQtdInsumo : edtPerdaInsumo;
    });
    return w;
}

QWidget *TfrmPCPArvoreFormul::montaEtiquetas(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *l = new QGridLayout(w);
    auto *grupo = new QGroupBox(u"Etiquetas para impressão - Apontamento de Produção"_s, w);
    auto *g = new QGridLayout(grupo);
    cbLayouts = new QComboBox(grupo);
    cbLayouts->setObjectName(u"cbLayouts"_s);
    btnAdicionarEtiqueta = new QPushButton(u"Adicionar"_s, grupo);
    btnAdicionarEtiqueta->setObjectName(u"btnAdicionarEtiqueta"_s);
    btnRemoverEtiqueta = new QPushButton(u"Remover"_s, grupo);
    btnRemoverEtiqueta->setObjectName(u"btnRemoverEtiqueta"_s);
    grdEtiquetas = grade(grupo, u"grdEtiquetas"_s, {u"Código Etiqueta"_s, u"Descrição"_s});
    g->addWidget(cbLayouts, 0, 0);
    g->addWidget(btnAdicionarEtiqueta, 0, 1);
    g->addWidget(btnRemoverEtiqueta, 0, 2);
    g->addWidget(grdEtiquetas, 1, 0, 1, 3);
    l->addWidget(grupo, 0, 0, 2, 1);
    auto *aux1 = new QGroupBox(u"Texto Auxiliar 1 - Impressão Etiqueta"_s, w);
    mmTextoAux1 = new QPlainTextEdit(aux1);
    mmTextoAux1->setObjectName(u"mmTextoAux1"_s);
    (new QVBoxLayout(aux1))->addWidget(mmTextoAux1);
    auto *aux2 = new QGroupBox(u"Texto Auxiliar 2 - Impressão Etiqueta"_s, w);
    mmTextoAux2 = new QPlainTextEdit(aux2);
    mmTextoAux2->setObjectName(u"mmTextoAux2"_s);
    (new QVBoxLayout(aux2))->addWidget(mmTextoAux2);
    l->addWidget(aux1, 0, 1);
    l->addWidget(aux2, 1, 1);
    connect(btnAdicionarEtiqueta, &QPushButton::clicked, this, [this] { AdicionarEtiqueta(); });
    connect(btnRemoverEtiqueta, &QPushButton::clicked, this, [this] { RemoverEtiqueta(); });
    return w;
}

// Gate for the handlers that change the record, and the reverse for carregaFilhos and
// actCopiarExecute, which work only outside an edit.
bool TfrmPCPArvoreFormul::editando() const
{
    return dados_.State() == db::DatasetState::Insert || dados_.State() == db::DatasetState::Edit;
}

// Replaces the query of the list by the one the search options give and opens it again. When the
// opening fails, the message is shown and the method ends before the columns and the child lists
// are touched.
void TfrmPCPArvoreFormul::abreLista(bool todos)
{
    const ConsultaPcp c = ConsultaArvoresProdutos(db::currentCompany(), rdbOpc1->isChecked(),
                                                  edtTxtPesquisa->text(),
                                                  ckbPorSemelhanca->isChecked(), todos);
    dados_.Close();
    dados_.setSql(c.sql);
    dados_.setParams(c.params);
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_DIV", u"Filial"},           {u"COD_PROD", u"Código"},
                   {u"DESC_PROD", u"Produto"},        {u"DESC_POSTO", u"Posto de Trabalho"},
                   {u"UNID", u"Unidade"},             {u"QTD", u"Quantidade"},
                   {u"DESC_TIPO", u"Estrutura"},      {u"DESC_PROD_FINAL", u"Produto Final"},
                   {u"USUARIO_CAD", u"Usuário Cad."}, {u"DATAHORA_CAD", u"Dt.Hora Cad."},
                   {u"USUARIO_ALT", u"Usuário Alt."}, {u"DATAHORA_ALT", u"Dt.Hora Alt."},
                   {u"TEXTO_AUX1", u"Texto Auxiliar 1"}, {u"TEXTO_AUX2", u"Texto Auxiliar 2"},
                   {u"PERDA", u"% Perda"}};
    // Every column is hidden first and only the titled ones are shown again. Keys such as
    // COD_ARVORE stay out of the grid but can still be read by name, which saving, deleting and
    // copying depend on.
    for (int i = 0; i < dados_.FieldCount(); ++i)
        dados_.Fields(i).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &f = dados_.FieldByName(QString::fromUtf16(t.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(QString::fromUtf16(t.titulo));
    }
    // Called directly, so that a search with no result also empties the items and labels instead
    // of leaving those of the record shown before.
    carregaFilhos();
}

void TfrmPCPArvoreFormul::carregaFilhos()
{
    // During an edit the lists hold changes that exist nowhere else, and a reload would throw them
    // away. For the same reason, a handler that wants a reload must first take the dataset out of
    // Insert or Edit.
    if (editando())
        return;
    insumos_.clear();
    etiquetas_.clear();
    descricoes_.clear();
    tipos_.clear();
    db::Database &db = *dados_.database();
    const int empresa = db::currentCompany();
    if (dados_.Active() && !dados_.IsEmpty()) {
        if (const std::optional<ArvoreProdutos> a = LeArvoreProdutos(
                db, empresa, dados_.FieldByName(u"COD_ARVORE"_s).AsInteger())) {
            insumos_ = a->insumos;
            etiquetas_ = a->etiquetas;
        }
    }
    // Stored inputs carry only code, unit, quantity and loss, so description and item type are
    // looked up by product and kept in maps keyed by its code. A product that is not found has no
    // entry and its cells come out blank.
    for (const InsumoArvore &i : insumos_)
        if (const std::optional<ProdutoInsumoArvore> p = InsumoDaArvore(db, empresa, i.codProd)) {
            descricoes_.insert(i.codProd, p->descricao);
            tipos_.insert(i.codProd, p->tipoItem);
        }
    // With no record to take the branch from, the first branch of the combo decides which layouts
    // are offered.
    const int filial = dados_.Active() && !dados_.IsEmpty()
                           ? dados_.FieldByName(u"COD_DIV"_s).AsInteger()
                           : dblcbFilial->itemData(0).toInt();
    cbLayouts->clear();
    const db::RowSet layouts = LayoutsEtiquetaArvore(db, empresa, filial);
    for (qsizetype i = 0; i < layouts.size(); ++i)
        cbLayouts->addItem(layouts.value(i, u"NOME_LAYOUT"_s).toString(),
                           layouts.value(i, u"COD_LAYOUT"_s));
    // The order counts: mostraItens reads the structure type from dbcTipo, which the binder has
    // just loaded, and mostraEtiquetas takes the layout names from cbLayouts, filled above.
    binder_->load();
    mostraItens();
    mostraEtiquetas();
}

void TfrmPCPArvoreFormul::mostraItens()
{
    // Row r of the grid is entry r of insumos_. RemoverInsumo, EditarInsumo and the typing in the
    // grid use the current row as an index into the list, so the grid must not be sorted or
    // filtered on its own.
    grdItens->setRowCount(int(insumos_.size()));
    for (int r = 0; r < insumos_.size(); ++r) {
        const InsumoArvore &i = insumos_.at(r);
        const QStringList celulas{QString::number(i.codProd), descricoes_.value(i.codProd),
                                  tipos_.value(i.codProd),    i.unid,
                                  numero(i.qtd, 3),           numero(i.perda, 4)};
        for (int c = 0; c < celulas.size(); ++c) {
            auto *item = new QTableWidgetItem(celulas.at(c));
            // Right aligned are the numeric columns: the code in 0, the quantity in 4 and the loss
            // in 5.
            if (c == 0 || c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdItens->setItem(r, c, item);
        }
    }
    lblItens->setText(dbcTipo->currentData() == u"D"_s ? u"Itens da Decomposição"_s
                                                        : u"Itens da Composição"_s);
}

void TfrmPCPArvoreFormul::mostraEtiquetas()
{
    grdEtiquetas->setRowCount(int(etiquetas_.size()));
    for (int r = 0; r < etiquetas_.size(); ++r) {
        // The list holds only layout codes, and the name is searched in the combo. If it holds 7
        // and the combo has no layout 7, findData gives -1 and the row shows "7" with a blank
        // description; the code stays in the list and is saved with the tree.
        const int indice = cbLayouts->findData(etiquetas_.at(r));
        grdEtiquetas->setItem(r, 0, new QTableWidgetItem(QString::number(etiquetas_.at(r))));
        grdEtiquetas->setItem(r, 1,
                              new QTableWidgetItem(indice >= 0 ? cbLayouts->itemText(indice)
                                                               : QString()));
    }
}

// Ends any edit of an input without posting it. The index, -1 for none, and the button's caption
// are always reset together, since the button posts or opens a row according to the index.
void TfrmPCPArvoreFormul::limpaLinhaInsumo()
{
    for (QLineEdit *e : {edtCodInsumo, edtDescInsumo, edtTipoInsumo, edtUnidInsumo, edtQtdInsumo,
                         edtPerdaInsumo})
        e->clear();
    editandoInsumo_ = -1;
    btnEditar->setText(u"Editar"_s);
}

void TfrmPCPArvoreFormul::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
}

void TfrmPCPArvoreFormul::FormShow()
{
    ui::TfrmTempManut::FormShow();
    carregaFilhos();
}

void TfrmPCPArvoreFormul::EscolheMestre()
{
    // An empty code is let through without a message, so the user can leave the field before
    // choosing a product.
    if (!editando() || dbeCodProd->text().trimmed().isEmpty())
        return;
    const std::optional<MestreArvore> m =
        MestreDaArvore(*dados_.database(), db::currentCompany(),
                       dados_.FieldByName(u"COD_DIV"_s).AsInteger(), dbeCodProd->text().toInt());
    if (!m) {
        MensagemSistema(u"Produto não cadastrado ou não vinculado a um Posto de Trabalho da"
                        " filial selecionada!"_s,
                        u"I"_s);
        // The refused product's fields are cleared together, so no description, unit or post of an
        // earlier master stays beside a code that was not accepted; load() then empties the
        // widgets too.
        for (const char16_t *c : {u"COD_PROD", u"DESC_PROD", u"UNID", u"COD_POSTO", u"DESC_POSTO"})
            dados_.FieldByName(QString::fromUtf16(c)).Clear();
        binder_->load();
        dbeCodProd->setFocus();
        return;
    }
    // The post comes from the product's link in the selected branch and is never typed. Its
    // description is read separately, and an empty one is stored when PostoDaFilial finds none.
    dados_.FieldByName(u"COD_PROD"_s).SetValue(dbeCodProd->text().toInt());
    dados_.FieldByName(u"DESC_PROD"_s).SetValue(m->descricao);
    dados_.FieldByName(u"UNID"_s).SetValue(m->unid);
    dados_.FieldByName(u"COD_POSTO"_s).SetValue(m->codPosto);
    dados_.FieldByName(u"DESC_POSTO"_s)
        .SetValue(PostoDaFilial(*dados_.database(), db::currentCompany(),
                                dados_.FieldByName(u"COD_DIV"_s).AsInteger(), m->codPosto)
                      .value_or(QString()));
    binder_->load();
    dbeQtd->setFocus();
}

void TfrmPCPArvoreFormul::abreBuscaMestre()
{
    if (!editando())
        return;
    TfrmPCPPesqProdPosto busca(*dados_.database(), this);
    busca.exec();
    // Closing the search without a choice leaves an empty map, and the current master stays as it
    // was.
    const QVariantMap escolhido = busca.Escolhido();
    if (escolhido.isEmpty())
        return;
    // The text has to be set before the call, because EscolheMestre looks up what is in the field
    // and not what is in the dataset.
    dbeCodProd->setText(escolhido.value(u"COD_PROD"_s).toString());
    dados_.FieldByName(u"COD_PROD"_s).SetValue(escolhido.value(u"COD_PROD"_s));
    EscolheMestre();
}

void TfrmPCPArvoreFormul::EscolheInsumo()
{
    if (!editando())
        return;
    const int mestre = dados_.FieldByName(u"COD_PROD"_s).AsInteger();
    // The master must be known first, because an input is compared with it further down. As it is
    // above 0 from here on, a typed text that is no number, read as 0, can never be taken for the
    // master.
    if (mestre <= 0) {
        MensagemSistema(u"Necessário informar o produto mestre da Árvore de Produtos antes de"
                        " inserir os itens!"_s,
                        u"I"_s);
        limpaLinhaInsumo();
        dbeCodProd->setFocus();
        return;
    }
    const QString texto = edtCodInsumo->text().trimmed();
    // An empty code opens the product search instead. show() returns at once, so the choice comes
    // later by signal: it writes the code in the field and calls this method again, which now
    // finds text and goes on to the lookup. Having this as the connection's context ends the link
    // if the form is destroyed first.
    if (texto.isEmpty()) {
        pricing::RotinaChamadoraTabProd = u"PCP"_s;
        auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
        consulta->Filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
        consulta->setAttribute(Qt::WA_DeleteOnClose);
        consulta->setWindowModality(Qt::ApplicationModal);
        connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this](int codProd) {
            edtCodInsumo->setText(QString::number(codProd));
            EscolheInsumo();
        });
        // Centres the window by taking half its size from the middle of the free screen area: with
        // the middle at (959, 539) and a window of 800 by 600, whose own centre is (399, 299), the
        // corner goes to (560, 240).
        if (QScreen *screen = QGuiApplication::primaryScreen())
            consulta->move(screen->availableGeometry().center() - consulta->rect().center());
        consulta->show();
        return;
    }
    if (texto.toInt() == mestre) {
        MensagemSistema(u"Produto já indicado como o produto mestre da árvore, impossível"
                        " adicionar o mesmo como item da composição/decomposição!"_s,
                        u"I"_s);
        return;
    }
    const std::optional<ProdutoInsumoArvore> p =
        InsumoDaArvore(*dados_.database(), db::currentCompany(), texto.toInt());
    if (!p) {
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        return;
    }
    edtDescInsumo->setText(p->descricao);
    edtTipoInsumo->setText(p->tipoItem);
    edtUnidInsumo->setText(p->unid);
    edtQtdInsumo->setFocus();
}

// Posts the edit row, both for a new input and for one opened by EditarInsumo; editandoInsumo_
// decides whether it is appended or replaces its entry.
void TfrmPCPArvoreFormul::AdicionarInsumo()
{
    if (!editando())
        return;
    // The description is filled by the lookup, so a code typed in a cleared row and never
    // confirmed with Enter has none and is refused here.
    if (edtCodInsumo->text().trimmed().isEmpty() || edtDescInsumo->text().isEmpty()) {
        MensagemSistema(u"Informe o produto!"_s, u"I"_s);
        return;
    }
    if (edtQtdInsumo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe a quantidade!"_s, u"I"_s);
        return;
    }
    const InsumoArvore insumo{edtCodInsumo->text().toInt(), edtUnidInsumo->text(),
                              le(edtQtdInsumo), le(edtPerdaInsumo)};
    // The input under edit is taken out of the list it is checked against, or it would be compared
    // with its own old entry. With products 10, 20 and 30 and row 1 open, the check sees only 10
    // and 30. The real list is changed only after the check accepts.
    QList<InsumoArvore> outros = insumos_;
    if (editandoInsumo_ >= 0)
        outros.removeAt(editandoInsumo_);
    if (const QString r = RecusaInsumoArvore(insumo, outros); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    descricoes_.insert(insumo.codProd, edtDescInsumo->text());
    tipos_.insert(insumo.codProd, edtTipoInsumo->text());
    if (editandoInsumo_ >= 0)
        insumos_[editandoInsumo_] = insumo;
    else
        insumos_ << insumo;
    limpaLinhaInsumo();
    mostraItens();
    edtCodInsumo->setFocus();
}

void TfrmPCPArvoreFormul::RemoverInsumo()
{
    if (!editando())
        return;
    // Clearing comes first because a removal moves the later rows up, and an open index would then
    // point to another input. An edit in progress is dropped even if the user goes on to answer
    // no.
    limpaLinhaInsumo();
    const int r = grdItens->currentRow();
    if (r < 0 || r >= insumos_.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o produto "_s +
                                descricoes_.value(insumos_.at(r).codProd) +
                                u" da Árvore de Produtos?"_s,
                            u"N"_s))
        return;
    insumos_.removeAt(r);
    mostraItens();
}

// One button, two steps: the first press copies the current row to the edit fields, and the next
// posts them through AdicionarInsumo. If that refuses the values, the index stays set and the row
// remains open for correction.
void TfrmPCPArvoreFormul::EditarInsumo()
{
    if (!editando())
        return;
    if (editandoInsumo_ >= 0) {
        AdicionarInsumo();
        return;
    }
    const int r = grdItens->currentRow();
    if (r < 0 || r >= insumos_.size())
        return;
    const InsumoArvore &i = insumos_.at(r);
    editandoInsumo_ = r;
    edtCodInsumo->setText(QString::number(i.codProd));
    edtDescInsumo->setText(descricoes_.value(i.codProd));
    edtTipoInsumo->setText(tipos_.value(i.codProd));
    edtUnidInsumo->setText(i.unid);
    edtQtdInsumo->setText(numero(i.qtd, 3));
    edtPerdaInsumo->setText(numero(i.perda, 4));
    btnEditar->setText(u"Salvar"_s);
}

// Only the layout's code goes to the list, and it reaches the database when the whole tree is
// saved; cancelling drops it. A layout can appear on more than one row.
void TfrmPCPArvoreFormul::AdicionarEtiqueta()
{
    if (!editando() || cbLayouts->currentIndex() < 0)
        return;
    etiquetas_ << cbLayouts->currentData().toInt();
    mostraEtiquetas();
}

void TfrmPCPArvoreFormul::RemoverEtiqueta()
{
    const int r = grdEtiquetas->currentRow();
    if (!editando() || r < 0 || r >= etiquetas_.size())
        return;
    // Removal goes by row and not by code, so just the chosen row leaves the list when a layout is
    // repeated.
    etiquetas_.removeAt(r);
    mostraEtiquetas();
}

void TfrmPCPArvoreFormul::actNovoExecute()
{
    // The branch is read before the insert starts, so the new tree keeps the one on screen; with
    // nothing selected the first of the combo is used.
    const QVariant filial = dblcbFilial->currentData().isValid() ? dblcbFilial->currentData()
                                                                 : dblcbFilial->itemData(0);
    ui::TfrmTempManut::actNovoExecute();
    // If the base did not start the insert, the lists must stay as they are, since they still
    // belong to the record on screen.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    dados_.FieldByName(u"COD_DIV"_s).SetValue(filial);
    dados_.FieldByName(u"TIPO"_s).SetAsString(u"C"_s);
    dados_.FieldByName(u"PROD_FINAL"_s).SetAsString(u"S"_s);
    // The lists still hold the children of the record shown before, and carregaFilhos does nothing
    // during an insert, so they are emptied here; otherwise they would be saved with the new tree.
    insumos_.clear();
    etiquetas_.clear();
    limpaLinhaInsumo();
    binder_->load();
    mostraItens();
    mostraEtiquetas();
    dblcbFilial->setFocus();
}

void TfrmPCPArvoreFormul::actAlterarExecute()
{
    limpaLinhaInsumo();
    ui::TfrmTempManut::actAlterarExecute();
}

void TfrmPCPArvoreFormul::actCancelarExecute()
{
    // The base must cancel first: while the dataset is in edit, carregaFilhos returns at once and
    // the changed lists would stay on screen.
    ui::TfrmTempManut::actCancelarExecute();
    limpaLinhaInsumo();
    carregaFilhos();
}

void TfrmPCPArvoreFormul::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    ArvoreProdutos a;
    // Code 0 stands for a tree not stored yet; an existing one carries its own code.
    a.codArvore = estado == db::DatasetState::Insert ? 0
                                                     : dados_.FieldByName(u"COD_ARVORE"_s).AsInteger();
    a.filial = dados_.FieldByName(u"COD_DIV"_s).AsInteger();
    a.codProd = dados_.FieldByName(u"COD_PROD"_s).AsInteger();
    a.unid = dados_.FieldByName(u"UNID"_s).AsString();
    a.qtd = dados_.FieldByName(u"QTD"_s).AsFloat();
    a.tipo = dados_.FieldByName(u"TIPO"_s).AsString();
    a.prodFinal = dados_.FieldByName(u"PROD_FINAL"_s).AsString();
    a.codPosto = dados_.FieldByName(u"COD_POSTO"_s).AsInteger();
    a.perda = dados_.FieldByName(u"PERDA"_s).AsFloat();
    a.textoAux1 = dados_.FieldByName(u"TEXTO_AUX1"_s).AsString();
    a.textoAux2 = dados_.FieldByName(u"TEXTO_AUX2"_s).AsString();
    a.insumos = insumos_;
    a.etiquetas = etiquetas_;
    // A failure by exception and a refusal by the rules both leave the dataset in edit and the
    // lists untouched, so the user can correct the tree and save again.
    RecusaPcp r;
    try {
        r = GravaArvoreProdutos(*dados_.database(), a, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao salvar Árvore de Produtos! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        return;
    }
    // The tree has already been written by the rules, so the dataset's own pending change is
    // discarded rather than posted. It also has to leave the edit state for carregaFilhos to work
    // again.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    limpaLinhaInsumo();
    // All trees are listed, whatever the search fields hold, so that the saved one can be found
    // among them. Locate makes it current by a.codArvore as it stands after the save, and the
    // children are then loaded for it.
    abreLista(true);
    dados_.Locate(u"COD_ARVORE"_s, a.codArvore);
    carregaFilhos();
}

void TfrmPCPArvoreFormul::actExcluirExecute()
{
    // With no current record there is no code to delete, so nothing is asked.
    if (dados_.IsEmpty())
        return;
    const int codigo = dados_.FieldByName(u"COD_ARVORE"_s).AsInteger();
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    try {
        ExcluiArvoreProdutos(*dados_.database(), codigo, UsuarioAtualPcp());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao gravar log de exclusão da Árvore de Produtos! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista(true);
}

void TfrmPCPArvoreFormul::actCopiarExecute()
{
    if (editando())
        return;
    if (dados_.IsEmpty()) {
        MensagemSistema(u"Não existem produtos para serem copiados"_s, u"I"_s);
        return;
    }
    const ArvoreProdutos copia = CopiaArvoreProdutos(
        *dados_.database(), db::currentCompany(), dados_.FieldByName(u"COD_ARVORE"_s).AsInteger(),
        dados_.FieldByName(u"COD_DIV"_s).AsInteger());
    // Kept aside because starting the insert may move the dataset and make carregaFilhos empty
    // both maps; without them the copied items would show no description or type.
    const QHash<int, QString> descricoes = descricoes_;
    const QHash<int, QString> tipos = tipos_;
    actNovoExecute();
    if (!editando())
        return;
    // Only inputs and layouts are taken over, and only after actNovoExecute, which empties both
    // lists. The header starts with the defaults of a new tree, so the master product still has to
    // be chosen, and nothing is stored until the user saves.
    insumos_ = copia.insumos;
    etiquetas_ = copia.etiquetas;
    descricoes_ = descricoes;
    tipos_ = tipos;
    mostraItens();
    mostraEtiquetas();
}

void TfrmPCPArvoreFormul::actImprimirExecute()
{
    db::Database &db = *dados_.database();
    // The report runs its own query with the search options as they stand now, so it follows the
    // search fields and not the rows loaded in the grid.
    const db::RowSet linhas =
        ArvoresParaImpressao(db, db::currentCompany(), rdbOpc1->isChecked(),
                             edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                             ckbTodosRegistros->isChecked());
    report::ShowPreview(ImprimeArvoresProdutos(linhas, EmissaoAtualPcp(db)), Caption(), this);
}

} // namespace tarvo::production
