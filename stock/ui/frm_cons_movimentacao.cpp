/*
 * Queries the stock movements of one product by branch and period, lists them with their totals,
 * opens the document behind a row and prints the list. The product is the current record of
 * products_, a dataset that may be shared with the stock module; showProduct copies it into the
 * edits, and the query takes its code from there. BitBtn1Click fills rows_ and sets open_, and
 * both the double-click and the report then work from rows_ instead of querying the movements
 * again. Document windows are created by class name and driven through object names and invokable
 * methods. Since they may move the shared product record, reopenProduct selects it again
 * afterwards.
 */
#include "stock/ui/frm_cons_movimentacao.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/band_report.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_frame.h"
#include "stock/movement_query.h"
#include "stock/tdm_est.h"
#include "stock/ui/stock_windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

using ui::guarded;

// Shared by the grid's quantity column, the three total labels and the report, so one quantity
// reads the same in all of them: four decimals, no thousands separator.
const QString kMaskTotal = QStringLiteral("0.0000");

QString totalText(double value)
{
    return formatFloat(kMaskTotal, value);
}

// An invalid QDate turns into an empty string, so a value that toDate cannot make a date of leaves
// a blank cell.
QString dateText(const QVariant &value)
{
    return db::toDate(value).toString(QStringLiteral("dd/MM/yyyy"));
}

// A window that may expose the opening of one document as an invokable method.
bool invokeIfPresent(QObject *form, const char *signature, const char *name, int number)
{
    // indexOfMethod wants the normalized signature, as in "MostraLancamento(int)" without spaces,
    // and finds only slots, signals and Q_INVOKABLE methods. The plain name goes to invokeMethod
    // separately. A true result says that the method exists, not that it opened the document.
    if (form->metaObject()->indexOfMethod(signature) < 0)
        return false;
    QMetaObject::invokeMethod(form, name, Q_ARG(int, number));
    return true;
}

// A document window this build does not have yet.
void notAvailable()
{
    MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
}

// Shows the window without blocking: show() returns at once and the caller goes on while the
// window stays open. From here the window deletes itself when closed, so callers must not delete
// it or keep the pointer for later.
void place(QWidget *form, int left, int top)
{
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->move(left, top);
    form->show();
}

// --- The report.

