#include "production/ui/frm_pcp_correcao_apontamento.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/f_tab_prod.h"
#include "production/ui/pcp_janela.h"
#include "stock/ui/stock_windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

QTableWidget *gradeCorrecao(const QString &nome, QWidget *pai)
{
    auto *g = new QTableWidget(0, 4, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade"_s});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    g->setMinimumHeight(120);
    return g;
}

QPushButton *botaoCorrecao(const QString &texto, const QString &nome, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

void linhaGrade(QTableWidget *g, int linha, int produto, const std::pair<QString, QString> &desc,
                double qtd)
{
    const auto fixo = [](const QString &t) {
        auto *i = new QTableWidgetItem(t);
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        return i;
    };
    g->setItem(linha, 0, fixo(QString::number(produto)));
    g->setItem(linha, 1, fixo(desc.first));
    g->setItem(linha, 2, fixo(desc.second));
    auto *q = new QTableWidgetItem(formatFloat(qtd, 3));
    q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, 3, q);
}

QGroupBox *grupoGrade(const QString &titulo, QTableWidget *grade, QPushButton *adiciona,
                      QPushButton *remove, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QVBoxLayout(g);
    l->addWidget(grade);
    auto *b = new QHBoxLayout;
    b->addWidget(adiciona);
    b->addWidget(remove);
    b->addStretch(1);
    l->addLayout(b);
    return g;
}

} // namespace

