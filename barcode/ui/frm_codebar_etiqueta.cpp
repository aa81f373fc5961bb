/*
 * Issues and reprints a lot's labels, with the items in the upper grid and the current item's
 * labels in the lower one. CarregaLote fills itens_, and a change of item loads etiquetas_; grid
 * rows and row sets share their numbers. At most one label row is being typed: linhaPendente_
 * marks it and novaPendente_ tells a new row from a changed one. Leaving the row, Enter or
 * printing saves it, and recarregaItens then reads totals and labels back. Weighing takes a
 * separate path that reads the scale, writes one label and prints it.
 */
#include "barcode/ui/frm_codebar_etiqueta.h"

#include "barcode/balanca_rotina.h"
#include "barcode/etiqueta_recebimento.h"
#include "barcode/pesagem_etiqueta.h"
#include "barcode/ui/frm_codebar_conf_desc.h"
#include "barcode/ui/frm_codebar_etiq_padrao.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/child_signals.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

const QList<ColunaGrade> &colunasItens()
{
    static const QList<ColunaGrade> c{{u"ITEM"_s, u"Item"_s, T::Inteiro},
                                      {u"COD_PROD"_s, u"Produto"_s, T::Inteiro},
                                      {u"DESCRICAO"_s, u"Descrição"_s, T::Texto},
                                      {u"UNID"_s, u"Unid."_s, T::Texto},
                                      {u"QTD_ACUM"_s, u"Qtd. Acumulada"_s, T::Quantidade},
                                      {u"PESO_ACUM"_s, u"Peso Acumulado"_s, T::Quantidade},
                                      {u"ETIQ_IMP"_s, u"Etiquetas Impressas"_s, T::Texto}};
    return c;
}

// The other methods find a column by its field name through colunaEtiqueta, so the order here can
// change without touching them.
const QList<ColunaGrade> &colunasEtiquetas()
{
    static const QList<ColunaGrade> c{{u"COD_ETIQUETA"_s, u"Código Etiqueta"_s, T::Texto},
                                      {u"QTD"_s, u"Quantidade"_s, T::Quantidade},
                                      {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},
                                      {u"DT_FABRIC"_s, u"Fabricação"_s, T::Data},
                                      {u"DT_VALIDADE"_s, u"Validade"_s, T::Data},
                                      {u"LOTE_FORN"_s, u"Lote Fornecedor"_s, T::Texto},
                                      {u"CLASSIF_PROD"_s, u"Classificação Produto"_s, T::Texto},
                                      {u"RG_ETIQ"_s, u"Lote/Seq/Etiq."_s, T::Texto}};
    return c;
}

// GravaEtiquetaPendente reads exactly these six fields from the grid, so a new typed column has to
// be added there too.
bool colunaDigitada(const QString &campo)
{
    static const QStringList digitadas{u"QTD"_s,         u"PESO"_s,      u"DT_FABRIC"_s,
                                       u"DT_VALIDADE"_s, u"LOTE_FORN"_s, u"CLASSIF_PROD"_s};
    return digitadas.contains(campo);
}

