#include "nfe/ui/frm_transf_filiais.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/frm_etapa_nfe.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QAbstractItemDelegate>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarvo::nfe {

namespace {

QPointer<TfrmTransfFiliais> &instancia()
{
    static QPointer<TfrmTransfFiliais> aberta;
    return aberta;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

QTableWidget *grade(const char *nome, const QStringList &titulos, QWidget *pai)
{
    auto *g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// A unit lookup showing the product's unit; the unit itself comes from the product.
QComboBox *unidade(const char *nome, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->setEnabled(false);
    c->setMaximumWidth(80);
    return c;
}

QLineEdit *campo(const char *nome, QWidget *pai, bool leitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(leitura);
    return e;
}

const QStringList kColunasItens{u"Cód. Produto"_s, u"Descrição"_s,   u"Quantidade"_s,
                                u"Unid."_s,        u"Vr. Unit."_s,   u"Fator"_s,
                                u"Fator Unid."_s,  u"Pad. Enc."_s,   u"PE Unid."_s,
                                u"Peso Bruto"_s,   u"Peso Líquido"_s};

} // namespace

QString TfrmTransfFiliais::Caption()
{
    return u":: Assistente de Transferência entre Filiais ::"_s;
}

TfrmTransfFiliais *TfrmTransfFiliais::Instancia()
{
    return instancia().data();
}

TfrmTransfFiliais::TfrmTransfFiliais(TdmNFe &dm, StatusSefaz &status, QWidget *parent)
    : ui::Wizard(parent), dm_(dm), status_(status)
{
    setObjectName(u"TfrmTransfFiliais"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    instancia() = this;
    instalaAssistentesNFe(this);

    jvWizInicio = addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    jvWizComposicao =
        addStep(u"Composição"_s, u"Composição"_s,
                u"Selecione os itens e suas respectivas quantidades que entrarão no processo de"
                "Transferência para a Filial de Destino"_s,
                criaComposicao());
    jvWizResumo =
        addStep(u"Resumo"_s, u"Resumo"_s, u"Confira os dados da Transferência"_s, criaResumo());
    jvWizGerar =
        addStep(u"Iniciar Transferência"_s, u"Iniciar Transferência"_s,
                u"Aguarde enquanto os processos de Transferência são realizados"_s, criaGerar());
    jvWizGerarNFe = addStep(u"Gerar NFe"_s, u"Gerar NFe"_s,
                            u"Acompanhe o processo de geração da Nota Fiscal de Transferência"_s,
                            criaGerarNFe());
    JvWizardGeraLancEntrada =
        addStep(u"Entrada da NFe"_s, u"Entrada da NFe"_s,
                u"Aguarde enquanto os processos de Transferência são finalizados"_s, criaEntrada());
    jvWizFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), criaFim());

    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo"_s);
    setCancelCaption(u"Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjuda(); });
    onCancel = [this] { return confirmaFechar(); };
    ligaPaginas();
    resize(1000, 640);
    move(0, 0);
    start(jvWizInicio);
    Inicializa();
}

TfrmTransfFiliais::~TfrmTransfFiliais()
{
    LimpaAssistente();
    if (&assistentesNFe() == this)
        instalaAssistentesNFe(nullptr);
    if (instancia() == this)
        instancia() = nullptr;
}

// --- Pages.

QWidget *TfrmTransfFiliais::criaInicio()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    for (const QString &t : {u"Emissão do Pedido de Venda referente ao que será transferido à "
                             "Filial de Destino;"_s,
                             u"Emissão e geração da Nota Fiscal que manterá vinculo com o pedido "
                             "de transferência;"_s,
                             u"Movimentação dos Estoques das Filiais de Origem e Destino;"_s}) {
        auto *tarefa = new QLabel(u"• "_s + t, w);
        tarefa->setWordWrap(true);
        l->addWidget(tarefa);
    }
    lblPendentes = new QLabel(u"Exite(m) documento(s) pendente(s). Selecione o que deseja fazer "
                              "com ele(s):"_s,
                              w);
    lblPendentes->setObjectName(u"lblPendentes"_s);
    l->addWidget(lblPendentes);
    auto *opcoes = new QHBoxLayout;
    rdbNovo = new QRadioButton(u"Novo"_s, w);
    rdbNovo->setObjectName(u"rdbNovo"_s);
    rdbContinuar = new QRadioButton(u"Continuar"_s, w);
    rdbContinuar->setObjectName(u"rdbContinuar"_s);
    escolha_ = new QButtonGroup(w);
    escolha_->addButton(rdbNovo, 0);
    escolha_->addButton(rdbContinuar, 1);
    opcoes->addWidget(rdbNovo);
    opcoes->addWidget(rdbContinuar);
    opcoes->addStretch();
    l->addLayout(opcoes);
    grpPendentes = new QGroupBox(u"Transferência(s) pendente(s)"_s, w);
    grpPendentes->setObjectName(u"grpPendentes"_s);
    auto *g = new QVBoxLayout(grpPendentes);
    grdPendentes =
        grade("grdPendentes",
              {u"Cód. Transf."_s, u"Filial Origem"_s, u"Filial Destino"_s, u"Data"_s, u"Usuário"_s},
              grpPendentes);
    g->addWidget(grdPendentes);
    l->addWidget(grpPendentes, 1);
    connect(rdbNovo, &QRadioButton::toggled, this,
            [this](bool novo) { grdPendentes->setEnabled(!novo); });
    return w;
}

QWidget *TfrmTransfFiliais::criaComposicao()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *filiais = new QGridLayout;
    cbbFilialOrg = new QComboBox(w);
    cbbFilialOrg->setObjectName(u"cbbFilialOrg"_s);
    cbbFilialDest = new QComboBox(w);
    cbbFilialDest->setObjectName(u"cbbFilialDest"_s);
    cbbFilialOrg->setProperty("tag", 1);
    cbbFilialDest->setProperty("tag", 1);
    dblkcbbDescTransp = new QComboBox(w);
    dblkcbbDescTransp->setObjectName(u"dblkcbbDescTransp"_s);
    filiais->addWidget(new QLabel(u"Filial Origem"_s, w), 0, 0);
    filiais->addWidget(new QLabel(u"Filial Destino"_s, w), 0, 1);
    filiais->addWidget(new QLabel(u"Transportadora"_s, w), 0, 2);
    filiais->addWidget(cbbFilialOrg, 1, 0);
    filiais->addWidget(cbbFilialDest, 1, 1);
    filiais->addWidget(dblkcbbDescTransp, 1, 2);
    l->addLayout(filiais);

