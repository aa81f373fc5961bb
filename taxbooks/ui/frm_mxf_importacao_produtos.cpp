#include "taxbooks/ui/frm_mxf_importacao_produtos.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "taxbooks/mix_fiscal_reports.h"
#include "taxbooks/ui/frm_mxf_vinc_texto_fiscal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::taxbooks {

using namespace Qt::StringLiterals;

namespace {

TfrmMXFImportacaoProdutos::DialogHook &dialogHook()
{
    static TfrmMXFImportacaoProdutos::DialogHook hook;
    return hook;
}

const QStringList &titulosPIS()
{
    static const QStringList t{
        u"Atualizar\nNBM"_s,       u"Atualizar\nPIS/COFINS"_s, u"Remover\nAtualização"_s,
        u"Código"_s,               u"Descrição"_s,             u"EAN"_s,
        u"NBM"_s,                  u"Ex."_s,                   u"Cód.Natureza\nReceita"_s,
        u"Entrada\nCST PIS"_s,     u"Entrada\nAliq.PIS"_s,     u"Entrada\nCST COFINS"_s,
        u"Entrada\nAliq.COFINS"_s, u"Saída\nCST PIS"_s,        u"Saída\nAliq.PIS"_s,
        u"Saída\nCST COFINS"_s,    u"Saída\nAliq.COFINS"_s,    u"Fundamento Legal"_s};
    return t;
}

const QStringList &titulosICMS()
{
    static const QStringList t = [] {
        QStringList l{u"Atualizar\nProduto"_s, u"Remover\nAtualização"_s, u"Código"_s,
                      u"Descrição"_s,          u"EAN"_s,                  u"CEST"_s,
                      u"Modalidade\nCálc. BC ST"_s, u"MVA"_s,
                      u"Alíquota de Fundo\nde Combate à Pobreza"_s};
        for (const QString &s : {u"SAC"_s, u"SAS"_s, u"SVC"_s, u"SNC"_s}) {
            const bool ponto = s == u"SVC"_s || s == u"SNC"_s;
            l << s + u"\nCST"_s << s + u"\nTexto fiscal a vincular"_s << s + u"\nAliq.ICMS"_s
              << s + u"\nRed.BC."_s << s + (ponto ? u"\nAliq.ST."_s : u"\nAliq.ST"_s)
              << s + u"\nRed.BC.ST"_s;
        }
        l << u"CSOSN de Saída para\nSimples Nacional"_s
          << u"Saída Simples Nacional\nTexto fiscal a vincular"_s
          << u"CSOSN de Saída para\nConsumidor Final"_s
          << u"Saída para Consumidor Final\nTexto fiscal a vincular"_s
          << u"CSOSN de Saída para\nVarejo Contribuinte"_s
          << u"Saída para Varejo Contribuinte\nTexto fiscal a vincular"_s << u"Fundamento Legal"_s;
        return l;
    }();
    return t;
}

// The ICMS grid's text-code column of each scenario (0..3 regular, 4..6 SSS, SVC, SNC).
int colunaTexto(int cenario)
{
    static const int sn[3] = {34, 38, 36};
    return cenario < 4 ? 9 + 6 * cenario + 1 : sn[cenario - 4];
}

QString taxa(const QVariant &v, int casas = 2)
{
    return v.isNull() ? QString() : formatFloat(v.toDouble(), casas, false);
}

QTableWidgetItem *marca(bool marcado)
{
    auto *i = new QTableWidgetItem;
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    i->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return i;
}

QTableWidgetItem *texto(const QString &t, bool numero = false)
{
    auto *i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (numero)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// The per-product fiscal-text drop-down of the ICMS grid.
class TextoFiscalDelegate : public QStyledItemDelegate {
public:
    TextoFiscalDelegate(const QList<std::pair<int, QString>> &textos, QObject *parent)
        : QStyledItemDelegate(parent), textos_(textos)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItem(QString(), 0);
        for (const auto &t : textos_)
            c->addItem(t.second, t.first);
        return c;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *c = static_cast<QComboBox *>(editor);
        c->setCurrentIndex(std::max(0, c->findData(index.data().toInt())));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, QString::number(static_cast<QComboBox *>(editor)->currentData().toInt()));
    }

private:
    const QList<std::pair<int, QString>> &textos_;
};

