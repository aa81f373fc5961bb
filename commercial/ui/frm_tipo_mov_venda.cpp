/*
 * Maintains the sales movement types of the current company: a searchable list, a detail page and
 * a fiscal page over one cached row, plus a grid of per-branch fiscal treatments held in a second
 * cached dataset. The constructor opens the treatments, builds both pages and binds their editors;
 * FormShow then opens the list. Editing changes the two caches, and the save action validates a
 * plain copy of them before handing both to the rules for writing, while cancel drops both. The
 * state of the type's dataset decides what may be searched, reloaded or edited, so most handlers
 * test it first.
 */
#include "commercial/ui/frm_tipo_mov_venda.h"

#include "commercial/frm_tipo_mov_venda_rules.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/fiscal_treatments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// For text that may hold accents, such as captions and grid titles, which the source keeps as
// UTF-8.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// For object and field names, which are plain ASCII here. A caption with accents must go through S
// instead, since each byte of a UTF-8 sequence would become a character of its own.
QString L(const char *latin)
{
    return QString::fromLatin1(latin);
}

// An in-cell choice among coded rows: shows the row's text, stores its code.
class CodeChoiceDelegate : public QStyledItemDelegate {
public:
    // The list is copied into the delegate, so later changes to the caller's list do not reach a
    // grid already built.
    CodeChoiceDelegate(QList<QPair<QVariant, QString>> items, QObject *parent)
        : QStyledItemDelegate(parent), items_(std::move(items))
    {
    }

    // Codes are compared as text, so an integer 7 from one query matches a 7 that the driver
    // returned with another numeric type.
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        if (value.isNull())
            return QString();
        for (const auto &[code, text] : items_)
            if (code.toString() == value.toString())
                return text;
        // A code that is not in the list is shown as it is stored, so the cell does not look empty
        // when it holds a value.
        return value.toString();
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A chosen row reads as text, whatever the stored code's type.
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    // Item 0 is a blank entry with an invalid value, and the coded rows follow from item 1.
    // Choosing the blank is how a cell is emptied.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->addItem(QString(), QVariant());
        for (const auto &[code, text] : items_)
            combo->addItem(text, code);
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QVariant value = index.data(Qt::EditRole);
        // Item 0, the blank, is the fallback: a null cell, or a code that is not in the list,
        // opens the editor on it. The search therefore starts at item 1.
        int found = 0;
        for (int i = 1; i < combo->count(); ++i)
            if (!value.isNull() && combo->itemData(i).toString() == value.toString())
                found = i;
        combo->setCurrentIndex(found);
    }

    // Writes the code kept as the item's data, not the text on show. The blank item gives an
    // invalid QVariant, which displayText later shows as an empty cell.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        model->setData(index, combo->currentData(), Qt::EditRole);
    }

private:
    QList<QPair<QVariant, QString>> items_;
};

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(L(name));
    return edit;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(L(name));
    return box;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(L(name));
    return box;
}

// Branch-row columns with their grid titles, in the grid's order.
const QList<QPair<const char *, const char *>> &colunasFiliais()
{
    // The order matters as well as the names: buildFiscal attaches the cell editors by position in
    // this list, with the branch at 0 and treatments at 1 to 9. A column added or moved here must
    // hold the same place among the visible fields of the branch query.
    static const QList<QPair<const char *, const char *>> list{
        {"COD_DIV", "Filial"},
        {"COD_TRAT_EST_PF", "Estado - Pessoa Física"},
        {"COD_TRAT_EST_PJ", "Estado - Pessoa Jurídica"},
        {"COD_TRAT_EST_SNEPP", "Estado - Simples/EPP-ME"},
        {"COD_TRAT_EST_ISENTO", "Estado - Isentos"},
        {"COD_TRAT_EST_MEI", "Estado - MEI"},
        {"COD_TRAT_FORA_PF", "Fora - Pessoa Física"},
        {"COD_TRAT_FORA_PJ", "Fora - Pessoa Jurídica"},
        {"COD_TRAT_FORA_SNEPP", "Fora - Simples/EPP-ME"},
        {"COD_TRAT_FORA_ISENTO", "Fora - Isentos"},
    };
    return list;
}

} // namespace

// Both pages must exist before the actions are rebound and the browsing layout is applied, because
// those steps reach the binder, the grid model and the group boxes without testing them for null.
TfrmTipoMovVenda::TfrmTipoMovVenda(db::Database &db, QWidget *parent)
    : ui::TfrmTempManut(parent), adodtsTipoMovVenda(db), adodtsMovto_NF(db), adodtsTratFisc(db),
      adodtsTipoMovDesc(db), db_(db)
{
    setObjectName(QStringLiteral("frmTipoMovVenda"));
    setWindowTitle(S(":: Tipo de Movimentação Venda ::"));
    adodtsTipoMovVenda.setName(QStringLiteral("adodtsTipoMovVenda"));
    adodtsTipoMovVenda.setUpdateTable(QStringLiteral("VD_TIPOMOVTO"));
    // Edits to a type stay in memory until GravaTipoMovimento writes them or CancelUpdates drops
    // them, which lets the type and its branch rows be saved or abandoned together.
    adodtsTipoMovVenda.SetCachedUpdates(true);
    // Hooked to the opening of the dataset because abreLista closes and reopens it for each
    // search, and the titles and hidden columns have to be set again on the fields each time.
    adodtsTipoMovVenda.AfterOpen = [this](db::Dataset &) { rotulaLista(); };
    adodtsMovto_NF.setName(QStringLiteral("adodtsMovto_NF"));
    adodtsMovto_NF.AfterOpen = [this](db::Dataset &) { rotulaFiliais(); };
    setDataset(&adodtsTipoMovVenda);
    // The dataset has no SQL yet at this point; abreLista supplies it, so the opening is left to
    // this window's FormShow.
    ckbSYSAbreDataSetFormShow->setChecked(false);
    ckbSYSBatchOpt->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("VD_TIPOMOVTO"));

    rdbOpc1->setText(S("Código"));
    rdbOpc2->setText(S("Descrição"));
    rdbOpc2->setChecked(true);
    rdbOpc3->hide();
    edtTxtPesquisa->installEventFilter(this);
    // Drops the connections from this signal to the window before making a new one, so that one
    // click runs the handler once. The handler calls the template's version itself. The same is
    // done for the show-all box below.
    disconnect(ckbPorSemelhanca, &QCheckBox::clicked, this, nullptr);
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbPorSemelhancaClick(); }); });
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { ckbTodosRegistrosClick(); }); });

    // The fiscal treatments every choice lists, read once.
    invoicing::abreTratFisc(adodtsTratFisc, empresa());

    // buildDetail goes first because it creates the binder that buildFiscal also uses. The
    // treatments must already be open, since buildFiscal copies them into its combos and grid
    // editors; a treatment added later appears only in a newly created window.
    buildDetail();
    buildFiscal();
    rebindActions();
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { paginaMudou(); }); });
    layoutNavegacao();
    // Only the first open window takes the registry entry. The destructor passes its own pointer
    // along with the name when it withdraws.
    if (!ui::instanciaUnica(QStringLiteral("TfrmTipoMovVenda")))
        ui::registraInstanciaUnica(QStringLiteral("TfrmTipoMovVenda"), this);
}

