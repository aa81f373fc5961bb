/*
 * Builds the window that shows a production plan's products to produce, semi-finished products and
 * inputs, and generates the plan's needs when it has none or when the user asks. UsaPlano reads
 * the header into cab_, carregaListas queries the three lists, and the sort methods reorder a list
 * in memory and redraw its grid. gera writes to the database, and callers reload the lists only
 * after it succeeds. cab_ must hold a plan before mostraCabecalho, carregaListas or gera runs,
 * since they dereference it unchecked.
 */
#include "production/ui/frm_pcp_necessidades.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/relatorio_necessidades.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

const QString kMascara = u"#,##0.000"_s;

// titulos needs at least two entries, because column 1, the description in each caller, takes the
// spare width.
QTableWidget *gradeNecessidades(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The call without an index sets the mode of all columns, so the single stretched column has
    // to be set after it.
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

// Appends one row. Column 0 (a code) and the columns from primeiraQtd on are right-aligned: with
// primeiraQtd 3 and six texts, columns 0, 3, 4 and 5 go right, while 1 and 2 keep the default
// alignment.
void linhaNec(QTableWidget *g, const QStringList &textos, int primeiraQtd)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < textos.size(); ++c) {
        auto *i = new QTableWidgetItem(textos.at(c));
        if (c == 0 || c >= primeiraQtd)
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, c, i);
    }
}

// Builds one sort selector and hands its buttons and direction combo back through botoes and
// combo. A button's place in botoes is the key the sort methods switch on, so the order of opcoes
// must match their cases. botoes must come in empty and opcoes must not be empty: positions and
// object names are counted from botoes.size(), and front() is taken below.
QGroupBox *ordemNec(QWidget *pai, const QString &nome, const QStringList &opcoes,
                    QList<QRadioButton *> &botoes, QComboBox *&combo)
{
    auto *grupo = new QGroupBox(u"Ordenar por"_s, pai);
    grupo->setObjectName(nome);
    auto *l = new QGridLayout(grupo);
    // Four choices take two rows, so that the inputs' list keeps its room.
    const int porLinha = opcoes.size() > 3 ? 2 : int(opcoes.size());
    for (const QString &o : opcoes) {
        auto *b = new QRadioButton(o, grupo);
        b->setObjectName(nome + u'_' + QString::number(botoes.size()));
        // With four choices porLinha is 2, so button 3 lands on row 3 / 2 = 1, column 3 % 2 = 1,
        // and the combo goes to column 2 of row 0. With three choices porLinha is 3 and they share
        // row 0 with the combo in column 3.
        l->addWidget(b, int(botoes.size()) / porLinha, int(botoes.size()) % porLinha);
        botoes << b;
    }
    botoes.front()->setChecked(true);
    combo = new QComboBox(grupo);
    combo->setObjectName(nome + u"Sentido"_s);
    combo->addItems({u"Crescente"_s, u"Decrescente"_s});
    l->addWidget(combo, 0, porLinha);
    l->setColumnStretch(porLinha + 1, 1);
    return grupo;
}

int escolhido(const QList<QRadioButton *> &botoes)
{
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes.at(i)->isChecked())
            return i;
    return 0;
}

QString textoDataNec(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

} // namespace

// montaTela has to run before limpaCabecalho, which writes into the fields it creates. With
// WA_DeleteOnClose, closing deletes the object, so it must be created with new and not used after
// it is closed.
TfrmPCPNecessidades::TfrmPCPNecessidades(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TfrmPCPNecessidades"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    montaTela();
    limpaCabecalho();
}

QString TfrmPCPNecessidades::Caption()
{
    return u":: Necessidades ::"_s;
}

