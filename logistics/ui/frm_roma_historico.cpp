/*
 * Shows the delivery loads of a period in a grid, prints them and opens the chosen one in another
 * window. Search button, combos and print button all go through executaHistorico, which validates
 * the filters, reads the rows into historico_ and redraws the grid. The double click and the
 * report then work from historico_, so grid and row set have to stay in step. FormShow must run
 * before the first search, since it fills the combos and reads the cost permission.
 */
#include "logistics/ui/frm_roma_historico.h"

#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// One grid column: its heading, the field it reads, the number mask and whether it shows cost. An
// empty mask means the value is shown as text; custo columns are hidden from users without the
// cost permission.
struct ColunaGrade {
    const char16_t *titulo;
    const char *campo;
    const char16_t *mascara;
    bool custo;
};

// The position here is the grid's column index, used alike for headings, hiding and cells, so a
// column is added or moved in this table alone. Each field name has to exist in the rows
// ConsultaHistoricoRomaneio returns.
const ColunaGrade colunasGrade[] = {
    {u"Código", "ROMID", u"", false},
    {u"Itinerário", "ITNDES", u"", false},
    {u"Data", "DATA", u"", false},
    {u"Situação", "SITUACAO", u"", false},
    {u"Peso Bruto", "PESBRU", u"#,##0.000", false},
    {u"Km.Total", "KMTOT", u"", false},
    {u"Total de Hr.", "TOTDAT", u"", false},
    {u"Qtd.Entregas", "QTD_ENT", u"", false},
    {u"Qtd.Pedidos", "QTD_PED", u"", false},
    {u"Vr.Custo", "VR_CUSTO", u"#,##0.00", true},
    {u"Vr.Total", "VR_TOTAL", u"#,##0.00", true},
    {u"Capacidade Veículo(KG)", "CAPAC_KG", u"#,##0.000", false},
    {u"% Ocup. Frota", "PERC_OCUP_FROTA", u"#,##0.00", false},
};

// An untouched field still returns the separators of its input mask, "//", so a plain isEmpty
// would never be true. The slashes are removed from a copy; the field keeps its text.
bool vazia(const QLineEdit *campo)
{
    return campo->text().remove(u'/').trimmed().isEmpty();
}

} // namespace

TfrmRomaHistorico::TfrmRomaHistorico(QWidget *parent)
    : TfrmRomaHistorico(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the widgets and connections without querying anything; the lists wait for FormShow. The
// connection is kept by reference and has to outlive the window.
TfrmRomaHistorico::TfrmRomaHistorico(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmRomaHistorico"_s);
    setWindowTitle(u":: Histórico Romaneio ::"_s);
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;
    auto *periodo = new QFormLayout;
    mskDatIni = new QLineEdit(this);
    mskDatIni->setObjectName(u"mskDatIni"_s);
    mskDatFinal = new QLineEdit(this);
    mskDatFinal->setObjectName(u"mskDatFinal"_s);
    for (QLineEdit *d : {mskDatIni, mskDatFinal}) {
        d->setInputMask(u"99/99/99;_"_s);
        d->setMinimumWidth(80);
    }
    periodo->addRow(u"Data Inicial"_s, mskDatIni);
    periodo->addRow(u"Data Final"_s, mskDatFinal);
    filtros->addLayout(periodo);
    auto *combos = new QFormLayout;
    cbbDesItn = new QComboBox(this);
    cbbDesItn->setObjectName(u"cbbDesItn"_s);
    cbbSituacao = new QComboBox(this);
    cbbSituacao->setObjectName(u"cbbSituacao"_s);
    cbbVeiculo = new QComboBox(this);
    cbbVeiculo->setObjectName(u"cbbVeiculo"_s);
    for (QComboBox *c : {cbbDesItn, cbbSituacao, cbbVeiculo})
        c->setMinimumWidth(240);
    combos->addRow(u"Itinerário"_s, cbbDesItn);
    combos->addRow(u"Situação"_s, cbbSituacao);
    combos->addRow(u"Veículo"_s, cbbVeiculo);
    filtros->addLayout(combos);
    btnPesq = new QPushButton(u"&Pesquisar"_s, this);
    btnPesq->setObjectName(u"btnPesq"_s);
    filtros->addWidget(btnPesq, 0, Qt::AlignBottom);
    filtros->addStretch();
    layout->addLayout(filtros);
    dbgRomaHist = new QTableWidget(0, int(std::size(colunasGrade)), this);
    dbgRomaHist->setObjectName(u"dbgRomaHist"_s);
    QStringList titulos;
    for (const ColunaGrade &c : colunasGrade)
        titulos << QString::fromUtf16(c.titulo);
    dbgRomaHist->setHorizontalHeaderLabels(titulos);
    dbgRomaHist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgRomaHist->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgRomaHist->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(dbgRomaHist, 1);
    auto *botoes = new QHBoxLayout;
    btnImp = new QPushButton(u"Imprimir"_s, this);
    btnImp->setObjectName(u"btnImp"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    botoes->addStretch();
    botoes->addWidget(btnImp);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnPesq, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnPesqClick(); }); });
    connect(btnImp, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnImpClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // This signal also fires when code changes the index, not just on a user's choice, which is
    // why FormShow blocks it while filling the lists.
    for (QComboBox *c : {cbbDesItn, cbbSituacao, cbbVeiculo})
        connect(c, &QComboBox::currentIndexChanged, this,
                [this] { ui::guarded([this] { executaHistorico(); }); });
    // With an input mask, Qt holds editingFinished back until the mask is complete. A half-typed
    // date is therefore not reported on leaving the field, but by filtroValidado when a search
    // runs.
    for (QLineEdit *d : {mskDatIni, mskDatFinal})
        connect(d, &QLineEdit::editingFinished, this,
                [this, d] { ui::guarded([this, d] { validaSaida(d); }); });
    connect(dbgRomaHist, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { dbgRomaHistDblClick(); }); });
}