// The datasets are members, destroyed as soon as this body ends, while the child widgets and the
// grid model live on until the QObject base destructor. Anything that still points to a dataset
// must therefore be detached here.
TfrmTipoMovVenda::~TfrmTipoMovVenda()
{
    ui::retiraInstanciaUnica(QStringLiteral("TfrmTipoMovVenda"), this);
    // The editors and the branch grid let go of the datasets before these are destroyed.
    delete binder_;
    binder_ = nullptr;
    filiaisModel_->setDataset(nullptr);
    setDataset(nullptr);
}

// Asked for again at each use and not kept in a field, so queries and saves follow the current
// company of that moment.
int TfrmTipoMovVenda::empresa() const
{
    return db::currentCompany();
}

// Tells whether a type is being inserted or altered, from the state of the type's dataset alone.
// An open branch row does not count, so code that cares about it must test adodtsMovto_NF
// separately.
bool TfrmTipoMovVenda::editando() const
{
    const db::DatasetState s = adodtsTipoMovVenda.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

void TfrmTipoMovVenda::buildDetail()
{
    // Created without a parent, so Qt will not delete it; the destructor does, before the dataset
    // it refers to is gone.
    binder_ = new ui::DatasetEditorBinder(adodtsTipoMovVenda);
    auto *page = new QGridLayout(tbsDetalhe);

    grbMovimento = new QGroupBox(QStringLiteral("Movimento"), tbsDetalhe);
    grbMovimento->setObjectName(QStringLiteral("grbMovimento"));
    auto *mov = new QFormLayout(grbMovimento);
    edtCodigo = lineEdit(grbMovimento, "edtCodigo");
    edtCodigo->setMaximumWidth(100);
    edtDescricao = lineEdit(grbMovimento, "edtDescricao");
    edtDescricao->setMaxLength(80);
    edtApelido = lineEdit(grbMovimento, "edtApelido");
    edtApelido->setMaxLength(40);
    // The two radio buttons get a parent widget of their own because Qt makes radio buttons with
    // the same parent exclude one another.
    auto *tipo = new QWidget(grbMovimento);
    auto *tipoLayout = new QHBoxLayout(tipo);
    tipoLayout->setContentsMargins(0, 0, 0, 0);
    rdbSaida = new QRadioButton(S("Saída"), tipo);
    rdbSaida->setObjectName(QStringLiteral("rdbSaida"));
    rdbEntrada = new QRadioButton(S("Entrada"), tipo);
    rdbEntrada->setObjectName(QStringLiteral("rdbEntrada"));
    tipoLayout->addWidget(rdbSaida);
    tipoLayout->addWidget(rdbEntrada);
    tipoLayout->addStretch(1);
    chkAtivo = check(grbMovimento, "chkAtivo", QStringLiteral("Ativo"));
    mov->addRow(S("Código"), edtCodigo);
    mov->addRow(S("Descrição"), edtDescricao);
    mov->addRow(QStringLiteral("Apelido"), edtApelido);
    mov->addRow(QStringLiteral("Tipo do Movimento"), tipo);
    mov->addRow(QString(), chkAtivo);
    page->addWidget(grbMovimento, 0, 0);

    grbParametros = new QGroupBox(S("Parâmetros"), tbsDetalhe);
    grbParametros->setObjectName(QStringLiteral("grbParametros"));
    auto *par = new QGridLayout(grbParametros);
    chkHabVenda = check(grbParametros, "chkHabVenda", QStringLiteral("Considera Vendas"));
    chkHabEstoque = check(grbParametros, "chkHabEstoque", QStringLiteral("Considera Estoque"));
    chkHabFinanceiro =
        check(grbParametros, "chkHabFinanceiro", QStringLiteral("Considera Financeiro"));
    chkDevolucao = check(grbParametros, "chkDevolucao", S("Devolução"));
    chkDesconto = check(grbParametros, "chkDesconto", QStringLiteral("Desconto NF"));
    chkExigeLibFat = check(grbParametros, "chkExigeLibFat", S("Exige liberação p/ Faturar"));
    chkConsignacao = check(grbParametros, "chkConsignacao", S("Consignação"));
    par->addWidget(chkHabVenda, 0, 0);
    par->addWidget(chkHabEstoque, 1, 0);
    par->addWidget(chkHabFinanceiro, 2, 0);
    par->addWidget(chkDevolucao, 3, 0);
    par->addWidget(chkExigeLibFat, 0, 1, 1, 2);
    par->addWidget(chkConsignacao, 1, 1, 1, 2);
    par->addWidget(chkDesconto, 2, 1, 1, 2);
    // These two labels and their editors matter only to discount types; mostraDesconto shows or
    // hides the four as one.
    lblReferente = new QLabel(S("Referente à"), grbParametros);
    dblckReferente = combo(grbParametros, "dblckReferente");
    dblckReferente->setMinimumWidth(220);
    lblReferente->setBuddy(dblckReferente);
    lblPercDesc = new QLabel(QStringLiteral("Percentual de"), grbParametros);
    edtPercDesc = lineEdit(grbParametros, "edtPercDesc");
    edtPercDesc->setAlignment(Qt::AlignRight);
    edtPercDesc->setMaximumWidth(100);
    lblPercDesc->setBuddy(edtPercDesc);
    par->addWidget(lblReferente, 3, 1);
    par->addWidget(dblckReferente, 3, 2);
    par->addWidget(lblPercDesc, 4, 1);
    par->addWidget(edtPercDesc, 4, 2, Qt::AlignLeft);
    par->setColumnStretch(2, 1);
    page->addWidget(grbParametros, 0, 1);

    grbIntegracao = new QGroupBox(S("Integração Dori"), tbsDetalhe);
    grbIntegracao->setObjectName(QStringLiteral("grbIntegracao"));
    auto *integ = new QFormLayout(grbIntegracao);
    edtBonificacaoDori = lineEdit(grbIntegracao, "edtBonificacaoDori");
    edtBonificacaoDori->setMaximumWidth(100);
    edtNaturezaDori = lineEdit(grbIntegracao, "edtNaturezaDori");
    edtNaturezaDori->setMaximumWidth(100);
    integ->addRow(S("Código do Motivo de Cancelamento para Integração Dori"), edtBonificacaoDori);
    integ->addRow(S("Código do Motivo da Natureza de Operação para Integração Dori"),
                  edtNaturezaDori);
    page->addWidget(grbIntegracao, 1, 0);

    grbAlteracao = new QGroupBox(S("Última alteração"), tbsDetalhe);
    grbAlteracao->setObjectName(QStringLiteral("grbAlteracao"));
    auto *alt = new QFormLayout(grbAlteracao);
    edtUsuario = lineEdit(grbAlteracao, "edtUsuario");
    edtDataHora = lineEdit(grbAlteracao, "edtDataHora");
    alt->addRow(S("Usuário"), edtUsuario);
    alt->addRow(QStringLiteral("Data e Hora"), edtDataHora);
    page->addWidget(grbAlteracao, 1, 1);
    page->setRowStretch(2, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);

    binder_->bindDisplay(edtCodigo, QStringLiteral("COD_TIPO_OP"));
    binder_->bindText(edtDescricao, QStringLiteral("DESCRICAO"), true);
    binder_->bindText(edtApelido, QStringLiteral("APELIDO"), true);
    binder_->bindRadios({{rdbSaida, QStringLiteral("S")}, {rdbEntrada, QStringLiteral("E")}},
                        QStringLiteral("TIPO"));
    // The direction can be seen but not changed here. An existing type keeps the one it has, and a
    // new one gets S (Saída) from the defaults in actNovoExecute.
    binder_->setLocked(QStringLiteral("TIPO"), true);
    binder_->bindCheck(chkAtivo, QStringLiteral("ATIVO"));
    binder_->bindCheck(chkHabVenda, QStringLiteral("HAB_VENDA"));
    binder_->bindCheck(chkHabEstoque, QStringLiteral("HAB_ESTOQUE"));
    binder_->bindCheck(chkHabFinanceiro, QStringLiteral("HAB_FINANCEIRO"));
    binder_->bindCheck(chkDevolucao, QStringLiteral("DEVOLUCAO"));
    binder_->bindCheck(chkDesconto, QStringLiteral("DESCONTO"));
    binder_->bindCheck(chkExigeLibFat, QStringLiteral("EXIGE_LIB_FAT"));
    binder_->bindCheck(chkConsignacao, QStringLiteral("CONSIGNACAO"));
    // Bound while still empty. Its items come from carregaReferente, which reloads the binder
    // afterwards so that the stored code can find its entry.
    binder_->bindCombo(dblckReferente, QStringLiteral("COD_TIPO_OP_DESC"));
    binder_->bindNumber(edtPercDesc, QStringLiteral("PERC_DESC"), 2);
    binder_->bindNumber(edtBonificacaoDori, QStringLiteral("COD_TIPO_OP_BONIFICACAO_DORI"), 0);
    binder_->bindNumber(edtNaturezaDori, QStringLiteral("COD_NATUREZA_OP_DORI"), 0);
    binder_->bindDisplay(edtUsuario, QStringLiteral("USUARIO_ALT"));
    binder_->bindDisplay(edtDataHora, QStringLiteral("DATA_HORA_ALT"));
    // Two fields change the form as soon as they are edited: the discount flag shows or hides its
    // dependent editors, and the fiscal mode switches between the two combos and the branch grid.
    // Both handlers read the value back from the dataset, not from the widget.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        ui::guarded([this, field] {
            if (field == QLatin1String("DESCONTO"))
                mostraDesconto();
            else if (field == QLatin1String("TIPO_FISC"))
                aplicaModoFiscal();
        });
    });
}

