/*
 * Builds the filter window for consigned orders and turns its state into one query whose rows are
 * drawn and previewed. The constructor creates the widgets and wires the actions; the branch list
 * is filled by FormShow on the first show, so code that uses the window without showing it has to
 * call FormShow itself. Customer code and name form a pair that edtCodClienteExit and
 * actPesqCliExecute keep in step, while printing reads just the code. A failed query or an empty
 * result ends in a message and false.
 */
#include "reports/ui/frm_rel_consignacao_pedidos.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "reports/consigned_orders.h"
#include "reports/report_forms.h"
#include "reports/ui/opcoes_relatorio.h"
#include "sales/ui/f_con_cliente.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmRelConsignacaoPedidos::TfrmRelConsignacaoPedidos(QWidget *parent)
    : TfrmRelConsignacaoPedidos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRelConsignacaoPedidos::TfrmRelConsignacaoPedidos(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmRelConsignacaoPedidos"_s);
    setWindowTitle(Caption());
    // The window deletes itself when closed, so it must be created with new and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    actImprimir = criaAcaoTemplate(this, u"actImprimir"_s, u"Imprimir"_s);
    tlbButton->insertAction(actAjuda, actImprimir);
    actPesqCli = criaAcaoTemplate(this, u"actPesqCli"_s, u"..."_s, u"Pesquisar Cliente"_s);
    auto *filtros = new QGroupBox(u"Filtros"_s, body());
    auto *raiz = new QVBoxLayout(body());
    raiz->addWidget(filtros);
    auto *form = new QFormLayout(filtros);
    DBLkpFil = new QComboBox(filtros);
    DBLkpFil->setObjectName(u"DBLkpFil"_s);
    DBLkpFil->setMinimumWidth(280);
    form->addRow(u"Filial"_s, DBLkpFil);
    wdbdtDataDe = new QDateEdit(QDate::currentDate(), filtros);
    wdbdtDataAte = new QDateEdit(QDate::currentDate(), filtros);
    for (QDateEdit *d : {wdbdtDataDe, wdbdtDataAte}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    form->addRow(u"Data Inicial"_s, wdbdtDataDe);
    form->addRow(u"Data Final"_s, wdbdtDataAte);
    edtCodCliente = new QLineEdit(u"0"_s, filtros);
    edtCodCliente->setObjectName(u"edtCodCliente"_s);
    edtCodCliente->setMaximumWidth(90);
    // Nine digits at most keep toInt() within int: 999999999 is below 2147483647. The lower bound
    // of zero digits matters too, as Qt emits editingFinished just for acceptable input, and a
    // cleared field must still reach edtCodClienteExit.
    edtCodCliente->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,9}"_s), edtCodCliente));
    edtNomeCli = new QLineEdit(u"Todos os Clientes"_s, filtros);
    edtNomeCli->setObjectName(u"edtNomeCli"_s);
    edtNomeCli->setReadOnly(true);
    auto *btnPesqCli = new QToolButton(filtros);
    btnPesqCli->setObjectName(u"btnPesqCli"_s);
    btnPesqCli->setDefaultAction(actPesqCli);
    btnPesqCli->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(edtCodCliente);
    cliente->addWidget(btnPesqCli);
    cliente->addWidget(edtNomeCli, 1);
    form->addRow(u"Código Cliente"_s, cliente);
    // The position of an item is the number sent as PTIPO_DATA, 0 for Entrega and 1 for Pedido, so
    // reordering the texts would change what the query reads.
    rdgTipoData = new TOpcoesRelatorio(u"rdgTipoData"_s, u"Tipo Data"_s,
                                       {u"Entrega"_s, u"Pedido"_s}, 2, filtros);
    rdgTipoData->setItemIndex(1);
    form->addRow(rdgTipoData);
    auto *status = new QGroupBox(u"Status Consinação"_s, filtros);
    auto *linha = new QHBoxLayout(status);
    chkDevolvido = new QCheckBox(u"Devolvidos"_s, status);
    chkNaoDevolvido = new QCheckBox(u"Não Devolvidos"_s, status);
    // Both boxes start ticked, which Devolvido() turns into an empty value, so the first report is
    // not narrowed by return status.
    for (QCheckBox *c : {chkDevolvido, chkNaoDevolvido}) {
        c->setChecked(true);
        linha->addWidget(c);
    }
    form->addRow(status);
    raiz->addStretch();
    connect(actImprimir, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actPesqCli, &QAction::triggered, this,
            [this] { ui::guarded([this] { actPesqCliExecute(); }); });
    connect(edtCodCliente, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodClienteExit(); }); });
}

