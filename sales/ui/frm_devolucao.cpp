/*
 * Lets the user note what was returned of each item of one order and hands the result to
 * GravarDevolucaoPD. FormShow, run at the end of the constructor, loads itens_ and builds one grid
 * row per item in the same order; ItensGrade relies on that match to put the typed texts back into
 * a copy of the list. The grid stays locked until actAlterarExecute opens it. actSalvarExecute
 * then asks, writes, shows the totals through MostraTotais and closes, while an exception keeps
 * the dialog open with its rows.
 */
#include "sales/ui/frm_devolucao.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_defaults.h"
#include "sales/ui/frm_totais_pedido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Positions in the eight-column grid. The header labels in the constructor and the textos list in
// FormShow follow the same order, so moving a column means changing all of them, as well as the
// literal 4 and 5 used for the description and the ordered quantity.
constexpr int kColQtd = 6;
constexpr int kColObs = 7;

// Column 6 takes digits and one decimal comma; column 7 capitals, up to 50 characters.
class EditorDevolucao : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The else branch serves whatever column is not the quantity. In practice that is the note,
    // because FormShow takes the editable flag off the other cells.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *e = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!e)
            return nullptr;
        if (index.column() == kColQtd) {
            // The whole text must match: "12", "12,5", ",5" and an empty text pass, while "1.5"
            // and a fifth decimal are refused as they are typed. The validator is a child of the
            // editor and goes with it.
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(u"[0-9]*,?[0-9]{0,4}"_s), e));
        } else {
            e->setMaxLength(50);
            // textEdited reports typing but not setText, so the correction below does not call
            // this handler again. setText would leave the cursor at the end, which is why its
            // position is kept and restored; a letter typed in the middle of a note then leaves
            // the cursor just after it.
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                if (t != t.toUpper()) {
                    const int cursor = e->cursorPosition();
                    e->setText(t.toUpper());
                    e->setCursorPosition(cursor);
                }
            });
        }
        return e;
    }
};

} // namespace

// Keeps a reference to the database, which has to outlive the dialog.
TfrmDevolucao::TfrmDevolucao(db::Database &db, int romId, int order, int filialEvento,
                             const QString &cliente, QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), order_(order), filialEvento_(filialEvento)
{
    setObjectName(u"frmDevolucao"_s);
    setWindowTitle(u":: Devolução ::"_s);
    dbeNumPed = new QLineEdit(QString::number(order), this);
    dbeNumPed->setObjectName(u"dbeNumPed"_s);
    dbeNumPed->setReadOnly(true);
    edtCli = new QLineEdit(cliente, this);
    edtCli->setObjectName(u"edtCli"_s);
    edtCli->setReadOnly(true);
    stgDev = new QTableWidget(0, 8, this);
    stgDev->setObjectName(u"stgDev"_s);
    stgDev->setHorizontalHeaderLabels({QString(), u"Ítem"_s, u"Ped.Número"_s, u"Cód.Produto"_s,
                                       u"Descrição"_s, u"Qtd.Pedido"_s, u"Qtd.Devolvida"_s,
                                       u"Obs. Devolução"_s});
    ui::applyGridDefaults(stgDev);
    stgDev->verticalHeader()->hide();
    stgDev->setColumnHidden(0, true);
    // The view does not take ownership of a delegate; the parent given here is what frees it.
    stgDev->setItemDelegate(new EditorDevolucao(stgDev));
    stgDev->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A quantity typed is shown back with its three decimals ("2,5" reads "2,500").
    connect(stgDev, &QTableWidget::itemChanged, this, [](QTableWidgetItem *cell) {
        if (cell->column() != kColQtd)
            return;
        // setText raises itemChanged again, and the comparison ends that loop: "2,5" becomes
        // "2,500", the second call formats "2,500" to the same text and stops. When ValorDigitado
        // gives no value, the cell keeps its text.
        if (const std::optional<double> typed = ValorDigitado(cell->text())) {
            const QString shown = formatFloat(u"#,##0.000"_s, *typed);
            if (shown != cell->text())
                cell->setText(shown);
        }
    });
    stgDev->horizontalHeader()->setSectionResizeMode(kColObs, QHeaderView::Stretch);
    stgDev->setColumnWidth(4, 245);
    btnAlterar = new QPushButton(u"&Alterar"_s, this);
    btnAlterar->setObjectName(u"btnAlterar"_s);
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    // Buttons in a QDialog are auto-default, so Enter pressed while editing could otherwise click
    // one of them.
    for (QPushButton *b : {btnAlterar, btnSalvar, btnFechar})
        b->setAutoDefault(false);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmDevolucao::actAlterarExecute);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmDevolucao::actSalvarExecute);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // A callable rather than a method, so that the totals can be shown in another way without
    // touching the save.
    MostraTotais = [this](const TotaisDevolucao &t) {
        TfrmTotaisPedido totais(this);
        totais.VlrTotalBruto = t.totalBruto;
        totais.VlrDevolucao = t.valorDevolucao;
        totais.VlrSubTotal = t.subtotal;
        totais.VlrDescCliente = t.desconto;
        totais.VlrTotalLiquido = t.liquido;
        totais.exec();
    };

    auto *form = new QFormLayout;
    form->addRow(u"Num. Pedido"_s, dbeNumPed);
    form->addRow(u"Cliente"_s, edtCli);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAlterar);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stgDev, 1);
    layout->addLayout(buttons);
    resize(900, 420);
    // Comes last because it needs the grid and the buttons made above.
    FormShow();
}

