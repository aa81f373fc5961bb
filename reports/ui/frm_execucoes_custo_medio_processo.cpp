// Processar and the report buttons of the fiscal average-cost closing register.

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "invoicing/fechamento_custo_medio.h"
#include "invoicing/inventario_fiscal_report.h"
#include "reports/ui/frm_execucoes_custo_medio.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

// Checks the typed fields first, without the database, and then, for a new closing, whether it may
// be included. Each refusal shows its own message and puts the focus where the clerk can go on.
bool TfrmExecucoesCustoMedio::verificaProcessamento()
{
    db::Database &db = *adodtsCustoMedioFechto.database();
    const invoicing::RecusaFechamento dados = invoicing::ValidaDadosFechamento(
        dblckFilial->currentIndex() >= 0, dbedtMes->text(), dbedtAno->text(),
        dbcbbStatus->currentText());
    if (!dados.mensagem.isEmpty()) {
        MensagemSistema(apelido() + dados.mensagem, u"I"_s);
        // campo holds the object name of the field at fault; if no widget has that name the focus
        // stays where it is.
        if (QWidget *w = findChild<QWidget *>(dados.campo))
            w->setFocus();
        return false;
    }
    // An alteration stops here, since its branch, month and year are locked and were accepted when
    // the closing was included.
    if (!inserindo())
        return true;
    const invoicing::RecusaInclusaoFechamento recusa = invoicing::VerificaInclusaoFechamento(
        db, db::currentCompany(), dblckFilial->currentData().toInt(),
        dbedtMes->text().trimmed().toInt(), dbedtAno->text().trimmed().toInt());
    if (recusa.mensagem.isEmpty())
        return true;
    MensagemSistema(recusa.mensagem, u"E"_s);
    // Some refusals end the whole inclusion, and the cancel also reloads the controls; the others
    // keep what was typed and return to the month.
    if (recusa.cancelaInclusao)
        actCancelarExecute();
    else
        dbedtMes->setFocus();
    return false;
}

// A new closing takes the branch's last settings, or the defaults, unless the clerk opens the
// advanced page to change them (then the next Processar goes on).
bool TfrmExecucoesCustoMedio::confirmaConfiguracao()
{
    // Asked once per new closing: after the first answer calculoLiberado_ is true and later calls
    // pass straight through.
    if (!inserindo() || calculoLiberado_)
        return true;
    const auto anterior = invoicing::ConfiguracaoUltimoFechamento(
        *adodtsCustoMedioFechto.database(), db::currentCompany(),
        dblckFilial->currentData().toInt());
    if (anterior) {
        ckbICMSST->setChecked(anterior->st == u"S");
        ckbIPI->setChecked(anterior->ipi == u"S");
        ckbPISCOFINS->setChecked(anterior->piscof == u"S");
        ckbICMS->setChecked(anterior->icms == u"S");
    }
    // The two questions point in opposite ways, hence the negation. With earlier settings, yes to
    // keeping them gives muda false; without any, yes to altering the defaults gives muda true.
    const bool muda =
        anterior ? !ConfirmacaoSistema(u"Deseja manter configuração de cálculo do mês anterior?"_s,
                                       u"N"_s)
                 : ConfirmacaoSistema(u"Deseja alterar a configuração padrão de cálculo?\n"
                                      "(Crédito com ST e IPI | Débito com PIS/COFINS e ICMS)"_s,
                                      u"N"_s);
    // Set whichever the answer, and before the return: the boxes open for changes, and the next
    // Processar does not ask again.
    calculoLiberado_ = true;
    ajustaEdicao();
    if (!muda)
        return true;
    // Changing the page triggers currentChanged, which rebuilds the formula from the boxes just
    // set and, as an insert is pending, does not reload the fields.
    pgcPrincipal->setCurrentWidget(tbsAvancado);
    return false;
}

bool TfrmExecucoesCustoMedio::confirmaStatus()
{
    const QString pergunta =
        dbcbbStatus->currentText() == u"Fechado"
            ? apelido() + u", após processar o Fechamento do Custo Médio com o status como "
                          "\"FECHADO\", todas as operações referente a movimentação de estoque "
                          "serão \"BLOQUEADAS\".\nDeseja continuar?"_s
            : apelido() + u", após processar o Fechamento do Custo Médio, será realizado o "
                          "cálculo em cima das entradas e saídas.\nDeseja continuar?"_s;
    // Both questions must be answered yes; a no to the first skips the second. Either refusal
    // returns to the status, the choice the first question's wording depends on.
    if (ConfirmacaoSistema(pergunta, u"N"_s) &&
        ConfirmacaoSistema(
            apelido() + u", tem certeza que deseja processar o Fechamento do Custo Médio?"_s,
            u"N"_s))
        return true;
    dbcbbStatus->setFocus();
    return false;
}

