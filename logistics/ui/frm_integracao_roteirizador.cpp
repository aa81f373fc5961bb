#include "logistics/ui/frm_integracao_roteirizador.h"

#include "framework/app/address_lookups.h"
#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/sql_filters.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString kInfoRoteirizados =
    u"Opção deve estar marcada quando o processo à ser realizado se trata de Pedidos já"
    " roteirizados, ou seja, dentro de Lotes Digitação, do contrário, deve estar desmarcado!"_s;

QString nomeUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

int codigoUsuario()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// A check list's codes as the search routine takes them: "(0,1,2)".
QString listaDe(const app::InListFilter &filtro)
{
    QStringList codigos;
    for (const QVariant &v : filtro.values)
        codigos << v.toString();
    return u"("_s + codigos.join(u","_s) + u")"_s;
}

bool abreComNavegador(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QTableWidgetItem *celula(const QVariant &valor)
{
    auto *item = new QTableWidgetItem(valor.toString());
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

std::function<bool(const QUrl &)> &TfrmIntegracaoRoteirizador::abreSite()
{
    static std::function<bool(const QUrl &)> abre = abreComNavegador;
    return abre;
}

TfrmIntegracaoRoteirizador::TfrmIntegracaoRoteirizador(db::Database &db, TipoPlanejador tipo,
                                                       QWidget *parent)
    : ui::Wizard(parent), db_(db), planejador_(Planejador(tipo))
{
    const bool simpli = tipo == TipoPlanejador::SimpliRoute;
    setObjectName(simpli ? u"frmIntegracaoSimpliRoute"_s : u"frmIntegracaoAgileProcess"_s);
    setWindowTitle(u":: Integração %1 ::"_s.arg(planejador_.nome()));
    jvpInicio = addStep(u"Início"_s, u"Início"_s, QString(), criaInicio());
    jvpExportar = addStep(u"Exportar Arquivo"_s, u"Exportar Arquivo"_s,
                          u"Gerar arquivo XLS com as entregas"_s, criaExportar());
    jvpImportar = addStep(u"Importar Arquivo"_s, u"Importar Arquivo"_s,
                          u"Importar arquivo XLS com as entregas roteirizadas"_s, criaImportar());
    jvpFim = addStep(u"Fim!"_s, u"Fim!"_s, QString(), criaFim());
    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo"_s);
    setFinishCaption(u"Concluir"_s);
    setCancelCaption(u"Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { TfrmTemplateAjuda::ShowHelp(this); });
    // The start page leads on only through its two buttons.
    setNextEnabled(jvpInicio, false);
    setFinishEnabled(jvpInicio, false);
    setFinishEnabled(jvpExportar, false);
    setFinishEnabled(jvpImportar, false);
    setNextEnabled(jvpFim, false);
    if (simpli)
        setEnterHook(jvpExportar, [this](Direction) { chkSelecionarTodos->setChecked(false); });
    onFinish = [this] {
        close();
        return true;
    };
    resize(1000, 620);
    start(jvpInicio);
}

TfrmIntegracaoRoteirizador::~TfrmIntegracaoRoteirizador() = default;

QLabel *TfrmIntegracaoRoteirizador::criaLogo(QWidget *parent, const char *nome)
{
    auto *logo = new QLabel(planejador_.nome(), parent);
    logo->setObjectName(QString::fromLatin1(nome));
    logo->setToolTip(u"Duplo clique para acessar o site"_s);
    logo->setAlignment(Qt::AlignCenter);
    QFont f = logo->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    logo->setFont(f);
    logo->installEventFilter(this);
    return logo;
}

QWidget *TfrmIntegracaoRoteirizador::criaInicio()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    lblOla = new QLabel(page);
    lblOla->setObjectName(u"lblOla"_s);
    v->addWidget(lblOla);
    imgLogoInicio = criaLogo(page, "imgLogoInicio");
    v->addWidget(imgLogoInicio, 1);
    auto *botoes = new QHBoxLayout;
    btnExportarArquivo = new QPushButton(u"Exportar Arquivo"_s, page);
    btnExportarArquivo->setObjectName(u"btnExportarArquivo"_s);
    btnImportarArquivo = new QPushButton(u"Importar Arquivo"_s, page);
    btnImportarArquivo->setObjectName(u"btnImportarArquivo"_s);
    botoes->addStretch();
    botoes->addWidget(btnExportarArquivo);
    botoes->addWidget(btnImportarArquivo);
    botoes->addStretch();
    v->addLayout(botoes);
    v->addStretch();
    connect(btnExportarArquivo, &QPushButton::clicked, this, [this] { ExportarArquivo(); });
    connect(btnImportarArquivo, &QPushButton::clicked, this, [this] { ImportarArquivo(); });
    return page;
}

QWidget *TfrmIntegracaoRoteirizador::criaExportar()
{
    const bool simpli = planejador_.tipo() == TipoPlanejador::SimpliRoute;
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *filtros = new QGridLayout;
    const auto lista = [&](TRyCheckCombo *&combo, const char *nome, const QString &rotulo,
                           int coluna) {
        filtros->addWidget(new QLabel(rotulo, page), 0, coluna);
        auto *linha = new QHBoxLayout;
        combo = new TRyCheckCombo(page);
        combo->setObjectName(QString::fromLatin1(nome));
        combo->setMinimumWidth(120);
        auto *limpa = new QToolButton(page);
        limpa->setObjectName(u"btnLimpa"_s + QString::fromLatin1(nome).mid(3));
        limpa->setText(u"X"_s);
        limpa->setToolTip(u"Limpar seleção"_s);
        TRyCheckCombo *alvo = combo;
        connect(limpa, &QToolButton::clicked, this, [alvo] {
            alvo->unselectAll();
            if (alvo->itemCount() > 0)
                alvo->setChecked(0, true);
        });
        linha->addWidget(combo, 1);
        linha->addWidget(limpa);
        filtros->addLayout(linha, 1, coluna);
    };
    lista(cbxFilial, "cbxFilial", u"Filial"_s, 0);
    lista(cbxCidade, "cbxCidade", u"Cidade"_s, 1);
    lista(cbxVendedor, "cbxVendedor", u"Vendedor"_s, 2);
    lista(cbxItinerario, "cbxItinerario", u"Itinerário"_s, 3);
    v->addLayout(filtros);

    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Data Inicial"_s, page));
    dtpDataInicial = new QDateEdit(page);
    dtpDataInicial->setObjectName(u"dtpDataInicial"_s);
    linha->addWidget(dtpDataInicial);
    linha->addWidget(new QLabel(u"à"_s, page));
    dtpDataFinal = new QDateEdit(page);
    dtpDataFinal->setObjectName(u"dtpDataFinal"_s);
    linha->addWidget(new QLabel(u"Data Final"_s, page));
    linha->addWidget(dtpDataFinal);
    for (QDateEdit *d : {dtpDataInicial, dtpDataFinal}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    chkPedidosFinalizados = new QCheckBox(u"Pedidos Finalizados"_s, page);
    chkPedidosFinalizados->setObjectName(u"chkPedidosFinalizados"_s);
    linha->addWidget(chkPedidosFinalizados);
    auto *tipoData = new QGroupBox(u"Tipo da Data"_s, page);
    tipoData->setObjectName(u"rdgTipoData"_s);
    auto *td = new QHBoxLayout(tipoData);
    rdbDataPedido = new QRadioButton(u"Data do Pedido"_s, tipoData);
    rdbDataPedido->setObjectName(u"rdbDataPedido"_s);
    rdbDataEntrega = new QRadioButton(u"Data de Entrega"_s, tipoData);
    rdbDataEntrega->setObjectName(u"rdbDataEntrega"_s);
    rdbDataEntrega->setChecked(true);
    td->addWidget(rdbDataPedido);
    td->addWidget(rdbDataEntrega);
    linha->addStretch();
    v->addLayout(linha);
    linha = new QHBoxLayout;
    linha->addWidget(tipoData);
    if (simpli) {
        chkPedidosRoteirizados = new QCheckBox(u"Pedidos Roteirizados"_s, page);
        chkPedidosRoteirizados->setObjectName(u"chkPedidosRoteirizados"_s);
        btnInfoRoteirizados = new QToolButton(page);
        btnInfoRoteirizados->setObjectName(u"btnInfoRoteirizados"_s);
        btnInfoRoteirizados->setText(u"?"_s);
        connect(btnInfoRoteirizados, &QToolButton::clicked, this,
                [this] { MostraInfoRoteirizados(); });
        linha->addWidget(chkPedidosRoteirizados);
        linha->addWidget(btnInfoRoteirizados);
    }
    linha->addStretch();
    btnPesquisar = new QPushButton(u"Pesquisar"_s, page);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    linha->addWidget(btnPesquisar);
    v->addLayout(linha);

    grdPedidos = new QTableWidget(page);
    grdPedidos->setObjectName(u"grdPedidos"_s);
    grdPedidos->setColumnCount(15);
    grdPedidos->setHorizontalHeaderLabels(
        {u"Sel."_s, u"Filial"_s, u"Pedido"_s, u"Data Pedido"_s, u"Data Entrega"_s,
         u"Razão Social"_s, u"Vr Pedido"_s, u"Cidade"_s, u"Bairro"_s, u"Itinerário"_s,
         u"Vendedor"_s, u"CEP"_s, u"Cod Cli"_s, u"Tipo Movto"_s, QString()});
    grdPedidos->setColumnHidden(14, true);
    grdPedidos->verticalHeader()->setVisible(false);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdPedidos, 1);

    auto *rodape = new QHBoxLayout;
    chkSelecionarTodos = new QCheckBox(u"Selecionar todos"_s, page);
    chkSelecionarTodos->setObjectName(u"chkSelecionarTodos"_s);
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this] { SelecionarTodos(); });
    pgbExportacao = new QProgressBar(page);
    pgbExportacao->setObjectName(u"pgbExportacao"_s);
    pgbExportacao->setValue(0);
    btnGerarArquivo = new QPushButton(u"Gerar Arquivo"_s, page);
    btnGerarArquivo->setObjectName(u"btnGerarArquivo"_s);
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { GerarArquivo(); });
    rodape->addWidget(chkSelecionarTodos);
    rodape->addWidget(pgbExportacao, 1);
    rodape->addWidget(btnGerarArquivo);
    v->addLayout(rodape);
    return page;
}

