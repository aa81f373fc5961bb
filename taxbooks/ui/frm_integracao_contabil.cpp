#include "taxbooks/ui/frm_integracao_contabil.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/tarvo_application.h"
#include "taxbooks/ui/frm_log_integracao_contabil.h"
#include "taxbooks/ui/frm_preview_integracao_contabil.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

const QString kDataVazia = u"  /  /  "_s;

QRadioButton *opcao(const QString &texto, const char *nome, QWidget *pai)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

QLineEdit *campoData(const char *nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setInputMask(u"99/99/99;_"_s);
    e->setMinimumWidth(90);
    return e;
}

bool vazia(const QLineEdit *e)
{
    QString t = e->text();
    t.remove(u'/');
    return t.trimmed().isEmpty();
}

} // namespace

QDate ConverteData(const QString &texto)
{
    const QStringList partes = texto.trimmed().split(u'/');
    if (partes.size() != 3)
        return {};
    bool d = false, m = false, a = false;
    const int dia = partes[0].trimmed().toInt(&d);
    const int mes = partes[1].trimmed().toInt(&m);
    const int ano = partes[2].trimmed().toInt(&a);
    if (!d || !m || !a || partes[2].trimmed().size() != 2)
        return {};
    return QDate(2000 + ano, mes, dia);
}

