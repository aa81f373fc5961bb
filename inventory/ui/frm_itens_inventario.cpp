#include "inventory/ui/frm_itens_inventario.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "inventory/ui/frm_get_itens_inventario.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::inventory {

namespace {

const QColor kConcluded(0x9B, 0xFF, 0x9B);
const QColor kInProgress(0xFF, 0xFF, 0xA4);

enum Column { Check, Code, Description, Unit, Ean, FactorUnit, Factor, PackUnit, PackFactor };

QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// A zero shows as an empty cell.
QStandardItem *numberCell(double value)
{
    QStandardItem *item = cell(value == 0 ? QString() : formatFloat(QStringLiteral("#,##0.000"), value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QLabel *legend(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setMargin(2);
    return label;
}

} // namespace

TfrmItensInventario::TfrmItensInventario(db::Database &db, const stock::TRyInventId &id,
                                         const QList<stock::ItemContagem> &items,
                                         const QStringList &goodsTypes, QWidget *parent)
    : QDialog(parent), db_(db), id_(id), items_(items), goodsTypes_(goodsTypes)
{
    setObjectName(QStringLiteral("frmItensInventario"));
    setWindowTitle(QStringLiteral("Adicionar/Excluir Itens do Inventário"));
    picker_ = [this](int first, const QList<int> &listed, QStringList &types,
                     stock::TRyInventProductList &picked) {
        return TfrmGetItensInventario::Executa(db_, id_.company, id_.branch, id_.number, first,
                                               listed, types, picked, this);
    };

    auto *search = new QGroupBox(QStringLiteral("Pesquisar por"), this);
    rdbCodigo = new QRadioButton(QStringLiteral("Código"), search);
    rdbCodigo->setObjectName(QStringLiteral("rdbCodigo"));
    rdbDescricao = new QRadioButton(QStringLiteral("Descrição"), search);
    rdbDescricao->setObjectName(QStringLiteral("rdbDescricao"));
    rdbEan = new QRadioButton(QStringLiteral("EAN"), search);
    rdbEan->setObjectName(QStringLiteral("rdbEan"));
    rdbCodigo->setChecked(true);
    edtPesquisa = new QLineEdit(search);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    btnLimparFiltro = new QPushButton(QStringLiteral("Limpar Filtro"), search);
    btnLimparFiltro->setObjectName(QStringLiteral("btnLimparFiltro"));
    auto *searchLayout = new QHBoxLayout(search);
    for (QWidget *w : std::initializer_list<QWidget *>{rdbCodigo, rdbDescricao, rdbEan})
        searchLayout->addWidget(w);
    searchLayout->addWidget(edtPesquisa, 1);
    searchLayout->addWidget(btnLimparFiltro);

    grdItens = new QTableView(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    model_ = new QStandardItemModel(0, 9, grdItens);
    model_->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Cod. Prod."), QStringLiteral("Descrição"),
         QStringLiteral("Unidade"), QStringLiteral("EAN"), QStringLiteral("Cod. Unid. Fator"),
         QStringLiteral("Qtd. Fator"), QStringLiteral("Cod. Unid. Encaixotamento"),
         QStringLiteral("Qtd. Encaixotamento")});
    grdItens->setModel(model_);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->horizontalHeader()->setSectionResizeMode(Description, QHeaderView::Stretch);

    btnAdicionar = new QPushButton(QStringLiteral("Adicionar Itens"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir Itens"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnMarcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), this);
    btnMarcarTodos->setObjectName(QStringLiteral("btnMarcarTodos"));
    btnDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), this);
    btnDesmarcarTodos->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    btnInverterSelecao = new QPushButton(QStringLiteral("Inverter Seleção"), this);
    btnInverterSelecao->setObjectName(QStringLiteral("btnInverterSelecao"));
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnLimparFiltro, btnAdicionar, btnExcluir, btnMarcarTodos,
                           btnDesmarcarTodos, btnInverterSelecao, btnOk, btnCancelar})
        b->setAutoDefault(false);