    auto *produto = new QGridLayout;
    edtCodProd = campo("edtCodProd", w);
    edtCodProd->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), w));
    edtCodProd->setProperty("tag", 1);
    cxbtnPesqProd = new QToolButton(w);
    cxbtnPesqProd->setObjectName(u"cxbtnPesqProd"_s);
    cxbtnPesqProd->setText(u"..."_s);
    edtDescricao = campo("edtDescricao", w, true);
    edtFatorQtd = campo("edtFatorQtd", w);
    wwdblckFatorUnid = unidade("wwdblckFatorUnid", w);
    edtQtd = campo("edtQtd", w);
    edtQtd->setProperty("tag", 1);
    wwdblckUnid = unidade("wwdblckUnid", w);
    edtPEQtd = campo("edtPEQtd", w);
    wwdblckPEUnid = unidade("wwdblckPEUnid", w);
    edtVrUnit = campo("edtVrUnit", w, true);
    const QList<std::pair<QString, QList<QWidget *>>> colunas{
        {u"Cód. Prod."_s, {edtCodProd, cxbtnPesqProd}},
        {u"Descrição"_s, {edtDescricao}},
        {u"|------Fator-----|"_s, {edtFatorQtd, wwdblckFatorUnid}},
        {u"Qtd."_s, {edtQtd}},
        {u"Unid."_s, {wwdblckUnid}},
        {u"|---Encaix.----|"_s, {edtPEQtd, wwdblckPEUnid}},
        {u"Vr.Unit."_s, {edtVrUnit}}};
    // Short figures keep a short box so the description gets the room.
    for (QLineEdit *e : {edtCodProd, edtFatorQtd, edtQtd, edtPEQtd, edtVrUnit})
        e->setMaximumWidth(80);
    edtDescricao->setMinimumWidth(260);
    int coluna = 0;
    for (const auto &[titulo, campos] : colunas) {
        produto->addWidget(new QLabel(titulo, w), 0, coluna);
        auto *linha = new QHBoxLayout;
        for (QWidget *c : campos)
            linha->addWidget(c);
        produto->addLayout(linha, 1, coluna);
        ++coluna;
    }
    produto->setColumnStretch(1, 3);
    l->addLayout(produto);

    auto *botoes = new QHBoxLayout;
    btnAdicionar = new QPushButton(u"Adicionar"_s, w);
    btnAdicionar->setObjectName(u"btnAdicionar"_s);
    btnEditar = new QPushButton(u"Editar"_s, w);
    btnEditar->setObjectName(u"btnEditar"_s);
    btnCancelar = new QPushButton(u"Cancelar"_s, w);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnRemover = new QPushButton(u"Remover"_s, w);
    btnRemover->setObjectName(u"btnRemover"_s);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnCancelar, btnRemover}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    l->addLayout(botoes);
    grdItens = grade("grdItens", kColunasItens, w);
    grdItens->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    l->addWidget(grdItens, 1);

    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodProd->text().isEmpty() &&
            (!produto_ || produto_->codProd != edtCodProd->text().toInt()))
            PesquisaProduto();
    });
    connect(cxbtnPesqProd, &QToolButton::clicked, this, [this] {
        if (!edtCodProd->text().isEmpty())
            return;
        QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
        if (!lookup) {
            MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
            return;
        }
        lookup->setParent(nullptr);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            lookup->move(screen->availableGeometry().center() - lookup->rect().center());
        if (auto *dialog = qobject_cast<QDialog *>(lookup)) {
            dialog->exec();
            delete dialog;
        } else {
            lookup->setAttribute(Qt::WA_DeleteOnClose);
            lookup->setWindowModality(Qt::ApplicationModal);
            QEventLoop loop;
            connect(lookup, &QObject::destroyed, &loop, &QEventLoop::quit);
            lookup->show();
            loop.exec();
        }
        stock::Tdm_est *est = stock::programStockModule();
        if (!est || !est->tbProd.Active() || est->tbProd.IsEmpty())
            return;
        const db::Field &escolhido = est->tbProd.FieldByName(u"COD_PROD"_s);
        if (escolhido.IsNull() || escolhido.AsLargeInt() == 0)
            return;
        edtCodProd->setText(QString::number(escolhido.AsLargeInt()));
        PesquisaProduto();
    });
    connect(edtFatorQtd, &QLineEdit::editingFinished, this, [this] {
        if (produto_ && !edtFatorQtd->text().isEmpty() && produto_->fator != 0)
            edtQtd->setText(
                formatFloat(u"#,##0.00"_s, numeroDigitado(edtFatorQtd->text()) * produto_->fator));
    });
    connect(edtQtd, &QLineEdit::editingFinished, this, [this] {
        if (!produto_)
            return;
        if (edtQtd->text().trimmed().isEmpty()) {
            MensagemSistema(u"Quantidade inválida!"_s, u"I"_s);
            edtQtd->setFocus();
            return;
        }
        // The packaging quantity the typed quantity makes.
        if (!wwdblckPEUnid->currentText().isEmpty() && produto_->peQtd != 0)
            edtPEQtd->setText(
                formatFloat(u"#,##0.00"_s, numeroDigitado(edtQtd->text()) / produto_->peQtd));
    });
    connect(cbbFilialOrg, &QComboBox::activated, this, [this] { origemAlterada(); });
    connect(cbbFilialDest, &QComboBox::activated, this, [this] { destinoAlterada(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    connect(grdItens, &QTableWidget::cellChanged, this,
            [this](int linha, int coluna) { itemAlterado(linha, coluna); });
    connect(grdItens, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *i) {
        if (i && (i->flags() & Qt::ItemIsEditable))
            iniciaEdicaoGrade();
    });
    // Enter and Tab close the cell's editor before the grid sees the key.
    connect(grdItens->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint dica) {
                if (dica != QAbstractItemDelegate::NoHint)
                    encerraEdicaoGrade();
            });
    grdItens->installEventFilter(this);
    grdItens->viewport()->installEventFilter(this);
    HabilitaBotoesProduto(true);
    return w;
}