report::Font reportFont(double pointSize = 8.0, bool bold = false)
{
    report::Font f;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

// What the report prints besides the movement rows. It is filled before the layout is built, so
// the report code needs no access to the window.
struct MovimEstoqueLabels {
    QString produto;
    QString periodo;
    QDate emissao;
    TotaisMovimentacao totais;
};

// Lays out the three bands first and then feeds the rows through a ReportRun. The column titles
// and the detail fields repeat the same left positions and widths by hand: Quantidade starts at
// 155 with width 35 in both, so its right edge falls on 190, where the rules end. Move a column in
// both places.
report::Document ImprimeMovimEstoque(const db::RowSet &rows, const MovimEstoqueLabels &labels)
{
    using report::Align;
    report::BandReport r(report::PageSetup::a4());
    const report::Font small = reportFont();
    const report::Font bold = reportFont(8.0, true);
    r.pageHeader()
        .height(30)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), reportFont(9, true))
        .text(0, 5, QStringLiteral("Relatório de Movimentação do Estoque"), reportFont(11, true),
              Align::Center, 190)
        // The issue date and page sit right of the centred title's end.
        .text(150, 0, QStringLiteral("Emissão:"), bold)
        .text(166, 0, labels.emissao.toString(QStringLiteral("dd/MM/yyyy")), small)
        .text(150, 5, QStringLiteral("Página:"), bold)
        .pageNumber(166, 5, 20, QStringLiteral("%1"), Align::Left, small)
        .text(0, 12, QStringLiteral("Produto:"), bold)
        .text(16, 12, labels.produto, small)
        .text(0, 17, QStringLiteral("Período:"), bold)
        .text(16, 17, labels.periodo, small)
        .line(0, 22, 190, 22)
        .text(0, 24, QStringLiteral("Data"), bold)
        .text(22, 24, QStringLiteral("Documento"), bold, Align::Right, 20)
        .text(46, 24, QStringLiteral("Fornecedor/Cliente"), bold)
        .text(120, 24, QStringLiteral("Vlr. Unit."), bold, Align::Right, 30)
        .text(155, 24, QStringLiteral("Quantidade"), bold, Align::Right, 35)
        .line(0, 29, 190, 29);
    // The names given here are the keys looked up in each report row, so they must match the
    // column names of the movement query. NOME_FANTASIA takes 72 from position 46 and ends at 118,
    // just short of the unit price at 120.
    r.detail()
        .height(4.5)
        .field(0, 0.5, 20, QStringLiteral("DATA"), QString(), Align::Left, small)
        .field(22, 0.5, 20, QStringLiteral("COD_PED"), QString(), Align::Right, small)
        .field(46, 0.5, 72, QStringLiteral("NOME_FANTASIA"), QString(), Align::Left, small)
        .field(120, 0.5, 30, QStringLiteral("VR_UNIT"), QStringLiteral("#,##0.00"), Align::Right,
               small)
        .field(155, 0.5, 35, QStringLiteral("QTD"), kMaskTotal, Align::Right, small);
    // The totals arrive already computed and are not summed from the detail rows, so the paper
    // shows the same figures as the window's labels.
    r.summary()
        .height(18)
        .line(0, 1, 190, 1)
        .text(120, 2.5, QStringLiteral("Entradas:"), bold)
        .text(155, 2.5, totalText(labels.totais.entradas), bold, Align::Right, 35)
        .text(120, 7.5, QStringLiteral("Saídas:"), bold)
        .text(155, 7.5, totalText(labels.totais.saidas), bold, Align::Right, 35)
        .text(120, 12.5, QStringLiteral("Total:"), bold)
        .text(155, 12.5, totalText(labels.totais.total), bold, Align::Right, 35);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Turns a positional row into one keyed by column name, the form in which the detail band
        // asks for its values.
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        // Has to follow the copy loop, because it reads the raw date back from the row before
        // replacing it with text. The DATA field has no mask of its own.
        row.insert(QStringLiteral("DATA"), dateText(row.value(QStringLiteral("DATA"))));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

