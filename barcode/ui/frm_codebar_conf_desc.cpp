/*
 * Runs the unloading check of one receiving lot at one branch, listing its items, the document of
 * the selected item and the weighings recorded for it. The items grid leads: a change of row
 * rereads the document and weighings and decides which inputs are enabled. Package count,
 * quantity, gross weight and tares feed one another as fields are left, or the scale fills in a
 * net weight that those recalculations must not silently replace. Database changes go through the
 * conference functions, after which the items are normally reloaded, because the handlers take
 * their facts from the in-memory rows. Label issue and lot closing end by emitting
 * emissaoEtiquetas, leaving the next screen to the receiver.
 */
#include "barcode/ui/frm_codebar_conf_desc.h"

#include "barcode/captura_peso.h"
#include "barcode/lote_recebimento.h"
#include "barcode/pesagem_etiqueta.h"
#include "barcode/recebimento/cancelamento_etiquetas.h"
#include "barcode/recebimento/conferencia_descarga.h"
#include "barcode/ui/frm_codebar_conf_padrao.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/app/step_log.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The keys must match the column names of the rows from ItensConferencia. The Finalizado column is
// left out on purpose: it holds a combo box, not text, and is added after these at index
// colunas.size().
QList<ColunaGrade> colunasItens()
{
    return {{u"ITEM"_s, u"It."_s, ColunaGrade::Tipo::Inteiro},
            {u"COD_PROD"_s, u"Cód.Prod"_s, ColunaGrade::Tipo::Inteiro},
            {u"DESC_PROD"_s, u"Produto"_s},
            {u"UNID"_s, u"Unid"_s},
            {u"PE_QTD"_s, u"P.E"_s, ColunaGrade::Tipo::Quantidade},
            {u"QTD_ACUM"_s, u"Qtd.Acum."_s, ColunaGrade::Tipo::Quantidade},
            {u"PESO_ACUM"_s, u"Peso Acum.(Balança)"_s, ColunaGrade::Tipo::Quantidade}};
}

// GravaDocumento reads these cells by position (0 supplier, 1 document, 2 series), so reordering
// them here means changing it as well.
QList<ColunaGrade> colunasDocumento()
{
    return {{u"COD_FORN"_s, u"Cód.Forn"_s, ColunaGrade::Tipo::Inteiro},
            {u"NF"_s, u"Documento"_s, ColunaGrade::Tipo::Inteiro},
            {u"SERIE"_s, u"Série"_s}};
}

QList<ColunaGrade> colunasPesos()
{
    return {{u"SEQ"_s, u"Seq."_s, ColunaGrade::Tipo::Inteiro},
            {u"PE_QTD"_s, u"Padrão Encaixotamento"_s, ColunaGrade::Tipo::Quantidade},
            {u"QTD"_s, u"Qtde cf Unid."_s, ColunaGrade::Tipo::Quantidade},
            {u"PESO"_s, u"Peso Bruto(- Taras)"_s, ColunaGrade::Tipo::Quantidade},
            {u"PALLET"_s, u"Palete"_s},
            {u"EMPILHADEIRA"_s, u"Paleteira/Empilhadeira"_s},
            {u"EMBALAGEM"_s, u"Peso Embalagem(KG)"_s, ColunaGrade::Tipo::Quantidade},
            {u"TARA"_s, u"Tara(Geral - KG)"_s, ColunaGrade::Tipo::Quantidade}};
}

