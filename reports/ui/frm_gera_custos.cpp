/*
 * Lets a user correct one branch's month of cost documents in memory and then have a job store
 * them and recompute the month. CarregaMes fills documentos_ from the database, and mostraGrupos
 * and mostraLancamentos rebuild both grids from that list. Edits change the list, redraw and set
 * pendente_, which blocks the cost table until the month is read again. A grid row is tied to its
 * document only through indicesDoGrupo, so the rows must keep the list's order. While preenchendo_
 * is set, the grids' signals are ignored.
 */
#include "reports/ui/frm_gera_custos.h"

#include "framework/app/job_runner.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "reports/ui/frm_custo_pesq_desp.h"
#include "reports/ui/frm_gera_tab_custos.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

const QString kAviso =
    u"Reprocesse os lançamentos para efetivar as alterações e habilitar a geração da tabela de "
    "custos."_s;
// Counted from 0, so the eighth of the nine columns. It must match the place of "Meses para
// Rateio" in the headers and of rateioCusto in mostraLancamentos, since both the editable cell and
// the change handler depend on it.
constexpr int kColunaMeses = 7;

// This name goes to the processing jobs and into documents added by hand.
QString usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

} // namespace

// Keeps the connection by reference, so it must outlive the window, which deletes itself on close.
TfrmGeraCustos::TfrmGeraCustos(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmGeraCustos"_s);
    setWindowTitle(u":: Análise de Custo Industrial ::"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    ui::registraInstanciaUnica(u"TfrmGeraCustos"_s, this);
    // destroyed is sent from the QObject destructor, when the derived part is already gone, so the
    // handler may pass the pointer on but not use the window's members. The name must be the one
    // registered above.
    connect(this, &QObject::destroyed, [this] { ui::retiraInstanciaUnica(u"TfrmGeraCustos"_s, this); });
    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    cbbMesAno = new QComboBox(this);
    cbbMesAno->setObjectName(u"cbbMesAno"_s);
    // A month not in the list can be typed, which is why mesEscolhido parses the text and does not
    // use the index.
    cbbMesAno->setEditable(true);
    cbbFilial = new QComboBox(this);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    btnProcessar = new QPushButton(u"Processar Formação de Custos"_s, this);
    btnProcessar->setObjectName(u"btnProcessar"_s);
    topo->addWidget(new QLabel(u"Mês / Ano"_s, this));
    topo->addWidget(cbbMesAno);
    topo->addWidget(new QLabel(u"Filial"_s, this));
    topo->addWidget(cbbFilial, 1);
    topo->addWidget(btnProcessar);
    layout->addLayout(topo);
    auto *parametros = new QGroupBox(u"Parâmetros de geração da tabela de custos"_s, this);
    auto *pl = new QHBoxLayout(parametros);
    // Each switch starts checked. They are read only when the cost table is opened, so changing
    // one neither reloads the month nor marks it as pending.
    const auto caixa = [&](const QString &t, const char16_t *n) {
        auto *c = new QCheckBox(t, parametros);
        c->setObjectName(QString::fromUtf16(n));
        c->setChecked(true);
        pl->addWidget(c);
        return c;
    };
    ckbCustoBruto = caixa(u"Custo bruto"_s, u"ckbCustoBruto");
    ckbCustoLiquido = caixa(u"Custo líquido"_s, u"ckbCustoLiquido");
    ckbCustoMedio = caixa(u"Baseado no custo médio"_s, u"ckbCustoMedio");
    ckbUltimoPreco = caixa(u"Baseado no último preço"_s, u"ckbUltimoPreco");
    ckbValoresUnitarios = caixa(u"Exibe valores unitários"_s, u"ckbValoresUnitarios");
    layout->addWidget(parametros);

    auto *grupos = new QGroupBox(u"Grupo de Apropriação"_s, this);
    auto *gl = new QVBoxLayout(grupos);
    grdGrupos = new QTableWidget(0, 2, grupos);
    grdGrupos->setObjectName(u"grdGrupos"_s);
    grdGrupos->setHorizontalHeaderLabels({u"Formação de Custo"_s, u"Valor total de rateio"_s});
    grdGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGrupos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdGrupos->setAlternatingRowColors(true);
    grdGrupos->horizontalHeader()->setStretchLastSection(true);
    gl->addWidget(grdGrupos);
    layout->addWidget(grupos);
    auto *lancamentos = new QGroupBox(u"Lançamentos"_s, this);
    auto *ll = new QVBoxLayout(lancamentos);
    grdLancamentos = new QTableWidget(0, 9, lancamentos);
    grdLancamentos->setObjectName(u"grdLancamentos"_s);
    grdLancamentos->setHorizontalHeaderLabels(
        {u"Titulo"_s, u"Tipo"_s, u"Dt.Emissão"_s, u"Fornecedor / Despesas"_s, u"Conta Resultado"_s,
         u"Valor total (R$)"_s, u"Valor Mensal (R$)"_s, u"Meses para Rateio"_s,
         u"Posição do Rateio"_s});
    grdLancamentos->setAlternatingRowColors(true);
    ll->addWidget(grdLancamentos);
    layout->addWidget(lancamentos, 1);

    auto *botoes = new QHBoxLayout;
    // Adds each button to the row as it is made, so the order of the calls is the order on screen.
    // The warning sign is added between two calls to stand next to Reprocessar.
    const auto botao = [&](const QString &t, const char16_t *n) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(QString::fromUtf16(n));
        botoes->addWidget(b);
        return b;
    };
    btnAdicionar = botao(u"Adicionar"_s, u"btnAdicionar");
    btnRemover = botao(u"Remover"_s, u"btnRemover");
    btnReprocessar = botao(u"Reprocessar Lançamentos"_s, u"btnReprocessar");
    btnReprocessar->setToolTip(kAviso);
    imgAviso = new QLabel(u"⚠"_s, this);
    imgAviso->setObjectName(u"imgAviso"_s);
    imgAviso->setToolTip(kAviso);
    botoes->addWidget(imgAviso);
    btnGerarTabela = botao(u"Gerar Tabela Custos"_s, u"btnGerarTabela");
    botoes->addStretch(1);
    QPushButton *fechar = botao(u"Fechar"_s, u"btnFechar");
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    layout->addLayout(botoes);
    pisca_ = new QTimer(this);
    pisca_->setInterval(800);
    // Makes the sign blink by flipping it at each tick; avisoPendente starts and stops the timer.
    connect(pisca_, &QTimer::timeout, this, [this] { imgAviso->setVisible(!imgAviso->isVisible()); });
    // Has to come after the timer, the sign and the table button exist, as it touches all three.
    // With no documents loaded yet it leaves the table button disabled.
    avisoPendente(false);

    connect(btnProcessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnProcessarClick(); }); });
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    connect(btnReprocessar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnReprocessarClick(); }); });
    connect(btnGerarTabela, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarTabelaClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    // activated comes from the user's choice, not from changes made in code, so filling the box in
    // FormShow does not load a month by itself.
    connect(cbbMesAno, &QComboBox::activated, this, [this] { ui::guarded([this] { CarregaMes(); }); });
    connect(grdGrupos, &QTableWidget::currentCellChanged, this, [this](int row) {
        // mostraGrupos moves the current cell itself; without the flag that would read the month
        // again and throw away the edit just made. The row is negative when the grid has no
        // current cell.
        if (preenchendo_ || row < 0)
            return;
        // Another group discards the pending changes, as the month is read again.
        grupo_ = grdGrupos->item(row, 0)->text();
        ui::guarded([this] { CarregaMes(); });
    });
    connect(grdLancamentos, &QTableWidget::cellChanged, this, [this](int row, int col) {
        // Filling the grid also sends cellChanged, so only changes outside a fill, and in the
        // months column, count as typing. Text that is not a number reaches AlteraMesesRateio as
        // 0.
        if (preenchendo_ || col != kColunaMeses)
            return;
        ui::guarded([this, row] {
            AlteraMesesRateio(row, grdLancamentos->item(row, kColunaMeses)->text().toInt());
        });
    });
}