void TfrmPCPNecessidades::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    auto *cab = new QGroupBox(u"Plano de Produção"_s, this);
    auto *g = new QGridLayout(cab);
    edtFilial = CampoPcp(cab, u"edtFilial"_s, true);
    edtParam = CampoPcp(cab, u"edtParam"_s, true);
    edtPlanoVendas = CampoPcp(cab, u"edtPlanoVendas"_s, true);
    edtCodPlanoProd = CampoPcp(cab, u"edtCodPlanoProd"_s, true);
    edtCodPlanoProd->setMaximumWidth(90);
    edtDescPlanoProd = CampoPcp(cab, u"edtDescPlanoProd"_s, true);
    edtCodNeces = CampoPcp(cab, u"edtCodNeces"_s, true);
    edtCodNeces->setMaximumWidth(90);
    edtPlanoVendas->setMaximumWidth(90);
    edtDataIni = CampoPcp(cab, u"edtDataIni"_s, true);
    edtDataFim = CampoPcp(cab, u"edtDataFim"_s, true);
    for (QLineEdit *e : {edtDataIni, edtDataFim})
        e->setMaximumWidth(100);
    btnPesqPlanoProd = new QPushButton(u"..."_s, cab);
    btnPesqPlanoProd->setObjectName(u"btnPesqPlanoProd"_s);
    btnPesqPlanoProd->setFixedWidth(30);
    const auto rotulo = [cab](const char16_t *t) { return new QLabel(QString::fromUtf16(t), cab); };
    g->addWidget(rotulo(u"Filial"), 0, 0);
    g->addWidget(edtFilial, 0, 1, 1, 4);
    g->addWidget(rotulo(u"Parâmetro"), 0, 5);
    g->addWidget(edtParam, 0, 6, 1, 3);
    g->addWidget(rotulo(u"Plano de Produção"), 1, 0);
    g->addWidget(edtCodPlanoProd, 1, 1);
    g->addWidget(btnPesqPlanoProd, 1, 2);
    g->addWidget(edtDescPlanoProd, 1, 3, 1, 2);
    g->addWidget(rotulo(u"Plano de Vendas"), 1, 5);
    g->addWidget(edtPlanoVendas, 1, 6);
    g->addWidget(rotulo(u"Cód.Neces."), 1, 7);
    g->addWidget(edtCodNeces, 1, 8);
    g->addWidget(rotulo(u"Período"), 2, 0);
    g->addWidget(edtDataIni, 2, 1);
    g->addWidget(rotulo(u"a"), 2, 2, Qt::AlignCenter);
    g->addWidget(edtDataFim, 2, 3);
    g->setColumnStretch(4, 1);
    g->setColumnStretch(6, 1);
    raiz->addWidget(cab);

    auto *meio = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    auto *itens = new QGroupBox(u"Produtos - a Produzir"_s, this);
    auto *li = new QVBoxLayout(itens);
    li->addWidget(ordemNec(itens, u"wwrdgOrdemItens"_s, {u"Descrição"_s, u"Código"_s, u"Quantidade"_s},
                        rdgOrdemItens, cbbOrdemItens));
    grdItens = gradeNecessidades(itens, u"grdItens"_s,
                                 {u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Qtd a Produzir"_s});
    li->addWidget(grdItens);
    esquerda->addWidget(itens, 1);
    auto *semi = new QGroupBox(u"Produtos - Semiacabados"_s, this);
    auto *ls = new QVBoxLayout(semi);
    grdSemiAcabados = gradeNecessidades(
        semi, u"grdSemiAcabados"_s,
        {u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Qtd Necessária\nOriginal"_s,
         u"Quantidade\nEstoque"_s, u"Necessidade\n(Qtd a Produzir)"_s});
    ls->addWidget(grdSemiAcabados);
    esquerda->addWidget(semi, 1);
    meio->addLayout(esquerda, 11);
    auto *ins = new QGroupBox(u"Insumos"_s, this);
    auto *ln = new QVBoxLayout(ins);
    ln->addWidget(ordemNec(ins, u"wwrdgOrdemInsumos"_s,
                        {u"Descrição"_s, u"Código"_s, u"Qtd Necessária"_s, u"Necessidade"_s},
                        rdgOrdemInsumos, cbbOrdemInsumos));
    grdInsumos = gradeNecessidades(ins, u"grdInsumos"_s,
                                   {u"Código"_s, u"Descrição"_s, u"Unid"_s,
                                    u"Quantidade\nNecessária"_s, u"Quantidade\nDisponível"_s,
                                    u"Necessidade"_s});
    ln->addWidget(grdInsumos);
    meio->addWidget(ins, 9);
    raiz->addLayout(meio, 1);

    auto *botoes = new QHBoxLayout;
    btnGerarNecessidades = new QPushButton(u"Atualizar"_s, this);
    btnGerarNecessidades->setObjectName(u"btnGerarNecessidades"_s);
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch(1);
    for (QPushButton *b : {btnGerarNecessidades, btnImprimir, btnFechar})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    connect(btnPesqPlanoProd, &QPushButton::clicked, this, [this] { btnPesqPlanoProdClick(); });
    connect(btnGerarNecessidades, &QPushButton::clicked, this,
            [this] { btnGerarNecessidadesClick(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { actImprimirExecute(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // A change of choice emits toggled twice, once for the button going off and once for the one
    // going on; sorting only on true does the work once.
    for (QRadioButton *b : std::as_const(rdgOrdemItens))
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OrdenaItensAProduzir();
        });
    for (QRadioButton *b : std::as_const(rdgOrdemInsumos))
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OrdenaInsumos();
        });
    connect(cbbOrdemItens, &QComboBox::currentIndexChanged, this,
            [this] { OrdenaItensAProduzir(); });
    connect(cbbOrdemInsumos, &QComboBox::currentIndexChanged, this, [this] { OrdenaInsumos(); });
}

// Forgets the plan as well as clearing the fields: with cab_ empty, printing does nothing and
// regenerating asks for a plan, even though the grids may still show rows.
void TfrmPCPNecessidades::limpaCabecalho()
{
    cab_.reset();
    nomeFilial_.clear();
    for (QLineEdit *e : {edtFilial, edtParam, edtPlanoVendas, edtCodPlanoProd, edtDescPlanoProd,
                         edtCodNeces})
        e->clear();
    // Today until a plan is chosen.
    const QString hoje = textoDataNec(db::TRyApplicationContext::ADOConnection().serverDateTime().date());
    edtDataIni->setText(hoje);
    edtDataFim->setText(hoje);
}

void TfrmPCPNecessidades::mostraCabecalho()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const int empresa = db::currentCompany();
    const CabecalhoNecessidade &c = *cab_;
    nomeFilial_ = u"%1 - %2"_s.arg(c.filial).arg(
        db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {empresa, c.filial})
            .toString()
            .trimmed());
    edtFilial->setText(nomeFilial_);
    edtParam->setText(u"%1 - %2"_s.arg(c.codParam).arg(
        db.scalar(u"SELECT DESCRICAO FROM PCP_PARAM WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
                  {empresa, c.codParam})
            .toString()
            .trimmed()));
    edtPlanoVendas->setText(QString::number(c.codPlanoVendas));
    edtCodPlanoProd->setText(QString::number(c.codPlanoProd));
    edtDescPlanoProd->setText(c.descPlanoProd);
    // codNeces 0 means the need has not been saved yet, so the field stays blank until gera fills
    // it.
    edtCodNeces->setText(c.codNeces > 0 ? QString::number(c.codNeces) : QString());
    edtDataIni->setText(textoDataNec(c.dataIni));
    edtDataFim->setText(textoDataNec(c.dataFim));
}

