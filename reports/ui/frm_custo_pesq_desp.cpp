/*
 * Lets the user search the company's expense accounts and gives the chosen code back to the
 * caller. The filters feed Pesquisa, which refills the grid and makes its first row current, and
 * the answer is whatever row is current when the dialog is done. Escolhe wraps the whole cycle,
 * creating the dialog, showing it and reading the row before it is destroyed. The way of showing
 * it can be replaced for the whole process through one shared function.
 */
#include "reports/ui/frm_custo_pesq_desp.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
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

namespace {

// Holds the replacement for showing the dialog. Being a static inside the function, it is built on
// first use and shared by all callers, and an empty one means the normal modal display.
std::function<void(TfrmCustoPesqDesp &)> &escolhaInstalada()
{
    static std::function<void(TfrmCustoPesqDesp &)> escolha;
    return escolha;
}

} // namespace

TfrmCustoPesqDesp::TfrmCustoPesqDesp(db::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(u"frmCustoPesqDesp"_s);
    setWindowTitle(u":: Pesquisa Despesas ::"_s);
    setMinimumSize(640, 400);
    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    rdbCodigo = new QRadioButton(u"Código"_s, this);
    rdbCodigo->setObjectName(u"rdbCodigo"_s);
    // Set before the toggled signal is connected, so this initial choice does not run the handler
    // that clears the search text.
    rdbCodigo->setChecked(true);
    rdbDescricao = new QRadioButton(u"Descrição"_s, this);
    rdbDescricao->setObjectName(u"rdbDescricao"_s);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(u"edtPesquisa"_s);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    ckbPorSemelhanca->setChecked(true);
    ckbTodosRegistros = new QCheckBox(u"Todos os registros"_s, this);
    auto *pesquisar = new QPushButton(u"Pesquisar"_s, this);
    pesquisar->setShortcut(QKeySequence(u"Ctrl+L"_s));
    linha->addWidget(rdbCodigo);
    linha->addWidget(rdbDescricao);
    linha->addWidget(edtPesquisa, 1);
    linha->addWidget(ckbPorSemelhanca);
    linha->addWidget(ckbTodosRegistros);
    linha->addWidget(pesquisar);
    layout->addLayout(linha);
    grdPesquisa = new QTableWidget(0, 5, this);
    grdPesquisa->setObjectName(u"grdPesquisa"_s);
    grdPesquisa->setHorizontalHeaderLabels(
        {u"Conta"_s, u"Descrição"_s, u"Conta Resultado"_s, u"Grupo"_s, u"Meses Rateio"_s});
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPesquisa->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grdPesquisa, 1);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    layout->addWidget(fechar, 0, Qt::AlignRight);
    // Only digits under "Código"; the text is upper case.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtPesquisa);
    edtPesquisa->setValidator(digitos);
    // The text is cleared before the validator changes, so letters typed for a description never
    // remain under the digits-only rule.
    const auto tipo = [this, digitos] {
        edtPesquisa->clear();
        edtPesquisa->setValidator(rdbCodigo->isChecked() ? digitos : nullptr);
    };
    // One connection covers both buttons, because they exclude each other and choosing Descrição
    // also toggles Código off.
    connect(rdbCodigo, &QRadioButton::toggled, this, tipo);
    // textEdited comes only from the user's typing, so the setText here does not call this handler
    // again.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            edtPesquisa->setText(t.toUpper());
    });
    connect(pesquisar, &QPushButton::clicked, this, &TfrmCustoPesqDesp::Pesquisa);
    connect(ckbPorSemelhanca, &QCheckBox::clicked, this, &TfrmCustoPesqDesp::Pesquisa);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, &TfrmCustoPesqDesp::Pesquisa);
    connect(grdPesquisa, &QTableWidget::cellDoubleClicked, this, [this] {
        if (grdPesquisa->rowCount() > 0)
            accept();
    });
    // Fechar accepts as a double click does, since the choice is the current row and not the way
    // the dialog was closed.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    Pesquisa();
}

void TfrmCustoPesqDesp::Pesquisa()
{
    db::RowSet linhas;
    try {
        linhas = PesquisaContasDespesa(db_, db::currentCompany(), rdbCodigo->isChecked(),
                                       edtPesquisa->text(), ckbPorSemelhanca->isChecked(),
                                       ckbTodosRegistros->isChecked());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar Despesa. Msg.Orig.: "_s + e.message(), u"E"_s);
        // Leaves before the grid is cleared, so a failed search keeps the previous results on
        // screen.
        return;
    }
    grdPesquisa->setRowCount(0);
    for (qsizetype r = 0; r < linhas.size(); ++r) {
        grdPesquisa->insertRow(int(r));
        // Columns are taken by position, so the query must return these five in the order of the
        // headers. Column 0 has to be the account code, which escolhida() converts back from text.
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(linhas.rows[r].value(c).toString());
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPesquisa->setItem(int(r), c, item);
        }
    }
    // Making the first row current means that closing without a click returns that row.
    if (grdPesquisa->rowCount() > 0)
        grdPesquisa->setCurrentCell(0, 0);
    edtPesquisa->setFocus();
}

std::optional<int> TfrmCustoPesqDesp::escolhida() const
{
    const int r = grdPesquisa->currentRow();
    if (grdPesquisa->rowCount() == 0 || r < 0)
        return std::nullopt;
    return grdPesquisa->item(r, 0)->text().toInt();
}

// The result of exec() is not looked at, so the current row is returned however the dialog was
// closed. An empty optional means there was no row to choose.
std::optional<int> TfrmCustoPesqDesp::Escolhe(db::Database &db, QWidget *parent)
{
    TfrmCustoPesqDesp dialogo(db, parent);
    if (escolhaInstalada())
        escolhaInstalada()(dialogo);
    else
        dialogo.exec();
    return dialogo.escolhida();
}

void TfrmCustoPesqDesp::setEscolha(std::function<void(TfrmCustoPesqDesp &)> escolha)
{
    // The function stays installed for all later calls until replaced, and passing an empty one
    // brings the modal display back.
    escolhaInstalada() = std::move(escolha);
}

} // namespace tarvo::reports
