/*
 * Builds the tax box of the goods-groups register and moves its values between the editors and the
 * current group row. build() creates the widgets and wires them; showRow() fills them from the
 * row, checkFields() refuses what cannot be read as a number, and writeRow() puts them back. The
 * check has to come before the write, because writeRow() stores null for a text it cannot read.
 * The fiscal code is held by two controls, a typed line and a lookup, which keep each other in
 * step.
 */
#include "catalogue/ui/tf_grupos.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/child_signals.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Ties one tax column of the group row to its caption and to the object name of its editor.
struct CampoImposto {
    const char *campo;
    const char *legenda;
    const char *nome;
};

// The order is shared by index with the editor arrays in build(), showRow() and writeRow(): index
// 2 is IPI in each. Moving a line here alone would write one tax into another's column.
const CampoImposto kImpostos[] = {
    {"ICMS", "ICMS", "dbeICMS"},
    {"BASEICMS", "Red. da Base ICMS", "dbeBaseICMS"},
    {"IPI", "IPI", "dbeIPI"},
    {"IVA_ST", "IVA-ST", "dbeIvaST"},
};

} // namespace

TF_grupos::TF_grupos(QWidget *parent) : TF_CadastroAntigo(Cadastro::Mercadoria, nullptr, parent)
{
    build();
}

// Works over the caller's data module, passed on by address; the constructor above passes none.
TF_grupos::TF_grupos(stock::Tdm_est &est, QWidget *parent)
    : TF_CadastroAntigo(Cadastro::Mercadoria, &est, parent)
{
    build();
}

TF_grupos::~TF_grupos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TF_grupos::build()
{
    grbAutoPreenchimento = new QGroupBox(S("Auto Preenchimento dos Produtos"), this);
    grbAutoPreenchimento->setObjectName(QStringLiteral("grbAutoPreenchimento"));
    auto *form = new QFormLayout(grbAutoPreenchimento);
    // Addresses of the member pointers, so the loop can fill the members themselves.
    QLineEdit **editores[] = {&dbeICMS, &dbeBaseICMS, &dbeIPI, &dbeIvaST};
    for (int i = 0; i < 4; ++i) {
        auto *edit = new QLineEdit(grbAutoPreenchimento);
        edit->setObjectName(QLatin1String(kImpostos[i].nome));
        edit->setAlignment(Qt::AlignRight);
        *editores[i] = edit;
        // Its row is added just before the fourth editor's own row, which puts it third from the
        // top plus one: ICMS, base, IPI, fiscal code, IVA-ST.
        if (i == 3) { // the fiscal code sits before IVA-ST
            auto *linha = new QWidget(grbAutoPreenchimento);
            auto *h = new QHBoxLayout(linha);
            h->setContentsMargins(0, 0, 0, 0);
            dbeCodFiscal = new QLineEdit(linha);
            dbeCodFiscal->setObjectName(QStringLiteral("dbeCodFiscal"));
            dbeCodFiscal->setMaximumWidth(80);
            dblckCodFiscal = new QComboBox(linha);
            dblckCodFiscal->setObjectName(QStringLiteral("dblckCodFiscal"));
            h->addWidget(dbeCodFiscal);
            h->addWidget(dblckCodFiscal, 1);
            form->addRow(S("Cód.Fiscal"), linha);
        }
        form->addRow(QString::fromUtf8(kImpostos[i].legenda), edit);
    }
    addEditor(grbAutoPreenchimento);
    connect(dbeCodFiscal, &QLineEdit::editingFinished, this, [this] { dbeCodFiscalExit(); });
    // activated is sent only for a choice made by the user, so setting the index from code, as
    // showRow() does, does not write back into the typed line.
    connect(dblckCodFiscal, &QComboBox::activated, this, [this] {
        dbeCodFiscal->setText(dblckCodFiscal->currentData().toString());
    });
    for (QAction *action : {novo, alterar, salvar, Cancelar, excluir})
        connect(action, &QAction::triggered, this,
                [this] { setTaxEditorsEnabled(insertMode() || alterMode()); });
    fillFiscalList();
    // The box starts disabled and opens when a toolbar action leaves the register in insert or
    // alter mode.
    setTaxEditorsEnabled(false);
}

