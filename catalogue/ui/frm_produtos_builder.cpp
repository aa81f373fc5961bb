/*
 * Builds the widgets of the product window: the search list with its grid of stock per branch,
 * then the record page with a head and nine tabs. The tab functions make a local Layout on their
 * page, which creates the editors and binds them to columns through the shared binder_, while the
 * larger panels are handed datasets or rule objects directly. Both list grids get their titles and
 * visible columns from AfterOpen handlers set here. binder_, est_, filiais_, hierarquia_ and
 * ecommerce_ are dereferenced, so they must exist first, and buildDetail must create the tab pages
 * before the functions that fill them run.
 */
#include "catalogue/ui/frm_produtos.h"

#include "catalogue/product_barcodes.h"
#include "catalogue/product_branches.h"
#include "catalogue/product_copy.h"
#include "catalogue/product_deletion.h"
#include "catalogue/product_ecommerce.h"
#include "catalogue/product_fiscal_lines.h"
#include "catalogue/product_nutrition.h"
#include "catalogue/product_picture.h"
#include "catalogue/product_prices.h"
#include "catalogue/product_save.h"
#include "catalogue/product_window_rules.h"
#include "catalogue/ui/frm_tab_nutri.h"
#include "catalogue/ui/frm_textos_fiscais.h"
#include "catalogue/ui/product_branches_tab.h"
#include "catalogue/ui/product_commercial_tab.h"
#include "catalogue/ui/product_ecommerce_tab.h"
#include "catalogue/ui/product_fiscal_lines_tab.h"
#include "catalogue/ui/product_picture_widget.h"
#include "catalogue/ui/product_stock_reset_actions.h"
#include "catalogue/ui/product_storage_tab.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "receipt/tdm_compras2.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// Decodes a source literal as UTF-8, so a caption such as "Código" keeps its accent. QLatin1String
// would read the two bytes of "ó" as two characters, so use it only for plain ASCII such as object
// and column names.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Rows whose situation column holds 'N' (inactive products, inactive branch rows) in red.
class InativosEmVermelho : public QStyledItemDelegate {
public:
    // Keeps the column by name and looks it up at each paint, so no Field pointer is held while
    // the dataset is closed and opened again. The model is not owned and must stay alive as long
    // as a view paints with this delegate.
    InativosEmVermelho(db::DatasetModel *model, const char *coluna, QObject *parent)
        : QStyledItemDelegate(parent), model_(model), coluna_(QLatin1String(coluna))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option, palette included, from the model, so it has to come
        // before the colour is changed or it could overwrite it.
        QStyledItemDelegate::initStyleOption(option, index);
        db::Dataset *rows = model_->dataset();
        // With no dataset, a closed one or a missing column the field is null and the row is
        // painted in its normal colour.
        const db::Field *field = rows && rows->Active() ? rows->FindField(coluna_) : nullptr;
        // Reads the row being painted, not the dataset's current record, and the same column
        // whichever cell is drawn, so the whole row turns red. This needs view rows and dataset
        // rows to match, with no sorting proxy between them. Trimming lets a padded "N " count as
        // "N".
        if (field && rows->valueAt(index.row(), *field).toString().trimmed() == QLatin1String("N"))
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    db::DatasetModel *model_;
    QString coluna_;
};

} // namespace

// Lays editors out on a tab page: a form of caption and editor rows, each bound to its column.
class TfrmProdutos::Layout {
public:
    // Gives the page a scroll area whose body holds one column: first the form rows, then whatever
    // add() appends. Because rows_ is placed at the top here, a row created after an add() call
    // still appears above the added widget, so the order of calls in a tab function is not always
    // the order on screen.
    Layout(TfrmProdutos &form, QWidget *page) : form_(form)
    {
        auto *outer = new QVBoxLayout(page);
        auto *area = new QScrollArea(page);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        body_ = new QWidget(area);
        area->setWidget(body_);
        outer->addWidget(area);
        column_ = new QVBoxLayout(body_);
        rows_ = new QFormLayout;
        column_->addLayout(rows_);
    }
    // The stretch must be the last item of the column, to push the content to the top of a tall
    // page. Doing it in the destructor means a Layout has to be a local object that ends once its
    // page is complete.
    ~Layout() { column_->addStretch(1); }

    QWidget *body() const { return body_; }

    // The buddy link lets a mnemonic in the caption, written with "&", move the focus to the
    // editor.
    void row(const QString &caption, QWidget *editor)
    {
        editor->setParent(body_);
        auto *label = new QLabel(caption, body_);
        label->setBuddy(editor);
        rows_->addRow(label, editor);
    }
    // Accepts a widget made without a parent: from here on body_ owns it and deletes it. The
    // widget goes below all the form rows.
    void add(QWidget *widget)
    {
        widget->setParent(body_);
        column_->addWidget(widget);
    }
    void obrigatorios() { add(new QLabel(u8("* Campos de preenchimento obrigatório"))); }

