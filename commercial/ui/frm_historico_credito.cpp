#include "commercial/ui/frm_historico_credito.h"

#include "commercial/dialogos_cliente.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TfrmHistoricoCredito::TfrmHistoricoCredito(db::Database &db, int clientePedido, QWidget *parent)
    : QDialog(parent), db_(db), clientePedido_(clientePedido)
{
    setObjectName(text("TfrmHistoricoCredito"));
    setWindowTitle(Caption());
    resize(620, 380);
    auto *layout = new QVBoxLayout(this);
    dbmmHistorico = new QPlainTextEdit(this);
    dbmmHistorico->setObjectName(text("dbmmHistorico"));
    mmHistorico = new QPlainTextEdit(this);
    mmHistorico->setObjectName(text("mmHistorico"));
    mmHistorico->setReadOnly(true);
    layout->addWidget(dbmmHistorico, 1);
    layout->addWidget(mmHistorico, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnFechar = new QPushButton(text("Fechar"), this);
    btnFechar->setObjectName(text("btnFechar"));
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(dbmmHistorico, &QPlainTextEdit::textChanged, this, [this] {
        db::Dataset *cliente = ClienteEmEdicao();
        if (!cliente || dbmmHistorico->isReadOnly() || !cliente->Active())
            return;
        try {
            if (cliente->State() == db::DatasetState::Browse)
                cliente->Edit();
            cliente->FieldByName(text("CLIHSTCRED")).SetValue(dbmmHistorico->toPlainText());
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), text("E"));
        }
    });
    FormShow();
}

QString TfrmHistoricoCredito::Caption()
{
    return text(":: Histórico de Consultas a Orgãos de Crédito ::");
}

void TfrmHistoricoCredito::FormShow()
{
    db::Dataset *cliente = ClienteEmEdicao();
    const bool doCadastro = cliente && cliente->Active() && !cliente->IsEmpty();
    dbmmHistorico->setVisible(doCadastro);
    mmHistorico->setVisible(!doCadastro);
    if (doCadastro) {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        dbmmHistorico->setReadOnly(true);
        dbmmHistorico->setPlainText(cliente->FieldByName(text("CLIHSTCRED")).AsString());
        dbmmHistorico->setReadOnly(
            !PodeAlterarHistoricoCredito(db_, db::currentCompany(), u.userCode));
        return;
    }
    mmHistorico->setPlainText(
        clientePedido_ > 0 ? HistoricoCreditoCliente(db_, db::currentCompany(), clientePedido_)
                           : QString());
}

} // namespace tarvo::commercial
