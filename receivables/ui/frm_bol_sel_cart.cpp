/*
 * Asks for a bank code and one of its wallets, then delivers the pair to an installed handler or
 * stores it as the result and closes. Leaving the bank field checks the code against CB_CARCOB for
 * the company and reloads the wallet combo, so the list follows the bank typed. "Gerar" starts the
 * same load itself when the combo is still empty.
 */
#include "receivables/ui/frm_bol_sel_cart.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

QString TfrmBolSelCart::Caption()
{
    return u":: Emissão do Boleto ::"_s;
}

TfrmBolSelCart::TfrmBolSelCart(db::Database &db, int empresa, QWidget *parent)
    : QDialog(parent), db_(db), empresa_(empresa)
{
    setObjectName(u"frmBolSelCart"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QFormLayout;
    edtBanco = new QLineEdit(this);
    edtBanco->setObjectName(u"edtBanco"_s);
    edtBanco->setMaxLength(3);
    // Without this filter eventFilter would never see the field lose focus, and the wallets would
    // load only on "Gerar".
    edtBanco->installEventFilter(this);
    cbbCmpCarteira = new QComboBox(this);
    cbbCmpCarteira->setObjectName(u"cbbCmpCarteira"_s);
    cbbCmpCarteira->setMinimumWidth(260);
    campos->addRow(u"Banco"_s, edtBanco);
    campos->addRow(u"Carteira"_s, cbbCmpCarteira);
    layout->addLayout(campos);
    auto *botoes = new QHBoxLayout;
    btnGerar = new QPushButton(u"Gerar"_s, this);
    btnGerar->setObjectName(u"btnGerar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
    auto *actFechar = new QAction(u"Fechar"_s, this);
    actFechar->setObjectName(u"actFechar"_s);
    connect(actFechar, &QAction::triggered, this, &QDialog::reject);
    // The button goes through the action, so both close by reject() and leave resultado_ empty.
    connect(btnFechar, &QPushButton::clicked, actFechar, &QAction::trigger);
    addAction(actFechar);
}

void TfrmBolSelCart::showEvent(QShowEvent *event)
{
    // The same dialog can be shown more than once; without this a cancelled second run would still
    // return the choice of the first.
    resultado_.reset();
    QDialog::showEvent(event);
}

bool TfrmBolSelCart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtBanco && event->type() == QEvent::FocusOut)
        ui::guarded([this] { edtBancoExit(); });
    return QDialog::eventFilter(watched, event);
}

void TfrmBolSelCart::edtBancoExit()
{
    const QString banco = edtBanco->text().trimmed();
    if (banco.isEmpty()) {
        cbbCmpCarteira->clear();
        return;
    }
    if (db_.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s,
                   {empresa_, banco})
            .toInt() == 0) {
        // Emptied before the message, so a code that is not registered cannot keep the wallets of
        // the bank typed before it.
        cbbCmpCarteira->clear();
        MensagemSistema(u"Código Bancário não cadastrado"_s, u"I"_s);
        edtBanco->setFocus();
        return;
    }
    app::LookupScope escopo;
    escopo.company = empresa_;
    PreencheComboCarteiras(db_, escopo, banco, false, cbbCmpCarteira);
    if (cbbCmpCarteira->count() > 0)
        cbbCmpCarteira->setCurrentIndex(0);
}

void TfrmBolSelCart::btnGerarClick()
{
    if (edtBanco->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o banco!"_s, u"I"_s);
        edtBanco->setFocus();
        return;
    }
    // Loaded only when the list is empty: edtBancoExit selects the first item again, which would
    // undo a wallet the user has already picked.
    if (cbbCmpCarteira->count() == 0)
        edtBancoExit();
    BancoCarteiraEscolhidos escolha;
    escolha.banco = edtBanco->text().trimmed();
    // Only the text before the first hyphen counts: "17 - SIMPLES" gives "17", and a text without
    // a hyphen is taken whole.
    escolha.carteira = cbbCmpCarteira->currentText().section(u'-', 0, 0).trimmed();
    if (aoGerar_) {
        // On this path resultado_ is not written and the dialog stays open, so "Gerar" can be
        // pressed again.
        aoGerar_(escolha);
        return;
    }
    resultado_ = escolha;
    accept();
}

} // namespace tarvo::receivables