TfrmIntegracaoContabil::TfrmIntegracaoContabil(QWidget *parent)
    : TfrmIntegracaoContabil(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmIntegracaoContabil::TfrmIntegracaoContabil(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmIntegracaoContabil"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    montaTela();
    wwdbcbLayoutIntegracaoChange();
}

QString TfrmIntegracaoContabil::Caption()
{
    return u":: Integração Contábil ::"_s;
}

void TfrmIntegracaoContabil::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    auto *grpFilial = new QGroupBox(u"Filial"_s, this);
    cbbFilial = new QComboBox(grpFilial);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(320);
    (new QVBoxLayout(grpFilial))->addWidget(cbbFilial);
    auto *grpLayout = new QGroupBox(u"Layout Integração"_s, this);
    wwdbcbLayoutIntegracao = new QComboBox(grpLayout);
    wwdbcbLayoutIntegracao->setObjectName(u"wwdbcbLayoutIntegracao"_s);
    wwdbcbLayoutIntegracao->addItems({u"1- Prosoft"_s, u"2- DataPlus"_s, u"3- Prosis"_s,
                                      u"4- Folhamatic"_s, u"5- Cuca Fresca "_s,
                                      u"6- Contimatic"_s});
    (new QVBoxLayout(grpLayout))->addWidget(wwdbcbLayoutIntegracao);
    auto *topo = new QHBoxLayout;
    topo->addWidget(grpFilial, 2);
    topo->addWidget(grpLayout, 1);
    raiz->addLayout(topo);

    grbTipoLancto = new QGroupBox(u"Tipo de Lançamento"_s, this);
    grbTipoLancto->setObjectName(u"grbTipoLancto"_s);
    rdbPartidaSimples = opcao(u"LC 1 - Partida Simples"_s, "rdbPartidaSimples", grbTipoLancto);
    rdbPartidaDobrada = opcao(u"LC 2 - Partida Dobrada"_s, "rdbPartidaDobrada", grbTipoLancto);
    rdbPartidaSimples->setChecked(true);
    auto *lanc = new QVBoxLayout(grbTipoLancto);
    lanc->addWidget(rdbPartidaSimples);
    lanc->addWidget(rdbPartidaDobrada);
    grpLanc = new QGroupBox(u"Tipo de Lançamento"_s, this);
    grpLanc->setObjectName(u"grpLanc"_s);
    auto *digitacao = opcao(u"Digitação"_s, "rdbDigitacao", grpLanc);
    digitacao->setChecked(true);
    (new QVBoxLayout(grpLanc))->addWidget(digitacao);
    rdgTipo = new QGroupBox(u"Tipo de Movimento"_s, this);
    rdgTipo->setObjectName(u"rdgTipo"_s);
    rdbLiquidacaoCR = opcao(u"Liquidação - C.R"_s, "rdbLiquidacaoCR", rdgTipo);
    rdbLiquidacaoCP = opcao(u"Liquidação - C.P"_s, "rdbLiquidacaoCP", rdgTipo);
    rdbLiquidacaoCR->setChecked(true);
    auto *tipo = new QVBoxLayout(rdgTipo);
    tipo->addWidget(rdbLiquidacaoCR);
    tipo->addWidget(rdbLiquidacaoCP);
    auto *meio = new QHBoxLayout;
    meio->addWidget(grbTipoLancto);
    meio->addWidget(grpLanc);
    meio->addWidget(rdgTipo);
    raiz->addLayout(meio);

    auto *periodo = new QGroupBox(u"Período"_s, this);
    auto *per = new QHBoxLayout(periodo);
    mskDtIni = campoData("mskDtIni", periodo);
    mskDtfim = campoData("mskDtfim", periodo);
    per->addWidget(new QLabel(u"De"_s, periodo));
    per->addWidget(mskDtIni);
    per->addWidget(new QLabel(u"até"_s, periodo));
    per->addWidget(mskDtfim);
    per->addStretch(1);
    auto *historico = new QGroupBox(u"Histórico Padrão - ProSis :"_s, this);
    auto *his = new QHBoxLayout(historico);
    edtHisPdrForn = new QLineEdit(u"999"_s, historico);
    edtHisPdrForn->setObjectName(u"edtHisPdrForn"_s);
    edtHisPdrDesp = new QLineEdit(u"997"_s, historico);
    edtHisPdrDesp->setObjectName(u"edtHisPdrDesp"_s);
    for (QLineEdit *e : {edtHisPdrForn, edtHisPdrDesp}) {
        e->setMaxLength(3);
        e->setMaximumWidth(60);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
    }
    his->addWidget(new QLabel(u"Fornecedor"_s, historico));
    his->addWidget(edtHisPdrForn);
    his->addWidget(new QLabel(u"Despesa"_s, historico));
    his->addWidget(edtHisPdrDesp);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(periodo);
    baixo->addWidget(historico);
    raiz->addLayout(baixo);

    auto *folha = new QHBoxLayout;
    btnPreview = new QPushButton(u"Pré-visualização"_s, this);
    btnPreview->setObjectName(u"btnPreview"_s);
    btnHistoricoGeracao = new QPushButton(u"Histórico de geração"_s, this);
    btnHistoricoGeracao->setObjectName(u"btnHistoricoGeracao"_s);
    btnHistoricoGeracao->setToolTip(u"Histórico das integrações geradas, com possibilidade de "
                                    "exportar o arquivo 'txt'."_s);
    folha->addWidget(btnPreview);
    folha->addWidget(btnHistoricoGeracao);
    folha->addStretch(1);
    raiz->addLayout(folha);

    auto *barra = new QHBoxLayout;
    btnGerar = new QPushButton(u"Gerar"_s, this);
    btnGerar->setObjectName(u"btnGerar"_s);
    pgbProgresso = new QProgressBar(this);
    pgbProgresso->setObjectName(u"pgbProgresso"_s);
    pgbProgresso->setValue(0);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(btnGerar);
    barra->addWidget(pgbProgresso, 1);
    barra->addWidget(btnAjuda);
    barra->addWidget(btnFechar);
    raiz->addLayout(barra);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(u"stbPrincipal"_s);
    stbPrincipal->addPermanentWidget(new QLabel(u"UF_frmIntegracaoContabil"_s, stbPrincipal));
    raiz->addWidget(stbPrincipal);

    connect(wwdbcbLayoutIntegracao, &QComboBox::currentIndexChanged, this,
            [this] { wwdbcbLayoutIntegracaoChange(); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPreviewClick(); }); });
    connect(btnHistoricoGeracao, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnHistoricoGeracaoClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmIntegracaoContabil::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmIntegracaoContabil::FormShow()
{
    CarregaFiliais(db::currentCompany());
}

void TfrmIntegracaoContabil::CarregaFiliais(int empresa)
{
    cbbFilial->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {empresa});
    while (q.next())
        cbbFilial->addItem(q.value(0).toString() + u"-"_s + q.value(1).toString().trimmed(),
                           q.value(0).toInt());
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
}

void TfrmIntegracaoContabil::wwdbcbLayoutIntegracaoChange()
{
    const auto layout = LayoutIntegracao(wwdbcbLayoutIntegracao->currentIndex());
    const bool folhamatic = layout == LayoutIntegracao::Folhamatic;
    grbTipoLancto->setEnabled(layout == LayoutIntegracao::Prosoft);
    grbTipoLancto->setVisible(!folhamatic);
    grpLanc->setVisible(folhamatic);
    btnPreview->setVisible(folhamatic);
    btnHistoricoGeracao->setVisible(folhamatic);
    edtHisPdrForn->setEnabled(!folhamatic);
    edtHisPdrDesp->setEnabled(!folhamatic);
}

bool TfrmIntegracaoContabil::ValidaDatas()
{
    if (vazia(mskDtIni)) {
        MensagemSistema(u"Por favor, informe a data inicial."_s, u"I"_s);
        mskDtIni->setFocus();
        return false;
    }
    if (vazia(mskDtfim)) {
        MensagemSistema(u"Por favor, informe a data final."_s, u"I"_s);
        mskDtfim->setFocus();
        return false;
    }
    return true;
}