QWidget *TfrmTransfFiliais::criaResumo()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *dados = new QGridLayout;
    edtCodTrans = campo("edtCodTrans", w, true);
    edtData = campo("edtData", w, true);
    edtResumoOrigem = campo("edtResumoOrigem", w, true);
    edtResumoDestino = campo("edtResumoDestino", w, true);
    dados->addWidget(new QLabel(u"Código"_s, w), 0, 0);
    dados->addWidget(new QLabel(u"Data"_s, w), 0, 1);
    dados->addWidget(new QLabel(u"Filial Origem"_s, w), 0, 2);
    dados->addWidget(new QLabel(u"Filial Destino"_s, w), 0, 3);
    dados->addWidget(edtCodTrans, 1, 0);
    dados->addWidget(edtData, 1, 1);
    dados->addWidget(edtResumoOrigem, 1, 2);
    dados->addWidget(edtResumoDestino, 1, 3);
    l->addLayout(dados);
    memoPlano = new QTextEdit(w);
    memoPlano->setObjectName(u"memoPlano"_s);
    memoPlano->setReadOnly(true);
    l->addWidget(memoPlano, 1);
    grdResumo = grade("grdResumo", kColunasItens, w);
    l->addWidget(grdResumo, 1);
    btnResumoProdutos = new QPushButton(u"Resumo Produtos"_s, w);
    btnResumoProdutos->setObjectName(u"btnResumoProdutos"_s);
    btnResumoProdutos->setAutoDefault(false);
    connect(btnResumoProdutos, &QPushButton::clicked, this, [this] { btnResumoProdutosClick(); });
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnResumoProdutos);
    l->addLayout(rodape);
    return w;
}

