/*
 * Shows a company's production costs for a month as donuts by product, class and total, with a
 * yearly chart below and an optional comparison month. The filters sit in a dock, and a change in
 * them goes through AtualizaDashboard, which checks a changed branch and then calls
 * MontaDashboard. That one clears all the charts and reads them again, following the table of
 * steps that links each read to its donuts. The chart widgets are kept in lists indexed by the
 * same numbers as that table, so the two must be changed together. The first build waits until the
 * window is shown.
 */
#include "reports/ui/frm_dashboard_custo.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "reports/ui/dashboard_graficos.h"
#include "reports/ui/frm_custo_pesq_prod.h"
#include "reports/ui/frm_dashboard_vendas.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <exception>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// One read of the dashboard, made of a scope, gross or net, the donut that receives it for each
// month and the start of its error message. Within a scope, net is the gross number plus 1 and the
// comparison month is plus 2, so class has gross 5 and 7 and net 6 and 8. Together the six steps
// use each number from 1 to 12 once.
struct PassoCusto {
    EscopoCusto escopo;
    bool bruto;
    int mes;         // donut of the month
    int comparativo; // donut of the comparison month
    // A narrow UTF-8 literal with accents, so it has to be turned into text with
    // QString::fromUtf8.
    const char *erro;
};
// In the order they are read.
const PassoCusto passos[] = {
    {EscopoCusto::Classe, true, 5, 7,
     "Houve um erro ao obter as informações de custo bruto por classe. Msg. original: "},
    {EscopoCusto::Classe, false, 6, 8,
     "Houve um erro ao obter as informações de custo líquido por classe. Msg. original: "},
    {EscopoCusto::Produto, true, 1, 3,
     "Houve um erro ao obter as informações de custo bruto por produto. Msg. original: "},
    {EscopoCusto::Produto, false, 2, 4,
     "Houve um erro ao obter as informações de custo líquido por produto. Msg. original: "},
    {EscopoCusto::Total, true, 9, 11,
     "Houve um erro ao obter as informações de custo bruto total. Msg. original: "},
    {EscopoCusto::Total, false, 10, 12,
     "Houve um erro ao obter as informações de custo líquido total. Msg. original: "},
};

