#include "taxbooks/ui/frm_validador_dados.h"

#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tarvo::taxbooks {

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

QString entidadeDaGrade(AreaValidacao area)
{
    switch (area) {
    case AreaValidacao::Clientes: return QStringLiteral("Cliente");
    case AreaValidacao::Fornecedores: return QStringLiteral("Fornecedor");
    case AreaValidacao::Produtos: return QStringLiteral("Produto");
    case AreaValidacao::ContasReceber: break;
    }
    return u8("Título");
}

QWidget *paginaTexto(const QString &texto)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *rotulo = new QLabel(texto, w);
    rotulo->setWordWrap(true);
    l->addWidget(rotulo);
    l->addStretch();
    return w;
}

// The catalogue of checks: A4 landscape, the system's header, one row per check.
report::Document relatorioValidacoes(const QString &titulo, const QStringList &colunas,
                                     const QList<double> &larguras,
                                     const QList<QStringList> &linhas, const QDateTime &emissao)
{
    const report::PageSetup pagina = report::PageSetup::a4(report::Orientation::Landscape);
    report::BandReport r(pagina);
    const report::Font fonte = report::reportFont(9);
    const report::Font negrito = report::reportFont(9, true);
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    report::Band &topo = r.pageHeader();
    topo.height(22)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), negrito)
        .text(0, 6, titulo, negrito)
        .text(largura - 60, 0,
              u8("Emissão   : ") + emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), fonte)
        .pageNumber(largura - 60, 6, 60, u8("Página    : %1"), report::Align::Left, fonte)
        .line(0, 12, largura, 12);
    report::Band &detalhe = r.detail().height(5);
    double x = 0;
    for (int i = 0; i < colunas.size(); ++i) {
        const double w = i + 1 == colunas.size() ? largura - x : larguras.value(i);
        topo.text(x, 15, colunas[i], negrito);
        detalhe.memo(x, 0, w - 1, QStringLiteral("C%1").arg(i), fonte);
        x += w;
    }
    report::ReportRun run(r);
    for (const QStringList &linha : linhas) {
        report::Row row;
        for (int i = 0; i < linha.size(); ++i)
            row.insert(QStringLiteral("C%1").arg(i), linha[i]);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

static db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

TfrmValidadorDados::TfrmValidadorDados(QWidget *parent)
    : TfrmValidadorDados(db::TRyApplicationContext::ADOConnection(), db::currentCompany(),
                         usuarioAtual().userCode, usuarioAtual().name, parent)
{
}

TfrmValidadorDados::TfrmValidadorDados(db::Database &db, int empresa, int usuario,
                                       const QString &nomeUsuario, QWidget *parent)
    : ui::Wizard(parent), db_(db), empresa_(empresa), usuario_(usuario), nomeUsuario_(nomeUsuario)
{
    setObjectName(QStringLiteral("TfrmValidadorDados"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setBackCaption(QStringLiteral("Anterior"));
    setDefaultNextCaption(u8("Próximo"));
    setCancelCaption(QStringLiteral("Fechar"));
    // The end page closes through its own buttons: no "Encerrar" in the wizard's row.
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, QStringLiteral("Ajuda"));
    setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1,
                     QWizard::CustomButton2, QWizard::CancelButton});
    connect(this, &QWizard::helpRequested, this, [this] { AbreAjuda(); });

    inicio_ = addStep(
        u8("Início"), u8("Início"), QString(),
        paginaTexto(u8("Através deste assistente será possível receber alertas sobre as "
                       "inconsistências dos dados\nPara cada uma delas, corrija o cadastro "
                       "indicado.\n\nCadastros e seus vínculos que serão validados:\nClientes\n"
                       "Fornecedores\nProdutos\nConsistência Fiscal - Produtos\n"
                       "Contas a Receber")));
    setBackEnabled(inicio_, false);
    setStepSubtitle(inicio_, app::RetornaSaudacao(nomeUsuario_, db_) +
                                 u8(", seja bem vindo ao Validador de Dados da Tarvo!"));
    criaPaginaValidacoes();
    criaPagina(AreaValidacao::Clientes,
               u8("Tabelas relacionadas: TCLIENTES; TCLIENTES_ENDERECOS; "
                  "TCLIENTES_CONTATOS_ADICIONAIS;"));
    criaPagina(AreaValidacao::Fornecedores,
               u8("Tabelas relacionadas: TFORNECEDOR; TFORNECEDOR_CONTATO;"));
    criaPagina(AreaValidacao::Produtos, u8("Tabelas relacionadas: CE_PRODUTOS;"));
    criaPaginaFiscal();
    criaPagina(AreaValidacao::ContasReceber,
               u8("Tabelas relacionadas: CR_TITULO; CR_PARCELAS;"));
    fim_ = addStep(QStringLiteral("Fim!"), QStringLiteral("Fim!"), QString(), criaPaginaFim());
    setBackEnabled(fim_, false);
    setEnterHook(fim_, [this](Direction) {
        setStepSubtitle(fim_, nomeUsuario_ +
                                  u8(", obrigado por utilizar o Validador de Dados - Tarvo!"));
    });
    onCancel = [this] { return encerra(); };
    start();
}