// Builds the fiscal page, where a type takes either one pair of treatments (in state and out of
// state) or a set per branch. Needs binder_ from buildDetail and the treatments already opened by
// the constructor.
void TfrmTipoMovVenda::buildFiscal()
{
    tbsFiscal = new QWidget(pgcPrincipal);
    tbsFiscal->setObjectName(QStringLiteral("tbsFiscal"));
    pgcPrincipal->addTab(tbsFiscal, QStringLiteral("Fiscal"));
    auto *page = new QVBoxLayout(tbsFiscal);
    grbDetalheFiscal = new QGroupBox(QStringLiteral("Detalhamento Fiscal"), tbsFiscal);
    grbDetalheFiscal->setObjectName(QStringLiteral("grbDetalheFiscal"));
    page->addWidget(grbDetalheFiscal, 1);
    auto *box = new QVBoxLayout(grbDetalheFiscal);

    auto *top = new QFormLayout();
    auto *modo = new QWidget(grbDetalheFiscal);
    auto *modoLayout = new QHBoxLayout(modo);
    modoLayout->setContentsMargins(0, 0, 0, 0);
    rdbBasico = new QRadioButton(S("Básico"), modo);
    rdbBasico->setObjectName(QStringLiteral("rdbBasico"));
    rdbAvancado = new QRadioButton(S("Avançado"), modo);
    rdbAvancado->setObjectName(QStringLiteral("rdbAvancado"));
    modoLayout->addWidget(rdbBasico);
    modoLayout->addWidget(rdbAvancado);
    modoLayout->addStretch(1);
    dblckTratEstado = combo(grbDetalheFiscal, "dblckTratEstado");
    dblckTratFora = combo(grbDetalheFiscal, "dblckTratFora");
    QList<QPair<QVariant, QString>> tratamentos;
    // Each combo starts with a blank entry that carries an invalid value, so that a type without a
    // treatment has an entry to rest on.
    for (QComboBox *c : {dblckTratEstado, dblckTratFora}) {
        c->setMinimumWidth(420);
        c->addItem(QString(), QVariant());
    }
    // One pass over the treatments fills both combos and the list handed to the grid editors, so
    // the three offer the same texts for the same codes. If the dataset is not open, only the
    // blank entries remain.
    if (adodtsTratFisc.Active())
        for (adodtsTratFisc.First(); !adodtsTratFisc.Eof(); adodtsTratFisc.Next()) {
            const QVariant code =
                adodtsTratFisc.FieldByName(QStringLiteral("COD_TRAT_FISC")).Value();
            const QString text =
                adodtsTratFisc.FieldByName(QStringLiteral("COD_FISCAL")).AsString().trimmed() +
                QStringLiteral(" - ") +
                adodtsTratFisc.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed();
            tratamentos << QPair<QVariant, QString>{code, text};
            dblckTratEstado->addItem(text, code);
            dblckTratFora->addItem(text, code);
        }
    top->addRow(QStringLiteral("Tipo Informação"), modo);
    top->addRow(QStringLiteral("Tratamento Fiscal - Estado"), dblckTratEstado);
    top->addRow(QStringLiteral("Tratamento Fiscal - Fora do Estado"), dblckTratFora);
    box->addLayout(top);

    auto *botoes = new QHBoxLayout();
    botoes->addWidget(
        new QLabel(S("Tratamento fiscal por filial (modalidade avançada)"), grbDetalheFiscal));
    botoes->addStretch(1);
    btnAdicionaFilial = new QToolButton(grbDetalheFiscal);
    btnAdicionaFilial->setObjectName(QStringLiteral("btnAdicionaFilial"));
    btnAdicionaFilial->setText(QStringLiteral("+"));
    btnAdicionaFilial->setToolTip(S("Adicionar registro de filial"));
    btnExcluiFilial = new QToolButton(grbDetalheFiscal);
    btnExcluiFilial->setObjectName(QStringLiteral("btnExcluiFilial"));
    btnExcluiFilial->setText(QStringLiteral("-"));
    btnExcluiFilial->setToolTip(S("Excluir registro de filial"));
    botoes->addWidget(btnAdicionaFilial);
    botoes->addWidget(btnExcluiFilial);
    box->addLayout(botoes);
    connect(btnAdicionaFilial, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionaFilialClick(); }); });
    connect(btnExcluiFilial, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnExcluiFilialClick(); }); });

    dbgFiliais = new QTableView(grbDetalheFiscal);
    dbgFiliais->setObjectName(QStringLiteral("dbgFiliais"));
    dbgFiliais->setSelectionBehavior(QAbstractItemView::SelectItems);
    dbgFiliais->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::SelectedClicked |
                                QAbstractItemView::EditKeyPressed);
    dbgFiliais->verticalHeader()->hide();
    dbgFiliais->setWordWrap(false);
    dbgFiliais->installEventFilter(this);
    // The model reads the branch dataset directly, so rows added or removed there show up in the
    // grid without a copy of their own. The destructor has to detach it.
    filiaisModel_ = new db::DatasetModel(&adodtsMovto_NF, this);
    dbgFiliais->setModel(filiaisModel_);
    box->addWidget(dbgFiliais, 1);

    // Branches shown as "code - company name".
    QList<QPair<QVariant, QString>> filiais;
    // The branches of the current company are read once, when the window is built. They serve for
    // display and choice only; the branch rows of a type come from AbreFiliaisTipoMovimento.
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY"
                       " COD_DIV"),
        {empresa()});
    while (q.next())
        filiais << QPair<QVariant, QString>{
            q.value(0), q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString()};
    // A view does not take ownership of its delegates, so the grid is given as their parent to
    // have them deleted with it.
    dbgFiliais->setItemDelegateForColumn(0, new CodeChoiceDelegate(filiais, dbgFiliais));
    // Column 0 is the branch, so treatments start at 1. With the ten entries of colunasFiliais
    // this covers columns 1 to 9.
    for (int c = 1; c < colunasFiliais().size(); ++c)
        dbgFiliais->setItemDelegateForColumn(c, new CodeChoiceDelegate(tratamentos, dbgFiliais));

    // The values 0 and 1 tie in with aplicaModoFiscal, which treats 1 as the advanced mode, and
    // with the 0 that a new type starts with.
    binder_->bindRadios({{rdbBasico, 0}, {rdbAvancado, 1}}, QStringLiteral("TIPO_FISC"));
    binder_->bindCombo(dblckTratEstado, QStringLiteral("COD_TRAT_FISC_EST"));
    binder_->bindCombo(dblckTratFora, QStringLiteral("COD_TRAT_FISC_FORA"));
}