    // Returns the editor already named, placed and bound, so the caller can go on to add a
    // validator or an event filter. With upper set, the binder is asked for upper-case text; it is
    // off unless the caller passes true.
    QLineEdit *text(const char *name, const char *field, const char *caption, int maxLength,
                    bool upper = false)
    {
        auto *edit = lineEdit(name, maxLength);
        row(u8(caption), edit);
        form_.binder_->bindText(edit, u8(field), upper);
        return edit;
    }
    // Passes length 0, so only the binding governs what the number may look like; decimals 0 is
    // used for codes and day counts, 3 for weights.
    QLineEdit *number(const char *name, const char *field, const char *caption, int decimals)
    {
        auto *edit = lineEdit(name, 0);
        row(u8(caption), edit);
        form_.binder_->bindNumber(edit, u8(field), decimals);
        return edit;
    }
    QLineEdit *display(const char *name, const char *field, const char *caption)
    {
        auto *edit = lineEdit(name, 0);
        row(u8(caption), edit);
        form_.binder_->bindDisplay(edit, u8(field));
        return edit;
    }
    QPlainTextEdit *memo(const char *name, const char *field, const char *caption)
    {
        auto *edit = new QPlainTextEdit(body_);
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumHeight(60);
        row(u8(caption), edit);
        form_.binder_->bindMemo(edit, u8(field));
        return edit;
    }
    // The box carries its own caption, so it takes the full width of the form and has no separate
    // label or buddy.
    QCheckBox *check(const char *name, const char *field, const char *caption)
    {
        auto *box = new QCheckBox(u8(caption), body_);
        box->setObjectName(QLatin1String(name));
        rows_->addRow(box);
        form_.binder_->bindCheck(box, u8(field));
        return box;
    }
    // Fixed items are added before the binding, each with its visible text and, as item data, the
    // value it stands for. Called without items it binds an empty combo, as for the lookups, whose
    // lists have to be filled later.
    QComboBox *combo(const char *name, const char *field, const char *caption,
                     const QList<QPair<QString, QVariant>> &items = {})
    {
        auto *box = new QComboBox(body_);
        box->setObjectName(QLatin1String(name));
        for (const auto &[text, value] : items)
            box->addItem(text, value);
        row(u8(caption), box);
        form_.binder_->bindCombo(box, u8(field));
        return box;
    }
    QGroupBox *radios(const char *name, const char *field, const char *caption,
                      const QList<QPair<const char *, QVariant>> &items)
    {
        auto *group = new QGroupBox(u8(caption), body_);
        group->setObjectName(QLatin1String(name));
        auto *layout = new QHBoxLayout(group);
        QList<QPair<QRadioButton *, QVariant>> buttons;
        for (const auto &[text, value] : items) {
            auto *button = new QRadioButton(u8(text), group);
            // The name joins the group's name and the item's value: dbrgConsignado with the values
            // S and N gives dbrgConsignadoS and dbrgConsignadoN. Two items with the same value
            // would share a name.
            button->setObjectName(QLatin1String(name) + value.toString());
            layout->addWidget(button);
            buttons.append({button, value});
        }
        rows_->addRow(group);
        form_.binder_->bindRadios(buttons, u8(field));
        return group;
    }

private:
    QLineEdit *lineEdit(const char *name, int maxLength)
    {
        auto *edit = new QLineEdit(body_);
        edit->setObjectName(QLatin1String(name));
        // 0 leaves Qt's own default limit in place. A positive limit also cuts text set by code,
        // not just typed text, so a limit shorter than the stored value would show that value
        // truncated.
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return edit;
    }

    TfrmProdutos &form_;
    QWidget *body_;
    QVBoxLayout *column_;
    QFormLayout *rows_;
};

