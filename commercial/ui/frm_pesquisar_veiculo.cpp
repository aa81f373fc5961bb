/*
 * Lets the user pick one of the company's vehicles by typing part of a plate or model. Typing runs
 * Pesquisar, which refills the grid and selects its first row, so a choice is ready without
 * touching the grid. Double-click, Enter in the grid and the close button all end in Escolhe,
 * which stores the current row's code and accepts the dialog. The code travels from the query to
 * the choice in the user data of the first column.
 */
#include "commercial/ui/frm_pesquisar_veiculo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::commercial {

// Builds the dialog and runs a first search, so that the grid is filled before a key is pressed.
// The database is kept by reference and has to outlive the dialog.
TfrmPesquisarVeiculo::TfrmPesquisarVeiculo(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmPesquisarVeiculo"));
    setWindowTitle(QString::fromUtf8("Pesquisar veículo por placa"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral("Pesquisar por"), this);
    auto *opcoes = new QHBoxLayout(grupo);
    rdbPlaca = new QRadioButton(QStringLiteral("Placa"), grupo);
    rdbPlaca->setObjectName(QStringLiteral("rdbPlaca"));
    rdbPlaca->setChecked(true);
    rdbModelo = new QRadioButton(QStringLiteral("Modelo"), grupo);
    rdbModelo->setObjectName(QStringLiteral("rdbModelo"));
    opcoes->addWidget(rdbPlaca);
    opcoes->addWidget(rdbModelo);
    linha->addWidget(grupo);
    ckbPorSemelhanca = new QCheckBox(QString::fromUtf8("Por Semelhança"), this);
    ckbPorSemelhanca->setObjectName(QStringLiteral("ckbPorSemelhanca"));
    ckbPorSemelhanca->setChecked(true);
    linha->addWidget(ckbPorSemelhanca);
    linha->addStretch(1);
    layout->addLayout(linha);
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    layout->addWidget(edtPesquisa);

    dbgVeiculos = new QTableWidget(0, 3, this);
    dbgVeiculos->setObjectName(QStringLiteral("dbgVeiculos"));
    dbgVeiculos->setHorizontalHeaderLabels(
        {QString::fromUtf8("Cód."), QStringLiteral("Modelo"), QStringLiteral("Placa")});
    dbgVeiculos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgVeiculos->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgVeiculos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgVeiculos->verticalHeader()->setVisible(false);
    dbgVeiculos->setColumnWidth(0, 70);
    dbgVeiculos->setColumnWidth(1, 260);
    dbgVeiculos->horizontalHeader()->setStretchLastSection(true);
    dbgVeiculos->installEventFilter(this);
    layout->addWidget(dbgVeiculos, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Buttons in a QDialog are auto-default, so without this Enter in the search edit would press
    // "Fechar" and close the dialog with the current row.
    btnFechar->setAutoDefault(false);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    resize(520, 380);

    // textEdited fires for user input but not for setText, so writing the capitals back does not
    // call this handler again. setText moves the cursor to the end; restoring it lets the user
    // type in the middle of the text.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = edtPesquisa->cursorPosition();
            edtPesquisa->setText(upper);
            edtPesquisa->setCursorPosition(cursor);
        }
        Pesquisar();
    });
    connect(dbgVeiculos, &QTableWidget::cellDoubleClicked, this, &TfrmPesquisarVeiculo::Escolhe);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPesquisarVeiculo::Escolhe);
    Pesquisar();
}

// Searches the chosen column, ignoring case on both sides. Typing "ab1" under "Placa" binds the
// contains pattern for AB1 against UPPER(PLACA); without "Por Semelhança" the whole plate has to
// equal AB1. The column name comes from two literals, while the typed text is always bound.
void TfrmPesquisarVeiculo::Pesquisar()
{
    const bool placa = rdbPlaca->isChecked();
    const QString coluna = placa ? QStringLiteral("PLACA") : QStringLiteral("MODELO");
    const QString texto = edtPesquisa->text().toUpper();
    const QString condicao = ckbPorSemelhanca->isChecked()
                                 ? QStringLiteral("UPPER(%1)").arg(coluna) + db::likeOperator()
                                 : QStringLiteral("UPPER(%1) = ?").arg(coluna);
    const QString valor =
        ckbPorSemelhanca->isChecked() ? db::likeContains(texto) : texto;
    // The rows are fetched completely before the grid is touched, so a failed query leaves the
    // previous list on screen.
    db::RowSet veiculos;
    try {
        QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_VEI, MODELO, PLACA FROM LG_VEICULO"
                                              " WHERE COD_EMP = ? AND ") +
                                   condicao + QStringLiteral(" ORDER BY ") + coluna +
                                   (placa ? QString() : db::textCollationClause(db_.engine())),
                               {db::currentCompany(), valor});
        veiculos = db::RowSet::fromQuery(q);
    } catch (const Error &e) {
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        MensagemSistema(QString::fromUtf8("Não foi possível encontrar nenhum veículo com esta "
                                          "descrição. Msg.Original: ") +
                            (dbError ? dbError->originalMessage() : e.message()),
                        QStringLiteral("E"));
        return;
    }
    // Going through zero rows drops the old items and the old current row before the new ones come
    // in.
    dbgVeiculos->setRowCount(0);
    dbgVeiculos->setRowCount(int(veiculos.rows.size()));
    int linha = 0;
    for (const QVariantList &r : veiculos.rows) {
        auto *codigo = new QTableWidgetItem(QString::number(r.value(0).toInt()));
        codigo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Escolhe reads the code from here, not from the displayed text.
        codigo->setData(Qt::UserRole, r.value(0).toInt());
        dbgVeiculos->setItem(linha, 0, codigo);
        dbgVeiculos->setItem(linha, 1, new QTableWidgetItem(r.value(1).toString()));
        dbgVeiculos->setItem(linha, 2, new QTableWidgetItem(r.value(2).toString()));
        ++linha;
    }
    // Makes the first match current, so "Fechar" right after typing chooses it.
    if (linha > 0)
        dbgVeiculos->selectRow(0);
}

// Accepts the dialog even when there is no row. Callers therefore have to test CodVei() for 0
// instead of relying on the dialog's result.
void TfrmPesquisarVeiculo::Escolhe()
{
    const int linha = dbgVeiculos->currentRow();
    QTableWidgetItem *item = linha >= 0 ? dbgVeiculos->item(linha, 0) : nullptr;
    codVei_ = item ? item->data(Qt::UserRole).toInt() : 0;
    accept();
}

// Turns Enter, on the main keys or the keypad, into a choice while the grid has the focus.
// Returning true consumes the key, so neither the grid nor the dialog handles it again.
bool TfrmPesquisarVeiculo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgVeiculos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Escolhe();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::commercial