// The range starts at 0, so a negative result passed to setValue is clamped to 0. The calculations
// below rely on that: an impossible quantity ends up as 0, which Gravar refuses.
QDoubleSpinBox *numero(const QString &nome, QWidget *pai)
{
    auto *s = new QDoubleSpinBox(pai);
    s->setObjectName(nome);
    s->setDecimals(3);
    s->setRange(0, 9999999.999);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

QString TfrmCodeBarConfDesc::Caption()
{
    return u":: Conferência de Descarga ::"_s;
}

// Builds all widgets first and connects the grids last, since itemMudou touches widgets from every
// section. Data comes after that: lot items are prepared, tares loaded, the grid filled and the
// inputs cleared.
TfrmCodeBarConfDesc::TfrmCodeBarConfDesc(db::Database &db, const QString &lote, int filial, QWidget *parent)
    : QWidget(parent), db_(db), lote_(lote), filial_(filial)
{
    setObjectName(u"TfrmCodeBarConfDesc"_s);
    setWindowTitle(Caption());
    // Blocks the calling thread for the given milliseconds; leituraBalanca hands it to the scale
    // reading as its way of waiting.
    pausa = [](int ms) { QThread::msleep(ms); };
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(u"Conferência de Descarga"_s, this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    v->addWidget(montaTopo());
    auto *recebimento = new QGroupBox(u"Recebimento"_s, this);
    auto *rv = new QHBoxLayout(recebimento);
    QList<ColunaGrade> colunas = colunasItens();
    grdItens = NovaGradeCodeBar(recebimento, u"grdItens"_s, colunas);
    grdItens->setColumnCount(colunas.size() + 1);
    grdItens->setHorizontalHeaderItem(colunas.size(), new QTableWidgetItem(u"Finalizado"_s));
    rv->addWidget(grdItens, 1);
    auto *doc = new QVBoxLayout;
    doc->addWidget(new QLabel(u"Det.Doc."_s, recebimento));
    grdDocumento = NovaGradeCodeBar(recebimento, u"grdDocumento"_s, colunasDocumento());
    grdDocumento->setMaximumHeight(80);
    grdDocumento->setMaximumWidth(250);
    // The document grid accepts typing, but whether a cell really can be edited is decided per
    // item by the flags set in itemMudou.
    grdDocumento->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    doc->addWidget(grdDocumento);
    doc->addStretch();
    rv->addLayout(doc);
    v->addWidget(recebimento, 2);
    v->addWidget(montaConferencia(), 2);
    auto *botoes = new QHBoxLayout;
    btnEmissaoEtiquetas = new QPushButton(u"Emissão Etiquetas"_s, this);
    btnFinalizarLote = new QPushButton(u"Finalizar Lote"_s, this);
    btnConfPadrao = new QPushButton(u"Conferência Padrão"_s, this);
    btnCapturaPeso = new QPushButton(u"Captura Peso (F4)"_s, this);
    for (QPushButton *b : {btnEmissaoEtiquetas, btnFinalizarLote, btnConfPadrao, btnCapturaPeso})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);

    connect(grdItens, &QTableWidget::currentCellChanged, this, [this] { itemMudou(); });
    connect(grdDocumento, &QTableWidget::cellChanged, this, [this] { GravaDocumento(); });
    connect(btnEmissaoEtiquetas, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::EmissaoEtiquetas);
    connect(btnFinalizarLote, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::FinalizarLote);
    connect(btnConfPadrao, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::ConferenciaPadrao);
    connect(btnCapturaPeso, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::CapturaPeso);
    auto *f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    // F4 captures only while the focus is in this widget or one of its children, so other windows
    // or panels keep their own F4.
    f4->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f4, &QShortcut::activated, this, &TfrmCodeBarConfDesc::CapturaPeso);

    // Must run before CarregaItens, so that the items it prepares appear in the first listing. A
    // failure is reported and the screen still opens with whatever the lot already has.
    try {
        MontaItensConferencia(db_, db::currentCompany(), filial_, lote_, usuario().name);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro na pesquisa de detalhamento de recebimento do item. Msg Org: "_s + errorMessage(e),
                        u"E"_s);
    }
    carregaTaras();
    CarregaItens();
    limpaEntradas();
}

TfrmCodeBarConfDesc::~TfrmCodeBarConfDesc()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Branch and lot are read-only because they are fixed for the life of the widget. The description
// is read-only too: ProdutoDigitado fills it, and Adicionar treats a filled description as proof
// that the product was found.
QWidget *TfrmCodeBarConfDesc::montaTopo()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    edtFilial = new QLineEdit(QString::number(filial_), w);
    edtFilial->setObjectName(u"edtFilial"_s);
    edtFilial->setReadOnly(true);
    edtFilial->setMaximumWidth(60);
    edtLote = new QLineEdit(lote_, w);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(110);
    edtCodProd = new QLineEdit(w);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setMaximumWidth(90);
    edtDescProd = new QLineEdit(w);
    edtDescProd->setObjectName(u"edtDescProd"_s);
    edtDescProd->setReadOnly(true);
    btnPesqProd = new QPushButton(u"..."_s, w);
    btnPesqProd->setToolTip(u"Pesquisar produto"_s);
    btnPesqProd->setMaximumWidth(32);
    btnAdicionar = new QPushButton(u"Adicionar"_s, w);
    btnRetiraItem = new QPushButton(u"Retira Item"_s, w);
    btnLimpaItem = new QPushButton(u"Limpa Item"_s, w);
    h->addWidget(new QLabel(u"Filial"_s, w));
    h->addWidget(edtFilial);
    h->addWidget(new QLabel(u"Lote"_s, w));
    h->addWidget(edtLote);
    h->addWidget(new QLabel(u"Produto"_s, w));
    h->addWidget(edtCodProd);
    h->addWidget(btnPesqProd);
    h->addWidget(edtDescProd, 1);
    h->addWidget(btnAdicionar);
    h->addWidget(btnRetiraItem);
    h->addWidget(btnLimpaItem);
    connect(edtCodProd, &QLineEdit::editingFinished, this, &TfrmCodeBarConfDesc::ProdutoDigitado);
    connect(btnPesqProd, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::PesquisaProduto);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::Adicionar);
    connect(btnRetiraItem, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::RetiraItem);
    connect(btnLimpaItem, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::LimpaItem);
    return w;
}