// Points the template's five actions at this window's own methods. Each of those still calls the
// template's version on at least one path, so changes to the template's behaviour reach this
// window too.
void TfrmTipoMovVenda::rebindActions()
{
    rebindAction(actNovo, &TfrmTipoMovVenda::actNovoExecute);
    rebindAction(actAlterar, &TfrmTipoMovVenda::actAlterarExecute);
    rebindAction(actSalvar, &TfrmTipoMovVenda::actSalvarExecute);
    rebindAction(actCancelar, &TfrmTipoMovVenda::actCancelarExecute);
    rebindAction(actExcluir, &TfrmTipoMovVenda::actExcluirExecute);
}

void TfrmTipoMovVenda::FormShow()
{
    setRoutine(sistemaTipoMovVenda(), kMenuTipoMovVenda, kItemTipoMovVenda);
    TfrmTempManut::FormShow();
    // Only the current company's types are listed.
    abreLista(QString(), true, 0);
}

// Hides every field and then shows the ones named here, so a column added to the query stays out
// of the list until it gets a title. Hidden fields can still be read: actExcluirExecute takes
// COD_EMP from the row.
void TfrmTipoMovVenda::rotulaLista()
{
    static const QList<QPair<const char *, const char *>> rotulos{
        {"COD_TIPO_OP", "Código"},
        {"DESCRICAO", "Descrição"},
        {"HAB_VENDA", "Considera Vendas"},
        {"HAB_ESTOQUE", "Considera Estoque"},
        {"HAB_FINANCEIRO", "Considera Financeiro"},
        {"APELIDO", "Apelido"},
        {"ATIVO", "Ativo"},
        {"EXIGE_LIB_FAT", "Exige liberação p/ Faturar"},
        {"DEVOLUCAO", "Devolução"},
        {"DESCONTO", "Desconto NF"},
        {"TIPO", "Tipo do Movimento"},
    };
    for (int i = 0; i < adodtsTipoMovVenda.FieldCount(); ++i) {
        db::Field &f = adodtsTipoMovVenda.Fields(i);
        f.SetVisible(false);
        for (const auto &[nome, rotulo] : rotulos)
            if (f.FieldName().compare(L(nome), Qt::CaseInsensitive) == 0) {
                f.SetVisible(true);
                f.SetDisplayLabel(S(rotulo));
            }
    }
}

