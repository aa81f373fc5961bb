/*
 * Asks for a holder code, an account code and a history, and accepts only when
 * PortadorContaExistem confirms the pair for the company. It stores nothing itself: the values are
 * read back through codPort, codCta and historico. Typing in a code field clears the name beside
 * it, and finishing the account field looks up its default history and both names.
 */
#include "treasury/ui/frm_cx_port_cont.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/interface_caixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

TfrmCXPortCont::TfrmCXPortCont(db::Database &db, int empresa, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa)
{
    setObjectName(u"frmCXPortCont"_s);
    setWindowTitle(u" :: Lançamento ::"_s);
    dbeCodPort = new QSpinBox(this);
    dbeCodPort->setObjectName(u"dbeCodPort"_s);
    // The range keeps codPort between 0 and 999999; the field starts at 0.
    dbeCodPort->setRange(0, 999999);
    dbeCodPort->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lblPortador = new QLabel(this);
    lblPortador->setMinimumWidth(200);
    dbeCodCta = new QLineEdit(this);
    dbeCodCta->setObjectName(u"dbeCodCta"_s);
    dbeCodCta->setMaxLength(10);
    lblConta = new QLabel(this);
    lblConta->setMinimumWidth(200);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    edtHistorico->setMinimumWidth(300);
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);

    auto *form = new QFormLayout;
    auto *portador = new QHBoxLayout;
    portador->addWidget(dbeCodPort);
    portador->addWidget(lblPortador, 1);
    form->addRow(u"Portador"_s, portador);
    auto *conta = new QHBoxLayout;
    conta->addWidget(dbeCodCta);
    conta->addWidget(lblConta, 1);
    form->addRow(u"Conta"_s, conta);
    form->addRow(u"Histórico"_s, edtHistorico);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(btnSalvar, 0, Qt::AlignRight);

    connect(dbeCodPort, &QSpinBox::valueChanged, this, [this] { lblPortador->clear(); });
    connect(dbeCodCta, &QLineEdit::textEdited, this, [this] { lblConta->clear(); });
    // editingFinished comes with Enter or when the field loses focus. The account's default
    // history then replaces whatever edtHistorico held, so a history of the user's own has to be
    // typed after the account.
    connect(dbeCodCta, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            edtHistorico->setText(HistoricoPadraoConta(db_, empresa_, codCta()));
            mostraNomes();
        });
    });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
}

TfrmCXPortCont::~TfrmCXPortCont()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

int TfrmCXPortCont::codPort() const
{
    return dbeCodPort->value();
}

QString TfrmCXPortCont::codCta() const
{
    return dbeCodCta->text().trimmed();
}

QString TfrmCXPortCont::historico() const
{
    return edtHistorico->text();
}

// MIN makes each query give exactly one row: null when nothing matches, which leaves the label
// empty, and a single name when several rows of the company share the code.
void TfrmCXPortCont::mostraNomes()
{
    lblPortador->setText(db_.scalar(u"SELECT MIN(DESCRICAO) FROM CX_PORTADOR WHERE COD_EMP = ?"
                                    " AND COD_PORT = ?"_s,
                                    {empresa_, codPort()})
                             .toString()
                             .trimmed());
    lblConta->setText(db_.scalar(u"SELECT MIN(DESCRICAO) FROM CX_CONTAS WHERE COD_EMP = ? AND"
                                 " COD_CTA = ?"_s,
                                 {empresa_, codCta()})
                          .toString()
                          .trimmed());
}

void TfrmCXPortCont::btnSalvarClick()
{
    // The names shown are only a help for the user; this check on the current codes decides. On
    // refusal the dialog stays open with its values, and accept is reached only with an existing
    // pair.
    if (!PortadorContaExistem(db_, empresa_, codPort(), codCta())) {
        MensagemSistema(u"Dados não encontrados!"_s, u"I"_s);
        return;
    }
    accept();
}

} // namespace tarvo::treasury