// Builds the weighing inputs and the list of recorded weighings, and wires the handlers that keep
// package count, quantity, weight and tares in step. The numeric fields react to editingFinished,
// which setValue does not emit, so one handler can write to another's field without setting off a
// chain.
QWidget *TfrmCodeBarConfDesc::montaConferencia()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    grpConferencia = new QGroupBox(u"Conferência"_s, w);
    auto *g = new QGridLayout(grpConferencia);
    cbPallet = new QComboBox(grpConferencia);
    cbPallet->setObjectName(u"cbPallet"_s);
    cbEmpilhadeira = new QComboBox(grpConferencia);
    cbEmpilhadeira->setObjectName(u"cbEmpilhadeira"_s);
    btnLimpaPallet = new QPushButton(u"X"_s, grpConferencia);
    btnLimpaPallet->setToolTip(u"Limpar Palete"_s);
    btnLimpaEmpilhadeira = new QPushButton(u"X"_s, grpConferencia);
    btnLimpaEmpilhadeira->setToolTip(u"Limpar Paleteira/Empilhadeira"_s);
    for (QPushButton *b : {btnLimpaPallet, btnLimpaEmpilhadeira})
        b->setMaximumWidth(28);
    edtTara = numero(u"edtTara"_s, grpConferencia);
    edtPacotes = numero(u"edtPacotes"_s, grpConferencia);
    edtEmbalagem = numero(u"edtEmbalagem"_s, grpConferencia);
    // Derived, not typed: pacotesSaiu computes it from the package count and the item's PESO_EMB.
    edtEmbalagem->setReadOnly(true);
    edtPesoBruto = numero(u"edtPesoBruto"_s, grpConferencia);
    edtQtd = numero(u"edtQtd"_s, grpConferencia);
    // Never shown; it serves as a flag. Index 1 means the gross weight came from the scale with
    // the tare already taken off, index 0 that it was typed or calculated. CapturaPeso sets it and
    // limpaEntradas clears it.
    cbCapturado = new QComboBox(grpConferencia);
    cbCapturado->addItems({u"Não"_s, u"Sim"_s});
    cbCapturado->hide();
    btnGravar = new QPushButton(u"Gravar"_s, grpConferencia);
    g->addWidget(new QLabel(u"Palete"_s, grpConferencia), 0, 0);
    g->addWidget(cbPallet, 0, 1);
    g->addWidget(btnLimpaPallet, 0, 2);
    g->addWidget(new QLabel(u"Paleteira/Empilhadeira"_s, grpConferencia), 1, 0);
    g->addWidget(cbEmpilhadeira, 1, 1);
    g->addWidget(btnLimpaEmpilhadeira, 1, 2);
    const QList<std::pair<QString, QDoubleSpinBox *>> campos{
        {u"Tara (Geral - KG)"_s, edtTara},       {u"Padrão de Encaixotamento"_s, edtPacotes},
        {u"Peso Embalagem (KG)"_s, edtEmbalagem}, {u"Peso cf Balança"_s, edtPesoBruto},
        {u"Qtde cf Unid."_s, edtQtd}};
    // The five fields take grid rows 2 to 6, right below the two combo boxes, and Gravar sits on
    // row 7. A sixth field would need the button moved down.
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, grpConferencia), 2 + i, 0);
        g->addWidget(campos[i].second, 2 + i, 1, 1, 2);
    }
    g->addWidget(btnGravar, 7, 1, 1, 2);
    h->addWidget(grpConferencia, 1);
    auto *ua = new QGroupBox(u"UA - Unidade de Armazenamento"_s, w);
    auto *uv = new QVBoxLayout(ua);
    grdPesos = NovaGradeCodeBar(ua, u"grdPesos"_s, colunasPesos());
    uv->addWidget(grdPesos);
    h->addWidget(ua, 2);

    // activated fires only for a choice made by the user, so refilling the combo boxes in code
    // neither recalculates the weight nor brings up the captured-weight message.
    connect(cbPallet, &QComboBox::activated, this, [this] { taraMudou(true); });
    connect(cbEmpilhadeira, &QComboBox::activated, this, [this] { taraMudou(true); });
    connect(btnLimpaPallet, &QPushButton::clicked, this, [this] { cbPallet->setCurrentIndex(-1); });
    connect(btnLimpaEmpilhadeira, &QPushButton::clicked, this, [this] { cbEmpilhadeira->setCurrentIndex(-1); });
    // Leaving an empty tare field does nothing, so tabbing through it neither recalculates the
    // gross weight nor asks about a captured one.
    connect(edtTara, &QDoubleSpinBox::editingFinished, this, [this] {
        if (edtTara->value() > 0)
            taraMudou(false);
    });
    connect(edtPacotes, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfDesc::pacotesSaiu);
    connect(edtQtd, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfDesc::qtdSaiu);
    connect(edtPesoBruto, &QDoubleSpinBox::editingFinished, this, &TfrmCodeBarConfDesc::brutoSaiu);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCodeBarConfDesc::Gravar);
    return w;
}

// Rereads the tares whenever the window becomes active, so pallets or forklifts registered
// elsewhere in the meantime can be chosen without reopening the screen.
bool TfrmCodeBarConfDesc::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        carregaTaras();
    return QWidget::event(e);
}

// Fills both combo boxes from the parameters of the current company and branch. Each entry shows
// name and weight, and carries both as a two-value list: position 0 is the name, position 1 the
// weight. The four getters below depend on that order.
void TfrmCodeBarConfDesc::carregaTaras()
{
    const auto enche = [this](QComboBox *cb, const QString &sql) {
        const QString atual = cb->currentData().toString();
        QSignalBlocker b(cb);
        cb->clear();
        QSqlQuery q = db_.exec(sql, {db::currentCompany(), filial_});
        while (q.next())
            cb->addItem(q.value(0).toString() + u" - "_s + TextoQuantidadeCodeBar(q.value(1).toDouble()),
                        QVariantList{q.value(0).toString(), q.value(1).toDouble()});
        cb->setCurrentIndex(-1);
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemData(i).toList().value(0).toString() == atual)
                cb->setCurrentIndex(i);
    };
    enche(cbPallet, u"SELECT TIPO, PESO FROM LG_CODEBAR_PARAM_PALLET WHERE COD_EMP = ? AND COD_DIV = ? ORDER BY TIPO"_s);
    enche(cbEmpilhadeira, u"SELECT DESCRICAO, PESO FROM LG_CODEBAR_PARAM_EMPILHADEIRA WHERE COD_EMP = ?"
                          " AND COD_DIV = ? ORDER BY DESCRICAO"_s);
}