// The one place where the list is queried. It closes the dataset, replaces SQL and parameters, and
// reopens it, so it must not run during an edit. A codigoPosicionar of 0 leaves the cursor where
// Open puts it; another value is looked up by code.
void TfrmTipoMovVenda::abreLista(const QString &texto, bool todos, int codigoPosicionar)
{
    // 0 searches by code and 1 by description, the choice that is preset in the constructor.
    const int opcao = rdbOpc1->isChecked() ? 0 : 1;
    const ComandoTiposMovimento c =
        PesquisaTiposMovimento(empresa(), opcao, texto, ckbPorSemelhanca->isChecked(), todos);
    adodtsTipoMovVenda.Close();
    adodtsTipoMovVenda.setSql(c.sql);
    adodtsTipoMovVenda.setParams(c.params);
    adodtsTipoMovVenda.Open();
    if (codigoPosicionar != 0)
        adodtsTipoMovVenda.Locate(QStringLiteral("COD_TIPO_OP"), codigoPosicionar);
    dbGridMain->setWordWrap(false);
    dbGridMain->resizeColumnsToContents();
    // The current row is a different one after reopening, so the editors are filled again to match
    // it.
    binder_->load();
}

// Ignored during an insert or alteration, because the search would close the dataset that holds
// the unsaved record.
void TfrmTipoMovVenda::Pesquisar()
{
    if (editando())
        return;
    abreLista(edtTxtPesquisa->text(), false, 0);
}

void TfrmTipoMovVenda::ckbPorSemelhancaClick()
{
    TfrmTempManut::ckbPorSemelhancaClick();
    // With text in the box the search is repeated under the new matching rule; with an empty box
    // the list is left alone.
    if (!edtTxtPesquisa->text().isEmpty())
        Pesquisar();
}

// Only ticking the box reloads the list. Clearing it changes nothing on screen until the next
// search.
void TfrmTipoMovVenda::ckbTodosRegistrosClick()
{
    TfrmTempManut::ckbTodosRegistrosClick();
    if (ckbTodosRegistros->isChecked() && !editando())
        abreLista(QString(), true, 0);
}

// Returning true swallows the key. Keys not refused here go on to the template's filter, which may
// have uses of its own for them.
bool TfrmTipoMovVenda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTxtPesquisa && event->type() == QEvent::KeyPress && rdbOpc1->isChecked()) {
        // By code only digits (and the editing keys) are typed.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Enter, Backspace and the like carry a control character or no text at all, so they fail
        // this test and pass. A letter, a space or a sign is one printable character that is not a
        // digit, and is refused.
        if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isDigit())
            return true;
    }
    if (watched == dbgFiliais && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Delete clears a treatment only while the type is being changed.
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier && !editando())
            return true;
    }
    return TfrmTempManut::eventFilter(watched, event);
}

// Asks the binder first, since it knows the editors of both pages, and falls back on the template
// for fields without one here.
QWidget *TfrmTipoMovVenda::controlForField(const QString &fieldName) const
{
    if (QWidget *w = binder_->editor(fieldName))
        return w;
    return TfrmTempManut::controlForField(fieldName);
}

// Refreshes a page when it is entered, not at each move through the list. The list page itself
// needs nothing.
void TfrmTipoMovVenda::paginaMudou()
{
    QWidget *page = pgcPrincipal->currentWidget();
    if (page == tbsDetalhe) {
        // Loading the choices also reloads the editors, so the discount flag is applied after it.
        carregaReferente();
        mostraDesconto();
    } else if (page == tbsFiscal) {
        mostraDesconto();
        carregaFiliais();
        // Done after the rows are in place, because the widths are taken from the contents.
        dbgFiliais->resizeColumnsToContents();
    }
}