// A null products is allowed. A dataset passed in stays the caller's property and must outlive
// this window, which keeps only the pointer.
TF_consMovim::TF_consMovim(db::Database &db, db::Dataset *products, QWidget *parent)
    : QWidget(parent), db_(db), products_(products)
{
    setObjectName(QStringLiteral("F_consMovim"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);

    // The dataset is chosen in order: the caller's, then the stock module's tbProd, then a private
    // one. Only the private one is owned here, through ownProducts_; products_ is set in all three
    // cases, so the other methods use it without a null check.
    if (!products_) {
        Tdm_est *est = programStockModule();
        if (est) {
            products_ = &est->tbProd;
        } else {
            ownProducts_ = std::make_unique<db::Dataset>(&db_, db::Dataset::Kind::Client);
            products_ = ownProducts_.get();
        }
    }

    // Product.
    edtCodProd = new QLineEdit(this);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    // The product cannot be typed in. Both edits are written by showProduct alone, which keeps
    // them in step with the dataset record.
    edtCodProd->setReadOnly(true);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setReadOnly(true);
    btnPesqProduto = new QToolButton(this);
    btnPesqProduto->setObjectName(QStringLiteral("btnPesqProduto"));
    btnPesqProduto->setText(QStringLiteral("..."));
    connect(btnPesqProduto, &QToolButton::clicked, this,
            [this] { guarded([this] { btnPesqProdutoClick(); }); });

    // Branch, period and options.
    dbLckFilial = new QComboBox(this);
    dbLckFilial->setObjectName(QStringLiteral("dbLckFilial"));
    // Both ends start at today, so an untouched form asks for a single day.
    dtpInicial = new QDateEdit(QDate::currentDate(), this);
    dtpInicial->setObjectName(QStringLiteral("dtpInicial"));
    dtpFinal = new QDateEdit(QDate::currentDate(), this);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *date : {dtpInicial, dtpFinal}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // The two radio buttons share this box as parent, which makes them exclude each other. That is
    // why the query needs to look at rdbEntrega only.
    auto *dateKind = new QGroupBox(QStringLiteral("Tipo de Data - Pedidos"), this);
    dateKind->setObjectName(QStringLiteral("rdgTipoData"));
    rdbEmissao = new QRadioButton(QStringLiteral("Emissão"), dateKind);
    rdbEmissao->setObjectName(QStringLiteral("rdbEmissao"));
    rdbEmissao->setChecked(true);
    rdbEntrega = new QRadioButton(QStringLiteral("Entrega"), dateKind);
    rdbEntrega->setObjectName(QStringLiteral("rdbEntrega"));
    auto *dateKindRow = new QHBoxLayout(dateKind);
    dateKindRow->addWidget(rdbEmissao);
    dateKindRow->addWidget(rdbEntrega);
    chkConsideraTransacoes = new QCheckBox(QStringLiteral("Considerar Transações"), this);
    chkConsideraTransacoes->setObjectName(QStringLiteral("chkConsideraTransacoes"));
    chkConsideraTransacoes->setChecked(true);

    // Commands.
    BitBtn1 = new QPushButton(QStringLiteral("&Consultar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([this] { BitBtn1Click(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { guarded([this] { btnImprimirClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { guarded([this] { btnAjudaClick(); }); });
    auto *help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // Lets F1 work while the focus is in any child control, yet keeps it from firing for other
    // windows.
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this, [this] { guarded([this] { btnAjudaClick(); }); });
    addAction(help);

    // The list.
    model_ = new QStandardItemModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, because the double-click takes the current row as the movement to
    // open.
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { guarded([this] { DBGrid1DblClick(); }); });

    // Totals and status.
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblEntradas = new QLabel(this);
    lblEntradas->setObjectName(QStringLiteral("lblEntradas"));
    lblSaidas = new QLabel(this);
    lblSaidas->setObjectName(QStringLiteral("lblSaidas"));
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    stbPainel0 = new QLabel(this);
    stbPrincipal->addWidget(stbPainel0, 1);
    auto *unit = new QLabel(QStringLiteral("UF_consMovim"), this);
    stbPrincipal->addPermanentWidget(unit);
    ui::hideInternalNamePanel(unit);
    ui::addUserPanel(stbPrincipal);

    auto *productRow = new QHBoxLayout;
    productRow->addWidget(edtCodProd);
    productRow->addWidget(edtDescricao, 1);
    productRow->addWidget(btnPesqProduto);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(QStringLiteral("de"), this));
    periodRow->addWidget(dtpInicial);
    periodRow->addWidget(new QLabel(QStringLiteral("até"), this));
    periodRow->addWidget(dtpFinal);
    periodRow->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Produto"), productRow);
    form->addRow(QStringLiteral("Filial"), dbLckFilial);
    form->addRow(QStringLiteral("Período"), periodRow);
    auto *options = new QHBoxLayout;
    options->addWidget(dateKind);
    options->addWidget(chkConsideraTransacoes);
    options->addStretch();
    options->addWidget(BitBtn1);
    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Entradas :"), this));
    totals->addWidget(lblEntradas);
    totals->addWidget(new QLabel(QStringLiteral("Saídas :"), this));
    totals->addWidget(lblSaidas);
    totals->addWidget(new QLabel(QStringLiteral("Total :"), this));
    totals->addWidget(lblTotal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImprimir);
    buttons->addWidget(btnFechar);
    buttons->addWidget(btnAjuda);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->addWidget(stbPrincipal);
    resize(820, 520);

    // Comes last because it writes to the edits and reads products_, which must both be set by
    // then.
    showProduct();
}

TF_consMovim::~TF_consMovim()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TF_consMovim::Caption()
{
    return QStringLiteral(":: Consulta Movimentação Estoque ::");
}

// Each time the window becomes active, the branch list and the product are refreshed before the
// event gets its normal handling.
bool TF_consMovim::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); });
    return QWidget::event(event);
}

void TF_consMovim::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Skipping them keeps the totals of the last query on screen.
    if (!event->spontaneous())
        FormShow();
}

