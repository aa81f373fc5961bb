// The product area of the order entry window: its widgets, their bindings to tbPed_item and
// the grid's and buttons' connections.

#include "sales/ui/f_pedido.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "sales/tdm_venda.h"
#include "sales/ui/dialogos_pedido.h"
#include "sales/ui/f_pedido_itens_shared.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace pedido_itens;

namespace {

QLineEdit *edit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text(name));
    e->setReadOnly(readOnly);
    return e;
}

// Cancelled items are drawn in red.
class ItemCanceladoDelegate : public QStyledItemDelegate {
public:
    ItemCanceladoDelegate(db::Dataset &items, QObject *parent)
        : QStyledItemDelegate(parent), items_(items)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const db::Field *f = items_.FindField(QStringLiteral("CANCELADO"));
        if (f && items_.Active() &&
            items_.valueAt(index.row(), *f).toString().trimmed() == QLatin1String("S"))
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    db::Dataset &items_;
};

} // namespace

// ---------------------------------------------------------------- layout

void TF_pedido::buildProducts()
{
    grbProdutos = new QGroupBox(text("Produtos"), this);
    grbProdutos->setObjectName(text("grbProdutos"));
    auto *grid = new QGridLayout(grbProdutos);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    DBEdit3 = edit(grbProdutos, "DBEdit3");
    DBEdit3->setMaxLength(25);
    DBEdit4 = edit(grbProdutos, "DBEdit4", true);
    dbeLstPrc = edit(grbProdutos, "dbeLstPrc");
    dbeLstPrc->setMaxLength(10);
    dblckFilEst = new QComboBox(grbProdutos);
    dblckFilEst->setObjectName(text("dblckFilEst"));
    dblckFilEst->setVisible(false);
    DBEdit12 = edit(grbProdutos, "DBEdit12", true);
    DBEdit12->setAlignment(Qt::AlignRight);
    lcbunid = new QComboBox(grbProdutos);
    lcbunid->setObjectName(text("lcbunid"));
    DBEdit5 = edit(grbProdutos, "DBEdit5");
    DBEdit5->setAlignment(Qt::AlignRight);
    DBEdit6 = edit(grbProdutos, "DBEdit6");
    DBEdit6->setAlignment(Qt::AlignRight);
    DBEdit6->setEnabled(false);
    // Only a number can be keyed: the quantity with three decimals, the price with two.
    for (const auto &[campo, casas] : {std::pair{DBEdit5, 3}, std::pair{DBEdit6, 2}})
        campo->setValidator(new QRegularExpressionValidator(
            QRegularExpression(text("-?[0-9.]*(,[0-9]{0,%1})?").arg(casas)), campo));
    BitBtn1 = new QPushButton(text("OK"), grbProdutos);
    BitBtn1->setObjectName(text("BitBtn1"));
    BitBtn1->setToolTip(text("Gravar o item no pedido"));
    BitBtn1->setAutoDefault(false);
    BitBtn1->setEnabled(false);
    DBEdit13 = edit(grbProdutos, "DBEdit13", true);
    DBEdit13->setAlignment(Qt::AlignRight);
    DBRadioGroup1 = new QGroupBox(text("Item Cancelado"), grbProdutos);
    DBRadioGroup1->setObjectName(text("DBRadioGroup1"));
    rbCanceladoSim = new QRadioButton(text("Sim"), DBRadioGroup1);
    rbCanceladoSim->setObjectName(text("rbCanceladoSim"));
    rbCanceladoNao = new QRadioButton(text("Não"), DBRadioGroup1);
    rbCanceladoNao->setObjectName(text("rbCanceladoNao"));
    auto *radios = new QHBoxLayout(DBRadioGroup1);
    radios->setContentsMargins(4, 0, 4, 0);
    radios->addWidget(rbCanceladoSim);
    radios->addWidget(rbCanceladoNao);
    DBEdit14 = edit(grbProdutos, "DBEdit14");
    DBEdit14->setMaxLength(80);
    Epreco = edit(grbProdutos, "Epreco", true);
    Epreco->setAlignment(Qt::AlignRight);
    dbeVlrOriginal = edit(grbProdutos, "dbeVlrOriginal", true);
    dbeVlrOriginal->setAlignment(Qt::AlignRight);
    dbcbbTipoOper = new QComboBox(grbProdutos);
    dbcbbTipoOper->setObjectName(text("dbcbbTipoOper"));
    for (const char *op : {"VDA", "DEV", "TRC"})
        dbcbbTipoOper->addItem(text(op), text(op));

    const auto label = [this](const char *caption, QWidget *buddy) {
        auto *l = new QLabel(text(caption), grbProdutos);
        l->setBuddy(buddy);
        return l;
    };
    // Two rows: what identifies the item, then what it is sold for.
    grid->addWidget(label("Código", DBEdit3), 0, 0);
    grid->addWidget(label("Descrição", DBEdit4), 0, 1, 1, 3);
    grid->addWidget(label("L.Preço", dbeLstPrc), 0, 4);
    grid->addWidget(label("Estoque", DBEdit12), 0, 5);
    grid->addWidget(label("Unid.", lcbunid), 0, 6);
    grid->addWidget(label("Qtde.", DBEdit5), 0, 7);
    grid->addWidget(label("Vlr. Unitário", DBEdit6), 0, 8);
    grid->addWidget(DBEdit3, 1, 0);
    grid->addWidget(DBEdit4, 1, 1, 1, 3);
    grid->addWidget(dbeLstPrc, 1, 4);
    grid->addWidget(DBEdit12, 1, 5);
    grid->addWidget(lcbunid, 1, 6);
    grid->addWidget(DBEdit5, 1, 7);
    grid->addWidget(DBEdit6, 1, 8);
    grid->addWidget(BitBtn1, 1, 9);
    grid->addWidget(label("Qtde. Solicitada", DBEdit13), 2, 0);
    grid->addWidget(label("Motivo da Divergência", DBEdit14), 2, 2);
    grid->addWidget(label("Últ. Preço", Epreco), 2, 4);
    grid->addWidget(label("Vlr. Original", dbeVlrOriginal), 2, 5);
    grid->addWidget(label("Tipo Op.", dbcbbTipoOper), 2, 6);
    grid->addWidget(DBEdit13, 3, 0);
    grid->addWidget(DBRadioGroup1, 2, 1, 2, 1);
    grid->addWidget(DBEdit14, 3, 2, 1, 2);
    grid->addWidget(Epreco, 3, 4);
    grid->addWidget(dbeVlrOriginal, 3, 5);
    grid->addWidget(dbcbbTipoOper, 3, 6);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(3, 3);
    for (QWidget *w : {static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(dbeLstPrc),
                       static_cast<QWidget *>(DBEdit12), static_cast<QWidget *>(DBEdit5),
                       static_cast<QWidget *>(DBEdit6), static_cast<QWidget *>(DBEdit13),
                       static_cast<QWidget *>(Epreco), static_cast<QWidget *>(dbeVlrOriginal)})
        // Room for "99.999,999"; wider, the variants' extra columns pass a 1280-pixel screen.
        w->setMinimumWidth(80);

    // The detail of the customer's last price, shown over the product area.
    pnlUltPreco = new QGroupBox(text("Detalhes do Último Preço de Venda"), grbProdutos);
    pnlUltPreco->setObjectName(text("pnlUltPreco"));
    auto *detail = new QHBoxLayout(pnlUltPreco);
    lblUltPrecoDetalhe = new QLabel(pnlUltPreco);
    lblUltPrecoDetalhe->setObjectName(text("lblUltPrecoDetalhe"));
    btnFecharUltPreco = new QPushButton(text("Fechar"), pnlUltPreco);
    btnFecharUltPreco->setObjectName(text("btnFecharUltPreco"));
    btnFecharUltPreco->setAutoDefault(false);
    detail->addWidget(lblUltPrecoDetalhe, 1);
    detail->addWidget(btnFecharUltPreco);
    grid->addWidget(pnlUltPreco, 2, 7, 2, 3);
    pnlUltPreco->setVisible(false);
    connect(btnFecharUltPreco, &QPushButton::clicked, pnlUltPreco, &QWidget::hide);

    static_cast<QVBoxLayout *>(layout())->addWidget(grbProdutos);
}

