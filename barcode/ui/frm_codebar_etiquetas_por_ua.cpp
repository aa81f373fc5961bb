/*
 * Builds the label window of a lot's storage units and runs its typed, weighed, GS1 and custom
 * entries. The lot loads the upper grid, the unit selected there loads its labels below, and the
 * reading process in force decides which entry panel is shown. Typed, weighed and scanned entries
 * meet in grava, which saves through the label rules, reloads the labels and selects the new one;
 * captures and scans then go on to the label print. Printing and finalizing reload the units,
 * which sets the dates, panels and label list again. CarregaLote must come first, because the rest
 * works on the lot, branch, parameters and process it stores.
 */
#include "barcode/ui/frm_codebar_etiquetas_por_ua.h"

#include "barcode/gs1_leitura.h"
#include "barcode/pesagem_etiqueta.h"
#include "barcode/ui/frm_codebar_etiq_padrao.h"
#include "barcode/ui/frm_codebar_pesq_lote.h"
#include "barcode/ui/grade_codebar.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/child_signals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

using T = ColunaGrade::Tipo;

// The order matters: recarregaUAs puts its combo box into "Finaliza UA" by position, index 9
// counting from 0, so a column inserted before it must move that number too. STATUS is not read
// from the database; poeStatus adds it to the rows.
const QList<ColunaGrade> &colunasUAs()
{
    static const QList<ColunaGrade> c{
        {u"ITEM"_s, u"Item"_s, T::Inteiro},           {u"SEQ"_s, u"Seq"_s, T::Inteiro},
        {u"COD_PROD"_s, u"Cod Prod"_s, T::Inteiro},   {u"PRODUTO"_s, u"Produto"_s, T::Texto},
        {u"UNID"_s, u"Unid"_s, T::Texto},             {u"QTD"_s, u"Qtd cf Unid"_s, T::Quantidade},
        {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},  {u"DT_FABRIC"_s, u"Fabricação"_s, T::Data},
        {u"DT_VALIDADE"_s, u"Validade"_s, T::Data},   {u"FINALIZA_UA"_s, u"Finaliza UA"_s, T::Texto},
        {u"STATUS"_s, u"Status"_s, T::Texto},         {u"USUARIO_CAD"_s, u"Usuário Cad"_s, T::Texto},
        {u"DT_HR_CAD"_s, u"Data Cad"_s, T::DataHora}, {u"COD_ETIQUETA"_s, u"Cod Etiqueta"_s, T::Texto}};
    return c;
}

const QList<ColunaGrade> &colunasUFs()
{
    static const QList<ColunaGrade> c{{u"SEQ"_s, u"Seq."_s, T::Inteiro},
                                      {u"QTD"_s, u"Qtd cf Unid."_s, T::Quantidade},
                                      {u"PESO"_s, u"Peso Bruto"_s, T::Quantidade},
                                      {u"DT_FABRIC"_s, u"Fabricação"_s, T::Data},
                                      {u"DT_VALIDADE"_s, u"Validade"_s, T::Data},
                                      {u"LOTE_FORN"_s, u"Lote do Fornecedor"_s, T::Texto},
                                      {u"CLASSIF_PROD"_s, u"Classificação Produto"_s, T::Texto},
                                      {u"COD_ETIQUETA"_s, u"Código Etiqueta"_s, T::Texto},
                                      {u"STATUS"_s, u"Status"_s, T::Texto}};
    return c;
}

// "Status" of both grids.
void poeStatus(db::RowSet &rows)
{
    // The position is looked up once, then one cell is appended to each row to match the column
    // added below. On the empty set of a closed lot only the column is added. Anything but "S",
    // null included, counts as waiting for print.
    const qsizetype imp = rows.columnIndex(u"IMPRESSA"_s);
    rows.columns << u"STATUS"_s;
    for (auto &r : rows.rows)
        r << (r.value(imp).toString() == u"S"_s ? u"IMPRESSA"_s : u"AGUARDANDO IMPRESSÃO"_s);
}