void TF_grupos::fillFiscalList()
{
    // The current company's fiscal texts, not every company's.
    db::Database &db = *rows().database();
    dblckCodFiscal->clear();
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_FISCAL, DESCRICAO FROM CE_FISCAL"
                                         " WHERE COD_EMP = ? ORDER BY DESCRICAO") +
                              db::textCollationClause(db.engine()),
                          {currentCompany()});
    // The text is what the user sees and the code travels as an int in the item's data, which is
    // what the findData calls search for.
    while (q.next())
        dblckCodFiscal->addItem(q.value(1).toString(), q.value(0).toInt());
    // A combo box selects its first item when it is filled; without this, a fiscal code nobody
    // chose would be showing.
    dblckCodFiscal->setCurrentIndex(-1);
}

void TF_grupos::setTaxEditorsEnabled(bool enabled)
{
    grbAutoPreenchimento->setEnabled(enabled);
}

void TF_grupos::dbeCodFiscalExit()
{
    const QString typed = dbeCodFiscal->text().trimmed();
    if (typed.isEmpty())
        return;
    // Compared as a number, so "007" finds code 7.
    const int index = dblckCodFiscal->findData(typed.toInt());
    if (index >= 0)
        dblckCodFiscal->setCurrentIndex(index);
}

void TF_grupos::newRow()
{
    showRow();
}

void TF_grupos::showRow()
{
    // A new record in an empty table has no stored row yet but can be read, hence the test for the
    // insert state.
    const bool hasRow =
        rows().Active() && (!rows().IsEmpty() || rows().State() == db::DatasetState::Insert);
    QLineEdit *editores[] = {dbeICMS, dbeBaseICMS, dbeIPI, dbeIvaST};
    for (int i = 0; i < 4; ++i) {
        const db::Field *field =
            hasRow ? &rows().FieldByName(QLatin1String(kImpostos[i].campo)) : nullptr;
        // A null stays blank instead of showing as zero, and writeRow() turns the blank into null
        // again, so "not given" and 0 remain different.
        editores[i]->setText(field && !field->IsNull() ? formatFloat(field->AsFloat(), 2)
                                                       : QString());
    }
    // Zero stands for no fiscal code: the line is blanked and the lookup goes to -1.
    const int fiscal = hasRow ? rows().FieldByName(QStringLiteral("COD_FISCAL")).AsInteger() : 0;
    dbeCodFiscal->setText(fiscal ? QString::number(fiscal) : QString());
    dblckCodFiscal->setCurrentIndex(fiscal ? dblckCodFiscal->findData(fiscal) : -1);
}

bool TF_grupos::checkFields()
{
    QLineEdit *editores[] = {dbeICMS, dbeBaseICMS, dbeIPI, dbeIvaST};
    // Blank editors pass, as the taxes are optional. The first unreadable one gets the message and
    // the focus, and the rest wait for the next attempt.
    for (QLineEdit *edit : editores)
        if (!edit->text().trimmed().isEmpty() && !ValorDigitado(edit->text())) {
            MensagemSistema(S("Informe um valor válido"), QStringLiteral("I"));
            edit->setFocus();
            return false;
        }
    return true;
}

void TF_grupos::writeRow()
{
    QLineEdit *editores[] = {dbeICMS, dbeBaseICMS, dbeIPI, dbeIvaST};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> valor = ValorDigitado(editores[i]->text());
        rows().FieldByName(QLatin1String(kImpostos[i].campo))
            .SetValue(valor ? QVariant(*valor) : QVariant());
    }
    // Read from the lookup, not from the typed line: a typed code counts once dbeCodFiscalExit()
    // has found it in the list. No selection is stored as null.
    const int fiscal = dblckCodFiscal->currentIndex() < 0
                           ? 0
                           : dblckCodFiscal->currentData().toInt();
    rows().FieldByName(QStringLiteral("COD_FISCAL"))
        .SetValue(fiscal ? QVariant(fiscal) : QVariant());
}

void TF_grupos::afterSave()
{
    // Closing and opening runs the lookup's query again, so the group just saved appears in it.
    est().adodtsLckMercadoria.Close();
    est().adodtsLckMercadoria.Open();
}

} // namespace tarvo::catalogue