QString TfrmValidadorDados::Caption()
{
    return QStringLiteral(":: Validador de Dados ::");
}

void TfrmValidadorDados::criaPaginaValidacoes()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    const struct {
        const char *nome;
        std::optional<AreaValidacao> area; // none: the fiscal consistency
    } botoes[] = {{"CLIENTES", AreaValidacao::Clientes},
                  {"FORNECEDORES", AreaValidacao::Fornecedores},
                  {"PRODUTOS", AreaValidacao::Produtos},
                  {"CONSISTÊNCIA FISCAL", std::nullopt},
                  {"CONTAS A RECEBER", AreaValidacao::ContasReceber}};
    for (const auto &b : botoes) {
        auto *botao = new QPushButton(u8(b.nome), w);
        botao->setObjectName(QStringLiteral("btnValidacoes_") + u8(b.nome));
        botao->setMinimumWidth(220);
        l->addWidget(botao, 0, Qt::AlignLeft);
        const std::optional<AreaValidacao> area = b.area;
        connect(botao, &QPushButton::clicked, this, [this, area] {
            if (area)
                ImprimeValidacoes(*area);
            else
                ImprimeConsistenciaFiscal();
        });
    }
    l->addStretch();
    validacoes_ = addStep(u8("Validações"), u8("Validações"),
                          u8("Veja aqui uma listagem de todas as validações que serão realizadas"),
                          w);
}

QWidget *TfrmValidadorDados::criaPaginaFim()
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *texto = new QLabel(u8("O que deseja fazer agora?"), w);
    texto->setWordWrap(true);
    l->addWidget(texto);
    auto *linha = new QHBoxLayout;
    voltarInicio_ = new QPushButton(u8("Voltar ao início"), w);
    voltarInicio_->setObjectName(QStringLiteral("btnVoltarInicio"));
    encerrar_ = new QPushButton(QStringLiteral("Encerrar"), w);
    encerrar_->setObjectName(QStringLiteral("btnEncerrar"));
    linha->addWidget(voltarInicio_);
    linha->addWidget(encerrar_);
    linha->addStretch();
    l->addLayout(linha);
    l->addStretch();
    connect(voltarInicio_, &QPushButton::clicked, this, [this] { goTo(inicio_); });
    connect(encerrar_, &QPushButton::clicked, this, [this] { cancel(); });
    return w;
}