const QStringList &avisoPIS()
{
    static const QStringList l{
        u"IMPORTANTE!"_s, QString(),
        u"Para que os dados sejam gravados corretamente, é necessário que a cadastro fiscal esteja"
        " no modelo DETALHADO e que o produto possua uma linha fiscal com o "_s,
        u"CFOP 1102 (Entrada) e uma com o CFOP 5102 (Saída) para a UF da empresa. Caso essas"
        " linhas não existam no cadastro do produto, o mesmo continuará na tela "_s,
        u"para atualização."_s, QString(),
        u"Após atualização da tributação de PIS/COFINS e NBM, os produtos não aparecerão mais na"
        " rotina, a não ser que novas atualizações nos dados sejam enviados "_s,
        u"pela Mix Fiscal."_s,
        u"Caso não queira atualizar algum produto, utilize a função \"Remover Atualização\"."_s,
        u"Caso algum campo esteja em branco, o mesmo já foi atualizado no cadastro ou ainda não foi"
        " informado pela Mix Fiscal."_s};
    return l;
}

const QStringList &avisoICMS()
{
    static const QStringList l{
        u"IMPORTANTE!"_s, QString(),
        u"Para que os dados sejam gravados corretamente, é necessário que a cadastro fiscal esteja"
        " no modelo DETALHADO e que o produto "_s,
        u"possua cadastro fiscal para os CFOPs vinculados na tabela de Relação Mix Fiscal x CFOP"
        " (Fiscal - Parceiros Fiscais - Mix Fiscal - Relação "_s,
        u"Mix Fiscal x CFOP)."_s,
        u"CST - Escolha o texto fiscal referente a CST indicada pela Mix Fiscal para atualização no"
        " cadastro."_s,
        QString(),
        u"Após atualização da tributação, os produtos não aparecerão mais na rotina, a não ser que"
        " novas atualizações nos dados sejam enviados "_s,
        u"pela Mix Fiscal."_s,
        u"Caso não queira atualizar algum produto, utilize a função \"Remover Atualização\"."_s};
    return l;
}

QPlainTextEdit *aviso(QWidget *parent, const QStringList &linhas, const QString &nome)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(nome);
    m->setReadOnly(true);
    m->setPlainText(linhas.join(u'\n'));
    m->setStyleSheet(u"color: red;"_s);
    m->setMaximumHeight(120);
    return m;
}

QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

QPushButton *botao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

} // namespace

void TfrmMXFImportacaoProdutos::setDialogHook(DialogHook hook)
{
    dialogHook() = std::move(hook);
}

QString TfrmMXFImportacaoProdutos::Caption()
{
    return u":: Mix Fiscal - Importação das Correções ::"_s;
}

