#include "collection/ui/frm_canc_boleto.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/baixa_lote_romaneio.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QLineEdit *caixaBoleto(QWidget *parent, const QString &name, int width, bool readOnly = true)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(width);
    return e;
}

QPushButton *botaoBoleto(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString flagUsuario(db::Database &db, int company, int user, const char *coluna)
{
    return db
        .scalar(u"SELECT "_s + QString::fromLatin1(coluna) +
                    u" FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                {company, user})
        .toString()
        .trimmed()
        .toUpper();
}

} // namespace

QString TfrmCancBoleto::Caption()
{
    return u":: Cancelamento de Boletos ::"_s;
}

TfrmCancBoleto::TfrmCancBoleto(QWidget *parent)
    : TfrmCancBoleto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmCancBoleto::TfrmCancBoleto(db::Database &db, QWidget *parent) : QWidget(parent), db_(&db)
{
    setObjectName(u"frmCancBoleto"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(u"TfrmCancBoleto"_s, this);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QFormLayout;
    edtBolID = caixaBoleto(this, u"edtBolID"_s, 160, false);
    edtBolID->setMaxLength(20);
    edtBolID->installEventFilter(this);
    topo->addRow(u"Número do Documento"_s, edtBolID);
    edtSitFlag = caixaBoleto(this, u"edtSitFlag"_s, 160);
    edtSitFlag->setMaxLength(15);
    topo->addRow(u"Situação"_s, edtSitFlag);
    layout->addLayout(topo);

    pgcCancBoleto = new QTabWidget(this);
    pgcCancBoleto->setObjectName(u"pgcCancBoleto"_s);
    auto *emissao = new QWidget(pgcCancBoleto);
    emissao->setObjectName(u"tsEmissao"_s);
    auto *fe = new QFormLayout(emissao);
    auto *cliente = new QHBoxLayout;
    edtCodCli = caixaBoleto(emissao, u"edtCodCli"_s, 70);
    edtRazaoSocial = caixaBoleto(emissao, u"edtRazaoSocial"_s, 300);
    cliente->addWidget(edtCodCli);
    cliente->addWidget(edtRazaoSocial, 1);
    fe->addRow(u"Cliente"_s, cliente);
    edtEmissao = caixaBoleto(emissao, u"edtEmissao"_s, 90);
    fe->addRow(u"Emissão"_s, edtEmissao);
    edtVencimento = caixaBoleto(emissao, u"edtVencimento"_s, 90);
    fe->addRow(u"Vencimento"_s, edtVencimento);
    edtValor = caixaBoleto(emissao, u"edtValor"_s, 110);
    edtValor->setAlignment(Qt::AlignRight);
    fe->addRow(u"Valor"_s, edtValor);
    pgcCancBoleto->addTab(emissao, u"Dados da Emissão"_s);

    auto *cancel = new QWidget(pgcCancBoleto);
    cancel->setObjectName(u"tsCancelamento"_s);
    auto *fc = new QFormLayout(cancel);
    edtUsuario = caixaBoleto(cancel, u"edtUsuario"_s, 160);
    fc->addRow(u"Usuário"_s, edtUsuario);
    edtData = caixaBoleto(cancel, u"edtData"_s, 130);
    fc->addRow(u"Data"_s, edtData);
    dbeMotCancel = caixaBoleto(cancel, u"dbeMotCancel"_s, 320);
    dbeMotCancel->setMaxLength(40);
    // Typing only on a live boleto; the reason is kept in upper case.
    connect(dbeMotCancel, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeMotCancel->cursorPosition();
        dbeMotCancel->setText(t.toUpper());
        dbeMotCancel->setCursorPosition(pos);
    });
    fc->addRow(u"Motivo do Cancelamento"_s, dbeMotCancel);
    pgcCancBoleto->addTab(cancel, u"Informação do Cancelamento"_s);
    layout->addWidget(pgcCancBoleto, 1);

    auto *botoes = new QHBoxLayout;
    btnAjuda = botaoBoleto(this, u"btnAjuda"_s, u"Ajuda"_s);
    botoes->addWidget(btnAjuda);
    botoes->addStretch(1);
    btnCancelar = botaoBoleto(this, u"btnCancelar"_s, u"Cancelar"_s);
    btnFechar = botaoBoleto(this, u"btnFechar"_s, u"Fechar"_s);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);

    connect(btnCancelar, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnCancelarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnAjudaClick(); }); });
    auto *ajuda = new QAction(this);
    ajuda->setShortcut(QKeySequence(Qt::Key_F1));
    ajuda->setShortcutContext(Qt::WindowShortcut);
    connect(ajuda, &QAction::triggered, this, [this] { ui::guarded([this] { btnAjudaClick(); }); });
    addAction(ajuda);
    limpa();
}