QWidget *TfrmTransfFiliais::criaGerar()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    for (const QString &t : {u"Iniciando transferência"_s,
                             u"Criando pedido de venda da Filial de Origem para a Filial de "
                             "Destino"_s,
                             u"Iniciando processo de geração da NFe de transferência"_s,
                             u"Incluindo lançamento de entrada na Filial de Destino"_s}) {
        auto *linha = new QLabel(t, w);
        linha->setObjectName(u"lblPasso"_s + QString::number(linhasPassos.size() + 1));
        linha->setProperty("texto", t);
        linhasPassos.append(linha);
        l->addWidget(linha);
    }
    auto *grupo = new QGroupBox(u"Log da Transferência"_s, w);
    auto *g = new QVBoxLayout(grupo);
    memoLog = new QTextEdit(grupo);
    memoLog->setObjectName(u"memoLog"_s);
    memoLog->setReadOnly(true);
    g->addWidget(memoLog);
    l->addWidget(grupo, 1);
    return w;
}

QWidget *TfrmTransfFiliais::criaGerarNFe()
{
    pnlNFe = new QWidget;
    pnlNFe->setObjectName(u"pnlNFe"_s);
    auto *l = new QVBoxLayout(pnlNFe);
    l->setContentsMargins(0, 0, 0, 0);
    return pnlNFe;
}

QWidget *TfrmTransfFiliais::criaEntrada()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *grupo = new QGroupBox(u"Log da Transferência"_s, w);
    auto *g = new QVBoxLayout(grupo);
    memoLogEntrada = new QTextEdit(grupo);
    memoLogEntrada->setObjectName(u"memoLogEntrada"_s);
    memoLogEntrada->setReadOnly(true);
    g->addWidget(memoLogEntrada);
    l->addWidget(grupo, 1);
    return w;
}

