/*
 * Shows, for one production plan, its work posts with their available hours and, below, the
 * products of the selected post, marking those whose capacity check left a critique. UsaPlano
 * reads the plan's heading, loads postos_ and has it validated; mostraPostos and mostraItens then
 * draw the two grids from that list. A row number in the posts grid is also the index into
 * postos_, so the grid must keep the list's order. Printing uses the same postos_ and the heading
 * boxes, without loading the plan again.
 */
#include "production/ui/frm_pcp_neces_x_capac.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "production/relatorio_necessidades.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// Two sections, for positive and negative numbers; the second writes its own minus sign. Thousands
// are grouped and three decimals are kept, so 0.5 has the digits 0.500 and 1234.5 the digits
// 1,234.500.
const QString kQtdCapac = u"#,0.000;-#,0.000"_s;

// Builds an empty read-only grid selected by whole rows. colunaLarga is the zero-based column that
// takes the spare width; both callers give it to the critique, the longest text.
QTableWidget *gradeCapacidade(QWidget *pai, const QString &nome, const QStringList &titulos,
                              int colunaLarga)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call above, which sets the mode of all columns and would undo this one.
    g->horizontalHeader()->setSectionResizeMode(colunaLarga, QHeaderView::Stretch);
    return g;
}

// A row; `direita` the columns aligned right; the mark last: a red cross with a critique.
void linhaCapacidade(QTableWidget *g, const QStringList &textos, const QList<int> &direita,
                     bool estouro)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < textos.size(); ++c) {
        auto *i = new QTableWidgetItem(textos.at(c));
        if (direita.contains(c))
            i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, c, i);
    }
    // The mark goes in the column after the last text, so a grid needs one title more than the
    // texts it is given: five titles for four texts in the posts, eleven for ten in the products.
    // The flag is also kept under UserRole, where it can be read without looking at the icon.
    auto *marca = new QTableWidgetItem;
    marca->setIcon(QApplication::style()->standardIcon(
        estouro ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton));
    marca->setData(Qt::UserRole, estouro);
    marca->setToolTip(estouro ? u"Estouro"_s : u"OK"_s);
    g->setItem(r, int(textos.size()), marca);
}

} // namespace

TfrmPCPNecesXCapac::TfrmPCPNecesXCapac(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TfrmPCPNecesXCapac"_s);
    setWindowTitle(Caption());
    // Closing destroys the window, so it has to be created with new and not used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    montaTela();
}

QString TfrmPCPNecesXCapac::Caption()
{
    return u":: PCP - Necessidades vs Capacidade ::"_s;
}