TfrmRomaHistorico::~TfrmRomaHistorico()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Qt sends this event each time the window is shown again. The flag limits the load to the first
// time, so reopening a hidden window does not refill the combos and lose the user's choices.
void TfrmRomaHistorico::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmRomaHistorico::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter opens the load only while the grid has the focus; in the filter fields it follows the
    // normal handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        dbgRomaHist->hasFocus()) {
        ui::guarded([this] { dbgRomaHistDblClick(); });
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmRomaHistorico::FormShow()
{
    const int company = db::currentCompany();
    // The combos hold text with no separate value. The chosen text is turned back into a code when
    // the filter is built, so any new wording has to remain readable by the functions that
    // filtroValidado calls.
    const QList<QPair<QComboBox *, QStringList>> listas{
        {cbbDesItn, ItensItinerariosHistorico(db_, company)},
        {cbbSituacao,
         {u"TODOS"_s, u"0-ABERTOS"_s, u"1-EM ANDAMENTO"_s, u"2-FECHADO E CONFERIDO"_s,
          u"3-BAIXADO EM LOTE"_s}},
        {cbbVeiculo, ItensVeiculosHistorico(db_, company)}};
    for (const auto &lista : listas) {
        // Clearing, filling and selecting each change the index. Unblocked, they would start
        // searches while the dates are still blank and greet the user with "Informe a Data
        // Inicial".
        const QSignalBlocker bloqueio(lista.first);
        lista.first->clear();
        lista.first->addItems(lista.second);
        lista.first->setCurrentIndex(0);
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Read once here and kept, because the printed report depends on it as well as the grid
    // columns.
    veCusto_ = VeCustoHistoricoRomaneio(db_, company, usuario.userCode);
    for (int i = 0; i < int(std::size(colunasGrade)); ++i)
        dbgRomaHist->setColumnHidden(i, colunasGrade[i].custo && !veCusto_);
}

// Only warns: the focus is not pulled back, so the user can still move on or close the window. A
// blank field is accepted here and refused at search time.
void TfrmRomaHistorico::validaSaida(QLineEdit *campo)
{
    if (!vazia(campo) && !lerDataBR(campo->text()))
        MensagemSistema(u"A data "_s + campo->text() + u" é inválida."_s, u"I"_s);
}

// Checks the start date, then the end date, then their order, and stops at the first failure with
// one message and the focus on the field at fault. An empty result means the user has already been
// told.
std::optional<FiltroHistoricoRomaneio> TfrmRomaHistorico::filtroValidado()
{
    // Returns an empty filter so that each check can report and leave in a single statement.
    const auto falha = [](QLineEdit *campo, const QString &texto) {
        MensagemSistema(texto, u"I"_s);
        campo->setFocus();
        return std::optional<FiltroHistoricoRomaneio>();
    };
    if (vazia(mskDatIni))
        return falha(mskDatIni, u"Informe a Data Inicial"_s);
    const std::optional<QDate> inicio = lerDataBR(mskDatIni->text());
    if (!inicio)
        return falha(mskDatIni, u"A data "_s + mskDatIni->text() + u" é inválida."_s);
    if (vazia(mskDatFinal))
        return falha(mskDatFinal, u"Informe a data Final"_s);
    const std::optional<QDate> fim = lerDataBR(mskDatFinal->text());
    if (!fim)
        return falha(mskDatFinal, u"A data "_s + mskDatFinal->text() + u" é inválida."_s);
    // Equal dates pass and give a one-day period: 10/03/24 to 10/03/24 is accepted, 11/03/24 to
    // 10/03/24 is refused.
    if (*inicio > *fim)
        return falha(mskDatIni, u"A data Inicial é maior que a data final"_s);
    FiltroHistoricoRomaneio f;
    f.itinerario = CodigoDoItemHistorico(cbbDesItn->currentText());
    f.veiculo = CodigoDoItemHistorico(cbbVeiculo->currentText());
    f.situacao = SituacaoDoItemHistorico(cbbSituacao->currentText());
    f.inicio = *inicio;
    f.fim = *fim;
    return f;
}

// When the dates are refused, the previous rows stay in historico_ and on the grid. A search that
// finds nothing still returns true, so callers test historico_ for emptiness themselves.
bool TfrmRomaHistorico::executaHistorico()
{
    const std::optional<FiltroHistoricoRomaneio> filtro = filtroValidado();
    if (!filtro)
        return false;
    historico_ = ConsultaHistoricoRomaneio(db_, db::currentCompany(), *filtro);
    mostraGrade();
    return true;
}

// The "no history" message belongs to the button; changing a combo runs the same search but just
// leaves the grid empty.
void TfrmRomaHistorico::btnPesqClick()
{
    if (!executaHistorico())
        return;
    if (historico_.isEmpty())
        MensagemSistema(u"Não há histórico de itinerário neste período de datas."_s, u"I"_s);
    else
        dbgRomaHist->setFocus();
}

// Writes row r of historico_ to grid row r. The table owns its items: setItem deletes the one it
// replaces, and lowering the row count deletes those beyond it.
void TfrmRomaHistorico::mostraGrade()
{
    dbgRomaHist->setRowCount(int(historico_.size()));
    for (int r = 0; r < int(historico_.size()); ++r)
        for (int c = 0; c < int(std::size(colunasGrade)); ++c) {
            const ColunaGrade &col = colunasGrade[c];
            const QVariant v = historico_.value(r, QLatin1String(col.campo));
            const QString mascara = QString::fromUtf16(col.mascara);
            QString texto = v.toString();
            if (!mascara.isEmpty())
                texto = formatFloat(mascara, v.toDouble());
            else if (QLatin1String(col.campo) == "DATA"_L1)
                texto = db::toDateTime(v).toString(u"dd/MM/yyyy"_s);
            auto *item = new QTableWidgetItem(texto);
            // Masked numbers and plain integers line up on the right; dates and texts keep the
            // default alignment.
            if (!mascara.isEmpty() || v.typeId() == QMetaType::Int)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dbgRomaHist->setItem(r, c, item);
        }
    if (!historico_.isEmpty())
        dbgRomaHist->selectRow(0);
}

void TfrmRomaHistorico::dbgRomaHistDblClick()
{
    // The grid row serves directly as the index into historico_, which holds because the table is
    // not sortable. Turning sorting on would open the wrong load. The row is -1 when no cell is
    // current.
    const int linha = dbgRomaHist->currentRow();
    if (historico_.isEmpty() || linha < 0)
        return;
    const int romId = historico_.value(linha, u"ROMID"_s).toInt();
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    QWidget *janela = ui::windowOpener().open(u"TfrmRecRomaneio"_s, modo);
    // Called by name, so this code does not depend on that window's class. The method has to be a
    // slot or Q_INVOKABLE taking an int, and renaming it would go unnoticed when compiling.
    if (janela)
        QMetaObject::invokeMethod(janela, "MostraRomaneio", Q_ARG(int, romId));
}

// Searches again before printing, so the report follows the filters now on screen even if they
// changed since the last search.
void TfrmRomaHistorico::btnImpClick()
{
    if (!executaHistorico())
        return;
    if (historico_.isEmpty()) {
        MensagemSistema(u"Não há dados para impressão."_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    CabecalhoHistorico c;
    // The dates are dereferenced without a test because executaHistorico has just read these same
    // two texts and returned true.
    c.inicio = *lerDataBR(mskDatIni->text());
    c.fim = *lerDataBR(mskDatFinal->text());
    c.empresa = empresa.tradeName;
    c.emissao = db::DataHoraServidor(db_);
    // The report receives the same permission that hides the grid's cost columns.
    c.comCusto = veCusto_;
    report::ShowPreview(RelatorioHistoricoRomaneio(historico_, c), windowTitle(), this);
}

} // namespace tarvo::logistics
