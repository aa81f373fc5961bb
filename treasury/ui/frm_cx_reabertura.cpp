/*
 * Runs two windows over a holder's monthly cash closings: one takes back the newest closing, the
 * other records a holder's opening row. Both build on a shared base that lays out branch, holder,
 * date and balance, refills the holder list when the branch changes, and sends the save button and
 * the save action to a virtual salva(). Choosing a holder reaches dblckPortadorChange(), where
 * each window looks up the latest closing and reacts in its own way. In the reopening window,
 * salva() may first have to show a password panel, and then sbtOkClick() carries on to reabre().
 * The current company is read from the application context at each database call, not stored in
 * the window.
 */
#include "treasury/ui/frm_cx_reabertura.h"

#include "framework/app/release_password_check.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/livro_caixa.h"
#include "treasury/portador_caixa.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

JanelaFechamentoPortador::JanelaFechamentoPortador(db::Database &db, const QString &rotuloData,
                                                   const QString &rotuloSaldo, bool editavel,
                                                   QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    auto *layout = new QVBoxLayout(body());
    auto *grade = new QGridLayout;
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(220);
    dblckPortador = new QComboBox(body());
    dblckPortador->setObjectName(u"dblckPortador"_s);
    dblckPortador->setMinimumWidth(220);
    edtData = new QLineEdit(body());
    edtData->setObjectName(u"edtData"_s);
    edtData->setMaximumWidth(110);
    edtSaldo = new QLineEdit(body());
    edtSaldo->setObjectName(u"edtSaldo"_s);
    edtSaldo->setMaximumWidth(140);
    edtSaldo->setAlignment(Qt::AlignRight);
    edtData->setReadOnly(!editavel);
    edtSaldo->setReadOnly(!editavel);
    // The mask takes a two-digit year, so it is set only where the user types. The read-only
    // window writes dates as dd/MM/yyyy, and 31/03/2025 would be cut to 31/03/20 by these eight
    // positions.
    if (editavel)
        edtData->setInputMask(u"99/99/00;_"_s);
    btnSalvar = new QPushButton(u"Salvar"_s, body());
    btnSalvar->setObjectName(u"btnSalvar"_s);
    const QList<QPair<QString, QWidget *>> campos{{u"Filial"_s, dblckFilial},
                                                  {u"Portador"_s, dblckPortador},
                                                  {rotuloData, edtData},
                                                  {rotuloSaldo, edtSaldo}};
    for (int i = 0; i < campos.size(); ++i) {
        auto *l = new QLabel(campos[i].first, body());
        l->setBuddy(campos[i].second);
        grade->addWidget(l, 0, i);
        grade->addWidget(campos[i].second, 1, i);
    }
    // With four fields in columns 0 to 3, the button lands in column 4 beside the inputs, and the
    // empty column 5 takes the spare width.
    grade->addWidget(btnSalvar, 1, int(campos.size()));
    grade->setColumnStretch(int(campos.size()) + 1, 1);
    layout->addLayout(grade);
    // An empty strip below the fields for the derived window to fill; the reopening window puts
    // its password panel here.
    linha_ = new QWidget(body());
    layout->addWidget(linha_);
    layout->addStretch();
    PreencheFiliaisCaixa(db_, dblckFilial);
    // Runs inside the base constructor, so it must not reach the pure virtual
    // dblckPortadorChange(); it calls only dblckFilialChange(), which is not virtual.
    reinicia();
    // activated fires on a user's choice, not on setCurrentIndex(), so code that changes a
    // selection has to refresh the dependent fields itself.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialChange(); }); });
    connect(dblckPortador, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckPortadorChange(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ui::guarded([this] { salva(); }); });
    connect(actSalvar, &QAction::triggered, this, [this] { ui::guarded([this] { salva(); }); });
    addAction(actSalvar);
}

int JanelaFechamentoPortador::filial() const
{
    // With nothing selected currentData() is an invalid QVariant and toInt() gives 0, which is why
    // callers treat values of 0 or less as no choice.
    return dblckFilial->currentData().toInt();
}

int JanelaFechamentoPortador::portador() const
{
    return dblckPortador->currentData().toInt();
}

void JanelaFechamentoPortador::dblckFilialChange()
{
    edtData->clear();
    edtSaldo->clear();
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
}

// Back to the first branch, no holder chosen and the row emptied.
void JanelaFechamentoPortador::reinicia()
{
    // Looks the branch up by its code, not its position. findData() returns -1 when code 1 is not
    // listed, and the first entry is taken instead.
    const int atual = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(atual >= 0 ? atual : 0);
    dblckFilialChange();
}

TfrmCXReabertura::TfrmCXReabertura(QWidget *parent)
    : TfrmCXReabertura(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCXReabertura::TfrmCXReabertura(db::Database &db, QWidget *parent)
    : JanelaFechamentoPortador(db, u"Dt. Ult. Fechto"_s, u"Sld. Ult. Fechto"_s, false, parent)
{
    setObjectName(u"frmCXReabertura"_s);
    setWindowTitle(Caption());
    senha = CriaPainelSenhaCaixa(linha());
    auto *l = new QVBoxLayout(linha());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(senha.pnlSenha);
    connect(senha.sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
}

QString TfrmCXReabertura::Caption()
{
    return u":: Reabertura Mensal ::"_s;
}

void TfrmCXReabertura::dblckPortadorChange()
{
    edtData->clear();
    edtSaldo->clear();
    // Any new choice, even of the same holder, drops the earlier password approval.
    portadorVerificado_ = 0;
    senha.pnlSenha->hide();
    if (portador() <= 0)
        return;
    // A holder without a closing yields an empty result, and both fields stay blank.
    if (const auto f = FechamentoPortador(db_, db::currentCompany(), filial(), portador())) {
        edtData->setText(f->data.toString(u"dd/MM/yyyy"_s));
        edtSaldo->setText(formatFloat(u"#,##0.00"_s, f->saldo));
    }
}

void TfrmCXReabertura::salva()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos Filial e Portador são obrigatórios!"_s, u"I"_s);
        return;
    }
    // A holder's password guards its reopening as it guards its closing.
    if (portadorVerificado_ != portador()
        && PortadorTemSenha(db_, db::currentCompany(), filial(), portador())) {
        senha.edtSenha->clear();
        senha.pnlSenha->show();
        senha.edtSenha->setFocus();
        return;
    }
    reabre();
}