TfrmGeraCustos::~TfrmGeraCustos()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmGeraCustos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring a minimized window also sends a show event, a spontaneous one; loading again then
    // would drop pending changes.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

// Branches and months are filled before CarregaMes, because it reads its filter from both boxes.
void TfrmGeraCustos::FormShow()
{
    cbbFilial->clear();
    QSqlQuery q = db_.exec(u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ?"
                           " ORDER BY COD_DIV"_s,
                           {db::currentCompany()});
    while (q.next())
        cbbFilial->addItem(u"%1-%2"_s.arg(q.value(0).toInt(), 3, 10, QChar(u'0'))
                               .arg(q.value(1).toString()),
                           q.value(0).toInt());
    cbbMesAno->clear();
    const QStringList meses = MesesDeCusto(db_, db::currentCompany(), db_.serverDateTime().date());
    cbbMesAno->addItems(meses);
    cbbMesAno->setCurrentText(MesEscolhidoAoAbrir(meses));
    CarregaMes();
}

// Splits the month text at the slash: "03/2024" gives month 3 and year 2024. A part that is absent
// or not a number becomes 0, and nothing is checked here.
MesCusto TfrmGeraCustos::mesEscolhido() const
{
    const QString t = cbbMesAno->currentText().trimmed();
    return {db::currentCompany(), cbbFilial->currentData().toInt(), t.section(u'/', 0, 0).toInt(),
            t.section(u'/', 1, 1).toInt()};
}

