/*
 * Builds the window's two pages: the search controls on the list page, and on the detail page the
 * two product grids with their buttons, the label row, the balance and the audit fields. User
 * actions are connected here to the handlers declared in the header, each run through guarded.
 * Both grids come from one routine, which reads edited cells back through leGrade and runs the
 * column-exit handler once the user has moved to another cell. The flag preenchendo_ is shared
 * state: while it is true the grids' change signals are ignored, so code that fills a grid or
 * moves its current cell has to set it first. The widget pointers are null until the build methods
 * have run, so these must come before any handler that uses them.
 */
#include "stock/ui/frm_classif_manip_prod.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "stock/classification.h"
#include "stock/classification_labels.h"
#include "stock/classification_report.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/frm_correcao_classif_manip.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using ui::guarded;

// Quantity and factor cells take digits and the comma only.
class QuantidadeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only digits and the decimal comma are typed.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // The pattern limits the characters and not the form: empty text and "1,,2" also pass
            // it, so the code that reads the cell has to deal with them. The editor owns the
            // validator, which goes away with it.
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9,]*")), line));
        }
        return editor;
    }
    // The thousands dots have to go because the validator of createEditor takes no dot: with
    // "1.234,500" left as it is, the text would not be acceptable input and the edit could not be
    // committed normally.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The shown "1.234,500" is edited as "1234,500".
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(index.data().toString().remove(QLatin1Char('.')));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
};