// Tare of the chosen pallet, 0 with none chosen, so it can be added without a test.
double TfrmCodeBarConfDesc::PesoPallet() const
{
    return cbPallet->currentIndex() < 0 ? 0 : cbPallet->currentData().toList().value(1).toDouble();
}

double TfrmCodeBarConfDesc::PesoEmpilhadeira() const
{
    return cbEmpilhadeira->currentIndex() < 0 ? 0 : cbEmpilhadeira->currentData().toList().value(1).toDouble();
}

// Name stored with the weighing; a null string when no pallet is chosen.
QString TfrmCodeBarConfDesc::Pallet() const
{
    return cbPallet->currentIndex() < 0 ? QString() : cbPallet->currentData().toList().value(0).toString();
}

QString TfrmCodeBarConfDesc::Empilhadeira() const
{
    return cbEmpilhadeira->currentIndex() < 0 ? QString()
                                              : cbEmpilhadeira->currentData().toList().value(0).toString();
}

// Rereads the lot's items and rebuilds the grid, including a fresh Finalizado combo box per row.
// Grid row and itens_ index are the same number, which the other methods rely on when they look up
// the current item.
void TfrmCodeBarConfDesc::CarregaItens()
{
    const int antes = grdItens->currentRow();
    // Filling the grid can move the current cell; the flag makes itemMudou ignore that until rows
    // and grid agree again.
    carregando_ = true;
    itens_ = ItensConferencia(db_, db::currentCompany(), filial_, lote_);
    const QList<ColunaGrade> colunas = colunasItens();
    PreencheGradeCodeBar(grdItens, colunas, itens_);
    grdItens->setColumnCount(colunas.size() + 1);
    for (int r = 0; r < itens_.size(); ++r) {
        auto *fin = new QComboBox(grdItens);
        fin->addItems({u"Não"_s, u"Sim"_s});
        fin->setCurrentIndex(itens_.value(r, u"FINALIZA"_s).toString() == u"S"_s ? 1 : 0);
        grdItens->setCellWidget(r, colunas.size(), fin);
        // The row number is captured by value. It stays right because each reload replaces the
        // rows and creates new combo boxes with their own numbers.
        connect(fin, &QComboBox::activated, this, [this, r](int i) { MarcaFinalizado(r, i == 1); });
        const bool cancelado = itens_.value(r, u"CANCELADO"_s).toString() == u"S"_s;
        const bool finalizado = itens_.value(r, u"FINALIZA"_s).toString() == u"S"_s;
        // Colours the text cells of closed rows. Cancelled is tested first, so an item both
        // cancelled and finished shows red, not green.
        if (cancelado || finalizado)
            for (int c = 0; c < colunas.size(); ++c)
                if (QTableWidgetItem *it = grdItens->item(r, c))
                    it->setForeground(cancelado ? QColor(Qt::red) : QColor(0, 128, 0));
    }
    grdItens->setColumnWidth(colunas.size(), 70);
    carregando_ = false;
    // Returns to the earlier row position within the new bounds: row 5 of a list that now has 3
    // items becomes row 2, and -1 (nothing selected before) becomes row 0.
    if (!itens_.isEmpty())
        grdItens->setCurrentCell(std::clamp(antes, 0, int(itens_.size()) - 1), 0);
    // Called explicitly because no signal comes when the current cell stays the same or the list
    // is empty, and the document and weighings must still be refreshed or emptied.
    itemMudou();
}

// Row of the selected item, or -1 for none. It is checked against itens_ as well as the grid, so
// the result is a valid index into the rows whenever it is not negative.
int TfrmCodeBarConfDesc::LinhaAtual() const
{
    const int r = grdItens->currentRow();
    return r >= 0 && r < itens_.size() ? r : -1;
}

// The item's own number from the ITEM column, not its row; the database functions are keyed by it.
// Gives 0 when nothing is selected.
int TfrmCodeBarConfDesc::ItemAtual() const
{
    const int r = LinhaAtual();
    return r < 0 ? 0 : itens_.value(r, u"ITEM"_s).toInt();
}

