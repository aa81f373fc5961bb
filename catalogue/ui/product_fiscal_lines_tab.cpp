/*
 * Shows the cached fiscal lines in a grid and turns its clicks into calls on the fiscal line
 * functions or on callbacks supplied by the owner. The owner reports the product's state through
 * setProdutoEditando and setModelo; these flags go to the add, delete and double-click rules,
 * which decide what may happen. The selected column's field name drives both the double-click
 * action and the grid's hint and cursor. An Error thrown while adding, deleting or opening the
 * texts ends as a message box, so it does not leave the handler.
 */
#include "catalogue/ui/product_fiscal_lines_tab.h"

#include "catalogue/product_fiscal_lines.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::catalogue {

ProductFiscalLinesTab::ProductFiscalLinesTab(db::Database &db, db::Dataset &linhas,
                                             db::Dataset *textosFiscais, QWidget *parent)
    : QWidget(parent), db_(db), linhas_(linhas), textosFiscais_(textosFiscais)
{
    wwdbgFiscal = new QTableView(this);
    wwdbgFiscal->setObjectName(QStringLiteral("wwdbgFiscal"));
    // Without mouse tracking the view emits entered only while a button is held, and the hint
    // would not follow plain mouse movement.
    wwdbgFiscal->setMouseTracking(true);
    model_ = new db::DatasetModel(&linhas_, this);
    wwdbgFiscal->setModel(model_);
    wwdbgFiscal->verticalHeader()->hide();

    btnAdicionarRegistroFiscal = new QPushButton(QStringLiteral("Adicionar Registro"), this);
    btnAdicionarRegistroFiscal->setObjectName(QStringLiteral("btnAdicionarRegistroFiscal"));
    btnAdicionarRegistroFiscal->setToolTip(QStringLiteral("Adicionar Registro Fiscal"));
    btnExcluirRegistroFiscal = new QPushButton(QStringLiteral("Excluir Registro"), this);
    btnExcluirRegistroFiscal->setObjectName(QStringLiteral("btnExcluirRegistroFiscal"));

    SpeedButton1 = new QPushButton(QStringLiteral("Calcular Imposto"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionarRegistroFiscal);
    botoes->addWidget(btnExcluirRegistroFiscal);
    botoes->addStretch();
    botoes->addWidget(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wwdbgFiscal);
    layout->addLayout(botoes);

    connect(btnAdicionarRegistroFiscal, &QPushButton::clicked, this,
            &ProductFiscalLinesTab::btnAdicionarRegistroFiscalClick);
    connect(btnExcluirRegistroFiscal, &QPushButton::clicked, this,
            &ProductFiscalLinesTab::btnExcluirRegistroFiscalClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &ProductFiscalLinesTab::SpeedButton1Click);
    connect(wwdbgFiscal, &QTableView::doubleClicked, this,
            &ProductFiscalLinesTab::wwdbgFiscalDblClick);
    connect(wwdbgFiscal, &QTableView::entered, this, &ProductFiscalLinesTab::wwdbgFiscalMouseMove);
    connect(model_, &db::DatasetModel::editFailed, this,
            [](const QString &message) { MensagemSistema(message, QStringLiteral("E")); });
    // setModel creates the selection model, so this connection has to come after it; replacing the
    // grid's model later would need a new connection. It keeps the hint right when the selected
    // cell changes by keyboard.
    connect(wwdbgFiscal->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ProductFiscalLinesTab::wwdbgFiscalMouseMove);
    // Starts in the summary model, with the grid disabled until the owner calls setModelo with
    // detalhado true. It touches wwdbgFiscal, so the grid must already exist.
    setModelo(false, true);
}

ProductFiscalLinesTab::~ProductFiscalLinesTab()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Stores the state without touching a control: the buttons stay enabled and the flag is passed on
// at the moment of the click.
void ProductFiscalLinesTab::setProdutoEditando(bool editando)
{
    editando_ = editando;
}

void ProductFiscalLinesTab::setModelo(bool detalhado, bool resumido)
{
    detalhado_ = detalhado;
    resumido_ = resumido;
    wwdbgFiscal->setEnabled(detalhado);
}

QString ProductFiscalLinesTab::colunaSelecionada() const
{
    // With no current cell the column is -1; a null field becomes an empty name, which the callers
    // pass on like any other.
    const db::Field *field = model_->fieldAt(wwdbgFiscal->currentIndex().column());
    return field ? field->FieldName() : QString();
}

void ProductFiscalLinesTab::btnAdicionarRegistroFiscalClick()
{
    try {
        // Focus moves to the grid only when the function reports success; otherwise it stays where
        // it was.
        if (adicionaLinhaFiscal(linhas_, editando_, detalhado_))
            wwdbgFiscal->setFocus();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void ProductFiscalLinesTab::btnExcluirRegistroFiscalClick()
{
    try {
        excluiLinhaFiscal(linhas_, editando_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void ProductFiscalLinesTab::SpeedButton1Click()
{
    if (!abreCalculadoraImpostos) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // Codes of zero or below become 0, so the calculator opens without a product: 57 is passed as
    // 57, -1 as 0.
    abreCalculadoraImpostos(codProduto > 0 ? codProduto : 0);
}

void ProductFiscalLinesTab::wwdbgFiscalDblClick()
{
    // The decision comes from the selected column, not from the index the signal carries, together
    // with the editing and summary flags. An unset auto-fill callback makes that case do nothing.
    switch (acaoDuploCliqueGrade(colunaSelecionada(), editando_, resumido_)) {
    case AcaoDuploClique::PreenchimentoAutomatico:
        if (preenchimentoAutomatico)
            preenchimentoAutomatico();
        break;
    case AcaoDuploClique::AbreTextosFiscais:
        AbreTextosFiscais();
        break;
    case AcaoDuploClique::Nenhuma:
        break;
    }
}

void ProductFiscalLinesTab::wwdbgFiscalMouseMove()
{
    // The test uses the current cell's column, not the one under the pointer, so hovering over
    // another column does not change the result. The cursor goes on the viewport because that is
    // the widget the mouse is over inside a table view.
    if (colunaAbreTextosFiscais(colunaSelecionada())) {
        wwdbgFiscal->setToolTip(
            QStringLiteral("Duplo clique para abrir o cadastro de texto fiscal"));
        wwdbgFiscal->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        wwdbgFiscal->setToolTip(QString());
        wwdbgFiscal->viewport()->unsetCursor();
    }
}

void ProductFiscalLinesTab::AbreTextosFiscais()
{
    try {
        // The namespace qualifier is required: inside the class the plain name finds this member,
        // which takes no arguments and hides the free function.
        catalogue::AbreTextosFiscais(db_, empresa, usuario, abreJanelaTextosFiscais,
                                     textosFiscais_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

} // namespace tarvo::catalogue
