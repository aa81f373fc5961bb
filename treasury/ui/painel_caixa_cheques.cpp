/*
 * Drives the panel where a cheque batch gets its cash entry. carrega has to run first: it stores
 * the branch, fills the combos and decides whether the counterpart holder shows. The combo
 * handlers then react to the clerk's choices, and lancamento turns those choices into the entry.
 * The password state lives in verificado_, the code of the holder whose password was accepted or
 * 0, which verifica sets and senhaConfere tests.
 */
#include "treasury/ui/painel_caixa_cheques.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

PainelLancamentoCheques::PainelLancamentoCheques(db::Database &db, const QString &onde,
                                                 QWidget *parent)
    : QGroupBox(u"Lançamento Caixas e Bancos"_s, parent), db_(db), onde_(onde)
{
    setObjectName(u"pnlLancamentoCaixa"_s);
    auto *grid = new QGridLayout(this);
    const auto combo = [this](const QString &nome) {
        auto *c = new QComboBox(this);
        c->setObjectName(nome);
        c->setMinimumWidth(200);
        return c;
    };
    cbbPortador = combo(u"cbbPortador"_s);
    cbbConta = combo(u"cbbConta"_s);
    cbbPortadorCP = combo(u"cbbPortadorCP"_s);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    edtHistorico->setMaxLength(100);
    // textEdited fires for typing only, so the setText here does not call the handler again.
    // setText moves the cursor to the end, so the position is saved and put back to let the clerk
    // edit mid-text.
    connect(edtHistorico, &QLineEdit::textEdited, edtHistorico, [this](const QString &t) {
        const int pos = edtHistorico->cursorPosition();
        edtHistorico->setText(t.toUpper());
        edtHistorico->setCursorPosition(pos);
    });
    lblPortadorCP = new QLabel(u"Portador (Contra-Partida)"_s, this);
    grid->addWidget(new QLabel(u"Portador"_s, this), 0, 0);
    grid->addWidget(cbbPortador, 0, 1);
    grid->addWidget(new QLabel(u"Conta"_s, this), 0, 2);
    grid->addWidget(cbbConta, 0, 3);
    grid->addWidget(lblPortadorCP, 1, 0);
    grid->addWidget(cbbPortadorCP, 1, 1);
    grid->addWidget(new QLabel(u"Histórico"_s, this), 1, 2);
    grid->addWidget(edtHistorico, 1, 3);
    senha = CriaPainelSenhaCaixa(this);
    grid->addWidget(senha.pnlSenha, 2, 0, 1, 4);
    // activated comes only from the user's choice, so the setCurrentIndex calls in limpa and in
    // the handlers run no handler.
    connect(cbbPortador, &QComboBox::activated, this, [this] { cbbPortadorChange(); });
    connect(cbbPortadorCP, &QComboBox::activated, this, [this] { cbbPortadorCPChange(); });
    connect(cbbConta, &QComboBox::activated, this, [this] { cbbContaChange(); });
    connect(senha.sbtOk, &QPushButton::clicked, this, [this] { sbtOkClick(); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this, [this] { sbtOkClick(); });
}

void PainelLancamentoCheques::carrega(int codFil)
{
    // Kept for the later password lookups, which search by branch.
    codFil_ = codFil;
    // The holders linked to the user and the debit accounts, of the branch.
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    PreencheComboPortadores(db_, scope, codFil, cbbPortador);
    PreencheComboPortadores(db_, scope, codFil, cbbPortadorCP);
    PreencheComboContasCaixa(db_, scope, codFil, cbbConta);
    const bool dobrada = TdmCaixaeBancos(db_).Parametros(db::currentCompany(), codFil).partidaDobrada;
    lblPortadorCP->setVisible(dobrada);
    cbbPortadorCP->setVisible(dobrada);
    limpa();
}

void PainelLancamentoCheques::limpa()
{
    cbbPortador->setCurrentIndex(0);
    cbbPortadorCP->setCurrentIndex(0);
    cbbConta->setCurrentIndex(0);
    edtHistorico->clear();
    senha.edtSenha->clear();
    senha.pnlSenha->hide();
    // 0 matches no chosen holder, since those codes are above 0, so the next use checks the
    // password again.
    verificado_ = 0;
}

int PainelLancamentoCheques::portador() const
{
    return cbbPortador->currentData().toInt();
}

int PainelLancamentoCheques::portadorCP() const
{
    // isHidden tells whether the combo itself was hidden by carrega; isVisible would also be false
    // while the window is not on screen yet. A hidden counterpart counts as 0, none.
    return cbbPortadorCP->isHidden() ? 0 : cbbPortadorCP->currentData().toInt();
}

QString PainelLancamentoCheques::conta() const
{
    return cbbConta->currentData().toString().trimmed();
}

// Does not look at the password: senhaConfere is the separate check to make before the entry is
// used.
std::optional<LancamentoCheques> PainelLancamentoCheques::lancamento() const
{
    if (portador() <= 0)
        return std::nullopt;
    return LancamentoCheques{portador(), conta(), portadorCP(), edtHistorico->text()};
}

void PainelLancamentoCheques::cbbPortadorChange()
{
    // A new choice drops the earlier approval, even when the same holder is picked again.
    verificado_ = 0;
    if (portador() > 0 && portador() == portadorCP()) {
        MensagemSistema(u"O Portador deve ser diferente do Portador(Contra-Partida)"_s, u"I"_s);
        cbbPortador->setCurrentIndex(0);
        return;
    }
    if (portador() > 0 && PortadorTemSenha(db_, db::currentCompany(), codFil_, portador())) {
        senha.edtSenha->clear();
        senha.pnlSenha->show();
        senha.edtSenha->setFocus();
        return;
    }
    senha.pnlSenha->hide();
    cbbConta->setFocus();
}

void PainelLancamentoCheques::cbbPortadorCPChange()
{
    if (portadorCP() > 0 && portador() == portadorCP()) {
        MensagemSistema(u"O Portador(Contra-Partida) deve ser diferente do Portador"_s, u"I"_s);
        cbbPortadorCP->setCurrentIndex(0);
    }
}

void PainelLancamentoCheques::cbbContaChange()
{
    const std::optional<ContaCaixa> c = conta().isEmpty()
                                            ? std::nullopt
                                            : TdmCaixaeBancos(db_).Conta(db::currentCompany(), conta());
    // Replaces whatever was in the history, and empties it when no account is chosen or found.
    edtHistorico->setText(c ? c->historicoPadrao.trimmed() : QString());
}

bool PainelLancamentoCheques::verifica()
{
    const app::ResultadoLiberacao r =
        VerificaSenhaPortador(db_, db::currentCompany(), codFil_, portador(),
                              senha.edtSenha->text(), onde_);
    // Cleared whatever the outcome, so a typed password serves one attempt.
    senha.edtSenha->clear();
    if (r == app::ResultadoLiberacao::Concedida) {
        verificado_ = portador();
        senha.pnlSenha->hide();
        return true;
    }
    MensagemSistema(u"Senha do Portador Incorreta"_s, u"I"_s);
    senha.pnlSenha->show();
    senha.edtSenha->setFocus();
    return false;
}

void PainelLancamentoCheques::sbtOkClick()
{
    // Hidden first because verifica shows the panel again when the password is wrong.
    senha.pnlSenha->hide();
    if (portador() > 0 && verifica())
        cbbConta->setFocus();
}

// Passes with no holder, with a holder already approved, or with one that has no password;
// otherwise the text now in the password edit is checked, empty or not. With holder 5 approved,
// verificado_ is 5 and a second call returns at the first test without asking the database.
bool PainelLancamentoCheques::senhaConfere()
{
    if (portador() <= 0 || verificado_ == portador())
        return true;
    if (!PortadorTemSenha(db_, db::currentCompany(), codFil_, portador()))
        return true;
    return verifica();
}

} // namespace tarvo::treasury
