/*
 * Builds a read-only window over payable titles that were deleted, listing them in a grid with a
 * detail tab for the current one. The lists come from two datasets of the payables data module,
 * which the window only refers to, so the module has to outlive it. Three radio buttons choose
 * between searching by title, by creditor or by period, and that choice decides which inputs are
 * visible and which query the module is asked to run. The detail boxes are filled by copying from
 * the title dataset when the tab is entered, while the instalment grid reads its own dataset
 * through a model.
 */
#include "payables/ui/frm_titulos_exc_cp.h"

#include "framework/core/errors.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "payables/tdm_pagar.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Gives the delegating constructor a reference, so a missing module has to end in an exception. It
// is thrown before any part of the window is built.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

// Field names are plain ASCII and go in as Latin-1; titles carry accents and must be decoded as
// UTF-8, or "Observação" would come out garbled.
QList<db::DatasetModel::Column> colunas(const QList<std::pair<const char *, const char *>> &l)
{
    QList<db::DatasetModel::Column> out;
    for (const auto &[field, title] : l)
        out.append({QLatin1String(field), QString::fromUtf8(title)});
    return out;
}

// The four-digit year is tried first. Qt reads a two-digit year as 19yy, hence the added century:
// "15/03/24" fails the first format, parses as 1924 and becomes 2024. Text that fits neither
// format gives an invalid date, which addYears leaves invalid.
QDate dataDigitada(const QLineEdit *e)
{
    const QDate d = QDate::fromString(e->text(), u"dd/MM/yyyy"_s);
    return d.isValid() ? d : QDate::fromString(e->text(), u"dd/MM/yy"_s).addYears(100);
}

} // namespace

TfrmTitulosExcCP::TfrmTitulosExcCP(QWidget *parent) : TfrmTitulosExcCP(moduloDoPrograma(), parent)
{
}

TfrmTitulosExcCP::TfrmTitulosExcCP(Tdm_pagar &dm, QWidget *parent) : TfrmTempManut(parent), dm_(dm)
{
    setObjectName(u"frmTitulosExcCP"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    rdbOpc1->setText(u"Titulo"_s);
    rdbOpc2->setText(u"Fornec./Desp."_s);
    rdbOpc3->setText(u"Período"_s);
    auto *search = qobject_cast<QHBoxLayout *>(pnlPesquisa->layout());
    edtDtInicial = criaEditData(pnlPesquisa, u"edtDtInicial"_s);
    edtDtFinal = criaEditData(pnlPesquisa, u"edtDtFinal"_s);
    spbPesq = new QPushButton(u"Pesquisar"_s, pnlPesquisa);
    spbPesq->setObjectName(u"spbPesq"_s);
    // The three widgets go in at consecutive positions, each pushing later items to the right, so
    // changing the panel's earlier items means revisiting these indexes.
    if (search) {
        search->insertWidget(4, edtDtInicial);
        search->insertWidget(5, edtDtFinal);
        search->insertWidget(6, spbPesq);
    }
    setDataset(&dm_.adodtsTitulosExcCP);
    model()->setColumns(colunas({{"TITULO", "Titulo"},
                                 {"TIPO_TITULO", "Tipo"},
                                 {"NOME_CLI", "Fornec./Desp."},
                                 {"COD_DIV", "Filial"},
                                 {"DT_EMISSAO", "Data"},
                                 {"VR_TOTAL", "Valor"},
                                 {"DESC_CPG", "Cond.Pagto."},
                                 {"OBS", "Observação"},
                                 {"USUARIO_EXC", "Usuário Exclusão"},
                                 {"DATA_EXC", "Data Exclusão"},
                                 {"MOTIVO_EXC", "Motivo Exclusão"}}));
    // Has to come before the tab's signal is connected and before FormShow, which both use the
    // widgets created here.
    montaDetalhe();
    // A change of option emits toggled twice, once for the button going off and once for the one
    // going on; testing the flag adjusts the panel a single time.
    for (QRadioButton *r : {rdbOpc1, rdbOpc2, rdbOpc3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                AjustaOpcaoPesquisa();
        });
    connect(spbPesq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { PesquisaTitulosExc(true); }); });
    // Drops every connection from this signal to the window, so that only the handler connected
    // below answers the click.
    disconnect(ckbTodosRegistros, &QCheckBox::clicked, this, nullptr);
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this] {
        ui::guarded([this] {
            // With the period option the click runs no query and just sends the user to the first
            // date.
            if (rdbOpc3->isChecked()) {
                edtDtInicial->setFocus();
                return;
            }
            ckbTodosRegistrosClick();
            // Only ticking the box reloads the full list; unticking it starts no query here.
            if (ckbTodosRegistros->isChecked())
                PesquisaTitulosExc(false);
        });
    });
    connect(pgcPrincipal, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { paginaMudou(); }); });
    AjustaOpcaoPesquisa();
}

