// The return page of the escritural centre: branch, bank, portfolio, payment form and the file,
// the optional booking into cash and banks, and "Capturar" through the portfolio's engine.

#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/motor_ry_boleto.h"
#include "collection/tdm_cobranca.h"
#include "collection/tipo_motor_boleto.h"
#include "collection/ui/janela_cobranca.h"
#include "collection/ui/painel_integracao_caixa.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/baixa_titulo_receber.h"
#include "receivables/ui/filtros_relatorio.h"
#include "receivables/ui/formas_pagamento.h"

#include <QComboBox>
#include <QDateTime>
#include <QFont>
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

namespace {

using namespace Qt::StringLiterals;

const QString kI = u"I"_s;

QComboBox *combo(QWidget *parent, const QString &name, int largura)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(largura);
    return c;
}

} // namespace

void TfrmGerCobEscr::montaRetorno()
{
    tbsRetorno = new QWidget(pgcPrincipal);
    tbsRetorno->setObjectName(u"tbsRetorno"_s);
    pgcPrincipal->addTab(tbsRetorno, u"...&Retorno..."_s);
    auto *layout = new QVBoxLayout(tbsRetorno);
    auto *g = new QGridLayout;
    dblckFilialRetorno = combo(tbsRetorno, u"dblckFilialRetorno"_s, 160);
    cbbBancoRet = combo(tbsRetorno, u"cbbBancoRet"_s, 160);
    cbbCarCobRet = combo(tbsRetorno, u"cbbCarCobRet"_s, 200);
    cbbFormaPagto = combo(tbsRetorno, u"cbbFormaPagto"_s, 160);
    const std::pair<const char16_t *, QComboBox *> campos[] = {
        {u"Filial", dblckFilialRetorno},
        {u"Banco", cbbBancoRet},
        {u"Carteira", cbbCarCobRet},
        {u"Forma de Pagamento", cbbFormaPagto}};
    int coluna = 0;
    for (const auto &[rotulo, c] : campos) {
        g->addWidget(new QLabel(QString::fromUtf16(rotulo), tbsRetorno), 0, coluna);
        g->addWidget(c, 1, coluna++);
    }
    layout->addLayout(g);
    auto *caminho = new QGroupBox(u"Caminho para captura do arquivo de retorno"_s, tbsRetorno);
    auto *c = new QHBoxLayout(caminho);
    edtPathArqIntRet = new QLineEdit(caminho);
    edtPathArqIntRet->setObjectName(u"edtPathArqIntRet"_s);
    sbtAbrirDialogoRet = botaoJanela(caminho, u"sbtAbrirDialogoRet"_s, u"..."_s);
    c->addWidget(edtPathArqIntRet, 1);
    c->addWidget(sbtAbrirDialogoRet);
    layout->addWidget(caminho);
    auto *integra = new QHBoxLayout;
    btnIntegracao = botaoJanela(tbsRetorno, u"btnIntegracao"_s, u"+"_s);
    btnIntegracao->setMaximumWidth(28);
    integra->addWidget(btnIntegracao);
    integra->addWidget(new QLabel(u"Lançamento Caixas e Bancos"_s, tbsRetorno));
    integra->addStretch(1);
    layout->addLayout(integra);
    layout->addWidget(montaIntegracaoRetorno(tbsRetorno));
    mmResultado = new QPlainTextEdit(tbsRetorno);
    mmResultado->setObjectName(u"mmResultado"_s);
    mmResultado->setReadOnly(true);
    mmResultado->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fonte(u"Courier New"_s);
    fonte.setStyleHint(QFont::Monospace);
    fonte.setBold(true);
    mmResultado->setFont(fonte);
    layout->addWidget(mmResultado, 1);
    rdgOrdemCaptura = new QGroupBox(u"Ordenação"_s, tbsRetorno);
    rdgOrdemCaptura->setObjectName(u"rdgOrdemCaptura"_s);
    auto *r = new QHBoxLayout(rdgOrdemCaptura);
    rdbCaptura = new QRadioButton(u"Captura"_s, rdgOrdemCaptura);
    rdbVendedor = new QRadioButton(u"Vendedor"_s, rdgOrdemCaptura);
    rdbVencimento = new QRadioButton(u"Vencimento"_s, rdgOrdemCaptura);
    for (QRadioButton *b : {rdbCaptura, rdbVendedor, rdbVencimento})
        r->addWidget(b);
    rdbCaptura->setChecked(true);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(rdgOrdemCaptura);
    rodape->addStretch(1);
    layout->addLayout(rodape);
    stbRetorno = barraStatusJanela(tbsRetorno, u"stbRetorno"_s, QString());
    layout->addWidget(stbRetorno);

    connect(cbbBancoRet, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbBancoRetChange(); }); });
    connect(cbbCarCobRet, &QComboBox::activated, this,
            [this] { ui::guarded([this] { cbbCarCobRetChange(); }); });
    connect(dblckFilialRetorno, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialRetornoChange(); }); });
    connect(sbtAbrirDialogoRet, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtAbrirDialogoRetClick(); }); });
    connect(btnIntegracao, &QPushButton::clicked, this, [this] { btnIntegracaoClick(); });
    connect(sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actGerarExecute(); }); });
    edtSenha->installEventFilter(this);
}

