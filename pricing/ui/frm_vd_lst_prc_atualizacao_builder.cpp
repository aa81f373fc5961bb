/*
 * Builds the two price windows' search box and three grids, and gives each grid its columns,
 * editors and layout. monta creates the widgets and ends with montaGrades, which puts a model over
 * each dataset and routes typed values to the window's edita methods. The rotula methods then
 * apply a column table (colunasProdutos, colunasListas, colunasFaixas) to dataset, model and view,
 * and dispoe repeats the order and widths after each model reset. The flag segunda_ picks the
 * tables and titles of one window or the other, so it must be set before monta runs.
 */
#include "pricing/ui/frm_vd_lst_prc_atualizacao.h"

#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/frm_vd_lst_prc_atualizacao_shared.h"
#include "sales/tdm_venda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

using namespace lst_prc_atualizacao;

namespace {

// Two decimals for money, and also for percentages and commissions; quantities and stock use the
// three-decimal format below.
const QString kMoeda = QStringLiteral("#,##0.00");
const QString kQtd = QStringLiteral("#,##0.000");

// One grid column in a table such as colunasListas. The position in the table is the position on
// screen. editavel defaults to false, so an entry that leaves it out is read-only, and campo
// points to a string literal that nobody has to free.
struct Coluna {
    const char *campo;
    QString titulo;
    QString formato; // empty: text
    bool editavel = false;
};

// Shows the columns in the order given with their titles; the others are hidden. The grid keeps
// them while the dataset is closed or reopens. Returns the columns the user types in (the fields
// stay writable: the module's handlers fill the others).
QStringList rotula(db::Dataset &d, db::DatasetModel &modelo, const QList<Coluna> &colunas)
{
    // This list ends up in the model's editaveis. It is filled before the check for an open
    // dataset, so a closed one still yields the full answer.
    QStringList editaveis;
    QList<db::DatasetModel::Column> grade;
    for (const Coluna &c : colunas) {
        grade.append({QString::fromLatin1(c.campo), c.titulo});
        if (c.editavel)
            editaveis << QString::fromLatin1(c.campo);
    }
    // The model gets its columns even with the dataset closed. The field settings further down
    // need an open one, so rotula has to run again after opening for them to take effect.
    modelo.setColumns(grade);
    if (!d.Active())
        return editaveis;
    // Hide every field first and then show the listed ones. Otherwise a field shown by an earlier
    // call with a different table would stay visible.
    for (int i = 0; i < d.FieldCount(); ++i)
        d.Fields(i).SetVisible(false);
    // A column whose field the dataset lacks is skipped without an error.
    for (const Coluna &c : colunas)
        if (db::Field *f = d.FindField(QString::fromLatin1(c.campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(c.titulo);
            if (!c.formato.isEmpty())
                f->SetDisplayFormat(c.formato);
        }
    return editaveis;
}

// Moves header sections into the order of the table without touching the model. Example: with
// sections A, B, C and the wanted order C, A, B, the first move takes C from 2 to 0, and A is then
// found at visual position 1 and stays there.
void ordena(QTableView *grade, const db::DatasetModel *modelo, const QList<Coluna> &colunas)
{
    // The source position is read through visualIndex for each move, because earlier moves have
    // already shifted the sections and the logical index no longer tells where one stands.
    QHeaderView *h = grade->horizontalHeader();
    int visual = 0;
    for (const Coluna &c : colunas) {
        // A column the model does not have gives a negative index. It uses up no visual position,
        // so the following columns close the gap.
        const int logical = modelo->columnOf(QString::fromLatin1(c.campo));
        if (logical >= 0)
            h->moveSection(h->visualIndex(logical), visual++);
    }
}

// Common settings of the three grids. The view belongs to the parent, and when that is a splitter
// it also becomes its next pane.
QTableView *grade(QWidget *parent, const char *nome)
{
    auto *g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The vertical header is hidden, yet its default section size still sets the row height.
    g->verticalHeader()->setDefaultSectionSize(22);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Besides double click and the edit key, typing any character in a cell starts editing it.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    return g;
}

QComboBox *combo(QWidget *parent, const char *nome, int largura)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

// The "Lista" combo of a new row, "S"/"N" for "Ativo" and "Destaque", and the commission
// columns a list's commission kind forbids.
class DelegadoListas : public QStyledItemDelegate {
public:
    // The window is passed as the QObject parent, so it deletes the delegate; setItemDelegate does
    // not take ownership.
    DelegadoListas(TfrmVDLstPrcAtualizacao *janela, ModeloAtualizacao *modelo)
        : QStyledItemDelegate(janela), janela_(janela), modelo_(modelo)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        // A column without a field gives an empty name, which matches none of the special cases
        // and ends in a plain line editor.
        const db::Field *f = modelo_->fieldAt(index.column());
        const QString campo = f ? f->FieldName() : QString();
        const QString motivo = janela_->recusaComissao(campo);
        // Returning no editor is what keeps the cell closed: the user sees the reason before
        // typing instead of having a value refused afterwards.
        if (!motivo.isEmpty()) {
            MensagemSistema(motivo, QStringLiteral("I"));
            return nullptr;
        }
        if (igual(campo, "COD_LSTPRC")) {
            // The list code can be chosen only while the row is being inserted. On an existing row
            // no editor opens, although the column is marked editable in the tables.
            if (modelo_->dataset()->State() != db::DatasetState::Insert)
                return nullptr;
            auto *c = new QComboBox(parent);
            c->addItems(janela_->listasDisponiveis());
            return c;
        }
        if (igual(campo, "ATIVO") || igual(campo, "DESTAQUE")) {
            auto *c = new QComboBox(parent);
            c->addItems({QStringLiteral("S"), QStringLiteral("N")});
            return c;
        }
        auto *e = new QLineEdit(parent);
        if (f && f->IsNumeric())
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            // Spaces around the stored value are dropped before the search, so "S " still finds
            // "S". A value not among the choices gives index -1 and leaves the combo blank;
            // setModelData then writes nothing.
            c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString().trimmed()));
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            // The editor starts with the formatted text, separators included, and setModelData has
            // to undo that for numeric fields.
            e->setText(index.data(Qt::DisplayRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(editor)) {
            // A blank combo means nothing was chosen, so the cell keeps its value instead of being
            // overwritten with an empty one.
            if (!c->currentText().isEmpty())
                model->setData(index, c->currentText(), Qt::EditRole);
            return;
        }
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            // Thousands dots of the shown value are not decimal points.
            const db::Field *f = modelo_->fieldAt(index.column());
            QString t = e->text().trimmed();
            // Example: "1.234,56" is passed on as "1234,56". Text fields such as OBS keep their
            // dots.
            if (f && f->IsNumeric())
                t.remove(QLatin1Char('.'));
            model->setData(index, t, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Neither pointer is owned here: the window answers which lists and commissions are allowed,
    // the model tells which field a column shows.
    TfrmVDLstPrcAtualizacao *janela_;
    ModeloAtualizacao *modelo_;
};

} // namespace

// --- Layout -----------------------------------------------------------------------------------

void TfrmVDLstPrcAtualizacao::monta()
{
    // These inherited form actions have no role here, since rows are added, changed and removed
    // inside the grids.
    for (QAction *a :
         {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar, actGrid})
        a->setVisible(false);
    // The action and the button connected further down run the same search, so a change to the
    // search belongs in actLocalizarExecute.
    connect(actLocalizar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });

    auto *raiz = new QVBoxLayout(body());
    raiz->setContentsMargins(6, 0, 6, 6);
    raiz->setSpacing(4);

    auto *busca = new QGroupBox(S("Localizar"), body());
    busca->setObjectName(QStringLiteral("grbLocalizar"));
    auto *g = new QGridLayout(busca);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    auto rotulo = [busca](const QString &t) { return new QLabel(t, busca); };

    cbbLista = combo(busca, "cbbLista", 220);
    edtProduto = new QLineEdit(busca);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setFixedWidth(90);
    edtProduto->installEventFilter(this);
    btnPesquisaProduto = new QPushButton(QStringLiteral("..."), busca);
    btnPesquisaProduto->setObjectName(QStringLiteral("btnPesquisaProduto"));
    btnPesquisaProduto->setFixedWidth(28);
    btnPesquisaProduto->setToolTip(S("Consulta de produtos"));
    edtDescProduto = new QLineEdit(busca);
    edtDescProduto->setObjectName(QStringLiteral("edtDescProduto"));
    edtDescProduto->setReadOnly(true);
    // The description is filled by the program. Tab passes over it, but a click still allows
    // selecting and copying the text.
    edtDescProduto->setFocusPolicy(Qt::ClickFocus);
    cbbClasse = combo(busca, "cbbClasse", 200);
    cbbMercadoria = combo(busca, "cbbMercadoria", 200);
    cbbFabricante = combo(busca, "cbbFabricante", 200);
    for (QComboBox *c : {cbbLista, cbbClasse, cbbMercadoria, cbbFabricante})
        c->installEventFilter(this);
    lblFilial = rotulo(S("Filial"));
    cbbFilial = combo(busca, "cbbFilial", 220);
    ckbSomenteLista = new QCheckBox(S("Exibe apenas lista de reajuste selecionada"), busca);
    ckbSomenteLista->setObjectName(QStringLiteral("ckbSomenteLista"));
    btnLocalizar = new QPushButton(S("Localizar"), busca);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setMinimumWidth(100);

    g->addWidget(rotulo(S("Lista")), 0, 0);
    g->addWidget(cbbLista, 0, 1);
    g->addWidget(rotulo(S("Produto")), 0, 2);
    auto *prod = new QHBoxLayout;
    prod->setSpacing(2);
    prod->addWidget(edtProduto);
    prod->addWidget(btnPesquisaProduto);
    prod->addWidget(edtDescProduto, 1);
    g->addLayout(prod, 0, 3, 1, 3);
    g->addWidget(rotulo(S("Classe")), 1, 0);
    g->addWidget(cbbClasse, 1, 1);
    g->addWidget(rotulo(S("Mercadoria")), 1, 2);
    g->addWidget(cbbMercadoria, 1, 3);
    g->addWidget(rotulo(S("Fabricante")), 1, 4);
    g->addWidget(cbbFabricante, 1, 5);
    g->addWidget(lblFilial, 2, 0);
    g->addWidget(cbbFilial, 2, 1);
    g->addWidget(ckbSomenteLista, 2, 2, 1, 2);
    g->addWidget(btnLocalizar, 2, 5, Qt::AlignRight);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    raiz->addWidget(busca);

    auto *avisos = new QHBoxLayout;
    // The text is chosen once, when the window is built, because segunda_ stands for the kind of
    // window and not for a state the user can switch.
    lblTipo =
        new QLabel(segunda_ ? S("Exibe somente listas com tipo de reajuste pelo valor de custo")
                            : S("Exibe somente listas com tipo de reajuste pelo valor de venda "
                                "padrão"),
                   body());
    lblTipo->setObjectName(QStringLiteral("lblTipo"));
    QFont negritoFonte = lblTipo->font();
    negritoFonte.setBold(true);
    lblTipo->setFont(negritoFonte);
    lblTipo->setStyleSheet(QStringLiteral("color: #1f3f9f;"));
    ckbRecalcula =
        new QCheckBox(S("RECALCULA VALORES MESTRE DO PRODUTO APÓS ALTERAÇÃO MANUAL"), body());
    ckbRecalcula->setObjectName(QStringLiteral("ckbRecalcula"));
    // Checked from the start: the user has to opt out of recalculating the master values.
    ckbRecalcula->setChecked(true);
    avisos->addWidget(lblTipo);
    avisos->addStretch(1);
    avisos->addWidget(ckbRecalcula);
    raiz->addLayout(avisos);

    // Widgets created with the splitter as parent become its panes in order of creation: products
    // 0, lists 1, ranges panel 2. The stretch factors below rely on these indexes, so creating the
    // panes in another order would swap their shares.
    auto *divisor = new QSplitter(Qt::Vertical, body());
    divisor->setObjectName(QStringLiteral("splGrades"));
    divisor->setChildrenCollapsible(false);
    grdProdutos = grade(divisor, "grdProdutos");
    grdListas = grade(divisor, "grdListas");
    // Leaves room for the two-line commission titles of colunasListas.
    grdListas->horizontalHeader()->setMinimumHeight(36);
    auto *painelFaixas = new QWidget(divisor);
    painelFaixas->setObjectName(QStringLiteral("pnlFaixas"));
    auto *vf = new QVBoxLayout(painelFaixas);
    vf->setContentsMargins(0, 0, 0, 0);
    vf->setSpacing(2);
    lblFaixas = new QLabel(S("Prom. Critério Qtd."), painelFaixas);
    lblFaixas->setObjectName(QStringLiteral("lblFaixas"));
    lblFaixas->setFont(negritoFonte);
    grdFaixas = grade(painelFaixas, "grdFaixas");
    vf->addWidget(lblFaixas);
    vf->addWidget(grdFaixas, 1);
    // The ranges start hidden, label and grid together, and the splitter gives their space to the
    // other two panes.
    painelFaixas->hide();
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    divisor->setStretchFactor(2, 1);
    raiz->addWidget(divisor, 1);
    for (QTableView *gr : {grdProdutos, grdListas, grdFaixas})
        gr->installEventFilter(this);

    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    connect(btnPesquisaProduto, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaProdutoClick(); }); });
    // editingFinished comes on Enter as well as on leaving the field, so edtProdutoExit can run
    // more than once for the same text and must tolerate that.
    connect(edtProduto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtProdutoExit(); }); });
    connect(cbbFilial, &QComboBox::currentIndexChanged, this, [this] {
        ui::guarded([this] {
            // The signal also comes when code fills the combo or changes its index. Until
            // mostrado_ is set these changes are ignored, so the lists are not loaded while the
            // window is still being prepared.
            if (mostrado_)
                CarregaListasAtualizacao();
        });
    });
    // Must stay after the three grids exist, as montaGrades uses them straight away.
    montaGrades();
}