// Replaces the whole list, so changes not yet reprocessed are lost. With no branch selected it
// returns early and leaves list, grids and warning as they were.
void TfrmGeraCustos::CarregaMes()
{
    if (cbbFilial->currentIndex() < 0) {
        MensagemSistema(u"Por favor, selecione ao menos uma filial."_s, u"I"_s);
        return;
    }
    documentos_ = DocumentosDoMes(db_, mesEscolhido());
    mostraGrupos();
    // Comes last because it enables the table button according to whether the new list is empty.
    avisoPendente(false);
}

// Adds up the spread values by group and redraws both grids. Two documents of one group with
// 100.00 and 50.50 make one row of 150.50. The map sorts by key, so the groups appear in name
// order, not in the list's order.
void TfrmGeraCustos::mostraGrupos()
{
    QMap<QString, double> somas;
    for (const DocumentoCusto &d : documentos_)
        somas[d.formCusto] += d.vrTotRat;
    preenchendo_ = true;
    grdGrupos->setRowCount(0);
    // Stays 0 when the group shown before is gone, for instance after its last document was
    // removed, so the first group takes its place.
    int atual = 0;
    for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
        const int r = grdGrupos->rowCount();
        grdGrupos->insertRow(r);
        grdGrupos->setItem(r, 0, new QTableWidgetItem(it.key()));
        auto *valor = new QTableWidgetItem(formatFloat(it.value(), 2));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdGrupos->setItem(r, 1, valor);
        if (it.key() == grupo_)
            atual = r;
    }
    if (grdGrupos->rowCount() > 0) {
        grdGrupos->setCurrentCell(atual, 0);
        // Needed on the first load, when grupo_ is still empty, and whenever the old group has
        // vanished; the documents grid and the edits go by this name.
        grupo_ = grdGrupos->item(atual, 0)->text();
    }
    // Cleared before the next call, as mostraLancamentos sets and clears the same flag. It is a
    // plain bool and does not nest: an inner fill would switch it off for the outer one.
    preenchendo_ = false;
    mostraLancamentos();
}

// Position in the result is the row in grdLancamentos, the value is the place in documentos_. With
// the groups X, Y, X, Y and Y shown it gives 1 and 3, so row 1 is documentos_[3]. Take it anew
// after any change to the list.
QList<int> TfrmGeraCustos::indicesDoGrupo() const
{
    QList<int> out;
    for (int i = 0; i < documentos_.size(); ++i)
        if (documentos_[i].formCusto == grupo_)
            out << i;
    return out;
}