// Adds to the search page that the maintenance template already made: pnlPesquisa, tbsPesquisa,
// dbGridMain and model() must exist when this runs. The AfterOpen handlers must be in place before
// the datasets are first opened, or that opening would show the raw columns.
void TfrmProdutos::buildList()
{
    auto *buttons = new QWidget(pnlPesquisa);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    btnReiniciarEstoque = new QPushButton(QStringLiteral("&Reiniciar Estoque"), buttons);
    btnReiniciarEstoque->setObjectName(QStringLiteral("btnReiniciarEstoque"));
    btnTabela = new QPushButton(QStringLiteral("&Tabela (S/N)"), buttons);
    btnTabela->setObjectName(QStringLiteral("btnTabela"));
    row->addWidget(btnReiniciarEstoque);
    row->addWidget(btnTabela);
    row->addStretch(1);
    if (auto *layout = pnlPesquisa->layout())
        layout->addWidget(buttons);
    connect(btnReiniciarEstoque, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnReiniciarEstoqueClick(); }); });
    connect(btnTabela, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTabelaClick(); }); });

    // "Estoque Filiais" under the list, reloaded by the product dataset's scroll.
    dbgEstoqueFiliais = new QTableView(tbsPesquisa);
    dbgEstoqueFiliais->setObjectName(QStringLiteral("dbgEstoqueFiliais"));
    dbgEstoqueFiliais->setMaximumHeight(140);
    dbgEstoqueFiliais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model is a child of the grid and goes away with it, since a Qt view does not take
    // ownership of its model. The grid is for viewing only: the view starts no editor and the
    // model is set read-only as well.
    modelFiliais_ = new db::DatasetModel(&est_->adodtsConsEstoqFil, dbgEstoqueFiliais);
    modelFiliais_->setReadOnly(true);
    dbgEstoqueFiliais->setModel(modelFiliais_);
    // Views do not own their delegates either, hence the grid as parent. Branch rows are coloured
    // by SITUACAO, a column the handler below hides; hiding a field leaves it in the dataset, so
    // the delegate can still read it.
    dbgEstoqueFiliais->setItemDelegate(
        new InativosEmVermelho(modelFiliais_, "SITUACAO", dbgEstoqueFiliais));
    // The product list is coloured by INC_ICM, the column shown under the title "TAB.", so a
    // product with "N" there has its whole row in red.
    dbGridMain->setItemDelegate(new InativosEmVermelho(model(), "INC_ICM", dbGridMain));
    if (auto *layout = tbsPesquisa->layout())
        layout->addWidget(dbgEstoqueFiliais);
    // Hides every field first and then shows the three wanted ones, so a column added to the query
    // stays out of the grid until it is listed here. A listed column that the query lacks is
    // skipped.
    est_->adodtsConsEstoqFil.AfterOpen = [](db::Dataset &rows) {
        // One reset of the grid for all the fields, not one for each field shown or hidden.
        rows.DisableControls();
        // The scope guard enables the controls again on every way out, an exception included; a
        // missed EnableControls would leave the grid frozen.
        const auto oneReset = qScopeGuard([&] { rows.EnableControls(); });
        for (int n = 0; n < rows.FieldCount(); ++n)
            rows.Fields(n).SetVisible(false);
        const QList<QPair<const char *, const char *>> columns{
            {"FILIAL", "Filial"}, {"ESTOQUE", "Estoque"}, {"PESO_KG", "Tot. Peso Liq."}};
        for (const auto &[name, title] : columns) {
            if (db::Field *f = rows.FindField(QLatin1String(name))) {
                f->SetVisible(true);
                f->SetDisplayLabel(u8(title));
            }
        }
    };

    // The steps build on each other: hide all, show and title the listed columns, then take away
    // those that the parameters exclude. Moving the price or code step before the loop would undo
    // it, because the loop makes each listed column visible again.
    produtos().AfterOpen = [this](db::Dataset &rows) {
        // One reset of the grid for all the fields, not one for each field shown or hidden.
        const QList<QPair<const char *, const char *>> columns{{"COD_PROD", "Código"},
                                                               {"COD_PROD_STRING", "Código"},
                                                               {"DESCRICAO", "Descrição"},
                                                               {"UNID", "Unid"},
                                                               {"VR_COMPRA", "Vlr.Compra"},
                                                               {"ESTOQUE", "Estoque"},
                                                               {"VR_VENDA", "Vlr. Venda"},
                                                               {"INC_ICM", "TAB."},
                                                               {"PROCODBAR", "Código de Barras"},
                                                               {"DATA_ULT_INV", "Dt.Últ.Inv."},
                                                               {"SETOR_ABREV", "Setor"},
                                                               {"PESO_KG", "Tot. Peso Liq."}};
        rows.DisableControls();
        const auto oneReset = qScopeGuard([&] { rows.EnableControls(); });
        for (int n = 0; n < rows.FieldCount(); ++n)
            rows.Fields(n).SetVisible(false);
        for (const auto &[name, title] : columns) {
            if (db::Field *f = rows.FindField(QLatin1String(name))) {
                f->SetVisible(true);
                f->SetDisplayLabel(u8(title));
            }
        }
        // The sale price is money: two decimals in the list, whatever the column's scale.
        if (db::Field *f = rows.FindField(QStringLiteral("VR_VENDA")))
            f->SetDisplayFormat(QStringLiteral("#,##0.00"));
        // With prices per branch the list carries no price columns.
        if (parametros_->custoPorFilial)
            for (const char *name : {"VR_COMPRA", "VR_VENDA"})
                if (db::Field *f = rows.FindField(QLatin1String(name)))
                    f->SetVisible(false);
        // COD_PROD and COD_PROD_STRING were both made visible above under the same title "Código".
        // This call settles which of them the list shows, so it must come after the loop.
        AjustaColunaCodigo();
    };
}

// The head goes in before the tab widget, so it stays above the tabs and remains in view whichever
// one is selected. The tab widget takes the spare height through its stretch of 1.
void TfrmProdutos::buildDetail()
{
    // Taller than a 720-line screen: the record scrolls, the window's buttons stay in sight.
    auto *outer = new QVBoxLayout(ui::scrollingPage(tbsDetalhe));
    buildHead(outer);
    pgcRegistro = new QTabWidget(tbsDetalhe);
    pgcRegistro->setObjectName(QStringLiteral("pgcRegistro"));
    outer->addWidget(pgcRegistro, 1);
    // Takes the member by reference, so one call both sets the pointer and appends the tab. The
    // order of the calls below is therefore the order of the tabs.
    const auto page = [this](QWidget *&widget, const char *name, const char *title) {
        widget = new QWidget(pgcRegistro);
        widget->setObjectName(QLatin1String(name));
        pgcRegistro->addTab(widget, u8(title));
    };
    page(tbsPrincipal, "tbsPrincipal", "...Principal...");
    page(tbsComercial, "tbsComercial", "...Comercial...");
    page(tbsEstoque, "tbsEstoque", "...Estoque...");
    page(tbsArmazenamento, "tbsArmazenamento", "...Armazenamento...");
    page(tbsEtiqueta, "tbsEtiqueta", "...Etiqueta...");
    page(tbsTributacao, "tbsTributacao", "...Tributação...");
    page(tbsContabil, "tbsContabil", "...Contábil...");
    page(tbsFaturamento, "tbsFaturamento", "...Faturamento e ZodeZev...");
    page(tbsEcommerce, "tbsEcommerce", "...E-commerce...");

    buildPrincipal();
    buildComercial();
    buildEstoque();
    buildArmazenamento();
    buildEtiqueta();
    buildTributacao();
    buildContabil();
    buildFaturamento();
    // Receives the same FiliaisProduto object as the branches tab in buildEstoque. This page has
    // no Layout of its own, so nothing on it is bound by binder_ here.
    tabEcommerce = new ProductEcommerceTab(*filiais_, *ecommerce_, tbsEcommerce);
    (new QVBoxLayout(tbsEcommerce))->addWidget(tabEcommerce);
}