// Connects dataset, model and view for each grid. The order matters: a view needs its model before
// the reset connections at the end can be made.
void TfrmVDLstPrcAtualizacao::montaGrades()
{
    modeloProdutos_ = new ModeloAtualizacao(&produtos());
    // The model hands over the field name and the typed value; the window applies its rules and
    // answers false to refuse.
    modeloProdutos_->edita = [this](const QString &c, const QVariant &v) {
        return editaProduto(c, v);
    };
    // Only the second window sets the bold hook; in the first one it stays unset.
    if (segunda_)
        modeloProdutos_->negrito = [this](int row) {
            // The code is read for the row asked about, not for the dataset's current row, and
            // from COD_PROD rather than the displayed COD_PROD_EXIB, since negrito_ is keyed by
            // the internal number.
            const QVariant codigo =
                produtos().valueAt(row, produtos().FieldByName(QStringLiteral("COD_PROD")));
            return negrito(codigo.toInt());
        };
    grdProdutos->setModel(modeloProdutos_);
    // The view's own sorting stays off; the title order controller attached next has the grid
    // instead.
    grdProdutos->setSortingEnabled(false);
    auto *ordem = new TRyGridTitleOrderController(grdProdutos);
    ordem->setParent(this);

    modeloListas_ = new ModeloAtualizacao(&listas());
    modeloListas_->edita = [this](const QString &c, const QVariant &v) { return editaLista(c, v); };
    grdListas->setModel(modeloListas_);
    grdListas->setItemDelegate(new DelegadoListas(this, modeloListas_));
    // The signal comes for a click on any cell, so the field is checked: only the untitled EXPAND
    // column opens the ranges.
    connect(grdListas, &QTableView::clicked, this, [this](const QModelIndex &i) {
        const db::Field *f = modeloListas_->fieldAt(i.column());
        if (f && igual(f->FieldName(), "EXPAND"))
            ui::guarded([this] { AbreFaixas(); });
    });

    modeloFaixas_ = new ModeloAtualizacao(&faixas());
    modeloFaixas_->edita = [this](const QString &c, const QVariant &v) { return editaFaixa(c, v); };
    grdFaixas->setModel(modeloFaixas_);
    // The ranges have none of the combo columns, so this delegate gives them line editors, with
    // the same right alignment and removal of thousands dots for numbers.
    grdFaixas->setItemDelegate(new DelegadoListas(this, modeloFaixas_));

    for (ModeloAtualizacao *m : {modeloProdutos_, modeloListas_, modeloFaixas_})
        connect(m, &db::DatasetModel::editFailed, this,
                [](const QString &msg) { MensagemSistema(msg, QStringLiteral("E")); });
    // Connected after setModel on purpose. Qt runs slots in connection order, so the header has
    // rebuilt its sections by the time dispoe arranges them; the other way round the layout would
    // be lost.
    for (QTableView *g : {grdProdutos, grdListas, grdFaixas})
        connect(g->model(), &QAbstractItemModel::modelReset, this, [this, g] { dispoe(g); });
}