TfrmTitulosExcCP::~TfrmTitulosExcCP()
{
    // Detaches the views from their models before the child widgets are destroyed. setModel does
    // not delete the old model; the instalment one is a child of dbgParcelas and goes with it.
    dbGridMain->setModel(nullptr);
    dbgParcelas->setModel(nullptr);
}

QString TfrmTitulosExcCP::Caption()
{
    return u":: Títulos Cancelados ::"_s;
}

// Each entry becomes a read-only box remembered in campos_ with its field name, which is how
// paginaMudou finds what to fill. A new entry must therefore name a field of the title dataset.
void TfrmTitulosExcCP::montaDetalhe()
{
    auto *layout = new QVBoxLayout(tbsDetalhe);
    const QList<std::pair<const char *, const char *>> fields = {
        {"COD_DIV", "Filial"},
        {"TITULO", "Titulo"},
        {"TIPO_TITULO", "Tipo"},
        {"COD_FORN", "Cliente"},
        {"NOME_CLI", ""},
        {"DT_EMISSAO", "Data"},
        {"VR_TOTAL", "Valor"},
        {"DESC_CPG", "Cond.Pagto"},
        {"OBS", "Obs."},
        {"OPERACAO", "Tipo de Operação"},
        {"USUARIO", "Usuário Inclusão"},
        {"DT_ALTERA", "Dt.Alteração"},
        {"USUARIO_EXC", "Usuário Exclusão"},
        {"DATA_EXC", "Dt.Exclusão"}};
    auto *grid = new QGridLayout;
    for (int i = 0; i < fields.size(); ++i) {
        auto *edit = new QLineEdit(tbsDetalhe);
        edit->setObjectName(u"edt"_s + QLatin1String(fields[i].first));
        edit->setReadOnly(true);
        // Four label and box pairs per row: entry 5, DT_EMISSAO, lands in row 1 with its label in
        // column 2 and its box in column 3.
        grid->addWidget(new QLabel(QString::fromUtf8(fields[i].second), tbsDetalhe), i / 4,
                        (i % 4) * 2);
        grid->addWidget(edit, i / 4, (i % 4) * 2 + 1);
        campos_.append({QLatin1String(fields[i].first), edit});
    }
    layout->addLayout(grid);
    auto *form = new QFormLayout;
    edtMotivo = new QLineEdit(tbsDetalhe);
    edtMotivo->setObjectName(u"edtMotivo"_s);
    edtMotivo->setReadOnly(true);
    form->addRow(u"Motivo Exclusão"_s, edtMotivo);
    layout->addLayout(form);
    dbgParcelas = new QTableView(tbsDetalhe);
    dbgParcelas->setObjectName(u"dbgParcelas"_s);
    dbgParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *parcelas = new db::DatasetModel(&dm_.adodtsParcelasExcCP, dbgParcelas);
    parcelas->setColumns(colunas({{"PARCELA", "Parc."},
                                  {"VR_PARCELA", "Valor"},
                                  {"DT_VENCTO", "Dt.Vencto."},
                                  {"DESCONTOS", "Desconto"},
                                  {"JUROS", "Juros"},
                                  {"DT_PAGTO", "Dt.Pagto."},
                                  {"VR_PAGO", "Vlr.Pago"},
                                  {"BOLETO", "Boleto"},
                                  {"DT_VENCTO_ORIG", "Dt.Vencto.Orig."}}));
    dbgParcelas->setModel(parcelas);
    layout->addWidget(dbgParcelas, 1);
}