TfrmMXFImportacaoProdutos::TfrmMXFImportacaoProdutos(QWidget *parent)
    : TfrmMXFImportacaoProdutos(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmMXFImportacaoProdutos::TfrmMXFImportacaoProdutos(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmMXFImportacaoProdutos"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    pgcPrincipal->addTab(criaPaginaPISCOFINS(), u"PIS/COFINS"_s);
    pgcPrincipal->addTab(criaPaginaICMS(), u"ICMS"_s);
    layout->addWidget(pgcPrincipal, 1);
}

TfrmMXFImportacaoProdutos::~TfrmMXFImportacaoProdutos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QComboBox *TfrmMXFImportacaoProdutos::criaComboFilial(QWidget *parent, const QString &nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumWidth(220);
    connect(c, &QComboBox::activated, this, [this, c] { escolheFilial(c); });
    return c;
}

QWidget *TfrmMXFImportacaoProdutos::criaPaginaPISCOFINS()
{
    auto *p = new QWidget(this);
    auto *v = new QVBoxLayout(p);
    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(
        u"Atualização do PIS/COFINS, Código da Natureza da Receita e NBM dos Produtos"_s, p);
    titulo->setStyleSheet(u"font-weight: bold;"_s);
    topo->addWidget(titulo, 1);
    topo->addWidget(new QLabel(u"Filial"_s, p));
    dblckFilialPISCOFINS = criaComboFilial(p, u"dblckFilialPISCOFINS"_s);
    topo->addWidget(dblckFilialPISCOFINS);
    v->addLayout(topo);
    wwdbgdPISCOFINS = grade(p, u"wwdbgdPISCOFINS"_s, titulosPIS());
    v->addWidget(wwdbgdPISCOFINS, 1);
    auto *botoes = new QHBoxLayout;
    chkSelecionarTodosPISCOFINS = new QCheckBox(u"Selecionar todos os produtos"_s, p);
    chkSelecionarTodosPISCOFINS->setObjectName(u"chkSelecionarTodosPISCOFINS"_s);
    botoes->addWidget(chkSelecionarTodosPISCOFINS);
    botoes->addStretch(1);
    btnImprimirPISCOFINS = botao(p, u"btnImprimirPISCOFINS"_s, u"Imprimir"_s);
    btnAtualizarPISCOFINS = botao(p, u"btnAtualizarPISCOFINS"_s, u"Atualizar"_s);
    btnApagaPISCOFINS = botao(p, u"btnApagaPISCOFINS"_s, u"Remover"_s);
    for (QPushButton *b : {btnImprimirPISCOFINS, btnAtualizarPISCOFINS, btnApagaPISCOFINS})
        botoes->addWidget(b);
    v->addLayout(botoes);
    v->addWidget(aviso(p, avisoPIS(), u"mmoAvisoPISCOFINS"_s));
    connect(chkSelecionarTodosPISCOFINS, &QCheckBox::clicked, this,
            [this](bool m) { chkSelecionarTodosPISCOFINSClick(m); });
    connect(btnImprimirPISCOFINS, &QPushButton::clicked, this, [this] { btnImprimirPISCOFINSClick(); });
    connect(btnAtualizarPISCOFINS, &QPushButton::clicked, this, [this] { btnAtualizarPISCOFINSClick(); });
    connect(btnApagaPISCOFINS, &QPushButton::clicked, this, [this] { btnApagaPISCOFINSClick(); });
    connect(wwdbgdPISCOFINS, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        if (!preenchendo_ && i->column() <= 2)
            marcaPISCOFINS(i->row(), i->column(), i->checkState() == Qt::Checked);
    });
    return p;
}

QWidget *TfrmMXFImportacaoProdutos::criaPaginaICMS()
{
    auto *p = new QWidget(this);
    auto *v = new QVBoxLayout(p);
    auto *topo = new QHBoxLayout;
    auto *titulo = new QLabel(u"Atualização do ICMS e ICMS ST para as operações de SAÍDA"_s, p);
    titulo->setStyleSheet(u"font-weight: bold;"_s);
    topo->addWidget(titulo, 1);
    topo->addWidget(new QLabel(u"Filial"_s, p));
    dblckFilialICMS = criaComboFilial(p, u"dblckFilialICMS"_s);
    topo->addWidget(dblckFilialICMS);
    v->addLayout(topo);
    wwdbgdICMS = grade(p, u"wwdbgdICMS"_s, titulosICMS());
    for (int c = 0; c < QtdCenariosMXF; ++c)
        wwdbgdICMS->setItemDelegateForColumn(colunaTexto(c), new TextoFiscalDelegate(textos_, wwdbgdICMS));
    v->addWidget(wwdbgdICMS, 1);
    auto *botoes = new QHBoxLayout;
    chkSelecionarTodosICMS = new QCheckBox(u"Selecionar todos os produtos"_s, p);
    chkSelecionarTodosICMS->setObjectName(u"chkSelecionarTodosICMS"_s);
    botoes->addWidget(chkSelecionarTodosICMS);
    botoes->addStretch(1);
    btnImprimirICMS = botao(p, u"btnImprimirICMS"_s, u"Imprimir"_s);
    btnAtualizarICMS = botao(p, u"btnAtualizarICMS"_s, u"Atualizar"_s);
    btnApagaICMS = botao(p, u"btnApagaICMS"_s, u"Remover"_s);
    btnVincTextoFiscal = botao(p, u"btnVincTextoFiscal"_s, u"Vincular Texto Fiscal"_s);
    for (QPushButton *b : {btnImprimirICMS, btnAtualizarICMS, btnApagaICMS, btnVincTextoFiscal})
        botoes->addWidget(b);
    v->addLayout(botoes);
    auto *atencao = new QLabel(u"ATENÇÃO! Produtos em vermelho possuem modalidade de BC de ST\n"
                               "diferente de MVA, valor da Pauta ou Valor Final não será atualizado!"_s,
                               p);
    atencao->setObjectName(u"lblAtencaoICMS"_s);
    atencao->setStyleSheet(u"color: red; font-weight: bold;"_s);
    v->addWidget(atencao);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(aviso(p, avisoICMS(), u"mmoAvisoICMS"_s), 2);
    mmoLegendaICMS = new QPlainTextEdit(p);
    mmoLegendaICMS->setObjectName(u"mmoLegendaICMS"_s);
    mmoLegendaICMS->setReadOnly(true);
    mmoLegendaICMS->setMaximumHeight(120);
    mmoLegendaICMS->setPlainText(MontaLegendaICMS(nullptr).join(u'\n'));
    baixo->addWidget(mmoLegendaICMS, 1);
    v->addLayout(baixo);
    connect(chkSelecionarTodosICMS, &QCheckBox::clicked, this,
            [this](bool m) { chkSelecionarTodosICMSClick(m); });
    connect(btnImprimirICMS, &QPushButton::clicked, this, [this] { btnImprimirICMSClick(); });
    connect(btnAtualizarICMS, &QPushButton::clicked, this, [this] { btnAtualizarICMSClick(); });
    connect(btnApagaICMS, &QPushButton::clicked, this, [this] { btnApagaICMSClick(); });
    connect(btnVincTextoFiscal, &QPushButton::clicked, this, [this] { btnVincTextoFiscalClick(); });
    connect(wwdbgdICMS, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        if (preenchendo_)
            return;
        if (i->column() <= 1) {
            marcaICMS(i->row(), i->column(), i->checkState() == Qt::Checked);
            return;
        }
        for (int c = 0; c < QtdCenariosMXF; ++c)
            if (i->column() == colunaTexto(c))
                vinculaTexto(i->row(), c, i->text().toInt());
    });
    return p;
}