void TfrmValidadorDados::ImprimeValidacoes(AreaValidacao area)
{
    const QString titulo = u8("Validador de Dados - ") + TituloAreaValidacao(area);
    QList<QStringList> linhas;
    for (const CriticaValidacao &c : CatalogoValidacoes(area))
        linhas.append({c.tabela, c.coluna, c.critica});
    report::ShowPreview(relatorioValidacoes(titulo,
                                            {QStringLiteral("Tabela"), QStringLiteral("Coluna"),
                                             u8("Crítica")},
                                            {60, 50}, linhas, QDateTime::currentDateTime()),
                        titulo, this);
}

void TfrmValidadorDados::ImprimeConsistenciaFiscal()
{
    QList<VerificacaoFiscal> catalogo;
    try {
        catalogo = CatalogoConsistenciaFiscal(db_, empresa_);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    const QString titulo = u8("Validador de Dados - Consistência Fiscal");
    QList<QStringList> linhas;
    for (const VerificacaoFiscal &v : catalogo)
        linhas.append({v.imposto, v.critica});
    report::ShowPreview(relatorioValidacoes(titulo, {QStringLiteral("IMPOSTO"), u8("Crítica")},
                                            {40}, linhas, QDateTime::currentDateTime()),
                        titulo, this);
}

void TfrmValidadorDados::AbreAjuda()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

void TfrmValidadorDados::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        AbreAjuda();
        return;
    }
    ui::Wizard::keyPressEvent(event);
}

int TfrmValidadorDados::criaPagina(AreaValidacao area, const QString &subtitulo)
{
    PaginaResultado p;
    p.area = area;
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral("Visualizar dados por "), w);
    auto *g = new QHBoxLayout(grupo);
    p.ordem = new QButtonGroup(w);
    const QStringList opcoes{u8("Crítica"), entidadeDaGrade(area)};
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], grupo);
        p.ordem->addButton(r, i);
        g->addWidget(r);
    }
    p.ordem->button(0)->setChecked(true);
    topo->addWidget(grupo);
    p.executar = new QPushButton(QStringLiteral("Executar"), w);
    p.executar->setObjectName(QStringLiteral("btnExecutar"));
    p.exportar = new QPushButton(QStringLiteral("Exportar"), w);
    p.exportar->setObjectName(QStringLiteral("btnExportar"));
    p.exportar->setToolTip(QStringLiteral("Exportar grid para excel"));
    topo->addWidget(p.executar);
    topo->addWidget(p.exportar);
    if (area == AreaValidacao::Clientes) {
        p.recriarEnderecos = new QPushButton(u8("Recriar Endereços"), w);
        p.recriarEnderecos->setObjectName(QStringLiteral("btnRecriarEnderecos"));
        p.recriarEnderecos->setToolTip(
            u8("Remove os registros da tabela TCLIENTES_ENDERECOS da empresa e recria (padrão de "
               "entrega e cobrança) de acordo com o endereço principal atribuído ao cliente."));
        topo->addWidget(p.recriarEnderecos);
    }
    topo->addStretch();
    l->addLayout(topo);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u8("Críticas"), w));
    p.criticas = new TRyCheckCombo(w);
    p.criticas->setObjectName(QStringLiteral("cbbCriticas"));
    p.criticas->setMinimumWidth(260);
    filtro->addWidget(p.criticas, 1);
    p.atualizar = new QPushButton(QStringLiteral("Atualizar dados"), w);
    p.atualizar->setObjectName(QStringLiteral("btnAtualizar"));
    filtro->addWidget(p.atualizar);
    l->addLayout(filtro);
    p.grade = new QTableWidget(0, 5, w);
    p.grade->setObjectName(QStringLiteral("grdCriticas"));
    p.grade->setHorizontalHeaderLabels({entidadeDaGrade(area), u8("Conteúdo do campo"),
                                        QStringLiteral("Tabela"), QStringLiteral("Coluna"),
                                        u8("Crítica")});
    p.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grade->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(p.grade, 1);
    p.aguarde = new QLabel(w);
    p.aguarde->setObjectName(QStringLiteral("lblAguarde"));
    QFont f = p.aguarde->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    p.aguarde->setFont(f);
    p.aguarde->setWordWrap(true);
    p.aguarde->hide();
    l->addWidget(p.aguarde);

    p.id = addStep(TituloAreaValidacao(area), TituloAreaValidacao(area), subtitulo, w);
    paginas_.append(p);
    const qsizetype indice = paginas_.size() - 1;
    auto pag = [this, indice]() -> PaginaResultado & { return paginas_[indice]; };
    setEnterHook(p.id, [this, pag](Direction) { limpaPagina(pag()); });
    connect(p.executar, &QPushButton::clicked, this, [this, pag] { ExecutaValidacao(pag()); });
    connect(p.exportar, &QPushButton::clicked, this, [this, pag] { ExportaExcel(pag()); });
    connect(p.atualizar, &QPushButton::clicked, this, [this, pag] { AplicaFiltroCriticas(pag()); });
    connect(p.ordem, &QButtonGroup::idClicked, this, [this, pag](int) { AplicaFiltroCriticas(pag()); });
    if (p.recriarEnderecos)
        connect(p.recriarEnderecos, &QPushButton::clicked, this, [this] { RecriaEnderecos(); });
    return p.id;
}

