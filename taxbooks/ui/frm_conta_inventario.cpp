#include "taxbooks/ui/frm_conta_inventario.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "taxbooks/efd_contribuicoes/conta_inventario.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

namespace ec = efd_contribuicoes;

TfrmContaInventario::TfrmContaInventario(QWidget *parent)
    : TfrmContaInventario(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), parent)
{
}

TfrmContaInventario::TfrmContaInventario(db::Database &db, int empresa, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), empresa_(empresa)
{
    setObjectName(QStringLiteral("TfrmContaInventario"));
    setWindowTitle(QStringLiteral(":: Conta Contábil - Inventário"));
    auto *layout = new QVBoxLayout(body());
    layout->addWidget(new QLabel(QStringLiteral("Conta Contábil"), body()));
    cbbConta = new QComboBox(body());
    cbbConta->setObjectName(QStringLiteral("cbbConta"));
    cbbConta->setMinimumWidth(320);
    layout->addWidget(cbbConta);
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), body());
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    layout->addWidget(btnCopiar);
    layout->addStretch();
    connect(btnCopiar, &QPushButton::clicked, this, [this] { btnCopiarClick(); });
    FormActivate();
}

void TfrmContaInventario::FormActivate()
{
    cbbConta->clear();
    for (const ec::ContaInventario &c : ec::ContasInventario(db_, empresa_))
        cbbConta->addItem(c.apelido, c.codigo);
    if (cbbConta->count() > 0)
        cbbConta->setCurrentIndex(0);
}

void TfrmContaInventario::btnCopiarClick()
{
    // an empty chart would write an empty account that the next run selects again
    if (cbbConta->currentData().toString().trimmed().isEmpty()) {
        MensagemSistema(ec::mensagemSemContaInventario(), QStringLiteral("I"));
        cbbConta->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente indicar conta de inventário aos"
                                           " produtos não vinculados ?"),
                            QStringLiteral("N")))
        return;
    try {
        ec::CopiaContaInventario(db_, empresa_, cbbConta->currentData().toString());
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("Erro ao copiar conta contábil para produtos ainda não"
                                       " vinculados! Msg Org: ") +
                            errorMessage(e),
                        QStringLiteral("E"));
        return;
    }
    MensagemSistema(QStringLiteral("Finalizado processo de vínculo de conta contábil de"
                                   " inventário ao produtos!"),
                    QStringLiteral("I"));
    close();
}

} // namespace tarvo::taxbooks