QWidget *TfrmIntegracaoRoteirizador::criaImportar()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(u"Diretório para importação"_s, page));
    edtDiretorio = new QLineEdit(page);
    edtDiretorio->setObjectName(u"edtDiretorio"_s);
    edtDiretorio->setReadOnly(true);
    linha->addWidget(edtDiretorio, 1);
    btnAbrirArquivo = new QPushButton(u"..."_s, page);
    btnAbrirArquivo->setObjectName(u"btnAbrirArquivo"_s);
    btnAbrirArquivo->setToolTip(u"Escolher e ler a planilha roteirizada"_s);
    connect(btnAbrirArquivo, &QPushButton::clicked, this, [this] { LerArquivo(); });
    linha->addWidget(btnAbrirArquivo);
    v->addLayout(linha);
    auto *acoes = new QHBoxLayout;
    if (planejador_.tipo() == TipoPlanejador::SimpliRoute) {
        chkImportacaoRoteirizados = new QCheckBox(u"Importação de Pedidos Roteirizados"_s, page);
        chkImportacaoRoteirizados->setObjectName(u"chkImportacaoRoteirizados"_s);
        btnInfoImportacao = new QToolButton(page);
        btnInfoImportacao->setObjectName(u"btnInfoImportacao"_s);
        btnInfoImportacao->setText(u"?"_s);
        connect(btnInfoImportacao, &QToolButton::clicked, this,
                [this] { MostraInfoRoteirizados(); });
        acoes->addWidget(chkImportacaoRoteirizados);
        acoes->addWidget(btnInfoImportacao);
    }
    acoes->addStretch();
    btnIniciarRotas = new QPushButton(u"Iniciar criação de rotas"_s, page);
    btnIniciarRotas->setObjectName(u"btnIniciarRotas"_s);
    connect(btnIniciarRotas, &QPushButton::clicked, this, [this] { IniciarCriacaoRotas(); });
    acoes->addWidget(btnIniciarRotas);
    v->addLayout(acoes);
    grdEntregas = new QTableWidget(page);
    grdEntregas->setObjectName(u"grdEntregas"_s);
    grdEntregas->setColumnCount(8);
    grdEntregas->setHorizontalHeaderLabels({u"Código Lote"_s, u"Motorista"_s, u"Veículo"_s,
                                            u"Itinerário / Rota"_s, u"Pedido"_s, u"Seq"_s,
                                            u"Cliente"_s, u"Status"_s});
    grdEntregas->verticalHeader()->setVisible(false);
    grdEntregas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEntregas->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grdEntregas, 1);
    lblAguarde = new QLabel(page);
    lblAguarde->setObjectName(u"lblAguarde"_s);
    v->addWidget(lblAguarde);
    return page;
}