void TfrmMXFImportacaoProdutos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmMXFImportacaoProdutos::FormShow()
{
    porFilial_ = MxfPorFilial(db_, db::currentCompany());
    // The fiscal-text lookups.
    cstDosTextos_ = TextosFiscaisCST(db_, db::currentCompany());
    textos_.clear();
    QSqlQuery q = db_.exec(u"SELECT COD_FISCAL, DESCRICAO FROM CE_FISCAL WHERE COD_EMP = ?"
                           " ORDER BY TRIB_ICMS, COD_FISCAL"_s,
                           {db::currentCompany()});
    while (q.next())
        textos_.append({q.value(0).toInt(),
                        u"%1 - %2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString())});
    FiltraFiliais(true);
    AtualizaTela();
    for (QComboBox *c : {dblckFilialPISCOFINS, dblckFilialICMS})
        c->setEnabled(porFilial_);
    pgcPrincipal->setCurrentIndex(0);
}

void TfrmMXFImportacaoProdutos::FiltraFiliais(bool limita)
{
    const QList<int> relacionadas = FiliaisComRelacaoMXF(db_, db::currentCompany());
    for (QComboBox *c : {dblckFilialPISCOFINS, dblckFilialICMS}) {
        const QSignalBlocker bloqueio(c);
        c->clear();
        QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                               " ORDER BY COD_DIV"_s,
                               {db::currentCompany()});
        while (q.next())
            if (!limita || relacionadas.contains(q.value(0).toInt()))
                c->addItem(u"00%1-%2"_s.arg(q.value(0).toInt()).arg(q.value(1).toString()),
                           q.value(0).toInt());
    }
}

void TfrmMXFImportacaoProdutos::escolheFilial(QComboBox *origem)
{
    QComboBox *outro = origem == dblckFilialPISCOFINS ? dblckFilialICMS : dblckFilialPISCOFINS;
    outro->setCurrentIndex(origem->currentIndex());
    AtualizaTela();
}

bool TfrmMXFImportacaoProdutos::CarregaRelacaoMXF()
{
    relacao_.reset();
    const int filial = porFilial_ ? dblckFilialPISCOFINS->currentData().toInt() : 0;
    try {
        relacao_ = LeRelacaoMXF(db_, db::currentCompany(), filial);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar a relação MXF!\nMsg.Original: "_s + QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    if (!relacao_) {
        MensagemSistema(u"Não há relação Mix Fiscal para a filial selecionada!"_s, u"I"_s);
        return false;
    }
    return true;
}

void TfrmMXFImportacaoProdutos::AtualizaTela()
{
    if (CarregaRelacaoMXF()) {
        CarregaListaPISCOFINS();
        CarregaListaICMS();
        return;
    }
    pis_.clear();
    icms_.clear();
    grupos_.clear();
    preencheGradePIS();
    preencheGradeICMS();
    mmoLegendaICMS->setPlainText(MontaLegendaICMS(nullptr).join(u'\n'));
}

ContextoRunMXF TfrmMXFImportacaoProdutos::contexto() const
{
    ContextoRunMXF c;
    c.empresa = db::currentCompany();
    c.filialLog = porFilial_ ? dblckFilialPISCOFINS->currentData().toInt() : 0;
    c.usuario = nomeUsuario();
    if (relacao_)
        c.relacao = *relacao_;
    return c;
}

QString TfrmMXFImportacaoProdutos::apelido() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.nickname;
}