// The decimals are set before the maximum because the spin box rounds its maximum to the decimals
// in force: with the default two, 99.999 would become 100. The minimum stays at the default 0, so
// no negative weight or tare can be entered.
QDoubleSpinBox *numero(QWidget *pai, const QString &nome, double maximo = 99.999)
{
    auto *e = new QDoubleSpinBox(pai);
    e->setObjectName(nome);
    e->setDecimals(3);
    e->setMaximum(maximo);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QDateEdit *novaData(QWidget *pai, const QDate &d)
{
    auto *e = new QDateEdit(d, pai);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    return e;
}

// Green marks a reading taken, red a box still waiting for one.
void cor(QLineEdit *e, bool cheio)
{
    e->setStyleSheet(cheio ? u"background-color: #9be29b;"_s : u"background-color: #f08080;"_s);
}

// Reads a number written with a dot for thousands and a comma for decimals: "1.234,5" loses the
// dot, becomes "1234.5" and gives 1234.5. The dots must go first, or the new decimal point would
// be removed with them. Empty or unreadable text gives no value, which SalvaCustom tells apart
// from a typed zero.
std::optional<double> numeroTexto(const QString &t)
{
    bool ok = false;
    QString v = t.trimmed();
    v.remove(u'.');
    v.replace(u',', u'.');
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// SalvaCustom reads this text back through numeroTexto, so both must agree on the decimal mark.
QString textoPeso(double v)
{
    return formatFloat(v, 3);
}

// A grid's value; null when the set is empty or has no such column (a closed list).
QVariant campo(const db::RowSet &rows, qsizetype row, const QString &coluna)
{
    return rows.columnIndex(coluna) < 0 ? QVariant() : rows.value(row, coluna);
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

QString TfrmCodeBarEtiquetasPorUA::Caption()
{
    return u":: ZodeZev - Emissão de Etiquetas por U.A ::"_s;
}

TfrmCodeBarEtiquetasPorUA::TfrmCodeBarEtiquetasPorUA(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"TfrmCodeBarEtiquetasPorUA"_s);
    setWindowTitle(Caption());
    // Both defaults are public members that a caller may replace after construction; they are
    // called only when a label is printed or a weight is captured.
    saida = [](const report::Document &d, const QString &impressora) { report::printDocument(d, impressora); };
    pausa = [](int ms) { QThread::msleep(ms); };
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(u"Emissão de Etiquetas por UA"_s, this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    v->addWidget(titulo);
    v->addWidget(montaLote());
    auto *gbUAs = new QGroupBox(u"U.A´s"_s, this);
    auto *vu = new QVBoxLayout(gbUAs);
    grdUAs = NovaGradeCodeBar(gbUAs, u"grdUAs"_s, colunasUAs());
    vu->addWidget(grdUAs);
    v->addWidget(gbUAs, 2);
    v->addWidget(montaTara());
    v->addWidget(montaGs1());
    v->addWidget(montaCustom());
    gbUFs = new QGroupBox(u"Etiquetas - U.F: 0"_s, this);
    auto *vf = new QVBoxLayout(gbUFs);
    grdUFs = NovaGradeCodeBar(gbUFs, u"grdUFs"_s, colunasUFs());
    vf->addWidget(grdUFs);
    v->addWidget(gbUFs, 2);
    v->addWidget(montaBotoes());
    // Only a change of row counts. Moving between the columns of the same unit would otherwise
    // query the labels again and throw away a custom reading in progress.
    connect(grdUAs, &QTableWidget::currentCellChanged, this, [this](int atual, int, int anterior) {
        if (atual != anterior)
            uaMudou();
    });
    // Comes last because it shows, hides and enables widgets from all the panels built above.
    ajustaProcesso();
}

TfrmCodeBarEtiquetasPorUA::~TfrmCodeBarEtiquetasPorUA()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmCodeBarEtiquetasPorUA::montaLote()
{
    auto *caixa = new QGroupBox(u"Lote"_s, this);
    auto *h = new QHBoxLayout(caixa);
    btnPesqLote = new QPushButton(u"Pesquisar Lote"_s, caixa);
    edtLote = new QLineEdit(caixa);
    edtLote->setObjectName(u"edtLote"_s);
    edtLote->setReadOnly(true);
    edtLote->setMaximumWidth(110);
    h->addWidget(btnPesqLote);
    h->addWidget(edtLote);
    rbImpressao = new QRadioButton(u"Impressão"_s, caixa);
    rbReimpressao = new QRadioButton(u"Reimpressão"_s, caixa);
    rbImpressao->setChecked(true);
    h->addWidget(rbImpressao);
    h->addWidget(rbReimpressao);
    // Builds one pair of process buttons and stores the first in the member passed by reference.
    // Each pair has its own parent widget because radio buttons exclude each other within one
    // parent; placed straight in the box they would also switch off Impressão and Reimpressão.
    auto chave = [&](const QString &sim, QRadioButton *&rb) {
        auto *p = new QWidget(caixa);
        auto *ph = new QHBoxLayout(p);
        ph->setContentsMargins(0, 0, 0, 0);
        ph->addWidget(new QLabel(u"Processo"_s, p));
        rb = new QRadioButton(sim, p);
        auto *normal = new QRadioButton(u"Normal"_s, p);
        // Checked before the connection below on purpose: the signal would otherwise run
        // ajustaProcesso while the panels it touches do not exist yet.
        rb->setChecked(true);
        ph->addWidget(rb);
        ph->addWidget(normal);
        h->addWidget(p);
        connect(rb, &QRadioButton::toggled, this, [this] { ajustaProcesso(); });
        return p;
    };
    pnlProcessoGs1 = chave(u"GS1"_s, rbProcessoGs1);
    pnlProcessoCustom = chave(u"Personalizado"_s, rbProcessoCustom);
    h->addStretch();
    btnVoltarConferencia = new QPushButton(u"Voltar para Conferência"_s, caixa);
    btnVoltarConferencia->hide();
    h->addWidget(btnVoltarConferencia);
    connect(btnPesqLote, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::PesquisaLote);
    // One button of the pair is enough: choosing either one toggles this one, so modoMudou runs
    // once per switch.
    connect(rbReimpressao, &QRadioButton::toggled, this, [this] { modoMudou(); });
    connect(btnVoltarConferencia, &QPushButton::clicked, this, [this] { Q_EMIT voltarConferencia(lote_, filial_); });
    return caixa;
}

QWidget *TfrmCodeBarEtiquetasPorUA::montaTara()
{
    gbTara = new QGroupBox(this);
    auto *g = new QGridLayout(gbTara);
    // The date comes from the database server, so a wrong workstation clock does not reach the
    // labels.
    const QDate hoje = db::DataServidor(db_).date();
    g->addWidget(new QLabel(u"Fabricação"_s, gbTara), 0, 0);
    dtpFabPadrao = novaData(gbTara, hoje);
    g->addWidget(dtpFabPadrao, 0, 1);
    g->addWidget(new QLabel(u"Validade"_s, gbTara), 0, 2);
    dtpValPadrao = novaData(gbTara, hoje);
    g->addWidget(dtpValPadrao, 0, 3);
    g->addWidget(new QLabel(u"Lote Fornecedor"_s, gbTara), 0, 4);
    edtLoteFornecedor = new QLineEdit(gbTara);
    edtLoteFornecedor->setMaxLength(200);
    g->addWidget(edtLoteFornecedor, 0, 5);
    g->addWidget(new QLabel(u"Tara Embalagem"_s, gbTara), 1, 0);
    edtTaraEmb = numero(gbTara, u"edtTaraEmb"_s);
    g->addWidget(edtTaraEmb, 1, 1);
    g->addWidget(new QLabel(u"Tara Embalagem Interna"_s, gbTara), 1, 2);
    edtTaraEmbInt = numero(gbTara, u"edtTaraEmbInt"_s);
    g->addWidget(edtTaraEmbInt, 1, 3);
    g->addWidget(new QLabel(u"Qtd cf Unid"_s, gbTara), 2, 0);
    edtQtd = numero(gbTara, u"edtQtd"_s, 999999.999);
    g->addWidget(edtQtd, 2, 1);
    g->addWidget(new QLabel(u"Peso Bruto"_s, gbTara), 2, 2);
    edtPeso = numero(gbTara, u"edtPeso"_s, 999999.999);
    g->addWidget(edtPeso, 2, 3);
    g->setColumnStretch(6, 1);
    // A new fabrication date moves the validity by the product's life: 10/03 with 30 days gives
    // 09/04. A life of 0 leaves the validity as typed. The signal also fires when code changes the
    // date, so code that sets both fields must set the validity last.
    connect(dtpFabPadrao, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        const std::optional<UnidadeArmazenamento> u = unidade();
        if (u && u->tmpVida > 0)
            dtpValPadrao->setDate(d.addDays(u->tmpVida));
    });
    return gbTara;
}

// Three read-only boxes collect the codes of one label. Enter in the reading field hands the text
// to ProcessaLeituraGS1, which chooses the box; nobody types into the boxes directly.
QWidget *TfrmCodeBarEtiquetasPorUA::montaGs1()
{
    pnlGs1 = new QGroupBox(u"Leitura GS1 128"_s, this);
    auto *h = new QHBoxLayout(pnlGs1);
    edtGs1Leitura = new QLineEdit(pnlGs1);
    edtGs1Leitura->setObjectName(u"edtGS1Leitura"_s);
    edtGs1Leitura->setMaxLength(kTamanhoMaximoLeituraUA + 10);
    h->addWidget(edtGs1Leitura, 2);
    for (int i = 0; i < 3; ++i) {
        edtGs1Caixas[i] = new QLineEdit(pnlGs1);
        edtGs1Caixas[i]->setReadOnly(true);
        cor(edtGs1Caixas[i], false);
        h->addWidget(edtGs1Caixas[i], 2);
    }
    btnLimpaGs1 = new QPushButton(u"Limpar"_s, pnlGs1);
    h->addWidget(btnLimpaGs1);
    connect(edtGs1Leitura, &QLineEdit::returnPressed, this,
            [this] { ProcessaLeituraGS1(edtGs1Leitura->text()); });
    connect(btnLimpaGs1, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::LimpaGS1);
    return pnlGs1;
}

QWidget *TfrmCodeBarEtiquetasPorUA::montaCustom()
{
    pnlCustom = new QGroupBox(u"Etiqueta Personalizada"_s, this);
    auto *g = new QGridLayout(pnlCustom);
    edtCustomLeitura = new QLineEdit(pnlCustom);
    // The ten extra characters let a reading that is too long arrive whole enough to be refused by
    // ProcessaLeituraCustom. With the limit itself here, the field would cut the text and the
    // length check would never act.
    edtCustomLeitura->setMaxLength(kTamanhoMaximoLeituraUA + 10);
    edtCustomLote = new QLineEdit(pnlCustom);
    edtCustomQtd = new QLineEdit(pnlCustom);
    edtCustomPesoBruto = new QLineEdit(pnlCustom);
    // Digits and the comma only.
    for (QLineEdit *e : {edtCustomQtd, edtCustomPesoBruto})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), e));
    dtCustomFabric = novaData(pnlCustom, db::DataServidor(db_).date());
    dtCustomValid = novaData(pnlCustom, db::DataServidor(db_).date());
    edtCustomIdProduto = new QLineEdit(pnlCustom);
    edtCustomIdProduto->setMaxLength(25);
    const std::pair<QString, QWidget *> campos[] = {
        {u"Leitura"_s, edtCustomLeitura},       {u"Lote"_s, edtCustomLote},
        {u"Qtd"_s, edtCustomQtd},               {u"Peso Bruto"_s, edtCustomPesoBruto},
        {u"Dt. Fabric."_s, dtCustomFabric},     {u"Dt. Valid."_s, dtCustomValid},
        {u"ID Produto"_s, edtCustomIdProduto}};
    // Two lines: the reading with what it gives, then the dates and the product code.
    const int linha[] = {0, 0, 0, 0, 2, 2, 2};
    const int coluna[] = {0, 1, 2, 3, 0, 1, 2};
    // Each caption sits in its line and its field one row below, so the two lines take grid rows 0
    // to 3. The buttons then share row 3 with the date fields, from column 3 on.
    for (int i = 0; i < 7; ++i) {
        g->addWidget(new QLabel(campos[i].first, pnlCustom), linha[i], coluna[i]);
        g->addWidget(campos[i].second, linha[i] + 1, coluna[i]);
    }
    g->setColumnStretch(0, 2);
    btnSalvarCustom = new QPushButton(u"Salvar"_s, pnlCustom);
    btnLimparCustom = new QPushButton(u"Limpar"_s, pnlCustom);
    g->addWidget(btnSalvarCustom, 3, 3);
    g->addWidget(btnLimparCustom, 3, 4);
    // An accepted reading locks its field, so a second Enter on it does not process the same label
    // twice.
    connect(edtCustomLeitura, &QLineEdit::returnPressed, this, [this] {
        if (!edtCustomLeitura->isReadOnly())
            ProcessaLeituraCustom(edtCustomLeitura->text());
    });
    connect(btnSalvarCustom, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::SalvaCustom);
    connect(btnLimparCustom, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::LimpaCustom);
    // A quantity typed by hand is copied to the gross weight. One filled in by the reading is
    // read-only and is not copied, so a gross weight that came with it survives.
    connect(edtCustomQtd, &QLineEdit::editingFinished, this, [this] {
        if (!edtCustomQtd->isReadOnly())
            edtCustomPesoBruto->setText(edtCustomQtd->text());
    });
    // Reacts when the user leaves the field, not when code sets the date, so ProcessaLeituraCustom
    // can fill both dates without the validity being recalculated behind it.
    connect(dtCustomFabric, &QDateEdit::editingFinished, this,
            [this] { dtCustomValid->setDate(validadeProduto(dtCustomFabric->date())); });
    return pnlCustom;
}