// The parent owns the field, so callers keep a plain pointer and don't delete it. Read-only still
// lets the user select and copy the text, which a disabled field would not.
QLineEdit *somenteLeitura(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

// The caption is decoded as UTF-8 so that it may hold accents, while the object name is read as
// Latin-1 and should stay plain ASCII. The parent owns the button.
QPushButton *botao(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Adapts the search panel inherited from the template: its three radio buttons get this window's
// captions, and the extra controls are placed just after its text box.
void TfrmClassifManipProd::buildList()
{
    rdbOpc1->setText(QStringLiteral("Data"));
    rdbOpc2->setText(QStringLiteral("Controle"));
    rdbOpc3->setText(QStringLiteral("Status"));
    rdbOpc1->setChecked(true);
    auto *row = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    // The value is -1 when the panel's layout is not a QHBoxLayout or doesn't hold the text box.
    // The new controls are then still created and connected, but no layout places them.
    const int at = row ? row->indexOf(edtTxtPesquisa) : -1;
    dtpInicio = new QDateEdit(QDate::currentDate(), pnlPesquisa);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lblA = new QLabel(QStringLiteral("à"), pnlPesquisa);
    lblA->setObjectName(QStringLiteral("lblA"));
    dtpFim = new QDateEdit(QDate::currentDate(), pnlPesquisa);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    dtpFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    sbtPesqPorData = new QToolButton(pnlPesquisa);
    sbtPesqPorData->setObjectName(QStringLiteral("sbtPesqPorData"));
    sbtPesqPorData->setText(QStringLiteral("Pesquisar"));
    wwrdgStatus = new QComboBox(pnlPesquisa);
    wwrdgStatus->setObjectName(QStringLiteral("wwrdgStatus"));
    wwrdgStatus->addItems({QStringLiteral("Processado"), QStringLiteral("Não Processado")});
    // Index 1 is "Não Processado", the second entry added above, so the order of the entries
    // matters here.
    wwrdgStatus->setCurrentIndex(1);
    wwrdgStatus->setFixedWidth(210);
    edtTxtPesquisa->setFixedWidth(437);
    // The text box searches by control number, so it takes digits only; empty text also passes.
    edtTxtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    if (row && at >= 0) {
        // With the text box at index 3, the five controls go to 4, 5, 6, 7 and 8 in the order of
        // the list. The casts give the entries one common type, which the braced list needs in
        // order to compile.
        int i = at + 1;
        for (QWidget *w : {static_cast<QWidget *>(dtpInicio), static_cast<QWidget *>(lblA),
                           static_cast<QWidget *>(dtpFim), static_cast<QWidget *>(sbtPesqPorData),
                           static_cast<QWidget *>(wwrdgStatus)})
            row->insertWidget(i++, w);
    }
    // The clicked signal comes from the user or from click(), not from setChecked, so selecting an
    // option in code doesn't run these handlers.
    connect(rdbOpc1, &QRadioButton::clicked, this, [this] { guarded([this] { rdbOpc1Click(); }); });
    connect(rdbOpc2, &QRadioButton::clicked, this, [this] { guarded([this] { rdbOpc2Click(); }); });
    connect(rdbOpc3, &QRadioButton::clicked, this, [this] { guarded([this] { rdbOpc3Click(); }); });
    connect(sbtPesqPorData, &QToolButton::clicked, this,
            [this] { guarded([this] { sbtPesqPorDataClick(); }); });
    // The activated signal fires only on a choice made by the user, even when the same entry is
    // picked again; setCurrentIndex in code doesn't start the handler.
    connect(wwrdgStatus, &QComboBox::activated, this,
            [this] { guarded([this] { wwrdgStatusChange(); }); });
    // The setChecked call above emits no clicked signal, so the filter for "Data" is applied by
    // hand. It has to come after the date and status controls are created.
    ExibeFiltroPesquisa(OpcaoPesquisaClassificacao::Data);
}

// Builds either grid. The positive one gains the conversion factor column and hides the expand
// column; the negative one gets the click that opens and closes its labels.
QTableWidget *TfrmClassifManipProd::buildGrid(QWidget *parent, const char *name, bool positive)
{
    // The order must follow the Coluna enum, since cells are addressed by it: "Quantidade" is at
    // 5, which is ColQuantidade. The factor lands at 7, which is ColFator, and exists only in the
    // positive grid; the negative one ends at ColUnid, 6.
    QStringList headers{QString(),
                        QStringLiteral("Código"),
                        QStringLiteral("Descrição"),
                        QStringLiteral("Filial"),
                        QStringLiteral("Estoque"),
                        QStringLiteral("Quantidade"),
                        QStringLiteral("Unid")};
    if (positive)
        headers << QStringLiteral("Fator Conv.");
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // No user action opens a cell editor with this setting, so a new grid can't be edited until
    // the triggers are changed.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    // The grid is made the parent because setItemDelegateForColumn doesn't take ownership. One
    // delegate can serve both columns as it keeps no state.
    auto *delegate = new QuantidadeDelegate(grid);
    grid->setItemDelegateForColumn(ColQuantidade, delegate);
    if (positive) {
        grid->setItemDelegateForColumn(ColFator, delegate);
        // Hidden rather than left out, so that the column numbers of Coluna hold for both grids.
        grid->setColumnHidden(ColExpand, true); // labels of the products put in are not shown
    }
    // itemChanged also fires when code sets a cell. Without the test of preenchendo_, filling the
    // grid would send each new cell back through leGrade as if the user had typed it.
    connect(grid, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem *item) {
        if (!preenchendo_)
            guarded([this, grid, item] { leGrade(grid, item->row(), item->column()); });
    });
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid, positive](int row, int, int previousRow, int) {
                // A previous row of -1 means there was no current cell, so nothing was left. A
                // move between columns of the same row does pass, since the signal reports cells
                // and not just rows.
                if (preenchendo_ || previousRow < 0)
                    return;
                Q_UNUSED(row);
                // The row may be removed: leave the grid's signal first.
                QMetaObject::invokeMethod(
                    this,
                    [this, grid, positive, previousRow] {
                        // This runs later from the event loop, and Qt drops the call if the window
                        // is destroyed before then. The row number was taken when the signal came,
                        // so it has to be checked again against the rows that are left.
                        guarded([this, grid, positive, previousRow] {
                            if (previousRow >= grid->rowCount())
                                return;
                            // The exit handlers work on the grid's current row, so the row just
                            // left is made current for the call and the new one is put back
                            // afterwards. Moving from row 2 to row 4: keep is 4, the current cell
                            // goes to row 2, the handler runs, and the current cell returns to row
                            // 4.
                            const int keep = grid->currentRow();
                            // Without the flag, this setCurrentCell would raise currentCellChanged
                            // again and queue another exit call, which would move the cell and
                            // queue the next one in turn.
                            preenchendo_ = true;
                            grid->setCurrentCell(previousRow, grid->currentColumn());
                            preenchendo_ = false;
                            positive ? wwdbgPositivaEstoqueColExit()
                                     : wwdbgNegativaEstoqueColExit();
                            // The handler may have removed rows. With five rows and keep at 4, one
                            // removal leaves four rows, so 4 is out of range and the current cell
                            // stays where the grid put it. A keep of -1 means that no cell was
                            // current.
                            if (keep >= 0 && keep < grid->rowCount()) {
                                preenchendo_ = true;
                                grid->setCurrentCell(keep, grid->currentColumn());
                                preenchendo_ = false;
                            }
                        });
                    },
                    Qt::QueuedConnection);
            });
    if (!positive) {
        // The expand cell works as a switch: expandido_ is one flag for the whole grid and not one
        // per row, so a click in any row closes the labels when they are open.
        connect(grid, &QTableWidget::cellClicked, this, [this](int, int column) {
            if (column != ColExpand)
                return;
            guarded(
                [this] { expandido_ ? btnExpandNegAfterCollapse() : btnExpandNegBeforeExpand(); });
        });
    }
    return grid;
}