std::optional<PedidoIntegracao> TfrmIntegracaoContabil::pedido()
{
    if (!ValidaDatas())
        return std::nullopt;
    PedidoIntegracao p;
    p.empresa = db::currentCompany();
    p.filial = cbbFilial->currentData().toInt();
    if (p.filial <= 0) {
        MensagemSistema(u"Cadastre uma filial."_s, u"I"_s);
        return std::nullopt;
    }
    p.inicio = ConverteData(mskDtIni->text());
    p.fim = ConverteData(mskDtfim->text());
    if (!p.inicio.isValid() || !p.fim.isValid()) {
        MensagemSistema(u"Data Inválida"_s, u"I"_s);
        return std::nullopt;
    }
    p.layout = LayoutIntegracao(wwdbcbLayoutIntegracao->currentIndex());
    p.partidaDobrada = p.layout == LayoutIntegracao::Prosoft && rdbPartidaDobrada->isChecked();
    p.movimento =
        rdbLiquidacaoCR->isChecked() ? MovimentoIntegracao::Receber : MovimentoIntegracao::Pagar;
    p.historicoFornecedor = edtHisPdrForn->text().trimmed();
    p.historicoDespesa = edtHisPdrDesp->text().trimmed();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    p.usuario = usuario.userCode;
    p.nomeUsuario = usuario.name;
    return p;
}

void TfrmIntegracaoContabil::btnGerarClick()
{
    const std::optional<PedidoIntegracao> p = pedido();
    if (!p)
        return;
    const bool comPeriodoVazio =
        p->layout == LayoutIntegracao::Folhamatic || p->layout == LayoutIntegracao::CucaFresca;
    if (comPeriodoVazio && !HaMovimento(db_, *p)) {
        MensagemSistema(u"Período sem movimentação."_s, u"I"_s);
        return;
    }
    // Built whole before the file is asked: a refused run writes nothing and logs nothing.
    ResultadoIntegracao r;
    const jobs::JobOutcome fim = jobs::runJob(JobGeraIntegracaoContabil(db_, *p, r));
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    if (fim.cancelado()) {
        stbPrincipal->showMessage(u"Geração cancelada: nenhum arquivo foi gravado."_s);
        return;
    }
    ui::PedidoArquivo escolha;
    escolha.tipo = ui::PedidoArquivo::Tipo::Salvar;
    escolha.filtro = u"Aquivo de Integração Contábil (*.txt)"_s;
    escolha.sufixoPadrao = u"txt"_s;
    const QString caminho = ui::EscolheArquivo(escolha);
    if (caminho.isEmpty())
        return;
    stbPrincipal->showMessage(u"Exportando dados para: "_s + caminho);
    pgbProgresso->setMaximum(std::max(1, r.registros));
    try {
        GravaIntegracaoContabil(db_, *p, r, caminho);
    } catch (const Error &e) {
        fimDaGeracao(QString());
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    pgbProgresso->setValue(pgbProgresso->maximum());
    const bool aparte = p->partidaDobrada || p->layout == LayoutIntegracao::Contimatic;
    if (aparte) {
        fimDaGeracao(QString());
        if (r.haDados)
            MensagemSistema(u"Arquivo Gerado com sucesso !"_s, u"I"_s);
        else if (!r.aviso.isEmpty())
            MensagemSistema(r.aviso, u"I"_s);
        return;
    }
    fimDaGeracao(r.registros >= 1 ? u"Arquivo de integração gerado com sucesso"_s : QString());
}

void TfrmIntegracaoContabil::fimDaGeracao(const QString &status)
{
    pgbProgresso->setValue(0);
    if (status.isEmpty())
        stbPrincipal->clearMessage();
    else
        stbPrincipal->showMessage(status);
    btnFechar->setFocus();
}

void TfrmIntegracaoContabil::btnPreviewClick()
{
    std::optional<PedidoIntegracao> p = pedido();
    if (!p)
        return;
    p->layout = LayoutIntegracao::Folhamatic;
    QList<QStringList> linhas;
    try {
        if (!HaMovimento(db_, *p)) {
            MensagemSistema(u"Período sem movimentação."_s, u"I"_s);
            return;
        }
        linhas = LinhasPreviewFolhamatic(db_, *p);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Houve um erro ao preparar a pré-visualização dos dados. Msg. original: "_s +
                errorMessage(e),
            u"E"_s);
    }
    auto *preview = new TfrmPreviewIntegracaoContabil(linhas, this);
    preview->setWindowFlag(Qt::Window);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
}

void TfrmIntegracaoContabil::btnHistoricoGeracaoClick()
{
    auto *log = new TfrmLogIntegracaoContabil(db_, this);
    log->setWindowFlag(Qt::Window);
    log->setWindowModality(Qt::ApplicationModal);
    log->show();
}

} // namespace tarvo::taxbooks