// Refills the choice of the type that a discount refers to: active outgoing types that are not
// discounts themselves, so one discount type cannot be picked as the reference of another.
void TfrmTipoMovVenda::carregaReferente()
{
    app::LookupScope scope;
    scope.company = empresa();
    app::TiposMovimentoFiltro filtro;
    filtro.tipo = QStringLiteral("S");
    filtro.ativo = QStringLiteral("S");
    filtro.desconto = QStringLiteral("N");
    app::FiltraTiposMovimento(adodtsTipoMovDesc, scope, filtro);
    // Clearing and refilling moves the current item. With signals held back, those moves are not
    // reported as choices made by the user.
    dblckReferente->blockSignals(true);
    dblckReferente->clear();
    dblckReferente->addItem(QString(), QVariant());
    for (adodtsTipoMovDesc.First(); !adodtsTipoMovDesc.Eof(); adodtsTipoMovDesc.Next())
        dblckReferente->addItem(
            adodtsTipoMovDesc.FieldByName(QStringLiteral("APELIDO")).AsString(),
            adodtsTipoMovDesc.FieldByName(QStringLiteral("COD_TIPO_OP")).Value());
    dblckReferente->blockSignals(false);
    // The refill left the combo on its blank entry; loading the binder brings back the code stored
    // in the row.
    binder_->load();
}

// Reads the branch rows of the current type while browsing. During an edit an open dataset is left
// untouched, and aplicaModoFiscal is skipped as well, so code that starts an edit must open the
// rows for the right type itself.
void TfrmTipoMovVenda::carregaFiliais()
{
    // While the type is changed its rows stay as cached; browsing follows the current type.
    if (editando() && adodtsMovto_NF.Active())
        return;
    // An empty or closed list gives code 0, the same code under which a new type opens its branch
    // rows.
    const int codigo =
        adodtsTipoMovVenda.Active() && !adodtsTipoMovVenda.IsEmpty()
            ? adodtsTipoMovVenda.FieldByName(QStringLiteral("COD_TIPO_OP")).AsInteger()
            : 0;
    AbreFiliaisTipoMovimento(adodtsMovto_NF, empresa(), codigo);
    aplicaModoFiscal();
}

// Runs at each opening of the branch dataset and takes names and titles from the list that also
// places the cell editors, which keeps the two in step.
void TfrmTipoMovVenda::rotulaFiliais()
{
    // The grid shows the branch and the nine treatments; the keys and the old inspector columns
    // stay hidden.
    for (int i = 0; i < adodtsMovto_NF.FieldCount(); ++i) {
        db::Field &f = adodtsMovto_NF.Fields(i);
        f.SetVisible(false);
        for (const auto &[nome, rotulo] : colunasFiliais())
            if (f.FieldName().compare(L(nome), Qt::CaseInsensitive) == 0) {
                f.SetVisible(true);
                f.SetDisplayLabel(S(rotulo));
            }
    }
}

// Shows the reference and percentage editors only when DESCONTO is exactly S; a null, N or missing
// row hides them. The values in the record are not cleared by hiding them.
void TfrmTipoMovVenda::mostraDesconto()
{
    // The tests run from left to right, so the field is read only when the dataset is open and has
    // a row.
    const bool desconto = adodtsTipoMovVenda.Active() && !adodtsTipoMovVenda.IsEmpty() &&
                          adodtsTipoMovVenda.FieldByName(QStringLiteral("DESCONTO")).AsString() ==
                              QStringLiteral("S");
    for (QWidget *w : {static_cast<QWidget *>(lblReferente), static_cast<QWidget *>(dblckReferente),
                       static_cast<QWidget *>(lblPercDesc), static_cast<QWidget *>(edtPercDesc)})
        w->setVisible(desconto);
}

// Switches between the two ways of giving treatments. In an edit with TIPO_FISC 1 the grid and its
// two buttons open and both combos are locked; with 0 the grid is read-only and the combos are
// released. Outside an edit the grid is read-only whatever the mode, so this has to be called
// after the dataset has entered the edit state.
void TfrmTipoMovVenda::aplicaModoFiscal()
{
    const bool edit = editando();
    const bool avancado =
        edit && adodtsTipoMovVenda.FieldByName(QStringLiteral("TIPO_FISC")).AsInteger() == 1;
    filiaisModel_->setReadOnly(!avancado);
    btnAdicionaFilial->setEnabled(avancado);
    btnExcluiFilial->setEnabled(avancado);
    binder_->setLocked(QStringLiteral("COD_TRAT_FISC_EST"), avancado);
    binder_->setLocked(QStringLiteral("COD_TRAT_FISC_FORA"), avancado);
    // The locks set above reach the widgets through this call, so it comes last.
    binder_->updateEditable();
}

// Puts the controls in their browsing state: the branch grid closed and the fiscal box off. It
// runs at start and after each save or cancel.
void TfrmTipoMovVenda::layoutNavegacao()
{
    filiaisModel_->setReadOnly(true);
    btnAdicionaFilial->setEnabled(false);
    btnExcluiFilial->setEnabled(false);
    // Both boxes are switched back on because altering a system type turns them off, and the next
    // record may be an ordinary one.
    grbMovimento->setEnabled(true);
    grbParametros->setEnabled(true);
    grbDetalheFiscal->setEnabled(false);
    binder_->updateEditable();
}