QLabel *rotulo(const QString &texto, QWidget *parent, bool negrito = false)
{
    auto *l = new QLabel(texto, parent);
    if (negrito) {
        // The label's font is copied, changed and set again, since font() gives read-only access.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

TfrmDashboardCusto::TfrmDashboardCusto(db::Database &db, int empresa, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa)
{
    setObjectName(u"TfrmDashboardCusto"_s);
    setWindowTitle(u"Dashboard - Análise Custo"_s);
    setProperty("unidade", u"UF_frmDashboardCusto"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // The donut read goes through this function object rather than a direct call, so
    // MontaDashboard depends only on its signature and another reader can be put in its place.
    leDonut = [this](int f, const QString &mes, EscopoCusto e, bool b, int chave) {
        return PRC_ERP_DASH_CUSTO_DONUT(db_, empresa_, f, mes, e, b, chave);
    };
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    // A QMainWindow is used inside the form because a dock widget needs one to dock in. The
    // Qt::Widget flag makes it an ordinary child instead of a separate window.
    auto *corpo = new QMainWindow(this);
    corpo->setWindowFlags(Qt::Widget);
    // The charts are created before the filters, whose handlers use them. Nothing is read into the
    // charts here, as that is left to showEvent.
    corpo->setCentralWidget(montaGraficos());
    montaFiltros(corpo);
    raiz->addWidget(corpo, 1);
    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(6, 2, 6, 4);
    tbtnExpandirTela = new QPushButton(u"Tela cheia"_s, this);
    tbtnExpandirTela->setObjectName(u"tbtnExpandirTela"_s);
    tbtnAtualizar = new QPushButton(u"Atualizar dados"_s, this);
    tbtnAtualizar->setObjectName(u"tbtnAtualizar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    barra->addWidget(tbtnExpandirTela);
    barra->addWidget(tbtnAtualizar);
    barra->addStretch();
    barra->addWidget(btnFechar);
    raiz->addLayout(barra);
    connect(tbtnExpandirTela, &QPushButton::clicked, this,
            [this] { AlternaTelaCheia(this, tbtnExpandirTela); });
    // Goes straight to MontaDashboard, so the data is read again even though no filter changed,
    // without the branch check.
    connect(tbtnAtualizar, &QPushButton::clicked, this, [this] { MontaDashboard(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the surrounding subwindow is closed, and otherwise the form itself.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    resize(1000, 600);
}

TfrmDashboardCusto::~TfrmDashboardCusto()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmDashboardCusto::montaFiltros(QMainWindow *corpo)
{
    dockFiltros = new QDockWidget(u"Filtros"_s, corpo);
    dockFiltros->setObjectName(u"dockFiltros"_s);
    dockFiltros->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                             QDockWidget::DockWidgetFloatable);
    auto *w = new QWidget(dockFiltros);
    auto *g = new QGridLayout(w);
    g->setContentsMargins(4, 2, 4, 2);
    cbbFilial = new QComboBox(w);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The branches offered are those returned for the logged-in user's code.
    cbbFilial->addItems(FiliaisDashCusto(db_, empresa_, usuario.userCode));
    // The month list starts from the database server's date, not from the clock of this machine.
    const QStringList meses = MesesDashCusto(db_, empresa_, db_.serverDateTime().date());
    wwdbMesAno = new QComboBox(w);
    wwdbMesAno->setObjectName(u"wwdbMesAno"_s);
    wwdbMesAno->addItems(meses);
    // The second month of the list is the default and the third is the one compared with it. With
    // only two months the comparison falls back to the first, and with a single month both combos
    // show it.
    wwdbMesAno->setCurrentIndex(meses.size() >= 2 ? 1 : 0);
    chkComparativo = new QCheckBox(u"Comparativo"_s, w);
    chkComparativo->setObjectName(u"chkComparativo"_s);
    chkComparativo->setToolTip(u"Habilita comparativo"_s);
    wwdbComparativo = new QComboBox(w);
    wwdbComparativo->setObjectName(u"wwdbComparativo"_s);
    wwdbComparativo->addItems(meses);
    wwdbComparativo->setCurrentIndex(meses.size() >= 3 ? 2 : 0);
    wwdbComparativo->setEnabled(false);
    rdgLiq = new QRadioButton(u"Líquida"_s, w);
    rdgBruta = new QRadioButton(u"Bruta"_s, w);
    rdgAmbos = new QRadioButton(u"Ambos"_s, w);
    rdgLiq->setObjectName(u"rdgLiq"_s);
    rdgBruta->setObjectName(u"rdgBruta"_s);
    rdgAmbos->setObjectName(u"rdgAmbos"_s);
    rdgAmbos->setChecked(true);
    edtCodProd = new QLineEdit(w);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    // The upper limit keeps the code within what an int holds, as produto() converts the text to
    // one.
    edtCodProd->setValidator(new QIntValidator(0, 999999999, edtCodProd));
    edtCodProd->setMaximumWidth(90);
    edtProdDesc = new QLineEdit(w);
    edtProdDesc->setObjectName(u"edtProdDesc"_s);
    edtProdDesc->setReadOnly(true);
    btnPesqProd = new QPushButton(u"Pesquisar"_s, w);
    btnPesqProd->setObjectName(u"btnPesqProd"_s);
    btnLimpar = new QPushButton(u"Limpar"_s, w);
    btnLimpar->setObjectName(u"btnLimpar"_s);
    dblckClasse = new QComboBox(w);
    dblckClasse->setObjectName(u"dblckClasse"_s);
    g->addWidget(rotulo(u"Filial"_s, w), 0, 0);
    g->addWidget(cbbFilial, 0, 1);
    g->addWidget(rotulo(u"Mês / Ano"_s, w), 0, 2);
    g->addWidget(wwdbMesAno, 0, 3);
    g->addWidget(chkComparativo, 0, 4);
    g->addWidget(wwdbComparativo, 0, 5);
    auto *modos = new QHBoxLayout;
    modos->addWidget(rotulo(u"Conforme Produção:"_s, w));
    modos->addWidget(rdgLiq);
    modos->addWidget(rdgBruta);
    modos->addWidget(rdgAmbos);
    g->addLayout(modos, 0, 6, 1, 2);
    g->addWidget(rotulo(u"Cód.Prod."_s, w), 1, 0);
    g->addWidget(edtCodProd, 1, 1);
    g->addWidget(rotulo(u"Descrição"_s, w), 1, 2);
    g->addWidget(edtProdDesc, 1, 3, 1, 2);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(btnPesqProd);
    acoes->addWidget(btnLimpar);
    g->addLayout(acoes, 1, 5);
    g->addWidget(rotulo(u"Classe"_s, w), 1, 6);
    g->addWidget(dblckClasse, 1, 7);
    dockFiltros->setWidget(w);
    corpo->addDockWidget(Qt::TopDockWidgetArea, dockFiltros);

    // The classes of products with appropriated costs; the first product with costs in the
    // month or the comparison month is the default.
    QSqlQuery q = db_.exec(u"SELECT DISTINCT C.COD_CLASSES, C.DESCRICAO FROM CT_CUSTO_APROP_DOC A"
                           " JOIN CE_PRODUTOS P ON P.COD_EMP = A.COD_EMP AND P.COD_PROD = A.COD_PROD"
                           " JOIN CE_CLASSES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLASSES = P.CLASSE"
                           " WHERE A.COD_EMP = ? ORDER BY C.DESCRICAO"_s,
                           {empresa_});
    while (q.next())
        dblckClasse->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    // The comparison month takes part even while its combo is disabled, so a product with costs
    // only in that month can still be the default.
    QSqlQuery p = db_.exec(u"SELECT A.COD_PROD, MIN(A.DESCR_PROD) FROM CT_CUSTO_APROP_DOC A"
                           " WHERE A.COD_EMP = ? AND A.MES_ANO IN (?, ?) GROUP BY A.COD_PROD"
                           " ORDER BY A.COD_PROD LIMIT 1"_s,
                           {empresa_, wwdbMesAno->currentText(), wwdbComparativo->currentText()});
    if (p.next()) {
        edtCodProd->setText(QString::number(p.value(0).toInt()));
        edtProdDesc->setText(p.value(1).toString().trimmed());
        const int classe = ClasseDoProduto(db_, empresa_, p.value(0).toInt());
        // findData gives -1 for a class that is not listed, and max turns that into the first
        // class.
        dblckClasse->setCurrentIndex(std::max(0, dblckClasse->findData(classe)));
    }

    // The signals are connected after the defaults are set. The combos use activated, which only
    // the user's choice emits, so when EscolheProduto changes the class from code it does not
    // start a second build.
    const auto atualiza = [this] { AtualizaDashboard(); };
    connect(cbbFilial, &QComboBox::activated, this, atualiza);
    connect(wwdbMesAno, &QComboBox::activated, this, atualiza);
    connect(wwdbComparativo, &QComboBox::activated, this, atualiza);
    connect(dblckClasse, &QComboBox::activated, this, atualiza);
    // Code 0 stands for no product and only clears the description. The dashboard is built again
    // in either case, also when EscolheProduto found no costs, because the class and total donuts
    // do not depend on the product.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        if (produto() > 0)
            EscolheProduto(produto());
        else
            edtProdDesc->clear();
        AtualizaDashboard();
    });
    connect(btnPesqProd, &QPushButton::clicked, this, [this] {
        TfrmCustoPesqProd pesquisa(db_, wwdbMesAno->currentText(), wwdbComparativo->currentText(),
                                   this);
        // Both tests are needed, because the dialog can be accepted with an empty list and can be
        // rejected with a row still current.
        if (pesquisa.exec() != QDialog::Accepted || !pesquisa.escolhido())
            return;
        EscolheProduto(*pesquisa.escolhido());
        AtualizaDashboard();
    });
    connect(chkComparativo, &QCheckBox::toggled, this, [this](bool on) {
        wwdbComparativo->setEnabled(on);
        AtualizaDashboard();
    });
    // clicked is emitted once for each choice, while toggled would fire for the button turned off
    // as well and build twice.
    for (QRadioButton *r : {rdgLiq, rdgBruta, rdgAmbos})
        connect(r, &QRadioButton::clicked, this, atualiza);
    // The class selection is kept. With the code empty, produto() returns 0 for the next build.
    connect(btnLimpar, &QPushButton::clicked, this, [this] {
        edtCodProd->clear();
        edtProdDesc->clear();
        AtualizaDashboard();
    });
}

QWidget *TfrmDashboardCusto::montaGraficos()
{
    auto *w = new QWidget(this);
    auto *raiz = new QVBoxLayout(w);
    raiz->setContentsMargins(2, 2, 2, 2);
    auto *colunas = new QHBoxLayout;
    raiz->addLayout(colunas, 3);
    // Index 0 is filled with null in the three lists so that positions 1 to 12 equal the donut
    // numbers in the table of steps. Loops over them must start at 1.
    donuts.append(nullptr);
    titulos.append(nullptr);
    subtitulos.append(nullptr);
    for (int k = 1; k <= 12; ++k) {
        donuts.append(novoGrafico(u"donut-chart%1"_s.arg(k), 100, w));
        titulos.append(rotulo(QString(), w, true));
        titulos.last()->setObjectName(u"captionTitleDonut%1"_s.arg(k));
        subtitulos.append(rotulo(QString(), w));
        subtitulos.last()->setObjectName(u"captionSubTitleDonut%1"_s.arg(k));
    }
    captionTitleLineProd = rotulo(QString(), w, true);
    captionTitleLineProd->setObjectName(u"captionTitleLineProd"_s);
    captionTitleLineClasse = rotulo(QString(), w, true);
    captionTitleLineClasse->setObjectName(u"captionTitleLineClasse"_s);
    // The three columns of the screen, each with its heading, its colour and its first donut
    // number. The product and class headings get their text at each build, while the total's is
    // fixed.
    const struct {
        QWidget *cabecalho;
        const char *cor;
        int base; // 1 product, 5 class, 9 total
    } blocos[] = {{captionTitleLineProd, "#0073b7", 1},
                  {captionTitleLineClasse, "#dd4b39", 5},
                  {rotulo(u"TOTAL"_s, w, true), "#00a65a", 9}};
    for (const auto &b : blocos) {
        auto *coluna = new QVBoxLayout;
        b.cabecalho->setStyleSheet(u"color: %1;"_s.arg(QLatin1String(b.cor)));
        coluna->addWidget(b.cabecalho);
        auto *grade = new QGridLayout;
        // Rows: gross, net; columns: the month, the comparison month.
        const int indices[2][2] = {{b.base, b.base + 2}, {b.base + 1, b.base + 3}};
        for (int linha = 0; linha < 2; ++linha) {
            for (int col = 0; col < 2; ++col) {
                const int k = indices[linha][col];
                auto *celula = new QVBoxLayout;
                celula->setSpacing(0);
                celula->addWidget(titulos[k]);
                celula->addWidget(subtitulos[k]);
                celula->addWidget(donuts[k], 1);
                grade->addLayout(celula, linha, col);
            }
        }
        coluna->addLayout(grade, 1);
        colunas->addLayout(coluna, 1);
    }
    captionTitleLine = rotulo(QString(), w, true);
    captionTitleLine->setObjectName(u"captionTitleLine"_s);
    captionPeriodLine = rotulo(QString(), w);
    captionPeriodLine->setObjectName(u"captionPeriodLine"_s);
    area = novoGrafico(u"area-chart"_s, 120, w);
    raiz->addWidget(captionTitleLine);
    raiz->addWidget(captionPeriodLine);
    raiz->addWidget(area, 2);
    return w;
}

// Puts the product in the filter and selects its class, but builds nothing, which is left to the
// caller. Returns false, after a message, when the product has no cost records, and then the code
// stays in the field with an empty description.
bool TfrmDashboardCusto::EscolheProduto(int codigo)
{
    edtCodProd->setText(QString::number(codigo));
    edtProdDesc->clear();
    QSqlQuery d = db_.exec(u"SELECT MIN(DESCR_PROD) FROM CT_CUSTO_APROP_DOC WHERE"
                           " COD_EMP = ? AND COD_PROD = ?"_s,
                           {empresa_, codigo});
    // An aggregate without GROUP BY returns a row even when nothing matches, so the null value is
    // what reveals a product without records.
    if (!d.next() || d.value(0).isNull()) {
        MensagemSistema(u"Não há registros de custos para o produto selecionado."_s, u"I"_s);
        return false;
    }
    edtProdDesc->setText(d.value(0).toString().trimmed());
    const int classe = ClasseDoProduto(db_, empresa_, codigo);
    // Unlike the initial default, a class that is not in the combo leaves the current selection
    // alone.
    if (const int i = dblckClasse->findData(classe); i >= 0)
        dblckClasse->setCurrentIndex(i);
    return true;
}

// Gives "A" for both, "B" for gross and "L" for net, the last also being the answer when neither
// of the other buttons is checked. The build and the yearly read both depend on these letters.
QString TfrmDashboardCusto::Modo() const
{
    return rdgAmbos->isChecked() ? u"A"_s : rdgBruta->isChecked() ? u"B"_s : u"L"_s;
}

int TfrmDashboardCusto::filial() const
{
    // Takes the number before the first hyphen, so "3 - Centro" gives 3. Text without a leading
    // number, or an empty combo, gives 0.
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

int TfrmDashboardCusto::produto() const
{
    return edtCodProd->text().trimmed().toInt();
}

// Shows the donuts that the mode and the comparison option call for and hides the others with
// their captions. Mode "B" without comparison leaves 1, 5 and 9 visible, and mode "L" with
// comparison leaves 2, 4, 6, 8, 10 and 12.
void TfrmDashboardCusto::mostraBlocos()
{
    const QString modo = Modo();
    const bool comparar = chkComparativo->isChecked();
    for (const PassoCusto &p : passos) {
        const bool ligado = modo == u"A"_s || (p.bruto ? modo == u"B"_s : modo == u"L"_s);
        for (const auto &[k, visivel] : {std::pair{p.mes, ligado}, {p.comparativo, ligado && comparar}}) {
            donuts[k]->setVisible(visivel);
            titulos[k]->setVisible(visivel);
            subtitulos[k]->setVisible(visivel);
        }
    }
}

void TfrmDashboardCusto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (montado_)
        return;
    // Set before the build so that another show event arriving during it does not start a second
    // one. Later shows, such as after the window was hidden, keep the data already on screen.
    montado_ = true;
    AtualizaDashboard();
}

bool TfrmDashboardCusto::AtualizaDashboard()
{
    const int f = filial();
    // The branch is validated only when it differs from the last one seen, which spares the check
    // when another filter changes. A refusal returns before MontaDashboard, so the charts of the
    // previous build stay as they were.
    if (f != ultimaFilial_) {
        ultimaFilial_ = f;
        const QString recusa = ValidaFilialDashCusto(db_, empresa_, f);
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"I"_s);
            return false;
        }
    }
    return MontaDashboard();
}

// Rebuilds everything in a fixed order, first the month, then the yearly figures, then the
// comparison month if asked for, and the yearly chart last. The first failure shows its message
// and ends the build with false, leaving the donuts drawn so far and the rest blank.
bool TfrmDashboardCusto::MontaDashboard()
{
    mostraBlocos();
    // Everything this build shows it reads: nothing of the previous build stays.
    for (int k = 1; k <= 12; ++k) {
        mostraDonut(donuts[k], {});
        donuts[k]->setToolTip(QString());
        titulos[k]->clear();
        subtitulos[k]->clear();
    }
    mostraSeries(area, {}, {}, true);
    for (QLabel *l : {captionTitleLineProd, captionTitleLineClasse, captionTitleLine, captionPeriodLine})
        l->clear();
    const QString modo = Modo();
    const int classe = dblckClasse->currentData().toInt();
    // Reads the six steps for one month and fills its set of donuts. The mode and class are taken
    // once, before the lambda, so both months are built with the same values.
    const auto carrega = [&](const QString &mes, bool comparativo) {
        for (const PassoCusto &p : passos) {
            ResultadoDash r;
            try {
                // The last argument is the product code for the product scope and the class code
                // for the other two, the total included.
                r = leDonut(filial(), mes, p.escopo, p.bruto,
                            p.escopo == EscopoCusto::Produto ? produto() : classe);
            } catch (const std::exception &e) {
                MensagemSistema(QString::fromUtf8(p.erro) + QString::fromUtf8(e.what()), u"E"_s);
                return false;
            }
            // The read above runs even for a donut the mode hides, because the product and class
            // headings below come from the gross reads. In mode "L" those donuts stay empty but
            // their headings are still filled.
            const bool ligado = modo == u"A"_s || (p.bruto ? modo == u"B"_s : modo == u"L"_s);
            const int k = comparativo ? p.comparativo : p.mes;
            if (ligado) {
                const QList<LinhaDash> fatias = MontaGraficoDonut(r.linhas, u"N"_s);
                mostraDonut(donuts[k], fatias);
                // Too small for a legend: the slices are named when the pointer rests on it.
                donuts[k]->chart()->legend()->setVisible(false);
                QStringList partes;
                // Both values go in with a single arg call, so a percent sign followed by a digit
                // inside a description is not taken for a placeholder. The final percent sign is
                // literal.
                for (const LinhaDash &l : fatias)
                    partes << u"%1: %2%"_s.arg(l.descricao, formatFloat(l.valor, 2));
                donuts[k]->setToolTip(partes.join(u"\n"_s));
                titulos[k]->setText(r.legendas.value(u"PCAPTION"_s));
                subtitulos[k]->setText(r.legendas.value(u"PCAPTION_PERIODO"_s));
            }
            // Only the main month sets the headings, so the comparison pass does not overwrite
            // them.
            if (!comparativo && p.bruto && p.escopo == EscopoCusto::Produto)
                captionTitleLineProd->setText(u"Produto: "_s + r.legendas.value(u"PCAPTION_PROD"_s));
            if (!comparativo && p.bruto && p.escopo == EscopoCusto::Classe)
                captionTitleLineClasse->setText(u"Classe: "_s + r.legendas.value(u"PCAPTION_CLASSE"_s));
        }
        return true;
    };
    if (!carrega(wwdbMesAno->currentText(), false))
        return false;
    AnualCusto anual;
    try {
        // The mode goes along with the request, so the figures returned correspond to the series
        // named below.
        anual = PRC_ERP_DASH_CUSTO_ANUAL(db_, empresa_, filial(), wwdbMesAno->currentText(), modo);
    } catch (const std::exception &e) {
        MensagemSistema(u"Houve um erro ao obter as informações anuais de custos. Msg. original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    // The comparison month is read only when its option is on, since && stops at the first false
    // condition.
    if (chkComparativo->isChecked() && !carrega(wwdbComparativo->currentText(), true))
        return false;
    // Mode "A" gives two names, net first and then gross, and the other modes give one. The order
    // has to agree with that of the values in anual.meses, or the curves would carry each other's
    // names.
    const QStringList series = modo == u"A"_s   ? QStringList{u"Custo Prod.Liq."_s, u"Custo Prod.Bruto."_s}
                               : modo == u"B"_s ? QStringList{u"Custo Prod.Bruto."_s}
                                                : QStringList{u"Custo Prod.Liq."_s};
    // Drawn only after all the reads succeeded, so a failure in the comparison month leaves the
    // yearly chart and its captions empty.
    mostraSeries(area, anual.meses, series, true);
    captionTitleLine->setText(anual.legendas.value(u"PCAPTION_AREA"_s));
    captionPeriodLine->setText(anual.legendas.value(u"PCAPTION_PERIODO"_s));
    return true;
}

} // namespace tarvo::reports
