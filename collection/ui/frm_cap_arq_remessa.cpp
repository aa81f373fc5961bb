#include "collection/ui/frm_cap_arq_remessa.h"

#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "collection/ui/janela_cobranca.h"
#include "collection/ui/painel_integracao_caixa.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/ui/formas_pagamento.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

#include <optional>

namespace tarvo::collection {

using namespace Qt::StringLiterals;

namespace {

const QString kI = u"I"_s;

QComboBox *lista(QWidget *parent, const QString &name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(width);
    return c;
}

// The user left the field; another window taking the focus, or this one closing, is no exit.
bool saidaDoCampo(const QFocusEvent *e)
{
    switch (e->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

QString TfrmCapArqRemessa::Caption()
{
    return u":: Captura Liquidações ::"_s;
}

TfrmCapArqRemessa::TfrmCapArqRemessa(QWidget *parent)
    : TfrmCapArqRemessa(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

TfrmCapArqRemessa::TfrmCapArqRemessa(db::Database &db, ContaCobreBem *conta, QWidget *parent)
    : QWidget(parent), db_(&db), conta_(conta)
{
    setObjectName(u"frmCapArqRemessa"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

QWidget *TfrmCapArqRemessa::montaIntegracao()
{
    const PainelIntegracaoCaixa p = MontaPainelIntegracaoCaixa(this);
    pnlIntegracao = p.pnlIntegracao;
    cbbPortador = p.cbbPortador;
    cbbConta = p.cbbConta;
    cbbPortadorCP = p.cbbPortadorCP;
    edtHistorico = p.edtHistorico;
    pnlSenha = p.pnlSenha;
    edtSenha = p.edtSenha;
    sbtOk = p.sbtOk;
    lblPortadorCP_ = p.lblPortadorCP;
    return pnlIntegracao;
}

void TfrmCapArqRemessa::monta()
{
    auto *layout = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edtBanCob = new QLineEdit(this);
    edtBanCob->setObjectName(u"edtBanCob"_s);
    edtBanCob->setMaxLength(3);
    edtBanCob->setMaximumWidth(60);
    cbbCarCob = lista(this, u"cbbCarCob"_s, 200);
    cbbNomArq = lista(this, u"cbbNomArq"_s, 220);
    cbbFormaPagto = lista(this, u"cbbFormaPagto"_s, 200);
    btnCapturar = botaoJanela(this, u"btnCapturar"_s, u"&Capturar"_s);
    g->addWidget(new QLabel(u"Banco"_s, this), 0, 0);
    g->addWidget(edtBanCob, 1, 0);
    g->addWidget(new QLabel(u"Carteira"_s, this), 0, 1);
    g->addWidget(cbbCarCob, 1, 1);
    g->addWidget(new QLabel(u"Arquivo"_s, this), 0, 2);
    g->addWidget(cbbNomArq, 1, 2);
    g->addWidget(new QLabel(u"Forma de Pagamento"_s, this), 0, 3);
    g->addWidget(cbbFormaPagto, 1, 3);
    g->addWidget(btnCapturar, 1, 4);
    layout->addLayout(g);
    auto *integra = new QHBoxLayout;
    btnIntegracao = botaoJanela(this, u"btnIntegracao"_s, u"-"_s);
    btnIntegracao->setMaximumWidth(28);
    integra->addWidget(btnIntegracao);
    integra->addWidget(new QLabel(u"Integração Caixas e Bancos"_s, this));
    integra->addStretch(1);
    layout->addLayout(integra);
    layout->addWidget(montaIntegracao());
    mmResultado = new QPlainTextEdit(this);
    mmResultado->setObjectName(u"mmResultado"_s);
    mmResultado->setReadOnly(true);
    mmResultado->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mmResultado->setMinimumHeight(200);
    layout->addWidget(mmResultado, 1);
    auto *botoes = new QHBoxLayout;
    rdgOrdenacao = new QGroupBox(u"Ordenação"_s, this);
    rdgOrdenacao->setObjectName(u"rdgOrdenacao"_s);
    auto *r = new QHBoxLayout(rdgOrdenacao);
    rdbCaptura = new QRadioButton(u"Captura"_s, rdgOrdenacao);
    rdbVendedor = new QRadioButton(u"Vendedor"_s, rdgOrdenacao);
    rdbVencimento = new QRadioButton(u"Vencimento"_s, rdgOrdenacao);
    for (QRadioButton *b : {rdbCaptura, rdbVendedor, rdbVencimento})
        r->addWidget(b);
    rdbCaptura->setChecked(true);
    btnAjuda = botaoJanela(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnImprimir = botaoJanela(this, u"btnImprimir"_s, u"&Imprimir"_s);
    btnImprimir->setEnabled(false);
    btnFechar = botaoJanela(this, u"btnFechar"_s, u"&Fechar"_s);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(rdgOrdenacao);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    stbCapArqRemessa = barraStatusJanela(this, u"stbCapArqRemessa"_s, QString());
    layout->addWidget(stbCapArqRemessa);

    connect(btnCapturar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCapturarClick(); }); });
    connect(sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(btnIntegracao, &QPushButton::clicked, this, [this] { btnIntegracaoClick(); });
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAjudaClick(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    for (QObject *o : {static_cast<QObject *>(edtBanCob), static_cast<QObject *>(cbbCarCob),
                       static_cast<QObject *>(edtSenha)})
        o->installEventFilter(this);
    atalhoAjuda(this, [this] { btnAjudaClick(); });
}

void TfrmCapArqRemessa::UsaNoAssistente()
{
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
}

void TfrmCapArqRemessa::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    // Bank files are guarded by the right itself, not only by the menu.
    abreComDireito(
        this,
        [this] {
            receivables::ExigeDireitoCaptura(*db_, db::currentCompany(), usuarioAtual());
        },
        [this] { FormShow(); });
}

bool TfrmCapArqRemessa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && saidaDoCampo(static_cast<QFocusEvent *>(event)) &&
        !btnFechar->hasFocus()) {
        if (watched == edtBanCob)
            ui::guarded([this] { edtBanCobExit(); });
        else if (watched == cbbCarCob)
            ui::guarded([this] { cbbCarCobExit(); });
    }
    if (watched == edtSenha && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { sbtOkClick(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            pnlSenha->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCapArqRemessa::FormShow()
{
    cbbFormaPagto->clear();
    receivables::CarregaFormasPagamento(*db_, cbbFormaPagto);
    cbbFormaPagto->setCurrentIndex(0);
    for (int i = 1; i < cbbFormaPagto->count(); ++i)
        if (cbbFormaPagto->itemText(i).contains(u"BOLETO"_s)) {
            cbbFormaPagto->setCurrentIndex(i);
            break;
        }
    CarregaCombosIntegracao();
    btnIntegracao->setText(u"-"_s);
    btnIntegracaoClick();
}

PainelIntegracaoCaixa TfrmCapArqRemessa::painel() const
{
    return {pnlIntegracao, cbbPortador, cbbConta, cbbPortadorCP, lblPortadorCP_, edtHistorico,
            pnlSenha, edtSenha, sbtOk};
}

void TfrmCapArqRemessa::CarregaCombosIntegracao()
{
    CarregaPainelIntegracaoCaixa(*db_, painel(), db::currentCompany(), usuarioAtual(), 0);
}

void TfrmCapArqRemessa::btnIntegracaoClick()
{
    const bool mostra = btnIntegracao->text() == u"+"_s;
    btnIntegracao->setText(mostra ? u"-"_s : u"+"_s);
    pnlIntegracao->setVisible(mostra);
}

void TfrmCapArqRemessa::edtBanCobExit()
{
    if (edtBanCob->text().trimmed().isEmpty()) {
        MensagemSistema(u"Código Bancário não preenchido !"_s, kI);
        edtBanCob->setFocus();
        return;
    }
    preencheCarteirasDoBanco(*db_, edtBanCob, cbbCarCob,
                             TipoImpressaoDoMotor(TipoMotorBoleto::CobreBem));
    CarregaCombosIntegracao();
}

void TfrmCapArqRemessa::cbbCarCobExit()
{
    const int empresa = db::currentCompany();
    const QString banco = edtBanCob->text().trimmed();
    const QString carteira = cbbCarCob->currentText().left(3).trimmed();
    QSqlQuery q = db_->exec(u"SELECT DIRRETORNO, EXTREMESSA, COD_PORT, COD_CTA, COD_PORT_CP"
                            " FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                            {empresa, banco, carteira});
    if (!q.next())
        return;
    cbbNomArq->clear();
    const QDir pasta(q.value(0).toString().trimmed());
    cbbNomArq->addItems(pasta.entryList({u"*"_s + q.value(1).toString().trimmed()},
                                        QDir::Files, QDir::Name));
    if (cbbNomArq->count() > 0)
        cbbNomArq->setCurrentIndex(0);
    const QString nome =
        db_->scalar(u"SELECT NOME FROM CB_BANCOB WHERE COD_EMP = ? AND COD_BAN = ?"_s,
                    {empresa, banco}).toString();
    edtHistorico->setText(u"Ref.Liq. de Boletos - "_s + nome.trimmed() + u" Cart. "_s +
                          cbbCarCob->currentText().trimmed());
    SelecionaIntegracaoCarteira(q.value(2).toInt(), q.value(3).toString().trimmed(),
                                q.value(4).toInt());
}

void TfrmCapArqRemessa::SelecionaIntegracaoCarteira(int codPort, const QString &codCta,
                                                    int codPortCp)
{
    if (codPort > 0) {
        btnIntegracao->setText(u"+"_s);
        btnIntegracaoClick();
    }
    SelecionaPainelIntegracaoCaixa(*db_, painel(), db::currentCompany(), codPort, codCta,
                                   codPortCp);
}

receivables::PedidoCaptura TfrmCapArqRemessa::pedido() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    receivables::PedidoCaptura p;
    p.usuario = {db::currentCompany(), user.nickname, user.name};
    p.codUsuario = usuarioAtual();
    p.banco = edtBanCob->text().trimmed();
    p.carteira = cbbCarCob->currentText();
    p.arquivo = cbbNomArq->currentText();
    p.formaPagto = cbbFormaPagto->currentText();
    p.portador = cbbPortador->currentText();
    p.conta = cbbConta->currentText();
    p.contrapartida = cbbPortadorCP->isVisible() ? cbbPortadorCP->currentText() : QString();
    p.historico = edtHistorico->text();
    p.senha = edtSenha->text();
    return p;
}

void TfrmCapArqRemessa::btnCapturarClick()
{
    receivables::PedidoCaptura p = pedido();
    const receivables::ResultadoValidacao v =
        receivables::ValidaIntegracao(*db_, p, receivables::VerificacaoSenhasPortador());
    edtSenha->clear();
    if (v.estado == receivables::ValidacaoCaptura::PedeSenha) {
        pnlIntegracao->show();
        btnIntegracao->setText(u"-"_s);
        pnlSenha->show();
        edtSenha->setFocus();
        return;
    }
    pnlSenha->hide();
    if (v.estado == receivables::ValidacaoCaptura::Recusada) {
        MensagemSistema(v.mensagem, kI);
        return;
    }
    // The account a test gives, else the workstation's CobreBem engine.
    std::optional<MotorCobreBem> dado;
    if (conta_)
        dado.emplace(*conta_);
    MotorCobreBem *motor = dado ? &*dado : nullptr;
    if (!motor && dmCobranca())
        motor = dmCobranca()->MotorCobreBemX();
    if (!motor)
        throw Error(u"Componente de boleto CobreBem não está instalado nesta estação."_s);
    mmResultado->clear();
    btnImprimir->setEnabled(false);
    {
        Aguarde aguarde(stbCapArqRemessa);
        p.aoIntegrarCaixa = [&aguarde] {
            aguarde.mostra(u"Integrando Caixas e Bancos, aguarde..."_s);
        };
        resultado_ = receivables::CapturaRetorno(*db_, *motor, p);
        capturado_ = {p.banco, p.carteira, p.arquivo};
    }
    if (!resultado_.mensagem.isEmpty()) {
        MensagemSistema(resultado_.mensagem, kI);
        return;
    }
    mmResultado->setPlainText(resultado_.linhas.join(u'\n'));
    btnImprimir->setEnabled(!resultado_.titulos.isEmpty());
    cbbCarCobExit(); // the captured file leaves the list
}

receivables::OrdemConferencia TfrmCapArqRemessa::Ordem() const
{
    if (rdbVendedor->isChecked())
        return receivables::OrdemConferencia::Vendedor;
    if (rdbVencimento->isChecked())
        return receivables::OrdemConferencia::Vencimento;
    return receivables::OrdemConferencia::Captura;
}

void TfrmCapArqRemessa::btnImprimirClick()
{
    const QDateTime agora = QDateTime::currentDateTime();
    // The capture's own bank, portfolio and file, even when the choices changed since.
    const report::Document doc =
        receivables::ImprimeConferenciaCaptura(resultado_, capturado_.value(1), Ordem(), agora);
    const QString caminho = receivables::CaminhoPdfConferencia(
        capturado_.value(0), capturado_.value(1), capturado_.value(2), agora);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    report::writePdf(doc, caminho, Caption());
    ultimoPdf_ = caminho;
    report::ShowPreview(doc, Caption(), this);
}

void TfrmCapArqRemessa::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::collection
