/*
 * Builds a modal search dialog over a dataset that belongs to the caller. A search turns the
 * filter fields into one SELECT and a list of values in matching order, then reopens the dataset
 * with them, and the grid displays it through a DatasetModel. The dialog returns no order itself:
 * double click, Enter on the grid and Fechar all end in accept(), and the dataset's current row is
 * the choice. Closing passes through done(), which closes the dataset if no search has completed.
 */
#include "purchasing/ui/frm_cons_ped_compras.h"

#include "framework/core/dates.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_defaults.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

// Pairs a column name with its grid heading. PesquisaPedidos looks up every name here as a field
// of the opened result, so a name must also be a column or alias of its SELECT. The headings are
// UTF-8 bytes and are converted with fromUtf8 for their accents.
const char *const kTitulos[][2] = {
    {"COD_PED", "Pedido"},
    {"DATA", "Data"},
    {"VALOR", "Valor"},
    {"FORNECEDOR", "Fornecedor"},
    {"COMPRADOR", "Comprador"},
    {"COND_PAGTO", "Cond.Pagto"},
    {"DESC_SITUACAO", "Situação"},
    {"VENDEDOR", "Vendedor"},
    {"PREV_ENTREGA", "Prev.Entrega"},
    {"AUTORIZADOR", "Autorizador"},
    {"DT_HORA_AUT", "Dt.Hora.Aut"},
};

// Contains the text with "Por Semelhança", else equals the trimmed text.
void filtroTexto(QString &sql, QVariantList &valores, const QString &coluna, const QString &texto,
                 bool semelhanca)
{
    // A blank filter adds neither a condition nor a value, so the placeholders and the values stay
    // equal in number.
    if (texto.trimmed().isEmpty())
        return;
    if (semelhanca) {
        sql += u" AND "_s + coluna + db::likeOperator();
        valores << db::likeContains(texto);
    } else {
        // Parameters are bound by position, so the condition and its value are appended together.
        // Typing " 123 " without the checkbox compares with "123"; the other branch passes the
        // text on untrimmed.
        sql += u" AND "_s + coluna + u" = ?"_s;
        valores << texto.trimmed();
    }
}

// A date field may hold just its slashes and blanks, so these are dropped before testing. "  /  /
// " counts as empty, while "01/  /    " counts as filled and goes on to be validated.
bool preenchida(const QLineEdit *data)
{
    return !QString(data->text()).remove(u'/').trimmed().isEmpty();
}

} // namespace

// Keeps references to the database and to the result list, so both must outlive the dialog.
TfrmConsPedCompras::TfrmConsPedCompras(db::Database &db, db::Dataset &resultado, QWidget *parent)
    : QDialog(parent), db_(db), resultado_(resultado)
{
    setObjectName(u"frmConsPedCompras"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QGridLayout;
    const auto campo = [&](int coluna, const QString &titulo, const QString &nome) {
        filtros->addWidget(new QLabel(titulo, this), 0, coluna);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(nome);
        filtros->addWidget(edit, 1, coluna);
        return edit;
    };
    edtCodPed = campo(0, u"Núm.Pedido"_s, u"edtCodPed"_s);
    edtCodPed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodPed));
    edtFantasia = campo(1, u"Nome Fantasia"_s, u"edtFantasia"_s);
    edtComprador = campo(2, u"Comprador"_s, u"edtComprador"_s);
    // setText moves the cursor to the end, so its position is put back after the text is made
    // upper case. textEdited fires for the user's typing and not for setText, so the handler does
    // not call itself.
    for (QLineEdit *e : {edtFantasia, edtComprador})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int cursor = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(cursor);
        });
    filtros->addWidget(new QLabel(u"Dt.Inicial"_s, this), 0, 3);
    mskDtIni = criaEditData(this, u"mskDtIni"_s);
    filtros->addWidget(mskDtIni, 1, 3);
    filtros->addWidget(new QLabel(u"Dt.Final"_s, this), 0, 4);
    mskDtFim = criaEditData(this, u"mskDtFim"_s);
    filtros->addWidget(mskDtFim, 1, 4);
    ckbPorSemelhanca = new QCheckBox(u"Por Semelhança"_s, this);
    ckbPorSemelhanca->setObjectName(u"ckbPorSemelhanca"_s);
    filtros->addWidget(ckbPorSemelhanca, 1, 5);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    // A QDialog would otherwise let Enter in a filter field press this button. Fechar has the same
    // setting for the same reason.
    btnPesquisar->setAutoDefault(false);
    filtros->addWidget(btnPesquisar, 1, 6);
    layout->addLayout(filtros);

    dbGridMain = new QTableView(this);
    dbGridMain->setObjectName(u"dbGridMain"_s);
    dbGridMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbGridMain->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::applyGridDefaults(dbGridMain);
    model_ = new db::DatasetModel(&resultado_, this);
    dbGridMain->setModel(model_);
    dbGridMain->installEventFilter(this);
    layout->addWidget(dbGridMain, 1);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setAutoDefault(false);
    layout->addWidget(btnFechar, 0, Qt::AlignRight);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { PesquisaPedidos(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { accept(); });
    connect(dbGridMain, &QTableView::doubleClicked, this, [this] { dbGridMainDblClick(); });
    connect(dbGridMain->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { dbGridMainTitleButtonClick(column); });
    resize(1000, 500);
    edtCodPed->setFocus();
}

QString TfrmConsPedCompras::Caption()
{
    return u":: Consulta Pedidos de Compras ::"_s;
}