QDoubleSpinBox *numero(QWidget *pai, const QString &nome)
{
    auto *e = new QDoubleSpinBox(pai);
    e->setObjectName(nome);
    e->setDecimals(3);
    e->setMaximum(9999.999);
    e->setAlignment(Qt::AlignRight);
    return e;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

QString TfrmCodeBarEtiqueta::Caption()
{
    return u":: ZodeZev - Emissão de Etiquetas ::"_s;
}

TfrmCodeBarEtiqueta::TfrmCodeBarEtiqueta(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmCodeBarEtiqueta"_s);
    setWindowTitle(Caption());
    // imprime hands saida to the print rule and leituraBalanca hands pausa to the weight capture;
    // both are read at the time of the call.
    saida = [](const report::Document &d, const QString &impressora) { report::printDocument(d, impressora); };
    pausa = [](int ms) { QThread::msleep(ms); };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaCabecalho());
    auto *divisor = new QSplitter(Qt::Vertical, this);
    grdItens = NovaGradeCodeBar(divisor, u"grdItens"_s, colunasItens());
    grdEtiquetas = NovaGradeCodeBar(divisor, u"grdEtiquetas"_s, colunasEtiquetas());
    divisor->addWidget(grdItens);
    divisor->addWidget(grdEtiquetas);
    layout->addWidget(divisor, 1);
    layout->addWidget(montaBotoes());
    // The signal also fires for a move between columns of one row. Reloading then would throw away
    // a label row being typed, so only a change of row counts.
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            itemMudou();
    });
    connect(rbReimpressao, &QRadioButton::toggled, this, [this] { modoMudou(); });
    connect(grdItens, &QTableWidget::cellDoubleClicked, this, [this] { AbreConferencia(); });
    auto *editor = new EditorGradeCodeBar(grdEtiquetas);
    editor->dataVazia = db::DataServidor(db_).date();
    grdEtiquetas->setItemDelegate(editor);
    grdEtiquetas->installEventFilter(this);
    connect(grdEtiquetas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *celula) {
        // The first change to a stored row makes it the pending one. Fills made by the program run
        // with the grid's signals blocked, and a new row lies past the end of etiquetas_: with
        // three labels the stored rows are 0 to 2 and the new one is 3, which AdicionaEtiqueta
        // marks itself.
        if (linhaPendente_ < 0 && celula->row() < etiquetas_.size()) {
            linhaPendente_ = celula->row();
            novaPendente_ = false;
        }
    });
    // Leaving a typed row saves it, once the grid has finished moving.
    connect(grdEtiquetas, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        // Saving rebuilds the rows of this grid, which must not happen inside its own change
        // signal. The zero timer waits for the event loop, and a row settled in the meantime makes
        // the call return at once.
        if (linhaPendente_ >= 0 && anterior == linhaPendente_ && atual != anterior)
            QTimer::singleShot(0, this, [this] { GravaEtiquetaPendente(); });
    });
    grdEtiquetas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdEtiquetas, &QWidget::customContextMenuRequested, this, [this](const QPoint &onde) {
        QMenu menu(this);
        connect(menu.addAction(u"Consulta Lote Validade"_s), &QAction::triggered, this,
                &TfrmCodeBarEtiqueta::ConsultaLoteValidade);
        menu.exec(grdEtiquetas->viewport()->mapToGlobal(onde));
    });
    connect(dtpFabPadrao, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        const int r = grdItens->currentRow();
        // A new manufacturing date proposes a validity from the current item's TEMPO_VIDA; an
        // invalid proposal leaves the validity field as it stands.
        const QDate proposta = ValidadePorTempoVida(d, itens_.value(r, u"TEMPO_VIDA"_s).toInt());
        if (proposta.isValid())
            dtpValPadrao->setDate(proposta);
    });
}