TfrmDevolucao::~TfrmDevolucao()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmDevolucao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}

// Reads the items anew and replaces every cell, so quantities and notes typed but not saved are
// dropped.
void TfrmDevolucao::FormShow()
{
    editando_ = false;
    btnAlterar->setEnabled(true);
    btnSalvar->setEnabled(false);
    itens_ = PedidoPD(db_, db::currentCompany(), romId_, order_);
    stgDev->setRowCount(int(itens_.size()));
    for (int r = 0; r < itens_.size(); ++r) {
        const ItemDevolucao &it = itens_[r];
        // A product without a description gives an empty cell instead of stopping the load.
        const QString descricao =
            app::DescricaoProduto(db_, db::currentCompany(), it.codProd.toInt())
                .value_or(QString())
                .trimmed();
        const QStringList textos{QString(), QString::number(it.item), QString::number(order_),
                                 it.codProd, descricao,
                                 formatFloat(u"0.000"_s, it.qtdPedido), QString(), QString()};
        for (int c = 0; c < textos.size(); ++c) {
            auto *cell = new QTableWidgetItem(textos[c]);
            // Table items are editable by default, so the flag has to be taken off all columns but
            // the two the user fills in.
            if (c != kColQtd && c != kColObs)
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            if (c == 5 || c == kColQtd)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            stgDev->setItem(r, c, cell);
        }
    }
}

// Asks the button's state because the method is public and can be called without a click; a second
// call while editing changes nothing.
void TfrmDevolucao::actAlterarExecute()
{
    if (!btnAlterar->isEnabled())
        return;
    btnAlterar->setEnabled(false);
    btnSalvar->setEnabled(true);
    editando_ = true;
    // Set before the current cell moves, since these triggers include a change of current cell.
    stgDev->setEditTriggers(QAbstractItemView::AllEditTriggers);
    if (stgDev->rowCount() > 0)
        stgDev->setCurrentCell(0, kColQtd);
    stgDev->setFocus();
}

// The returned quantity travels as the text of the cell, with no conversion here. Rows beyond
// either the list or the grid are left alone, and a missing cell counts as an empty text.
QList<ItemDevolucao> TfrmDevolucao::ItensGrade() const
{
    QList<ItemDevolucao> itens = itens_;
    for (int r = 0; r < itens.size() && r < stgDev->rowCount(); ++r) {
        itens[r].qtdDevolvida = stgDev->item(r, kColQtd) ? stgDev->item(r, kColQtd)->text() : QString();
        itens[r].obsDevolucao = stgDev->item(r, kColObs) ? stgDev->item(r, kColObs)->text() : QString();
    }
    return itens;
}

void TfrmDevolucao::actSalvarExecute()
{
    if (!btnSalvar->isEnabled())
        return;
    if (ConfirmacaoSistema(u"Esta operação irá alterar dados do pedido de venda,\n"
                           "e não poderá ser cancelada. Confirma devolução?"_s,
                           u"N"_s)) {
        if (TipoDocumento.trimmed() == u"PD"_s) {
            try {
                db::TRyApplicationContextUserData user;
                db::TRyApplicationContext::GetUserData(user);
                const QString apelido =
                    db_.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                               " COD_USER = ?"_s,
                               {user.companyCode, user.userCode})
                        .toString()
                        .trimmed();
                const TotaisDevolucao totais = GravarDevolucaoPD(
                    db_, db::currentCompany(), order_, filialEvento_, ItensGrade(), apelido);
                // Calling an empty std::function throws, and the handler below would then report
                // an error for a return already written.
                if (MostraTotais)
                    MostraTotais(totais);
            } catch (const std::exception &e) {
                // A refused quantity keeps the dialog open for the correction.
                MensagemSistema(errorMessage(e), u"E"_s);
                return;
            }
        }
    }
    // Also reached when the question is declined or the document type is not "PD"; nothing has
    // been written in those cases.
    accept();
}

} // namespace tarvo::sales