QWidget *TfrmIntegracaoRoteirizador::criaFim()
{
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    lblFim = new QLabel(u"Obrigado por utilizar o Assistente de Integração %1!\nO que deseja fazer"
                        " agora?"_s.arg(planejador_.nome()),
                        page);
    lblFim->setObjectName(u"lblFim"_s);
    v->addWidget(lblFim);
    imgLogoFim = criaLogo(page, "imgLogoFim");
    v->addWidget(imgLogoFim, 1);
    auto *botoes = new QHBoxLayout;
    btnVoltarInicio = new QPushButton(u"Voltar ao início"_s, page);
    btnVoltarInicio->setObjectName(u"btnVoltarInicio"_s);
    btnEncerrar = new QPushButton(u"Encerrar"_s, page);
    btnEncerrar->setObjectName(u"btnEncerrar"_s);
    botoes->addStretch();
    botoes->addWidget(btnVoltarInicio);
    botoes->addWidget(btnEncerrar);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(btnVoltarInicio, &QPushButton::clicked, this, [this] { VoltarAoInicio(); });
    connect(btnEncerrar, &QPushButton::clicked, this, [this] { close(); });
    return page;
}

void TfrmIntegracaoRoteirizador::showEvent(QShowEvent *event)
{
    ui::Wizard::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmIntegracaoRoteirizador::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        TfrmTemplateAjuda::ShowHelp(this);
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

bool TfrmIntegracaoRoteirizador::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == imgLogoInicio || watched == imgLogoFim) &&
        event->type() == QEvent::MouseButtonDblClick) {
        AbreSitePlanejador();
        return true;
    }
    return ui::Wizard::eventFilter(watched, event);
}