TfrmCodeBarEtiqueta::~TfrmCodeBarEtiqueta()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmCodeBarEtiqueta::montaCabecalho()
{
    auto *caixa = new QGroupBox(this);
    auto *g = new QGridLayout(caixa);
    g->addWidget(new QLabel(u"Lote"_s, caixa), 0, 0);
    edtLote = new QLineEdit(caixa);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(110);
    g->addWidget(edtLote, 0, 1);
    btnPesqLote = new QPushButton(u"Pesquisar Lote"_s, caixa);
    g->addWidget(btnPesqLote, 0, 2);
    g->addWidget(new QLabel(u"Filial"_s, caixa), 0, 3);
    edtFilial = new QLineEdit(caixa);
    edtFilial->setReadOnly(true);
    edtFilial->setMaximumWidth(60);
    g->addWidget(edtFilial, 0, 4);

    // Radio buttons exclude each other among those with the same parent, so each pair needs its
    // own group box; in a single box the four would form one choice.
    auto *impressao = new QGroupBox(u"Impressão"_s, caixa);
    auto *hi = new QHBoxLayout(impressao);
    rbImpressao = new QRadioButton(u"Impressão"_s, impressao);
    rbReimpressao = new QRadioButton(u"Reimpressão"_s, impressao);
    rbImpressao->setChecked(true);
    hi->addWidget(rbImpressao);
    hi->addWidget(rbReimpressao);
    g->addWidget(impressao, 0, 5, 2, 1);
    auto *individual = new QGroupBox(u"Impressão Individual"_s, caixa);
    auto *hd = new QHBoxLayout(individual);
    rbIndividualSim = new QRadioButton(u"Sim"_s, individual);
    rbIndividualNao = new QRadioButton(u"Não"_s, individual);
    rbIndividualNao->setChecked(true);
    hd->addWidget(rbIndividualSim);
    hd->addWidget(rbIndividualNao);
    g->addWidget(individual, 0, 6, 2, 1);

    g->addWidget(new QLabel(u"Tara Embal"_s, caixa), 1, 0);
    edtTaraEmb = numero(caixa, u"edtTaraEmb"_s);
    g->addWidget(edtTaraEmb, 1, 1);
    g->addWidget(new QLabel(u"Tara Embal. Interna"_s, caixa), 1, 2);
    // Unlike the packaging tare, which itemMudou refills from the item, the inner tare keeps what
    // was typed when the item changes.
    edtTaraEmbInt = numero(caixa, u"edtTaraEmbInt"_s);
    g->addWidget(edtTaraEmbInt, 1, 3, 1, 2);

    const QDate hoje = db::DataServidor(db_).date();
    g->addWidget(new QLabel(u"Fabricação"_s, caixa), 2, 0);
    // Both dates and the supplier's lot below go into weighed labels. A row added by hand takes
    // the dates of the item's newest label instead.
    dtpFabPadrao = new QDateEdit(hoje, caixa);
    g->addWidget(dtpFabPadrao, 2, 1);
    g->addWidget(new QLabel(u"Validade"_s, caixa), 2, 2);
    dtpValPadrao = new QDateEdit(hoje.addDays(1), caixa);
    g->addWidget(dtpValPadrao, 2, 3, 1, 2);
    for (QDateEdit *d : {dtpFabPadrao, dtpValPadrao}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
    }
    g->addWidget(new QLabel(u"Lote Fornecedor "_s, caixa), 2, 5);
    edtLoteFornecedor = new QLineEdit(caixa);
    edtLoteFornecedor->setMaxLength(200);
    g->addWidget(edtLoteFornecedor, 2, 6);

    g->setColumnStretch(7, 1);
    connect(btnPesqLote, &QPushButton::clicked, this, &TfrmCodeBarEtiqueta::PesquisaLote);
    return caixa;
}

QWidget *TfrmCodeBarEtiqueta::montaBotoes()
{
    auto *barra = new QWidget(this);
    auto *h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    btnNovaEtiq = new QPushButton(u"Adicionar Etiqueta"_s, barra);
    btnDelEtiq = new QPushButton(u"Remover Etiqueta"_s, barra);
    btnEmiPadrao = new QPushButton(u"Emissão Padrão"_s, barra);
    btnCapPeso = new QPushButton(u"Captura Peso"_s, barra);
    btnImpEtiq = new QPushButton(u"Imprimir Etiquetas"_s, barra);
    // Button and shortcut of an action share one table row, so both run the same method. Hiding a
    // button does not disable its shortcut, which belongs to the window.
    const struct {
        QPushButton *botao;
        const char16_t *tecla;
        void (TfrmCodeBarEtiqueta::*acao)();
    } acoes[] = {{btnNovaEtiq, u"Ctrl+N", &TfrmCodeBarEtiqueta::AdicionaEtiqueta},
                 {btnDelEtiq, u"Ctrl+E", &TfrmCodeBarEtiqueta::RemoveEtiqueta},
                 {btnEmiPadrao, u"Ctrl+A", &TfrmCodeBarEtiqueta::EmissaoPadrao},
                 {btnCapPeso, u"Ctrl+B", &TfrmCodeBarEtiqueta::CapturaPeso},
                 {btnImpEtiq, u"Ctrl+I", &TfrmCodeBarEtiqueta::ImprimeEtiquetasGrade}};
    for (const auto &a : acoes) {
        h->addWidget(a.botao);
        connect(a.botao, &QPushButton::clicked, this, a.acao);
        connect(new QShortcut(QKeySequence(QString::fromUtf16(a.tecla)), this), &QShortcut::activated, this,
                a.acao);
    }
    // The shortcut hangs on the items grid, but the default context is the whole window, so F4
    // does not need the focus to be there.
    connect(new QShortcut(QKeySequence(Qt::Key_F4), grdItens), &QShortcut::activated, this,
            &TfrmCodeBarEtiqueta::CapturaPeso);
    h->addStretch();
    btnVoltarConferencia = new QPushButton(u"Voltar para Conferência"_s, barra);
    // Hidden unless the owner shows it; a click only emits the lot and branch, and going back is
    // up to the listener.
    btnVoltarConferencia->hide();
    h->addWidget(btnVoltarConferencia);
    connect(btnVoltarConferencia, &QPushButton::clicked, this, [this] { Q_EMIT voltarConferencia(lote_, filial_); });
    return barra;
}

