/*
 * Builds a form with a date and a register list and runs one cancellation per click of its button.
 * The click handler passes the typed date and the chosen register to the check, which answers with
 * a refusal or fills in the day. After the user confirms, the sales module does the work and
 * reports a failure as text. The registers read in the constructor stay in caixas_, so that a list
 * position can be turned back into a register.
 */
#include "retail/ui/frm_cancel_ecf.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/cancela_captura_ecf.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

TfrmCancelECF::TfrmCancelECF(QWidget *parent)
    : TfrmCancelECF(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCancelECF::TfrmCancelECF(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCancelECF"_s);
    setWindowTitle(Caption());
    actFechar->setText(u"&Fechar"_s);
    auto *layout = new QVBoxLayout(body());
    auto *campos = new QFormLayout;
    mskData = new QLineEdit(body());
    mskData->setObjectName(u"mskData"_s);
    // With this mask an untouched field reads as "//", not as an empty string, and that is the
    // text the check receives.
    mskData->setInputMask(u"99/99/9999;_"_s);
    mskData->setText(QString());
    mskData->setMinimumWidth(110);
    campos->addRow(u"Data"_s, mskData);
    cbCaixa = new QComboBox(body());
    cbCaixa->setObjectName(u"cbCaixa"_s);
    cbCaixa->setMinimumWidth(260);
    caixas_ = CaixasCancelamento(db_, db::currentCompany());
    // The blank first item stands for no register, so item n of the list is caixas_[n - 1];
    // btnCancelarClick undoes that shift.
    cbCaixa->addItem(QString());
    for (const CaixaCancelamento &c : caixas_)
        cbCaixa->addItem(c.descricao);
    campos->addRow(u"Caixa"_s, cbCaixa);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnCancelar = new QPushButton(u"Cancelar"_s, body());
    btnCancelar->setObjectName(u"btnCancelar"_s);
    connect(btnCancelar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCancelarClick(); }); });
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    layout->addStretch(1);
}

TfrmCancelECF::~TfrmCancelECF() = default;

QString TfrmCancelECF::Caption()
{
    return u":: Cancelamento Captura ECF ::"_s;
}

void TfrmCancelECF::btnCancelarClick()
{
    // Stays empty for the blank item and for no selection (index -1); index 3 takes caixas_[2].
    std::optional<CaixaCancelamento> caixa;
    if (cbCaixa->currentIndex() > 0)
        caixa = caixas_.value(cbCaixa->currentIndex() - 1);
    QDate dia;
    const auto recusa = VerificaCancelamentoCaptura(db_, db::currentCompany(), mskData->text(),
                                                    caixa, db::currentNickname(), dia);
    if (recusa) {
        // The refusal names the field to correct: "Caixa" focuses the register list, and another
        // name focuses the date.
        MensagemSistema(recusa->mensagem, recusa->tipo);
        (recusa->foco == u"Caixa"_s ? static_cast<QWidget *>(cbCaixa) : mskData)->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja cancelar a captura do arquivo selecionado"_s, u"S"_s))
        return;
    // caixa is dereferenced below, so this step relies on the check having refused a missing
    // register.
    sales::Tdm_venda dm(db_);
    const QString falha =
        dm.prc_CancelaCapturaECF(dia, caixa->codigo, sales::ClasseImpressaoCaixa(caixa->modImpEcf));
    if (!falha.isEmpty()) {
        MensagemSistema(falha, u"E"_s);
        return;
    }
    MensagemSistema(u"Captura cancelada"_s, u"I"_s);
}

} // namespace tarvo::retail
