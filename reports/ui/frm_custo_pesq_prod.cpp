/*
 * Searches the products that have costs in the two months given by the caller and offers one of
 * them as the choice. It opens with all records listed and the text filters disabled, and turning
 * that option off frees them for a narrower search. Each search refills the grid and makes its
 * first row current, and the caller reads escolhido() after the dialog closes.
 */
#include "reports/ui/frm_custo_pesq_prod.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "reports/formacao_custo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmCustoPesqProd::TfrmCustoPesqProd(db::Database &db, const QString &mesAno,
                                     const QString &mesAnoComparacao, QWidget *parent)
    : QDialog(parent), db_(db), mesAno_(mesAno), mesAnoComparacao_(mesAnoComparacao)
{
    setObjectName(u"frmCustoPesqProd"_s);
    setWindowTitle(u":: Custo - Pesquisa Produto ::"_s);
    setMinimumSize(600, 400);
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    rdbCodigo = new QRadioButton(u"Código"_s, this);
    rdbDescricao = new QRadioButton(u"Descrição"_s, this);
    // Checked before the toggled handler is connected, so the field starts without a validator, as
    // a description search needs.
    rdbDescricao->setChecked(true);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, this);
    ckbTodosRegistros->setChecked(true);
    auto *pesquisar = new QPushButton(u"Pesquisar"_s, this);
    pesquisar->setShortcut(QKeySequence(u"Ctrl+L"_s));
    linha->addWidget(rdbCodigo);
    linha->addWidget(rdbDescricao);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(ckbPorSemelhanca);
    linha->addWidget(ckbTodosRegistros);
    linha->addWidget(pesquisar);
    layout->addLayout(linha);
    grdPesquisa = new QTableWidget(0, 3, this);
    grdPesquisa->setObjectName(u"grdPesquisa"_s);
    grdPesquisa->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s, u"Unidade"_s});
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesquisa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grdPesquisa, 1);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    layout->addWidget(fechar, 0, Qt::AlignRight);
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtPesquisa);
    // Both buttons are covered by this one signal, with codigo false when Descrição is chosen. The
    // text is cleared first because a description would not satisfy the digits-only validator.
    connect(rdbCodigo, &QRadioButton::toggled, this, [this, digitos](bool codigo) {
        edtPesquisa->clear();
        edtPesquisa->setValidator(codigo ? digitos : nullptr);
    });
    // Typed text is turned to upper case, "tinta" becoming "TINTA". setText does not emit
    // textEdited, so there is no recursion.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtPesquisa->setText(t.toUpper());
    });
    connect(pesquisar, &QPushButton::clicked, this, &TfrmCustoPesqProd::Pesquisa);
    // Turning the option on searches at once, as nothing more has to be typed. Turning it off only
    // enables the fields and leaves the list until the user asks for a search.
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ajustaFiltros();
        if (ckbTodosRegistros->isChecked())
            Pesquisa();
    });
    connect(grdPesquisa, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // Closing counts as accepted, so a caller that tests for Accepted still receives the current
    // row. Only a rejection, such as the Esc key, gives up the choice.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    ajustaFiltros();
    Pesquisa();
}

// The text and the two search modes matter only when not all records are asked for, so they are
// enabled exactly when ckbTodosRegistros is off. ckbPorSemelhanca stays enabled in both cases.
void TfrmCustoPesqProd::ajustaFiltros()
{
    const bool livre = !ckbTodosRegistros->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(edtPesquisa), static_cast<QWidget *>(rdbCodigo),
                       static_cast<QWidget *>(rdbDescricao)})
        w->setEnabled(livre);
}

void TfrmCustoPesqProd::Pesquisa()
{
    const db::RowSet linhas = PesquisaProdutosCusto(
        db_, db::currentCompany(), mesAno_, mesAnoComparacao_, rdbCodigo->isChecked(),
        edtPesquisa->text(), ckbPorSemelhanca->isChecked(), ckbTodosRegistros->isChecked());
    grdPesquisa->setRowCount(0);
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        grdPesquisa->insertRow(int(r));
        // Values are taken by column name, so the order of the query's columns does not matter
        // here.
        auto *codigo = new QTableWidgetItem(linhas.value(r, u"COD_PROD"_s).toString());
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdPesquisa->setItem(int(r), 0, codigo);
        grdPesquisa->setItem(int(r), 1, new QTableWidgetItem(linhas.value(r, u"PRODUTO"_s).toString()));
        grdPesquisa->setItem(int(r), 2, new QTableWidgetItem(linhas.value(r, u"UNID"_s).toString()));
    }
    // With the first row current, a dialog closed straight away still has a choice unless the list
    // is empty.
    if (grdPesquisa->rowCount() > 0)
        grdPesquisa->setCurrentCell(0, 0);
}

std::optional<int> TfrmCustoPesqProd::escolhido() const
{
    const int r = grdPesquisa->currentRow();
    if (grdPesquisa->rowCount() == 0 || r < 0)
        return std::nullopt;
    // The code is converted back from the cell's text, so column 0 must keep showing the bare
    // number.
    return grdPesquisa->item(r, 0)->text().toInt();
}

} // namespace tarvo::reports