// Brings the document, the weighings and the enabled inputs in line with the selected row. With no
// row, both lists are emptied and the inputs disabled. The typed values are left alone, which lets
// Gravar reload and still keep a refused entry on screen.
void TfrmCodeBarConfDesc::itemMudou()
{
    if (carregando_)
        return;
    const int r = LinhaAtual();
    db::RowSet doc;
    doc.columns = {u"COD_FORN"_s, u"NF"_s, u"SERIE"_s};
    if (r >= 0) {
        doc.rows << QVariantList{itens_.value(r, u"COD_FORN"_s), itens_.value(r, u"NF"_s), itens_.value(r, u"SERIE"_s)};
        pesos_ = PesosDoItem(db_, db::currentCompany(), filial_, lote_, ItemAtual());
    } else {
        pesos_ = db::RowSet{};
    }
    {
        // Without the blocker, filling these cells would emit cellChanged and run GravaDocumento,
        // which would write back what was just read and reload again.
        const QSignalBlocker b(grdDocumento);
        PreencheGradeCodeBar(grdDocumento, colunasDocumento(), doc);
        const bool editavel = r >= 0 && DocumentoItemEditavel(db_, db::currentCompany(), filial_, lote_, ItemAtual());
        for (int c = 0; c < grdDocumento->columnCount(); ++c)
            if (QTableWidgetItem *it = grdDocumento->item(0, c))
                it->setFlags(editavel ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
    }
    PreencheGradeCodeBar(grdPesos, colunasPesos(), pesos_);
    // Selects the last recorded weighing, which also brings it into view.
    if (!pesos_.isEmpty())
        grdPesos->setCurrentCell(int(pesos_.size()) - 1, 0);
    // A cancelled item accepts no weighing. The package count additionally needs a PE_QTD, since
    // the quantity is worked out by multiplying by it.
    grpConferencia->setEnabled(r >= 0 && itens_.value(r, u"CANCELADO"_s).toString() != u"S"_s);
    edtPacotes->setEnabled(r >= 0 && !itens_.value(r, u"PE_QTD"_s).isNull());
}

// Prepares the inputs for the next weighing. Besides the numbers it drops the captured flag and
// the remembered answer about keeping the weight; left behind, either one would affect the next
// entry.
void TfrmCodeBarConfDesc::limpaEntradas()
{
    for (QDoubleSpinBox *s : {edtPacotes, edtQtd, edtPesoBruto, edtTara, edtEmbalagem})
        s->setValue(0);
    cbCapturado->setCurrentIndex(0);
    manter_.clear();
    cbPallet->setFocus();
}

// Tells whether the scale's weight must be left untouched, asking the operator at most once per
// capture. manter_ is empty while unasked, then S or N; CapturaPeso and limpaEntradas empty it
// again. With no capture, or a weight of zero, nothing is asked and the answer is false.
bool TfrmCodeBarConfDesc::pesoCapturadoFica()
{
    if (manter_ == u"S"_s)
        return true;
    if (cbCapturado->currentIndex() == 1 && edtPesoBruto->value() != 0 && manter_.isEmpty()) {
        manter_ = ConfirmacaoSistema(u"Peso capturado pela balança! Deseja manter peso capturado?"_s, u"N"_s)
                      ? u"S"_s
                      : u"N"_s;
        return manter_ == u"S"_s;
    }
    return false;
}

// Rebuilds the gross weight from packages and tares, unless a captured weight is being kept. With
// 10 packages of PE_QTD 12 at PESO_BRUTO 1.5, 2 of packaging, a typed tare of 5 and a pallet of
// 20: 10 x 12 x 1.5 = 180, and 2 + 5 + 20 + 180 = 207.
void TfrmCodeBarConfDesc::recalculaBruto()
{
    const int r = LinhaAtual();
    if (r < 0 || pesoCapturadoFica())
        return;
    double s = PesoPallet() + PesoEmpilhadeira();
    const double b = edtPacotes->value();
    if (b > 0)
        s += b * itens_.value(r, u"PE_QTD"_s).toDouble() * itens_.value(r, u"PESO_BRUTO"_s).toDouble();
    edtPesoBruto->setValue(edtEmbalagem->value() + edtTara->value() + s);
}

// Reacts to a changed tare. A captured weight was already reduced by the tare in force at that
// moment, so a later tare cannot be applied to it: the operator is told to capture again and the
// weight stays. escolha is true for a combo box, where the message also requires a chosen weight
// above zero; a typed tare has passed that test before the call.
void TfrmCodeBarConfDesc::taraMudou(bool escolha)
{
    if (cbCapturado->currentIndex() == 1 && (manter_ == u"S"_s || pesoCapturadoFica())) {
        if (edtPesoBruto->value() > 0 && (!escolha || PesoPallet() + PesoEmpilhadeira() > 0)) {
            MensagemSistema(u"Tara preenchida após peso capturado pela balança.\nPara recalcular o peso abatendo"
                            " a tara, realizar a captura do peso novamente!"_s,
                            u"I"_s);
            edtPesoBruto->setFocus();
            edtPesoBruto->selectAll();
        }
        return;
    }
    recalculaBruto();
}

// Derives quantity, packaging weight and gross weight from the package count: 10 packages with
// PE_QTD 12 and PESO_EMB 0.2 give a quantity of 120 and 2 of packaging. Without a count the
// operator goes on to type the quantity.
void TfrmCodeBarConfDesc::pacotesSaiu()
{
    const int r = LinhaAtual();
    const double b = edtPacotes->value();
    if (r < 0 || b <= 0) {
        edtQtd->setFocus();
        return;
    }
    const double pe = itens_.value(r, u"PE_QTD"_s).toDouble();
    edtQtd->setValue(b * pe);
    // Has to be set before recalculaBruto runs, because the gross weight includes this field.
    edtEmbalagem->setValue(b * itens_.value(r, u"PESO_EMB"_s).toDouble());
    // If the question about the captured weight comes up here, manter_ keeps the answer, so
    // recalculaBruto below does not ask a second time.
    if (!pesoCapturadoFica())
        edtPesoBruto->setValue(b * pe * itens_.value(r, u"PESO_BRUTO"_s).toDouble() + edtEmbalagem->value());
    edtPesoBruto->setFocus();
    recalculaBruto();
}

// Estimates the gross weight from a typed quantity: 40 at a PESO_BRUTO of 1.5 gives 60. Skipped
// after a capture, and when a package count exists, since pacotesSaiu has then calculated the
// weight.
void TfrmCodeBarConfDesc::qtdSaiu()
{
    const int r = LinhaAtual();
    if (r < 0 || cbCapturado->currentIndex() == 1 || edtPacotes->value() > 0)
        return;
    edtPesoBruto->setValue(edtQtd->value() * itens_.value(r, u"PESO_BRUTO"_s).toDouble());
}

// For items sold by KG the quantity is the net weight, so it follows from a typed gross weight:
// 207 less 2 of packaging, 5 of tare and 20 of pallet gives 180. With no deduction at all, the
// typed quantity stands.
void TfrmCodeBarConfDesc::brutoSaiu()
{
    const int r = LinhaAtual();
    if (r < 0 || cbCapturado->currentIndex() == 1 || itens_.value(r, u"UNID"_s).toString() != u"KG"_s)
        return;
    const double e = edtEmbalagem->value(), t = edtTara->value(), pf = PesoPallet() + PesoEmpilhadeira();
    if (e > 0 || t > 0 || pf > 0)
        edtQtd->setValue(edtPesoBruto->value() - e - t - pf);
}

// Looks up the scale on the first capture rather than on opening, so the screen works without one
// until then. The registration is found by company, routine name and computer name.
double TfrmCodeBarConfDesc::leituraBalanca()
{
    if (!balancaPreparada_) {
        balancaPreparada_ = true;
        balancaCadastrada_ =
            PesquisaBalancaRotina(db_, db::currentCompany(), u"UF_frmCodeBarConfDesc"_s, NomeComputador());
        if (balancaCadastrada_)
            balanca_ = ConfiguraBalanca(*balancaCadastrada_, fabricaBalanca);
    }
    const barcode::CapturaPeso captura{balanca_.get(), homeFolder(), pausa};
    // balanca_ is only ever set from a found registration, so testing it also covers the access to
    // balancaCadastrada_. Without a scale, a null pointer and an empty multiplier are passed.
    return LePesoEtiqueta(captura, balanca_ ? balancaCadastrada_->MULTIPLICADOR : QString());
}

// Reads the scale and stores the net weight: a reading of 250 with a tare of 25 gives 225. A
// result of zero or less is refused and the fields keep their values. Packaging weight is not part
// of this tare.
void TfrmCodeBarConfDesc::CapturaPeso()
{
    if (itens_.isEmpty())
        return MensagemSistema(u"Não há iten(s) adicionado(s) para capturar peso.\nAdicionar iten(s)."_s, u"I"_s);
    const double tara = TaraConferencia(PesoPallet(), PesoEmpilhadeira(), edtTara->value());
    double lido = 0;
    try {
        lido = leituraBalanca();
    } catch (const std::exception &e) {
        return MensagemSistema(errorMessage(e), u"E"_s);
    }
    const double v = lido - tara;
    if (v <= 0)
        return MensagemSistema(u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de"
                               " peso da embalagem."_s,
                               u"E"_s);
    // For KG items the net weight is also the quantity; other units keep the quantity typed or
    // derived from the packages.
    if (itens_.value(LinhaAtual(), u"UNID"_s).toString() == u"KG"_s)
        edtQtd->setValue(v);
    edtPesoBruto->setValue(v);
    // Marks the weight as captured, which tells Gravar not to take the tare off again. Emptying
    // manter_ lets the question about keeping it be asked afresh for this capture.
    cbCapturado->setCurrentIndex(1);
    manter_.clear();
    edtPesoBruto->setFocus();
}

// Returns the reason why the selected item may not be changed, or an empty string if it may. It
// reads the current row without testing it, so a row must be selected. limpeza adds the check on
// SITUACAO F.
QString TfrmCodeBarConfDesc::recusaItem(bool limpeza) const
{
    const int r = LinhaAtual();
    if (itens_.value(r, u"FINALIZA"_s).toString() == u"S"_s)
        return u"Item indicado como finalizado. Alteração não permitida!"_s;
    if (itens_.value(r, u"SITUACAO"_s).toString().trimmed() == u"C"_s ||
        itens_.value(r, u"CANCELADO"_s).toString() == u"S"_s)
        return u"Item indicado como cancelado. Alteração não permitida!"_s;
    if (limpeza && itens_.value(r, u"SITUACAO"_s).toString().trimmed() == u"F"_s)
        return u"Item já foi indicado como finalizado anteriormente. Limpeza não permitida!"_s;
    return {};
}

// Sends a failure to the log under the lot and user. The message box here appears only if logging
// itself throws, and then carries both texts so that the first failure is not lost.
void TfrmCodeBarConfDesc::mostraFalha(const QString &texto)
{
    try {
        app::GravaLogCodeBar(texto, lote_, usuario().name);
    } catch (const std::exception &e) {
        MensagemSistema(texto + u"\n"_s + errorMessage(e), u"E"_s);
    }
}

// Reloads the items and goes back to the same row position. It is the position that is kept, not
// the item: if rows appear or vanish above it, another item becomes current.
void TfrmCodeBarConfDesc::recarregaMantendo()
{
    const int r = grdItens->currentRow();
    CarregaItens();
    if (r >= 0 && r < grdItens->rowCount())
        grdItens->setCurrentCell(r, 0);
}

// Records one weighing for the selected item. Closed items are refused first, then a missing
// quantity or weight, then a weight that does not exceed the tare; each of these leaves the inputs
// as typed and the field checks put the focus where the correction is due.
void TfrmCodeBarConfDesc::Gravar()
{
    if (LinhaAtual() < 0)
        return;
    if (const QString recusa = recusaItem(false); !recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    if (edtQtd->value() <= 0) {
        MensagemSistema(u"Informe a quantidade!"_s, u"I"_s);
        return edtQtd->setFocus();
    }
    if (edtPesoBruto->value() <= 0) {
        MensagemSistema(u"Informe o peso bruto!"_s, u"I"_s);
        return edtPesoBruto->setFocus();
    }
    const bool capturado = cbCapturado->currentIndex() == 1;
    // A captured weight already had its tare removed, so deducting it here would count it twice. A
    // typed weight still includes it: 207 with a tare of 25 is stored as 182, while 25 with a tare
    // of 25 is refused.
    const double tara = capturado ? 0 : TaraConferencia(PesoPallet(), PesoEmpilhadeira(), edtTara->value());
    if (edtPesoBruto->value() <= tara) {
        MensagemSistema(u"As taras tem peso maior ou igual ao que foi informado na balança!"_s, u"I"_s);
        return edtPesoBruto->setFocus();
    }
    PesagemConferencia p{db::currentCompany(), filial_, lote_, ItemAtual(), edtEmbalagem->value(),
                         edtTara->value(),     edtPacotes->value(), edtQtd->value(),
                         edtPesoBruto->value() - tara, Pallet(), Empilhadeira()};
    const ResultadoPesagem r = GravaPesoConferencia(db_, p, usuario().name);
    if (!r.recusa.isEmpty())
        MensagemSistema(r.recusa, u"I"_s);
    else if (!r.falha.isEmpty())
        mostraFalha(u"Erro ao gravar detalhamento da quantidade/peso da conferência do item. Msg Org: "_s + r.falha);
    // The reload shows the new weighing and totals. The inputs are cleared only on success, so
    // after a refusal or failure the operator can correct and try again.
    recarregaMantendo();
    if (r.ok())
        limpaEntradas();
}

// Runs on each cell edit and submits all three document fields together. Text that is not a number
// becomes 0 for supplier and document. The reload follows even a refusal, putting the stored
// values back over the rejected ones.
void TfrmCodeBarConfDesc::GravaDocumento()
{
    if (LinhaAtual() < 0)
        return;
    const auto texto = [this](int c) {
        const QTableWidgetItem *it = grdDocumento->item(0, c);
        return it ? it->text().trimmed() : QString();
    };
    const QString recusa = GravaDocumentoItemConferencia(db_, db::currentCompany(), filial_, lote_, ItemAtual(),
                                                         texto(0).toInt(), texto(1).toInt(), texto(2));
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"I"_s);
    recarregaMantendo();
}

// Opens the product search as a window of its own, detached from any parent and deleting itself
// when closed. A form that is not registered only produces a message.
void TfrmCodeBarConfDesc::PesquisaProduto()
{
    QWidget *lookup = CriaFormPorNome(u"TF_tabProd"_s);
    if (!lookup)
        return MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
    lookup->setParent(nullptr);
    lookup->setAttribute(Qt::WA_DeleteOnClose);
    lookup->move(10, 0);
    // The form is known only by name, so its signal is looked up at run time. The text-based
    // connect needs produtoEscolhido to remain a slot with exactly this signature; a rename would
    // compile and fail only when run.
    if (lookup->metaObject()->indexOfSignal("ProdutoSelecionado(int)") >= 0)
        connect(lookup, SIGNAL(ProdutoSelecionado(int)), this, SLOT(produtoEscolhido(int)));
    lookup->show();
}

// setText does not emit editingFinished, so the lookup that follows a typed code is called
// directly.
void TfrmCodeBarConfDesc::produtoEscolhido(int codProd)
{
    if (codProd <= 0)
        return;
    edtCodProd->setText(QString::number(codProd));
    ProdutoDigitado();
}

// Validates the code and fetches description and unit. An empty or unknown code clears the
// description, and that is what stops Adicionar from using the unit of an earlier product still
// held in unidDigitada_.
void TfrmCodeBarConfDesc::ProdutoDigitado()
{
    const QString texto = edtCodProd->text().trimmed();
    if (texto.isEmpty()) {
        edtDescProd->clear();
        return;
    }
    QSqlQuery q = db_.exec(u"SELECT DESCRICAO, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                           {db::currentCompany(), texto.toInt()});
    if (!q.next()) {
        MensagemSistema(u"Produto não cadastrado"_s, u"I"_s);
        edtDescProd->clear();
        return edtCodProd->setFocus();
    }
    edtDescProd->setText(q.value(0).toString().trimmed());
    unidDigitada_ = q.value(1).toString().trimmed();
    btnAdicionar->setFocus();
}

// Adds the looked-up product to the lot, with the unit ProdutoDigitado stored. The fields are
// cleared and the focus returns to the code, ready for the next product.
void TfrmCodeBarConfDesc::Adicionar()
{
    if (edtCodProd->text().trimmed().isEmpty() || edtDescProd->text().isEmpty())
        return;
    try {
        AdicionaItemConferencia(db_, db::currentCompany(), filial_, lote_, edtCodProd->text().trimmed().toInt(),
                                unidDigitada_, usuario().name);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao inserir item. Msg Org: "_s + errorMessage(e), u"E"_s);
    }
    edtCodProd->clear();
    edtDescProd->clear();
    CarregaItens();
    grdItens->setCurrentCell(grdItens->rowCount() - 1, 0);
    edtCodProd->setFocus();
}

// Stores the choice made in a row's combo box and reloads, which updates the row's colour and the
// FINALIZA value that recusaItem and RetiraItem test.
void TfrmCodeBarConfDesc::MarcaFinalizado(int linha, bool finalizado)
{
    if (linha < 0 || linha >= itens_.size())
        return;
    MarcaItemFinalizado(db_, db::currentCompany(), filial_, lote_, itens_.value(linha, u"ITEM"_s).toInt(), finalizado);
    CarregaItens();
    grdItens->setCurrentCell(linha, 0);
}

// Cancels the selected item, which must not be marked as finished. Closing the reason prompt or
// leaving it blank abandons the cancellation before anything is written.
void TfrmCodeBarConfDesc::RetiraItem()
{
    const int r = LinhaAtual();
    if (r < 0)
        return;
    if (itens_.value(r, u"FINALIZA"_s).toString() == u"S"_s)
        return MensagemSistema(u"Item indicado como Finalizado, cancelamento não permitido!"_s, u"I"_s);
    const std::optional<QString> motivo = PerguntaTexto(u"Motivo de Cancelamento"_s, u"Cancelamento"_s);
    if (!motivo || motivo->trimmed().isEmpty())
        return;
    const db::TRyApplicationContextUserData u = usuario();
    const ResultadoCancelamento c =
        CancelaItem(db_, {db::currentCompany(), u.userCode, u.nickname}, filial_, lote_, ItemAtual());
    if (!c.recusa.isEmpty())
        MensagemSistema(c.recusa, u"I"_s);
    else if (!c.falha.isEmpty())
        mostraFalha(c.falha);
    recarregaMantendo();
}

// Clears the item's conference. A refusal comes back as text for the operator, while an exception
// goes to the log; the reload happens in all cases, so the grid shows what is really stored.
void TfrmCodeBarConfDesc::LimpaItem()
{
    if (LinhaAtual() < 0)
        return;
    try {
        const QString recusa =
            LimpaItemConferencia(db_, db::currentCompany(), filial_, lote_, ItemAtual(), usuario().nickname);
        if (!recusa.isEmpty())
            MensagemSistema(recusa, u"I"_s);
    } catch (const std::exception &e) {
        mostraFalha(u"Erro na execução da limpeza do item. Msg Org: "_s + errorMessage(e));
    }
    recarregaMantendo();
}

// Opens the standard conference as a modal dialog working on this widget. The call returns when
// the dialog closes, and the reload then picks up whatever was recorded in it.
void TfrmCodeBarConfDesc::ConferenciaPadrao()
{
    if (itens_.isEmpty())
        return MensagemSistema(u"Não há itens para conferência!"_s, u"I"_s);
    if (const QString recusa = recusaItem(false); !recusa.isEmpty())
        return MensagemSistema(recusa, u"I"_s);
    TfrmCodeBarConfPadrao padrao(db_, *this, this);
    padrao.exec();
    recarregaMantendo();
}

// Needs at least one weighing on the selected item. Items marked as finished are finalised first
// and the list reloaded, so the signal goes out after the database reflects them.
void TfrmCodeBarConfDesc::EmissaoEtiquetas()
{
    if (pesos_.isEmpty() || itens_.isEmpty())
        return;
    if (FinalizaItensMarcados(db_, db::currentCompany(), filial_, lote_) > 0)
        MensagemSistema(u"Finalizado processo de recebimento dos itens indicados."_s, u"I"_s);
    recarregaMantendo();
    // Released before the signal, so this widget does not hold the scale while the receiver runs.
    balanca_.reset();
    Q_EMIT emissaoEtiquetas(lote_, filial_, ItemAtual());
}

// Closes the lot after confirmation. A refusal is shown and a failure logged; either one reloads
// the items and returns early, so emissaoEtiquetas is emitted only for a lot that was closed.
void TfrmCodeBarConfDesc::FinalizarLote()
{
    if (itens_.isEmpty() || !ConfirmacaoSistema(u"Deseja finalizar lote ?"_s, u"N"_s))
        return;
    const ResultadoFinalizaLote r = FinalizaLoteConferencia(db_, db::currentCompany(), filial_, lote_);
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, u"I"_s);
        return recarregaMantendo();
    }
    if (!r.falha.isEmpty()) {
        mostraFalha(r.falha);
        return recarregaMantendo();
    }
    balanca_.reset();
    Q_EMIT emissaoEtiquetas(lote_, filial_, ItemAtual());
}

} // namespace tarvo::barcode