QWidget *TfrmTransfFiliais::criaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    QString nome = usuario().name.trimmed();
    if (nome.isEmpty())
        nome = u"USUÁRIO"_s;
    auto *obrigado = new QLabel(
        nome + u", obrigado por utilizar o Assistente de Transferência entre Filiais - Tarvo!"_s,
        w);
    obrigado->setObjectName(u"lblObrigado"_s);
    obrigado->setWordWrap(true);
    l->addWidget(obrigado);
    l->addWidget(new QLabel(u"O que deseja fazer agora?"_s, w));
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, w);
    btnVoltarInicio->setObjectName(u"btnVoltarInicio"_s);
    btnEncerrar = new QPushButton(u"Encerrar"_s, w);
    btnEncerrar->setObjectName(u"btnEncerrar"_s);
    for (QPushButton *b : {btnVoltarInicio, btnEncerrar}) {
        b->setAutoDefault(false);
        l->addWidget(b);
    }
    l->addStretch();
    connect(btnVoltarInicio, &QPushButton::clicked, this, [this] {
        LimpaAssistente();
        start(jvWizInicio);
        Inicializa();
    });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] {
        fechando_ = true;
        close();
    });
    return w;
}

void TfrmTransfFiliais::ligaPaginas()
{
    setNextTarget(jvWizInicio, [this] {
        return !grpPendentes->isHidden() && rdbContinuar->isChecked() ? jvWizResumo
                                                                      : jvWizComposicao;
    });
    setLeaveHook(jvWizInicio, [this](Direction d) { return d != Direction::Next || saiInicio(); });
    setLeaveHook(jvWizComposicao, [this](Direction d) {
        if (d == Direction::Back) {
            itens_.clear();
            mostraItens();
            LimpaCamposProduto();
            CarregaPendentes();
            return true;
        }
        return d != Direction::Next || saiComposicao();
    });
    setBackTarget(jvWizResumo, [this] { return jvWizComposicao; });
    setLeaveHook(jvWizResumo, [this](Direction d) {
        if (d == Direction::Back) {
            itens_.clear();
            mostraItens();
            LimpaCamposProduto();
            return true;
        }
        // The user must be allowed to include in the routine before anything is dispatched.
        return d != Direction::Next ||
               sales::PodeTransferir(dm_.adoconn(), execucao_.registro.cabecalho.empresa);
    });
    setEnterHook(jvWizGerar, [this](Direction d) {
        if (d == Direction::Next)
            entraGerar();
    });
    setEnterHook(jvWizGerarNFe, [this](Direction d) {
        if (d != Direction::Back)
            entraGerarNFe();
    });
    setEnterHook(JvWizardGeraLancEntrada, [this](Direction d) {
        if (d != Direction::Back)
            entraEntrada();
    });
    setEnterHook(jvWizFim, [this](Direction) { habilitaBotoes(false, false, true); });
}

// --- Opening and the start page.

void TfrmTransfFiliais::Inicializa()
{
    db::Database &db = dm_.adoconn();
    preencheOrigens();
    dblkcbbDescTransp->clear();
    try {
        QSqlQuery q = db.exec(u"SELECT COD_TRANSP, RAZAO_SOCIAL FROM NF_TRANSP WHERE COD_EMP = ?"
                              " ORDER BY RAZAO_SOCIAL"_s,
                              {db::currentCompany()});
        while (q.next())
            dblkcbbDescTransp->addItem(q.value(1).toString().trimmed(), q.value(0));
        dblkcbbDescTransp->setCurrentIndex(-1);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    if (cbbFilialOrg->count() > 0) {
        try {
            const db::TRyApplicationContextUserData u = usuario();
            PreencheComboFiliais(db, app::lookupScope(db, db::currentCompany(), u.userCode), false,
                                 cbbFilialDest);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao preencher combo da Filial de Destino! Msg.Original: "_s +
                                errorMessage(e),
                            u"E"_s);
        }
        destinoAlterada();
    }
    reabreUnidades();
    CarregaPendentes();
    setStepSubtitle(jvWizInicio,
                    app::RetornaSaudacao(usuario().name, db) +
                        u", seja bem vindo(a) ao Assistente de Transferência entre Filiais!"_s);
}