QWidget *TfrmCodeBarEtiquetasPorUA::montaBotoes()
{
    auto *barra = new QWidget(this);
    auto *h = new QGridLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    gbEmissao = new QGroupBox(u"Emissão"_s, barra);
    auto *he = new QHBoxLayout(gbEmissao);
    btnAdicionar = new QPushButton(u"Adicionar Etiqueta"_s, gbEmissao);
    btnRemover = new QPushButton(u"Remover Etiqueta"_s, gbEmissao);
    btnEmissaoPadrao = new QPushButton(u" Emissão  Padrão"_s, gbEmissao);
    btnCapPeso = new QPushButton(u"  Captura      Peso (F4)"_s, gbEmissao);
    for (QPushButton *b : {btnAdicionar, btnRemover, btnEmissaoPadrao, btnCapPeso})
        he->addWidget(b);
    h->addWidget(gbEmissao, 0, 0);
    auto *gbImp = new QGroupBox(u"Impressão"_s, barra);
    auto *hi = new QHBoxLayout(gbImp);
    hi->addWidget(new QLabel(u"Individual"_s, gbImp));
    rbIndividualSim = new QRadioButton(u"Sim"_s, gbImp);
    rbIndividualNao = new QRadioButton(u"Não"_s, gbImp);
    rbIndividualNao->setChecked(true);
    hi->addWidget(rbIndividualSim);
    hi->addWidget(rbIndividualNao);
    btnImpEtiqUF = new QPushButton(u"Imprimir      Etiquetas UF"_s, gbImp);
    btnImpEtiqUA = new QPushButton(u"Imprimir      Etiquetas UA"_s, gbImp);
    hi->addWidget(btnImpEtiqUF);
    hi->addWidget(btnImpEtiqUA);
    h->addWidget(gbImp, 1, 0);
    h->setColumnStretch(1, 1);
    connect(btnAdicionar, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::AdicionaEtiqueta);
    connect(btnRemover, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::RemoveEtiqueta);
    connect(btnEmissaoPadrao, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::EmissaoPadrao);
    connect(btnCapPeso, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::CapturaPeso);
    connect(btnImpEtiqUF, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::ImprimeEtiquetasUF);
    connect(btnImpEtiqUA, &QPushButton::clicked, this, &TfrmCodeBarEtiquetasPorUA::ImprimeEtiquetasUA);
    // F4 works while the focus is in one of these three widgets, which must therefore exist before
    // this bar is built. The shortcut does not depend on the capture button being enabled, which
    // is why CapturaPeso checks the GS1 panel itself.
    for (QWidget *w : {static_cast<QWidget *>(grdUAs), static_cast<QWidget *>(grdUFs),
                       static_cast<QWidget *>(dtpValPadrao)}) {
        auto *f4 = new QShortcut(QKeySequence(Qt::Key_F4), w);
        f4->setContext(Qt::WidgetWithChildrenShortcut);
        connect(f4, &QShortcut::activated, this, &TfrmCodeBarEtiquetasPorUA::CapturaPeso);
    }
    return barra;
}

void TfrmCodeBarEtiquetasPorUA::PesquisaLote()
{
    // Closing the search without a choice closes the current lot. Emptying lote_ is what empties
    // the grids, since recarregaUAs queries only when a lot is set.
    TfrmCodeBarPesqLote pesquisa(db_, true, this);
    pesquisa.exec();
    if (const auto escolha = pesquisa.LoteSelecionado()) {
        CarregaLote(escolha->codLote, escolha->filial);
    } else {
        edtLote->clear();
        lote_.clear();
        recarregaUAs();
    }
}