void TfrmGeraCustos::mostraLancamentos()
{
    preenchendo_ = true;
    grdLancamentos->setRowCount(0);
    for (int i : indicesDoGrupo()) {
        const DocumentoCusto &d = documentos_[i];
        const int r = grdLancamentos->rowCount();
        grdLancamentos->insertRow(r);
        // The order must follow the nine headers set in the constructor, as the texts are placed
        // by position.
        const QStringList textos{QString::number(d.titulo), d.tipoTitulo,
                                 d.emissao.toString(u"dd/MM/yyyy"_s),
                                 d.nome,
                                 QString::number(d.conta), formatFloat(d.vrTotal, 2),
                                 formatFloat(d.vrTotRat, 2), QString::number(d.rateioCusto),
                                 d.rateioCustoParc};
        for (int c = 0; c < textos.size(); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            // Only the months can be typed into.
            if (c != kColunaMeses)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c == 0 || (c >= 4 && c <= 8))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdLancamentos->setItem(r, c, item);
        }
    }
    preenchendo_ = false;
}

// Sets the pending state and everything that shows it. The table button needs both a month without
// pending changes and at least one document.
void TfrmGeraCustos::avisoPendente(bool ligado)
{
    pendente_ = ligado;
    if (ligado)
        pisca_->start();
    else
        pisca_->stop();
    // Set after the timer is stopped or started, so the sign ends hidden when switched off and
    // shows at once when switched on, wherever the blinking stood.
    imgAviso->setVisible(ligado);
    btnGerarTabela->setEnabled(!ligado && !documentos_.isEmpty());
}

// Tries the new months on a copy, so a refusal leaves documentos_ as it was. Returns true only
// when the change was taken into the list; nothing is written to the database yet.
bool TfrmGeraCustos::AlteraMesesRateio(int linha, int meses)
{
    const QList<int> indices = indicesDoGrupo();
    if (linha < 0 || linha >= indices.size())
        return false;
    DocumentoCusto d = documentos_[indices[linha]];
    d.rateioCusto = meses;
    QString recusa = RecusaDocumentoCusto(d);
    // The first check still sees amounts worked out for the old months. With months above 0 the
    // document is therefore recalculated and judged again, even if refused at first. If 0 or less
    // is refused, that refusal stands and the recalculation is skipped.
    if (recusa.isEmpty() || meses > 0) {
        RecalculaDocumento(d);
        recusa = RecusaDocumentoCusto(d);
    }
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        // Redraws from the unchanged list, which puts the old number back in the cell.
        mostraLancamentos();
        return false;
    }
    documentos_[indices[linha]] = d;
    // The group sums depend on the spread value, so both grids are rebuilt, not just the edited
    // row.
    mostraGrupos();
    avisoPendente(true);
    return true;
}

void TfrmGeraCustos::btnProcessarClick()
{
    const MesCusto mes = mesEscolhido();
    // The question is asked only when the month already has processed data, since that is when
    // edits can be lost.
    if (MesProcessado(db_, mes) &&
        !ConfirmacaoSistema(u"Já existem dados processados para os filtros indicados. Processar "
                            "novamente irá desfazer as possíveis alterações feitas nos "
                            "lançamentos. Deseja Continuar?"_s,
                            u"N"_s))
        return;
    const jobs::JobOutcome r = jobs::runJob(JobProcessaCustos(db_, mes, usuarioAtual()));
    if (r.falhou())
        MensagemSistema(r.mensagem, u"E"_s);
    // Runs after a failed job too, so the grids show what is stored and not what was there before.
    CarregaMes();
}