// Adds a branch row to the cache and leaves it open for typing. Nothing is written to the database
// until the type is saved.
void TfrmTipoMovVenda::btnAdicionaFilialClick()
{
    if (!editando() || !adodtsMovto_NF.Active())
        return;
    // A row still open is posted to the cache first, so that what was typed there is kept when the
    // new row begins.
    if (adodtsMovto_NF.State() != db::DatasetState::Browse)
        adodtsMovto_NF.Post();
    adodtsMovto_NF.Append();
    // The company and type keys are hidden in the grid, so the user could not fill them in. For a
    // new type the code copied here is still 0.
    adodtsMovto_NF.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa());
    adodtsMovto_NF.FieldByName(QStringLiteral("COD_TIPOMOVTO"))
        .SetValue(adodtsTipoMovVenda.FieldByName(QStringLiteral("COD_TIPO_OP")).Value());
    dbgFiliais->setFocus();
    // Puts the cursor on the branch column of the new row, which has to be chosen before its
    // treatments mean anything.
    dbgFiliais->setCurrentIndex(filiaisModel_->index(filiaisModel_->currentRow(), 0));
}

// A row just added and not yet posted is simply cancelled; a posted one is deleted from the cached
// dataset, and cancelling the edit brings it back.
void TfrmTipoMovVenda::btnExcluiFilialClick()
{
    if (!editando() || !adodtsMovto_NF.Active())
        return;
    if (adodtsMovto_NF.State() == db::DatasetState::Insert) {
        adodtsMovto_NF.Cancel();
        return;
    }
    if (!adodtsMovto_NF.IsEmpty())
        adodtsMovto_NF.Delete();
}

void TfrmTipoMovVenda::actNovoExecute()
{
    TfrmTempManut::actNovoExecute();
    // The template may end without starting an insert, and setting defaults would then touch the
    // record on screen.
    if (adodtsTipoMovVenda.State() != db::DatasetState::Insert)
        return;
    // A new type starts as an active outgoing one that counts for sales, stock and finance, in
    // basic fiscal mode. Code 0 stands in until the type is saved, as the code editor is for
    // display only.
    const QList<QPair<const char *, QVariant>> padroes{
        {"TIPO", QStringLiteral("S")},
        {"HAB_VENDA", QStringLiteral("S")},
        {"HAB_ESTOQUE", QStringLiteral("S")},
        {"HAB_FINANCEIRO", QStringLiteral("S")},
        {"DEVOLUCAO", QStringLiteral("N")},
        {"DESCONTO", QStringLiteral("N")},
        {"EXIGE_LIB_FAT", QStringLiteral("N")},
        {"ATIVO", QStringLiteral("S")},
        {"TIPO_FISC", 0},
        {"COD_TIPO_OP", 0},
    };
    for (const auto &[campo, valor] : padroes)
        adodtsTipoMovVenda.FieldByName(L(campo)).SetValue(valor);
    // Opened directly and not through carregaFiliais, which keeps an open dataset during an edit:
    // the rows of the type browsed before would otherwise stay under the new one.
    AbreFiliaisTipoMovimento(adodtsMovto_NF, empresa(), 0);
    carregaReferente();
    grbMovimento->setEnabled(true);
    grbParametros->setEnabled(true);
    grbDetalheFiscal->setEnabled(true);
    binder_->load();
    carregaFiliais();
    mostraDesconto();
    edtDescricao->setFocus();
}

// Reserved types are refused before the template starts the edit, judged by description and
// nickname. Without a row, or with an edit already running, the check is skipped and the template
// deals with the case.
void TfrmTipoMovVenda::actAlterarExecute()
{
    if (adodtsTipoMovVenda.Active() && !adodtsTipoMovVenda.IsEmpty() && !editando() &&
        TipoMovimentoReservado(
            adodtsTipoMovVenda.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
            adodtsTipoMovVenda.FieldByName(QStringLiteral("APELIDO")).AsString())) {
        MensagemSistema(msgTipoReservadoAlteracao(), QStringLiteral("I"));
        return;
    }
    TfrmTempManut::actAlterarExecute();
    if (adodtsTipoMovVenda.State() != db::DatasetState::Edit)
        return;
    const int codigo = adodtsTipoMovVenda.FieldByName(QStringLiteral("COD_TIPO_OP")).AsInteger();
    // Reads the branch rows afresh for this type, since the fiscal page may not have been visited
    // and the dataset may still hold those of another type.
    AbreFiliaisTipoMovimento(adodtsMovto_NF, empresa(), codigo);
    carregaFiliais();
    // The system's own types keep their movement and parameters; only the fiscal side changes.
    const bool sistema = TipoMovimentoSistema(codigo);
    grbMovimento->setEnabled(!sistema);
    grbParametros->setEnabled(!sistema);
    grbDetalheFiscal->setEnabled(true);
    aplicaModoFiscal();
    // For a system type the description lies in a disabled box and cannot take the focus, so it
    // goes to a control in a box that stays enabled.
    if (sistema)
        edtUsuario->setFocus();
    else
        edtDescricao->setFocus();
}