// An item above zero ties the window to that item of the lot and disables the lot search; zero or
// less lists the units without that tie. Parameters and process are read before the units because
// filling the grids already uses them. The process is first asked for product 0 and read again by
// uaMudou once a unit is selected.
void TfrmCodeBarEtiquetasPorUA::CarregaLote(const QString &lote, int filial, int item)
{
    lote_ = lote;
    filial_ = filial;
    item_ = item;
    edtLote->setText(lote);
    btnPesqLote->setEnabled(item <= 0);
    params_ = LeParametrosEtiquetasUA(db_, db::currentCompany(), filial_);
    processo_ = ProcessoLeituraUnidade(db_, db::currentCompany(), filial_, lote_, 0);
    recarregaUAs();
}

// Reloads the units and returns to the one whose code is given. A code that is empty or no longer
// listed falls back to the first row, and an empty list selects nothing.
void TfrmCodeBarEtiquetasPorUA::recarregaUAs(const QString &manter)
{
    // Without this, filling the grid and moving its current row would each set off uaMudou and its
    // queries. It is called once by hand at the end instead, even when the list is empty, so that
    // the labels below are cleared too.
    const QSignalBlocker bloqueio(grdUAs);
    uas_ = lote_.isEmpty() ? db::RowSet{} : UnidadesDoLote(db_, db::currentCompany(), filial_, lote_, item_);
    poeStatus(uas_);
    PreencheGradeCodeBar(grdUAs, colunasUAs(), uas_);
    const int colFin = 9; // "Finaliza UA"
    int linha = uas_.isEmpty() ? -1 : 0;
    for (int r = 0; r < uas_.size(); ++r) {
        if (campo(uas_, r, u"COD_ETIQUETA"_s).toString() == manter)
            linha = r;
        auto *fin = new QComboBox(grdUAs);
        fin->addItems({u"Não"_s, u"Sim"_s});
        // Only a stored "N" shows as Não; null or any other value shows as Sim. FinalizaUA reads
        // the stored flag in the same way, and the two must stay alike.
        fin->setCurrentIndex(campo(uas_, r, u"FINALIZA_UA"_s).toString() == u"N"_s ? 0 : 1);
        grdUAs->setCellWidget(r, colFin, fin);
        // activated fires for a choice by the user, not for the index set above. The row is made
        // current first because FinalizaUA acts on the current unit, and clicking a combo inside a
        // cell need not select its row. The captured row number holds because each reload connects
        // new combos.
        connect(fin, &QComboBox::activated, this, [this, r](int indice) {
            grdUAs->setCurrentCell(r, 0);
            FinalizaUA(indice == 1);
        });
    }
    if (linha >= 0)
        grdUAs->setCurrentCell(linha, 0);
    uaMudou();
}

// Reads the unit from the database on each call instead of trusting the grid, so a finalization or
// a weight stored since the last reload is seen. Gives nothing when no unit is selected; callers
// check for that first.
std::optional<UnidadeArmazenamento> TfrmCodeBarEtiquetasPorUA::unidade() const
{
    const QString codigo = unidadeAtual();
    if (codigo.isEmpty())
        return std::nullopt;
    return LeUnidadeArmazenamento(db_, db::currentCompany(), codigo);
}

QString TfrmCodeBarEtiquetasPorUA::unidadeAtual() const
{
    return campo(uas_, grdUAs->currentRow(), u"COD_ETIQUETA"_s).toString();
}

QString TfrmCodeBarEtiquetasPorUA::etiquetaUFAtual() const
{
    return campo(ufs_, grdUFs->currentRow(), u"COD_ETIQUETA"_s).toString();
}

// Runs for each newly selected unit and after each reload of the list. It overwrites the standard
// validity with today plus the product's life, so a method that must keep a typed validity has to
// save it and put it back, as CapturaPeso does.
void TfrmCodeBarEtiquetasPorUA::uaMudou()
{
    recarregaUFs();
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (u) {
        // The process depends on the product, so two units of one lot may need different panels.
        // It must be known before ajustaProcesso chooses them.
        processo_ = ProcessoLeituraUnidade(db_, db::currentCompany(), filial_, lote_, u->codProd);
        dtpValPadrao->setDate(db::DataServidor(db_).date().addDays(u->tmpVida));
    }
    ajustaProcesso();
}

void TfrmCodeBarEtiquetasPorUA::recarregaUFs()
{
    const QString ua = unidadeAtual();
    // The reprint button is part of the query, so switching between print and reprint has to
    // reload this list.
    ufs_ = ua.isEmpty() ? db::RowSet{}
                        : EtiquetasDaUnidade(db_, db::currentCompany(), ua, rbReimpressao->isChecked());
    poeStatus(ufs_);
    PreencheGradeCodeBar(grdUFs, colunasUFs(), ufs_);
    gbUFs->setTitle(u"Etiquetas - U.F: "_s + QString::number(ufs_.size()));
    // Under the GS1 process the last label is selected, otherwise the first. The current row
    // matters: removal and individual printing act on it.
    if (!ufs_.isEmpty())
        grdUFs->setCurrentCell(processo_ == ProcessoLeituraUA::Gs1 ? int(ufs_.size()) - 1 : 0, 0);
}

void TfrmCodeBarEtiquetasPorUA::ajustaProcesso()
{
    // A reading panel needs both the product's process and the user's choice. With a GS1 product
    // and "Normal" chosen, the panel closes and the typed fields return, while the pair of buttons
    // stays visible so the user can switch back.
    const bool gs1 = rbProcessoGs1->isChecked() && processo_ == ProcessoLeituraUA::Gs1;
    const bool custom = rbProcessoCustom->isChecked() && processo_ == ProcessoLeituraUA::Personalizado;
    pnlGs1->setVisible(gs1);
    pnlProcessoGs1->setVisible(processo_ == ProcessoLeituraUA::Gs1);
    pnlCustom->setVisible(custom);
    pnlProcessoCustom->setVisible(processo_ == ProcessoLeituraUA::Personalizado);
    // Each call starts the custom panel afresh, so changing the unit drops a reading not yet saved
    // instead of carrying it over to another product.
    if (custom)
        LimpaCustom();
    // The process has a single value, so at most one reading panel is open. The typed fields and
    // their buttons are available exactly when neither is.
    const bool normal = !gs1 && !custom;
    gbTara->setVisible(normal);
    for (QPushButton *b : {btnAdicionar, btnRemover, btnEmissaoPadrao, btnCapPeso})
        b->setEnabled(normal);
}

void TfrmCodeBarEtiquetasPorUA::modoMudou()
{
    gbEmissao->setVisible(!rbReimpressao->isChecked());
    recarregaUFs();
}

// True means stop, and the user has already been told why. It applies only when the parameters tie
// printing to finalization. Without a selected unit it answers false, so it does not replace the
// caller's own check for one.
bool TfrmCodeBarEtiquetasPorUA::recusaFinalizada()
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (u && u->finalizada && params_.vinculaImpressao) {
        MensagemSistema(kMsgUaFinalizada, u"I"_s);
        return true;
    }
    return false;
}