void TfrmGeraCustos::btnAdicionarClick()
{
    // A new document takes its group and its codApropCusto from an existing one, so at least one
    // must be shown.
    if (grupo_.isEmpty() || indicesDoGrupo().isEmpty())
        return;
    const std::optional<int> conta = TfrmCustoPesqDesp::Escolhe(db_, this);
    if (!conta)
        return;
    const std::optional<int> titulo = PerguntaInteiro(u"Lançamento"_s, u"Titulo"_s, 0);
    if (!titulo)
        return;
    // A reference into documentos_, valid only until the list changes; it is used before the
    // append below.
    const DocumentoCusto &modelo = documentos_[indicesDoGrupo().first()];
    DocumentoCusto d = DocumentoManual(db_, mesEscolhido(), *conta, *titulo, modelo.codApropCusto,
                                       modelo.formCusto, usuarioAtual());
    // An empty type means no document was made, and the addition ends before the value is asked.
    if (d.tipoTitulo.isEmpty())
        return;
    const std::optional<QString> valor =
        PerguntaTexto(u"Lançamento"_s, u"Valor total (R$)"_s, QString());
    if (!valor)
        return;
    d.vrTotal = ArredondaValor(TextoParaValor(*valor), 2);
    // The spread follows from the total, so it is recalculated after the value is set and before
    // the document is judged.
    RecalculaDocumento(d);
    if (const QString r = RecusaDocumentoCusto(d); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        return;
    }
    documentos_ << d;
    mostraGrupos();
    avisoPendente(true);
}

void TfrmGeraCustos::btnRemoverClick()
{
    const QList<int> indices = indicesDoGrupo();
    const int linha = grdLancamentos->currentRow();
    // The current row is -1 when no cell is selected.
    if (linha < 0 || linha >= indices.size())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir o lançamento "_s +
                                QString::number(documentos_[indices[linha]].titulo) +
                                u" dos Custos?"_s,
                            u"N"_s))
        return;
    // Removes from the memory list only; JobReprocessaCustos later receives the list without it.
    // The index is still right because nothing changed the list since it was taken.
    documentos_.removeAt(indices[linha]);
    mostraGrupos();
    avisoPendente(true);
}

void TfrmGeraCustos::btnReprocessarClick()
{
    const MesCusto mes = mesEscolhido();
    if (!MesProcessado(db_, mes)) {
        MensagemSistema(u"Não existem dados processados com os filtros indicados. Impossível "
                        "reprocessar."_s,
                        u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Reprocessar efetivará as modificações realizadas nos lançamentos e "
                            "refará os calculos com base neles. Deseja Continuar?"_s,
                            u"N"_s))
        return;
    const jobs::JobOutcome r =
        jobs::runJob(JobReprocessaCustos(db_, mes, documentos_, usuarioAtual()));
    if (r.falhou()) {
        MensagemSistema(r.mensagem, u"E"_s);
        // Returns without reading the month again, so the edits and the pending state stay and the
        // user can try once more.
        return;
    }
    MensagemSistema(u"Dados reprocessados com sucesso!"_s, u"I"_s);
    // Reads the month back, which also ends the pending state and allows the cost table.
    CarregaMes();
}

QWidget *TfrmGeraCustos::btnGerarTabelaClick()
{
    // Repeats the condition that enables the button, because the method is public and can be
    // called without it.
    if (pendente_ || documentos_.isEmpty())
        return nullptr;
    const MesCusto mes = mesEscolhido();
    // Created without a parent, so closing this window does not take the table window with it.
    auto *w = new TfrmGeraTabCustos(db_);
    // Month and year go as text, the month with two digits: 3 becomes "03". The window is
    // configured before it is shown.
    w->Configura(mes.empresa, mes.filial, u"%1"_s.arg(mes.mes, 2, 10, QChar(u'0')),
                 QString::number(mes.ano), ckbCustoBruto->isChecked(),
                 ckbCustoLiquido->isChecked(), ckbCustoMedio->isChecked(),
                 ckbUltimoPreco->isChecked(), ckbValoresUnitarios->isChecked());
    w->move(0, 0);
    w->show();
    return w;
}

} // namespace tarvo::reports