void TfrmExecucoesCustoMedio::btnProcessarClick()
{
    // Reset before any check, so that processado() does not report an earlier run when this one is
    // refused or cancelled.
    processado_ = false;
    if (!editando())
        return;
    // The order counts: the fields are validated before confirmaConfiguracao uses the branch to
    // look up settings, and the final confirmation comes last. The first false skips the rest and
    // leaves the edit open.
    if (!verificaProcessamento() || !confirmaConfiguracao() || !confirmaStatus())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    invoicing::PedidoFechamentoCustoMedio pedido;
    pedido.empresa = db::currentCompany();
    pedido.filial = dblckFilial->currentData().toInt();
    pedido.mes = dbedtMes->text().trimmed().toInt();
    pedido.ano = dbedtAno->text().trimmed().toInt();
    pedido.usuario = user.name;
    pedido.apelido = user.nickname;
    pedido.codUsuario = user.userCode;
    invoicing::RegistroFechamentoCustoMedio r;
    // Tells the run whether the record is to be inserted or updated; it has to be read now, while
    // the dataset is still in its insert or edit state.
    r.inclusao = inserindo();
    r.status = dbcbbStatus->currentText();
    r.st = ckbICMSST->isChecked() ? u"S"_s : u"N"_s;
    r.ipi = ckbIPI->isChecked() ? u"S"_s : u"N"_s;
    r.piscof = ckbPISCOFINS->isChecked() ? u"S"_s : u"N"_s;
    r.icms = ckbICMS->isChecked() ? u"S"_s : u"N"_s;
    r.tipoDataEmitidas = rdgTipoData->checkedId() == 1 ? 1 : 0;
    pedido.registro = r;
    if (dbedtMes->text().trimmed().size() == 1)
        dbedtMes->setText(u'0' + dbedtMes->text().trimmed());
    const invoicing::ResultadoFechamentoCustoMedio resultado =
        invoicing::ProcessaFechamentoCustoMedio(*adodtsCustoMedioFechto.database(), pedido);
    setStatus(QString());
    // A cancelled run ends without a message and leaves the insert or edit open with its values,
    // so Processar can be pressed again.
    if (resultado.desfecho.cancelado())
        return;
    // Finishing is not enough: a run that concludes with 0 products does not count as complete, so
    // the edit stays open and processado_ stays false.
    const bool completo = resultado.desfecho.concluido() && resultado.produtos > 0;
    if (!resultado.mensagem.isEmpty())
        MensagemSistema(resultado.informacao && !completo ? apelido() + resultado.mensagem
                                                          : resultado.mensagem,
                        resultado.informacao ? u"I"_s : u"E"_s);
    if (!completo)
        return;
    processado_ = true;
    ProgressBar1->setValue(0);
    // The run saved the record: the pending insert or edit is over.
    adodtsCustoMedioFechto.Cancel();
    // Searches without a filter, so that the closing just saved is not left out by the option
    // chosen before, and Locate can then place the cursor on it by branch, month and year.
    PesquisaFechamentos(true);
    adodtsCustoMedioFechto.Locate(u"COD_DIV;MES;ANO"_s,
                                  {pedido.filial, pedido.mes, pedido.ano});
    // Browse mode comes before carregaControles, which loads the located row and locks the fields
    // according to the new state.
    SetBrowseMode(true);
    calculoLiberado_ = true;
    carregaControles();
}

// Opens the report window by class name and fills in the branch and month of the closing shown. It
// does so for a closed record outside an edit; in other cases it returns silently.
void TfrmExecucoesCustoMedio::abreRelatorio(const QString &classe, bool modelo3)
{
    if (editando() ||
        adodtsCustoMedioFechto.FieldByName(u"STATUS_FECHADO"_s).AsString().trimmed() !=
            u"Fechado")
        return;
    const invoicing::RecusaFechamento dados = invoicing::ValidaDadosFechamento(
        dblckFilial->currentIndex() >= 0, dbedtMes->text(), dbedtAno->text(),
        dbcbbStatus->currentText());
    if (!dados.mensagem.isEmpty()) {
        MensagemSistema(apelido() + dados.mensagem, u"I"_s);
        return;
    }
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 636;
    QWidget *w = ui::windowOpener().open(classe, modo);
    if (!w)
        return;
    if (auto *filial = w->findChild<QComboBox *>(u"cbbFilial"_s)) {
        // The two windows are matched by the text of the branch item, trimmed on both sides; if
        // none is equal, the report keeps its own selection.
        const QString texto = dblckFilial->currentText().trimmed();
        for (int i = 0; i < filial->count(); ++i)
            if (filial->itemText(i).trimmed() == texto)
                filial->setCurrentIndex(i);
    }
    const int mes = dbedtMes->text().trimmed().toInt();
    const int ano = dbedtAno->text().trimmed().toInt();
    // The model 3 window takes month and year in two separate fields; the other takes one date,
    // set to the first of the month, so 03 and 2024 give 1 March 2024.
    if (modelo3) {
        if (auto *m = w->findChild<QSpinBox *>(u"spnMes"_s))
            m->setValue(mes);
        if (auto *a = w->findChild<QSpinBox *>(u"spnAno"_s))
            a->setValue(ano);
    } else if (auto *d = w->findChild<QDateEdit *>(u"wwdtpMesAno"_s)) {
        d->setDate(QDate(ano, mes, 1));
    }
}

void TfrmExecucoesCustoMedio::btnRelAnaliseSaldoClick()
{
    abreRelatorio(u"TrptrelAnaliseSaldoFiscal"_s, false);
}

void TfrmExecucoesCustoMedio::btnRelRegistroMod3Click()
{
    abreRelatorio(u"TrptrelRegContEstMod3"_s, true);
}

void TfrmExecucoesCustoMedio::btnSemContaClick()
{
    const db::RowSet rows = invoicing::ProdutosSemContaInventario(
        *adodtsCustoMedioFechto.database(), db::currentCompany());
    // An empty result gets a message instead of a preview without rows.
    if (rows.isEmpty()) {
        MensagemSistema(u"Não há produtos sem Conta Contábil de Inventário vinculada!"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The time passed to the report is that of the database server, not of the workstation.
    report::ShowPreview(invoicing::ImprimeProdutosSemContaInventario(
                            rows, user.name, adodtsCustoMedioFechto.database()->serverDateTime()),
                        windowTitle(), this);
}

} // namespace tarvo::reports