// The head: code, item type, bar code, description and unit.
void TfrmProdutos::buildHead(QVBoxLayout *outer)
{
    auto *head = new QWidget(tbsDetalhe);
    auto *grid = new QGridLayout(head);
    grid->setContentsMargins(0, 0, 0, 0);
    // Captions sit above their editors in the grid, so each is made by hand with its buddy instead
    // of through Layout::row.
    const auto caption = [head](const char *text, QWidget *buddy) {
        auto *label = new QLabel(u8(text), head);
        label->setBuddy(buddy);
        return label;
    };
    dbeCodProd = new QLineEdit(head);
    dbeCodProd->setObjectName(QStringLiteral("dbeCodProd"));
    // Accepts digits only, and the empty text too, so the code can be cleared. It sets no limit on
    // the length.
    dbeCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), dbeCodProd));
    dbcbTipoItem = new QComboBox(head);
    dbcbTipoItem->setObjectName(QStringLiteral("dbcbTipoItem"));
    for (const char *item :
         {"00-Mercadoria para Revenda", "01-Matéria-Prima", "02-Embalagem",
          "03-Produto em Processo", "04-Produto Acabado", "05-Subproduto",
          "06-Produto Intermediário", "07-Material de Uso e Consumo", "08-Ativo Imobilizado",
          "09-Serviços", "10-Outros insumos", "99-Outras"})
        dbcbTipoItem->addItem(u8(item), u8(item).left(2));
    dbeProCodBar = new QLineEdit(head);
    dbeProCodBar->setObjectName(QStringLiteral("dbeProCodBar"));
    dbeProCodBar->setMaxLength(25);
    dbeDescricao = new QLineEdit(head);
    dbeDescricao->setObjectName(QStringLiteral("dbeDescricao"));
    dbeDescricao->setMaxLength(60);
    dbeDescricao->installEventFilter(this);
    lcbUnid = new QComboBox(head);
    lcbUnid->setObjectName(QStringLiteral("lcbUnid"));
    dbeCodProdString = new QLineEdit(head);
    dbeCodProdString->setObjectName(QStringLiteral("dbeCodProdString"));
    dbeCodProdString->setMaxLength(30);
    // The only caption of the head kept in a member, so other methods can reach it together with
    // its editor; the remaining ones are reachable only through their parent.
    lblCodProdString = caption("Cód Alfanumérico", dbeCodProdString);

    // Captions use grid rows 0 and 2, with the editors directly below in rows 1 and 3. The
    // description spans three columns, which leaves the fourth, under the bar code, for the unit.
    grid->addWidget(caption("Código", dbeCodProd), 0, 0);
    grid->addWidget(dbeCodProd, 1, 0);
    grid->addWidget(lblCodProdString, 0, 1);
    grid->addWidget(dbeCodProdString, 1, 1);
    grid->addWidget(caption("* Tipo do Item", dbcbTipoItem), 0, 2);
    grid->addWidget(dbcbTipoItem, 1, 2);
    grid->addWidget(caption("Código de Barras (EAN)", dbeProCodBar), 0, 3);
    grid->addWidget(dbeProCodBar, 1, 3);
    grid->addWidget(caption("* Descrição", dbeDescricao), 2, 0, 1, 3);
    grid->addWidget(dbeDescricao, 3, 0, 1, 3);
    grid->addWidget(caption("* Unidade", lcbUnid), 2, 3);
    grid->addWidget(lcbUnid, 3, 3);
    outer->addWidget(head);

    binder_->bindNumber(dbeCodProd, QStringLiteral("COD_PROD"), 0);
    binder_->bindCombo(dbcbTipoItem, QStringLiteral("TIPO_ITEM"));
    binder_->bindText(dbeProCodBar, QStringLiteral("PROCODBAR"));
    binder_->bindText(dbeDescricao, QStringLiteral("DESCRICAO"), true);
    binder_->bindCombo(lcbUnid, QStringLiteral("UNID"));
    binder_->bindText(dbeCodProdString, QStringLiteral("COD_PROD_STRING"));
    // Qt runs the event filter installed last first. Installed after bindNumber, the window's
    // filter sees this editor's events ahead of any filter the binding may have put on it.
    dbeCodProd->installEventFilter(this);
}

