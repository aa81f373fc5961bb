/*
 * Builds a form that finds one invoice by branch, number and series and, after a confirmation,
 * hands it to AjustaNFe. The constructor creates the widgets, wires the button to
 * actAjustarExecute and ends by loading the branches through FormShow. The branch code travels as
 * the combo item's data, with 0 on the blank first item, which is how the checks notice that no
 * branch was chosen.
 */
#include "nfe/ui/frm_ajustes_automaticos_nfe.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nota_por_numero.h"
#include "nfe/ajustes_nfe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace ajustesui {

// Decodes the literal as UTF-8, so accented labels such as "Série" come out right as long as the
// source file is saved in that encoding.
QString lit(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace ajustesui

using ajustesui::lit;

TfrmAjustesAutomaticosNFe::TfrmAjustesAutomaticosNFe(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("frmAjustesAutomaticosNFe"));
    setWindowTitle(Caption());
    // The layout goes on body(), not on the form itself, because the template has its own bottom
    // bar outside this area.
    auto *corpo = new QVBoxLayout(body());
    auto *grade = new QGridLayout;
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(QStringLiteral("dblckFilial"));
    edtNF = new QLineEdit(body());
    edtNF->setObjectName(QStringLiteral("edtNF"));
    edtSerie = new QLineEdit(body());
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(3);
    grade->addWidget(new QLabel(lit("Filial"), body()), 0, 0);
    grade->addWidget(dblckFilial, 1, 0, 1, 2);
    grade->addWidget(new QLabel(lit("NF"), body()), 2, 0);
    grade->addWidget(edtNF, 3, 0);
    grade->addWidget(new QLabel(lit("Série"), body()), 2, 1);
    grade->addWidget(edtSerie, 3, 1);
    corpo->addLayout(grade);

    auto *operacao = new QGroupBox(lit("Operação"), body());
    operacao->setObjectName(QStringLiteral("rdgOperacao"));
    auto *ops = new QGridLayout(operacao);
    rdbGerar = new QRadioButton(lit("Gerar NFe"), operacao);
    rdbGerar->setObjectName(QStringLiteral("rdbGerar"));
    // Both radio buttons share the group box as parent, so Qt makes them exclusive. With one
    // checked from the start, an operation is always selected and actAjustarExecute needs to test
    // this button alone.
    rdbGerar->setChecked(true);
    rdbDuplicidade = new QRadioButton(lit("Duplicidade"), operacao);
    rdbDuplicidade->setObjectName(QStringLiteral("rdbDuplicidade"));
    ops->addWidget(rdbGerar, 0, 0);
    ops->addWidget(new QLabel(lit("Gerar NFe   : Disponibiliza a NFe para processo de geração \n"
                                  "no MorvicZUdEreziz"),
                              operacao),
                   0, 1);
    ops->addWidget(rdbDuplicidade, 1, 0);
    ops->addWidget(new QLabel(lit("Duplicidade : Disponibiliza a NFe para reimpressão no "
                                  "MorvicZUdEreziz"),
                              operacao),
                   1, 1);
    corpo->addWidget(operacao);

    auto *botoes = new QHBoxLayout;
    btnAjustar = new QPushButton(lit("Ajustar"), body());
    btnAjustar->setObjectName(QStringLiteral("btnAjustar"));
    btnAjustar->setToolTip(lit("Ajustar NFe"));
    btnAjustar->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // "Fechar" (Ctrl+F) is the template's, on its bottom bar: a second one here showed the
    // button twice and made the shortcut ambiguous.
    botoes->addStretch(1);
    botoes->addWidget(btnAjustar);
    corpo->addLayout(botoes);
    corpo->addStretch(1);

    // Passing `this` as context ends the connection when the form is destroyed, so the lambda
    // cannot run on a dead form.
    connect(btnAjustar, &QPushButton::clicked, this, [this] { actAjustarExecute(); });
    // This must follow the creation of dblckFilial, which FormShow clears and fills.
    FormShow();
}

TfrmAjustesAutomaticosNFe::~TfrmAjustesAutomaticosNFe() = default;

QString TfrmAjustesAutomaticosNFe::Caption()
{
    return lit(":: Ajustes Automáticos NFe ::");
}

void TfrmAjustesAutomaticosNFe::FormShow()
{
    // Clearing first lets FormShow run again without listing branches twice.
    dblckFilial->clear();
    // The blank item is added before the query, so it is there even when loading fails, and
    // nothing is preselected for the user.
    dblckFilial->addItem(QString(), 0);
    try {
        QSqlQuery q = db_.exec(lit("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                                   " ORDER BY COD_DIV"),
                               {db::currentCompany()});
        // The "00" is fixed text, not padding: branch 5 reads "005-" and its name, branch 12 reads
        // "0012-". The plain integer goes into the item data, so the label is never parsed back.
        while (q.next())
            dblckFilial->addItem(lit("00") + q.value(0).toString() + lit("-") +
                                     q.value(1).toString().trimmed(),
                                 q.value(0).toInt());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmAjustesAutomaticosNFe::actAjustarExecute()
{
    // With no current item the data is an invalid QVariant, which converts to 0 and is refused
    // like the blank entry.
    const int filial = dblckFilial->currentData().toInt();
    // The lambda returns void, so `return recusa(...)` shows the message, moves the focus and
    // leaves the method in one statement. The checks run in order, and the first one that fails is
    // the only one reported.
    const auto recusa = [](const char *texto, QWidget *campo) {
        MensagemSistema(lit(texto), QStringLiteral("E"));
        campo->setFocus();
    };
    if (filial <= 0)
        return recusa("Selecione a filial desejada.", dblckFilial);
    if (edtNF->text().trimmed().isEmpty())
        return recusa("Digite o número da nota fiscal desejada.", edtNF);
    if (edtSerie->text().trimmed().isEmpty())
        return recusa("Digite a série da nota fiscal desejada.", edtSerie);
    const AjusteNFe op = rdbGerar->isChecked() ? AjusteNFe::Gerar : AjusteNFe::Duplicidade;
    const QString nf = edtNF->text().trimmed();
    bool ok = false;
    // This call only sets `ok`. Text such as "12a", or a number too large for an int, leaves it
    // false.
    nf.toInt(&ok);
    // When `ok` is false the && skips the query and the invoice counts as not found. The condition
    // text comes from CondicaoNotaPorNumero, so its placeholders must match the four bound values
    // in number and order: company, branch, number, series. Typing "00123" searches for 123, while
    // `nf` keeps the typed text for the question and the adjustment.
    const bool existe =
        ok && !db_.scalar(lit("SELECT COD_LANC FROM NF_LANC WHERE ") +
                              invoicing::CondicaoNotaPorNumero(db_, nf.toInt(), true),
                          {db::currentCompany(), filial, nf.toInt(), edtSerie->text().trimmed()})
                   .isNull();
    if (!existe)
        return recusa("Não foi possível encontrar a NF desejada.", edtNF);
    // The question is asked once the invoice is known to exist, and declining it leaves before
    // AjustaNFe is called.
    if (!ConfirmacaoSistema(PerguntaAjusteNFe(nf, op), QStringLiteral("N")))
        return;
    try {
        // A failure of type Error becomes a message, and the form stays open with its fields as
        // typed, so the user can try again.
        AjustaNFe(db_, filial, nf, edtSerie->text(), op);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

} // namespace tarvo::nfe
