/*
 * Shows one product's stock, committed quantity and remaining stock in read-only fields. The
 * constructor only builds the widgets; the data arrives on show, when showEvent calls FormShow,
 * which has the stock module open its commitment query and then copies the current row into the
 * edits through mostraLinha. CodEmpresa and CodProduto therefore have to be set before the dialog
 * is shown. The Tdm_est is held by reference and must outlive the dialog.
 */
#include "stock/ui/frm_empenho.h"

#include "framework/db/dataset.h"
#include "stock/tdm_est.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tarvo::stock {

namespace {

QLineEdit *campo(QWidget *parent, const char *name, bool number)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    if (number)
        edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

TfrmEmpenho::TfrmEmpenho(Tdm_est &est, QWidget *parent) : QDialog(parent), est_(est)
{
    setObjectName(QStringLiteral("frmEmpenho"));
    setWindowTitle(Caption());
    dbedtCodigo = campo(this, "dbedtCodigo", true);
    dbedtProduto = campo(this, "dbedtProduto", false);
    dbedtUnidade = campo(this, "dbedtUnidade", false);
    dbedtEstoque = campo(this, "dbedtEstoque", true);
    dbedtEmpenho = campo(this, "dbedtEmpenho", true);
    dbedtEstoqueReal = campo(this, "dbedtEstoqueReal", true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Código"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Produto"), this), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Unidade"), this), 0, 2);
    layout->addWidget(dbedtCodigo, 1, 0);
    layout->addWidget(dbedtProduto, 1, 1);
    layout->addWidget(dbedtUnidade, 1, 2);
    auto *line = new QHBoxLayout;
    auto add = [&](const QString &caption, QLineEdit *edit) {
        auto *column = new QGridLayout;
        column->addWidget(new QLabel(caption, this), 0, 0);
        column->addWidget(edit, 1, 0);
        line->addLayout(column);
    };
    auto sign = [&](const char *text) {
        auto *label = new QLabel(QLatin1String(text), this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        line->addWidget(label);
    };
    add(QStringLiteral("Estoque"), dbedtEstoque);
    sign("-");
    add(QStringLiteral("Empenho"), dbedtEmpenho);
    sign("=");
    add(QStringLiteral("Estoque Real"), dbedtEstoqueReal);
    layout->addLayout(line, 2, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    resize(520, 140);
}

QString TfrmEmpenho::Caption()
{
    return QStringLiteral(":: Empenho de Venda ::");
}

void TfrmEmpenho::FormShow()
{
    // Company 0 skips the query, yet mostraLinha still runs, so the edits are cleared.
    if (CodEmpresa != 0)
        est_.AbreEmpenhoVda(CodEmpresa, 0, CodProduto);
    mostraLinha();
}

void TfrmEmpenho::mostraLinha()
{
    const QList<QLineEdit *> edits{dbedtCodigo,  dbedtProduto, dbedtUnidade,
                                   dbedtEstoque, dbedtEmpenho, dbedtEstoqueReal};
    db::Dataset &rows = est_.adoqryEmpenhoVda;
    // The company is tested here too because the dataset lives in the stock module and may still
    // hold rows of an earlier query.
    if (CodEmpresa == 0 || !rows.Active() || rows.IsEmpty()) {
        for (QLineEdit *edit : edits)
            edit->clear();
        return;
    }
    // Paired with edits by index, so a new column has to enter both lists at the same place; the
    // quantities start at index 3.
    const char *columns[] = {"COD_PROD", "DESCRICAO",   "UNID",
                             "ESTOQUE",  "QTD_EMPENHO", "ESTOQUE_REAL"};
    for (int i = 0; i < edits.size(); ++i) {
        db::Field *field = rows.FindField(QLatin1String(columns[i]));
        // The format has to be set before DisplayText is read. A column the query lacks leaves its
        // edit blank.
        if (field && i >= 3)
            field->SetDisplayFormat(QStringLiteral("#,##0.000"));
        edits[i]->setText(field ? field->DisplayText() : QString());
    }
}

// Spontaneous shows are not filtered out, so restoring a minimised window loads the row again.
void TfrmEmpenho::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

} // namespace tarvo::stock