    auto *selection = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btnMarcarTodos, btnDesmarcarTodos, btnInverterSelecao})
        selection->addWidget(w);
    selection->addStretch(1);
    selection->addWidget(legend(QStringLiteral("Contagem em andamento"), kInProgress, this));
    selection->addWidget(legend(QStringLiteral("Contagem concluida"), kConcluded, this));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnAdicionar);
    buttons->addWidget(btnExcluir);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(grdItens, 1);
    layout->addLayout(selection);
    layout->addLayout(buttons);

    const auto on = [this](QPushButton *b, const std::function<void()> &slot) {
        connect(b, &QPushButton::clicked, this, [slot] { ui::guarded(slot); });
    };
    on(btnAdicionar, [this] { btnAdicionarClick(); });
    on(btnExcluir, [this] { btnExcluirClick(); });
    on(btnOk, [this] { btnOkClick(); });
    on(btnMarcarTodos, [this] { MarcaTodos(0); });
    on(btnDesmarcarTodos, [this] { MarcaTodos(1); });
    on(btnInverterSelecao, [this] { MarcaTodos(2); });
    on(btnLimparFiltro, [this] {
        edtPesquisa->clear();
        grdItens->selectRow(0);
    });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<const char *, int> keys[] = {{"Ctrl+M", 0}, {"Ctrl+D", 1}, {"Ctrl+I", 2}};
    for (const auto &key : keys) {
        const int mode = key.second;
        connect(new QShortcut(QKeySequence(QString::fromLatin1(key.first)), this),
                &QShortcut::activated, this, [this, mode] { MarcaTodos(mode); });
    }
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    edtPesquisa->setValidator(digits);
    for (QRadioButton *r : {rdbCodigo, rdbDescricao, rdbEan})
        connect(r, &QRadioButton::toggled, this, [this, digits](bool on) {
            if (!on)
                return;
            edtPesquisa->clear();
            edtPesquisa->setValidator(rdbDescricao->isChecked() ? nullptr : digits);
        });
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { LocalizaItem(); });

    rows_ = stock::TRyItensInventario::CarregaItens(db_, id_.company, id_.number, id_.mode, items_);
    fillGrid();
    btnOk->setEnabled(id_.cycle < 2);
}