TfrmValidadorDados::PaginaResultado &TfrmValidadorDados::pagina(AreaValidacao area)
{
    for (PaginaResultado &p : paginas_)
        if (p.area == area)
            return p;
    return paginas_.first();
}

void TfrmValidadorDados::limpaPagina(PaginaResultado &p)
{
    p.resultado.clear();
    p.executado = false;
    p.criticas->clearItems();
    p.grade->setRowCount(0);
    p.aguarde->hide();
    p.executar->setFocus();
}

void TfrmValidadorDados::mostraGrade(PaginaResultado &p, const QList<CriticaValidacao> &linhas)
{
    QList<CriticaValidacao> ordenadas = linhas;
    const bool porCritica = p.ordem->checkedId() == 0;
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [porCritica](const CriticaValidacao &a, const CriticaValidacao &b) {
                         return porCritica ? a.critica < b.critica : a.codigo < b.codigo;
                     });
    p.grade->setRowCount(int(ordenadas.size()));
    for (int r = 0; r < ordenadas.size(); ++r) {
        const CriticaValidacao &c = ordenadas[r];
        const QStringList valores{QString::number(c.codigo), c.campo, c.tabela, c.coluna,
                                  c.critica};
        for (int col = 0; col < valores.size(); ++col)
            p.grade->setItem(r, col, new QTableWidgetItem(valores[col]));
    }
}

void TfrmValidadorDados::ExecutaValidacao(PaginaResultado &p)
{
    const QString area = NomeAreaValidacao(p.area);
    p.aguarde->setText(u8("Aguarde, validando ") + area + QStringLiteral("..."));
    p.aguarde->show();
    p.criticas->clearItems();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        p.resultado = taxbooks::ExecutaValidacao(db_, p.area, empresa_);
    } catch (const std::exception &e) {
        p.aguarde->hide();
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    p.executado = true;
    const QStringList distintas = CriticasDistintas(p.resultado);
    if (!distintas.isEmpty()) {
        p.criticas->addCheckItem(QStringLiteral("TODAS"));
        for (const QString &c : distintas)
            p.criticas->addCheckItem(c);
        p.criticas->setChecked(0, true);
    }
    mostraGrade(p, p.resultado);
    p.aguarde->setText(TextoResultadoValidacao(area, int(p.resultado.size())));
}

void TfrmValidadorDados::AplicaFiltroCriticas(PaginaResultado &p)
{
    if (!p.executado || p.resultado.isEmpty())
        return;
    QStringList escolhidas;
    for (const QString &t : p.criticas->checkedTexts())
        escolhidas << t.trimmed();
    const QList<CriticaValidacao> linhas = FiltraCriticas(p.resultado, escolhidas);
    mostraGrade(p, linhas);
    p.aguarde->setText(u8("Exibindo %1 inconsistências no filtro informado.").arg(linhas.size()));
    p.aguarde->show();
}