void TfrmProdutos::buildPrincipal()
{
    Layout l(*this, tbsPrincipal);
    // Four of the lookups are kept in members because other methods work with them; the rest are
    // found by object name when needed. They all start without items.
    lcbgrupo = l.combo("lcbgrupo", "GRUPO", "* Mercadoria");
    lcbtipo = l.combo("lcbtipo", "COD_TIPO", "Tipo");
    lcbEmbalagem = l.combo("lcbEmbalagem", "COD_EMB", "Embalagem");
    lcbmarca = l.combo("lcbmarca", "MARCA", "* Marca");
    l.combo("lcbclasse", "CLASSE", "* Classe");
    l.combo("lcbfabricante", "FABRICANTE", "* Fabricante");
    l.text("dbeAbrev", "ABREV", "Abreviação", 22, true);
    l.number("dbeProdMestre", "PROD_MESTRE", "Prod Mestre", 0);
    l.number("dbeFilProdMestre", "COD_FIL_PRODMESTRE", "Fil Prod Mestre", 0);
    l.text("dbeObs", "OBS", "Observação", 250)->installEventFilter(this);
    l.combo("lcbClasseSIF", "COD_CLASSE_SIF", "Classificação SIF");
    l.display("dbeDtCadastro", "DT_CADASTRO", "Inclusão");
    l.display("dbeUsuarioCadastro", "USUARIO_CADASTRO", "Usuário Inclusão");
    l.display("dbeDtAltera", "DT_ALTERA", "Alteração");
    l.display("dbeUsuario", "USUARIO", "Usuário Alteração");
    l.display("dbeDataUltInv", "DATA_ULT_INV", "Inventário");
    l.display("dbeUsuarioUltInv", "USUARIO_ULT_INV", "Usuário Inventário");
    imagemProduto = new ProductPictureWidget(imagem_);
    imagemProduto->setObjectName(QStringLiteral("imagemProduto"));
    l.add(imagemProduto);
    connect(imagemProduto, &ProductPictureWidget::larguraLookupsAlterada, this,
            [this](int largura) {
                // These names must match those given to l.combo above. findChild returns null for
                // a name that does not exist, and that combo would then silently keep its old
                // width.
                for (const char *name : {"lcbgrupo", "lcbtipo", "lcbEmbalagem", "lcbmarca",
                                         "lcbclasse", "lcbfabricante", "lcbClasseSIF"})
                    if (auto *combo = findChild<QComboBox *>(QLatin1String(name)))
                        combo->setMaximumWidth(largura);
            });
    l.obrigatorios();
    // The window watches the four lookups that have an Exit handler of their own: lcbgrupoExit,
    // lcbtipoExit, lcbEmbalagemExit and lcbmarcaExit.
    for (QComboBox *combo : {lcbgrupo, lcbtipo, lcbEmbalagem, lcbmarca})
        combo->installEventFilter(this);
}

void TfrmProdutos::buildComercial()
{
    Layout l(*this, tbsComercial);
    // Prices, situation, default supplier and returnable container.
    tabComercial = new ProductCommercialTab(db_, produtos());
    tabComercial->setObjectName(QStringLiteral("tabComercial"));
    l.add(tabComercial);
    l.display("dbeDtCompra", "DT_COMPRA", "Data da\nÚltima Compra");
    l.text("dbeCodAux", "COD_AUX", "Código\nAuxiliar", 20);
    l.number("dbeDiasEntrega", "DIAS_ENTREGA", "Lead Time\n(cálculo Ponto Pedido)", 0);
    l.combo("dbcbGrupoABC", "GRUPO_ABC", "Classificação ABC",
            {{u8("A"), u8("A")}, {u8("B"), u8("B")}, {u8("C"), u8("C")}});
    l.display("dbeUltIntEcomm", "ULT_INT_ECOMM", "Data Últ. Integração");
    l.display("dbeIntegradoEcomm", "INTEGRADO_ECOMM", "Integrado e-Commerce");
    l.radios("dbrgConsignado", "PRODUTO_CONSIGNADO", "Consignado",
             {{"Sim", u8("S")}, {"Não", u8("N")}});
    l.combo("lcbUnidPdrPda", "UNID_PDR_PDA", "Unidade Padrão PDA");
    l.text("dbeCodAuxRed", "COD_AUX_RED", "Cód Aux Red", 10);
    l.number("dbePercPmc", "PERC_PMC", "% Preço Máximo ao Consumidor (Apenas Medicamentos)", 2);
    l.check("dbckFranquiaEnvia", "FRANQUIA_ENVIA", "Envia produto para Franquia");
    l.check("dbckFranquiaAlteraPreco", "FRANQUIA_ALTERA_PRECO", "Permite Franquia Alterar Preço");
    l.obrigatorios();
}

void TfrmProdutos::buildEstoque()
{
    Layout l(*this, tbsEstoque);
    // The stock figure uses the display binding, while the minimum and maximum below are number
    // editors with three decimals.
    l.display("dbeEstoque", "ESTOQUE", "Estoque");
    l.number("dbePesoLiq", "PESO_LIQ", "* Peso Líquido", 3);
    l.number("dbePesoBruto", "PESO_BRUTO", "* Peso Bruto", 3);
    l.number("dbeTmpVida", "TMP_VIDA", "Tempo de vida (dias)", 0);
    l.combo("lcbLocaliza", "LOCALIZA", "Setor Balança");
    l.combo("lcbSetorEstoque", "COD_SET", "* Setor Estoque");
    l.number("dbeEstMin", "EST_MIN", "Est.Mínimo", 3);
    l.number("dbeEstMax", "EST_MAX", "Est.Máximo", 3);
    spbEstoq = new QPushButton(QStringLiteral("Empenho VDA"));
    spbEstoq->setObjectName(QStringLiteral("spbEstoq"));
    l.add(spbEstoq);
    connect(spbEstoq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { spbEstoqClick(); }); });
    tabFiliais = new ProductBranchesTab(*filiais_, *hierarquia_);
    tabFiliais->setObjectName(QStringLiteral("tabFiliais"));
    // The page sits in a scroll area that resizes its body, so without a minimum height the
    // branches tab could be squeezed; with it, the page scrolls instead.
    tabFiliais->setMinimumHeight(320);
    l.add(tabFiliais);
    l.obrigatorios();
}