void TfrmIntegracaoRoteirizador::FormShow()
{
    mostrada_ = true;
    const QString nome = nomeUsuario();
    try {
        setStepSubtitle(jvpInicio, app::RetornaSaudacao(nome, db_) +
                                       u", seja bem vindo ao Assistente para Integração %1!"_s.arg(
                                           planejador_.nome()));
    } catch (const Error &) {
        setStepSubtitle(jvpInicio, nome);
    }
    lblOla->setText(u"Olá "_s + nome + u"! O que deseja fazer?"_s);
    preencheListas();
    const QDate hoje = db_.serverDateTime().date();
    dtpDataInicial->setDate(hoje);
    dtpDataFinal->setDate(hoje);
    if (planejador_.tipo() == TipoPlanejador::SimpliRoute)
        leParametros();
}

void TfrmIntegracaoRoteirizador::preencheListas()
{
    try {
        const app::LookupScope scope =
            app::lookupScope(db_, db::currentCompany(), codigoUsuario());
        PreencheCheckComboFiliais(db_, scope, true, true, cbxFilial);
        PreencheCheckComboCidades(db_, scope, u"A"_s, true, true, cbxCidade);
        PreencheCheckComboVendedores(db_, scope, u"S"_s, u"A"_s, true, true, cbxVendedor);
        PreencheCheckComboItinerarios(db_, scope, u"A"_s, true, true, cbxItinerario);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
    }
    for (TRyCheckCombo *c : {cbxFilial, cbxCidade, cbxVendedor, cbxItinerario})
        if (c->itemCount() > 0)
            c->setChecked(0, true);
}

void TfrmIntegracaoRoteirizador::leParametros()
{
    try {
        const ParametrosSimpliRoute p = LeParametrosSimpliRoute(db_);
        if (!p.existe)
            return;
        (p.tipoPesq != 0 ? rdbDataEntrega : rdbDataPedido)->setChecked(true);
        chkPedidosFinalizados->setChecked(p.finalizados);
        chkPedidosRoteirizados->setChecked(p.roteirizados);
        chkImportacaoRoteirizados->setChecked(p.roteirizados);
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar Parâmetros de Pesquisa!\rMsg.Original: "_s +
                            e.message(),
                        u"E"_s);
    }
}

