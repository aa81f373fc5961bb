#include "taxbooks/ui/frm_conta_inventario.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "taxbooks/inventory_account.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

TfrmContaInventario::TfrmContaInventario(QWidget *parent)
    : TfrmContaInventario(db::TRyApplicationContext::ADOConnection(), db::currentCompany(), parent)
{
}

TfrmContaInventario::TfrmContaInventario(db::Database &db, int empresa, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa)
{
    setObjectName(QStringLiteral("TfrmContaInventario"));
    setWindowTitle(QStringLiteral(":: Conta Contábil - Inventário"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Conta Contábil"), this));
    cbbConta = new QComboBox(this);
    cbbConta->setObjectName(QStringLiteral("cbbConta"));
    cbbConta->setMinimumWidth(320);
    layout->addWidget(cbbConta);
    btnCopiar = new QPushButton(QStringLiteral("Copiar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    layout->addWidget(btnCopiar);
    connect(btnCopiar, &QPushButton::clicked, this, [this] { btnCopiarClick(); });
    FormActivate();
}

void TfrmContaInventario::FormActivate()
{
    cbbConta->clear();
    for (const ContaInventario &c : ContasInventario(db_, empresa_))
        cbbConta->addItem(c.codigo + QStringLiteral(" - ") + c.descricao, c.codigo);
    if (cbbConta->count() > 0)
        cbbConta->setCurrentIndex(0);
}

void TfrmContaInventario::btnCopiarClick()
{
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realmente indicar conta de inventário aos"
                                           " produtos não vinculados ?"),
                            QStringLiteral("N")))
        return;
    try {
        CopiaContaInventario(db_, empresa_, cbbConta->currentData().toString());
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