QWidget *TfrmGerCobEscr::montaIntegracaoRetorno(QWidget *pagina)
{
    const PainelIntegracaoCaixa p = MontaPainelIntegracaoCaixa(pagina);
    pnlIntegracao = p.pnlIntegracao;
    cbbPortador = p.cbbPortador;
    cbbConta = p.cbbConta;
    cbbPortadorCP = p.cbbPortadorCP;
    lblPortadorCP_ = p.lblPortadorCP;
    edtHistorico = p.edtHistorico;
    pnlSenha = p.pnlSenha;
    edtSenha = p.edtSenha;
    sbtOk = p.sbtOk;
    return pnlIntegracao;
}

PainelIntegracaoCaixa TfrmGerCobEscr::painelIntegracao() const
{
    return {pnlIntegracao, cbbPortador, cbbConta, cbbPortadorCP, lblPortadorCP_,
            edtHistorico,  pnlSenha,    edtSenha, sbtOk};
}

bool TfrmGerCobEscr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSenha && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::guarded([this] { actGerarExecute(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            pnlSenha->hide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmGerCobEscr::PreparaRetorno()
{
    PreencheComboFiliais(db_, receivables::EscopoUsuario(db_), false, dblckFilialRetorno);
    dblckFilialRetorno->setCurrentIndex(-1);
    cbbFormaPagto->clear();
    receivables::CarregaFormasPagamento(db_, cbbFormaPagto);
    cbbFormaPagto->setCurrentIndex(0);
    for (int i = 0; i < cbbFormaPagto->count(); ++i)
        if (cbbFormaPagto->itemText(i).contains(u"BOLETO"_s)) {
            cbbFormaPagto->setCurrentIndex(i);
            break;
        }
    edtPathArqIntRet->clear();
    // The holders and accounts come with the branch (dblckFilialRetornoChange).
    for (QComboBox *c : {cbbPortador, cbbConta, cbbPortadorCP}) {
        c->clear();
        c->addItem(QString());
    }
}

void TfrmGerCobEscr::btnIntegracaoClick()
{
    const bool mostra = btnIntegracao->text() == u"+"_s;
    btnIntegracao->setText(mostra ? u"-"_s : u"+"_s);
    pnlIntegracao->setVisible(mostra);
}

void TfrmGerCobEscr::dblckFilialRetornoChange()
{
    CarregaPortadoresContas();
}

void TfrmGerCobEscr::CarregaPortadoresContas()
{
    CarregaPainelIntegracaoCaixa(db_, painelIntegracao(), db::currentCompany(), usuarioAtual(),
                                 qMax(dblckFilialRetorno->currentData().toInt(), 0));
}

void TfrmGerCobEscr::cbbBancoRetChange()
{
    PreencheComboCarteiras(db_, receivables::EscopoUsuario(db_), cbbBancoRet->currentText().left(3),
                           false, cbbCarCobRet, TipoImpressaoDoMotor(TipoMotorBoleto::Ry),
                           TipoImpressaoDoMotor(TipoMotorBoleto::ACBr));
    cbbCarCobRet->setCurrentIndex(cbbCarCobRet->count() > 0 ? 0 : -1);
    cbbCarCobRetChange();
}

void TfrmGerCobEscr::AbreCarteiraRetorno()
{
    QSqlQuery q = db_.exec(u"SELECT DIRRETORNO FROM CB_CARCOB WHERE COD_EMP = ? AND COD_BAN = ?"
                           " AND COD_CAR = ?"_s,
                           {db::currentCompany(), cbbBancoRet->currentText().left(3),
                            cbbCarCobRet->currentText().left(3)});
    edtPathArqIntRet->setText(q.next() ? q.value(0).toString().trimmed() : QString());
}

void TfrmGerCobEscr::cbbCarCobRetChange()
{
    if (cbbBancoRet->currentText().trimmed().isEmpty() ||
        cbbCarCobRet->currentText().trimmed().isEmpty())
        return;
    AbreCarteiraRetorno();
    SelecionaIntegracaoCarteira();
    edtHistorico->setText(u"Ref.Liq. de Boletos - "_s + cbbBancoRet->currentText().trimmed() +
                          u" Cart. "_s + cbbCarCobRet->currentText().trimmed());
}

void TfrmGerCobEscr::SelecionaIntegracaoCarteira()
{
    QSqlQuery q = db_.exec(u"SELECT COD_PORT, COD_CTA, COD_PORT_CP FROM CB_CARCOB WHERE"
                           " COD_EMP = ? AND COD_BAN = ? AND COD_CAR = ?"_s,
                           {db::currentCompany(), cbbBancoRet->currentText().left(3),
                            cbbCarCobRet->currentText().left(3)});
    const bool temPortador = q.next() && q.value(0).toInt() > 0;
    if (temPortador && !pnlIntegracao->isVisible()) {
        btnIntegracao->setText(u"+"_s);
        btnIntegracaoClick();
    }
    SelecionaPainelIntegracaoCaixa(db_, painelIntegracao(), db::currentCompany(),
                                   temPortador ? q.value(0).toInt() : 0,
                                   temPortador ? q.value(1).toString().trimmed() : QString(),
                                   temPortador ? q.value(2).toInt() : 0);
}

void TfrmGerCobEscr::sbtAbrirDialogoRetClick()
{
    if (cbbBancoRet->currentText().trimmed().isEmpty() ||
        cbbCarCobRet->currentText().trimmed().isEmpty())
        return;
    QSqlQuery q = db_.exec(u"SELECT DIRRETORNO, EXTREMESSA FROM CB_CARCOB WHERE COD_EMP = ? AND"
                           " COD_BAN = ? AND COD_CAR = ?"_s,
                           {db::currentCompany(), cbbBancoRet->currentText().left(3),
                            cbbCarCobRet->currentText().left(3)});
    if (!q.next())
        return;
    const QString pasta = q.value(0).toString().trimmed();
    const QString extensao = q.value(1).toString().trimmed();
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Abrir;
    pedido.titulo = u"Arquivo de retorno"_s;
    pedido.inicio = pasta + u"*"_s + extensao;
    // Banks send their returns as .RET or .TXT whatever the remittances' extension.
    QStringList padroes;
    for (const QString &p :
         {extensao.isEmpty() ? QString() : u"*"_s + extensao, u"*.RET"_s, u"*.TXT"_s})
        if (!p.isEmpty() && !padroes.contains(p, Qt::CaseInsensitive))
            padroes << p;
    pedido.filtro = u"Arquivos de retorno (%1)"_s.arg(padroes.join(u' '));
    // A cancelled dialog leaves the path as it was.
    const QString escolhido = ui::EscolheArquivo(pedido);
    if (!escolhido.isEmpty())
        edtPathArqIntRet->setText(escolhido);
}

receivables::PedidoCapturaEscritural TfrmGerCobEscr::pedidoRetorno() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    receivables::PedidoCapturaEscritural p;
    p.usuario = {db::currentCompany(), user.nickname, user.name};
    p.codUsuario = usuarioAtual();
    p.banco = cbbBancoRet->currentText();
    p.carteira = cbbCarCobRet->currentText();
    p.filial = dblckFilialRetorno->currentData().toInt();
    p.caminho = edtPathArqIntRet->text().trimmed();
    p.formaPagto = cbbFormaPagto->currentText();
    p.portador = cbbPortador->currentText();
    p.conta = cbbConta->currentText();
    p.contrapartida =
        cbbPortadorCP->isVisibleTo(pnlIntegracao) ? cbbPortadorCP->currentText() : QString();
    p.historico = edtHistorico->text();
    p.senha = edtSenha->text();
    p.ordem = OrdemConferencia();
    return p;
}

bool TfrmGerCobEscr::ValidaIntegracaoCaixa()
{
    const receivables::ResultadoValidacao v = receivables::ValidaIntegracaoCaixa(
        db_, pedidoRetorno(), receivables::VerificacaoSenhasPortador());
    edtSenha->clear();
    if (v.estado == receivables::ValidacaoCaptura::PedeSenha) {
        if (!pnlIntegracao->isVisible()) {
            btnIntegracao->setText(u"+"_s);
            btnIntegracaoClick();
        }
        pnlSenha->show();
        edtSenha->setFocus();
        return false;
    }
    pnlSenha->hide();
    if (v.estado == receivables::ValidacaoCaptura::Recusada) {
        MensagemSistema(v.mensagem, kI);
        if (cbbPortador->currentText().trimmed().isEmpty()) {
            if (!pnlIntegracao->isVisible()) {
                btnIntegracao->setText(u"+"_s);
                btnIntegracaoClick();
            }
            cbbPortador->setFocus();
        }
        return false;
    }
    return true;
}

void TfrmGerCobEscr::DefineMotoresRetorno(collection::MotorRyBoleto *ry, MotorBoleto *acbr)
{
    motorRy_ = ry;
    motorACBr_ = acbr;
}

void TfrmGerCobEscr::CapturaRetorno()
{
    mostraRetorno(pedidoRetorno(), [this](const receivables::PedidoCapturaEscritural &p) {
        TdmCobranca &dm = ModuloDaJanela(nullptr, db_, dmPropria_);
        // The own engine is configured afresh for the portfolio at each capture.
        collection::MotorRyBoleto proprio;
        collection::MotorRyBoleto &ry = motorRy_ ? *motorRy_ : proprio;
        MotorBoleto &acbr = motorACBr_ ? *motorACBr_ : dm.ACBrBoleto();
        return receivables::CapturaRetornoEscritural(db_, ry, acbr, p);
    });
}

void TfrmGerCobEscr::mostraRetorno(const receivables::PedidoCapturaEscritural &pedido,
                                   const std::function<receivables::ResultadoCapturaEscritural(
                                       const receivables::PedidoCapturaEscritural &)> &captura)
{
    if (dblckFilialRetorno->currentIndex() < 0 || dblckFilialRetorno->currentData().toInt() <= 0) {
        MensagemSistema(u"Informe a filial!"_s, kI);
        dblckFilialRetorno->setFocus();
        return;
    }
    if (!ValidaIntegracaoCaixa())
        return;
    mmResultado->clear();
    receivables::PedidoCapturaEscritural p = pedido;
    Aguarde aguarde(stbRetorno);
    p.aoIntegrarCaixa = [&aguarde] { aguarde.mostra(u"Integrando Caixas e Bancos, aguarde..."_s); };
    p.confirmaRecaptura = [] {
        return ConfirmacaoSistema(u"Este arquivo de retorno já foi capturado. Deseja capturá-lo"
                                  " novamente?"_s,
                                  u"N"_s);
    };
    retorno_ = captura(p);
    capturado_ = {p.banco, p.carteira, p.caminho};
    for (const QString &erro : retorno_.errosGravacao)
        MensagemSistema(erro, u"E"_s);
    if (!retorno_.captura.mensagem.isEmpty())
        MensagemSistema(retorno_.captura.mensagem, kI);
    mmResultado->setPlainText(retorno_.captura.linhas.join(u'\n'));
    actImprimir->setEnabled(!retorno_.captura.titulos.isEmpty());
    if (!retorno_.captura.arquivoRenomeado.isEmpty())
        edtPathArqIntRet->setText(retorno_.captura.arquivoRenomeado);
}

receivables::OrdemConferencia TfrmGerCobEscr::OrdemConferencia() const
{
    if (rdbVendedor->isChecked())
        return receivables::OrdemConferencia::Vendedor;
    if (rdbVencimento->isChecked())
        return receivables::OrdemConferencia::Vencimento;
    return receivables::OrdemConferencia::Captura;
}

void TfrmGerCobEscr::actImprimirExecute()
{
    if (pgcPrincipal->currentWidget() != tbsRetorno || retorno_.captura.titulos.isEmpty())
        return;
    // The capture's own portfolio, even when the choice changed since.
    const report::Document doc = receivables::ImprimeConferenciaEscritural(
        retorno_.captura, capturado_.value(1), OrdemConferencia(), QDateTime::currentDateTime());
    report::ShowPreview(doc, u"Conferência de Captura das Ocorrências dos Boletos"_s, this);
}

} // namespace tarvo::collection