// Builds the page from top to bottom: control data, label row, negative grid, positive grid,
// balance with its buttons, and audit fields. It must run only once, since a widget accepts one
// layout and a second run would also replace the member pointers.
void TfrmClassifManipProd::buildDetail()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);

    grbControle = new QGroupBox(tbsDetalhe);
    grbControle->setObjectName(QStringLiteral("grbControle"));
    auto *cab = new QGridLayout(grbControle);
    dblckcbbFilial = new QComboBox(grbControle);
    dblckcbbFilial->setObjectName(QStringLiteral("dblckcbbFilial"));
    edtControle = somenteLeitura(grbControle, "edtControle");
    edtStatus = somenteLeitura(grbControle, "edtStatus");
    edtDataProcessamento = somenteLeitura(grbControle, "edtDataProcessamento");
    cab->addWidget(new QLabel(QStringLiteral("Filial"), grbControle), 0, 0);
    cab->addWidget(dblckcbbFilial, 1, 0);
    cab->addWidget(new QLabel(QStringLiteral("Controle"), grbControle), 0, 1);
    cab->addWidget(edtControle, 1, 1);
    cab->addWidget(new QLabel(QStringLiteral("Status"), grbControle), 0, 2);
    cab->addWidget(edtStatus, 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Data"), grbControle), 0, 3);
    cab->addWidget(edtDataProcessamento, 1, 3);
    layout->addWidget(grbControle);
    // Only a choice by the user raises activated, so selecting the branch in code while a control
    // is being shown doesn't run the change handler.
    connect(dblckcbbFilial, &QComboBox::activated, this,
            [this] { guarded([this] { adodtsClassifManipProdCOD_DIVChange(); }); });

    auto *etiquetas = new QHBoxLayout;
    lblEtiqueta = new QLabel(QStringLiteral("Etiqueta ZodeZev"), tbsDetalhe);
    lblEtiqueta->setObjectName(QStringLiteral("lblEtiqueta"));
    edtProCodBar = new QLineEdit(tbsDetalhe);
    edtProCodBar->setObjectName(QStringLiteral("edtProCodBar"));
    btnImprimir = botao(tbsDetalhe, "btnImprimir", "Imprimir Etiqueta");
    etiquetas->addWidget(lblEtiqueta);
    etiquetas->addWidget(edtProCodBar, 1);
    etiquetas->addWidget(btnImprimir);
    layout->addLayout(etiquetas);
    // The handler expects a key code, while returnPressed carries none, so Key_Return is passed.
    // Enter on the numeric keypad raises the same signal and arrives as Key_Return too; other keys
    // don't reach the handler through this connection.
    connect(edtProCodBar, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { edtProCodBarKeyDown(Qt::Key_Return); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { guarded([this] { btnImprimirClick(); }); });

    grbNegativa = new QGroupBox(QStringLiteral("(-) Negativa Estoque"), tbsDetalhe);
    grbNegativa->setObjectName(QStringLiteral("grbNegativa"));
    // Each grid's buttons beside it rather than above: the page then fits a 720 px screen.
    auto *negLinha = new QHBoxLayout(grbNegativa);
    auto *neg = new QVBoxLayout;
    auto *negButtons = new QVBoxLayout;
    btnAddProdNegativa = botao(grbNegativa, "btnAddProdNegativa", "Adicionar Produto");
    btnRemoveProdNegativa = botao(grbNegativa, "btnRemoveProdNegativa", "Remover Produto");
    negButtons->addWidget(btnAddProdNegativa);
    negButtons->addWidget(btnRemoveProdNegativa);
    negButtons->addStretch(1);
    wwdbgNegativaEstoque = buildGrid(grbNegativa, "wwdbgNegativaEstoque", false);
    neg->addWidget(wwdbgNegativaEstoque);
    // The 13 columns match the 13 captions below; a column added to one must be added to the
    // other, and to the code that fills the table. This table has no itemChanged connection, so it
    // is for display only.
    wwdbgEtiquetasNegativas = new QTableWidget(0, 13, grbNegativa);
    wwdbgEtiquetasNegativas->setObjectName(QStringLiteral("wwdbgEtiquetasNegativas"));
    wwdbgEtiquetasNegativas->setHorizontalHeaderLabels(
        {QStringLiteral("Lote Forn. Referênciado "), QStringLiteral("Filial "),
         QStringLiteral("Cód. Produto"), QStringLiteral("Cód. Lote"),
         QStringLiteral("Cód. de Barras "), QStringLiteral("Item"), QStringLiteral("Unid"),
         QStringLiteral("Qtd"), QStringLiteral("Peso"), QStringLiteral("Tara Embalagem Int."),
         QStringLiteral("Tara Embalagem"), QStringLiteral("Dt. Fabricação "),
         QStringLiteral("Dt. Validade ")});
    wwdbgEtiquetasNegativas->setAlternatingRowColors(true);
    wwdbgEtiquetasNegativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starts hidden, in step with expandido_, which starts false; the first click on an expand
    // cell then opens it.
    wwdbgEtiquetasNegativas->setVisible(false);
    neg->addWidget(wwdbgEtiquetasNegativas);
    negLinha->addLayout(neg, 1);
    negLinha->addLayout(negButtons);
    // The negative and positive groups both have stretch 1, so they share the spare height equally
    // while the other rows keep their natural size.
    layout->addWidget(grbNegativa, 1);
    connect(btnAddProdNegativa, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAddProdNegativaClick(); }); });
    connect(btnRemoveProdNegativa, &QPushButton::clicked, this,
            [this] { guarded([this] { btnRemoveProdNegativaClick(); }); });

    grbPositiva = new QGroupBox(QStringLiteral("(+) Positiva Estoque"), tbsDetalhe);
    grbPositiva->setObjectName(QStringLiteral("grbPositiva"));
    auto *pos = new QHBoxLayout(grbPositiva);
    auto *posButtons = new QVBoxLayout;
    btnAddProdPositiva = botao(grbPositiva, "btnAddProdPositiva", "Adicionar Produto");
    btnRemoveProdPositiva = botao(grbPositiva, "btnRemoveProdPositiva", "Remover Produto");
    btnAjudaClassificacao = botao(grbPositiva, "btnAjudaClassificacao", "?");
    posButtons->addWidget(btnAddProdPositiva);
    posButtons->addWidget(btnRemoveProdPositiva);
    posButtons->addStretch(1);
    // Placed after the stretch, the help button stays at the bottom of the column, apart from the
    // add and remove buttons.
    posButtons->addWidget(btnAjudaClassificacao, 0, Qt::AlignRight);
    wwdbgPositivaEstoque = buildGrid(grbPositiva, "wwdbgPositivaEstoque", true);
    pos->addWidget(wwdbgPositivaEstoque, 1);
    pos->addLayout(posButtons);
    layout->addWidget(grbPositiva, 1);
    connect(btnAddProdPositiva, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAddProdPositivaClick(); }); });
    connect(btnRemoveProdPositiva, &QPushButton::clicked, this,
            [this] { guarded([this] { btnRemoveProdPositivaClick(); }); });
    connect(btnAjudaClassificacao, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAjudaClassificacaoClick(); }); });

    auto *rodape = new QHBoxLayout;
    lblSaldoMovimentar = new QLabel(QStringLiteral("Saldo para Movimentar:"), tbsDetalhe);
    lblSaldoMovimentar->setObjectName(QStringLiteral("lblSaldoMovimentar"));
    // The text matches the initial saldo_ of 0, in the three-decimal form with a comma.
    lblSaldo = new QLabel(QStringLiteral("0,000"), tbsDetalhe);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    btnProcessar = botao(tbsDetalhe, "btnProcessar", "Processar");
    cxbtnK270 = botao(tbsDetalhe, "cxbtnK270", "Correção de Movimentação - K270");
    cxbtnK270->setToolTip(QStringLiteral(
        "Clique aqui para inserir dados para Registro K270 do SPED Fiscal, referente a "
        "Correção do registro K220 -> Outras Movimentações Internas entre Mercadorias"));
    rodape->addWidget(lblSaldoMovimentar);
    rodape->addWidget(lblSaldo);
    rodape->addStretch(1);
    rodape->addWidget(cxbtnK270);
    rodape->addWidget(btnProcessar);
    layout->addLayout(rodape);
    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { guarded([this] { btnProcessarClick(); }); });
    connect(cxbtnK270, &QPushButton::clicked, this,
            [this] { guarded([this] { cxbtnK270Click(); }); });

    auto *auditoria = new QHBoxLayout;
    grbCadastro = new QGroupBox(QStringLiteral("Cadastro"), tbsDetalhe);
    grbCadastro->setObjectName(QStringLiteral("grbCadastro"));
    auto *cad = new QHBoxLayout(grbCadastro);
    edtUsuarioCad = somenteLeitura(grbCadastro, "edtUsuarioCad");
    edtDataCad = somenteLeitura(grbCadastro, "edtDataCad");
    cad->addWidget(edtUsuarioCad);
    cad->addWidget(edtDataCad);
    grbAlteracao = new QGroupBox(QStringLiteral("Alteração"), tbsDetalhe);
    grbAlteracao->setObjectName(QStringLiteral("grbAlteracao"));
    auto *alt = new QHBoxLayout(grbAlteracao);
    edtUsuarioAlt = somenteLeitura(grbAlteracao, "edtUsuarioAlt");
    edtDataAlt = somenteLeitura(grbAlteracao, "edtDataAlt");
    alt->addWidget(edtUsuarioAlt);
    alt->addWidget(edtDataAlt);
    auditoria->addWidget(grbCadastro);
    auditoria->addWidget(grbAlteracao);
    layout->addLayout(auditoria);

    // The starting state is set last because the widget pointers are null until the lines above
    // have run. It agrees with editando_ and modoEtiqueta_, which both start false.
    gradesEditaveis(false);
    OcultaEtiquetas();
}

} // namespace tarvo::stock