// With the parameter on and a unit selected, fabrication 01/03 and a life of 30 days give 31/03.
// Otherwise the fabrication date itself is returned, as a starting value.
QDate TfrmCodeBarEtiquetasPorUA::validadeProduto(const QDate &fabricacao) const
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    return params_.validadePorVida && u ? fabricacao.addDays(u->tmpVida) : fabricacao;
}

// The one way from this window's fields to a stored label. A database error and a refusal by the
// rules both show a message and return false before any reload, so the grid and the typed values
// stay as they were and callers must not print.
bool TfrmCodeBarEtiquetasPorUA::grava(const EtiquetaDigitada &e, const std::optional<LeituraGs1UF> &gs1,
                                      const std::optional<LeituraCustomUF> &custom)
{
    ResultadoEtiqueta r;
    try {
        r = GravaEtiquetaUF(db_, {.empresa = db::currentCompany(), .unidade = unidadeAtual(), .dados = e,
                                  .apelido = usuario().nickname, .gs1 = gs1, .custom = custom});
    } catch (const std::exception &x) {
        MensagemSistema(u"Erro ao gravar etiqueta! Msg Orig.: "_s + errorMessage(x), u"E"_s);
        return false;
    }
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, u"I"_s);
        return false;
    }
    // The reload puts the new label in the grid and the loop makes it current by its code. An
    // individual print right after the save relies on this: it prints the current row.
    recarregaUFs();
    for (int i = 0; i < ufs_.size(); ++i)
        if (campo(ufs_, i, u"COD_ETIQUETA"_s).toString() == r.codigo)
            grdUFs->setCurrentCell(i, 0);
    return true;
}

void TfrmCodeBarEtiquetasPorUA::AdicionaEtiqueta()
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    // The unit is tested first, so with nothing selected the method ends without a message.
    if (!u || recusaFinalizada())
        return;
    EtiquetaDigitada e;
    e.qtd = edtQtd->value();
    e.peso = edtPeso->value();
    e.fabricacao = dtpFabPadrao->date();
    // A product with a life of at least one day has its validity calculated from the fabrication
    // date; below that, the typed validity stands.
    e.validade = u->tmpVida < 1 ? dtpValPadrao->date() : dtpFabPadrao->date().addDays(u->tmpVida);
    e.loteForn = edtLoteFornecedor->text().trimmed();
    // A unit that already has labels proposes the dates and lot of its last one.
    if (!ufs_.isEmpty()) {
        const int ultimo = int(ufs_.size()) - 1;
        e.fabricacao = campo(ufs_, ultimo, u"DT_FABRIC"_s).toDate();
        e.validade = campo(ufs_, ultimo, u"DT_VALIDADE"_s).toDate();
        // The dates of the last label replace the typed ones, but its supplier lot only fills a
        // blank: with "A1" typed and "B7" on the last label, "A1" is saved.
        const QString lf = campo(ufs_, ultimo, u"LOTE_FORN"_s).toString().trimmed();
        if (!lf.isEmpty() && e.loteForn.isEmpty())
            e.loteForn = lf;
    }
    // Only the quantity goes back to zero; the gross weight, dates and supplier lot stay for the
    // next label. After a refusal the quantity stays as well.
    if (grava(e))
        edtQtd->setValue(0);
}

void TfrmCodeBarEtiquetasPorUA::RemoveEtiqueta()
{
    const QString codigo = etiquetaUFAtual();
    // A printed label is left alone without a message; only one still waiting for print can be
    // deleted here.
    if (codigo.isEmpty() || campo(ufs_, grdUFs->currentRow(), u"IMPRESSA"_s).toString() == u"S"_s)
        return;
    ExcluiEtiquetaUF(db_, db::currentCompany(), codigo);
    recarregaUFs();
}

void TfrmCodeBarEtiquetasPorUA::EmissaoPadrao()
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (!u || recusaFinalizada())
        return;
    const std::optional<ItemRecebimento> item = LeItemRecebimento(db_, u->empresa, u->filial, u->lote, u->item);
    if (!item)
        return;
    TfrmCodeBarEtiqPadrao padrao(db_, *item, u->descricao, u->pesoBrutoProduto, this);
    padrao.codEtiquetaUa = u->codigo;
    // The ceiling for the series is the unit's own quantity when it has a standard weight,
    // otherwise the accumulated quantity of the receipt item.
    padrao.limite = u->pesoPadrao ? u->qtd : item->qtdAcum;
    padrao.exec();
    // Reloads however the dialog was closed, since it works on the database itself and gives no
    // result back here.
    recarregaUFs();
}

double TfrmCodeBarEtiquetasPorUA::leituraBalanca()
{
    if (!balancaPreparada_) {
        // Set before the search, so the lookup is tried once per window even if it finds nothing
        // or fails. A scale registered later is picked up only by a new window.
        balancaPreparada_ = true;
        balancaCadastrada_ =
            PesquisaBalancaRotina(db_, db::currentCompany(), u"UF_frmCodeBarEtiquetasPorUA"_s, NomeComputador());
        if (balancaCadastrada_)
            balanca_ = ConfiguraBalanca(*balancaCadastrada_, fabricaBalanca);
    }
    // The namespace is spelled out because inside this class the bare name means the method.
    // Without a configured scale the driver passed is null and the multiplier empty; the
    // registered data is read only when the driver exists, which implies that it was found.
    const barcode::CapturaPeso captura{balanca_.get(), homeFolder(), pausa};
    return LePesoEtiqueta(captura, balanca_ ? balancaCadastrada_->MULTIPLICADOR : QString());
}

// Weighs, saves and prints in one step. The unit, the scale reading and the tare and tolerance
// calculation are each checked before anything is stored, so a failure up to there leaves no label
// behind.
void TfrmCodeBarEtiquetasPorUA::CapturaPeso()
{
    if (recusaFinalizada())
        return;
    if (pnlGs1->isVisible()) {
        MensagemSistema(u"Leitura GS1 128 habilitada! Operação cancelada."_s, u"I"_s);
        return;
    }
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (!u)
        return;
    double peso = 0;
    try {
        peso = leituraBalanca();
    } catch (const std::exception &x) {
        MensagemSistema(errorMessage(x), u"E"_s);
        return;
    }
    const ResultadoCapturaUA c = CalculaCapturaUA({.peso = peso,
                                                   .tara = edtTaraEmb->value(),
                                                   .taraInterna = edtTaraEmbInt->value(),
                                                   .qtdPorPeso = params_.qtdPorPeso,
                                                   .validaTolerancia = params_.validaTolerancia,
                                                   .pesoBrutoProduto = u->pesoBrutoProduto,
                                                   .peQtd = u->peQtdProduto,
                                                   .percTolMax = u->percTolMax,
                                                   .percTolMin = u->percTolMin});
    if (!c.recusa.isEmpty()) {
        MensagemSistema(c.recusa, c.tipo);
        return;
    }
    // Switches to individual printing so that only the label just weighed is printed; grava has
    // made it the current row. The choice stays on after the capture.
    rbIndividualSim->setChecked(true);
    // Kept aside because printing reloads the units, and uaMudou then resets the standard
    // validity. They are put back at the end with the fabrication first, since changing it can
    // recalculate the validity.
    const QDate fab = dtpFabPadrao->date();
    const QDate val = dtpValPadrao->date();
    EtiquetaDigitada e;
    e.qtd = c.qtd;
    e.peso = c.peso;
    e.taraEmb = c.tara;
    e.taraEmbInt = c.taraInterna;
    e.fabricacao = fab;
    e.validade = val;
    e.loteForn = edtLoteFornecedor->text().trimmed();
    if (grava(e))
        ImprimeEtiquetasUF();
    dtpFabPadrao->setDate(fab);
    dtpValPadrao->setDate(val);
}