namespace {

// Columns of the product grid. The first window lets the user type purchase price, profit and sale
// price; the second only the purchase price and VR_ST_CUSTO.
QList<Coluna> colunasProdutos(bool segunda_, int tipoCalculo_)
{
    // The field is LUCRO in all three cases and only its title follows the calculation type: 1
    // gives "MarkUp", 2 gives "Fixo R$", and anything else, including the initial 0, gives "%
    // Lucro".
    const QString lucro = tipoCalculo_ == 1   ? S("MarkUp")
                          : tipoCalculo_ == 2 ? S("Fixo R$")
                                              : S("% Lucro");
    if (segunda_)
        return {{"COD_PROD_EXIB", S("Código"), {}},
                {"DESCRICAO", S("Produto"), {}},
                {"UNID", S("Unid."), {}},
                {"ESTOQUE", S("Estoque"), kQtd},
                {"VR_COMPRA", S("Vr. Compra"), kMoeda, true},
                {"VR_ST_CUSTO", S("Vr.ST.Produto"), kMoeda, true},
                {"VR_COMPRA_ANTERIOR", S("Vr. Compra Anterior"), kMoeda},
                {"INC_ICM", S("Ativo"), {}}};
    return {{"COD_PROD_EXIB", S("Código"), {}},
            {"DESCRICAO", S("Produto"), {}},
            {"UNID", S("Unid."), {}},
            {"VR_COMPRA", S("Vr. Compra"), kMoeda, true},
            {"ESTOQUE", S("Estoque"), kQtd},
            {"LUCRO", lucro, kMoeda, true},
            {"VR_VENDA", S("Vr. Venda Padrão"), kMoeda, true},
            {"INC_ICM", S("Ativo"), {}}};
}

// Columns of the list grid. Watch the titles: "% Lucro" is LUCRO in the first window but
// PERC_LUCRO in the second, where LUCRO appears as "% Lucro Atual". DESTAQUE and TIPO_REAJUSTE are
// shown only in the first.
QList<Coluna> colunasListas(bool segunda_)
{
    // The line break makes a two-line title and keeps the column narrow.
    const QString minima = S("% Comissão\nMínima");
    const QString maxima = S("% Comissão\nMáxima");
    if (segunda_)
        return {{"EXPAND", QString(), {}},
                {"COD_LSTPRC", S("Lista"), {}, true},
                {"PERC_LUCRO", S("% Lucro"), kMoeda, true},
                {"VR_VENDA_ANTERIOR", S("Vr. Anterior"), kMoeda},
                {"VR_SUGERIDO", S("Vr. Sugerido"), kMoeda},
                {"VR_VENDA", S("Vr. Atual"), kMoeda, true},
                {"LUCRO", S("% Lucro Atual"), kMoeda, true},
                {"PER_COMISSAO", S("% Comissao"), kMoeda, true},
                {"DESCONTO_MAXIMO", S("% Desconto"), kMoeda, true},
                {"VLR_MIN", S("Vr. Min."), kMoeda, true},
                {"ATIVO", S("Ativo"), {}, true},
                {"COMISSAO_MIN", minima, kMoeda, true},
                {"COMISSAO_MAX", maxima, kMoeda, true},
                {"OBS", S("Obs."), {}, true}};
    return {{"EXPAND", QString(), {}},
            {"COD_LSTPRC", S("Lista"), {}, true},
            {"LUCRO", S("% Lucro"), kMoeda, true},
            {"PERC_LUCRO", S("Reajuste"), kMoeda, true},
            {"VR_VENDA", S("Vr. Venda"), kMoeda, true},
            {"DESCONTO_MAXIMO", S("Descto."), kMoeda, true},
            {"VLR_MIN", S("Vr. Min."), kMoeda, true},
            {"PER_COMISSAO", S("% Comissão"), kMoeda, true},
            {"ATIVO", S("Ativo"), {}, true},
            {"DESTAQUE", S("Destaque"), {}, true},
            {"COMISSAO_MIN", minima, kMoeda, true},
            {"COMISSAO_MAX", maxima, kMoeda, true},
            {"OBS", S("Obs."), {}, true},
            {"TIPO_REAJUSTE", S("Base de Reajuste"), {}}};
}

// Columns of the quantity ranges. Both windows have the same fields and differ only in some
// titles; the two unit columns are read-only.
QList<Coluna> colunasFaixas(bool segunda_)
{
    return {{"QTD_MIN", S("Qtd.Min."), kQtd, true},
            {"UNID", S("Unid.Mín."), {}},
            {"QTD_MAX", S("Qtd.Máx."), kQtd, true},
            {"UNID2", S("Unid.Máx."), {}},
            {"PERC_REAJUSTE", segunda_ ? S("Reajuste (%).") : S("Reajuste (%)"), kMoeda, true},
            {"VLR_VENDA", segunda_ ? S("Vr. Venda") : S("Vlr. Venda"), kMoeda, true},
            {"PERC_DESCONTO", S("Desc. (%)"), kMoeda, true},
            {"Vlr_Desc", segunda_ ? S("Vr. Min.") : S("Vlr. Min."), kMoeda, true}};
}

} // namespace