QString TfrmMXFImportacaoProdutos::nomeUsuario() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.name.trimmed();
}

void TfrmMXFImportacaoProdutos::CarregaListaPISCOFINS()
{
    try {
        pis_ = taxbooks::CarregaListaPISCOFINS(db_, contexto());
    } catch (const Error &e) {
        pis_.clear();
        MensagemSistema(e.message(), u"E"_s);
    }
    preencheGradePIS();
}

void TfrmMXFImportacaoProdutos::CarregaListaICMS()
{
    try {
        icms_ = taxbooks::CarregaListaICMS(db_, contexto());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    grupos_ = MontaAgrupamentos(icms_);
    preencheGradeICMS();
    mmoLegendaICMS->setPlainText(MontaLegendaICMS(relacao_ ? &*relacao_ : nullptr).join(u'\n'));
}

void TfrmMXFImportacaoProdutos::preencheGradePIS()
{
    preenchendo_ = true;
    wwdbgdPISCOFINS->setRowCount(int(pis_.size()));
    for (int r = 0; r < pis_.size(); ++r) {
        const CorrecaoPISCOFINS &l = pis_[r];
        wwdbgdPISCOFINS->setItem(r, 0, marca(l.atualizaNbm));
        wwdbgdPISCOFINS->setItem(r, 1, marca(l.atualizaPisCofins));
        wwdbgdPISCOFINS->setItem(r, 2, marca(l.apaga));
        const QList<std::pair<QString, bool>> valores{
            {QString::number(l.codProd), true}, {l.descricao, false},
            {l.ean ? QString::number(l.ean) : QString(), false}, {l.ncm.toString(), false},
            {l.ncmEx.toString(), false}, {l.natRec.toString(), false},
            {l.pisCstE.toString(), false}, {taxa(l.pisAlqE), true},
            {l.cofinsCstE.toString(), false}, {taxa(l.cofinsAlqE), true},
            {l.pisCstS.toString(), false}, {taxa(l.pisAlqS), true},
            {l.cofinsCstS.toString(), false}, {taxa(l.cofinsAlqS), true},
            {l.fundamentoLegal, false}};
        for (int c = 0; c < valores.size(); ++c)
            wwdbgdPISCOFINS->setItem(r, c + 3, texto(valores[c].first, valores[c].second));
    }
    preenchendo_ = false;
}

void TfrmMXFImportacaoProdutos::mostraMarcasPIS(int linha)
{
    preenchendo_ = true;
    const CorrecaoPISCOFINS &l = pis_[linha];
    const bool m[3] = {l.atualizaNbm, l.atualizaPisCofins, l.apaga};
    for (int c = 0; c < 3; ++c)
        wwdbgdPISCOFINS->item(linha, c)->setCheckState(m[c] ? Qt::Checked : Qt::Unchecked);
    preenchendo_ = false;
}

void TfrmMXFImportacaoProdutos::marcaPISCOFINS(int linha, int coluna, bool marcado)
{
    if (linha < 0 || linha >= pis_.size())
        return;
    CorrecaoPISCOFINS &l = pis_[linha];
    (coluna == 0 ? l.atualizaNbm : coluna == 1 ? l.atualizaPisCofins : l.apaga) = marcado;
    AplicaMarcasPISCOFINS(l);
    mostraMarcasPIS(linha);
}

void TfrmMXFImportacaoProdutos::preencheGradeICMS()
{
    preenchendo_ = true;
    wwdbgdICMS->setRowCount(int(icms_.size()));
    for (int r = 0; r < icms_.size(); ++r)
        mostraLinhaICMS(r);
    preenchendo_ = false;
}

void TfrmMXFImportacaoProdutos::mostraLinhaICMS(int r)
{
    const bool antes = preenchendo_;
    preenchendo_ = true;
    const CorrecaoICMS &l = icms_[r];
    wwdbgdICMS->setItem(r, 0, marca(l.atualiza));
    wwdbgdICMS->setItem(r, 1, marca(l.apaga));
    QList<std::pair<QString, bool>> v{{QString::number(l.codProd), true},
                                      {l.descricao, false},
                                      {l.ean ? QString::number(l.ean) : QString(), false},
                                      {l.cest, false},
                                      {l.modBcSt, false},
                                      {taxa(l.mva), true},
                                      {taxa(l.fecp, 3), true}};
    for (const CenarioICMS &c : l.regular)
        v << std::pair{c.cst, false} << std::pair{QString::number(c.codTexto), true}
          << std::pair{taxa(c.alq), true} << std::pair{taxa(c.rbc), true}
          << std::pair{taxa(c.alqSt), true} << std::pair{taxa(c.rbcSt), true};
    for (int i : {0, 2, 1})
        v << std::pair{l.simples[i].cst, false}
          << std::pair{QString::number(l.simples[i].codTexto), true};
    v << std::pair{l.fundamentoLegal, false};
    const bool vermelha = LinhaVermelhaICMS(l);
    for (int c = 0; c < v.size(); ++c) {
        QTableWidgetItem *item = texto(v[c].first, v[c].second);
        if (vermelha)
            item->setForeground(Qt::red);
        wwdbgdICMS->setItem(r, c + 2, item);
    }
    for (int c = 0; c < QtdCenariosMXF; ++c)
        wwdbgdICMS->item(r, colunaTexto(c))->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                                     Qt::ItemIsEditable);
    preenchendo_ = antes;
}