// Builds the heading, the two grids and the buttons. The grids are filled later, by mostraPostos
// and mostraItens.
void TfrmPCPNecesXCapac::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    auto *cab = new QGroupBox(u"Plano de Produção"_s, this);
    auto *g = new QGridLayout(cab);
    edtCodPlano = CampoPcp(cab, u"edtCodPlano"_s, true);
    edtCodPlano->setMaximumWidth(90);
    edtDescPlano = CampoPcp(cab, u"edtDescPlano"_s, true);
    edtFilial = CampoPcp(cab, u"edtFilial"_s, true);
    edtDataIni = CampoPcp(cab, u"edtDataIni"_s, true);
    edtDataFim = CampoPcp(cab, u"edtDataFim"_s, true);
    for (QLineEdit *e : {edtDataIni, edtDataFim})
        e->setMaximumWidth(100);
    btnPesquisar = new QPushButton(u"..."_s, cab);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setFixedWidth(30);
    g->addWidget(new QLabel(u"Plano"_s, cab), 0, 0);
    g->addWidget(edtCodPlano, 0, 1);
    g->addWidget(btnPesquisar, 0, 2);
    g->addWidget(edtDescPlano, 0, 3);
    g->addWidget(new QLabel(u"Filial"_s, cab), 0, 4);
    g->addWidget(edtFilial, 0, 5);
    g->addWidget(new QLabel(u"Período"_s, cab), 0, 6);
    g->addWidget(edtDataIni, 0, 7);
    g->addWidget(new QLabel(u"à"_s, cab), 0, 8);
    g->addWidget(edtDataFim, 0, 9);
    raiz->addWidget(cab);
    auto *postos = new QGroupBox(u"Postos de Trabalho"_s, this);
    auto *lp = new QVBoxLayout(postos);
    grdPostos = gradeCapacidade(postos, u"grdPostos"_s,
                                {u"Código"_s, u"Descrição"_s, u"Horas Disponíveis"_s,
                                 u"Crítica"_s, u"Estouro"_s},
                                3);
    lp->addWidget(grdPostos);
    raiz->addWidget(postos, 2);
    auto *itens = new QGroupBox(u"Produtos do Posto"_s, this);
    auto *li = new QVBoxLayout(itens);
    grdItens = gradeCapacidade(
        itens, u"grdItens"_s,
        {u"Código"_s, u"Descrição"_s, u"Unid"_s, u"Quantidade a\nProduzir"_s, u"Lote\nMínimo"_s,
         u"Qtd Produção\nPor Hora"_s, u"Setup em\nMinutos"_s, u"Horas Necessárias"_s,
         u"Capacidade"_s, u"Crítica"_s, u"Estouro"_s},
        9);
    li->addWidget(grdItens);
    raiz->addWidget(itens, 3);
    auto *botoes = new QHBoxLayout;
    btnValidacoes = new QPushButton(u"Validações"_s, this);
    btnValidacoes->setObjectName(u"btnValidacoes"_s);
    btnImprimir = new QPushButton(u"Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addWidget(btnValidacoes);
    botoes->addStretch(1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { actPesquisarExecute(); });
    connect(btnValidacoes, &QPushButton::clicked, this, [this] { actValidacoesExecute(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { actImprimirExecute(); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Connected once both grids exist, since the handler clears and refills grdItens. It also
    // fires when the cell changes within the same row, which just draws the same products again.
    connect(grdPostos, &QTableWidget::currentCellChanged, this, [this] { mostraItens(); });
}

// Emptying postos_ and redrawing clears both grids, as mostraPostos ends in mostraItens. The empty
// plan code is what makes actImprimirExecute do nothing.
void TfrmPCPNecesXCapac::limpa()
{
    for (QLineEdit *e : {edtCodPlano, edtDescPlano, edtFilial, edtDataIni, edtDataFim})
        e->clear();
    postos_.clear();
    mostraPostos();
}

void TfrmPCPNecesXCapac::actPesquisarExecute()
{
    TfrmPCPPesqPlanoProd busca(db::TRyApplicationContext::ADOConnection(), this);
    busca.exec();
    const QVariantMap escolha = busca.Escolhido();
    // Leaving the search without a choice clears the plan that was on screen, rather than keeping
    // it.
    if (escolha.isEmpty()) {
        limpa();
        return;
    }
    UsaPlano(escolha.value(u"COD_PLANO_PROD"_s).toInt());
}

// Can be called with a plan code directly, without the search. A code not found for the current
// company clears the screen.
void TfrmPCPNecesXCapac::UsaPlano(int codPlano)
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    const int empresa = db::currentCompany();
    // The LEFT JOIN keeps a plan whose branch has no row in TDIVISAO; its name is then empty.
    QSqlQuery q = db.exec(u"SELECT P.DESC_PLANO_PROD, P.COD_DIV, D.RAZAO_SOCIAL, P.DATA_INI,"
                          " P.DATA_FIM FROM PCP_PLANO_PRODUCAO P LEFT JOIN TDIVISAO D ON"
                          " D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV WHERE P.COD_EMP = ?"
                          " AND P.COD_PLANO_PROD = ?"_s,
                          {empresa, codPlano});
    if (!q.next()) {
        limpa();
        return;
    }
    edtCodPlano->setText(QString::number(codPlano));
    edtDescPlano->setText(q.value(0).toString());
    // The branch code is padded with zeros to three digits: branch 7 reads "007 - " and its name,
    // while 1234 keeps its four digits.
    edtFilial->setText(u"%1 - %2"_s.arg(q.value(1).toInt(), 3, 10, QChar(u'0'))
                           .arg(q.value(2).toString().trimmed()));
    edtDataIni->setText(q.value(3).toDate().toString(u"dd/MM/yyyy"_s));
    edtDataFim->setText(q.value(4).toDate().toString(u"dd/MM/yyyy"_s));
    // A name longer than its field reads from its start, not from its end.
    for (QLineEdit *e : {edtDescPlano, edtFilial})
        e->setCursorPosition(0);
    try {
        postos_ = CarregaPostosCapacidade(db, empresa, codPlano);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao pesquisar postos de trabalho! Msg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    // Comes before the drawing, because the grids show each critica and take the mark from whether
    // it is empty.
    ValidaCapacidadePostos(postos_);
    mostraPostos();
    grdPostos->setFocus();
}

// Redraws the posts from postos_ and selects the first one. A post with an empty critique gets the
// tick, one with text the cross.
void TfrmPCPNecesXCapac::mostraPostos()
{
    grdPostos->setRowCount(0);
    for (const PostoCapacidade &p : std::as_const(postos_))
        linhaCapacidade(grdPostos,
                        {QString::number(p.codPosto), p.descricao, formatFloat(kQtdCapac, p.qtdHrs),
                         p.critica},
                        {0, 2}, !p.critica.isEmpty());
    if (grdPostos->rowCount() > 0)
        grdPostos->setCurrentCell(0, 0);
    // Called explicitly because an empty list has no cell to select, and the products of the
    // former post would otherwise stay on screen.
    mostraItens();
}

// With no current row, as while the posts grid is being emptied, currentRow is -1 and the products
// grid stays empty; the upper bound covers a grid row with no matching post.
void TfrmPCPNecesXCapac::mostraItens()
{
    grdItens->setRowCount(0);
    const int r = grdPostos->currentRow();
    if (r < 0 || r >= postos_.size())
        return;
    // The numbers are aligned right, but column 7 is not in that list: the needed hours arrive as
    // the ready-made text tempoNecDesc.
    for (const ItemCapacidade &i : std::as_const(postos_.at(r).itens))
        linhaCapacidade(grdItens,
                        {QString::number(i.produto), i.descricao, i.unid,
                         formatFloat(kQtdCapac, i.qtdProducao), formatFloat(kQtdCapac, i.loteMin),
                         formatFloat(kQtdCapac, i.capacProducaoHr), QString::number(i.setupMin),
                         i.tempoNecDesc, formatFloat(kQtdCapac, i.capacProducaoTotal), i.critica},
                        {0, 3, 4, 5, 6, 8}, !i.critica.isEmpty());
}

void TfrmPCPNecesXCapac::actValidacoesExecute()
{
    MensagemSistema(TextoValidacoesCapacidade(), u"I"_s);
}

void TfrmPCPNecesXCapac::actImprimirExecute()
{
    // The plan code box doubles as the sign that a plan is shown; with none there is nothing to
    // print.
    if (edtCodPlano->text().isEmpty())
        return;
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    // The report gets the posts already validated, with the critiques seen on screen, so changes
    // made in the database since then appear after the plan is chosen again.
    report::ShowPreview(
        ImprimeNecessidadesXCapacidade(postos_, edtCodPlano->text() + u" - "_s + edtDescPlano->text(),
                                       edtFilial->text(),
                                       edtDataIni->text() + u" à "_s + edtDataFim->text(),
                                       EmissaoAtualPcp(db)),
        Caption(), this);
}

} // namespace tarvo::production