void TfrmProdutos::buildArmazenamento()
{
    Layout l(*this, tbsArmazenamento);
    l.combo("lcbFatorUn", "FATORUN", "Conversão (unidade)");
    l.number("dbeFator", "FATOR", "Conversão", 3);
    l.combo("lcbPeUnid", "PE_UNID", "Encaixotamento (unidade)");
    l.number("dbePeQtd", "PE_QTD", "Encaixotamento", 2);
    l.text("dbeProCodBarPe", "PROCODBARPE", "Código de Barras (EAN)", 25);
    QLineEdit *gs1 = l.text("dbePrefixoGtin", "PREFIXO_GTIN", "Licença GS1", 10);
    cxbtnAjudaGS1 = new QPushButton(QStringLiteral("?"));
    cxbtnAjudaGS1->setObjectName(QStringLiteral("cxbtnAjudaGS1"));
    l.add(cxbtnAjudaGS1);
    Q_UNUSED(gs1);
    connect(cxbtnAjudaGS1, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { cxbtnAjudaGS1Click(); }); });
    // Volumes and cubage.
    tabArmazenamento = new ProductStorageTab(produtos());
    tabArmazenamento->setObjectName(QStringLiteral("tabArmazenamento"));
    l.add(tabArmazenamento);

    auto *box = new QGroupBox(u8("Múltiplas Unidades - Auxiliares (Utilizado na Classificação "
                                 "de Mercadorias e destaque Unidade Comercial na NFe)"));
    box->setObjectName(QStringLiteral("gbCodigosBarras"));
    auto *boxLayout = new QVBoxLayout(box);
    wwdbgrdCodBarras = new QTableView(box);
    wwdbgrdCodBarras->setObjectName(QStringLiteral("wwdbgrdCodBarras"));
    // Unlike the branch stock model of the list page, this one is not set read-only: the grid
    // edits the rows of codigosBarras_ in place.
    modelBarras_ = new db::DatasetModel(&codigosBarras_, wwdbgrdCodBarras);
    wwdbgrdCodBarras->setModel(modelBarras_);
    // Lets the window see key presses and focus changes on the grid itself. A cell editor that is
    // open is a separate widget, and its events do not pass through this filter first.
    wwdbgrdCodBarras->installEventFilter(this);
    boxLayout->addWidget(wwdbgrdCodBarras);
    l.add(box);
}

void TfrmProdutos::buildEtiqueta()
{
    Layout l(*this, tbsEtiqueta);
    for (int n = 1; n <= 6; ++n) {
        // For n = 1 this gives dbmTextoAux1 bound to TEXTO_AUX1, and so on up to 6. Name and
        // column must keep the same number, as nothing else ties a memo to its column.
        const QByteArray name = "dbmTextoAux" + QByteArray::number(n);
        const QByteArray field = "TEXTO_AUX" + QByteArray::number(n);
        const QByteArray title =
            "Texto Auxiliar " + QByteArray::number(n) + " - Impressão Etiqueta";
        // Layout keeps pointers to its arguments only for the call.
        l.memo(name.constData(), field.constData(), title.constData());
    }
    btnTabNutri = new QPushButton(QStringLiteral("Tabela Nutricional"));
    btnTabNutri->setObjectName(QStringLiteral("btnTabNutri"));
    l.add(btnTabNutri);
    connect(btnTabNutri, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnTabNutriClick(); }); });
}