// Opens the unloading conference of the loaded lot, or returns null when there is no lot or its
// situation is not 'A'; a null situation counts as 'A'. The returned window deletes itself on
// closing, so the pointer must not be kept beyond that.
QWidget *TfrmCodeBarEtiqueta::AbreConferencia()
{
    if (lote_.isEmpty() ||
        db_.scalar(u"SELECT COALESCE(SITUACAO, 'A') FROM LG_CODEBAR_LOTE WHERE COD_EMP = ? AND COD_DIV = ?"
                   " AND COD_LOTE = ?"_s,
                   {db::currentCompany(), filial_, lote_})
                .toString()
                .trimmed() != u"A"_s)
        return nullptr;
    auto *conf = new TfrmCodeBarConfDesc(db_, lote_, filial_);
    conf->setAttribute(Qt::WA_DeleteOnClose);
    conf->move(0, 25);
    // Its hand-over to the labels comes back here.
    connect(conf, &TfrmCodeBarConfDesc::emissaoEtiquetas, this, [this, conf] {
        // The conference closes while its own signal is still running. That works because deletion
        // on close is deferred to the event loop.
        conf->close();
        CarregaLote(lote_, filial_);
    });
    conf->show();
    return conf;
}

void TfrmCodeBarEtiqueta::PesquisaLote()
{
    TfrmCodeBarPesqLote pesquisa(db_, true, this);
    pesquisa.exec();
    if (const auto escolha = pesquisa.LoteSelecionado())
        CarregaLote(escolha->codLote, escolha->filial);
    else
        edtLote->clear();
}

void TfrmCodeBarEtiqueta::CarregaLote(const QString &lote, int filial)
{
    lote_ = lote;
    filial_ = filial;
    edtLote->setText(lote);
    edtFilial->setText(QString::number(filial));
    itens_ = ItensParaEtiquetas(db_, db::currentCompany(), filial_, lote_);
    PreencheGradeCodeBar(grdItens, colunasItens(), itens_);
    // Called directly, because the new lot may leave the same row number current, and then the
    // grid's signal brings no change of row.
    itemMudou();
}

// Gives 0 when no row is current, as in a lot without items; CarregaEtiquetasItem and
// AdicionaEtiqueta test for it.
int TfrmCodeBarEtiqueta::itemAtual() const
{
    const int r = grdItens->currentRow();
    return r >= 0 && r < itens_.size() ? itens_.value(r, u"ITEM"_s).toInt() : 0;
}

// Empty without a current row and also on a new row not yet saved, which has no counterpart in
// etiquetas_.
QString TfrmCodeBarEtiqueta::etiquetaAtual() const
{
    const int r = grdEtiquetas->currentRow();
    return r >= 0 && r < etiquetas_.size() ? etiquetas_.value(r, u"COD_ETIQUETA"_s).toString() : QString();
}

// The item's PESO_EMB replaces whatever tare was typed for the previous one. recarregaItens does
// not come through here, so a tare typed for the current item survives saving and printing.
void TfrmCodeBarEtiqueta::itemMudou()
{
    const int r = grdItens->currentRow();
    if (r >= 0 && r < itens_.size())
        edtTaraEmb->setValue(itens_.value(r, u"PESO_EMB"_s).toDouble());
    CarregaEtiquetasItem();
}

// The last argument chooses between the labels for printing and those for reprinting. Any row
// being typed is discarded, which is how CancelaEtiquetaPendente undoes it.
void TfrmCodeBarEtiqueta::CarregaEtiquetasItem()
{
    const int item = itemAtual();
    etiquetas_ = item > 0 ? EtiquetasDoItem(db_, db::currentCompany(), filial_, lote_, item,
                                            rbReimpressao->isChecked())
                          : db::RowSet{};
    preencheEtiquetas();
}

// Reprinting works on stored labels only, so the buttons that create, remove or weigh them go away
// while printing stays. The list is read again because the mode selects other labels.
void TfrmCodeBarEtiqueta::modoMudou()
{
    const bool reimpressao = rbReimpressao->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{btnNovaEtiq, btnDelEtiq, btnEmiPadrao, btnCapPeso})
        w->setVisible(!reimpressao);
    CarregaEtiquetasItem();
}

