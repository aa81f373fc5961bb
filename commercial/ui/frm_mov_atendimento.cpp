/*
 * Shows one customer with its current visit day and moves it to the day picked in the combo.
 * Carrega must run first, as it supplies the customer and day that actAlterarExecute later hands
 * to MoveAtendimento. The seller comes from the route maintenance window, which is also told to
 * search its customers again after a move. A refused or failed move leaves this window open for
 * another try.
 */
#include "commercial/ui/frm_mov_atendimento.h"

#include "commercial/roteiro_visita.h"
#include "commercial/ui/frm_rot_vis_ajuste.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// Decodes the literals as UTF-8, which accented captions such as "Movimentação" need.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TfrmMovAtendimento::TfrmMovAtendimento(db::Database &db, TfrmRotVisAjuste &manutencao,
                                       QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), manutencao_(manutencao)
{
    setObjectName(text("TfrmMovAtendimento"));
    setWindowTitle(Caption());
    // A widget with a parent would otherwise be embedded in it; this flag makes it a window of its
    // own.
    setWindowFlag(Qt::Window);
    resize(520, 220);
    // The fields keep their own width at the top left.
    auto *painel = new QWidget(body());
    painel->setMaximumWidth(560);
    auto *corpo = new QVBoxLayout(body());
    corpo->addWidget(painel, 0, Qt::AlignLeft);
    corpo->addStretch(1);
    auto *form = new QFormLayout(painel);
    auto *cliente = new QHBoxLayout;
    edtCodCli = new QLineEdit(painel);
    edtCodCli->setObjectName(text("edtCodCli"));
    edtCodCli->setReadOnly(true);
    edtCodCli->setMaximumWidth(80);
    edtNomeCli = new QLineEdit(painel);
    edtNomeCli->setObjectName(text("edtNomeCli"));
    edtNomeCli->setReadOnly(true);
    cliente->addWidget(edtCodCli);
    cliente->addWidget(edtNomeCli, 1);
    form->addRow(text("Cliente"), cliente);
    edtAtendAtual = new QLineEdit(painel);
    edtAtendAtual->setObjectName(text("edtAtendAtual"));
    // Read-only because the text is more than display: actAlterarExecute passes it on as the day
    // the customer leaves.
    edtAtendAtual->setReadOnly(true);
    form->addRow(text("Atendimento Atual"), edtAtendAtual);
    auto *novo = new QHBoxLayout;
    dblckNovoAtend = new QComboBox(painel);
    dblckNovoAtend->setObjectName(text("dblckNovoAtend"));
    dblckNovoAtend->addItems(DiasRoteiro());
    spbAlterar = new QToolButton(painel);
    spbAlterar->setObjectName(text("spbAlterar"));
    spbAlterar->setText(text("Alterar"));
    novo->addWidget(dblckNovoAtend, 1);
    novo->addWidget(spbAlterar);
    form->addRow(text("Novo Atendimento"), novo);
    connect(spbAlterar, &QToolButton::clicked, this, [this] { actAlterarExecute(); });
}

QString TfrmMovAtendimento::Caption()
{
    return text(" :: Movimentação de Atendimento ::");
}

void TfrmMovAtendimento::Carrega(int cliente, const QString &nome, const QString &atual)
{
    cliente_ = cliente;
    edtCodCli->setText(QString::number(cliente));
    edtNomeCli->setText(nome);
    edtAtendAtual->setText(atual);
    // indexOf gives -1 for a day not in the list, and max turns that into 0, the first entry; a
    // day found at index 2 stays 2. The comparison is case-sensitive, so atual must be spelled as
    // in DiasRoteiro(), apart from outer spaces. The combo thus starts on the current day and the
    // user has to pick another one.
    dblckNovoAtend->setCurrentIndex(std::max(0, int(DiasRoteiro().indexOf(atual.trimmed()))));
}

void TfrmMovAtendimento::actAlterarExecute()
{
    try {
        // The seller is read from the maintenance window at the moment of the click, while the
        // customer and its day are those of the last Carrega. Only Movido leaves the switch
        // towards the success steps; the two refusals return after their message. An AbortError
        // ends the action silently, and any other standard exception is shown as an error.
        switch (MoveAtendimento(db_, db::currentCompany(), manutencao_.VendedorEscolhido(),
                                cliente_, edtAtendAtual->text(), dblckNovoAtend->currentText())) {
        case ResultadoMovimento::MesmoDia:
            MensagemSistema(text("O Novo atendimento não pode ser igual ao atendimento atual!"),
                            text("I"));
            return;
        case ResultadoMovimento::JaExiste:
            MensagemSistema(text("Este cliente já existe no dia selecionado!"), text("I"));
            return;
        case ResultadoMovimento::Movido:
            break;
        }
        MensagemSistema(text("Alteração realizada com sucesso!"), text("I"));
        // Searches again so that the maintenance window's list reflects the move before this
        // window goes away.
        manutencao_.PesqClientes();
        close();
    } catch (const db::AbortError &) {
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), text("E"));
    }
}

} // namespace tarvo::commercial