void TfrmProdutos::buildTributacao()
{
    Layout l(*this, tbsTributacao);
    // The buttons carry the strings "0" for the summary and "1" for the detailed form, and get the
    // names dbrdgTipoInfoFisc0 and dbrdgTipoInfoFisc1.
    dbrdgTipoInfoFisc = l.radios("dbrdgTipoInfoFisc", "TIPO_INF_FISC", "Tipo Informação Fiscal",
                                 {{"Resumido", u8("0")}, {"Detalhado", u8("1")}});
    const QList<QRadioButton *> tipos = dbrdgTipoInfoFisc->findChildren<QRadioButton *>();
    // Relies on the buttons being found in the order they were created, so swapping the two items
    // above would swap rbResumido and rbDetalhado. value() gives null instead of failing if a
    // button is missing.
    rbResumido = tipos.value(0);
    rbDetalhado = tipos.value(1);
    for (QRadioButton *button : tipos)
        connect(button, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { dbrdgTipoInfoFiscChange(); }); });
    btnAutPre = new QPushButton(QStringLiteral("Auto Preenchimento"));
    btnAutPre->setObjectName(QStringLiteral("btnAutPre"));
    l.add(btnAutPre);
    connect(btnAutPre, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAutPreClick(); }); });

    pgcTributacao = new QTabWidget;
    pgcTributacao->setObjectName(QStringLiteral("pgcTributacao"));
    tbsResumido = new QWidget(pgcTributacao);
    tbsResumido->setObjectName(QStringLiteral("tbsResumido"));
    tbsDetalhado = new QWidget(pgcTributacao);
    tbsDetalhado->setObjectName(QStringLiteral("tbsDetalhado"));
    pgcTributacao->addTab(tbsResumido, QStringLiteral("...Resumido..."));
    pgcTributacao->addTab(tbsDetalhado, QStringLiteral("...Detalhado..."));
    pgcTributacao->setMinimumHeight(260);
    l.add(pgcTributacao);
    {
        // A second Layout gives the inner tab its own scroll area and form, yet binds through the
        // same binder_ as the outer one. The block ends it here, which adds its closing stretch.
        Layout r(*this, tbsResumido);
        r.number("dbeIcms", "ICMS", "* % ICMS", 2);
        r.number("dbeBaseIcms", "BASEICMS", "* % Redução ICMS", 2);
        dbeCodFiscal = r.number("dbeCodFiscal", "COD_FISCAL", "* Código Fiscal", 0);
        dbeCodFiscal->installEventFilter(this);
        lblTextoFiscal = new QLabel;
        lblTextoFiscal->setObjectName(QStringLiteral("lblTextoFiscal"));
        lblTextoFiscal->setWordWrap(true);
        // Being an added widget, the label ends up below the whole form, so the "Situação
        // Tributária" row created next still appears between it and the fiscal code.
        r.add(lblTextoFiscal);
        r.text("dbeSitTribut", "SITTRIBUT", "Situação Tributária", 5);
    }
    auto *linhas = new QVBoxLayout(tbsDetalhado);
    // The grid tab gets the cached fiscal lines and the fiscal texts as datasets and leaves the
    // opening of other windows to the three callbacks set below. Each callback captures this
    // window.
    tabFiscal = new ProductFiscalLinesTab(db_, linhasFiscais_, &textosFiscais_, tbsDetalhado);
    linhas->addWidget(tabFiscal);
    tabFiscal->preenchimentoAutomatico = [this] { btnAutPreClick(); };
    tabFiscal->abreJanelaTextosFiscais = [this] {
        // The window is created by class name, so its header is not needed here. A null result
        // ends in a message and nothing is opened. exibeModal must be set before this runs, since
        // calling an empty std::function throws.
        QWidget *form = CriaFormPorNome(QStringLiteral("TfrmTextosFiscais"));
        if (!form) {
            MensagemSistema(rotinaIndisponivel(), QStringLiteral("I"));
            return;
        }
        exibeModal(form);
    };
    tabFiscal->abreCalculadoraImpostos = [this](int codigo) {
        QWidget *form = CriaFormPorNome(QStringLiteral("TfrmCalculadoraImpostos"));
        if (!form) {
            MensagemSistema(rotinaIndisponivel(), QStringLiteral("I"));
            return;
        }
        if (codigo > 0)
            QMetaObject::invokeMethod(form, "DefineProduto", Q_ARG(int, codigo));
        exibeModal(form);
    };

    // For codes kept as text, so that leading zeros survive: "0123" stays four characters, where a
    // number would become 123. The validator limits what can be typed but does not alter text set
    // by code, and it also accepts an empty or shorter code.
    const auto digitos = [](QLineEdit *edit) {
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    };
    // From here the rows join the outer form again. On screen they follow the radio group and come
    // before the auto-fill button and the inner tabs, although those were added earlier.
    l.number("dbeIvaSt", "IVA_ST", "IVA-ST", 2);
    // The item data is the digit that opens each text, held as a string: "3 - Nacional, ..."
    // carries "3". Keep text and data in step when the list changes.
    l.combo(
        "dbcbOrigMerc", "ORIG_MERC", "* Origem da Mercadoria",
        {{u8("0 - Nacional"), u8("0")},
         {u8("1 - Estrangeira - Importação Direta"), u8("1")},
         {u8("2 - Estrangeira - Adquirida no mercado interno"), u8("2")},
         {u8("3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%"), u8("3")},
         {u8("4 - Nacional, cuja produção tenha sido feita em conformidade com os "
             "processos produtivos básicos de que tratam o Decreto-Lei nº 288/67, e as "
             "Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07"),
          u8("4")},
         {u8("5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual "
             "a 40%"),
          u8("5")},
         {u8("6 - Estrangeira - Importação direta, sem similar nacional, constante em "
             "lista da CAMEX"),
          u8("6")},
         {u8("7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, "
             "constante em lista da CAMEX"),
          u8("7")},
         {u8("8 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"),
          u8("8")}});
    l.number("dbeVrMedioSt", "VR_MEDIO_ST", "Vlr Médio ST", 2);
    l.number("dbeVrMedioBaseSt", "VR_MEDIO_BASE_ST", "Vlr Médio Base ST", 2);
    // The tax situation codes are bound as two-character text, so "01" is not reduced to 1; the
    // rates beside them are numbers with two decimals.
    l.text("dbeCstPis", "CST_PIS", "* CST PIS", 2);
    l.number("dbeAliqPis", "ALIQ_PIS", "* Alíquota de PIS", 2);
    l.text("dbeCstCofins", "CST_COFINS", "* CST COFINS", 2);
    l.number("dbeAliqCofins", "ALIQ_COFINS", "* Alíquota de COFINS", 2);
    l.text("dbeCodGeneroSped", "COD_GENERO_SPED", "Cód Gên SPED", 2);
    // "Não Definido" is a real choice with the value "XX", not an empty one. The loop adds
    // fourteen codes whose text and data are equal, so the combo has fifteen items.
    QList<QPair<QString, QVariant>> cstIpi{{u8("Não Definido"), u8("XX")}};
    for (const char *code :
         {"00", "01", "02", "03", "04", "05", "49", "50", "51", "52", "53", "54", "55", "99"})
        cstIpi.append({u8(code), u8(code)});
    l.combo("dbcbCstIpi", "CST_IPI", "* CST IPI", cstIpi);
    l.number("dbeIpi", "IPI", "* Alíquota de IPI", 2);
    l.text("dbeCodEnquadIpi", "COD_ENQUAD_IPI", "Cód Enquad IPI", 3);
    digitos(l.text("dbeNBM_SH", "NBM", "* NCM/SH", 8));
    digitos(l.text("dbedtCEST", "CEST", "CEST", 7));
    digitos(l.text("dbedtCodExNCM", "EX_NCM", "Código da  Exceção NCM", 3));
    l.text("dbeCodNatRec", "COD_NAT_REC", "Natureza da Receita", 60);
    // This rate, the FCP percentage and ALIQ_SUP_CONSUMIDOR_FINAL are bound with four decimals,
    // where the other rates on this page have two.
    l.number("dbeAliqIcmsInterna", "ALIQ_ICMS_INTERNA", "Alíquota interna da UF de destino", 4);
    l.number("dbePercFcp", "PERC_FCP", "% Fundo de Combate à Pobreza", 4);
    l.number("dbeTribLeiTranspNfe", "TRIB_LEI_TRANSP_NFE", "Tributação Lei da Transparência (NF-e)",
             2);
    l.number("dbeTribLeiTranspEcf", "TRIB_LEI_TRANSP_ECF", "Tributação Lei da Transparência (ECF)",
             2);
    l.text("dbeTipoMercSt", "TIPO_MERC_ST", "Cód Tipo Merc ST", 2);
    l.text("dbeFci", "FCI", "Ficha de Conteúdo de Importação", 36);
    l.text("dbeCodBeneficioFiscal", "COD_BENEFICIO_FISCAL", "Cód do Benefício Fiscal", 10);
    l.number("dbeVrMedioIcms", "VR_MEDIO_ICMS", "Vlr Médio ICMS", 2);
    l.number("dbeAliqSupConsFinal", "ALIQ_SUP_CONSUMIDOR_FINAL", "Aliq Sup Cons Final", 4);
    l.obrigatorios();
}