// Copies the type and its branch rows into a plain structure, has it validated, and only then
// writes. A refusal shows its message, brings up the page and control concerned, and returns with
// the record still in edit.
void TfrmTipoMovVenda::actSalvarExecute()
{
    if (!editando()) {
        TfrmTempManut::actSalvarExecute();
        return;
    }
    if (adodtsMovto_NF.Active() && adodtsMovto_NF.State() != db::DatasetState::Browse)
        adodtsMovto_NF.Cancel();

    db::Dataset &t = adodtsTipoMovVenda;
    TipoMovimentoEditado editado;
    editado.empresa = empresa();
    editado.codigo = t.FieldByName(QStringLiteral("COD_TIPO_OP")).AsInteger();
    editado.descricao = t.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    editado.apelido = t.FieldByName(QStringLiteral("APELIDO")).AsString();
    editado.ativo = t.FieldByName(QStringLiteral("ATIVO")).AsString();
    editado.desconto = t.FieldByName(QStringLiteral("DESCONTO")).AsString();
    editado.percDesc = t.FieldByName(QStringLiteral("PERC_DESC")).Value();
    editado.tipoFisc = t.FieldByName(QStringLiteral("TIPO_FISC")).AsInteger();
    if (adodtsMovto_NF.Active()) {
        // The loop below walks to the end of the rows. The bookmark returns the grid to the row
        // the user was on, which matters when the validation refuses and editing goes on.
        const db::Bookmark marca = adodtsMovto_NF.GetBookmark();
        for (adodtsMovto_NF.First(); !adodtsMovto_NF.Eof(); adodtsMovto_NF.Next()) {
            FilialTipoMovimento f;
            f.filial = adodtsMovto_NF.FieldByName(QStringLiteral("COD_DIV")).Value();
            for (const char *c : {"COD_TRAT_EST_PF", "COD_TRAT_EST_PJ", "COD_TRAT_EST_SNEPP",
                                  "COD_TRAT_EST_ISENTO", "COD_TRAT_EST_MEI"})
                f.tratamentosEstado << adodtsMovto_NF.FieldByName(L(c)).Value();
            editado.filiais << f;
        }
        if (adodtsMovto_NF.BookmarkValid(marca))
            adodtsMovto_NF.GotoBookmark(marca);
    }
    const RecusaTipoMov recusa = ValidaTipoMovimento(db_, editado);
    if (recusa.recusado()) {
        MensagemSistema(recusa.mensagem, QStringLiteral("I"));
        // The page is changed before the focus, so that the control is visible when it receives
        // it. This fires paginaMudou, but the cached branch rows survive because carregaFiliais
        // does not reload them during an edit.
        if (recusa.pagina == PaginaTipoMov::Detalhe)
            pgcPrincipal->setCurrentWidget(tbsDetalhe);
        else if (recusa.pagina == PaginaTipoMov::Fiscal)
            pgcPrincipal->setCurrentWidget(tbsFiscal);
        QWidget *foco = nullptr;
        switch (recusa.campo) {
        case CampoTipoMov::Descricao:
            foco = edtDescricao;
            break;
        case CampoTipoMov::Apelido:
            foco = edtApelido;
            break;
        case CampoTipoMov::Filiais:
            foco = dbgFiliais;
            break;
        case CampoTipoMov::Ativo:
            foco = chkAtivo;
            break;
        case CampoTipoMov::PercDesc:
            foco = edtPercDesc;
            break;
        case CampoTipoMov::Nenhum:
            break;
        }
        // The control may lie in a box that is disabled for a system type; the message is then all
        // the user gets.
        if (foco && foco->isEnabled())
            foco->setFocus();
        return;
    }

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // On a failure the rules put both caches back and the window stays in edit.
    GravaTipoMovimento(db_, adodtsTipoMovVenda, adodtsMovto_NF.Active() ? &adodtsMovto_NF : nullptr,
                       {empresa(), user.userCode, user.nickname});
    layoutNavegacao();
    // The template's save is not called on this path, so the return to the list, browse mode and
    // the status text are all set here.
    dbGridMain->setEnabled(true);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    SetBrowseMode(true);
    setStatus(QStringLiteral("Gravado"));
    binder_->load();
    edtTxtPesquisa->setFocus();
}

// Undoes the branch rows first, then the type. For each dataset the open record is cancelled
// before the cached changes are dropped, and the editors are reloaded at the end to show the
// restored values.
void TfrmTipoMovVenda::actCancelarExecute()
{
    if (!editando())
        return;
    if (adodtsMovto_NF.Active()) {
        if (adodtsMovto_NF.State() != db::DatasetState::Browse)
            adodtsMovto_NF.Cancel();
        adodtsMovto_NF.CancelUpdates();
    }
    // The template leaves a batch dataset's record as it is; the window drops it.
    TfrmTempManut::actCancelarExecute();
    if (editando())
        adodtsTipoMovVenda.Cancel();
    adodtsTipoMovVenda.CancelUpdates();
    layoutNavegacao();
    binder_->load();
}

// The checks go from cheapest to dearest: built-in or reserved types by code and names, then a
// query for uses of the type, and the question to the user only when the deletion can go ahead.
void TfrmTipoMovVenda::actExcluirExecute()
{
    // With no row to delete, or outside browse mode, the template handles the action.
    if (!browseMode() || !adodtsTipoMovVenda.Active() || adodtsTipoMovVenda.IsEmpty()) {
        TfrmTempManut::actExcluirExecute();
        return;
    }
    db::Dataset &t = adodtsTipoMovVenda;
    const int codigo = t.FieldByName(QStringLiteral("COD_TIPO_OP")).AsInteger();
    const QString descricao = t.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    if (TipoMovimentoSistema(codigo) ||
        TipoMovimentoReservado(descricao, t.FieldByName(QStringLiteral("APELIDO")).AsString())) {
        MensagemSistema(msgTipoPadraoExclusao(codigo, descricao), QStringLiteral("I"));
        return;
    }
    // The answer is the message to show; an empty text means that no use was found.
    const QString uso =
        VerificaUsoTipoMovimento(db_, t.FieldByName(QStringLiteral("COD_EMP")).AsInteger(), codigo);
    if (!uso.isEmpty()) {
        MensagemSistema(uso, QStringLiteral("I"));
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente excluir este registro?"),
                            QStringLiteral("S")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The deletion goes through the connection and not through the list's dataset, so the row
    // stays on screen until the list is read again below.
    ExcluiTipoMovimento(db_, {empresa(), user.userCode, user.nickname}, codigo);
    pgcPrincipal->blockSignals(true);
    pgcPrincipal->setCurrentWidget(tbsPesquisa);
    pgcPrincipal->blockSignals(false);
    // Repeats the search in force: with text in the box and the show-all box clear, the same text
    // is searched again; with an empty box the whole list is read.
    abreLista(edtTxtPesquisa->text(),
              ckbTodosRegistros->isChecked() || edtTxtPesquisa->text().isEmpty(), 0);
    setStatus(QStringLiteral("Excluido"));
}

} // namespace tarvo::commercial