void TfrmMXFImportacaoProdutos::marcaICMS(int linha, int coluna, bool marcado)
{
    if (linha < 0 || linha >= icms_.size())
        return;
    CorrecaoICMS &l = icms_[linha];
    (coluna == 0 ? l.atualiza : l.apaga) = marcado;
    AplicaMarcasICMS(l);
    mostraLinhaICMS(linha);
}

void TfrmMXFImportacaoProdutos::vinculaTexto(int linha, int cenario, int codTexto)
{
    if (linha < 0 || linha >= icms_.size())
        return;
    CorrecaoICMS &l = icms_[linha];
    (cenario < 4 ? l.regular[cenario] : l.simples[cenario - 4]).codTexto = codTexto;
    CalculaVinculosICMS(l, cstDosTextos_);
    mostraLinhaICMS(linha);
}

void TfrmMXFImportacaoProdutos::chkSelecionarTodosPISCOFINSClick(bool marcado)
{
    for (CorrecaoPISCOFINS &l : pis_) {
        l.atualizaNbm = marcado;
        l.atualizaPisCofins = marcado;
        // A row marked for discard keeps only that mark.
        if (l.apaga)
            AplicaMarcasPISCOFINS(l);
    }
    preencheGradePIS();
    if (!pis_.isEmpty())
        wwdbgdPISCOFINS->setCurrentCell(0, 0);
}

void TfrmMXFImportacaoProdutos::chkSelecionarTodosICMSClick(bool marcado)
{
    for (CorrecaoICMS &l : icms_) {
        l.atualiza = marcado;
        AplicaMarcasICMS(l);
    }
    preencheGradeICMS();
    if (!icms_.isEmpty())
        wwdbgdICMS->setCurrentCell(0, 0);
}

bool TfrmMXFImportacaoProdutos::pergunta(const QString &texto, QTableWidget *grade)
{
    if (ConfirmacaoSistema(texto, u"S"_s))
        return true;
    grade->setFocus();
    return false;
}