// Gathers the request shared by unit and label printing. It shows errors and messages itself and
// returns nothing, so callers reload their grids whatever the outcome.
void TfrmCodeBarEtiquetasPorUA::imprime(const QString &tipo, const QString &atual, bool individual,
                                        const QList<int> &itens)
{
    ImpressaoEtiquetasCodeBar a;
    a.empresa = db::currentCompany();
    a.filial = filial_;
    a.lote = lote_;
    a.itens = itens;
    a.modelo = db_.scalar(u"SELECT MODELO_ETIQUETA FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {a.empresa, filial_})
                   .toString()
                   .trimmed();
    a.etiqueta = atual;
    a.unidadeArmazenamento = unidadeAtual();
    a.tipo = tipo;
    a.individual = individual;
    a.reimpressao = rbReimpressao->isChecked();
    // With a reading panel shown the standard models are recorded as printed without printing.
    a.somenteRegistro = tipo == u"UF"_s && (pnlGs1->isVisible() || pnlCustom->isVisible());
    a.apelido = usuario().nickname;
    try {
        const ResultadoImpressaoCodeBar r = ImprimeEtiquetas(db_, a, saida);
        if (!r.mensagem.isEmpty())
            MensagemSistema(r.mensagem, r.tipoMensagem);
        // Only a first print that marked at least one label updates the storage unit from its
        // labels; a reprint or a unit label leaves it as it is.
        if (tipo == u"UF"_s && !a.reimpressao && !r.marcadas.isEmpty())
            AtualizaUAPelasUFs(db_, a.empresa, a.unidadeArmazenamento);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao imprimir Etiqueta! Msg Orig.: "_s + errorMessage(e), u"E"_s);
    }
}

void TfrmCodeBarEtiquetasPorUA::ImprimeEtiquetasUF()
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (!u || ufs_.isEmpty())
        return;
    // With no current row the first label is used; the list is known not to be empty here.
    const int r = std::max(0, grdUFs->currentRow());
    const bool individual = rbIndividualSim->isChecked();
    const bool impressao = rbImpressao->isChecked();
    if (individual && impressao && campo(ufs_, r, u"IMPRESSA"_s).toString() == u"S"_s) {
        MensagemSistema(u"Etiqueta UF já impressa! Utilize a reimpressão."_s, u"I"_s);
        return;
    }
    // A batch print needs at least one open label: with 4 of 5 printed it goes ahead, with 5 of 5
    // it is refused and the user is sent to the reprint.
    bool algumaAberta = false;
    for (int i = 0; i < ufs_.size(); ++i)
        algumaAberta = algumaAberta || campo(ufs_, i, u"IMPRESSA"_s).toString() != u"S"_s;
    if (!individual && impressao && !algumaAberta) {
        MensagemSistema(u"Todas as etiquetas UF já foram impressas! Utilize a reimpressão."_s, u"I"_s);
        return;
    }
    const QString atual = campo(ufs_, r, u"COD_ETIQUETA"_s).toString();
    imprime(u"UF"_s, atual, individual, {u->item});
    // Reloads the units and not just the labels, because printing may have updated the unit
    // itself, and returns to the same one.
    recarregaUAs(u->codigo);
}

void TfrmCodeBarEtiquetasPorUA::ImprimeEtiquetasUA()
{
    if (uas_.isEmpty()) {
        MensagemSistema(u"Não há etiquetas UA para impressão!"_s, u"I"_s);
        return;
    }
    const bool individual = rbIndividualSim->isChecked();
    const bool reimpressao = rbReimpressao->isChecked();
    const int r = std::max(0, grdUAs->currentRow());
    auto impressa = [&](int i) { return campo(uas_, i, u"IMPRESSA"_s).toString() == u"S"_s; };
    auto finalizada = [&](int i) { return campo(uas_, i, u"FINALIZA_UA"_s).toString() == u"S"_s; };
    QList<int> itens;
    if (individual) {
        QString recusa;
        // Finalization is tested before the printed state and applies to reprints too, so an open
        // unit gets that message first whenever printing is tied to it.
        if (params_.vinculaImpressao && !finalizada(r))
            recusa = u"É necessário finalizar a UA antes de realizar a impressão de sua etiqueta!"_s;
        else if (!reimpressao && impressa(r))
            recusa = u"Etiqueta UA já impressa! Utilize a reimpressão."_s;
        else if (reimpressao && !impressa(r))
            recusa = u"Etiqueta UA ainda não foi impressa! Utilize a impressão."_s;
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"I"_s);
            return;
        }
        itens << campo(uas_, r, u"ITEM"_s).toInt();
    } else {
        // Printing takes the units not yet printed, reprinting those already printed. With
        // printing tied to finalization and three units, the first printed, the second finalized
        // and open, the third not finalized, a print takes only the second.
        for (int i = 0; i < uas_.size(); ++i)
            if ((finalizada(i) || !params_.vinculaImpressao) && impressa(i) == reimpressao)
                itens << campo(uas_, i, u"ITEM"_s).toInt();
        // Counted over the whole list, finalized or not, so that the messages can tell "all
        // printed" from "some open, but none finalized".
        bool algumaImpressa = false, algumaAberta = false;
        for (int i = 0; i < uas_.size(); ++i)
            (impressa(i) ? algumaImpressa : algumaAberta) = true;
        QString recusa;
        if (reimpressao && !algumaImpressa)
            recusa = u"Nenhuma etiqueta UA foi impressa até o momento! Utilize a impressão."_s;
        else if (!reimpressao && !algumaAberta)
            recusa = u"Todas as etiquetas UA já foram impressas! Utilize a reimpressão."_s;
        else if (!reimpressao && params_.vinculaImpressao && itens.isEmpty())
            recusa = u"Não há etiquetas UA finalizadas para impressão!"_s;
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"I"_s);
            return;
        }
    }
    const QString atual = campo(uas_, r, u"COD_ETIQUETA"_s).toString();
    imprime(u"UA"_s, atual, individual, itens);
    recarregaUAs(atual);
}