void TfrmTransfFiliais::preencheOrigens()
{
    cbbFilialOrg->clear();
    cbbFilialDest->clear();
    try {
        const QList<sales::FilialTransferencia> origens =
            sales::OrigensTransferencia(dm_.adoconn(), db::currentCompany());
        if (origens.isEmpty()) {
            MensagemSistema(u"Não há parâmetros cadastrados para realizar a Transferência! Por "
                            "favor, realize o cadastro de parâmetros da Transferência e tente "
                            "novamente."_s,
                            u"I"_s);
            return;
        }
        for (const sales::FilialTransferencia &f : origens)
            cbbFilialOrg->addItem(f.texto(), f.codDiv);
        cbbFilialOrg->setCurrentIndex(0);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao preencher combo da Filial de Origem! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

void TfrmTransfFiliais::origemAlterada()
{
    const int origem = codigoFilialAtual(cbbFilialOrg);
    try {
        const QList<sales::FilialTransferencia> destinos =
            sales::DestinosTransferencia(dm_.adoconn(), db::currentCompany(), origem);
        if (destinos.isEmpty()) {
            MensagemSistema(u"Não há parâmetros com essas características (Filial Origem: "_s +
                                QString::number(origem) +
                                u", Filial Destino: )!\rPor favor, realize o cadastro dos "
                                "parâmetros da Transferência corretamente e tente novamente."_s,
                            u"I"_s);
            return;
        }
        cbbFilialDest->clear();
        for (const sales::FilialTransferencia &f : destinos)
            cbbFilialDest->addItem(f.texto(), f.codDiv);
        cbbFilialDest->setCurrentIndex(0);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao preencher combo da Filial de Destino! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return;
    }
    destinoAlterada();
}

void TfrmTransfFiliais::destinoAlterada()
{
    try {
        sales::ParametroTransferencia p;
        if (sales::LeParametroTransferencia(dm_.adoconn(), db::currentCompany(),
                                            codigoFilialAtual(cbbFilialOrg),
                                            codigoFilialAtual(cbbFilialDest), p))
            dblkcbbDescTransp->setCurrentIndex(dblkcbbDescTransp->findData(p.codTransp));
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao selecionar transportadora padrão! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
}

void TfrmTransfFiliais::reabreUnidades()
{
    QStringList unidades;
    try {
        QSqlQuery q = dm_.adoconn().exec(
            u"SELECT COD_UNID FROM CE_UNIDADES WHERE COD_EMP = ? ORDER BY COD_UNID"_s,
            {db::currentCompany()});
        while (q.next())
            unidades << q.value(0).toString().trimmed();
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    for (QComboBox *c : {wwdblckFatorUnid, wwdblckUnid, wwdblckPEUnid}) {
        const QString atual = c->currentText();
        c->clear();
        for (const QString &u : unidades)
            c->addItem(u, u);
        c->setCurrentIndex(c->findData(atual));
    }
}

void TfrmTransfFiliais::CarregaPendentes()
{
    pendentes_.clear();
    grdPendentes->setRowCount(0);
    try {
        pendentes_ = sales::TransferenciasPendentes(dm_.adoconn(), db::currentCompany());
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao consultar Transferências em aberto! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
    }
    for (const sales::CabecalhoTransferencia &c : pendentes_) {
        const int linha = grdPendentes->rowCount();
        grdPendentes->insertRow(linha);
        const QStringList textos{QString::number(c.codTrans), QString::number(c.filialOrigem),
                                 QString::number(c.filialDestino),
                                 c.dtHrCad.toString(u"dd/MM/yyyy HH:mm:ss"_s), c.usuarioCad};
        for (int i = 0; i < textos.size(); ++i)
            grdPendentes->setItem(linha, i, celula(textos.at(i)));
    }
    const bool ha = !pendentes_.isEmpty();
    lblPendentes->setVisible(ha);
    rdbNovo->setVisible(ha);
    rdbContinuar->setVisible(ha);
    grpPendentes->setVisible(ha);
    rdbNovo->setChecked(true);
    grdPendentes->setEnabled(false);
    if (ha)
        grdPendentes->selectRow(0);
    // With transfers pending, a new one must be confirmed before the composition is offered.
    setSkipped(jvWizComposicao, ha);
    novoConfirmado_ = false;
}

bool TfrmTransfFiliais::saiInicio()
{
    execucao_ = {};
    if (grpPendentes->isHidden() || rdbNovo->isChecked()) {
        // The first "Próximo" on "Novo" only confirms it: the lists start empty and the
        // composition appears; the next one goes there.
        const bool confirmado = grpPendentes->isHidden() || novoConfirmado_;
        itens_.clear();
        mostraItens();
        novoConfirmado_ = true;
        grdPendentes->setEnabled(false);
        setBackEnabled(jvWizResumo, true);
        setSkipped(jvWizComposicao, false);
        return confirmado;
    }
    const int linha = grdPendentes->currentRow();
    if (linha < 0 || linha >= pendentes_.size())
        return false;
    const sales::CabecalhoTransferencia &c = pendentes_.at(linha);
    try {
        itens_ = sales::ItensTransferenciaPendente(dm_.adoconn(), c.empresa, c.codTrans);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao consultar Transferências em aberto! Msg.Original: "_s +
                            errorMessage(e),
                        u"E"_s);
        return false;
    }
    execucao_.registro.cabecalho = c;
    execucao_.continuando = true;
    execucao_.data = c.dtHrCad.date();
    // The branches as the combos show them.
    cbbFilialOrg->setCurrentIndex(cbbFilialOrg->findData(c.filialOrigem));
    origemAlterada();
    cbbFilialDest->setCurrentIndex(cbbFilialDest->findData(c.filialDestino));
    destinoAlterada();
    mostraItens();
    preencheResumo();
    setBackEnabled(jvWizResumo, false);
    return true;
}

// --- Closing and help.

bool TfrmTransfFiliais::confirmaFechar()
{
    if (fechando_ || currentId() == jvWizFim)
        return true;
    return ConfirmacaoSistema(
        usuario().name + u", deseja encerrar o Assistente de Transferência entre Filiais?"_s,
        u"N"_s);
}

// "Fechar" asks first (onCancel); closing the window itself does not.
void TfrmTransfFiliais::closeEvent(QCloseEvent *event)
{
    fechando_ = true;
    LimpaAssistente();
    ui::Wizard::closeEvent(event);
}

void TfrmTransfFiliais::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjuda();
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

// Typing in an editable cell of the item grid starts editing the row as "Editar" does; Enter,
// the arrows, Tab and a left click end it. The cell's editor passes unhandled keys up here too.
bool TfrmTransfFiliais::eventFilter(QObject *watched, QEvent *event)
{
    if (!grdItens)
        return ui::Wizard::eventFilter(watched, event);
    if (watched == grdItens && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            encerraEdicaoGrade();
            break;
        default:
            if (!tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
                !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QTableWidgetItem *i = grdItens->currentItem();
                if (i && (i->flags() & Qt::ItemIsEditable))
                    iniciaEdicaoGrade();
            }
            break;
        }
    } else if (watched == grdItens->viewport() && event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        encerraEdicaoGrade();
    }
    return ui::Wizard::eventFilter(watched, event);
}

void TfrmTransfFiliais::iniciaEdicaoGrade()
{
    if (editando_)
        return;
    editando_ = true;
    btnEditar->setText(u"Salvar"_s);
    HabilitaBotoesProduto(false);
}

void TfrmTransfFiliais::encerraEdicaoGrade()
{
    if (!editando_)
        return;
    editando_ = false;
    btnEditar->setText(u"Editar"_s);
    HabilitaBotoesProduto(true);
}

void TfrmTransfFiliais::AbreAjuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::nfe