void TfrmValidadorDados::ExportaExcel(PaginaResultado &p)
{
    if (!p.executado || p.resultado.isEmpty())
        return;
    const QString titulo = TituloAreaValidacao(p.area);
    p.aguarde->setText(u8("Aguarde, exportando validação de ") + titulo + u8(" para Excel..."));
    p.aguarde->show();
    QList<CriticaValidacao> linhas;
    for (int r = 0; r < p.grade->rowCount(); ++r)
        linhas.append({p.grade->item(r, 0)->text().toLongLong(), p.grade->item(r, 2)->text(),
                       p.grade->item(r, 1)->text(), p.grade->item(r, 4)->text(),
                       p.grade->item(r, 3)->text()});
    const QString arquivo =
        ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar, QString(), QString(),
                            QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                            QStringLiteral("xlsx")});
    if (!arquivo.isEmpty()) {
        try {
            ExportaValidacao(p.area, linhas, arquivo);
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), QStringLiteral("E"));
        }
    }
    p.aguarde->hide();
}

void TfrmValidadorDados::RecriaEnderecos()
{
    if (!ConfirmacaoSistema(
            u8("ATENÇÃO! Deseja realmente recriar os registros de endereços? \nEssa ação remove "
               "os registros da tabela TCLIENTES_ENDERECOS da empresa e recria (padrão de "
               "entrega e cobrança) de acordo com o endereço principal atribuído ao cliente.")))
        return;
    PaginaResultado &p = pagina(AreaValidacao::Clientes);
    p.aguarde->setText(u8("Aguarde, recriando TCLIENTES_ENDERECOS..."));
    p.aguarde->show();
    try {
        RecriaEnderecosClientes(db_, empresa_, usuario_);
    } catch (const std::exception &e) {
        p.aguarde->hide();
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    p.aguarde->hide();
    if (ConfirmacaoSistema(u8("Endereços recriados com sucesso! Deseja fazer nova validação?")))
        ExecutaValidacao(p);
}

void TfrmValidadorDados::closeEvent(QCloseEvent *event)
{
    fechandoPeloPrograma_ = true;
    ui::Wizard::closeEvent(event);
    fechandoPeloPrograma_ = false;
}

void TfrmValidadorDados::criaPaginaFiscal()
{
    PaginaFiscal &p = fiscal_;
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral("Visualizar dados por "), w);
    auto *g = new QHBoxLayout(grupo);
    p.ordem = new QButtonGroup(w);
    const QStringList opcoes{QStringLiteral("Produto"), QStringLiteral("Imposto"),
                             QStringLiteral("Tipo")};
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *r = new QRadioButton(opcoes[i], grupo);
        p.ordem->addButton(r, i);
        g->addWidget(r);
    }
    p.ordem->button(0)->setChecked(true);
    topo->addWidget(grupo);
    p.executar = new QPushButton(QStringLiteral("Executar"), w);
    p.exportar = new QPushButton(QStringLiteral("Exportar"), w);
    p.exportar->setToolTip(QStringLiteral("Exportar grid para excel"));
    topo->addWidget(p.executar);
    topo->addWidget(p.exportar);
    topo->addStretch();
    l->addLayout(topo);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u8("Críticas"), w));
    p.criticas = new TRyCheckCombo(w);
    p.criticas->setMinimumWidth(260);
    filtro->addWidget(p.criticas, 1);
    p.atualizar = new QPushButton(QStringLiteral("Atualizar dados"), w);
    filtro->addWidget(p.atualizar);
    l->addLayout(filtro);
    const QStringList titulos{
        QStringLiteral("Produto"), QStringLiteral("Imposto"), u8("Crítica"),
        QStringLiteral("Tipo"), QStringLiteral("CFOP"), QStringLiteral("UF"),
        QStringLiteral("Aliq ICMS"), QStringLiteral("Red Base ICMS"), u8("Cód"),
        QStringLiteral("Texto Fiscal"), QStringLiteral("CST ICMS"), QStringLiteral("CFOP Aux"),
        QStringLiteral("MVA"), QStringLiteral("Aliq ICMS ST"), QStringLiteral("% Diferimento"),
        QStringLiteral("CST PIS"), QStringLiteral("Aliq PIS"), QStringLiteral("CST COFINS"),
        QStringLiteral("Aliq COFINS"), QStringLiteral("CST IPI"), QStringLiteral("Aliq IPI"),
        QStringLiteral("Unid Trib"), QStringLiteral("Qtd Trib"), QStringLiteral("Vr Pauta"),
        QStringLiteral("NCM"), QStringLiteral("Tipo do Item"),
        u8("Conta Contábil Inventário")};
    p.grade = new QTableWidget(0, int(titulos.size()), w);
    p.grade->setObjectName(QStringLiteral("grdConsFiscal"));
    p.grade->setHorizontalHeaderLabels(titulos);
    p.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(p.grade, 1);
    p.aguarde = new QLabel(w);
    QFont f = p.aguarde->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    p.aguarde->setFont(f);
    p.aguarde->setWordWrap(true);
    p.aguarde->hide();
    l->addWidget(p.aguarde);
    p.id = addStep(u8("Consistência Fiscal"), u8("Consistência Fiscal"),
                   u8("Tabelas relacionadas: CE_PRODUTOS; CE_PRODUTOS_TRIB;"), w);
    setEnterHook(p.id, [this](Direction) {
        fiscal_.resultado.clear();
        fiscal_.exibidas.clear();
        fiscal_.executado = false;
        fiscal_.criticas->clearItems();
        fiscal_.grade->setRowCount(0);
        fiscal_.aguarde->hide();
        fiscal_.executar->setFocus();
    });
    connect(p.executar, &QPushButton::clicked, this, [this] { ExecutaConsistencia(); });
    connect(p.exportar, &QPushButton::clicked, this, [this] { ExportaFiscal(); });
    connect(p.atualizar, &QPushButton::clicked, this, [this] { AplicaFiltroFiscal(); });
    connect(p.ordem, &QButtonGroup::idClicked, this, [this](int) { mostraFiscal(); });
}