void TfrmIntegracaoRoteirizador::aguarde(const QString &texto)
{
    // Painted at once: the reading and the routes run on this thread without an event loop.
    lblAguarde->setText(texto);
    lblAguarde->repaint();
}

void TfrmIntegracaoRoteirizador::ExportarArquivo()
{
    setSkipped(jvpExportar, false);
    setSkipped(jvpImportar, true);
    goTo(jvpExportar);
    Pesquisar();
}

void TfrmIntegracaoRoteirizador::ImportarArquivo()
{
    setSkipped(jvpImportar, false);
    setSkipped(jvpExportar, true);
    goTo(jvpImportar);
}

void TfrmIntegracaoRoteirizador::VoltarAoInicio()
{
    setSkipped(jvpExportar, false);
    setSkipped(jvpImportar, false);
    goTo(jvpInicio, false);
}

void TfrmIntegracaoRoteirizador::AbreSitePlanejador()
{
    const QUrl url(planejador_.enderecoSite().trimmed());
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        MensagemSistema(u"O endereço do site %1 não está configurado ou é inválido."_s.arg(
                            planejador_.nome()),
                        u"I"_s);
        return;
    }
    abreSite()(url);
}

void TfrmIntegracaoRoteirizador::MostraInfoRoteirizados()
{
    MensagemSistema(kInfoRoteirizados, u"I"_s);
}

bool TfrmIntegracaoRoteirizador::Pesquisar()
{
    pgbExportacao->setValue(0);
    if (planejador_.tipo() == TipoPlanejador::AgileProcess)
        chkSelecionarTodos->setChecked(false);
    FiltroPedidosPlanejador f;
    f.de = dtpDataInicial->date();
    f.ate = dtpDataFinal->date();
    try {
        f.filiais = listaDe(app::MontaFiltroFiliais(cbxFilial->text()));
        f.cidades = listaDe(app::MontaFiltroFiliais(cbxCidade->text()));
        f.vendedores = listaDe(app::MontaFiltroVendedores(cbxVendedor->text()));
        f.itinerarios = listaDe(app::MontaFiltroItinerarios(cbxItinerario->text()));
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar pedidos!\rMsg.Original: "_s + e.message(), u"E"_s);
        return false;
    }
    f.tipoData = rdbDataPedido->isChecked() ? 0 : 1;
    f.finalizados = chkPedidosFinalizados->isChecked();
    f.roteirizados = chkPedidosRoteirizados && chkPedidosRoteirizados->isChecked();
    const QString recusa = RecusaFiltroPlanejador(f);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        QWidget *foco = cbxItinerario;
        if (f.ate < f.de)
            foco = dtpDataInicial;
        else if (recusa.contains(u"filial"_s))
            foco = cbxFilial;
        else if (recusa.contains(u"cidade"_s))
            foco = cbxCidade;
        else if (recusa.contains(u"vendedor"_s))
            foco = cbxVendedor;
        foco->setFocus();
        return false;
    }
    try {
        pedidos_ = PesquisaPedidosPlanejador(db_, planejador_, f);
    } catch (const Error &e) {
        MensagemSistema(u"ERRO ao pesquisar pedidos!\rMsg.Original: "_s + e.message(), u"E"_s);
        return false;
    }
    mostraPedidos();
    return true;
}