bool TfrmItensInventario::Executa(db::Database &db, const stock::TRyInventId &id,
                                  QList<stock::ItemContagem> &items, QStringList &goodsTypes,
                                  QWidget *parent)
{
    TfrmItensInventario window(db, id, items, goodsTypes, parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    items = window.itens();
    goodsTypes = window.tiposMercadoria();
    return true;
}

void TfrmItensInventario::fillGrid()
{
    model_->removeRows(0, model_->rowCount());
    for (const stock::ItemDaListaInventario &row : rows_) {
        const stock::ItemContagem &i = row.item;
        auto *check = cell(QString());
        check->setCheckable(true);
        check->setCheckState(row.selected ? Qt::Checked : Qt::Unchecked);
        QList<QStandardItem *> cells{check,
                                     cell(QString::number(i.product)),
                                     cell(i.description),
                                     cell(i.unit),
                                     cell(i.ean),
                                     cell(i.conversionUnit),
                                     numberCell(i.factor),
                                     cell(i.packUnit),
                                     numberCell(i.packFactor)};
        const QColor colour = row.status == 2 ? kConcluded : row.status == 1 ? kInProgress : QColor();
        if (colour.isValid())
            for (QStandardItem *c : cells) {
                c->setBackground(colour);
                c->setForeground(QColor(Qt::black));
            }
        model_->appendRow(cells);
    }
}

void TfrmItensInventario::readTicks()
{
    for (int r = 0; r < rows_.size() && r < model_->rowCount(); ++r)
        rows_[r].selected = model_->item(r, Check)->checkState() == Qt::Checked;
}

void TfrmItensInventario::MarcaTodos(int mode)
{
    for (int r = 0; r < model_->rowCount(); ++r) {
        QStandardItem *check = model_->item(r, Check);
        const bool ticked = check->checkState() == Qt::Checked;
        const bool tick = mode == 0 || (mode == 2 && !ticked);
        check->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmItensInventario::LocalizaItem()
{
    const QString text = edtPesquisa->text().trimmed();
    if (text.isEmpty())
        return;
    for (int r = 0; r < rows_.size(); ++r) {
        const stock::ItemContagem &i = rows_.at(r).item;
        const QString value = rdbCodigo->isChecked()     ? QString::number(i.product)
                              : rdbDescricao->isChecked() ? i.description
                                                          : i.ean;
        if (value.startsWith(text, Qt::CaseInsensitive)) {
            grdItens->selectRow(r);
            return;
        }
    }
}

bool TfrmItensInventario::PermiteAlterarItens()
{
    if (id_.cycle <= 1)
        return true;
    MensagemSistema(QStringLiteral("O Inventário está no Ciclo de Contagem %1, não é possível "
                                   "Adicionar ou Excluir Itens depois que o Ciclo de Contagem 1 é "
                                   "encerrado.")
                        .arg(id_.cycle),
                    QStringLiteral("I"));
    return false;
}

void TfrmItensInventario::btnAdicionarClick()
{
    if (!PermiteAlterarItens())
        return;
    readTicks();
    stock::TRyInventProductList picked;
    QStringList types = goodsTypes_;
    if (!picker_(stock::TRyItensInventario::ProximoItem(rows_),
                 stock::TRyItensInventario::ListaCodigosProdutos(rows_), types, picked))
        return;
    goodsTypes_ = types;
    for (const stock::TRyInventProduct &p : picked) {
        stock::ItemDaListaInventario row;
        row.item.item = p.ITEM;
        row.item.product = p.COD_PROD;
        row.item.description = p.DESCRICAO;
        row.item.unit = p.UNID;
        row.item.ean = p.EAN;
        row.item.conversionUnit = p.UNID_FATOR;
        row.item.factor = p.FATOR;
        row.item.packUnit = p.UNID_PE;
        row.item.packFactor = p.FATOR_PE;
        rows_ << row;
    }
    fillGrid();
}

bool TfrmItensInventario::ConfirmaExclusao()
{
    if (rows_.isEmpty()) {
        MensagemSistema(QStringLiteral("A lista de itens do Inventário está vazia."), QStringLiteral("I"));
        return false;
    }
    bool any = false;
    bool counted = false;
    for (const stock::ItemDaListaInventario &row : rows_)
        if (row.selected) {
            any = true;
            counted = counted || row.status != 0;
        }
    if (!any) {
        MensagemSistema(QStringLiteral("Não há nenhum item selecionado."), QStringLiteral("I"));
        return false;
    }
    if (!counted)
        return ConfirmacaoSistema(QStringLiteral("Confirma a exclusão dos itens selecionados?"),
                                  QStringLiteral("N"));
    return ConfirmacaoSistema(
        QStringLiteral("Entre os itens selecionados para exclusão há produtos que possuem "
                       "contagem. Ao excluir os itens as contagens também serão excluidas de forma "
                       "definitiva.\n\nConfirma a exclusão dos itens selecionados e suas "
                       "contagens?"),
        QStringLiteral("N"));
}

void TfrmItensInventario::btnExcluirClick()
{
    readTicks();
    if (!PermiteAlterarItens() || !ConfirmaExclusao())
        return;
    const int current = grdItens->currentIndex().row();
    for (qsizetype r = rows_.size() - 1; r >= 0; --r)
        if (rows_.at(r).selected)
            rows_.removeAt(r);
    fillGrid();
    if (current >= 0 && current < rows_.size())
        grdItens->selectRow(current);
}

void TfrmItensInventario::btnOkClick()
{
    readTicks();
    written_ = items_;
    stock::TRyItensInventario::GravaItens(db_, id_.company, id_.branch, id_.entryDate.date(), rows_,
                                          written_);
    accept();
}

} // namespace tarvo::inventory