TfrmPCPCorrecaoApontamento::TfrmPCPCorrecaoApontamento(db::Database &db,
                                                       ApontamentoProducao apontamento,
                                                       QWidget *parent)
    : QDialog(parent), db_(db), ap_(std::move(apontamento))
{
    setObjectName(u"TfrmPCPCorrecaoApontamento"_s);
    setWindowTitle(Caption());
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    c_ = AbreCorrecaoApontamento(db_, db::currentCompany(), ap_.filial, ap_.codApont);
    auto *raiz = new QVBoxLayout(this);
    auto *periodo = new QGroupBox(u"Período de Escrituração - K270"_s, this);
    auto *lp = new QHBoxLayout(periodo);
    edtMes = CampoPcp(periodo, u"edtMes"_s);
    edtMes->setMaxLength(2);
    edtMes->setValidator(new QIntValidator(0, 99, edtMes));
    edtMes->setFixedWidth(40);
    edtAno = CampoPcp(periodo, u"edtAno"_s);
    edtAno->setMaxLength(4);
    edtAno->setValidator(new QIntValidator(0, 9999, edtAno));
    edtAno->setFixedWidth(60);
    lp->addWidget(new QLabel(u"Mês"_s, periodo));
    lp->addWidget(edtMes);
    lp->addWidget(new QLabel(u"Ano"_s, periodo));
    lp->addWidget(edtAno);
    lp->addStretch(1);
    raiz->addWidget(periodo);
    grdItens = gradeCorrecao(u"grdItens"_s, this);
    btnAdicionarItem = botaoCorrecao(u"Adicionar"_s, u"btnAdicionarItem"_s, this);
    btnRemoverItem = botaoCorrecao(u"Remover"_s, u"btnRemoverItem"_s, this);
    raiz->addWidget(grupoGrade(u"Itens Produzidos Corrigidos - K270"_s, grdItens,
                               btnAdicionarItem, btnRemoverItem, this));
    grdInsumos = gradeCorrecao(u"grdInsumos"_s, this);
    btnAdicionarInsumo = botaoCorrecao(u"Adicionar"_s, u"btnAdicionarInsumo"_s, this);
    btnRemoverInsumo = botaoCorrecao(u"Remover"_s, u"btnRemoverInsumo"_s, this);
    raiz->addWidget(grupoGrade(u"Insumos Consumidos Corrigidos - K275"_s, grdInsumos,
                               btnAdicionarInsumo, btnRemoverInsumo, this));
    auto *carimbos = new QHBoxLayout;
    const auto campo = [this](const QString &nome, const QString &texto) {
        QLineEdit *e = CampoPcp(this, nome, true);
        e->setText(texto);
        return e;
    };
    carimbos->addWidget(GrupoCarimboPcp(
        this, u"Cadastro"_s, campo(u"edtUsuarioCad"_s, c_.usuarioCad),
        campo(u"edtDataCad"_s, c_.datahoraCad.toString(u"dd/MM/yyyy hh:mm:ss"_s))));
    carimbos->addWidget(GrupoCarimboPcp(
        this, u"Alteração"_s, campo(u"edtUsuarioAlt"_s, c_.usuarioAlt),
        campo(u"edtDataAlt"_s, c_.datahoraAlt.toString(u"dd/MM/yyyy hh:mm:ss"_s))));
    raiz->addLayout(carimbos);
    auto *botoes = new QHBoxLayout;
    btnSalvar = botaoCorrecao(u"Salvar"_s, u"btnSalvar"_s, this);
    btnCancelar = botaoCorrecao(u"Cancelar"_s, u"btnCancelar"_s, this);
    btnExcluir = botaoCorrecao(u"Excluir"_s, u"btnExcluir"_s, this);
    btnExcluir->setEnabled(c_.existia());
    botoes->addStretch(1);
    for (QPushButton *b : {btnSalvar, btnCancelar, btnExcluir})
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    edtMes->setText(c_.mes);
    edtAno->setText(c_.ano);

    // Descriptions read once for the record's products and inputs.
    QSqlQuery q = db_.exec(u"SELECT P.COD_PROD, P.DESCRICAO, P.UNID FROM CE_PRODUTOS P WHERE"
                           " P.COD_EMP = ? AND P.COD_PROD IN (SELECT COD_PROD FROM"
                           " PCP_APONTAMENTO_PRODUCAO_ITENS WHERE COD_EMP = ? AND COD_APONT = ?"
                           " UNION SELECT COD_PROD FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE"
                           " COD_EMP = ? AND COD_APONT = ?)"_s,
                           {db::currentCompany(), db::currentCompany(), ap_.codApont,
                            db::currentCompany(), ap_.codApont});
    while (q.next())
        produtos_.insert(q.value(0).toInt(),
                         {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    mostraItens();

    connect(grdItens, &QTableWidget::currentCellChanged, this, [this] { mostraInsumos(); });
    connect(btnAdicionarItem, &QPushButton::clicked, this, [this] { pesquisaProduto(false); });
    connect(btnAdicionarInsumo, &QPushButton::clicked, this, [this] { pesquisaProduto(true); });
    connect(btnRemoverItem, &QPushButton::clicked, this, [this] { RemoveItem(); });
    connect(btnRemoverInsumo, &QPushButton::clicked, this, [this] { RemoveInsumo(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ui::guarded([this] { Salvar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ui::guarded([this] { Excluir(); }); });
}

TfrmPCPCorrecaoApontamento::~TfrmPCPCorrecaoApontamento()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmPCPCorrecaoApontamento::Caption()
{
    return u":: PCP - Correção de Apontamento - SPED Fiscal - Registro K270 ::"_s;
}

void TfrmPCPCorrecaoApontamento::pesquisaProduto(bool insumo)
{
    leQuantidades();
    if (insumo && c_.itens.isEmpty()) {
        AdicionaInsumo(0);
        return;
    }
    pricing::RotinaChamadoraTabProd = u"PCP"_s;
    auto *consulta = new pricing::TF_tabProd(stock::programStockModule());
    consulta->Filial = ap_.filial;
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->setWindowModality(Qt::ApplicationModal);
    connect(consulta, &pricing::TF_tabProd::ProdutoSelecionado, this, [this, insumo](int cod) {
        ui::guarded([&] { insumo ? AdicionaInsumo(cod) : AdicionaItem(cod); });
    });
    connect(consulta, &QObject::destroyed, this, [] { pricing::RotinaChamadoraTabProd.clear(); });
    consulta->show();
}

int TfrmPCPCorrecaoApontamento::itemAtual() const
{
    const int linha = grdItens->currentRow();
    return linha >= 0 && linha < c_.itens.size() ? c_.itens[linha].produto : 0;
}

void TfrmPCPCorrecaoApontamento::AdicionaItem(int produto)
{
    leQuantidades();
    const RecusaPcp r = AdicionaItemCorrecao(ap_, c_, produto);
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"E"_s);
        return;
    }
    mostraItens();
    for (int i = 0; i < c_.itens.size(); ++i)
        if (c_.itens[i].produto == produto)
            grdItens->setCurrentCell(i, 3);
}

void TfrmPCPCorrecaoApontamento::AdicionaInsumo(int insumo)
{
    leQuantidades();
    const RecusaPcp r = AdicionaInsumoCorrecao(ap_, c_, itemAtual(), insumo);
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, r.campo == u"ITENS"_s ? u"I"_s : u"E"_s);
        if (r.campo == u"ITENS"_s)
            grdItens->setFocus();
        return;
    }
    mostraInsumos();
}

void TfrmPCPCorrecaoApontamento::RemoveItem()
{
    leQuantidades();
    const int produto = itemAtual();
    if (produto <= 0)
        return;
    c_.itens.removeIf([&](const ItemCorrecao &i) { return i.produto == produto; });
    c_.insumos.removeIf([&](const InsumoCorrecao &i) { return i.codApontProd == produto; });
    mostraItens();
}

void TfrmPCPCorrecaoApontamento::RemoveInsumo()
{
    leQuantidades();
    const int linha = grdInsumos->currentRow();
    const int item = itemAtual();
    int n = -1;
    for (qsizetype i = 0; i < c_.insumos.size(); ++i)
        if (c_.insumos[i].codApontProd == item && ++n == linha) {
            c_.insumos.removeAt(i);
            break;
        }
    mostraInsumos();
}

void TfrmPCPCorrecaoApontamento::leQuantidades()
{
    for (int i = 0; i < grdItens->rowCount() && i < c_.itens.size(); ++i)
        if (QTableWidgetItem *q = grdItens->item(i, 3))
            c_.itens[i].qtdCorrigida = TextoParaValor(q->text());
    const int item = itemAtual();
    int n = 0;
    for (InsumoCorrecao &i : c_.insumos)
        if (i.codApontProd == item) {
            if (QTableWidgetItem *q = grdInsumos->item(n, 3))
                i.qtdCorrigida = TextoParaValor(q->text());
            ++n;
        }
}

void TfrmPCPCorrecaoApontamento::mostraItens()
{
    const QSignalBlocker b(grdItens);
    const int atual = std::max(0, grdItens->currentRow());
    grdItens->setRowCount(int(c_.itens.size()));
    for (int i = 0; i < c_.itens.size(); ++i)
        linhaGrade(grdItens, i, c_.itens[i].produto, produtos_.value(c_.itens[i].produto),
                   c_.itens[i].qtdCorrigida);
    if (!c_.itens.isEmpty())
        grdItens->setCurrentCell(std::min(atual, int(c_.itens.size()) - 1), 0);
    mostraInsumos();
}

void TfrmPCPCorrecaoApontamento::mostraInsumos()
{
    const int item = itemAtual();
    grdInsumos->setRowCount(0);
    for (const InsumoCorrecao &i : std::as_const(c_.insumos)) {
        if (i.codApontProd != item)
            continue;
        const int linha = grdInsumos->rowCount();
        grdInsumos->insertRow(linha);
        linhaGrade(grdInsumos, linha, i.produto, produtos_.value(i.produto), i.qtdCorrigida);
    }
}

bool TfrmPCPCorrecaoApontamento::Salvar()
{
    leQuantidades();
    c_.mes = edtMes->text();
    c_.ano = edtAno->text();
    const RecusaPcp r = GravaCorrecao(db_, c_, UsuarioAtualPcp());
    if (!r.aceita()) {
        MensagemSistema(r.mensagem, u"I"_s);
        (r.campo == u"ANO_CORRECAO"_s ? edtAno : r.campo == u"MES_CORRECAO"_s
                                                     ? static_cast<QWidget *>(edtMes)
                                                     : grdItens)
            ->setFocus();
        return false;
    }
    saindo_ = true;
    accept();
    return true;
}

void TfrmPCPCorrecaoApontamento::Cancelar()
{
    saindo_ = true;
    QDialog::reject();
}

void TfrmPCPCorrecaoApontamento::Excluir()
{
    if (!c_.existia())
        return;
    if (!ConfirmacaoSistema(UsuarioAtualPcp().nome + u", deseja realmente excluir este registro?"_s,
                            u"N"_s))
        return;
    ExcluiCorrecao(db_, c_, UsuarioAtualPcp());
    saindo_ = true;
    accept();
}

void TfrmPCPCorrecaoApontamento::reject()
{
    if (saindo_) {
        QDialog::reject();
        return;
    }
    MensagemSistema(u"Necessário utilizar o botão de SALVAR, CANCELAR ou EXCLUIR!"_s, u"I"_s);
}

void TfrmPCPCorrecaoApontamento::closeEvent(QCloseEvent *event)
{
    if (saindo_) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    MensagemSistema(u"Necessário utilizar o botão de SALVAR, CANCELAR ou EXCLUIR!"_s, u"I"_s);
}

} // namespace tarvo::production
