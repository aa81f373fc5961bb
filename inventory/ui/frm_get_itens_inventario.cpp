#include "inventory/ui/frm_get_itens_inventario.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

const QColor kIncluded(0x9B, 0xFF, 0x9B);
const QColor kOtherInventory(0xFF, 0x5E, 0x5E);

QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

QLabel *legend(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, colour == kOtherInventory ? Qt::white : Qt::black);
    label->setPalette(palette);
    label->setMargin(2);
    return label;
}

// Each filter's first item ("000-TODAS") ticked alone.
void tickFirst(TRyCheckCombo *combo)
{
    combo->unselectAll();
    if (combo->itemCount() > 0)
        combo->setChecked(0, true);
}

} // namespace

TfrmGetItensInventario::TfrmGetItensInventario(db::Database &db, int company, int branch,
                                               int number, int firstItem, const QList<int> &listed,
                                               const QStringList &goodsTypes, QWidget *parent)
    : QDialog(parent), db_(db), firstItem_(firstItem)
{
    setObjectName(QStringLiteral("frmGetItensInventario"));
    setWindowTitle(QStringLiteral("Seleção de Itens para Inclusão no Inventário"));
    search_.company = company;
    search_.branch = branch;
    search_.number = number;
    search_.listed = listed;

    grdItens = new QTableView(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    model_ = new QStandardItemModel(0, 5, grdItens);
    model_->setHorizontalHeaderLabels({QString(), QStringLiteral("Código"), QStringLiteral("Descrição"),
                                       QStringLiteral("Código EAN"), QStringLiteral("Unid.")});
    grdItens->setModel(model_);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

    btnMarcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), this);
    btnMarcarTodos->setObjectName(QStringLiteral("btnMarcarTodos"));
    btnDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    btnDesmarcarTodos->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    btnInverterSelecao = new QPushButton(QStringLiteral("Inverter Seleção"), this);
    btnInverterSelecao->setObjectName(QStringLiteral("btnInverterSelecao"));
    btnOk = new QPushButton(QStringLiteral("Adicionar Itens"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnMarcarTodos, btnDesmarcarTodos, btnInverterSelecao, btnOk, btnCancelar})
        b->setAutoDefault(false);

    auto *selection = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnMarcarTodos, btnDesmarcarTodos, btnInverterSelecao})
        selection->addWidget(w);
    selection->addStretch(1);
    selection->addWidget(legend(QStringLiteral("Item já está nesse Inventário"), kIncluded, this));
    selection->addWidget(legend(QStringLiteral("Item está em outro Inventário"), kOtherInventory, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFilters());
    layout->addWidget(grdItens, 1);
    layout->addLayout(selection);
    layout->addLayout(buttons);

    connect(btnMarcarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(0); });
    connect(btnDesmarcarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(1); });
    connect(btnInverterSelecao, &QPushButton::clicked, this, [this] { MarcaTodos(2); });
    const std::pair<const char *, int> keys[] = {{"Ctrl+M", 0}, {"Ctrl+D", 1}, {"Ctrl+I", 2}};
    for (const auto &key : keys) {
        const int mode = key.second;
        connect(new QShortcut(QKeySequence(QString::fromLatin1(key.first)), this),
                &QShortcut::activated, this, [this, mode] { MarcaTodos(mode); });
    }
    connect(btnOk, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOkClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(model_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *item) { itemChanged(item); });

    // The filters, then one search over every record before the clerk types.
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const app::LookupScope scope = app::lookupScope(db_, company, user.userCode);
    PreencheCheckComboGrupos(db_, scope, QStringLiteral("A"), true, true, cbxGrupos, false);
    PreencheCheckComboClasses(db_, scope, QStringLiteral("A"), true, true, cbxClasses);
    PreencheCheckComboFornecedores(db_, scope, QStringLiteral("A"), true, true, cbxFornecedores);
    PreencheCheckComboFabricantes(db_, scope, QStringLiteral("A"), true, true, cbxFabricantes);
    for (TRyCheckCombo *combo : {cbxGrupos, cbxClasses, cbxFornecedores, cbxFabricantes})
        tickFirst(combo);
    TRyComboTipoMercadoria::Preenche(*cbxTipoMercadoria);
    TRyComboTipoMercadoria::Seleciona(*cbxTipoMercadoria, goodsTypes);
    chkTodosRegistros->setChecked(true);
    applyAllRecords();
    ui::guarded([this] { PesquisaProdutos(); });
    chkTodosRegistros->setChecked(false);
    chkSemelhanca->setChecked(true);
    applyAllRecords();
    edtPesquisa->setFocus();

    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { ui::guarded([this] { PesquisaProdutos(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { ui::guarded([this] { PesquisaProdutos(); }); });
    connect(chkSaldoZerado, &QCheckBox::toggled, this, [this] { ui::guarded([this] { PesquisaProdutos(); }); });
    connect(chkTodosRegistros, &QCheckBox::toggled, this, [this](bool on) {
        applyAllRecords();
        if (on)
            ui::guarded([this] { PesquisaProdutos(); });
    });
    for (TRyCheckCombo *combo : {cbxGrupos, cbxClasses, cbxFornecedores, cbxFabricantes, cbxTipoMercadoria})
        connect(combo, &TRyCheckCombo::checkedChanged, this, [this] { ui::guarded([this] { PesquisaProdutos(); }); });
    connect(cbxModo, &QComboBox::currentIndexChanged, this, [this] { edtPesquisa->clear(); });
}

TfrmGetItensInventario::~TfrmGetItensInventario()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmGetItensInventario::buildFilters()
{
    auto *box = new QWidget(this);
    edtPesquisa = new QLineEdit(box);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    cbxModo = new QComboBox(box);
    cbxModo->setObjectName(QStringLiteral("cbxModo"));
    cbxModo->addItems({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Código EAN")});
    cbxModo->setCurrentIndex(1);
    chkSemelhanca = new QCheckBox(QStringLiteral("Por Semelhança"), box);
    chkSemelhanca->setObjectName(QStringLiteral("chkSemelhanca"));
    chkTodosRegistros = new QCheckBox(QStringLiteral("Todos os registros"), box);
    chkTodosRegistros->setObjectName(QStringLiteral("chkTodosRegistros"));
    chkSaldoZerado = new QCheckBox(QStringLiteral("Exibir produtos com saldo zerado"), box);
    chkSaldoZerado->setObjectName(QStringLiteral("chkSaldoZerado"));
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), box);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setAutoDefault(false);
    const auto checkCombo = [box](const char *name) {
        auto *combo = new TRyCheckCombo(box);
        combo->setObjectName(QString::fromLatin1(name));
        return combo;
    };
    cbxGrupos = checkCombo("cbxGrupos");
    cbxClasses = checkCombo("cbxClasses");
    cbxFornecedores = checkCombo("cbxFornecedores");
    cbxFabricantes = checkCombo("cbxFabricantes");
    cbxTipoMercadoria = checkCombo("cbxTipoMercadoria");

    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Pesquisa por"), box), 0, 0);
    grid->addWidget(cbxModo, 0, 1);
    grid->addWidget(edtPesquisa, 0, 2, 1, 3);
    grid->addWidget(btnPesquisar, 0, 5);
    auto *marks = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{chkSemelhanca, chkTodosRegistros, chkSaldoZerado})
        marks->addWidget(w);
    marks->addStretch(1);
    grid->addLayout(marks, 1, 0, 1, 6);
    // Each filter with its "Limpar Filtro" button; two to a row, each half the width.
    const std::pair<const char *, TRyCheckCombo *> filters[] = {
        {"Mercadoria", cbxGrupos}, {"Classe", cbxClasses}, {"Fornecedor", cbxFornecedores},
        {"Fabricante", cbxFabricantes}, {"Tipo de Mercadoria", cbxTipoMercadoria}};
    int index = 0;
    for (const auto &filter : filters) {
        const int row = 2 + index / 2;
        const int column = (index % 2) * 3;
        TRyCheckCombo *combo = filter.second;
        auto *clear = new QPushButton(QStringLiteral("Limpar Filtro"), box);
        clear->setObjectName(QStringLiteral("btnLimpar") + combo->objectName().mid(3));
        clear->setAutoDefault(false);
        grid->addWidget(new QLabel(QString::fromUtf8(filter.first), box), row, column);
        grid->addWidget(combo, row, column + 1);
        grid->addWidget(clear, row, column + 2);
        connect(clear, &QPushButton::clicked, this, [this, combo] {
            if (combo == cbxTipoMercadoria)
                TRyComboTipoMercadoria::Preenche(*combo);
            else
                tickFirst(combo);
            ui::guarded([this] { PesquisaProdutos(); });
        });
        ++index;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return box;
}

void TfrmGetItensInventario::applyAllRecords()
{
    const bool all = chkTodosRegistros->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{edtPesquisa, cbxGrupos, cbxClasses, cbxModo,
                                                       chkSemelhanca})
        w->setEnabled(!all);
}

QStringList TfrmGetItensInventario::tiposMercadoria() const
{
    return TRyComboTipoMercadoria::RetornaSelecionados(*cbxTipoMercadoria);
}

void TfrmGetItensInventario::PesquisaProdutos()
{
    readTicks();
    const int current = grdItens->currentIndex().row();
    const int currentCode = current >= 0 && current < rows_.size() ? rows_.at(current).product.COD_PROD : -1;
    search_.allRecords = chkTodosRegistros->isChecked();
    search_.mode = stock::PesquisaItensInventario::Modo(cbxModo->currentIndex());
    search_.similar = chkSemelhanca->isChecked();
    search_.text = edtPesquisa->text().toUpper();
    search_.groups = cbxGrupos->text();
    search_.classes = cbxClasses->text();
    search_.suppliers = cbxFornecedores->text();
    search_.makers = cbxFabricantes->text();
    search_.goodsTypes = tiposMercadoria();
    search_.zeroStock = chkSaldoZerado->isChecked();
    rows_ = stock::TRyItensInventario::PesquisaProdutos(db_, search_);
    fillGrid();
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_.at(r).product.COD_PROD == currentCode)
            grdItens->selectRow(r);
}