// The LUCRO title depends on tipoCalculo_, so this has to run again after that value changes.
void TfrmVDLstPrcAtualizacao::rotulaProdutos()
{
    modeloProdutos_->editaveis =
        rotula(produtos(), *modeloProdutos_, colunasProdutos(segunda_, tipoCalculo_));
    dispoe(grdProdutos);
}

void TfrmVDLstPrcAtualizacao::rotulaListas()
{
    // editaveis is replaced as a whole, so it always matches the table just applied.
    modeloListas_->editaveis = rotula(listas(), *modeloListas_, colunasListas(segunda_));
    dispoe(grdListas);
}

void TfrmVDLstPrcAtualizacao::rotulaFaixas()
{
    modeloFaixas_->editaveis = rotula(faixas(), *modeloFaixas_, colunasFaixas(segunda_));
    dispoe(grdFaixas);
}

// Column order and widths, again whenever the grid's model is reset (while the module keeps
// the dataset's controls disabled the model still shows the old columns: nothing to do then).
void TfrmVDLstPrcAtualizacao::dispoe(QTableView *g)
{
    // The cast holds because montaGrades gives all three grids a ModeloAtualizacao; a grid with
    // another kind of model must not be passed here.
    auto *m = static_cast<ModeloAtualizacao *>(g->model());
    if (!m || !m->dataset() || m->dataset()->ControlsDisabled() || !m->dataset()->Active())
        return;
    // The same tables that rotula received, so the order on screen cannot drift from the titles
    // and editable columns.
    const QList<Coluna> colunas = g == grdProdutos ? colunasProdutos(segunda_, tipoCalculo_)
                                  : g == grdListas ? colunasListas(segunda_)
                                                   : colunasFaixas(segunda_);
    ordena(g, m, colunas);
    QHeaderView *h = g->horizontalHeader();
    // Default widths for columns not named below: 120 for products, 90 for lists, 100 for ranges.
    const int padrao = g == grdProdutos ? 120 : g == grdListas ? 90 : 100;
    for (int i = 0; i < m->columnCount(); ++i) {
        // Upper case makes the comparisons below independent of how the dataset spells its field
        // names.
        const QString campo = m->fieldAt(i)->FieldName().toUpper();
        int largura = padrao;
        // VR_VENDA is 150 wide only in the product grid; in the list grid it falls through and
        // keeps 90. The UNID prefix covers both UNID and UNID2.
        if (campo == QLatin1String("DESCRICAO"))
            largura = 420;
        else if (campo == QLatin1String("COD_PROD_EXIB") || campo == QLatin1String("COD_LSTPRC"))
            largura = 80;
        else if (campo == QLatin1String("EXPAND"))
            largura = 24;
        else if (campo == QLatin1String("OBS"))
            largura = 170;
        else if (campo == QLatin1String("VR_COMPRA_ANTERIOR") ||
                 (campo == QLatin1String("VR_VENDA") && g == grdProdutos))
            largura = 150;
        else if (campo == QLatin1String("TIPO_REAJUSTE"))
            largura = 130;
        else if (campo.startsWith(QLatin1String("UNID")) || campo == QLatin1String("INC_ICM") ||
                 campo == QLatin1String("ATIVO") || campo == QLatin1String("DESTAQUE"))
            largura = 60;
        // i is the logical index, so the width follows its field even after ordena has moved the
        // section.
        h->resizeSection(i, largura);
    }
}

} // namespace tarvo::pricing