void TfrmValidadorDados::mostraFiscal()
{
    PaginaFiscal &p = fiscal_;
    // The named orders: product, tax or type first, then the other two.
    static const QStringList chaves[] = {
        {QStringLiteral("COD_PROD"), QStringLiteral("IMPOSTO"), QStringLiteral("TIPO")},
        {QStringLiteral("IMPOSTO"), QStringLiteral("COD_PROD"), QStringLiteral("TIPO")},
        {QStringLiteral("TIPO"), QStringLiteral("COD_PROD"), QStringLiteral("IMPOSTO")}};
    const QStringList &ordem = chaves[std::max(0, p.ordem->checkedId())];
    std::stable_sort(p.exibidas.begin(), p.exibidas.end(),
                     [&ordem](const ConsistenciaFiscal &a, const ConsistenciaFiscal &b) {
                         for (const QString &k : ordem) {
                             const QVariant va = a.campos.value(k), vb = b.campos.value(k);
                             const int c = k == QLatin1String("COD_PROD")
                                               ? (va.toLongLong() < vb.toLongLong()   ? -1
                                                  : va.toLongLong() > vb.toLongLong() ? 1
                                                                                      : 0)
                                               : QString::compare(va.toString(), vb.toString());
                             if (c != 0)
                                 return c < 0;
                         }
                         return false;
                     });
    static const QStringList valores{
        QStringLiteral("ALIQ_ICMS"),   QStringLiteral("RED_BASE_ICMS"), QStringLiteral("MVA"),
        QStringLiteral("ALIQ_ICMS_ST"), QStringLiteral("PERC_DIFERIMENTO"),
        QStringLiteral("ALIQ_PIS"),    QStringLiteral("ALIQ_COFINS"),  QStringLiteral("ALIQ_IPI"),
        QStringLiteral("VR_PAUTA")};
    const QStringList colunas = ColunasConsistenciaFiscal();
    p.grade->setRowCount(int(p.exibidas.size()));
    for (int r = 0; r < p.exibidas.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = p.exibidas[r].campos.value(colunas[c]);
            const bool quantidade = colunas[c] == QLatin1String("QTD_TRIB");
            auto *item = new QTableWidgetItem;
            if (valores.contains(colunas[c]) || quantidade) {
                item->setText(v.isNull() ? QString() : formatFloat(v.toDouble(), quantidade ? 3 : 2));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(v.toString());
            }
            p.grade->setItem(r, c, item);
        }
}