void TfrmCodeBarEtiqueta::preencheEtiquetas()
{
    // Unblocked, the fill would emit itemChanged and mark a row as typed by the user. The pending
    // marks are cleared with it, since the row they refer to is replaced.
    const QSignalBlocker bloqueio(grdEtiquetas);
    linhaPendente_ = -1;
    novaPendente_ = false;
    PreencheGradeCodeBar(grdEtiquetas, colunasEtiquetas(), etiquetas_);
    for (int r = 0; r < grdEtiquetas->rowCount(); ++r)
        preparaLinhaEtiqueta(r, etiquetas_.value(r, u"DT_FABRIC"_s), etiquetas_.value(r, u"DT_VALIDADE"_s),
                             etiquetas_.value(r, u"QTD"_s).toDouble(), etiquetas_.value(r, u"PESO"_s).toDouble());
    const bool reimpressao = rbReimpressao->isChecked();
    grdEtiquetas->setEditTriggers(reimpressao ? QAbstractItemView::NoEditTriggers
                                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                    QAbstractItemView::AnyKeyPressed);
}

// The typed cells of a label row: quantities and dates as values the grid's editor edits; the
// code and the lot slices are not typed.
void TfrmCodeBarEtiqueta::preparaLinhaEtiqueta(int r, const QVariant &fabricacao, const QVariant &validade,
                                                double qtd, double peso)
{
    const QList<ColunaGrade> &colunas = colunasEtiquetas();
    for (int c = 0; c < colunas.size(); ++c) {
        QTableWidgetItem *celula = grdEtiquetas->item(r, c);
        // A row fresh from insertRow has no cell items, so they are created here before values and
        // flags are set.
        if (!celula) {
            celula = new QTableWidgetItem;
            grdEtiquetas->setItem(r, c, celula);
        }
        const QString &campo = colunas[c].campo;
        if (campo == u"QTD"_s || campo == u"PESO"_s)
            PoeValorGradeCodeBar(celula, campo == u"QTD"_s ? qtd : peso);
        else if (campo == u"DT_FABRIC"_s || campo == u"DT_VALIDADE"_s)
            PoeValorGradeCodeBar(celula, db::toDate(campo == u"DT_FABRIC"_s ? fabricacao : validade));
        if (!colunaDigitada(campo))
            celula->setFlags(celula->flags() & ~Qt::ItemIsEditable);
    }
}

// Gives -1 for a field that is not a column.
int TfrmCodeBarEtiqueta::colunaEtiqueta(const QString &campo)
{
    const QList<ColunaGrade> &colunas = colunasEtiquetas();
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].campo == campo)
            return c;
    return -1;
}

// Reads the grid and not etiquetas_, because a typed value exists only in the cell until it is
// saved.
QVariant TfrmCodeBarEtiqueta::celulaEtiqueta(int r, const QString &campo) const
{
    return ValorGradeCodeBar(grdEtiquetas->item(r, colunaEtiqueta(campo)));
}

// Opens an empty row for the current item and writes nothing yet. While another row is pending it
// does nothing, since there is room for only one.
void TfrmCodeBarEtiqueta::AdicionaEtiqueta()
{
    const int item = itemAtual();
    // The mode is tested here as well as through the hidden button, because Ctrl+N still arrives
    // in reprint mode.
    if (item <= 0 || rbReimpressao->isChecked() || linhaPendente_ >= 0)
        return;
    // The dates of the item's newest label, when there is one.
    QVariant fabricacao, validade;
    {
        // Only the first row is read, the one with the highest SEQ. Cancelled labels ('C') do not
        // count, and a null situation is taken as 'A'.
        QSqlQuery q = db_.exec(u"SELECT DT_FABRIC, DT_VALIDADE FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                               " AND COD_DIV = ? AND COD_LOTE = ? AND ITEM = ? AND COALESCE(SITUACAO, 'A') <> 'C'"
                               " ORDER BY SEQ DESC"_s,
                               {db::currentCompany(), filial_, lote_, item});
        if (q.next()) {
            fabricacao = q.value(0);
            validade = q.value(1);
        }
    }
    const int r = grdEtiquetas->rowCount();
    {
        const QSignalBlocker bloqueio(grdEtiquetas);
        grdEtiquetas->insertRow(r);
        preparaLinhaEtiqueta(r, fabricacao, validade, 0, 0);
    }
    // Marked before the current cell moves: the row being left is then an older one, not the
    // pending one, so the save on leaving does not start.
    linhaPendente_ = r;
    novaPendente_ = true;
    grdEtiquetas->setCurrentCell(r, colunaEtiqueta(u"QTD"_s));
    grdEtiquetas->setFocus();
}

