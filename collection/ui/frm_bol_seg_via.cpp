/*
 * Runs the dialog that issues a second copy of a boleto, either on screen or by e-mail. Abre fills
 * in the identifying fields and then shows the window, and the first show event calls FormShow,
 * which reads the boleto into boleto_ and its wallet's print type into tipoImpressao_. Generating
 * packs the widgets' contents into a PedidoSegundaVia and hands it to GeraSegundaVia together with
 * that open dataset, so the reading has to come first. The dialog closes itself only when the
 * result reports a sending.
 */
#include "collection/ui/frm_bol_seg_via.h"

#include "collection/tdm_cobranca.h"
#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "collection/reimp_boleto.h"
#include "collection/segunda_via_boleto.h"
#include "receivables/tdm_crp.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

// The function-local static is built on first use, so it does not depend on initialisation order
// between source files. It starts empty, which Abre takes as the order to run a normal modal
// dialog.
std::function<void(TfrmBolSegVia &)> &execucao()
{
    static std::function<void(TfrmBolSegVia &)> f;
    return f;
}

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in the recipient or
    // subject field would press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString TfrmBolSegVia::Caption()
{
    return u":: 2ª Via Boleto ::"_s;
}

TfrmBolSegVia::TfrmBolSegVia(db::Database &db, collection::TdmCobranca *cobranca, QWidget *parent)
    : QDialog(parent), db_(&db), cobranca_(cobranca), boleto_(&db, db::Dataset::Kind::Client)
{
    setObjectName(u"frmBolSegVia"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(u" 2ª Via Boleto "_s, this);
    grupo->setObjectName(u"rdgSegVia"_s);
    auto *g = new QHBoxLayout(grupo);
    rdbTela = new QRadioButton(u"Impressão em Tela"_s, grupo);
    rdbTela->setObjectName(u"rdbTela"_s);
    rdbTela->setChecked(true);
    rdbEmail = new QRadioButton(u"Envio por e-mail"_s, grupo);
    rdbEmail->setObjectName(u"rdbEmail"_s);
    g->addWidget(rdbTela);
    g->addWidget(rdbEmail);
    layout->addWidget(grupo);

    auto *form = new QFormLayout;
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(u"edtEmail"_s);
    edtEmail->setMinimumWidth(380);
    form->addRow(u"E-Mail destinatário"_s, edtEmail);
    edtAssunto = new QLineEdit(u"2ª Via do boleto"_s, this);
    edtAssunto->setObjectName(u"edtAssunto"_s);
    form->addRow(u"Assunto"_s, edtAssunto);
    memMensagem = new QPlainTextEdit(this);
    memMensagem->setObjectName(u"memMensagem"_s);
    memMensagem->setMinimumHeight(90);
    form->addRow(u"Mensagem"_s, memMensagem);
    layout->addLayout(form);

    auto *botoes = new QHBoxLayout;
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    btnGerar = botao(this, u"btnGerar"_s, u"Gerar 2ª Via"_s);
    btnGerar->setShortcut(QKeySequence(u"Ctrl+I"_s));
    btnFechar = botao(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbStatus = new QLabel(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbStatus->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(stbStatus);

    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // choosing rdbEmail also toggles rdbTela.
    connect(rdbTela, &QRadioButton::toggled, this, [this] { modoAlterado(); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // rdbTela was checked before the connection existed, so the e-mail fields get their initial
    // disabled state from this call.
    modoAlterado();
}

// Defined here because propria_ is a unique_ptr to a class the header only forward-declares, and
// destroying it needs the complete type.
TfrmBolSegVia::~TfrmBolSegVia() = default;

// Use this instead of cobranca_, which may be null. propria_ goes along so that the window can own
// a module.
collection::TdmCobranca &TfrmBolSegVia::cobranca()
{
    return collection::ModuloDaJanela(cobranca_, *db_, propria_);
}

void TfrmBolSegVia::modoAlterado()
{
    const bool email = rdbEmail->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(edtEmail), static_cast<QWidget *>(edtAssunto),
                       static_cast<QWidget *>(memMensagem)})
        w->setEnabled(email);
}

void TfrmBolSegVia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again; the flag keeps a later show from overwriting what
    // the user typed.
    if (!boletoLido_)
        ui::guarded([this] { FormShow(); });
}

void TfrmBolSegVia::FormShow()
{
    // Set before the queries, so a failed reading is reported once and not repeated by the next
    // show event or click.
    boletoLido_ = true;
    const int empresa = db::currentCompany();
    edtEmail->setText(app::RetornaEmailsCliente(empresa, CodCli, true, false, false, *db_));
    rdbTela->setChecked(true);
    // setChecked emits no toggled signal when rdbTela is already checked, so the fields are
    // refreshed explicitly.
    modoAlterado();
    // If either query below fails, TipoImpressaoSegVia() then returns an empty text and not the
    // type of an earlier reading.
    tipoImpressao_.clear();
    try {
        AbreBoletoReimpressao(cobranca(), empresa, QString::number(BolId), boleto_);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa do boleto! Msg.Original: "_s + errorMessage(e),
                        u"E"_s);
        return;
    }
    try {
        // The bank and wallet codes come from the boleto's row, so this query can only follow a
        // successful opening of boleto_.
        tipoImpressao_ =
            db_->scalar(u"SELECT TIPO_IMPRESSAO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                        " AND COD_CAR = ?"_s,
                        {empresa, boleto_.FieldByName(u"COD_BAN"_s).AsString().trimmed(),
                         boleto_.FieldByName(u"COD_CAR"_s).AsString().trimmed()})
                .toString()
                .trimmed();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao realizar pesquisa sobre o tipo de impressão do boleto!"
                        " Msg.Original "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    memMensagem->setPlainText(MensagemSegundaVia(tipoImpressao_));
}

void TfrmBolSegVia::btnGerarClick()
{
    // Covers a direct call on a window that was never shown.
    if (!boletoLido_)
        FormShow();
    stbStatus->clear();
    if (!boleto_.Active() || boleto_.IsEmpty())
        return;
    const int empresa = db::currentCompany();
    PedidoSegundaVia p;
    p.empresa = empresa;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    p.usuario = usuario.userCode;
    p.filial = FilialTitulo;
    p.email = rdbEmail->isChecked();
    p.destinatarios = edtEmail->text().trimmed();
    p.assunto = edtAssunto->text();
    // The editor separates lines with a bare LF, while the request carries CRLF: "a", LF, "b" goes
    // from 3 characters to 4.
    p.mensagem = memMensagem->toPlainText().replace(u"\n"_s, u"\r\n"_s);
    p.nomeCliente = NomeCliente;
    p.opcoes = opcoesEmail;
    if (p.email)
        stbStatus->setText(u"Aguarde... Enviando e-mail"_s);
    Tdm_crp crp(*db_);
    db::Dataset filiais(*db_);
    filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = ?"_s);
    filiais.setParams({empresa});
    filiais.Open();
    const ResultadoSegundaVia r = GeraSegundaVia(cobranca(), crp, filiais, boleto_, p);
    stbStatus->setText(r.status);
    // With nothing sent the dialog stays open, leaving the status text readable and the fields
    // ready for another try.
    if (r.enviado)
        accept();
}

// Passing an empty function brings back the normal exec() path.
void TfrmBolSegVia::DefineExecucao(std::function<void(TfrmBolSegVia &)> f)
{
    execucao() = std::move(f);
}

void TfrmBolSegVia::Abre(db::Database &db, collection::TdmCobranca *cobranca, int bolId,
                         int filial, int codCli, const QString &nomeCliente, QWidget *parent)
{
    // The window lives on the stack, so it and any module held in propria_ are gone when Abre
    // returns. The fields below must be set before FormShow, which uses BolId and CodCli.
    TfrmBolSegVia janela(db, cobranca, parent);
    janela.BolId = bolId;
    janela.FilialTitulo = filial;
    janela.CodCli = codCli;
    janela.NomeCliente = nomeCliente;
    // A runner may never show the window, so no show event can be counted on to load it. FormShow
    // also sets boletoLido_, so a runner that does show it causes no second reading.
    if (execucao()) {
        janela.FormShow();
        execucao()(janela);
        return;
    }
    janela.exec();
}

} // namespace tarvo::receivables
