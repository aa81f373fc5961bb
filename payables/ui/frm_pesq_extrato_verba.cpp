/*
 * Runs a modal search whose query comes from the subclass and hands the taken row back as one
 * "code-name" string. The search action turns the typed text into a code or a name filter and
 * reopens the template's dataset; Enter on the grid or a double-click then records whether there
 * is a row and closes. The text is built from the dataset's current row only when asked for, so
 * the caller must read it before the dataset is searched again or moved.
 */
#include "payables/ui/frm_pesq_extrato_verba.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "payables/verba_relatorio.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

TfrmPesqExtratoVerba::TfrmPesqExtratoVerba(db::Database &db, const QString &classe,
                                           const QString &caption, const QString &nome,
                                           QWidget *parent)
    : TfrmTempPesq(parent), db_(db), nome_(nome)
{
    setObjectName(classe);
    setWindowTitle(caption);
    setModal(true);
    adodtsPesq().setDatabase(&db_);
    definePesquisas({u"Código"_s, nome});
    // "Nome"/"Descrição" first as the default, "Código" a whole number.
    const QList<QAbstractButton *> opcoes = rgPesq->findChildren<QAbstractButton *>();
    // Nine digits at most keep the code inside an int: 999999999 is still below 2147483647, so
    // toInt in the search cannot overflow.
    auto *digitos = new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), edtPesq);
    for (QAbstractButton *b : opcoes) {
        if (b->text() == nome)
            b->setChecked(true);
        // Text typed for one criterion means nothing to the other, so a switch empties the box
        // before the digits rule is put on or taken off.
        connect(b, &QAbstractButton::toggled, this, [this, digitos] {
            edtPesq->clear();
            edtPesq->setValidator(pesquisa() == 0 ? digitos : nullptr);
            edtPesq->setFocus();
        });
    }
    connect(edtPesq, &QLineEdit::returnPressed, this, [this] { actLocalizarExecute(); });
    connect(dbgPesq, &QTableView::doubleClicked, this, [this] {
        escolhe();
        close();
    });
    dbgPesq->installEventFilter(this);
    resize(560, 400);
}

void TfrmPesqExtratoVerba::showEvent(QShowEvent *event)
{
    TfrmTempPesq::showEvent(event);
    // Cleared at each showing, so a dialog shown again does not report the row taken the time
    // before.
    escolhido_ = false;
    edtPesq->setFocus();
}

void TfrmPesqExtratoVerba::actLocalizarExecute()
{
    const QString texto = edtPesq->text().trimmed();
    // Stays unset when the box is blank, which lets comando tell "no code given" from the code 0.
    std::optional<int> codigo;
    if (pesquisa() == 0 && !texto.isEmpty())
        codigo = texto.toInt();
    const auto [sql, params] = comando(codigo, pesquisa() == 0 ? QString() : texto);
    db::Dataset &d = adodtsPesq();
    d.Close();
    d.setSql(sql);
    d.setParams(params);
    try {
        d.Open();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    // Captions go by position: each comando must return the code as its first column and the name
    // as its second.
    d.Fields(0).SetDisplayLabel(u"Código"_s);
    d.Fields(1).SetDisplayLabel(nome_);
    d.First();
}

void TfrmPesqExtratoVerba::escolhe()
{
    db::Dataset &d = adodtsPesq();
    // On a closed or empty list nothing is taken, though the callers still close the dialog.
    escolhido_ = d.Active() && !d.IsEmpty();
}

QString TfrmPesqExtratoVerba::TextoEscolhido() const
{
    if (!escolhido_)
        return {};
    db::Dataset &d = const_cast<TfrmPesqExtratoVerba *>(this)->adodtsPesq();
    // Code 12 with the name "Sabão " gives "12-Sabão".
    return d.Fields(0).AsString().trimmed() + u"-"_s + d.Fields(1).AsString().trimmed();
}

bool TfrmPesqExtratoVerba::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbgPesq && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            escolhe();
            close();
            // The key ends here, so Enter reaches neither the grid nor the dialog's default
            // button.
            return true;
        }
    }
    return TfrmTempPesq::eventFilter(watched, event);
}

TfrmPesqCli::TfrmPesqCli(db::Database &db, int vendedor, QWidget *parent)
    : TfrmPesqExtratoVerba(db, u"TfrmPesqCli"_s, u":: Pesquisa Cliente ::"_s, u"Nome Fantasia"_s,
                           parent),
      vendedor_(vendedor)
{
}

QPair<QString, QVariantList> TfrmPesqCli::comando(std::optional<int> codigo,
                                                  const QString &texto) const
{
    return ComandoPesquisaClientesExtratoVerba(db::currentCompany(), vendedor_, codigo, texto);
}

TfrmPesqProd::TfrmPesqProd(db::Database &db, QWidget *parent)
    : TfrmPesqExtratoVerba(db, u"TfrmPesqProd"_s, u":: Pesquisa Produtos ::"_s, u"Descrição"_s,
                           parent)
{
}

QPair<QString, QVariantList> TfrmPesqProd::comando(std::optional<int> codigo,
                                                   const QString &texto) const
{
    return ComandoPesquisaProdutosExtratoVerba(db::currentCompany(), codigo, texto);
}

} // namespace tarvo::payables