// Returns true when no row is left pending, including when there was none to begin with, and false
// after a refusal, which keeps the row open for correction. ImprimeEtiquetasGrade depends on this
// answer.
bool TfrmCodeBarEtiqueta::GravaEtiquetaPendente()
{
    if (linhaPendente_ < 0)
        return true;
    const int r = linhaPendente_;
    EtiquetaDigitada e;
    e.qtd = celulaEtiqueta(r, u"QTD"_s).toDouble();
    e.peso = celulaEtiqueta(r, u"PESO"_s).toDouble();
    e.fabricacao = celulaEtiqueta(r, u"DT_FABRIC"_s).toDate();
    e.validade = celulaEtiqueta(r, u"DT_VALIDADE"_s).toDate();
    e.loteForn = celulaEtiqueta(r, u"LOTE_FORN"_s).toString();
    e.classif = celulaEtiqueta(r, u"CLASSIF_PROD"_s).toString();
    ResultadoEtiqueta resultado;
    try {
        if (novaPendente_) {
            const std::optional<ItemRecebimento> item =
                LeItemRecebimento(db_, db::currentCompany(), filial_, lote_, itemAtual());
            // If the item can no longer be read, a new label has nowhere to go: the row is dropped
            // and counts as settled.
            if (!item)
                return CancelaEtiquetaPendente(), true;
            // The tares are set only for a new label; a change to a stored one passes just the six
            // typed fields.
            e.taraEmb = edtTaraEmb->value();
            e.taraEmbInt = edtTaraEmbInt->value();
            resultado = GravaEtiquetaRecebimento(db_, *item, e, usuario().nickname);
        } else {
            resultado = AlteraEtiquetaRecebimento(db_, db::currentCompany(),
                                                  etiquetas_.value(r, u"COD_ETIQUETA"_s).toString(), e);
        }
    } catch (const std::exception &x) {
        // An exception is turned into a refusal, so both leave by the same path and the typed row
        // survives either.
        resultado.recusa = errorMessage(x);
    }
    if (!resultado.recusa.isEmpty()) {
        MensagemSistema(resultado.recusa, u"I"_s);
        // The user may already be on another row, so the current cell goes back to the refused
        // one, keeping the column or taking 0 if there is none. The row stays pending, so leaving
        // it again tries again.
        grdEtiquetas->setCurrentCell(r, grdEtiquetas->currentColumn() < 0 ? 0 : grdEtiquetas->currentColumn());
        return false;
    }
    recarregaItens();
    return true;
}

// Reading the labels again removes a new row and restores a changed one; with nothing pending, no
// query runs.
void TfrmCodeBarEtiqueta::CancelaEtiquetaPendente()
{
    if (linhaPendente_ >= 0)
        CarregaEtiquetasItem();
}

// After a change: the items' totals again, the same item current.
void TfrmCodeBarEtiqueta::recarregaItens()
{
    const int r = grdItens->currentRow();
    itens_ = ItensParaEtiquetas(db_, db::currentCompany(), filial_, lote_);
    {
        // With signals on, the refill and the restored row would run itemMudou, which loads the
        // labels one more time and overwrites a typed tare.
        const QSignalBlocker bloqueio(grdItens);
        PreencheGradeCodeBar(grdItens, colunasItens(), itens_);
        // The item is found again by row number; when the list has become shorter than that, the
        // row left by the fill stays.
        if (r >= 0 && r < grdItens->rowCount())
            grdItens->setCurrentCell(r, 0);
    }
    CarregaEtiquetasItem();
}