void TfrmPCPNecessidades::btnPesqPlanoProdClick()
{
    TfrmPCPPesqPlanoProd busca(db::TRyApplicationContext::ADOConnection(), this);
    busca.exec();
    const QVariantMap escolha = busca.Escolhido();
    if (escolha.isEmpty()) {
        // Nothing chosen: the fields go, the lists stay.
        limpaCabecalho();
        return;
    }
    UsaPlano(escolha.value(u"COD_PLANO_PROD"_s).toInt());
}

// There are three outcomes: an exception is reported and the previous cab_ stays, since the
// assignment never happens; an unknown plan clears the header; a found one is shown with its
// lists.
void TfrmPCPNecessidades::UsaPlano(int codPlano)
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    try {
        cab_ = AbreNecessidadeDoPlano(db, db::currentCompany(), codPlano);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!cab_) {
        limpaCabecalho();
        MensagemSistema(u"Plano de Produção não encontrado!"_s, u"I"_s);
        return;
    }
    mostraCabecalho();
    carregaListas();
    // A plan without a saved need (codNeces 0) gets one now, and the lists are read again to show
    // what was generated. If gera fails, the first load stays on screen.
    if (cab_->codNeces == 0 && gera())
        carregaListas();
}

// Requires cab_. The two sort methods do the drawing of their grids, so a reload keeps the order
// chosen on screen.
void TfrmPCPNecessidades::carregaListas()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const int empresa = db::currentCompany();
    try {
        itens_ = ItensAProduzir(db, empresa, cab_->codPlanoProd);
        semi_ = SemiAcabadosDoPlano(db, empresa, cab_->codPlanoProd);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao verificar duplicidade de produto entre \"À produzir\" e"
                        " \"Semi-acabado\"!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        // Returns before any drawing, so the grids keep the rows they had.
        return;
    }
    // Cleared first, so a plan with nothing to produce, or a failed query, shows an empty inputs
    // grid instead of the previous plan's inputs.
    insumos_.clear();
    if (!itens_.isEmpty()) {
        try {
            insumos_ = InsumosDoPlano(db, empresa, cab_->codPlanoProd);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao pesquisar itens necessários! Msg.Original: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
        }
    }
    OrdenaItensAProduzir();
    mostraSemiAcabados();
    OrdenaInsumos();
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(0, 0);
}