void TfrmCodeBarEtiquetasPorUA::FinalizaUA(bool finaliza)
{
    const QString ua = unidadeAtual();
    if (ua.isEmpty())
        return;
    // The stored state, since the combo box already shows the new choice. The question below is
    // thus asked only when a unit goes from open to finalized, printing is tied to it and every
    // label listed is printed.
    const bool guardada = campo(uas_, grdUAs->currentRow(), u"FINALIZA_UA"_s).toString() != u"N"_s;
    if (params_.vinculaImpressao && finaliza && !guardada && !ufs_.isEmpty()) {
        bool todas = true;
        for (int i = 0; i < ufs_.size(); ++i)
            todas = todas && campo(ufs_, i, u"IMPRESSA"_s).toString() == u"S"_s;
        if (todas && !ConfirmacaoSistema(usuario().name +
                                             u", confirma a finalização da etiqueta UA? Após finalizada e impressa,"_s +
                                             u" a mesma não poderá ser reaberta para alteração das UFs."_s,
                                         u"S"_s)) {
            // Declining reloads the grid, which sets the combo box back to the stored value.
            recarregaUAs(ua);
            return;
        }
    }
    // The namespace is needed to reach the rule and not this method again. The reload below also
    // runs after a refusal, because the combo box would otherwise keep showing a choice that was
    // not stored.
    const QString recusa = barcode::FinalizaUA(db_, db::currentCompany(), ua, finaliza);
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"I"_s);
    recarregaUAs(ua);
}

void TfrmCodeBarEtiquetasPorUA::LimpaGS1()
{
    for (QLineEdit *c : edtGs1Caixas) {
        c->clear();
        cor(c, false);
    }
    edtGs1Leitura->clear();
    edtGs1Leitura->setFocus();
}

void TfrmCodeBarEtiquetasPorUA::ProcessaLeituraGS1(const QString &lida)
{
    const int empresa = db::currentCompany();
    const QString leitura = lida.trimmed();
    // A text without an accepted prefix is dropped without a message, and the boxes already filled
    // are kept.
    if (!VerificaPrefixoGS1_128(db_, empresa, leitura)) {
        edtGs1Leitura->clear();
        return;
    }
    const QString semPrefixo = RetiraPrefixoGS1_128(db_, empresa, leitura);
    edtGs1Leitura->setText(semPrefixo);
    std::array<QString, 3> caixas;
    for (int i = 0; i < 3; ++i)
        caixas[i] = edtGs1Caixas[i]->text();
    // The answer is a box from 0 to 2 or a negative code: -2 leaves the text in the field and does
    // nothing more, -1 reports a repeated reading. Filling box 2 completes the set and saves it at
    // once, without a button.
    const int caixa = CaixaParaLeituraGs1(caixas, semPrefixo);
    if (caixa == -2)
        return;
    edtGs1Leitura->clear();
    if (caixa == -1) {
        MensagemSistema(kMsgLeituraGs1Repetida, u"I"_s);
        return;
    }
    edtGs1Caixas[caixa]->setText(semPrefixo);
    cor(edtGs1Caixas[caixa], true);
    if (caixa == 2)
        salvaGs1();
}

void TfrmCodeBarEtiquetasPorUA::salvaGs1()
{
    // The three codes may be scanned in any order. They are put in order before decoding and
    // written back to the boxes, and this ordered set is also what is stored and compared with
    // earlier readings.
    const std::array<QString, 3> ordem = PRC_ERP_CODEBAR_ORDENA_GS1(
        edtGs1Caixas[0]->text(), edtGs1Caixas[1]->text(), edtGs1Caixas[2]->text());
    for (int i = 0; i < 3; ++i)
        edtGs1Caixas[i]->setText(ordem[i]);
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (!u || recusaFinalizada()) {
        LimpaGS1();
        return;
    }
    const QChar substituto = SubstitutoGsRecebimento(db_, u->empresa);
    QStringList lidos;
    // All three codes must decode: the first that fails clears the boxes, and the whole label has
    // to be scanned again.
    for (const QString &c : ordem) {
        const LeituraGs1 l = LeCodigoGS1_128(c, substituto);
        if (!l.ok) {
            MensagemSistema(u"Não foi possível obter os dados da Leitura GS1.\rRefaça o processo ou digite os dados"
                            " com a opção manual!"_s,
                            u"I"_s);
            LimpaGS1();
            return;
        }
        lidos << l.resultado;
    }
    const DadosLeituraGs1 d = PreencheEtiquetaGS1(lidos);
    if (!d.recusa.isEmpty()) {
        MensagemSistema(d.recusa, u"E"_s);
        LimpaGS1();
        return;
    }
    // The code read must belong to the product of the selected unit, so a label scanned with the
    // wrong unit selected is not saved under it.
    if (!ConfereCodBarrasProduto(db_, u->empresa, d.gtin, u->codProd)) {
        MensagemSistema(u"Produto selecionado não correspondente à leitura GS1 128!\rOperação cancelada."_s, u"I"_s);
        LimpaGS1();
        return;
    }
    LeituraGs1UF gs1{d.gtin, ordem};
    if (LeituraGs1Registrada(db_, u->empresa, ordem)) {
        // The question is whether to cancel, so Yes drops the reading. No marks the repetition as
        // accepted, which the save needs to know.
        if (ConfirmacaoSistema(u"Etiqueta já existe neste recebimento. Cancelar leitura?"_s, u"S"_s)) {
            LimpaGS1();
            return;
        }
        gs1.aceitaRepetida = true;
    }
    EtiquetaDigitada e;
    // A weight missing from the codes is passed on as zero. A missing date comes from the standard
    // fields, which still hold values while their panel is hidden.
    e.qtd = d.pesoLiq.value_or(0);
    e.peso = d.pesoBrt.value_or(0);
    e.fabricacao = d.fabricacao.isValid() ? d.fabricacao : dtpFabPadrao->date();
    e.validade = d.validade.isValid() ? d.validade : dtpValPadrao->date();
    e.loteForn = d.loteForn;
    // While the GS1 panel is shown this goes through the print path only to record standard models
    // as printed. The boxes are cleared either way, so a refused label must be scanned again.
    if (grava(e, gs1))
        ImprimeEtiquetasUF();
    LimpaGS1();
}

// Returns the panel to its waiting state: the reading field open, the others locked and Salvar
// disabled until a reading is accepted. The fabrication date is set before the validity, which is
// calculated from it.
void TfrmCodeBarEtiquetasPorUA::LimpaCustom()
{
    edtCustomLeitura->clear();
    edtCustomLeitura->setReadOnly(false);
    cor(edtCustomLeitura, false);
    for (QLineEdit *e : {edtCustomQtd, edtCustomPesoBruto, edtCustomIdProduto, edtCustomLote}) {
        e->clear();
        e->setReadOnly(true);
    }
    dtCustomFabric->setDate(db::DataHoraServidor(db_).date());
    dtCustomValid->setDate(validadeProduto(dtCustomFabric->date()));
    btnSalvarCustom->setEnabled(false);
    if (pnlCustom->isVisible())
        edtCustomLeitura->setFocus();
}