TfrmCancBoleto::~TfrmCancBoleto()
{
    ui::retiraInstanciaUnica(u"TfrmCancBoleto"_s, this);
}

void TfrmCancBoleto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TfrmCancBoleto::FormShow()
{
    pgcCancBoleto->setCurrentIndex(0);
}

bool TfrmCancBoleto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtBolID && event->type() == QEvent::FocusOut &&
        QApplication::focusWidget() != btnFechar)
        ui::guarded([this] { edtBolIDExit(); });
    return QWidget::eventFilter(watched, event);
}

void TfrmCancBoleto::limpa()
{
    boleto_.reset();
    for (QLineEdit *e : {edtSitFlag, edtCodCli, edtRazaoSocial, edtEmissao, edtVencimento,
                         edtValor, edtUsuario, edtData, dbeMotCancel})
        e->clear();
    dbeMotCancel->setReadOnly(true);
    btnCancelar->setEnabled(false);
}

void TfrmCancBoleto::exibe(const BoletoCancelamento &b)
{
    edtSitFlag->setText(b.sitFlag);
    edtCodCli->setText(b.codCli ? QString::number(b.codCli) : QString());
    edtRazaoSocial->setText(b.razaoSocial);
    edtEmissao->setText(b.emissao.toString(u"dd/MM/yyyy"_s));
    edtVencimento->setText(b.vencimento.toString(u"dd/MM/yyyy"_s));
    edtValor->setText(formatFloat(u"#,##0.00"_s, b.valor));
    edtUsuario->setText(b.usuarioCancel);
    edtData->setText(b.dataCancel.toString(u"dd/MM/yyyy hh:mm"_s));
    dbeMotCancel->setText(b.motivoCancel);
    dbeMotCancel->setReadOnly(b.flag != u"0"_s);
}

void TfrmCancBoleto::recusa(const QString &mensagem)
{
    MensagemSistema(mensagem, u"E"_s);
    edtBolID->setFocus();
}

void TfrmCancBoleto::edtBolIDExit()
{
    limpa();
    const QString digitado = edtBolID->text().trimmed();
    if (digitado.isEmpty())
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    const auto b = ConsultaBoletoCancelamento(*db_, company, digitado);
    if (!b) {
        recusa(u"Boleto não encontrado!"_s);
        return;
    }
    if (flagUsuario(*db_, company, user.userCode, "HABVISFIL") == u"S"_s &&
        !VisivelPorFilial(*db_, company, user.userCode, *b)) {
        recusa(u"Boleto não encontrado por regra de visualização aprimorada de usuário por"
               " filial."_s);
        return;
    }
    if (flagUsuario(*db_, company, user.userCode, "HABVISSUPER") == u"S"_s &&
        !VisivelPorSupervisor(*db_, company, user.userCode, *b)) {
        recusa(u"Boleto não encontrado por regra de visualização aprimorada de usuário por"
               " supervisor de vendas."_s);
        return;
    }
    boleto_ = b;
    exibe(*b);
    btnCancelar->setEnabled(true);
}

void TfrmCancBoleto::btnCancelarClick()
{
    if (!boleto_)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    // The menu row is not the only way in: the right is checked again here.
    if (!TemDireitoCancelarBoleto(*db_, company, user.userCode)) {
        MensagemSistema(u"Usuário sem permissão para cancelar boletos."_s, u"I"_s);
        return;
    }
    if (boleto_->flag == u"1"_s) {
        MensagemSistema(u"Cancelamento não permitido Boleto Liquidado"_s, u"I"_s);
        return;
    }
    if (boleto_->flag == u"2"_s) {
        MensagemSistema(u"Cancelamento não permitido Boleto já Cancelado"_s, u"I"_s);
        return;
    }
    const QString motivo = dbeMotCancel->text();
    if (motivo.trimmed().isEmpty()) {
        MensagemSistema(u"Informe o motivo do cancelamento"_s, u"I"_s);
        pgcCancBoleto->setCurrentIndex(1);
        dbeMotCancel->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma o cancelamento do boleto ?"_s, u"N"_s))
        return;
    if (boleto_->ocoReg == u"02"_s)
        MensagemSistema(u"Providenciar cancelamento do Boleto junto ao Banco: Cobrança"
                        " Registrada"_s,
                        u"I"_s);
    // The cancellation's date is the server's, as every document date.
    CancelaBoletoCobranca(*db_, company, *boleto_, user.nickname, motivo,
                          db::DataHoraServidor(*db_));
    // Shown again: the cancelled situation with who, when and why.
    const QString numero = boleto_->seuNumero.isEmpty() ? QString::number(boleto_->nossoNumero)
                                                        : boleto_->seuNumero;
    edtBolID->setText(numero);
    edtBolIDExit();
}

void TfrmCancBoleto::btnFecharClick()
{
    close();
}

void TfrmCancBoleto::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::receivables