QString TfrmRelConsignacaoPedidos::Caption()
{
    return u":: Relatório Pedidos Consignados ::"_s;
}

void TfrmRelConsignacaoPedidos::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    // Qt sends a show event on later shows as well; the flag keeps those from refilling the combo
    // and losing the chosen branch. It is set before FormShow runs, so a failed fill is not tried
    // again on the next show.
    if (!mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// The user's visible branches of the company, the first chosen.
void TfrmRelConsignacaoPedidos::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), false,
                         DBLkpFil);
    DBLkpFil->setCurrentIndex(DBLkpFil->count() > 0 ? 0 : -1);
}

void TfrmRelConsignacaoPedidos::edtCodClienteExit()
{
    // Blank text gives 0 from toInt() and takes the "all customers" path. Leading zeros do no
    // harm: "007" looks up customer 7.
    const int codigo = edtCodCliente->text().trimmed().toInt();
    if (codigo <= 0) {
        edtCodCliente->setText(u"0"_s);
        edtNomeCli->setText(u"Todos os Clientes"_s);
        return;
    }
    try {
        // An unknown code clears the name and shows no message; the code stays in its field and
        // still goes to the query.
        edtNomeCli->setText(
            app::NomeFantasiaCliente(db_, db::currentCompany(), codigo).value_or(QString()).trimmed());
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao pesquisar dados do Cliente. Msg Orig.: "_s + e.message(), u"E"_s);
    }
}

void TfrmRelConsignacaoPedidos::actPesqCliExecute()
{
    sales::TF_conCliente consulta(db_, this);
    consulta.setWindowFlag(Qt::Window);
    consulta.exec();
    // Without a customer picked in the search window, code and name both stay as they were.
    if (consulta.CodCli() > 0) {
        // setText() does not emit editingFinished, so the lookup by code does not run here and the
        // name has to be written along with the code.
        edtCodCliente->setText(QString::number(consulta.CodCli()));
        edtNomeCli->setText(consulta.NomeFantasia().trimmed());
    }
}

QString TfrmRelConsignacaoPedidos::Devolvido() const
{
    // Equal boxes, ticked or not, mean no restriction. Past this test exactly one is ticked, so
    // chkDevolvido alone decides: with it off and chkNaoDevolvido on, the result is "N".
    if (chkDevolvido->isChecked() == chkNaoDevolvido->isChecked())
        return {};
    return chkDevolvido->isChecked() ? u"S"_s : u"N"_s;
}

// The busy cursor while the rows are read and drawn; the normal one before any message.
bool TfrmRelConsignacaoPedidos::actImprimirExecute()
{
    db::RowSet rows;
    report::Document doc;
    // Override cursors stack, so this push needs exactly one restore on the way out: the catch
    // does it before its message, and the normal path right after the try. A new return inside the
    // try would leave the busy cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rows = PRC_VD_REL_CONSIGNADO(
            db_, {.PCOD_EMP = db::currentCompany(),
                  .PDT_INI = wdbdtDataDe->date(),
                  .PDT_FIM = wdbdtDataAte->date(),
                  .PCOD_DIV = DBLkpFil->currentIndex() < 0 ? 0 : CodigoItem(DBLkpFil->currentText()),
                  .PDEVOLVIDO = Devolvido(),
                  .PCOD_CLIENTE = edtCodCliente->text().trimmed().toInt(),
                  .PTIPO_DATA = rdgTipoData->ItemIndex()});
        doc = DesenhaConsignados(rows);
    } catch (const Error &e) {
        QApplication::restoreOverrideCursor();
        MensagemSistema(u"ERRO ao pesquisar informações!\nMsg.Original: "_s + e.message(), u"E"_s);
        return false;
    }
    QApplication::restoreOverrideCursor();
    // The document has been drawn by now even for no rows; it is simply dropped and the user gets
    // a message in place of an empty preview.
    if (rows.isEmpty()) {
        MensagemSistema(u"Não existem informações para serem impressas"_s, u"I"_s);
        return false;
    }
    report::ShowPreview(doc, Caption(), this);
    return true;
}

} // namespace tarvo::reports