void TF_consMovim::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // With WA_DeleteOnClose the deletion is deferred to the event loop, so the object still
        // exists when this handler returns.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_consMovim::FormShow()
{
    lblTotal->clear();
    lblEntradas->clear();
    lblSaidas->clear();
    // Activation fills the branches; a window shown without becoming active has them too.
    if (dbLckFilial->count() == 0)
        FormActivate();
    else
        showProduct();
}

// Rebuilds the branch list for the current company and user. Each item carries its text for
// display and its code as item data, which BitBtn1Click reads back through currentData. The first
// branch becomes the selected one after every rebuild.
void TF_consMovim::FormActivate()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    dbLckFilial->clear();
    for (const FilialConsulta &branch :
         FiliaisConsultaMovimentacao(db_, db::currentCompany(), user.userCode))
        dbLckFilial->addItem(branch.texto, branch.codigo);
    // With no branch the index is -1, currentData is then an invalid QVariant, and the filter's
    // branch becomes 0.
    dbLckFilial->setCurrentIndex(dbLckFilial->count() > 0 ? 0 : -1);
    showProduct();
}

// Copies the current product record into the edits. A closed or empty dataset, or one without the
// field, blanks the edit, and a blank description is what makes BitBtn1Click refuse to query.
void TF_consMovim::showProduct()
{
    // Active is tested first, so IsEmpty is asked only of an open dataset.
    const bool shown = products_->Active() && !products_->IsEmpty();
    const auto text = [this, shown](const char *field) {
        const db::Field *f = shown ? products_->FindField(QString::fromLatin1(field)) : nullptr;
        return f ? f->AsString().trimmed() : QString();
    };
    edtCodProd->setText(text("COD_PROD"));
    edtDescricao->setText(text("DESCRICAO"));
}

void TF_consMovim::btnPesqProdutoClick()
{
    QWidget *lookup = CriaFormPorNome(QStringLiteral("TF_consProd"));
    if (!lookup)
        return notAvailable();
    // The product query moves the stock module's product record; the window shows it on
    // activation.
    connect(lookup, &QObject::destroyed, this, [this] { showProduct(); });
    // place sets WA_DeleteOnClose, so closing the lookup destroys it and triggers the refresh
    // connected above. As this window is the connection's context object, the connection goes away
    // if this window is destroyed first.
    place(lookup, 10, 0);
}

// Runs the query in a fixed order: check the product, drop the old result, build the filter, load
// the rows, then fill the grid and the totals.
void TF_consMovim::BitBtn1Click()
{
    stbPainel0->setText(QStringLiteral("Aguarde consultando...."));
    // The dataset may have moved since the edits were last written, so they are read again before
    // the code goes into the filter.
    showProduct();
    if (edtDescricao->text().isEmpty()) {
        MensagemSistema(QStringLiteral("Produto deve ser selecionado !"), QStringLiteral("I"));
        stbPainel0->clear();
        return;
    }
    // The old result is dropped before the query runs. If the query throws, open_ stays false and
    // neither the double-click nor the report works with rows of an earlier search.
    open_ = false;
    rows_ = db::RowSet();
    total_ = entradas_ = saidas_ = 0;

    FiltroMovimentacao filtro;
    filtro.company = db::currentCompany();
    filtro.branch = dbLckFilial->currentData().toInt();
    filtro.product = edtCodProd->text();
    filtro.first = dtpInicial->date();
    filtro.last = dtpFinal->date();
    // 1 selects the delivery date and 0 the issue date for orders.
    filtro.tipoData = rdbEntrega->isChecked() ? 1 : 0;
    filtro.considerarTransacoes = chkConsideraTransacoes->isChecked();
    rows_ = ConsultaMovimentacaoEstoque(db_, filtro);
    open_ = true;
    fillGrid();
    DBGrid1->setFocus();

    // Summed from the rows just loaded. The plain numbers are kept in members too, so that
    // printing formats them again instead of parsing the labels.
    const TotaisMovimentacao totais = TotalizaMovimentacao(rows_);
    total_ = totais.total;
    entradas_ = totais.entradas;
    saidas_ = totais.saidas;
    lblTotal->setText(totalText(total_));
    lblEntradas->setText(totalText(entradas_));
    lblSaidas->setText(totalText(saidas_));
    stbPainel0->clear();
}