bool TfrmCodeBarEtiqueta::eventFilter(QObject *objeto, QEvent *evento)
{
    // An open cell editor takes its own keys; these are the grid's.
    if (objeto == grdEtiquetas && evento->type() == QEvent::KeyPress) {
        // Enter saves and Escape discards, but only while a row is pending. Returning true
        // swallows the key; otherwise both keep their usual effect in the grid.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && linhaPendente_ >= 0)
            return GravaEtiquetaPendente(), true;
        if (tecla == Qt::Key_Escape && linhaPendente_ >= 0)
            return CancelaEtiquetaPendente(), true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmCodeBarEtiqueta::RemoveEtiqueta()
{
    // A new row is not in the database yet, so removing it only discards the typing. A stored
    // label goes by its code through the exclusion rule, whose text is empty when it succeeded.
    if (novaPendente_ && grdEtiquetas->currentRow() == linhaPendente_)
        return CancelaEtiquetaPendente();
    const QString codigo = etiquetaAtual();
    if (codigo.isEmpty())
        return;
    const QString recusa = ExcluiEtiquetaRecebimento(db_, db::currentCompany(), codigo);
    if (!recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    recarregaItens();
}

void TfrmCodeBarEtiqueta::EmissaoPadrao()
{
    // The item is read afresh rather than taken from itens_, so the dialog's limit starts from the
    // accumulated quantity stored now.
    const std::optional<ItemRecebimento> item =
        LeItemRecebimento(db_, db::currentCompany(), filial_, lote_, itemAtual());
    if (!item || rbReimpressao->isChecked())
        return;
    // A row being typed is discarded, not saved, before the dialog opens.
    CancelaEtiquetaPendente();
    const int r = grdItens->currentRow();
    TfrmCodeBarEtiqPadrao padrao(db_, *item, itens_.value(r, u"DESCRICAO"_s).toString(),
                                 itens_.value(r, u"PESO_BRUTO"_s).toDouble(), this);
    padrao.exec();
    // Runs whether the dialog was accepted or cancelled, which costs one more reading but needs no
    // test of the result.
    recarregaItens();
}

// Common end of both printing paths: the grid passes its current label and the Sim/Não choice, the
// scale passes the label just written and true. A failure in the print rule is shown here and does
// not reach the caller.
void TfrmCodeBarEtiqueta::imprime(const QString &atual, bool individual)
{
    ImpressaoEtiquetasCodeBar a;
    a.empresa = db::currentCompany();
    a.filial = filial_;
    a.lote = lote_;
    // The rule takes a list of items, but this window prints for the current one only.
    a.itens = {itemAtual()};
    a.modelo = db_.scalar(u"SELECT MODELO_ETIQUETA FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {a.empresa, filial_})
                   .toString()
                   .trimmed();
    a.etiqueta = atual;
    a.individual = individual;
    a.reimpressao = rbReimpressao->isChecked();
    const db::TRyApplicationContextUserData u = usuario();
    a.apelido = u.nickname;
    try {
        const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(db_, a, saida);
        if (!r.mensagem.isEmpty())
            MensagemSistema(r.mensagem, r.tipoMensagem);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao imprimir Etiqueta! Msg Orig.: "_s + errorMessage(e), u"E"_s);
    }
    // Also runs after a print error, so the grids show what is stored and not what was expected.
    recarregaItens();
}

void TfrmCodeBarEtiqueta::ImprimeEtiquetasGrade()
{
    // The typed row is saved first, and a refusal stops the printing. The current label is asked
    // for only afterwards, since saving reloads etiquetas_.
    if (!GravaEtiquetaPendente() || etiquetas_.rows.isEmpty())
        return;
    imprime(etiquetaAtual(), rbIndividualSim->isChecked());
}

double TfrmCodeBarEtiqueta::leituraBalanca()
{
    if (!balancaPreparada_) {
        // Set before the attempt, so the scale is looked up and configured once per window, and a
        // failed attempt is not repeated on each weighing.
        balancaPreparada_ = true;
        balancaCadastrada_ =
            PesquisaBalancaRotina(db_, db::currentCompany(), RotinaBalancaEtiqueta(), NomeComputador());
        // A scale that does not configure has said so; the P05 route reads instead.
        if (balancaCadastrada_)
            balanca_ = ConfiguraBalanca(*balancaCadastrada_, fabricaBalanca);
    }
    // The qualified name is needed because, inside this class, CapturaPeso alone means the method.
    // Without a configured scale the pointer is null.
    const barcode::CapturaPeso captura{balanca_.get(), homeFolder(), pausa};
    // The multiplier belongs to the registered scale, so it is passed only when that scale was
    // configured; otherwise the text is empty.
    return LePesoEtiqueta(captura, balanca_ ? balancaCadastrada_->MULTIPLICADOR : QString());
}

// The stages run in a fixed order: read the item, read the scale, apply the tares, write the
// label, print it. Each can end the method, so nothing is written without a positive reading that
// the tare calculation accepted.
void TfrmCodeBarEtiqueta::CapturaPeso()
{
    const std::optional<ItemRecebimento> item =
        LeItemRecebimento(db_, db::currentCompany(), filial_, lote_, itemAtual());
    if (!item || rbReimpressao->isChecked())
        return;
    double lido = 0;
    try {
        lido = leituraBalanca();
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    if (lido <= 0)
        return; // the capture has told why
    // Discarded only after a usable reading, so a failed weighing leaves the row being typed in
    // place.
    CancelaEtiquetaPendente();
    const PesagemEtiqueta p = CalculaPesagemEtiqueta(lido, edtTaraEmb->value(), edtTaraEmbInt->value());
    if (!p.recusa.isEmpty())
        return MensagemSistema(p.recusa, u"E"_s);
    // This print passes true by itself; the choice stays on Sim afterwards and so applies to later
    // prints from the grid.
    rbIndividualSim->setChecked(true);
    EtiquetaDigitada e;
    e.qtd = p.qtd;
    e.peso = p.peso;
    // The tares stored are those the calculation returned, not the fields read again, so they
    // match the quantity and weight beside them.
    e.taraEmb = p.taraEmb;
    e.taraEmbInt = p.taraEmbInt;
    e.loteForn = edtLoteFornecedor->text().trimmed();
    e.fabricacao = dtpFabPadrao->date();
    e.validade = dtpValPadrao->date();
    try {
        const ResultadoEtiqueta r = GravaEtiquetaRecebimento(db_, *item, e, usuario().nickname);
        if (!r.recusa.isEmpty())
            return MensagemSistema(r.recusa, u"I"_s);
        // imprime reloads items and labels at its end, so no further refresh is needed here.
        imprime(r.codigo, true);
    } catch (const std::exception &x) {
        MensagemSistema(errorMessage(x), u"E"_s);
    }
}

void TfrmCodeBarEtiqueta::ConsultaLoteValidade()
{
    const int r = grdItens->currentRow();
    // The lookup opens on the current item's product, and closing it without a choice changes
    // nothing.
    TfrmConsLoteValidLanc consulta(db_, itens_.value(r, u"COD_PROD"_s).toInt(), this);
    consulta.exec();
    if (const auto lote = consulta.escolhido())
        AplicaLoteValidade(*lote);
}

void TfrmCodeBarEtiqueta::AplicaLoteValidade(const TfrmConsLoteValidLanc::Escolha &lote)
{
    const int r = grdItens->currentRow();
    // A lot of a product other than the current item's is ignored, as its dates and lot would
    // describe other goods.
    if (r < 0 || r >= itens_.size() || lote.codProd != itens_.value(r, u"COD_PROD"_s).toInt())
        return;
    const QString loteForn = lote.loteFornecedor.trimmed();
    // A supplier's lot of 21 characters or more is left out whole rather than cut, while the dates
    // are still applied.
    const bool cabeLote = !loteForn.isEmpty() && loteForn.size() <= 20;
    // The row being typed takes them; without one, the defaults of the next labels.
    if (linhaPendente_ >= 0) {
        // These cells do emit itemChanged, but a row is already pending, so its marks stay as they
        // are. Nothing is saved until the row itself is.
        const auto poe = [this](const QString &campo, const QVariant &v) {
            PoeValorGradeCodeBar(grdEtiquetas->item(linhaPendente_, colunaEtiqueta(campo)), v);
        };
        if (lote.fabricacao.isValid())
            poe(u"DT_FABRIC"_s, lote.fabricacao);
        if (lote.validade.isValid())
            poe(u"DT_VALIDADE"_s, lote.validade);
        if (cabeLote)
            poe(u"LOTE_FORN"_s, loteForn);
        return;
    }
    // Manufacturing goes first, because setting it can make dateChanged propose a validity. The
    // lot's own validity then replaces that proposal; in the opposite order the proposal would
    // overwrite it.
    if (lote.fabricacao.isValid())
        dtpFabPadrao->setDate(lote.fabricacao);
    if (lote.validade.isValid())
        dtpValPadrao->setDate(lote.validade);
    if (cabeLote)
        edtLoteFornecedor->setText(loteForn);
}

} // namespace tarvo::barcode