void TfrmValidadorDados::ExecutaConsistencia()
{
    PaginaFiscal &p = fiscal_;
    p.aguarde->setText(u8("Aguarde, validando CONSISTÊNCIA FISCAL..."));
    p.aguarde->show();
    p.criticas->clearItems();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        p.resultado = ExecutaConsistenciaFiscal(db_, empresa_);
    } catch (const std::exception &e) {
        p.aguarde->hide();
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    p.executado = true;
    QList<CriticaValidacao> criticas;
    for (const ConsistenciaFiscal &c : p.resultado)
        criticas.append({0, QString(), QString(), c.critica, QString()});
    const QStringList distintas = CriticasDistintas(criticas);
    if (!distintas.isEmpty()) {
        p.criticas->addCheckItem(QStringLiteral("TODAS"));
        for (const QString &c : distintas)
            p.criticas->addCheckItem(c);
        p.criticas->setChecked(0, true);
    }
    p.exibidas = p.resultado;
    mostraFiscal();
    p.aguarde->setText(TextoResultadoConsistenciaFiscal(int(p.resultado.size())));
}

void TfrmValidadorDados::AplicaFiltroFiscal()
{
    PaginaFiscal &p = fiscal_;
    if (!p.executado || p.resultado.isEmpty())
        return;
    QStringList escolhidas;
    for (const QString &t : p.criticas->checkedTexts())
        escolhidas << t.trimmed();
    p.exibidas.clear();
    const bool todas = escolhidas.isEmpty() || escolhidas == QStringList{QStringLiteral("TODAS")};
    for (const ConsistenciaFiscal &c : p.resultado)
        if (todas || escolhidas.contains(c.critica))
            p.exibidas << c;
    mostraFiscal();
    p.aguarde->setText(u8("Exibindo %1 inconsistências no filtro informado.").arg(p.exibidas.size()));
    p.aguarde->show();
}

void TfrmValidadorDados::ExportaFiscal()
{
    PaginaFiscal &p = fiscal_;
    if (!p.executado || p.resultado.isEmpty())
        return;
    p.aguarde->setText(u8("Aguarde, exportando validação de Consistência Fiscal para Excel..."));
    p.aguarde->show();
    const QString arquivo =
        ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar, QString(), QString(),
                            QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                            QStringLiteral("xlsx")});
    if (!arquivo.isEmpty()) {
        try {
            ExportaConsistenciaFiscal(p.exibidas, arquivo);
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), QStringLiteral("E"));
        }
    }
    p.aguarde->hide();
}

bool TfrmValidadorDados::encerra()
{
    if (fechandoPeloPrograma_ || currentId() == fim_)
        return true;
    return ConfirmacaoSistema(nomeUsuario_ + u8(", deseja encerrar o Validador de Dados?"),
                              QStringLiteral("N"));
}

} // namespace tarvo::taxbooks