void TfrmProdutos::buildContabil()
{
    Layout l(*this, tbsContabil);
    l.combo("lcbCtContEnt", "COD_CTCONT_ENT", "Entrada");
    l.combo("lcbCtContSaida", "COD_CTCONT_SAIDA", "Saída");
    l.combo("lcbCtContPis", "COD_CTCONT_PIS", "PIS (Bloco M - EFD Contribuições)");
    l.combo("lcbCtContCofins", "COD_CTCONT_COFINS", "COFINS  (Bloco M - EFD Contribuições)");
    l.combo("lcbCtContInventario", "COD_CTCONT_INVENTARIO", "Inventário");
    // The panel gets only the connection and no product here, so the product has to be given to it
    // separately whenever the record changes.
    painelCustoMedio = new ProductAverageCostPanel(db_);
    painelCustoMedio->setObjectName(QStringLiteral("painelCustoMedio"));
    l.add(painelCustoMedio);
}

void TfrmProdutos::buildFaturamento()
{
    Layout l(*this, tbsFaturamento);
    l.number("dbePercToleranciaFc", "PERC_TOLERANCIA_FC", "% Tolerância", 2);
    l.check("dbckHabConfMultQtd", "HAB_CONF_MULT_QTD",
            "Habilita Conferência Múltipla em Conferência de Carregamento");
    l.check("dbckFatObrgMultUndsAux", "FAT_OBRGMULTUNDSAUX",
            "Obrigatório Faturamento de Quantidades Múltiplas ao Fator de Conversão e Padrão "
            "de Encaixotamento");
    l.check("dbckObgLoteValidadeManual", "OBG_LOTE_VALIDADE_MANUAL",
            "Obrigatório informação do lote validade manualmente no pedido de venda");
    l.number("dbePercToleranciaMax", "PERC_TOLERANCIA_MAX",
             "% Máximo Tolerância (p/ Etiqueta ZodeZev)", 2);
    l.number("dbePesoEmbalagem", "PESO_EMBALAGEM", "Peso da Embalagem", 3);
    l.combo("lcbEtiquetaUF", "COD_ETIQUETA_CODEBAR_UF", "Etiqueta Personalizada UF");
    l.combo("lcbEtiquetaUA", "COD_ETIQUETA_CODEBAR_UA", "Etiqueta Personalizada UA");
    // The item data here are the integers 0 and 1, while the other fixed lists in these tabs use
    // strings. A further item should carry an integer too, so the column keeps receiving a single
    // type.
    l.combo("dbcbTipoLoteDanfe", "TIPO_LOTE_DANFE", "Tipo do Lote a ser impresso no DANFE",
            {{u8("Lote ZodeZev"), 0}, {u8("Lote Fornecedor"), 1}});
}

} // namespace tarvo::catalogue