void TfrmCXReabertura::sbtOkClick()
{
    if (portador() <= 0) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    const app::ResultadoLiberacao r = VerificaSenhaPortador(
        db_, db::currentCompany(), filial(), portador(), senha.edtSenha->text(),
        u"(portador %1 na reabertura do caixa)"_s.arg(portador()));
    // The panel closes whatever the result, after the typed text has been passed on. Following a
    // refusal, Salvar has to be pressed again to bring it back.
    senha.pnlSenha->hide();
    senha.edtSenha->clear();
    if (r != app::ResultadoLiberacao::Concedida)
        return;
    portadorVerificado_ = portador();
    reabre();
}

void TfrmCXReabertura::reabre()
{
    const int company = db::currentCompany();
    // The closing is read again here instead of being taken from the text fields, so the date in
    // the question is the current one.
    const auto ultimo = FechamentoPortador(db_, company, filial(), portador());
    const QVariant linhas = db_.scalar(u"SELECT COUNT(*) FROM CX_FECHAMENTO WHERE COD_EMP = ? AND"
                                       " COD_FIL = ? AND COD_PORT = ?"_s,
                                       {company, filial(), portador()});
    // The first row must remain, so at least two are needed: with 3 rows the reopening goes on,
    // with 1 it is refused. A null count converts to 0 and is refused too.
    if (!ultimo || linhas.toInt() <= 1) {
        MensagemSistema(u"O primeiro fechamento não pode ser aberto!"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Tem certeza que deseja reabrir o fechamento de %1 ?"_s.arg(
                                ultimo->data.toString(u"dd/MM/yyyy"_s)),
                            u"S"_s))
        return;
    try {
        ReabreMesCaixa(db_, company, filial(), portador());
    } catch (const Error &e) {
        // On failure the holder and its password approval are kept, so Salvar can be tried again
        // without retyping.
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    portadorVerificado_ = 0;
    // This does not trigger dblckPortadorChange(), hence the explicit clearing of approval, date
    // and balance around it. The branch stays selected.
    dblckPortador->setCurrentIndex(0);
    edtData->clear();
    edtSaldo->clear();
    MensagemSistema(u"Reabertura efetuada com sucesso!"_s, u"I"_s);
}

TfrmCXInicializacao::TfrmCXInicializacao(QWidget *parent)
    : TfrmCXInicializacao(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCXInicializacao::TfrmCXInicializacao(db::Database &db, QWidget *parent)
    : JanelaFechamentoPortador(db, u"Data"_s, u"Saldo Inicial"_s, true, parent)
{
    setObjectName(u"frmCXInicializacao"_s);
    setWindowTitle(Caption());
    // Saving stays off until dblckPortadorChange() finds a holder with no closing.
    btnSalvar->setEnabled(false);
    actSalvar->setEnabled(false);
}

QString TfrmCXInicializacao::Caption()
{
    return u":: Inicialização do Portador ::"_s;
}

void TfrmCXInicializacao::dblckPortadorChange()
{
    edtData->clear();
    edtSaldo->clear();
    btnSalvar->setEnabled(false);
    actSalvar->setEnabled(false);
    if (portador() <= 0)
        return;
    if (FechamentoPortador(db_, db::currentCompany(), filial(), portador())) {
        MensagemSistema(u"O portador selecionado já possui saldo inicial!"_s, u"I"_s);
        return;
    }
    btnSalvar->setEnabled(true);
    actSalvar->setEnabled(true);
    edtData->setFocus();
}

void TfrmCXInicializacao::salva()
{
    // actSalvarExecute() can call this directly, so the button's state is checked here as well.
    if (!btnSalvar->isEnabled())
        return;
    const std::optional<QDate> data = lerDataBR(edtData->text());
    if (filial() <= 0 || portador() <= 0 || !data || edtSaldo->text().trimmed().isEmpty()) {
        MensagemSistema(u"Todos os campos são de preenchimento obrigatório!"_s, u"I"_s);
        return;
    }
    try {
        // The date is known to hold a value after the check above. The balance text is converted
        // inside the try, so an Error from the conversion is reported like one from the save, with
        // the input left in place for correction.
        InicializaPortadorCaixa(db_, db::currentCompany(), filial(), portador(), *data,
                                TextoParaValor(edtSaldo->text()), NomeUsuarioCaixa(),
                                QDate::currentDate());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    MensagemSistema(u"Saldo inicial cadastrado com sucesso!"_s, u"I"_s);
    reinicia();
    // reinicia() empties the fields and reloads the holders but leaves the save controls alone, so
    // they are switched off here until another holder is picked.
    btnSalvar->setEnabled(false);
    actSalvar->setEnabled(false);
    dblckFilial->setFocus();
}

} // namespace tarvo::treasury