// Rebuilds the grid from rows_ in the same order, one model row for each movement. DBGrid1DblClick
// uses the grid row number as an index into rows_, so sorting or filtering the view would need a
// mapping between the two.
void TF_consMovim::fillGrid()
{
    // Holds back repainting while rows are added one by one; it must be switched on again at the
    // end.
    DBGrid1->setUpdatesEnabled(false);
    model_->clear();
    // clear() removes the headers together with the rows, so the titles are set on each fill, even
    // when there are no movements.
    model_->setHorizontalHeaderLabels({QStringLiteral("Dt.Movto"), QStringLiteral("Documento"),
                                       QStringLiteral("Fornec./Cliente"),
                                       QStringLiteral("Vr. Unit."), QStringLiteral("Quant.")});
    for (qsizetype r = 0; r < rows_.size(); ++r) {
        const QVariant number = rows_.value(r, QStringLiteral("COD_PED"));
        const QVariant unit = rows_.value(r, QStringLiteral("VR_UNIT"));
        // A null document number or unit price leaves its cell blank, while a null quantity
        // converts to 0 and is shown as zero. appendRow hands these items over to the model, which
        // deletes them.
        QList<QStandardItem *> cells{
            new QStandardItem(dateText(rows_.value(r, QStringLiteral("DATA")))),
            new QStandardItem(number.isNull() ? QString() : number.toString()),
            new QStandardItem(rows_.value(r, QStringLiteral("NOME_FANTASIA")).toString()),
            new QStandardItem(unit.isNull()
                                  ? QString()
                                  : formatFloat(QStringLiteral("#,##0.00"), unit.toDouble())),
            new QStandardItem(
                formatFloat(kMaskTotal, rows_.value(r, QStringLiteral("QTD")).toDouble()))};
        // Document number, unit price and quantity are aligned right; date and name stay left.
        for (int c : {1, 3, 4})
            cells[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_->appendRow(cells);
    }
    if (!rows_.isEmpty())
        DBGrid1->setCurrentIndex(model_->index(0, 0));
    DBGrid1->setUpdatesEnabled(true);
}

// Opens the document behind the current row, with PD_MOVIM choosing the window: PD, MOVIM or
// TRANS. Any other value opens nothing.
void TF_consMovim::DBGrid1DblClick()
{
    // The row is -1 when there is no current cell, hence the range check before rows_ is read.
    const int row = DBGrid1->currentIndex().row();
    if (!open_ || rows_.isEmpty() || row < 0 || row >= rows_.size())
        return;
    // Taken before any window is created, because creating or showing one may already move the
    // shared product record. Without a record or the field it stays null, and reopenProduct then
    // does nothing.
    const QVariant barcode = products_->Active() && !products_->IsEmpty() &&
                                     products_->FindField(QStringLiteral("CODBARRAS"))
                                 ? products_->FieldByName(QStringLiteral("CODBARRAS")).Value()
                                 : QVariant();
    const QString kind = rows_.value(row, QStringLiteral("PD_MOVIM")).toString().trimmed();
    const int number = rows_.value(row, QStringLiteral("COD_PED")).toInt();
    const QString name = rows_.value(row, QStringLiteral("NOME_FANTASIA")).toString();

    if (kind == QLatin1String("PD")) {
        QWidget *form = CriaFormPorNome(QStringLiteral("TF_cancela"));
        if (!form)
            return notAvailable();
        if (auto *cancel = form->findChild<QAbstractButton *>(QStringLiteral("bbE_prod")))
            cancel->hide();
        if (auto *order = form->findChild<QLineEdit *>(QStringLiteral("Eped"))) {
            order->setReadOnly(true);
            order->setText(QString::number(number));
        }
        // setText does not emit editingFinished, so the exit handler is called explicitly, and
        // only once the number is in the edit.
        if (form->metaObject()->indexOfMethod("EpedExit()") >= 0)
            QMetaObject::invokeMethod(form, "EpedExit");
        place(form, 10, 10);
    } else if (kind == QLatin1String("MOVIM")) {
        QWidget *form = CriaFormPorNome(QStringLiteral("TF_movim_est"));
        if (!form)
            return notAvailable();
        place(form, 10, 10);
        // Called after the window is shown: show() delivers the show event first, so whatever the
        // window sets up there is done before the entry is selected.
        invokeIfPresent(form, "MostraLancamento(int)", "MostraLancamento", number);
    } else if (kind == QLatin1String("TRANS")) {
        // TRANS rows carry no direction code here, so the window is found by comparing the row's
        // name with the texts NomeTransacaoAvulsa gives for E, S and C. The match is exact and
        // untrimmed; the query's text and that function must agree.
        QString className;
        if (name == NomeTransacaoAvulsa(QStringLiteral("E")))
            className = QStringLiteral("TfrmTransacaoAvulsaEntrada");
        else if (name == NomeTransacaoAvulsa(QStringLiteral("S")))
            className = QStringLiteral("TfrmTransacaoAvulsaSaida");
        else if (name == NomeTransacaoAvulsa(QStringLiteral("C")))
            className = QStringLiteral("TfrmTransacaoAvulsaContagem");
        if (className.isEmpty())
            return;
        QWidget *form = CriaFormPorNome(className);
        if (!form)
            return notAvailable();
        place(form, 0, 0);
        // The entry and exit windows open one transaction themselves; the count window is
        // driven through its search, as its opener is told to.
        if (!invokeIfPresent(form, "MostraTransacao(int)", "MostraTransacao", number)) {
            if (auto *byCode = form->findChild<QAbstractButton *>(QStringLiteral("rdbOpc1")))
                byCode->setChecked(true);
            if (auto *text = form->findChild<QLineEdit *>(QStringLiteral("edtTxtPesquisa")))
                text->setText(QString::number(number));
            // The search option and the number are filled in before the search starts. The page is
            // switched afterwards, with its change handler invoked explicitly, and the toolbar is
            // disabled last.
            QMetaObject::invokeMethod(form, "PesquisaTransacoes", Q_ARG(bool, true));
            if (auto *pages = form->findChild<QTabWidget *>(QStringLiteral("pgcPrincipal")))
                pages->setCurrentIndex(1);
            QMetaObject::invokeMethod(form, "pgcPrincipalChange");
            if (auto *tools = form->findChild<QToolBar *>(QStringLiteral("tlbPrincipal")))
                tools->setEnabled(false);
        }
    }
    // Runs as soon as the new window has been shown, not when it is closed, because place does not
    // block.
    reopenProduct(barcode);
}

// Replaces the dataset's SQL, so whoever shares it then sees only the current company's records
// with this barcode. The dataset is closed before its SQL changes and the parameters are set
// before it opens. If nothing matches, showProduct blanks the edits.
void TF_consMovim::reopenProduct(const QVariant &barcode)
{
    // The windows opened may have moved the product record: back to the product queried.
    if (barcode.isNull())
        return;
    products_->Close();
    products_->setSql(QStringLiteral("SELECT * FROM CE_PRODUTOS WHERE COD_EMP = :COD_EMP AND "
                                     "CODBARRAS = :CODBARRAS"));
    products_->ParamByName(QStringLiteral("COD_EMP")).SetAsInteger(db::currentCompany());
    products_->ParamByName(QStringLiteral("CODBARRAS")).SetValue(barcode);
    products_->Open();
    showProduct();
}

// Prints the stored result without a new query, and does nothing before a successful search or
// when it found no rows.
void TF_consMovim::btnImprimirClick()
{
    if (!open_ || rows_.isEmpty())
        return;
    MovimEstoqueLabels labels;
    labels.produto =
        edtCodProd->text().trimmed() + QStringLiteral(" - ") + edtDescricao->text().trimmed();
    labels.periodo = dtpInicial->date().toString(QStringLiteral("dd/MM/yyyy")) +
                     QStringLiteral(" à ") +
                     dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
    labels.emissao = QDate::currentDate();
    // Positional initialization: the order total, entradas, saidas must follow the field order of
    // TotaisMovimentacao, since swapped doubles would still compile.
    labels.totais = {total_, entradas_, saidas_};
    report::ShowPreview(ImprimeMovimEstoque(rows_, labels), QStringLiteral("MovimEstoque"), this);
}

void TF_consMovim::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::stock