// Returns true only when the needs were generated; each failure has already been reported, so
// callers just skip the reload. The header is saved first if codNeces is 0, because
// GeraNecessidades is called with its number; an existing need keeps its number and is generated
// again.
bool TfrmPCPNecessidades::gera()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    if (cab_->codNeces == 0) {
        RecusaPcp r;
        try {
            r = GravaNecessidade(db, *cab_, UsuarioAtualPcp());
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao salvar Necessidades. Msg Org: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
            return false;
        }
        if (!r.aceita()) {
            MensagemSistema(r.mensagem, u"I"_s);
            return false;
        }
        edtCodNeces->setText(QString::number(cab_->codNeces));
    }
    if (const std::optional<QString> erro =
            GeraNecessidades(db, db::currentCompany(), cab_->codNeces, cab_->codPlanoProd)) {
        MensagemSistema(*erro, u"E"_s);
        return false;
    }
    return true;
}

// The checks look at cab_ and at itens_ in memory, without a query, so a plan with nothing to
// produce is turned away before the question is asked.
void TfrmPCPNecessidades::btnGerarNecessidadesClick()
{
    if (!cab_ || cab_->codPlanoProd <= 0) {
        MensagemSistema(u"Escolha um Plano de Produção!"_s, u"I"_s);
        btnPesqPlanoProd->setFocus();
        return;
    }
    if (itens_.isEmpty()) {
        MensagemSistema(u"Não há itens a produzir para o Plano de Produção selecionado!"_s, u"I"_s);
        btnPesqPlanoProd->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(u"Necessidade de itens já gerado, deseja gerar novamente?"_s, u"S"_s))
        return;
    carregaListas();
    if (gera())
        carregaListas();
}