void TfrmMXFImportacaoProdutos::mostraResultado(const ResultadoRunMXF &r, bool icms, bool atualizacao)
{
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, u"E"_s);
        return;
    }
    try {
        if (atualizacao && r.produtos > 0) {
            const QString titulo = icms ? u"Integração Mix Fiscal - ICMS"_s
                                        : u"Integração Mix Fiscal - PIS/COFINS"_s;
            report::ShowPreview(icms ? RelatorioICMS(icms_, relacao_ ? &*relacao_ : nullptr,
                                                     db_.serverDateTime(), apelido())
                                     : RelatorioPISCOFINS(pis_, db_.serverDateTime(), apelido()),
                                titulo, this);
        }
        icms ? CarregaListaICMS() : CarregaListaPISCOFINS();
    } catch (const std::exception &e) {
        MensagemSistema((icms ? u"Erro durante o processo de atualização de ICMS dos produtos!"
                                " Msg.Original: "_s
                              : u"Erro durante o processo de atualização de PIS/COFINS dos"
                                " produtos! Msg.Original: "_s) +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    MensagemSistema(r.mensagem, u"I"_s);
    if (!r.aviso.isEmpty())
        MensagemSistema(r.aviso, u"I"_s);
}

void TfrmMXFImportacaoProdutos::btnAtualizarPISCOFINSClick()
{
    if (!pergunta(apelido() + u", deseja realmente fazer a atualização fiscal dos produtos marcados?"_s,
                  wwdbgdPISCOFINS))
        return;
    ResultadoRunMXF r;
    const jobs::JobOutcome o = jobs::runJob(JobAtualizaPISCOFINS(db_, contexto(), pis_, r));
    if (o.falhou())
        r.erro = u"Erro durante o processo de atualização de PIS/COFINS dos produtos! Msg.Original: "_s +
                 o.mensagem;
    if (!o.cancelado())
        mostraResultado(r, false, true);
}

void TfrmMXFImportacaoProdutos::btnApagaPISCOFINSClick()
{
    if (!pergunta(apelido() + u", deseja realmente remover as atualizações dos produtos marcados?"_s,
                  wwdbgdPISCOFINS))
        return;
    ResultadoRunMXF r;
    const jobs::JobOutcome o = jobs::runJob(JobRemoveAtualizacoesPISCOFINS(db_, contexto(), pis_, r));
    if (o.falhou())
        r.erro = o.mensagem;
    if (!o.cancelado())
        mostraResultado(r, false, false);
}

void TfrmMXFImportacaoProdutos::btnAtualizarICMSClick()
{
    if (!pergunta(apelido() + u", deseja realmente fazer a atualização fiscal dos produtos marcados?"_s,
                  wwdbgdICMS) ||
        !pergunta(apelido() + u", já VINCULOU os TEXTOS FISCAIS referentes as CSTs indicadas?"_s,
                  wwdbgdICMS))
        return;
    ResultadoRunMXF r;
    const jobs::JobOutcome o = jobs::runJob(JobAtualizaICMS(db_, contexto(), icms_, r));
    if (o.falhou())
        r.erro = u"Erro durante o processo de atualização de ICMS dos produtos! Msg.Original: "_s +
                 o.mensagem;
    if (!o.cancelado())
        mostraResultado(r, true, true);
}

void TfrmMXFImportacaoProdutos::btnApagaICMSClick()
{
    if (!pergunta(apelido() + u", deseja realmente remover as atualizações dos produtos marcados?"_s,
                  wwdbgdICMS))
        return;
    ResultadoRunMXF r;
    const jobs::JobOutcome o = jobs::runJob(JobRemoveAtualizacoesICMS(db_, contexto(), icms_, r));
    if (o.falhou())
        r.erro = o.mensagem;
    if (!o.cancelado())
        mostraResultado(r, true, false);
}

void TfrmMXFImportacaoProdutos::btnImprimirPISCOFINSClick()
{
    report::ShowPreview(RelatorioPISCOFINS(pis_, db_.serverDateTime(), QString()),
                        u"Integração Mix Fiscal - PIS/COFINS"_s, this);
}

void TfrmMXFImportacaoProdutos::btnImprimirICMSClick()
{
    report::ShowPreview(RelatorioICMS(icms_, relacao_ ? &*relacao_ : nullptr, db_.serverDateTime(),
                                      QString()),
                        u"Integração Mix Fiscal - ICMS"_s, this);
}

void TfrmMXFImportacaoProdutos::btnVincTextoFiscalClick()
{
    // The dialog edits a copy: a refused or cancelled dialog changes nothing.
    QList<GrupoCSTMXF> grupos = grupos_;
    TfrmMXFVincTextoFiscal dialogo(grupos, textos_, cstDosTextos_, this);
    if (dialogHook())
        dialogHook()(dialogo);
    else
        dialogo.exec();
    if (!dialogo.Confirmado)
        return;
    grupos_ = grupos;
    AplicaAgrupamentos(icms_, grupos_, cstDosTextos_);
    preencheGradeICMS();
    MensagemSistema(u"Textos fiscais vinculados com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::taxbooks