void TfrmGetItensInventario::fillGrid()
{
    filling_ = true;
    model_->removeRows(0, model_->rowCount());
    for (const stock::ProdutoParaInventario &row : rows_) {
        auto *check = cell(QString());
        check->setCheckable(true);
        check->setCheckState(row.selected ? Qt::Checked : Qt::Unchecked);
        QList<QStandardItem *> cells{check, cell(QString::number(row.product.COD_PROD)),
                                     cell(row.product.DESCRICAO), cell(row.product.EAN),
                                     cell(row.product.UNID)};
        if (row.otherInventory || row.included)
            for (QStandardItem *c : cells) {
                c->setBackground(row.otherInventory ? kOtherInventory : kIncluded);
                c->setForeground(QColor(row.otherInventory ? Qt::white : Qt::black));
            }
        model_->appendRow(cells);
    }
    filling_ = false;
}

void TfrmGetItensInventario::readTicks()
{
    for (int r = 0; r < rows_.size() && r < model_->rowCount(); ++r)
        rows_[r].selected = model_->item(r, 0)->checkState() == Qt::Checked;
}

void TfrmGetItensInventario::itemChanged(QStandardItem *item)
{
    if (filling_ || item->column() != 0 || item->checkState() != Qt::Checked)
        return;
    const stock::ProdutoParaInventario &row = rows_.at(item->row());
    if (row.tickable())
        return;
    filling_ = true;
    item->setCheckState(Qt::Unchecked);
    filling_ = false;
    MensagemSistema(row.included
                        ? QStringLiteral("Esse produto já está na lista de itens desse inventário, "
                                         "não pode ser adicionado novamente.")
                        : QStringLiteral("Esse produto já está na lista de itens de outro Inventário "
                                         "Parcial, não pode ser adicionado a esse inventário."),
                    QStringLiteral("I"));
}

void TfrmGetItensInventario::MarcaTodos(int mode)
{
    filling_ = true;
    for (int r = 0; r < rows_.size() && r < model_->rowCount(); ++r) {
        if (!rows_.at(r).tickable())
            continue;
        QStandardItem *check = model_->item(r, 0);
        const bool ticked = check->checkState() == Qt::Checked;
        const bool tick = mode == 0 || (mode == 2 && !ticked);
        check->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
}

void TfrmGetItensInventario::btnOkClick()
{
    readTicks();
    picked_ = stock::TRyItensInventario::ProdutosEscolhidos(rows_, firstItem_);
    accept();
}

bool TfrmGetItensInventario::Executa(db::Database &db, int company, int branch, int number,
                                     int firstItem, const QList<int> &listed,
                                     QStringList &goodsTypes, stock::TRyInventProductList &picked,
                                     QWidget *parent)
{
    TfrmGetItensInventario window(db, company, branch, number, firstItem, listed, goodsTypes, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    picked = window.escolhidos();
    goodsTypes = window.tiposMercadoria();
    return true;
}

} // namespace tarvo::inventory