void TfrmIntegracaoRoteirizador::mostraPedidos()
{
    static const char *const colunas[] = {"COD_DIV",      "COD_PED",    "DATA",       "DT_ENTREGA",
                                          "RAZAO_SOCIAL", "VR_PEDIDO",  "CIDADE",     "BAIRRO",
                                          "ITINERARIO",   "VENDEDOR",   "CEP",        "COD_CLI",
                                          "TIPO_MOVTO"};
    grdPedidos->setRowCount(0);
    grdPedidos->setRowCount(int(pedidos_.size()));
    for (int r = 0; r < int(pedidos_.size()); ++r) {
        auto *sel = new QTableWidgetItem;
        sel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        sel->setCheckState(Qt::Unchecked);
        grdPedidos->setItem(r, 0, sel);
        for (int c = 0; c < 13; ++c) {
            const QString coluna = QString::fromLatin1(colunas[c]);
            QVariant v = pedidos_.value(r, coluna);
            if (coluna == u"VR_PEDIDO"_s)
                v = formatFloat(v.toDouble(), 2);
            else if (coluna == u"DATA"_s || coluna == u"DT_ENTREGA"_s)
                v = v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
            QTableWidgetItem *item = celula(v);
            if (coluna == u"VR_PEDIDO"_s)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPedidos->setItem(r, c + 1, item);
        }
        grdPedidos->setItem(r, 14, celula(pedidos_.value(r, u"COD_PED"_s)));
    }
    grdPedidos->resizeColumnsToContents();
}

void TfrmIntegracaoRoteirizador::SelecionarTodos()
{
    const Qt::CheckState estado = chkSelecionarTodos->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int r = 0; r < grdPedidos->rowCount(); ++r)
        grdPedidos->item(r, 0)->setCheckState(estado);
}

QSet<int> TfrmIntegracaoRoteirizador::selecionados() const
{
    QSet<int> s;
    for (int r = 0; r < grdPedidos->rowCount(); ++r)
        if (grdPedidos->item(r, 0)->checkState() == Qt::Checked)
            s.insert(grdPedidos->item(r, 14)->text().toInt());
    return s;
}