void TfrmTitulosExcCP::FormShow()
{
    dm_.AbreTitulosExcluidos();
    TfrmTempManut::FormShow();
    // Copies are only looked at.
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir}) {
        // Done after the inherited FormShow so that these states are the ones that remain.
        a->setEnabled(false);
        a->setVisible(false);
    }
    AjustaOpcaoPesquisa();
    CarregaLayoutGrade(dbgParcelas, NomeLayoutParcelas());
}

QString TfrmTitulosExcCP::NomeLayoutParcelas()
{
    return u"frmTitulosExcCP.dbgParcelas"_s;
}

void TfrmTitulosExcCP::FormClose()
{
    // Uses the same key as the load in FormShow, so column changes return the next time the window
    // opens.
    GravaLayoutGrade(dbgParcelas, NomeLayoutParcelas());
    TfrmTempManut::FormClose();
}

// Swaps the text box for the dates and their button, or back. It also resets the similarity box on
// each change of option, discarding what the user had set there; a later change by the user still
// counts, as the search reads the box when it runs.
void TfrmTitulosExcCP::AjustaOpcaoPesquisa()
{
    const bool periodo = rdbOpc3->isChecked();
    edtTxtPesquisa->setVisible(!periodo);
    edtDtInicial->setVisible(periodo);
    edtDtFinal->setVisible(periodo);
    spbPesq->setVisible(periodo);
    // Numbers are searched whole, names by a part of them.
    ckbPorSemelhanca->setChecked(rdbOpc2->isChecked());
    if (periodo)
        edtDtInicial->setFocus();
    else
        edtTxtPesquisa->setFocus();
}

// Without a filter it repeats the opening query of FormShow. A period that fails validation leaves
// the current list untouched.
void TfrmTitulosExcCP::PesquisaTitulosExc(bool comFiltro)
{
    if (!comFiltro) {
        dm_.AbreTitulosExcluidos();
        return;
    }
    using P = Tdm_pagar::PesquisaExc;
    if (rdbOpc3->isChecked()) {
        if (!ValidaPeriodo(edtDtInicial, edtDtFinal, u"S"_s))
            return;
        dm_.PesquisaTitulosExcluidos(P::Periodo, QString(), false, dataDigitada(edtDtInicial),
                                     dataDigitada(edtDtFinal));
        return;
    }
    dm_.PesquisaTitulosExcluidos(rdbOpc1->isChecked() ? P::Titulo : P::Credor,
                                 edtTxtPesquisa->text(), ckbPorSemelhanca->isChecked());
}

// The boxes are not bound to the dataset, so they show the record that was current on entering the
// tab. With the dataset closed or empty they keep their previous text.
void TfrmTitulosExcCP::paginaMudou()
{
    db::Dataset &t = dm_.adodtsTitulosExcCP;
    if (pgcPrincipal->currentWidget() != tbsDetalhe || !t.Active() || t.IsEmpty())
        return;
    for (const auto &[field, edit] : std::as_const(campos_))
        edit->setText(t.FieldByName(field).AsString());
    // Replaces the raw code the first loop put in the box: "E" shows as "Efetivo", "P" as
    // "Previsão", and any other value appears trimmed but otherwise as stored.
    const QString operacao = t.FieldByName(u"OPERACAO"_s).AsString().trimmed();
    for (const auto &[field, edit] : std::as_const(campos_))
        if (field == u"OPERACAO"_s)
            edit->setText(operacao == u"E"_s   ? u"Efetivo"_s
                          : operacao == u"P"_s ? u"Previsão"_s
                                               : operacao);
    edtMotivo->setText(t.FieldByName(u"MOTIVO_EXC"_s).AsString());
}

} // namespace tarvo::payables