// Sorts itens_ itself, so the grid and the printed report share the order. The case numbers are
// positions in rdgOrdemItens: 1 code, 2 quantity, otherwise description. Codes compare as numbers,
// so 9 comes before 10.
void TfrmPCPNecessidades::OrdenaItensAProduzir()
{
    const int chave = escolhido(rdgOrdemItens);
    const bool desc = cbbOrdemItens->currentIndex() == 1;
    std::stable_sort(itens_.begin(), itens_.end(), [&](const auto &a, const auto &b) {
        const auto menor = [&](const ItemAProduzir &x, const ItemAProduzir &y) {
            switch (chave) {
            case 1: return x.produto < y.produto;
            case 2: return x.qtdProducao < y.qtdProducao;
            default: return x.descricao < y.descricao;
            }
        };
        // Descending swaps the arguments instead of negating the result, because stable_sort needs
        // false for equal elements. For quantities 8 and 5, menor(5, 8) is true, so 8 comes first;
        // two items with 5 give false both ways and keep their previous order.
        return desc ? menor(b, a) : menor(a, b);
    });
    mostraItens();
}

// Same scheme as OrdenaItensAProduzir with four keys: 2 sorts by the needed quantity and 3 by the
// last column, the need. The available quantity has no key.
void TfrmPCPNecessidades::OrdenaInsumos()
{
    const int chave = escolhido(rdgOrdemInsumos);
    const bool desc = cbbOrdemInsumos->currentIndex() == 1;
    std::stable_sort(insumos_.begin(), insumos_.end(), [&](const auto &a, const auto &b) {
        const auto menor = [&](const InsumoNecessario &x, const InsumoNecessario &y) {
            switch (chave) {
            case 1: return x.produto < y.produto;
            case 2: return x.qtdNec < y.qtdNec;
            case 3: return x.qtd < y.qtd;
            default: return x.descricao < y.descricao;
            }
        };
        return desc ? menor(b, a) : menor(a, b);
    });
    mostraInsumos();
}

void TfrmPCPNecessidades::mostraItens()
{
    grdItens->setRowCount(0);
    for (const ItemAProduzir &i : std::as_const(itens_))
        linhaNec(grdItens,
              {QString::number(i.produto), i.descricao, i.unid, formatFloat(kMascara, i.qtdProducao)},
              3);
}

// Mind the fields: qtd goes under the original need and qtdNecessaria under the quantity to
// produce, the last column.
void TfrmPCPNecessidades::mostraSemiAcabados()
{
    grdSemiAcabados->setRowCount(0);
    for (const SemiAcabado &s : std::as_const(semi_))
        linhaNec(grdSemiAcabados,
              {QString::number(s.produto), s.descricao, s.unid, formatFloat(kMascara, s.qtd),
               formatFloat(kMascara, s.estoque), formatFloat(kMascara, s.qtdNecessaria)},
              3);
}

// Here qtdNec is the needed quantity, qtdDisp the available one and qtd the need in the last
// column.
void TfrmPCPNecessidades::mostraInsumos()
{
    grdInsumos->setRowCount(0);
    const QString m = u"#,0.000;-#,0.000"_s;
    for (const InsumoNecessario &i : std::as_const(insumos_))
        linhaNec(grdInsumos,
              {QString::number(i.produto), i.descricao, i.unid, formatFloat(m, i.qtdNec),
               formatFloat(m, i.qtdDisp), formatFloat(m, i.qtd)},
              3);
}

// Prints the lists in memory without reading the plan again, so the report follows the screen and
// its sort order. Nothing happens when no plan is open, even if rows are still shown.
void TfrmPCPNecessidades::actImprimirExecute()
{
    if (!cab_)
        return;
    ListasNecessidades l;
    l.filial = nomeFilial_;
    l.plano = u"%1 - %2"_s.arg(cab_->codPlanoProd).arg(cab_->descPlanoProd);
    l.periodo = edtDataIni->text() + u" a "_s + edtDataFim->text();
    l.itens = itens_;
    l.insumos = insumos_;
    l.semiAcabados = semi_;
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    report::ShowPreview(ImprimeListasNecessidades(l, EmissaoAtualPcp(db)), Caption(), this);
}

} // namespace tarvo::production