void TfrmIntegracaoRoteirizador::GerarArquivo()
{
    const QSet<int> marcados = selecionados();
    if (marcados.isEmpty()) {
        MensagemSistema(
            u"Necessário selecionar ao menos um pedido para geração do arquivo!"_s, u"I"_s);
        grdPedidos->setFocus();
        return;
    }
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = u"Pasta de Trabalho do Excel (*.xlsx)"_s;
    pedido.sufixoPadrao = u"xlsx"_s;
    QString nome = ui::EscolheArquivo(pedido);
    if (nome.isEmpty())
        return;
    if (nome.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        nome.chop(5);
    pgbExportacao->setMaximum(int(marcados.size()));
    pgbExportacao->setValue(0);
    const jobs::JobOutcome fim = jobs::runJob(
        JobPlanilhaPlanejador(db_, planejador_, pedidos_, marcados, nome + u".xlsx"_s));
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    if (fim.cancelado()) {
        aguarde(u"Exportação cancelada: nenhum arquivo foi gravado."_s);
        return;
    }
    pgbExportacao->setValue(pgbExportacao->maximum());
    MensagemSistema(u"Arquivo gerado com sucesso!\r"_s + nome + u".xlsx"_s, u"I"_s);
}

void TfrmIntegracaoRoteirizador::LerArquivo()
{
    btnIniciarRotas->setEnabled(true);
    entregas_.clear();
    rotas_.clear();
    mostraEntregas();
    ui::PedidoArquivo pedido;
    pedido.tipo = ui::PedidoArquivo::Tipo::Abrir;
    const bool agile = planejador_.tipo() == TipoPlanejador::AgileProcess;
    pedido.inicio = agile ? u"*.xls"_s : u"*.xlsx"_s;
    pedido.filtro = u"Planilhas (*.xlsx *.xls)"_s;
    const QString arquivo = ui::EscolheArquivo(pedido);
    if (arquivo.isEmpty())
        return;
    aguarde(u"Aguarde, importando planilha..."_s);
    edtDiretorio->setText(arquivo);
    bool falhou = false;
    try {
        const LeituraRoteirizada l = LePlanilhaRoteirizada(planejador_, arquivo);
        if (l.invalido) {
            MensagemSistema(u"Arquivo inválido!"_s, u"I"_s);
            falhou = true;
        } else {
            entregas_ = l.entregas;
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        falhou = true;
    }
    if (!falhou) {
        rotas_ = MontaRotas(entregas_);
        const RecusaRota recusa = ValidaRotas(db_, planejador_, rotas_);
        if (!recusa.vazia()) {
            MensagemSistema(recusa.mensagem, QString(recusa.tipo));
            falhou = true;
        }
    }
    mostraEntregas();
    if (falhou)
        btnIniciarRotas->setEnabled(false);
    aguarde(QString());
}

void TfrmIntegracaoRoteirizador::mostraEntregas()
{
    grdEntregas->setRowCount(int(entregas_.size()));
    for (int r = 0; r < int(entregas_.size()); ++r) {
        const EntregaRoteirizada &e = entregas_[r];
        const QVariantList valores{e.codLote == 0 ? QVariant() : QVariant(e.codLote),
                                   e.motorista,
                                   e.veiculo,
                                   e.itinerario,
                                   e.codPed,
                                   e.seq,
                                   e.cliente,
                                   e.status};
        for (int c = 0; c < valores.size(); ++c) {
            QTableWidgetItem *item = celula(valores[c]);
            if (c == 7 && !e.status.isEmpty())
                item->setForeground(e.status == u"OK"_s ? QColor(Qt::darkGreen) : QColor(Qt::red));
            grdEntregas->setItem(r, c, item);
        }
    }
    grdEntregas->resizeColumnsToContents();
}

// One route with the clerk's answers: asked outside the route's transaction, then run again.
bool TfrmIntegracaoRoteirizador::criaRota(const RotaPlanejada &rota)
{
    const bool usaLoteAberto = chkImportacaoRoteirizados && chkImportacaoRoteirizados->isChecked();
    RespostasRota respostas;
    for (;;) {
        QStringList antes;
        for (const EntregaRoteirizada &e : entregas_)
            antes << e.status;
        const ResultadoRota r =
            CriaRota(db_, planejador_, rota, entregas_, usaLoteAberto, respostas);
        if (r.pergunta.tipo == PerguntaRota::Tipo::MoverPedido) {
            respostas.moverPedido[r.pergunta.codPed] = ConfirmacaoSistema(r.pergunta.texto);
            continue;
        }
        if (r.pergunta.tipo == PerguntaRota::Tipo::CriarLote) {
            respostas.criarLote = ConfirmacaoSistema(r.pergunta.texto) ? 1 : 0;
            continue;
        }
        for (int i = 0; i < entregas_.size(); ++i)
            if (entregas_[i].status != antes.value(i) && entregas_[i].status != u"OK"_s)
                erros_ = true;
        if (!r.mensagem.isEmpty())
            MensagemSistema(r.mensagem, QString(r.tipoMensagem));
        return !r.interrompe;
    }
}

void TfrmIntegracaoRoteirizador::IniciarCriacaoRotas()
{
    if (rotas_.isEmpty())
        return;
    erros_ = false;
    aguarde(u"Aguarde, criando rotas..."_s);
    for (const RotaPlanejada &rota : rotas_)
        if (!criaRota(rota))
            break;
    mostraEntregas();
    aguarde(QString());
    const bool simpli = planejador_.tipo() == TipoPlanejador::SimpliRoute;
    if (erros_)
        MensagemSistema(nomeUsuario() + u" ATENÇÃO!\r"_s +
                            (simpli ? u"Processo de roteirização gerou erro"_s
                                    : u"Processo de criação de rotas gerou erro"_s) +
                            u" durante a execução! Uma ou mais rotas podem não ter sido geradas."
                            "\rVerifique o log!"_s,
                        u"I"_s);
    else
        MensagemSistema(simpli ? u"Roteirização finalizada com sucesso!"_s
                               : u"Criação de rotas finalizada com sucesso!"_s,
                        u"I"_s);
}

TfrmIntegracaoSimpliRoute::TfrmIntegracaoSimpliRoute(QWidget *parent)
    : TfrmIntegracaoSimpliRoute(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmIntegracaoSimpliRoute::TfrmIntegracaoSimpliRoute(db::Database &db, QWidget *parent)
    : TfrmIntegracaoRoteirizador(db, TipoPlanejador::SimpliRoute, parent)
{
}

TfrmIntegracaoAgileProcess::TfrmIntegracaoAgileProcess(QWidget *parent)
    : TfrmIntegracaoAgileProcess(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmIntegracaoAgileProcess::TfrmIntegracaoAgileProcess(db::Database &db, QWidget *parent)
    : TfrmIntegracaoRoteirizador(db, TipoPlanejador::AgileProcess, parent)
{
}

} // namespace tarvo::logistics