void TF_pedido::bindItem()
{
    itemBinder_ = new ui::DatasetEditorBinder(dm_.tbPed_item, this);
    itemBinder_->bindText(DBEdit3, text("COD_PROD"));
    itemBinder_->bindDisplay(DBEdit4, text("DESCRICAO"));
    itemBinder_->bindText(dbeLstPrc, text("COD_LSTPRC"), true);
    itemBinder_->bindCombo(dblckFilEst, text("COD_SET"));
    itemBinder_->bindCombo(lcbunid, text("UNID"));
    itemBinder_->bindNumber(DBEdit5, text("QTD"), 3);
    itemBinder_->bindNumber(DBEdit6, text("VR_UNIT"), 2);
    itemBinder_->bindDisplay(DBEdit13, text("QTD_SOLIC"));
    itemBinder_->bindRadios({{rbCanceladoSim, text("S")}, {rbCanceladoNao, text("N")}},
                            text("CANCELADO"));
    itemBinder_->bindText(DBEdit14, text("MOTIVO_DIVERGENCIA"), true);
    itemBinder_->bindDisplay(dbeVlrOriginal, text("VR_VENDA_ORIG"));
    itemBinder_->bindCombo(dbcbbTipoOper, text("TIPO_OPER"));
}

void TF_pedido::connectItemArea()
{
    for (QWidget *w : {static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBEdit4),
                       static_cast<QWidget *>(dbeLstPrc), static_cast<QWidget *>(lcbunid),
                       static_cast<QWidget *>(DBEdit5), static_cast<QWidget *>(DBEdit6),
                       static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(DBEdit14),
                       static_cast<QWidget *>(dbcbbTipoOper), static_cast<QWidget *>(DBGrid1)})
        w->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(bbI_prod, &QPushButton::clicked, this, [this] { bbI_prodClick(); });
    connect(bbE_prod, &QPushButton::clicked, this, [this] { bbE_prodClick(); });
    connect(rbCanceladoSim, &QRadioButton::clicked, this,
            [this] { DBRadioGroup1Change(text("S")); });
    connect(rbCanceladoNao, &QRadioButton::clicked, this,
            [this] { DBRadioGroup1Change(text("N")); });
    connect(lcbunid, &QComboBox::activated, this, [this] { atualizaUnidadeVasilhame(); });
    connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });

    DBGrid1->setItemDelegate(new ItemCanceladoDelegate(dm_.tbPed_item, DBGrid1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(text("PopupMenu2"));
    MenuItem1 = PopupMenu2->addAction(text("&Detalhar"));
    MenuItem1->setObjectName(text("MenuItem1"));
    mnuitPesqProd2 = PopupMenu2->addAction(text("&Pesquisa Produto"));
    mnuitPesqProd2->setObjectName(text("mnuitPesqProd2"));
    mnuitInfAdc = PopupMenu2->addAction(text("&Informações Adicionais"));
    mnuitInfAdc->setObjectName(text("mnuitInfAdc"));
    PopupMenu2->addSeparator();
    mnuitDocRelacional = PopupMenu2->addAction(text("Item do Documento &Relacional"));
    mnuitDocRelacional->setObjectName(text("mnuitDocRelacional"));
    connect(MenuItem1, &QAction::triggered, this, [this] { ExibeDetalheUltimoPreco(); });
    connect(mnuitPesqProd2, &QAction::triggered, this, [this] { mnuitPesqProd2Click(); });
    connect(mnuitInfAdc, &QAction::triggered, this, [this] { ExibeInfoAdcItensPed(dm_, this); });
    connect(PopupMenu2, &QMenu::aboutToShow, this, [this] {
        const bool livre = !itemEmEdicao();
        mnuitPesqProd2->setEnabled(livre);
        bool direito = false;
        if (livre) {
            try {
                direito = dm_.Connection()
                              .exec(text("SELECT COD_USER FROM TUSUARIOS_MENU WHERE "
                                         "COD_EMPRESA = ? AND COD_USER = ? "
                                         "AND SISTEMA = 'ESTOQUES' AND MENU = 1 AND ITEM = 15"),
                                    {db::currentCompany(), param_.COD_USER})
                              .next();
            } catch (const std::exception &) {
                direito = false;
            }
        }
        mnuitInfAdc->setEnabled(livre && direito);
    });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
}

} // namespace tarvo::sales