void TfrmCodeBarEtiquetasPorUA::ProcessaLeituraCustom(const QString &lida)
{
    const int empresa = db::currentCompany();
    const QString leitura = RetiraPrefixoGS1_128(db_, empresa, lida.trimmed()).trimmed();
    // The text without its prefix goes back into the field because SalvaCustom later stores the
    // reading from there.
    edtCustomLeitura->setText(leitura);
    const std::optional<UnidadeArmazenamento> u = unidade();
    // Each refusal also clears the panel, so the next scan starts in an empty, unlocked field.
    auto recusa = [this](const QString &m, const QString &tipo = u"I"_s) {
        MensagemSistema(m, tipo);
        LimpaCustom();
    };
    if (!u || u->codProd < 1)
        return recusa(u"Leitura Inválida! Tente novamente."_s);
    if (leitura.size() > kTamanhoMaximoLeituraUA)
        return recusa(u"Leitura com mais de %1 caracteres!"_s.arg(kTamanhoMaximoLeituraUA));
    // With a standard of 10 labels, the tenth is accepted while 9 exist and the eleventh is
    // refused. A standard of zero sets no limit.
    if (params_.prodParaConf == 4 && u->itPeQtd > 0 && ufs_.size() >= u->itPeQtd)
        return recusa(u"Quantidade de Etiquetas não pode ser maior que o Padrão Encaixotamento informado no Item"_s);
    const std::optional<LayoutEtiquetaCustom> layout =
        PRC_ERP_LGCODEBAR_LEITURA_ETIQ_CUSTOM(db_, empresa, u->codProd, leitura);
    if (!layout)
        return recusa(u"Configuração de Leitura não encontrada!"_s);
    const int tipo = TipoEtiquetaFabricante(db_, empresa, u->codProd);
    const db::RowSet usadas =
        PRC_ERP_LGCODEBAR_CONS_EXIST_ETIQ_CUSTOM(db_, empresa, u->codProd, FabricanteProduto(db_, empresa, u->codProd),
                                                 leitura);
    if (!usadas.isEmpty())
        return recusa(u"Etiqueta Customizada/Caixa ID já utilizada!\rProduto: "_s + u->descricao + u"\r"_s +
                      u"Lote: "_s + usadas.value(0, u"COD_LOTE"_s).toString() + u"\r"_s + u"Etiqueta: "_s +
                      usadas.value(0, u"COD_ETIQUETA"_s).toString());
    // Locked only after the layout and earlier use have been checked, so from here on the text is
    // the one that will be saved.
    edtCustomLeitura->setReadOnly(true);
    cor(edtCustomLeitura, true);
    // Nothing is decoded for this type: the user fills in lot, weights and product code and saves
    // with the button.
    if (tipo == 3) {
        for (QLineEdit *e : {edtCustomLote, edtCustomQtd, edtCustomPesoBruto, edtCustomIdProduto})
            e->setReadOnly(false);
        btnSalvarCustom->setEnabled(true);
        edtCustomQtd->setFocus();
        return;
    }
    if (tipo != 2)
        return;
    const LeituraEtiquetaCustom d = DecodificaEtiquetaCustom(*layout, leitura);
    if (!d.recusa.isEmpty())
        return recusa(d.recusa);
    dtCustomFabric->setDate(d.fabricacao.value_or(db::DataHoraServidor(db_).date()));
    // The fallback uses the fabrication date set just above, so the order of these two lines
    // matters.
    dtCustomValid->setDate(d.validade.value_or(validadeProduto(dtCustomFabric->date())));
    edtCustomLote->setText(d.loteForn.value_or(QString()));
    // From here on, whatever the reading supplied is locked and whatever it lacked stays open for
    // typing.
    edtCustomLote->setReadOnly(d.loteForn.has_value());
    edtCustomQtd->setText(d.pesoLiq ? textoPeso(*d.pesoLiq) : QString());
    edtCustomQtd->setReadOnly(d.pesoLiq.has_value());
    edtCustomPesoBruto->setText(d.pesoBrt ? textoPeso(*d.pesoBrt) : QString());
    edtCustomPesoBruto->setReadOnly(d.pesoBrt.has_value());
    edtCustomIdProduto->setText(d.eanProduto.value_or(QString()));
    edtCustomIdProduto->setReadOnly(d.eanProduto.has_value());
    // An incomplete reading waits for the user to fill the gaps; a complete one is saved straight
    // away.
    if (d.completar) {
        btnSalvarCustom->setEnabled(true);
        edtCustomQtd->setFocus();
        return;
    }
    SalvaCustom();
}

void TfrmCodeBarEtiquetasPorUA::SalvaCustom()
{
    const std::optional<UnidadeArmazenamento> u = unidade();
    if (!u)
        return;
    const std::optional<double> qtd = numeroTexto(edtCustomQtd->text());
    const std::optional<double> peso = numeroTexto(edtCustomPesoBruto->text());
    const QDate hoje = db::DataServidor(db_).date();
    // Unlike the refusals during reading, this one keeps all that was typed and only moves the
    // focus to the field to correct.
    auto recusa = [](QWidget *campo, const QString &m) {
        MensagemSistema(m, u"I"_s);
        campo->setFocus();
    };
    if (!qtd)
        return recusa(edtCustomQtd, u"Informe um Peso Líquido Válido!"_s);
    if (*qtd <= 0)
        return recusa(edtCustomQtd, u"Peso Líquido deve ser maior que zero!"_s);
    if (!peso)
        return recusa(edtCustomPesoBruto, u"Informe um Peso Bruto Válido!"_s);
    if (*peso <= 0)
        return recusa(edtCustomPesoBruto, u"Peso Bruto deve ser maior que zero!"_s);
    if (dtCustomFabric->date() > hoje)
        return recusa(dtCustomFabric, u"Informe uma data de fabricação válida!"_s);
    // The question appears only for a validity of today or earlier: with today at 10/05, a
    // validity of 10/05 asks and one of 11/05 does not. Declining leaves the panel filled.
    if (dtCustomValid->date() <= hoje &&
        !ConfirmacaoSistema(u"Data de Validade menor ou igual à atual.\rConfirma recebimento?"_s, u"N"_s))
        return;
    const QString ean = edtCustomIdProduto->text().trimmed();
    if (ean.isEmpty())
        return recusa(edtCustomIdProduto, u"Informe um ID para o Produto!"_s);
    if (!ConfereCodBarrasProduto(db_, u->empresa, ean, u->codProd))
        return recusa(edtCustomIdProduto, u"ID Produto informado não está relacionado com o produto da leitura atual!"_s);
    if (recusaFinalizada())
        return;
    EtiquetaDigitada e;
    e.qtd = *qtd;
    e.peso = *peso;
    e.fabricacao = dtCustomFabric->date();
    e.validade = dtCustomValid->date();
    e.loteForn = edtCustomLote->text().trimmed();
    // Without a supplier lot the fabrication date takes its place: 5 March 2024 gives "240305".
    if (e.loteForn.isEmpty())
        e.loteForn = e.fabricacao.toString(u"yyMMdd"_s);
    // Copies the reading before the save and print, because the reload after printing can clear
    // the panel.
    const LeituraCustomUF custom{FabricanteProduto(db_, u->empresa, u->codProd), edtCustomLeitura->text()};
    // After a refused save the fields stay for correction. On success the explicit clearing also
    // covers a print that returns early without reloading the units.
    if (grava(e, std::nullopt, custom)) {
        ImprimeEtiquetasUF();
        LimpaCustom();
    }
}

} // namespace tarvo::barcode