// Expects both dates to be filled and stops at the first that does not parse, putting the focus on
// it. Once the loop has passed, both values can be dereferenced. Equal dates are accepted and give
// a range of one day.
bool TfrmConsPedCompras::ValidaDatas()
{
    for (QLineEdit *e : {mskDtIni, mskDtFim})
        if (!lerDataBR(e->text())) {
            MensagemSistema(u"A data "_s + e->text() + u" é inválida."_s, QString());
            e->setFocus();
            return false;
        }
    if (*lerDataBR(mskDtIni->text()) > *lerDataBR(mskDtFim->text())) {
        MensagemSistema(u"A data inicial é maior que a data final"_s, u"I"_s);
        mskDtIni->setFocus();
        return false;
    }
    return true;
}

void TfrmConsPedCompras::PesquisaPedidos()
{
    const bool semelhanca = ckbPorSemelhanca->isChecked();
    // The supplier is an inner join, so an order without a matching supplier is not listed; buyer
    // and payment term are left joins and may be missing. SITUACAO, COD_EMP and COD_FORN are
    // selected to be readable from the result and are hidden in the grid further down.
    QString sql = u"SELECT P.COD_PED, P.DATA, P.VALOR, F.FANTASIA AS FORNECEDOR, "
                  "C.NOME AS COMPRADOR, G.DESCRICAO AS COND_PAGTO, "
                  "CASE P.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'P' THEN 'APROVADO' "
                  "WHEN 'C' THEN 'CANCELADO' ELSE '' END AS DESC_SITUACAO, P.VENDEDOR, "
                  "P.PREV_ENTREGA, P.AUTORIZADOR, P.DT_HORA_AUT, P.SITUACAO, P.COD_EMP, "
                  "P.COD_FORN FROM CC_PEDIDO P "
                  "JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = P.COD_FORN "
                  "LEFT JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP "
                  "AND C.COD_COMPRADOR = P.COD_COMPRADOR "
                  "LEFT JOIN TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                  "WHERE P.COD_EMP = ?"_s;
    // The company answers the first placeholder; later values must follow the order in which their
    // conditions are appended.
    QVariantList valores{db::currentCompany()};
    filtroTexto(sql, valores, u"CAST(P.COD_PED AS VARCHAR(20))"_s, edtCodPed->text(), semelhanca);
    filtroTexto(sql, valores, u"F.FANTASIA"_s, edtFantasia->text(), semelhanca);
    filtroTexto(sql, valores, u"C.NOME"_s, edtComprador->text(), semelhanca);
    if (preenchida(mskDtIni) && preenchida(mskDtFim)) {
        if (ValidaDatas()) {
            // The upper bound is midnight of the day after the final date and is excluded. Days 10
            // to 12 become from day 10 at 00:00 up to, but not including, day 13 at 00:00, so an
            // order stamped at any hour of day 12 is found.
            sql += u" AND P.DATA >= ? AND P.DATA < ?"_s;
            valores << QDateTime(*lerDataBR(mskDtIni->text()), QTime(0, 0))
                    << QDateTime(lerDataBR(mskDtFim->text())->addDays(1), QTime(0, 0));
        }
    }
    // COALESCE keeps orders whose situation is null: comparing null with 'C' gives unknown, and
    // the WHERE would drop the row. The next condition does it for the same reason.
    if (MostraCancelados == u"N"_s)
        sql += u" AND COALESCE(P.SITUACAO, '') <> 'C'"_s;
    if (MostraFinalizados == u"N"_s)
        sql += u" AND COALESCE(P.SITUACAO, '') NOT IN ('F', 'D')"_s;
    sql += u" ORDER BY P.COD_PED, P.DATA"_s;
    resultado_.Close();
    resultado_.setSql(sql);
    resultado_.setParams(valores);
    resultado_.Open();
    // Headings, hidden columns and the money format are applied again after every Open.
    for (const auto &[nome, titulo] : kTitulos)
        resultado_.FieldByName(QLatin1String(nome)).SetDisplayLabel(QString::fromUtf8(titulo));
    for (const char *oculto : {"SITUACAO", "COD_EMP", "COD_FORN"})
        resultado_.FieldByName(QLatin1String(oculto)).SetVisible(false);
    resultado_.FieldByName(u"VALOR"_s).SetDisplayFormat(u"#,##0.00"_s);
    // Reached once the list has opened without an exception; from then on done() leaves the list
    // open for the caller.
    pesquisou_ = true;
}

void TfrmConsPedCompras::dbGridMainDblClick()
{
    if (resultado_.Active() && !resultado_.IsEmpty())
        accept();
}

void TfrmConsPedCompras::dbGridMainTitleButtonClick(int column)
{
    if (!resultado_.Active())
        return;
    // Sorts the list by the clicked column. A column without a field, or one holding a blob, is
    // ignored.
    const db::Field *campo = model_->fieldAt(column);
    if (campo && campo->DataType() != db::FieldType::Blob)
        resultado_.SetIndexFieldNames(campo->FieldName());
}

bool TfrmConsPedCompras::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid takes the current row and closes. Returning true keeps the key from
    // reaching the grid as well.
    if (watched == dbGridMain && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, so this clean-up covers every normal way out of the dialog.
void TfrmConsPedCompras::done(int result)
{
    if (!pesquisou_)
        resultado_.Close();
    // The setting lasts for one showing; a caller reusing the dialog has to set "N" again
    // beforehand.
    MostraCancelados.clear();
    QDialog::done(result);
}

} // namespace tarvo::purchasing
